/*
 * Connects the tax windows to the running session: the constructor opens the payroll database over
 * the data module's remote server, and SessionValues gathers session values and three rights
 * filters. The braces fill TTaxSession by position, so its field order matters.
 */
#include "paydesk/tax/taxlink.h"

#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"

namespace paydesk::tax {

TTaxLink::TTaxLink()
    : db_(std::make_unique<wages::TProviderPayrollDatabase>(
          *TDataModuleClient::Instance().ClientDataSetSelectPUB.RemoteServer(), "ProviderStaticBrel",
          "ProviderDynamicBrel")) {}

TTaxLink::~TTaxLink() = default;

TTaxSession TTaxLink::SessionValues() {
    const TPaySession& s = Session();
    return {s.gvGSDM,
            s.gvLBDM,
            s.gvFFND,
            s.gvYWRQ,
            BuildRightsFilter("2", "zydm"),
            BuildRightsFilter("L", "lxdm"),
            BuildRightsFilter("0", "bmdm")};
}

}  // namespace paydesk::tax
