#pragma once

#include <string>

#include "platform/bde/database.h"

// The general-ledger rows of one year that the year unload deletes and the reload looks for
// before it restores: the vouchers (GL_PZML, their lines GL_PZNR and their analysis lines
// GL_PZFLMX, by the period kjqj) and the balances (GL_KMYE accounts, GL_FZYE analysis items,
// GL_XMLJE projects, and their copies of the year's closing GL_KMYEK, GL_FZYEK, GL_XMLJEK, by
// the year kjnd). The connection is the one the caller pointed at the set; the year is four
// digits.
namespace setkeeper {

// Deletes the year's vouchers and balances in one transaction. A failure takes the transaction
// back and raises base::EDatabaseError.
void DeleteYear(bde::TDatabase& set, const std::string& year);

// The number of the year's vouchers, and whether any balance table has a row of the year. A
// failed read raises base::EDatabaseError.
long long YearVoucherCount(bde::TDatabase& set, const std::string& year);
bool YearHasBalances(bde::TDatabase& set, const std::string& year);

}  // namespace setkeeper
