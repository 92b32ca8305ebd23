#pragma once

// The rows of a general-ledger voucher as statements: every voucher of both clients, typed in
// the editor or made by a client from its own records, is written by these.

#include <string>
#include <vector>

#include "common/vouchers/voucher.h"

namespace common {

// The inserts of a voucher: its header into GL_PZML, then each line into GL_PZNR (numbered
// from 1 in order) with its details into GL_PZFLMX. The header has state 1 and no auditor or
// poster; a line's empty currency, department, partner and project are written as one blank.
std::vector<std::string> VoucherRowStatements(const TVoucher& voucher);

// The amount as the rows take it: general notation, up to 15 significant digits.
std::string VoucherAmountText(double value);

}  // namespace common
