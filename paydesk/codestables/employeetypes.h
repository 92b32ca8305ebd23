#pragma once

#include <string>
#include <utility>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// The employee types of a company (GZ_ZYLX: lxdm code under the type scheme, lxmc name, lxmx
// '1' a detail type, one without subordinate codes) and the employee records of a type
// (GZ_ZYXX.lxdm). A code taken as a prefix (a type with its subordinates) is letters and digits
// only, as the caller checks. Every failure raises base::EDatabaseError.
namespace paydesk::codes {

// The select of the type tree: every column of the company's types by code.
std::string EmployeeTypeListSelect(const std::string& gsdm);
// The select of the printed list: lxdm, lxmc and lxmx as "是" or "否".
std::string EmployeeTypePrintSelect(const std::string& gsdm);

// Whether an employee record holds the type or one of its subordinates.
bool IsEmployeeTypeUsed(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lxdm);
bool EmployeeTypeExists(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lxdm);

void InsertEmployeeType(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lxdm, const std::string& lxmc);
void RenameEmployeeType(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lxdm, const std::string& lxmc);
// Deletes the type with its subordinates.
void DeleteEmployeeType(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lxdm);

// Marks every type without subordinates as a detail ('1') and every other '0', writing only the
// marks that change, in one batch.
void UpdateEmployeeTypeDetailMarks(wages::IPayrollDatabase& db, const std::string& gsdm);

}  // namespace paydesk::codes
