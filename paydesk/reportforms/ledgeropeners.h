#pragma once

namespace paydesk {

// Registers the openers of the group pay-out summary ("OpenGroupPayoutSummaryConditions"), the
// employee wage ledger ("OpenEmployeeLedgerConditions") and the department item statistics
// ("OpenDepartmentItemStatistics").
void RegisterLedgerReportOpeners();

}  // namespace paydesk
