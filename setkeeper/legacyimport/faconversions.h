#pragma once

#include <string>
#include <string_view>

// The conversions of the fixed-asset import: amounts carried into the set, depreciation
// methods, change items and the category a card code belongs to.
namespace setkeeper::legacyimport {

// An amount as the fixed-asset import stores it: a tiny fraction below the last decimal the
// target keeps is added (12.5 gives 12.5000001, 3 gives 3.0000001), so that a legacy value
// ending in an exact half of the target's last decimal is stored rounded up (2.345 → 2.35)
// whatever its binary form.
double NudgeAmount(double value);

// The set's depreciation method of a legacy method number: 2 (workload) → 4, 3 (double
// declining balance) → 6, 4 (sum of the years' digits) → 5, any other (straight line) → 2.
int MapDepreciationMethod(int legacy);

// A legacy change item: "1" → "0" (a value change), "2" → "Y", "3" → "F", "4" → "O", else "".
std::string MapChangeItem(std::string_view item);

// A legacy method name as the set's method code text: 直线法 "2", 工作量法 "4",
// 双倍余额递减法 "6", 年数总和法 "5", another name "2"; an empty name "1".
std::string MapMethodName(std::string_view name);

// An amount text trimmed and without its thousands separators.
std::string StripCommas(std::string_view text);

// An amount text as a number: 0 for an empty text; a text that is no number raises
// base::EConvertError.
double TextToAmount(std::string_view text);

// The length of a code at the last level of a coding scheme ("2-1-1-2" → 6).
int SchemeLength(std::string_view scheme);

// The category of a card code under the category scheme: the code without its last level,
// where the code ends at a level of the scheme; "" when it ends at none or is longer than the
// scheme.
std::string ParentCategoryCode(std::string_view cardCode, std::string_view scheme);

}  // namespace setkeeper::legacyimport
