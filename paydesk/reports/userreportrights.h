#pragma once

#include <string>
#include <utility>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// The operator's row rights for the payroll user-defined reports. Their statements run under
// the restricted report login, which reads the wage tables and nothing of the operators' rights
// (GL_QXKZ); the rights are therefore read here, over the payroll connection, and handed over as
// conditions of literal codes, each a quoted literal. A failed request raises
// base::EDatabaseError.
namespace paydesk::reports {

// For each wage table of the report dictionary with department, employee-type and employee
// columns (gz_gz, GZ_Zyxx): the condition over its bmdm, lxdm and zydm that the operator's
// GL_QXKZ rows of the kinds "0", "L" and "2" give, "in" the codes for a kind among his mode
// letters and "not in" them otherwise (no code and "not in" restricts nothing; no code and
// "in" lets nothing through).
std::vector<std::pair<std::string, std::string>> UserReportRowRights(wages::IPayrollDatabase& db,
                                                                     int operatorId,
                                                                     const std::string& modeLetters);

}  // namespace paydesk::reports
