#pragma once

#include <string>
#include <string_view>

// The asset-code rule: how the code of a new card comes about. "ZD" the operator types it
// (the length setting empty for any length, else the fixed length), "LB" the category code
// and "BM" the department code followed by a serial of as many digits as the length setting.
// Every asset code has at most AssetCodeMaxLength characters, so that the keys of the
// workload and depreciation tables always hold it.
namespace assetdesk {

inline constexpr int AssetCodeMaxLength = 20;

// The sum of the level lengths of a code rule "2-1-1-2" (6); an empty level counts 0.
int CodeRuleDigitSum(std::string_view rule);
// The longest serial a rule leaves beside its codes: 20 less the rule's digits, at least 0.
int MaxSerialLength(std::string_view rule);
// Whether the code keeps to the limit of every asset code.
bool AssetCodeWithinLimit(std::string_view code);
// The refusal of a code over the limit.
std::string AssetCodeTooLongText();

}  // namespace assetdesk
