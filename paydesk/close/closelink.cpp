/*
 * Links the close dialogs to the running session. A payroll database is opened over the shared
 * data module's connection, the session's values and row rights are gathered for the close
 * routines, and the outcome of a finished one is written back to the session and the main window.
 * The routines themselves therefore work from what they are handed.
 */
#include "paydesk/close/closelink.h"

#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/statusbar.h"

namespace paydesk::payclose {

TCloseLink::TCloseLink()
    : db_(std::make_unique<wages::TProviderPayrollDatabase>(
          *TDataModuleClient::Instance().ClientDataSetStaticGart.RemoteServer(),
          "ProviderStaticGart", "ProviderDynamicGart")) {}

TCloseLink::~TCloseLink() = default;

TCloseSession TCloseLink::SessionValues() {
    const TPaySession& s = Session();
    TCloseSession values;
    values.gsdm = s.gvGSDM;
    values.lbdm = s.gvLBDM;
    values.lbmc = s.gvLBMC;
    values.ywrq = s.gvYWRQ;
    values.ffnd = s.gvFFND;
    values.qyrq = s.gvQYRQ;
    values.jzcs = s.gvJZCS;
    values.departmentRights = BuildRightsFilter("0", "bmdm");
    values.typeRights = BuildRightsFilter("L", "lxdm");
    values.employeeRights = BuildRightsFilter("2", "zydm");
    return values;
}

void TCloseLink::Apply(const TCloseOutcome& outcome) {
    TPaySession& s = Session();
    s.gvYWRQ = outcome.ywrq;
    s.gvFFND = outcome.ffnd;
    s.gvJZCS = outcome.jzcs;
    vcl::TCustomForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr;
    auto* bar = main ? vcl::FindTyped<vcl::TStatusBar>(*main, "StatusMain") : nullptr;
    // The session has its new values by now, so a missing main window or a bar with fewer than six
    // panels costs only the display, and index 5 is not reached.
    if (!bar || bar->Panels().Count() < 6) return;
    bar->Panels()[1]->SetText(s.gvYWRQ);
    bar->Panels()[5]->SetText("发放次数:" + std::to_string(s.gvJZCS) + ";工资类别:" + s.gvLBMC);
    bar->Invalidate();
}

}  // namespace paydesk::payclose
