#pragma once

#include <optional>
#include <string>
#include <string_view>

// The user formulas of depreciation methods are written over the items zjxm01 to zjxm15.
// Expansion puts the card's values in their place, so that the formula evaluator sees only
// numbers, operators and parentheses.
namespace assetdesk {

// The card's values the items stand for.
struct TFormulaItems {
    double yz = 0, ljzj = 0, jcz = 0, jczl = 0;
    double totalWorkload = 0, accumulatedWorkload = 0, monthWorkload = 0;
    int yjnx = 0, yynx = 0, yyyf = 0;
};

// The formula with its items replaced. The first zjxm10, then the first zjxm09 (any letter
// case) become the method's rate formula in parentheses; then every other item becomes its
// value: reals in the general number format (15 significant digits), integers in decimal.
// Operators, digits, parentheses and the point are kept, and so is anything else, which the
// evaluator then rejects. `rateFormula` is empty when the method's row could not be read: a
// formula naming zjxm09 or zjxm10 then raises base::Exception.
std::string ExpandDepreciationFormula(std::string_view formula,
                                      const std::optional<std::string>& rateFormula,
                                      const TFormulaItems& items);

// The value of an expanded formula; the evaluator's errors and arithmetic faults pass on.
double EvaluateExpandedFormula(const std::string& expanded);

}  // namespace assetdesk
