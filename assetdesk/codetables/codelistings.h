#pragma once

#include <string>

// The selects of the printed lists of the company's categories (FA_GDLB with the names of their
// depreciation methods and card styles), usage states (FA_SYZK) and increase and decrease ways
// (FA_ZJFS), the kinds in words. Without `depreciation` (the edition without depreciation) the
// columns of depreciation are left out.
namespace assetdesk {

std::string CategoryPrintSelect(const std::string& gsdm, bool depreciation);
std::string UsageStatePrintSelect(const std::string& gsdm, bool depreciation);
std::string ChangeWayPrintSelect(const std::string& gsdm);

}  // namespace assetdesk
