#pragma once

namespace paydesk {

// Registers the openers of the group pay-out summary ("OpenGroupPayoutSummaryConditions"), the
// employee wage ledger ("OpenEmployeeLedgerConditions"), the department item statistics
// ("OpenDepartmentItemStatistics") and the user-defined reports ("OpenUserReports").
void RegisterLedgerReportOpeners();

}  // namespace paydesk
