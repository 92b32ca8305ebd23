/*
 * Sets up what the tests run against: a temporary account set, an application server listening on
 * loopback over it, and a client program whose ini file names that server. AssetDeskServer seeds
 * the books before it opens its listener and records the port once it is known. AssetDeskFixture
 * then clears the client's session state, creates the program and queues handlers that answer the
 * login dialog when the program shows it. Sql, Scalar and Rows go to the set directly, not through
 * the listener, so tests can read and alter tables beside the client.
 */
#include "assetdeskfixture.h"

#include <stdexcept>

#include "acctserver/enginelogins.h"
#include "acctserver/listenersetup.h"
#include "acctserver/loginguard.h"
#include "acctserver/registration.h"
#include "acctserver/serversettings.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "common/session/glparams.h"
#include "common/session/linksecurity.h"
#include "assetdesk/shell/mainform.h"
#include "platform/base/datetime.h"
#include "platform/base/passwordhash.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/multitier/tlscontext.h"

namespace assetdesk::testing {

namespace {

// The fixture's own state of the books on top of the set as made: the business day
// 2001-03-15, the parameters the tests expect (voucher type 记, category scheme 2-2-2, rate
// decimals 4), and of the fixed-asset functions only these few rights: the administrator holds
// 卡片项目_查阅, 操作日志, 操作员管理 and 自定义帐表, the clerk the first two.
constexpr const char* AssetBooks = R"(
delete FA_rq
insert into FA_rq (gsdm, rq) values (' ', '20010315')
update FA_Ztcs set pzlxdm='记', pzlxmc='记', qyrq='20010101', gdfj='2-2-2', jtzj='1',
  jspz='0', jzqpz='1', scnx=5, gzkmdm='1501', zjkmdm='1502', TZZJ='1', lxbh='1', dzbpjz='0',
  zjlDec=4, CheckSelf='1'
delete GL_GnQx where GnID between 1000 and 1499
insert into GL_GnQx (UserID, GnID) select 1, GnID from GL_Gn where GnScript in
  ('(固资)卡片项目_查阅', '(固资)操作日志', '(固资)操作员管理', '(固资)自定义帐表')
insert into GL_GnQx (UserID, GnID) select 2, GnID from GL_Gn where GnScript in
  ('(固资)卡片项目_查阅', '(固资)操作日志')
)";

// Hashed on the first call and kept for the process, so later fixtures insert the same text.
const std::string& ClerkHash() {
    static const std::string hash = base::HashOperatorPassword(Clerk.Password);
    return hash;
}

}  // namespace

// The ini entry has to come last: with port 0 the number exists only after the listener is open.
AssetDeskServer::AssetDeskServer(ServerLink link) : link_(link) {
    bde::TSession::SetLocalDataFolder(set_.DataFolder());
    Sql(AssetBooks);
    // The ID 2 ties the clerk to the rights AssetBooks has just given to user 2.
    Sql("insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) values "
        "(2, " +
        base::QuotedStr(Clerk.Name) + ", '', " + base::QuotedStr(ClerkHash()) +
        ", '1', 0, '0', ' ')");
    acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
    acctserver::OperatorLoginGuard().SetSettings({});
    acctserver::RegisterServerModules(registry_);
    if (link == ServerLink::Plain) common::SetLinkSecurity(SysOptions(), common::lsPlain);
    if (link == ServerLink::Certificate)
        multitier::EnsureServerCertificate(acctserver::ServerCertificateFile(), "acctserver");
    OpenListener(0);
    WriteSysIniString("OPTIONS", "LogicalServerName", "127.0.0.1:" + std::to_string(Port()));
}

// Each call makes a new server object, so a login timeout set on the earlier one is not carried
// over. Address, port and TLS are set before Open; a plain link sets no TLS at all.
void AssetDeskServer::OpenListener(std::uint16_t port) {
    listener_ = std::make_unique<multitier::TSocketServer>(registry_);
    listener_->SetAddress("127.0.0.1");
    listener_->SetPort(port);
    if (link_ == ServerLink::Certificate)
        listener_->SetTls(multitier::TTlsContext::Server(acctserver::ServerCertificateFile()));
    if (link_ == ServerLink::FixedKey)
        listener_->SetTls(multitier::TTlsContext::PresharedKey(true, FixtureLinkKey));
    listener_->Open();
    // Read back because the port asked for may be 0; Restart depends on the real number.
    port_ = listener_->Port();
}

// Passes the stored port rather than 0, so the address already written to the client's ini file
// stays valid.
void AssetDeskServer::Restart() {
    listener_->Close();
    OpenListener(port_);
}

// Keeps the same listener object and with it its address and TLS. The port is set explicitly
// because the first opening asked for 0, which could give a different one on reopening.
void AssetDeskServer::SetLoginTimeout(std::chrono::milliseconds timeout) {
    const std::uint16_t port = listener_->Port();
    listener_->Close();
    listener_->SetPort(port);
    listener_->SetLoginTimeout(timeout);
    listener_->Open();
}

// The data folder is a static setting that outlives this object, so it is cleared before set_
// goes.
AssetDeskServer::~AssetDeskServer() {
    listener_->Close();
    bde::TSession::SetLocalDataFolder({});
}

void AssetDeskServer::Sql(const std::string& batch) {
    auto session = set_.Session();
    if (session->Execute(batch).Failed()) throw std::runtime_error("the batch failed: " + batch);
}

void AssetDeskServer::ServerSql(const std::string& batch) {
    auto session = acctserver::OpenEngineSession("sa", testsupport::TempAccountSet::SaPassword,
                                                 testsupport::TempAccountSet::Database);
    if (session->Execute(batch).Failed()) throw std::runtime_error("the batch failed: " + batch);
}

// The not exists clause makes a repeated grant harmless. When GL_Gn has no row of the name, the
// select is empty and nothing is granted; the closing newline lets statements be joined into a
// batch.
std::string FunctionRightGrant(int user, const std::string& name) {
    const std::string n = base::QuotedStr(name);
    const std::string u = std::to_string(user);
    return "insert into GL_GnQx (UserID, GnID) select " + u + ", GnID from GL_Gn g where GnScript=" +
           n + " and not exists (select * from GL_GnQx q where q.UserID=" + u +
           " and q.GnID=g.GnID)\n";
}

// Only builds the text; the caller runs it. Catalogue entries without a name are skipped, and a
// function the set lacks gets the ID 9100 plus its index, so index 3 would become 9103.
std::string EveryFunctionRight(int user) {
    std::string grants;
    for (int i = 0; i < FunctionRightCount; ++i) {
        const std::string name = FunctionRightName(i);
        if (name.empty()) continue;
        grants += "if not exists (select * from GL_Gn where GnScript=" + base::QuotedStr(name) +
                  ") insert into GL_Gn (GnID, GnScript) values (" + std::to_string(9100 + i) +
                  ", " + base::QuotedStr(name) + ")\n" + FunctionRightGrant(user, name);
    }
    return grants;
}

AssetDeskFixture::AssetDeskFixture(ServerLink link) : server_(link) {
    ResetSession();
    common::GLParams() = common::TGLParams();
    app_ = std::make_unique<TAssetDeskApp>();
}

// The program goes before the session is cleared, and both before server_, since members are
// destroyed after this body.
AssetDeskFixture::~AssetDeskFixture() {
    app_.reset();
    ResetSession();
}

// No row and a blank value both give an empty string, so a test that must tell them apart has to
// count rows.
std::string AssetDeskServer::Scalar(const std::string& query) {
    std::vector<std::string> rows = Rows(query);
    if (rows.empty()) return {};
    return std::string(base::Trim(rows[0]));
}

std::vector<std::string> AssetDeskServer::Rows(const std::string& query) {
    auto session = set_.Session();
    return testsupport::Rows(*session, query);
}

std::vector<std::string> AssetDeskFixture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : dialogs_.Messages()) texts.push_back(message.Text);
    return texts;
}

void AssetDeskFixture::ScriptLogin(std::function<void(TFormLogin&)> action) {
    dialogs_.OnModal("FormLogin",
                     [action](vcl::TCustomForm& form) { action(dynamic_cast<TFormLogin&>(form)); });
}

void AssetDeskFixture::ScriptLogin(const Operator& who, const std::string& day) {
    testing::ScriptLogin(dialogs_, who, day);
}

void ScriptLogin(testsupport::ScriptedDialogs& dialogs, const Operator& who,
                 const std::string& day) {
    // Copied into strings because the handler runs later, when the caller's arguments may be gone.
    const std::string name = who.Name;
    const std::string password = who.Password;
    dialogs.OnModal("FormLogin", [name, password, day](vcl::TCustomForm& form) {
        auto& login = dynamic_cast<TFormLogin&>(form);
        login.ComboBoxCZY->SetText(name);
        login.MaskEditPassword->SetText(password);
        login.DateTimePickerYWRQ->SetDate(base::YmdToDate(day));
        login.BitBtnOK->Click();
        // A refused OK leaves the dialog open; cancelling ends its modal loop, so the test fails
        // instead of hanging.
        if (login.ModalResult() != vcl::mrOk) login.SetModalResult(vcl::mrCancel);
    });
}

TMainForm& AssetDeskFixture::Login(const Operator& who) {
    ResetSession();
    app_ = std::make_unique<TAssetDeskApp>();
    // Queued before Start, which shows the dialog and returns only after it is answered.
    ScriptLogin(who);
    EXPECT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    TMainForm& main = *app_->MainForm();
    main.Show();
    // Pending messages run first, so that boxes they raise are cleared too and later checks of
    // Texts() see only the test's own.
    vcl::Application->ProcessMessages();
    dialogs_.ClearMessages();
    return main;
}

}  // namespace assetdesk::testing
