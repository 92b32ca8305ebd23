#pragma once

#include <string>

namespace setkeeper::legacyimport {

class TImportRun;

// The chart of accounts of each legacy year (GL_Kmxx, with its auxiliary-accounting marks and
// the accounts with sub-accounts marked as non-detail), and for "3.1 for windows" folders with
// a cash-flow scheme the cash-flow items (GL_Xjllxm), the cash-flow analysis of the voucher
// lines (GL_Pzflmx) and the balances of the leaf items on the cash-flow account (GL_Fzye,
// kind "X B").
void ImportAccountsAndCashFlow(TImportRun& run);

// The auxiliary-accounting mark of an account from its legacy flags: W, S, X, 0 and 3 in that
// order.
struct AccountFlags {
    std::string kmgs, kmqx, kmbm, kmlb;
};
std::string AuxiliaryMark(const AccountFlags& flags);

}  // namespace setkeeper::legacyimport
