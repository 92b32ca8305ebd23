#pragma once

#include <string>
#include <vector>

#include "paydesk/reports/reportroutines.h"
#include "paydesk/reports/reportscope.h"
#include "paydesk/wages/payrolldatabase.h"

// What the wage item chooser of the statistics reports offers and returns: the numeric items
// (FieldType 'N' or 'I') of GZ_YsGzx by their trimmed display names.
namespace paydesk::reports {

// The names on offer, trimmed: the category's items (every item of the company in a group
// set's summary category), or with `wholeCompany` every category's, one per column and name.
// A failed request raises.
std::vector<std::string> AvailableWageItems(wages::IPayrollDatabase& db, const TReportScope& s,
                                            bool wholeCompany);
// The chosen names' items with their columns and decimals, in the order of the names; the
// summary category looks them up among the company's numeric items of every category. A failed
// request raises.
std::vector<TGZFields> ChosenWageItems(wages::IPayrollDatabase& db, const TReportScope& s,
                                       const std::vector<std::string>& names);

}  // namespace paydesk::reports
