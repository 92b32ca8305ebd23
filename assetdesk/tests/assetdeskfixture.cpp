#include "assetdeskfixture.h"

#include <stdexcept>

#include "acctserver/listenersetup.h"
#include "acctserver/loginguard.h"
#include "acctserver/registration.h"
#include "acctserver/serversettings.h"
#include "assetdesk/shell/linksecurity.h"
#include "assetdesk/shell/session.h"
#include "assetdesk/shell/sysoptions.h"
#include "common/session/glparams.h"
#include "platform/base/datetime.h"
#include "platform/base/passwordhash.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/multitier/tlscontext.h"

namespace assetdesk::testing {

namespace {

// The fixed-asset rows the login reads, as the account-set creation will make them.
constexpr const char* AssetBooks = R"(
create table FA_RQ (gsdm char(12) not null, RQ char(8) null)
insert into FA_RQ values (' ', '20010315')
create table FA_ZTCS (gsdm char(12) not null default ' ', pzlxdm char(4) null,
  pzlxmc char(4) null, qyrq char(8) null, gdfj char(20) null, jtzj char(1) null,
  jspz char(1) null, jzqpz char(1) null, scnx smallint null, gzdzkmdm char(12) null,
  zjdzkmdm char(12) null, gzkmdm char(12) null, zjkmdm char(12) null, TZZJ char(1) null,
  lxbh char(1) null, dzbpjz char(1) null, zjlDec smallint null, CheckSelf char(1) null)
insert into FA_ZTCS (pzlxdm, pzlxmc, qyrq, gdfj, jtzj, jspz, jzqpz, scnx, gzkmdm, zjkmdm,
  TZZJ, lxbh, dzbpjz, zjlDec, CheckSelf)
  values ('记', '记', '20010101', '2-2-2', '1', '0', '1', 5, '1501', '1502', '1', '1', '0', 4,
  '1')
create table FA_FSSB (gddm char(20) not null)
insert into GL_Gn (GnID, GnScript) values (9001, '(固资)卡片项目_查阅')
insert into GL_Gn (GnID, GnScript) values (9002, '(固资)操作日志')
insert into GL_Gn (GnID, GnScript) values (9003, '(固资)操作员管理')
insert into GL_Gn (GnID, GnScript) values (9004, '(固资)自定义帐表')
insert into GL_GnQx (UserID, GnID) values (1, 9001)
insert into GL_GnQx (UserID, GnID) values (1, 9002)
insert into GL_GnQx (UserID, GnID) values (1, 9003)
insert into GL_GnQx (UserID, GnID) values (1, 9004)
insert into GL_GnQx (UserID, GnID) values (2, 9001)
insert into GL_GnQx (UserID, GnID) values (2, 9002)
)";

const std::string& ClerkHash() {
    static const std::string hash = base::HashOperatorPassword(Clerk.Password);
    return hash;
}

}  // namespace

AssetDeskServer::AssetDeskServer(ServerLink link, AccountSetKind kind) {
    if (kind == AccountSetKind::FixedAssets) {
        assets_ = std::make_unique<testsupport::TempAssetPayrollSet>();
        bde::TSession::SetLocalDataFolder(assets_->DataFolder());
    } else {
        ledger_ = std::make_unique<testsupport::TempAccountSet>();
        Sql(AssetBooks);
    }
    Sql("insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) values "
        "(2, " +
        base::QuotedStr(Clerk.Name) + ", '', " + base::QuotedStr(ClerkHash()) +
        ", '1', 0, '0', ' ')");
    acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword, "", ""});
    acctserver::OperatorLoginGuard().SetSettings({});
    acctserver::RegisterServerModules(registry_);
    listener_ = std::make_unique<multitier::TSocketServer>(registry_);
    listener_->SetAddress("127.0.0.1");
    listener_->SetPort(0);
    switch (link) {
        case ServerLink::Plain:
            SetLinkSecurity(lsPlain);
            break;
        case ServerLink::Certificate:
            multitier::EnsureServerCertificate(acctserver::ServerCertificateFile(), "acctserver");
            listener_->SetTls(multitier::TTlsContext::Server(acctserver::ServerCertificateFile()));
            break;
        case ServerLink::FixedKey:
            listener_->SetTls(multitier::TTlsContext::PresharedKey(true, FixtureLinkKey));
            break;
    }
    listener_->Open();
    WriteSysIniString("OPTIONS", "LogicalServerName", "127.0.0.1:" + std::to_string(Port()));
}

AssetDeskServer::~AssetDeskServer() {
    listener_->Close();
    if (assets_) bde::TSession::SetLocalDataFolder({});
}

std::unique_ptr<sqlserver::Session> AssetDeskServer::SaSession() {
    return assets_ ? assets_->Session() : ledger_->Session();
}

void AssetDeskServer::Sql(const std::string& batch) {
    auto session = SaSession();
    if (session->Execute(batch).Failed()) throw std::runtime_error("the batch failed: " + batch);
}

AssetDeskFixture::AssetDeskFixture(ServerLink link, AccountSetKind kind) : server_(link, kind) {
    ResetSession();
    common::GLParams() = common::TGLParams();
    app_ = std::make_unique<TAssetDeskApp>();
}

AssetDeskFixture::~AssetDeskFixture() {
    app_.reset();
    ResetSession();
}

std::string AssetDeskServer::Scalar(const std::string& query) {
    auto session = SaSession();
    std::vector<std::string> rows = testsupport::Rows(*session, query);
    if (rows.empty()) return {};
    return std::string(base::Trim(rows[0]));
}

void AssetDeskFixture::ScriptLogin(std::function<void(TFormLogin&)> action) {
    dialogs_.OnModal("FormLogin",
                     [action](vcl::TCustomForm& form) { action(dynamic_cast<TFormLogin&>(form)); });
}

void AssetDeskFixture::ScriptLogin(const Operator& who, const std::string& day) {
    const std::string name = who.Name;
    const std::string password = who.Password;
    ScriptLogin([name, password, day](TFormLogin& login) {
        login.ComboBoxCZY->SetText(name);
        login.MaskEditPassword->SetText(password);
        login.DateTimePickerYWRQ->SetDate(base::YmdToDate(day));
        login.BitBtnOKClick();
        if (login.ModalResult() != vcl::mrOk) login.SetModalResult(vcl::mrCancel);
    });
}

}  // namespace assetdesk::testing
