/*
 * Connects the desk units shared in common to this program's session and main window.
 * RegisterDeskUnitOpeners keeps the window's callbacks and registers the openers; when one runs,
 * the shared host is first filled from the session, then the unit opens. Changes made in a unit
 * come back through the host's callbacks, which update the session, the stored settings and the
 * window.
 */
#include "assetdesk/desk/deskunits.h"

#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "common/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "common/desk/deskhost.h"
#include "common/deskopeners/deskopeners.h"
#include "common/operators/formczygl.h"
#include "common/session/glparams.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

namespace {

// One frame for the whole program, created on first use. Its callbacks are empty until
// registration, so callers test them before calling.
TDeskFrame& Frame() {
    static TDeskFrame frame;
    return frame;
}

common::TDeskOptions ReadDeskOptions() {
    common::TDeskOptions options = Session().ToDeskOptions();
    options.AccountSetFilter = ReadSysIniString("OPTIONS", "GszZTHFilter", "");
    ReadSysIniBool("RJYL", "RJYLShow", options.TipAtStart);
    return options;
}

// The session takes the options before they are saved and before the window hears of a new
// background. The last two settings are kept apart, under the keys ReadDeskOptions reads.
void WriteDeskOptions(const common::TDeskOptions& options) {
    Session().TakeDeskOptions(options);
    SaveSysOptions();
    if (Frame().BackgroundChanged) Frame().BackgroundChanged();
    WriteSysIniString("OPTIONS", "GszZTHFilter", options.AccountSetFilter);
    WriteSysIniBool("RJYL", "RJYLShow", options.TipAtStart);
}

void CompanyChosen(const std::string& code, const std::string& name) {
    Session().GszCompanyCode = code;
    common::GLParams().CompanyCode = code;
    if (Frame().CompanyChosen) Frame().CompanyChosen(name);
}

// The plain values are copies taken at this moment, while the lambdas look at the session and
// frame when called.
void FillDeskHost() {
    const TAssetSession& s = Session();
    common::TDeskHost& host = common::DeskHost();
    host.Connection = &TDataModuleConnect::Instance().Connection();
    host.MainForm = Frame().Form ? Frame().Form() : nullptr;
    host.OperatorID = s.GOperator.ID;
    host.OperatorName = s.GOperator.Name;
    host.Station = common::StationName();
    host.BusinessDate = s.GszBusinessDate;
    host.CompanyCodeRule = s.GszCompanyCodeRule;
    host.UnitName = s.GszUnitName;
    host.CompanyCode = s.GszCompanyCode;
    host.GroupSet = s.GblGroupSet;
    host.ReloadRights = LoadOperatorRights;
    // The range test must come first, as it guards the index; a flag outside the table means no
    // right.
    host.HasRight = [](int flag) {
        return flag >= 0 && flag < FunctionRightCount && Session().FunctionRights[flag];
    };
    host.BeginOperationLog = BeginOperationLog;
    host.EndOperationLog = [](int number) { EndOperationLog(number); };
    host.CompanyChosen = CompanyChosen;
    host.Pick = PickForDesk;
    host.ReadOptions = ReadDeskOptions;
    host.WriteOptions = WriteDeskOptions;
    // Without a window callback the tool bar counts as hidden, and setting it does nothing.
    host.ToolBarVisible = [] { return Frame().ToolBarVisible && Frame().ToolBarVisible(); };
    host.SetToolBarVisible = [](bool visible) {
        if (Frame().SetToolBarVisible) Frame().SetToolBarVisible(visible);
    };
}

}  // namespace

void RegisterDeskUnitOpeners(TDeskFrame frame) {
    Frame() = std::move(frame);
    // Filling the host at opening time, not at registration, lets a unit see the current operator,
    // date and company. The opener is captured by value because it runs long after this function
    // returns.
    const common::TRegisterOpener withHost = [](const std::string& name,
                                                std::function<void()> opener) {
        RegisterOpener(name, [opener] {
            FillDeskHost();
            opener();
        });
    };
    common::RegisterDeskOpeners(withHost);
    withHost("OpenOperatorManager", common::OpenOperatorManager);
}

}  // namespace assetdesk
