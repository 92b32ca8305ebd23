/*
 * Brings the client up and takes it down. Start refuses an unsupported database kind, registers
 * the openers, creates the main form and then the data modules on one shared connection, and ends
 * with the desk and the login. The destructor frees the main form if the application has not done
 * so already, and the data modules follow as members.
 */
#include "paydesk/shell/paydeskapp.h"

#include "paydesk/allocationforms/allocationopeners.h"
#include "paydesk/bankforms/formbankdfgzylb.h"
#include "paydesk/bankforms/formyhgssz.h"
#include "paydesk/close/closeopeners.h"
#include "paydesk/codes/codeopeners.h"
#include "paydesk/reportforms/reportformopeners.h"
#include "paydesk/reportforms/statisticsopeners.h"
#include "paydesk/reportforms/ledgeropeners.h"
#include "paydesk/exchange/forms/formdatainout.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/formdesk.h"
#include "paydesk/shell/formlogin.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/shell/shellopeners.h"
#include "paydesk/tax/formsds.h"
#include "paydesk/reportforms/reportopeners.h"
#include "paydesk/wageforms/formgzbj.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace paydesk {

TPayDeskApp::TPayDeskApp() = default;

TPayDeskApp::~TPayDeskApp() {
    // mainForm_ is not reset when the application destroys the form, so the lifetime token decides
    // whether the pointer may still be used. After an early refusal in Start the pointer is null
    // and nothing is freed.
    if (!mainForm_ || mainFormAlive_.expired()) return;
    if (vcl::Application->MainForm() == mainForm_) vcl::Application->SetMainForm(nullptr);
    // The form goes first, while the data modules still stand: members are destroyed only after
    // this body, in reverse order of declaration, so the connection goes last.
    vcl::Free(mainForm_);
}

bool TPayDeskApp::Start(std::vector<std::string> arguments) {
    vcl::Application->SetTitle(MainCaption);
    // The database kind is a setting of the client; only the SQL Server stand-in is spoken to.
    if (base::SameText(ReadSysIniString("OPTIONS", "DatabaseKind", ""), "ORACLE")) {
        vcl::MessageDlg("本系统只连接 SQL Server 数据库，不支持 ORACLE。请把 " + SysIni().Path() +
                            " 中的 DatabaseKind 改为 SQL Server 后重新启动。",
                        vcl::mtError, {vcl::mbOK}, 0);
        return false;
    }
    RegisterShellOpeners();
    RegisterCodeOpeners();
    RegisterCloseOpeners();
    RegisterTaxOpeners();
    RegisterBankPayoutOpener();
    RegisterBankPayoutReportOpener();
    RegisterWageFormOpeners();
    RegisterAllocationOpeners();
    RegisterReportOpeners();
    RegisterCashListAndSlipOpeners();
    RegisterStatisticsOpeners();
    RegisterLedgerReportOpeners();
    RegisterPayrollExchangeOpeners();
    mainForm_ = new TMainForm(vcl::Application);
    mainFormAlive_ = mainForm_->Lifetime();
    vcl::Application->SetMainForm(mainForm_);
    connect_ = std::make_unique<TDataModuleConnect>();
    data::TCustomRemoteServer* connection = &connect_->Connection();
    client_ = std::make_unique<TDataModuleClient>(connection);
    pubVexo_ = std::make_unique<common::TDataModuleDataPubVexo>(connection);
    OpenDesk(*mainForm_);
    // The arguments are stored before the login opens, because OpenLogin is not handed them.
    SetLoginArguments(std::move(arguments));
    return OpenLogin(mainForm_, true);
}

}  // namespace paydesk
