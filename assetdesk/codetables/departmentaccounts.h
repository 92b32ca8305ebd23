#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"

// The departments' depreciation accounts (FA_BMZJ: bmdm department, kmdm the ledger account the
// department's depreciation is charged to) beside the departments (PUBBMXX, syzt '0' normal,
// '1' in use, '2' frozen, '3' both) and the cards that carry the account (FA_KP.ZJKMDM).
namespace assetdesk {

// The select of the department tree: bmdm, bmmc and syzt of the company's departments.
std::string DepartmentStateListSelect(const std::string& gsdm);
// The select of the company's rows of FA_BMZJ.
std::string DepartmentAccountsSelect(const std::string& gsdm);
// The select of the printed list: each department with its account and their names, once.
std::string DepartmentAccountsPrintSelect(const std::string& gsdm);

// Gives the department the account, and so every department of its subtree without one and
// every card of the subtree whose account is none or `previous` (the department's account
// before); the normal departments of the subtree are marked in use and the department gets
// `state`. One transaction; false when it failed and nothing was written.
bool WriteDepartmentAccount(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm,
                            const std::string& kmdm, const std::string& previous,
                            const std::string& state);

}  // namespace assetdesk
