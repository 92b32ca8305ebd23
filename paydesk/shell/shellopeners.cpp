/*
 * Connects the shared desk units to this client. Registration wraps each shared opener so that the
 * host record is refilled from the session just before the unit runs. The units then work through
 * that record: its values describe the operator, company and category, and its callbacks check
 * rights, write the log, and carry a chosen company or changed options back into the session and
 * main window. A keyed opener also lets other forms switch the function groups of the menu.
 */
#include "paydesk/shell/shellopeners.h"

#include "common/company/formjlgs.h"
#include "common/company/formsetgs.h"
#include "common/desk/deskhost.h"
#include "common/deskopeners/deskopeners.h"
#include "common/mail/formquick.h"
#include "common/operators/formczygl.h"
#include "common/rights/rightflags.h"
#include "common/session/glparams.h"
#include "common/session/operationlog.h"
#include "paydesk/session/datamoduleconnect.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/shell/menugroups.h"

namespace paydesk {

namespace {

// Null when there is no main form or it is of another type, so callers test the result before
// using it.
TMainForm* MainWindow() {
    return dynamic_cast<TMainForm*>(vcl::Application->MainForm());
}

// The shared units ask for their rights by the fixed-asset client's numbers; the payroll
// rights that stand for them.
int PayrollRight(int deskFlag) {
    switch (deskFlag) {
        case common::CompanyDefineRight:
        case common::CompanyViewRight:
            return 60;  // (工资)公司资料定义
        case common::SetCompanyRight:
            return 61;  // (工资)设定公司
        case common::MailBoxRight:
            return 29;  // (工资)邮件箱
        case common::OperatorManagerRight:
            return 30;  // (工资)操作员管理
        case common::OperationLogRight:
            return 31;  // (工资)操作日志
        default:
            // A flag without a payroll counterpart becomes -1, which is then passed to the
            // session's right check like any other number.
            return -1;
    }
}

common::TDeskOptions ReadDeskOptions() {
    common::TDeskOptions options = Session().ToDeskOptions();
    // The account set filter is kept in the ini file and not in the session, so it is read here
    // and written back separately in WriteDeskOptions.
    options.AccountSetFilter = ReadSysIniString("OPTIONS", "FilterString", "");
    return options;
}

void WriteDeskOptions(const common::TDeskOptions& options) {
    // The session takes the options first, since SaveMainOptions is handed nothing and the repaint
    // follows from the new state.
    Session().TakeDeskOptions(options);
    SaveMainOptions();
    if (TMainForm* main = MainWindow()) main->PaintClientBackground();
    WriteSysIniString("OPTIONS", "FilterString", options.AccountSetFilter);
}

void CompanyChosen(const std::string& code, const std::string& name) {
    TPaySession& s = Session();
    s.gvGSDM = code;
    s.CompanyName = name;
    // The shared units read the company from their own parameters, so the code is stored there as
    // well as in the session.
    common::GLParams().CompanyCode = code;
    if (TMainForm* main = MainWindow()) {
        // The panels and report menus are refreshed after the session holds the new code, because
        // UpdateGroupReportMenus reads it from there.
        main->ShowSessionPanels();
        UpdateGroupReportMenus(*main);
    }
}

// The plain values are those of the moment of the call, which is why the host is filled again for
// each opener. The callbacks look up the session or main window when they are called, so they
// follow later changes.
void FillDeskHost() {
    const TPaySession& s = Session();
    common::TDeskHost& host = common::DeskHost();
    host.Connection = &TDataModuleConnect::Instance().Connection();
    host.MainForm = MainWindow();
    host.OperatorID = s.gvCZY.ID;
    host.OperatorName = s.gvCZY.Name;
    host.Station = common::StationName();
    host.BusinessDate = s.gvYWRQ;
    host.CompanyCodeRule = s.gvGSBMFA;
    host.UnitName = s.gvHSDWMC;
    host.PayrollClient = true;
    host.CompanyCode = s.gvGSDM;
    host.WageCategory = s.gvLBDM;
    host.GroupSet = s.gvJTZT;
    host.ReloadRights = [] { ApplyOperatorRights(Session().gvCZY.ID); };
    host.HasRight = [](int flag) { return Session().Right(PayrollRight(flag)); };
    host.BeginOperationLog = BeginOperationLog;
    host.EndOperationLog = [](int number) { EndOperationLog(number); };
    host.CompanyChosen = CompanyChosen;
    host.ReadOptions = ReadDeskOptions;
    host.WriteOptions = WriteDeskOptions;
    host.ToolBarVisible = [] { return MainWindow() && MainWindow()->Speedbar->Visible(); };
    host.SetToolBarVisible = [](bool visible) {
        if (TMainForm* main = MainWindow()) main->Speedbar->SetVisible(visible);
    };
}

}  // namespace

void RegisterShellOpeners() {
    // The category dialog shows ("L") or hides ("-L") the commands of work inside a category
    // after a switch.
    RegisterKeyedOpener("ShowFunctionGroup", [](const std::string& key) {
        auto* main = dynamic_cast<TMainForm*>(vcl::Application->MainForm());
        if (!main || key.empty()) return;
        // "L" shows group L, and "-L" hides it by taking the letter after the dash. A lone "-"
        // passes a blank, which HideFunctionGroup ignores.
        if (key[0] == '-')
            HideFunctionGroup(*main, key.size() > 1 ? key[1] : ' ');
        else
            ShowFunctionGroup(*main, key[0]);
    });
    const common::TRegisterOpener withHost = [](const std::string& name,
                                                std::function<void()> opener) {
        // The opener is captured by value, because the parameter is gone by the time the
        // registered command runs.
        RegisterOpener(name, [opener] {
            FillDeskHost();
            opener();
        });
    };
    common::RegisterDeskOpeners(withHost);
    withHost("OpenOperatorManager", common::OpenOperatorManager);
}

}  // namespace paydesk
