#pragma once

namespace paydesk {

// Registers the openers of the group pay-out summary ("OpenGroupPayoutSummaryConditions"), the
// employee wage ledger ("OpenEmployeeLedgerConditions"), the department item statistics
// ("OpenDepartmentItemStatistics"), the user-defined reports ("OpenUserReports") and the
// department wage growth ("OpenDepartmentGrowthConditions").
void RegisterLedgerReportOpeners();

}  // namespace paydesk
