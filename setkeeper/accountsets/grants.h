#pragma once

#include "platform/sqlserver/server.h"

namespace setkeeper {

// The GnID range of a module's functions in GL_Gn, both ends included.
struct FunctionRange {
    int first = 0;
    int last = 0;
};

inline constexpr FunctionRange GeneralLedgerFunctions{0, 499};
inline constexpr FunctionRange FundsFunctions{500, 899};
inline constexpr FunctionRange ReimbursementFunctions{900, 999};
inline constexpr FunctionRange FixedAssetFunctions{1000, 1499};
inline constexpr FunctionRange PayrollFunctions{1500, 1999};
inline constexpr FunctionRange BudgetFunctions{3000, 3499};

// Grants every function of the range to the administrator group (user 0) and the
// administrator (user 1) of the account set the session is in: their rights in the range are
// replaced by one for each GL_Gn row of it, in one batch. base::EDatabaseError on failure.
void GrantFunctions(sqlserver::Session& session, FunctionRange range);

}  // namespace setkeeper
