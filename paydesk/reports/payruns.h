#pragma once

#include <string>
#include <utility>

#include "paydesk/reports/reportscope.h"
#include "paydesk/wages/payrolldatabase.h"

// The pay years and runs of a category's wage rows (GZ_GZ ffnd, ffcs), as the condition
// dialogs, the report windows and the close bound their year and run boxes.
namespace paydesk::reports {

// The first and last pay year of the category's rows (every category's for the summary
// category), the company scoped (reportscope.h); a year still 0, without rows or when the
// request fails, is the year of the payroll start date (0 without one).
std::pair<int, int> QueryPayYearRange(wages::IPayrollDatabase& db, const TReportScope& s);
// The highest run of a pay year in the same scope; 0 without rows or when the request fails.
int QueryMaxPayRun(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& year);

// The same for one company's category: 0 and 0 without rows.
std::pair<int, int> QueryPayYearRange(wages::IPayrollDatabase& db, const std::string& gsdm,
                                      const std::string& lbdm);
int QueryMaxPayRun(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& lbdm,
                   const std::string& year);

// The current pay run (gvJZCS) when it has its row in GZ_MONTH, else 0; a failed request
// raises.
int QueryCurrentPayRun(wages::IPayrollDatabase& db, const TReportScope& s);

}  // namespace paydesk::reports
