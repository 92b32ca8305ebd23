#pragma once

#include <optional>
#include <string>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"
#include "paydesk/wages/wagerows.h"

// The allocation of a pay run's wages by type (GZ_FTLX) to departments and employee types, and
// the rows it keeps in GZ_GZFT with their accounts.
namespace paydesk::allocation {

inline constexpr const char* WageTotalType = "工资总额";

struct TAllocationType {
    int ftlxdm = 0;
    std::string ftlx;  // name; "工资总额" is posted unchanged, any other type is an accrual
    std::string gzze;  // base: item names joined by signs
    double tqbl = 0;   // rate as a fraction
};

std::vector<TAllocationType> LoadAllocationTypes(wages::IPayrollDatabase& db,
                                                 const std::string& gsdm, const std::string& lbdm);

// Which pay rows are allocated.
struct TAllocationScope {
    std::string gsdm, lbdm, ffnd;
    int run = 1;
    // The chosen accounting departments; unset: every department; empty: none.
    std::optional<std::vector<std::string>> departments;
    // The operator's row-rights condition on GZ_GZ (empty: none), built by the session.
    std::string rightsCondition;
};

struct TAllocationRow {
    std::string bmdm, bmmc, lxdm, lxmc;
    double base = 0;    // the sum of the type's items
    double amount = 0;  // the wage total, or base × rate; two decimals, 0 for a base not above 0
    std::string jfkm, dfkm;  // the accounts kept for the row
};

// The rows of one type ordered by department and employee type, with the accounts saved
// before. Empty with the message in `error` when the base names no numeric item.
std::vector<TAllocationRow> AllocationRows(wages::IPayrollDatabase& db,
                                           const std::vector<wages::TWageItem>& items,
                                           const TAllocationType& type,
                                           const TAllocationScope& scope, std::string& error);

// Writes the rows of a type into GZ_GZFT (found again by company, category, type, department
// and employee type) in one transaction; empty, or the server's message with nothing written.
std::string SaveAllocationRows(wages::IPayrollDatabase& db, const TAllocationScope& scope,
                               const std::string& typeName, const std::vector<TAllocationRow>& rows);

// Deletes a type and the allocation rows it left that no voucher was made of, in one
// transaction; the rows of vouchers already made stay. Empty, or the server's message with
// nothing deleted.
std::string DeleteAllocationType(wages::IPayrollDatabase& db, const std::string& gsdm,
                                 const std::string& lbdm, const TAllocationType& type);

}  // namespace paydesk::allocation
