#pragma once

#include <string>

#include "paydesk/wages/payrolldatabase.h"

// The payroll's employee records (GZ_ZYXX, one per company, category lbdm and employee code
// zydm; gztf '是' pay stopped) and their rows of the pay runs (GZ_GZ by year ffnd and run ffcs).
namespace paydesk::codes {

// The select of the employee list: every column of the company's records by employee code;
// without `stopped`, the records whose pay is stopped are left out.
std::string EmployeeListSelect(const std::string& gsdm, bool stopped = true);

// Moves the employee's record of the category and his row of its latest run to the department,
// in one transaction: empty, or the server's message.
std::string MoveEmployeeToDepartment(wages::IPayrollDatabase& db, const std::string& gsdm,
                                     const std::string& lbdm, const std::string& zydm,
                                     const std::string& bmdm, const std::string& bmmc);

}  // namespace paydesk::codes
