#pragma once

#include <string>

#include "paydesk/reports/reportscope.h"

namespace paydesk::reports {

// The recorded changes of employee data (GZ_Zyxxbd) of the own company within the operator's
// department, employee-type and employee rights, for a department and an employee type code
// each with the codes below it (empty: every code). The first list of a window is ordered by
// department and employee, every later one by department and employee type.
std::string EmployeeChangeStatement(const TReportScope& s, const std::string& department,
                                    const std::string& type, bool first);

}  // namespace paydesk::reports
