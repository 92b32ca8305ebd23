#pragma once

#include <optional>
#include <string>

#include "paydesk/wages/payrolldatabase.h"

// The departments of a company (PUBBMXX, shared with the ledger and the asset books: bmdm code
// under the department scheme, bmmc name, fzrdm the responsible employee, syzt '0' normal, '1'
// in use, '2' frozen, '3' both). Every failure raises base::EDatabaseError.
namespace paydesk::codes {

struct TDepartment {
    std::string bmdm, bmmc;
};

// The select of the department tree: the company's departments by code.
std::string DepartmentListSelect(const std::string& gsdm);

// The department of the code, if the company has one.
std::optional<TDepartment> FindDepartment(wages::IPayrollDatabase& db, const std::string& gsdm,
                                          const std::string& bmdm);

}  // namespace paydesk::codes
