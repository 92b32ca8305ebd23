#pragma once

#include <string>
#include <vector>

#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"

namespace paydesk {

// Loads the account set's and the category's parameters into a session whose business date
// (gvYWRQ) and category (gvLBDM, gvLBMC) the login has set: the general-ledger parameters of
// GL_Ztcs, the pay year and its periods, the payroll parameters of GZ_Ztcs, the flags and pay
// run of the category's latest GZ_Month row, the display names of its department items and the
// standard item names. The six sound and voice options become false. A query that fails
// stops the load: the answer is false with the failure's text, and the caller refuses the
// login, so that no session runs on a mix of two sets' values. A category without a month
// row keeps the defaults (run 1, every flag off).
bool LoadSessionParameters(TPaySession& session, const TSelect& select, std::string& failure);

// The standard item names that formulas may use, in their order: the names of the category's
// bmdm and bmmc items first.
std::vector<std::string> StandardItemNames(const std::string& bmdmName,
                                           const std::string& bmmcName);

}  // namespace paydesk
