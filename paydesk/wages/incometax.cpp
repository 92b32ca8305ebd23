/*
 * Finds the tax bracket for an amount and works out the tax from it. ComputeEmployeeIncomeTax
 * takes off the deduction chosen by the tax method, looks up the rest with FindTaxBracket and
 * applies rate and quick deduction. Rounding to the paid decimals is a separate step,
 * RoundTaxHalfUp, for the caller to make.
 */
#include "paydesk/wages/incometax.h"

#include <algorithm>
#include <cmath>

#include "platform/base/rounding.h"

namespace paydesk::wages {

TBracketRate FindTaxBracket(const std::vector<TTaxBracket>& brackets, double amount) {
    if (brackets.empty()) return {};
    std::vector<const TTaxBracket*> ordered;
    for (const TTaxBracket& b : brackets) ordered.push_back(&b);
    // Sorts pointers, so the caller's order stays; equal levels keep theirs.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TTaxBracket* a, const TTaxBracket* b) { return a->jc < b->jc; });
    const TTaxBracket& last = *ordered.back();
    if (amount >= last.xx) return {last.sl, last.kcs};
    for (const TTaxBracket* b : ordered)
        if (b->xx <= amount && b->sx && amount < *b->sx) return {b->sl, b->kcs};
    return {};
}

double ComputeEmployeeIncomeTax(const std::vector<TTaxBracket>& brackets, double total,
                                const std::string* jsff) {
    if (jsff && *jsff == "0") return 0;
    // The base amounts come from the first bracket as passed in, not the lowest level.
    double js = brackets.empty() ? 0 : brackets.front().js;
    double fjf = brackets.empty() ? 0 : brackets.front().fjf;
    double deduction = 0;
    if (jsff && *jsff == "1") deduction = js;
    if (jsff && *jsff == "2") deduction = js + fjf;
    if (!(total > deduction)) return 0;
    double taxable = total - deduction;
    TBracketRate bracket = FindTaxBracket(brackets, taxable);
    // For example 5000 at 10 percent with a quick deduction of 210 gives 290.
    double tax = base::RoundHalfAway15(taxable * bracket.rate / 100 - bracket.quickDeduction, 4);
    return std::max(tax, 0.0);
}

double RoundTaxHalfUp(double tax, int decimals) {
    double scale = std::pow(10.0, decimals);
    return std::floor(base::RoundHalfAway15(tax * scale, 6) + 0.5) / scale;
}

}  // namespace paydesk::wages
