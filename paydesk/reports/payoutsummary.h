#pragma once

#include <string>
#include <vector>

#include "paydesk/reports/reportscope.h"
#include "paydesk/wages/payrolldatabase.h"

// The pay-out summary statistics without a window. The wage rows of the pay year up to the open
// run, each with its income-tax rate, are copied once into the session's own work table
// (#GZ_T_GZ, which no other session sees); every statistic is then one grouped select over it
// with a total row. Grouping and summed items are named by the items' names; only names of the
// item list (and "税率") take part, so a column enters the statement only as an item's
// FieldName checked as a plain name. A failed request raises base::EDatabaseError.
namespace paydesk::reports {

inline constexpr const char* PayoutWorkTable = "#GZ_T_GZ";
inline constexpr const char* TaxRateName = "税率";

// A wage item of the statistics: name, column, type ('C', 'D', 'I', 'N'), decimals, and
// whether income tax is computed on it.
struct TPayoutItem {
    std::string Name, FieldName, FieldType;
    int FieldDec = 0;
    bool Taxable = false;
};

// The category's items, or in the summary category those of every category of the company
// (`custom`: only the categories marked for the user-defined summary), each name once.
std::vector<TPayoutItem> PayoutItems(wages::IPayrollDatabase& db, const TReportScope& s, bool custom);

// Builds the work table afresh: the rows of the company, of the category (or in the custom
// summary of the marked categories), of `year` with a run not above `lastRun`, within the
// operator's rights, and as `sl` the rate of the tax bracket the taxable item falls in after the
// deduction base (and for tax method '2' the foreign-staff addition); method '0', and income
// below every bracket, rate 0.
void PreparePayoutWorkTable(wages::IPayrollDatabase& db, const TReportScope& s, bool custom,
                            const std::vector<TPayoutItem>& items, const std::string& year, int lastRun);

// A summary mode: the grouping items and the summed items, by name in their order.
struct TPayoutMode {
    std::vector<std::string> Groups;
    std::vector<std::string> Sums;
    // The mode's caption: the grouping names joined by "+".
    std::string Caption() const;
};

// One statistic over the work table: the rows of `year`, the runs `first`..`last` and, with a
// department code, exactly that department; grouped by the mode's items with the count `cc`,
// the sums ("发放次数" its highest value, "税率" summed when first, empty otherwise), `a` 0,
// then the total row "合计" with `a` 1. A mode without a grouping item gives the default statistic
// by employee over the fixed items the list holds. Names outside the item list are skipped.
data::DataPacket PayoutStatistics(wages::IPayrollDatabase& db, const std::vector<TPayoutItem>& items,
                                  const TPayoutMode& mode, const std::string& year, int first,
                                  int last, const std::string& dept);

// A mode kept as text ("Group" and "Sum": names joined by ","), read back with every name
// that is not an item (or "税率") of the list dropped.
std::string JoinNames(const std::vector<std::string>& names);
TPayoutMode ModeFromText(const std::vector<TPayoutItem>& items, const std::string& groups,
                         const std::string& sums);

}  // namespace paydesk::reports
