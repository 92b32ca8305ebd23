#pragma once

#include <array>
#include <string>

// The fifteen depreciation items that user methods are written over. FA_ZJFF stores formulas
// over their codes zjxm01 to zjxm15; the operator sees and types their names.
namespace assetdesk {

struct TDepreciationItem {
    const char* Code;
    const char* Name;
};

// The items in code order.
const std::array<TDepreciationItem, 15>& DepreciationItems();

// The text with every item name replaced by its code, a name that contains another (剩余使用年限,
// 使用年限) before the one it contains.
std::string ItemNamesToCodes(const std::string& text);
// The text with every code zjxm01 to zjxm15 (small letters) replaced by its name.
std::string ItemCodesToNames(const std::string& text);
// Whether a coded formula names a workload item (zjxm01, zjxm02 or zjxm03).
bool UsesWorkloadItem(const std::string& formula);

}  // namespace assetdesk
