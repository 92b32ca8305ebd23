#pragma once

#include <optional>
#include <string>

#include "paydesk/wages/payrolldatabase.h"

// The codes an employee record names, looked up in their tables within the company.
namespace paydesk::codes {

enum class TCodeKind {
    Department,          // PUBBMXX bmdm, bmmc
    EmployeeType,        // GZ_ZYLX lxdm, lxmc
    DetailEmployeeType,  // the same, a detail type only (lxmx '1')
    Category,            // GZ_GZLB lbdm, lbmc
    Bank,                // GZ_YH yhdm, yhname
    BudgetSubject,       // GL_FZXZL of kind '4': fzdm, fzmc
};

struct TCodeName {
    std::string code, name;
};

// The code and name as stored, if the company has the code; raises base::EDatabaseError.
std::optional<TCodeName> FindCodeName(wages::IPayrollDatabase& db, const std::string& gsdm,
                                      TCodeKind kind, const std::string& code);
// Whether the company has any code of the kind (the ledger keeps budget subjects only where it
// has codes of that kind); raises base::EDatabaseError.
bool AnyCodeOf(wages::IPayrollDatabase& db, const std::string& gsdm, TCodeKind kind);

}  // namespace paydesk::codes
