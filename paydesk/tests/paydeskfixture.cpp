/*
 * Builds the test bench for the pay desk: a temporary account set with payroll data, an
 * application server listening on the loopback address, and a client application driven through
 * scripted dialogs. The server half must be up first, since its constructor writes the listening
 * address into the client's settings. The fixture half then starts the application, which meets a
 * login form filled in by a handler registered beforehand. Session and parameters are global
 * state, so they are reset around each test.
 */
#include "paydeskfixture.h"

#include <stdexcept>

#include "acctserver/enginelogins.h"
#include "acctserver/loginguard.h"
#include "acctserver/registration.h"
#include "acctserver/serversettings.h"
#include "common/session/glparams.h"
#include "common/session/linksecurity.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/formlogin.h"
#include "paydesk/shell/mainform.h"
#include "platform/base/datetime.h"
#include "platform/base/passwordhash.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/vcl/application.h"
#include "testsupport/vcl/press.h"

namespace paydesk::testing {

namespace {

// On top of the set as made: a second category, the first category's January closed and its
// second run open, the clerk's few payroll rights, and the administrator's rights to every
// payroll function (the creation grants them).
constexpr const char* PayrollBooks = R"(
insert into GZ_Gzlb (gsdm, lbdm, lbmc, state, jlrq, jlr) values (' ', '02', '临时工资', '0', '20010101', 'sa')
insert into GZ_Month (gsdm, lbdm, jzdate, jzcs, klbz, klsz, yhdf, ksbz) values (' ', '02', '20010101', 1, '0', 'J', '0', '0')
insert into GZ_Month (gsdm, lbdm, jzdate, jzcs, klbz, klsz, yhdf, ksbz) values (' ', '01', '20010228', 2, '1', 'Y', '1', '1')
delete GL_GnQx where UserID=2
insert into GL_GnQx (UserID, GnID) select 2, GnID from GL_Gn where GnScript in
  ('(工资)工资项目_查阅', '(工资)工资数据_编辑', '(工资)操作日志')
)";

}  // namespace

// The operator row with ID 2 goes in before the payroll batch, which replaces the rights of that
// same ID. The password is stored hashed, while TypeLogin types the plain one.
PayDeskServer::PayDeskServer() {
    bde::TSession::SetLocalDataFolder(set_.DataFolder());
    Sql("insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) values "
        "(2, " +
        base::QuotedStr(Clerk.Name) + ", '', " +
        base::QuotedStr(base::HashOperatorPassword(Clerk.Password)) + ", '1', 0, '0', ' ')");
    Sql(PayrollBooks);
    acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
    acctserver::OperatorLoginGuard().SetSettings({});
    acctserver::RegisterServerModules(registry_);
    listener_ = std::make_unique<multitier::TSocketServer>(registry_);
    listener_->SetAddress("127.0.0.1");
    // Port 0 lets the system pick a free port, so the number is known only after Open; the
    // client's server name is therefore written last.
    listener_->SetPort(0);
    common::SetLinkSecurity(SysIni(), common::lsPlain);
    listener_->Open();
    WriteSysIniString("OPTIONS", "LogicalServerName", "127.0.0.1:" + std::to_string(Port()));
}

void PayDeskServer::SetLoginTimeout(std::chrono::milliseconds timeout) {
    // The port is read before closing and set again, because the client settings already name it;
    // a newly picked port would leave them pointing nowhere.
    const std::uint16_t port = listener_->Port();
    listener_->Close();
    listener_->SetPort(port);
    listener_->SetLoginTimeout(timeout);
    listener_->Open();
}

PayDeskServer::~PayDeskServer() {
    listener_->Close();
    bde::TSession::SetLocalDataFolder({});
}

// Each call opens a session of its own, so nothing tied to a session carries over to the next
// call. A failed batch throws with its text.
void PayDeskServer::Sql(const std::string& batch, const std::string& database) {
    auto session = set_.Session(database);
    if (session->Execute(batch).Failed()) throw std::runtime_error("the batch failed: " + batch);
}

void PayDeskServer::ServerSql(const std::string& batch) {
    auto session = acctserver::OpenEngineSession("sa", testsupport::TempAccountSet::SaPassword,
                                                 testsupport::TempAccountSet::Database);
    if (session->Execute(batch).Failed()) throw std::runtime_error("the batch failed: " + batch);
}

// Gives the first column text of the first row, trimmed; no row and a blank value both come back
// as an empty string.
std::string PayDeskServer::Scalar(const std::string& query, const std::string& database) {
    std::vector<std::string> rows = Rows(query, database);
    if (rows.empty()) return {};
    return std::string(base::Trim(rows[0]));
}

std::vector<std::string> PayDeskServer::Rows(const std::string& query,
                                             const std::string& database) {
    auto session = set_.Session(database);
    return testsupport::Rows(*session, query);
}

PayDeskFixture::PayDeskFixture() {
    ResetSession();
    common::GLParams() = common::TGLParams();
    app_ = std::make_unique<TPayDeskApp>();
}

PayDeskFixture::~PayDeskFixture() {
    // The application goes first, so its windows are torn down while the session still holds its
    // values.
    app_.reset();
    SetPasswordReader(nullptr);
    ResetSession();
}

std::vector<std::string> PayDeskFixture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : dialogs_.Messages()) texts.push_back(message.Text);
    return texts;
}

void TypeLogin(TFormLogin& login, const Operator& who, const std::string& day) {
    const int index = login.ComboBoxCZY->Items().IndexOf(who.Name);
    // A name missing from the list leaves the selection as it was.
    if (index >= 0) login.ComboBoxCZY->SetItemIndex(index);
    login.MaskEditPassword->SetText(who.Password);
    // The form's own date limits are replaced before the date is set, so they don't constrain the
    // requested day.
    login.DateTimePickerYWRQ->SetMinDate(0);
    login.DateTimePickerYWRQ->SetMaxDate(0);
    login.DateTimePickerYWRQ->SetDate(base::YmdToDate(day));
    testsupport::Press(login.BitBtnOK);
    // The first press may leave the form open with the category box enabled; a second press then
    // confirms the category offered.
    if (login.ModalResult() != vcl::mrOk && login.ComboBoxGZLB->Enabled())
        testsupport::Press(login.BitBtnOK);
}

void PayDeskFixture::ScriptLogin(std::function<void(TFormLogin&)> action) {
    dialogs_.OnModal("FormLogin",
                     [action](vcl::TCustomForm& form) { action(dynamic_cast<TFormLogin&>(form)); });
}

void PayDeskFixture::ScriptLogin(const Operator& who, const std::string& day) {
    ScriptLogin([who, day](TFormLogin& login) {
        TypeLogin(login, who, day);
        // A refused login is cancelled here, so the modal form ends and Start can return.
        if (login.ModalResult() != vcl::mrOk) login.SetModalResult(vcl::mrCancel);
    });
}

// Replaces the application, so a main form reference from an earlier call must not be used
// afterwards. Messages shown during login are cleared, leaving Texts with later ones only.
TMainForm& PayDeskFixture::Login(const Operator& who) {
    ResetSession();
    app_ = std::make_unique<TPayDeskApp>();
    ScriptLogin(who);
    EXPECT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    TMainForm& main = *app_->MainForm();
    main.Show();
    vcl::Application->ProcessMessages();
    dialogs_.ClearMessages();
    return main;
}

}  // namespace paydesk::testing
