/*
 * Brings the client up and takes it down. Start turns an Oracle database away before anything is
 * registered or created, then registers the openers, builds the main window, the desk and the data
 * modules, and ends by running the first login. The data modules share the one socket connection
 * of connect_, so that module is created first and, being declared ahead of them, destroyed after
 * them. The desk units reach the main window through callbacks that look it up at each call.
 */
#include "assetdesk/shell/assetdeskapp.h"

#include "assetdesk/cardforms/cardformopeners.h"
#include "assetdesk/cardforms/entryopeners.h"
#include "assetdesk/closing/closingopeners.h"
#include "assetdesk/exchange/forms/formdatainout.h"
#include "assetdesk/reports/forms/reportopeners.h"
#include "assetdesk/codes/codetableopeners.h"
#include "assetdesk/desk/deskunits.h"
#include "assetdesk/register/registeropeners.h"
#include "assetdesk/shell/formdesk.h"
#include "assetdesk/shell/formlogin.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/shellopeners.h"
#include "assetdesk/vouchers/voucheropeners.h"
#include "assetdesk/session/sysoptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

// Null when there is no main form or it is of another class, so the callbacks below test it before
// use.
TMainForm* MainWindow() {
    return dynamic_cast<TMainForm*>(vcl::Application->MainForm());
}

// The desk units see the main window through this frame: it is looked up at each call, so a
// test's main window serves as the program's does.
TDeskFrame MainWindowDeskFrame() {
    TDeskFrame frame;
    frame.Form = []() -> vcl::TForm* { return MainWindow(); };
    frame.CompanyChosen = [](const std::string& name) {
        if (TMainForm* main = MainWindow()) {
            main->MenuItem("NKPAll").SetEnabled(true);
            main->MenuItem("N4").SetEnabled(true);
            main->SetCompanyPanel(name);
        }
    };
    frame.ToolBarVisible = [] { return MainWindow() && MainWindow()->Speedbar->Visible(); };
    frame.SetToolBarVisible = [](bool visible) {
        if (TMainForm* main = MainWindow()) main->Speedbar->SetVisible(visible);
    };
    frame.BackgroundChanged = [] {
        if (TMainForm* main = MainWindow()) main->PaintClientBackground();
    };
    return frame;
}

}  // namespace

TAssetDeskApp::TAssetDeskApp() = default;

TAssetDeskApp::~TAssetDeskApp() {
    // mainForm_ is null after a Start that stopped at the database kind, and the lifetime has
    // expired when the application has already destroyed the form it owns; freeing it then would
    // be a second delete.
    if (!mainForm_ || mainFormAlive_.expired()) return;
    // The application lets go of the form first, so that it does not keep a pointer to a destroyed
    // window.
    if (vcl::Application->MainForm() == mainForm_) vcl::Application->SetMainForm(nullptr);
    vcl::Free(mainForm_);
}

bool TAssetDeskApp::Start() {
    vcl::Application->SetTitle(MainCaption);
    vcl::Application->SetHelpFile("assetdesk.hlp");
    TAssetSession& s = Session();
    s.GszDatabaseKind = base::UpperCase(ReadSysIniString("OPTIONS", "DatabaseKind", ""));
    if (s.Oracle()) {
        vcl::MessageDlg("本系统只连接 SQL Server 数据库，不支持 ORACLE。请把 " + SysIniFile() +
                            " 中的 DatabaseKind 改为 SQL Server 后重新启动。",
                        vcl::mtError, {vcl::mbOK}, 0);
        return false;
    }
    RegisterCodeTableOpeners();
    RegisterClosingOpeners();
    exchange::RegisterExchangeOpeners();
    RegisterReportOpeners();
    RegisterShellOpeners();
    RegisterDeskUnitOpeners(MainWindowDeskFrame());
    RegisterCardRegisterOpeners();
    RegisterCardFormOpeners();
    RegisterCardEntryOpeners();
    RegisterVoucherOpeners();
    mainForm_ = new TMainForm(vcl::Application);
    mainFormAlive_ = mainForm_->Lifetime();
    vcl::Application->SetMainForm(mainForm_);
    new TFormDesk(mainForm_);
    connect_ = std::make_unique<TDataModuleConnect>();
    data::TCustomRemoteServer* connection = &connect_->Connection();
    pubVexo_ = std::make_unique<common::TDataModuleDataPubVexo>(connection);
    assetdesk_ = std::make_unique<TDMClient_assetdesk>(connection);
    pub_ = std::make_unique<TDMClientPUB>(connection);
    gart_ = std::make_unique<TDMClientGart>(connection);
    brel_ = std::make_unique<TDMClient_Brel>(connection);
    // Mode "Y" marks the first login: a dialog given up while that mode stands makes
    // ShowLoginDialog terminate the application too.
    return ShowLoginDialog(mainForm_, "Y") == vcl::mrOk;
}

}  // namespace assetdesk
