#pragma once

#include <string>
#include <utility>

#include "paydesk/wages/payrolldatabase.h"

// The pay years and runs of a category's wage rows (GZ_GZ ffnd, ffcs), as the condition
// dialogs and the close bound their year and run boxes.
namespace paydesk::reports {

// The first and last pay year; 0 and 0 without rows.
std::pair<int, int> QueryPayYearRange(wages::IPayrollDatabase& db, const std::string& gsdm,
                                      const std::string& lbdm);
// The highest run of a pay year; 0 without rows.
int QueryMaxPayRun(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& lbdm,
                   const std::string& year);

}  // namespace paydesk::reports
