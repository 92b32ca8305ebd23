#pragma once

#include <optional>
#include <string>
#include <vector>

#include "paydesk/reports/reportroutines.h"
#include "paydesk/reports/reportscope.h"
#include "paydesk/wages/payrolldatabase.h"

// The budget-subject unit summary: the category's number items over a span of pay runs of a
// year, summed per budget subject (auxiliary kind 4 of the ledger) and department by the set's
// procedure gzsp_yskmdwhzb, which applies the operator's data rights itself.
namespace paydesk::reports {

// What the summary sends besides the login's values.
struct TBudgetSummaryConditions {
    std::string Year;
    int FirstRun = 1;
    int LastRun = 1;
    std::string Subjects;     // the chosen subject codes, each followed by ";"
    std::string Departments;  // the chosen department codes, the same way
    bool HideZeroRows = false;
    bool Detail = true;       // a row per subject and department; false: per subject
};

// The most codes a list may send, and the longest text the procedure takes.
inline constexpr std::size_t MaxListedCodes = 500;
inline constexpr std::size_t MaxCodeListText = 8000;

// The codes, each trimmed and followed by ";"; nothing when there are more than
// MaxListedCodes of them or the text would be longer than MaxCodeListText.
std::optional<std::string> CodeListParameter(const std::vector<std::string>& codes);
// A run of a year as the procedure compares runs: the year and the run in two digits
// (200103), so that run 12 of a year comes after its run 3.
std::string PayRunKey(const std::string& year, int run);

// The item columns: the distinct names and columns of the company's and category's number
// items but the run's, by column descending.
std::vector<TGZFields> BudgetSummaryItems(wages::IPayrollDatabase& db, const TReportScope& s);

// The procedure call, every text a quoted literal. `modes`: the department, employee and
// employee-type rights modes (DataRightsModes); `scheme`: the budget subjects' level scheme
// ("2-2-2"); `fullLength`: its codes' full length; `level`: the level the subjects are summed
// to.
std::string BudgetSummaryCall(const TReportScope& s, int operatorID, const std::string& modes,
                              const TBudgetSummaryConditions& c, const std::string& scheme,
                              int fullLength, int level);

}  // namespace paydesk::reports
