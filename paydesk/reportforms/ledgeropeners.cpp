#include "paydesk/reportforms/ledgeropeners.h"

#include "paydesk/reportforms/formjtgsgzffhzbtj.h"
#include "paydesk/reportforms/formzygztztj.h"
#include "paydesk/session/openers.h"

namespace paydesk {

void RegisterLedgerReportOpeners() {
    RegisterOpener("OpenGroupPayoutSummaryConditions", [] { OpenGroupPayoutSummaryConditions(); });
    RegisterOpener("OpenEmployeeLedgerConditions", [] { OpenEmployeeLedgerConditions(); });
}

}  // namespace paydesk
