#pragma once

#include <string>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// The wage items chosen for a department (GZ_BMGZXMSZ), read through the view with their
// names and replaced as a whole.
namespace paydesk::codes {

struct TDepartmentItem {
    int gzdm = 0;
    std::string name;
};

// The category's wage items that a department may choose, in item order; raises
// base::EDatabaseError.
std::vector<TDepartmentItem> CategoryItems(wages::IPayrollDatabase& db, const std::string& gsdm,
                                           const std::string& lbdm);

// The chosen items of a department, in item order.
std::vector<TDepartmentItem> LoadDepartmentItems(wages::IPayrollDatabase& db, const std::string& gsdm,
                                                 const std::string& lbdm, const std::string& bmdm);

// Replaces the department's chosen items by these, in one transaction: all, or none and the
// server's message.
std::string SaveDepartmentItems(wages::IPayrollDatabase& db, const std::string& gsdm,
                                const std::string& lbdm, const std::string& bmdm,
                                const std::vector<int>& items);

}  // namespace paydesk::codes
