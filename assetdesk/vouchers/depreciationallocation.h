#pragma once

// The month's depreciation summed by department and by category: what the allocation table of
// the workbench shows and what the depreciation voucher posts. One query text for each, so
// that the table and the voucher can never read the month apart.

#include <string>
#include <vector>

namespace assetdesk {

// The business month's depreciation (FA_ZJFP.zjMM of the year yyyy of the date 'yyyymmdd')
// of the company's cards by the department that bore it: the one FA_ZJFP.bmmcMM names (the
// department when the month opened, so a card transferred within the month leaves its month
// with the department it left), or the card's own (FA_KP.bmdm) where no department has that
// name, so that no card's depreciation is left out. Columns: bmdm
// (trimmed), bmmc (PUBBMXX's name), kmdm and kmmc (the department's FA_BMZJ account and its
// GL_KMXX name; empty when the department has no account the ledger knows), zj (the sum).
// Only departments whose sum is above 0, ordered by code.
std::string DepartmentDepreciationQuery(const std::string& company, const std::string& date);

// The same by the card's category (FA_KP.lbdm, lbmc): columns lbdm, lbmc, zj.
std::string CategoryDepreciationQuery(const std::string& company, const std::string& date);

// The caption of the total row the allocation table adds below its rows.
inline constexpr const char* AllocationTotalCaption = "  本期折旧总额";

// The total of the amounts added up as whole ten-thousandths (each rounded to the nearest);
// the table shows its total row only when this is above 10.
long long AllocationTotalTenThousandths(const std::vector<double>& amounts);

}  // namespace assetdesk
