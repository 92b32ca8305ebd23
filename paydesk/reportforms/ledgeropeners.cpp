/*
 * Ties five opener names to the functions that show the ledger, statistics and user-defined
 * reports; each function is called only when its lambda runs.
 */
#include "paydesk/reportforms/ledgeropeners.h"

#include "paydesk/reportforms/formbmgzzzfxbtj.h"
#include "paydesk/reportforms/formbmxm.h"
#include "paydesk/reportforms/formjtgsgzffhzbtj.h"
#include "paydesk/reportforms/formzygztztj.h"
#include "paydesk/reportforms/userreportsopener.h"
#include "paydesk/session/openers.h"

namespace paydesk {

// The names are plain strings the compiler can't check, so renaming one means changing whoever
// asks for it too.
void RegisterLedgerReportOpeners() {
    RegisterOpener("OpenGroupPayoutSummaryConditions", [] { OpenGroupPayoutSummaryConditions(); });
    RegisterOpener("OpenEmployeeLedgerConditions", [] { OpenEmployeeLedgerConditions(); });
    RegisterOpener("OpenDepartmentItemStatistics", [] { OpenDepartmentItemStatistics(); });
    RegisterOpener("OpenUserReports", [] { OpenUserReports(); });
    RegisterOpener("OpenDepartmentGrowthConditions", [] { OpenDepartmentGrowthConditions(); });
}

}  // namespace paydesk
