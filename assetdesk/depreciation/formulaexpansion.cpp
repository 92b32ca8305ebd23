#include "assetdesk/depreciation/formulaexpansion.h"

#include "common/formula/parser.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

constexpr std::size_t TokenLength = 6;

std::size_t FindItem(const std::string& text, std::string_view item) {
    return base::LowerCase(text).find(item);
}

// The first occurrence of the item replaced by the rate formula in parentheses.
std::string PutRateFormula(std::string text, std::string_view item,
                           const std::optional<std::string>& rateFormula) {
    std::size_t at = FindItem(text, item);
    if (at == std::string::npos) return text;
    if (!rateFormula) throw base::Exception("The rate formula of the method could not be read");
    return text.substr(0, at) + "(" + *rateFormula + ")" + text.substr(at + TokenLength);
}

std::string Real(double value) {
    std::string text = base::FloatToStr(value);
    std::erase(text, ' ');
    return text;
}

// The value of an item zjxm01..zjxm08, zjxm11..zjxm15; nothing for other tokens.
std::optional<std::string> ItemValue(std::string_view token, const TFormulaItems& c) {
    std::string name = base::LowerCase(token);
    if (name.rfind("zjxm", 0) != 0) return std::nullopt;
    int number = 0;
    if (name[4] < '0' || name[4] > '9' || name[5] < '0' || name[5] > '9') return std::nullopt;
    number = (name[4] - '0') * 10 + (name[5] - '0');
    double remainingYears = c.yjnx - c.yynx / 12.0;
    switch (number) {
        case 1:
            return Real(c.monthWorkload);
        case 2:
            return Real(c.totalWorkload);
        case 3:
            return Real(c.accumulatedWorkload);
        case 4:
            return base::IntToStr(c.yjnx);
        case 5:
            return base::IntToStr(c.yynx);
        case 6:
            return Real(c.jczl);
        case 7:
            return Real(c.jcz);
        case 8:
            return Real(c.ljzj);
        case 11:
            return Real(remainingYears);
        case 12:
            return Real(remainingYears * (remainingYears + 1) / 2);
        case 13:
            return Real(c.yz);
        case 14:
            return Real(c.yz - c.ljzj);
        case 15:
            return base::IntToStr(c.yyyf);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string ExpandDepreciationFormula(std::string_view formula,
                                      const std::optional<std::string>& rateFormula,
                                      const TFormulaItems& items) {
    std::string text = PutRateFormula(std::string(formula), "zjxm10", rateFormula);
    text = PutRateFormula(std::move(text), "zjxm09", rateFormula);

    // Blanks at either end never reach the evaluator (the method table pads its formulas).
    // The whole trimmed text is scanned: stopping at the trimmed length in the untrimmed text
    // would cut the end off a formula that begins with blanks. A blank inside is kept, so that
    // two numbers it separates do not run together into one.
    text = std::string(base::Trim(text));
    std::size_t end = text.size();
    std::string out;
    for (std::size_t i = 0; i < end;) {
        char ch = text[i];
        if (ch == 'z' || ch == 'Z') {
            std::string_view token = std::string_view(text).substr(i, TokenLength);
            std::optional<std::string> value =
                token.size() == TokenLength ? ItemValue(token, items) : std::nullopt;
            out += value ? *value : std::string(token);
            i += token.size();
        } else {
            out += ch;
            ++i;
        }
    }
    return out;
}

double EvaluateExpandedFormula(const std::string& expanded) {
    return common::formula::ParseExpression(expanded)->AsFloat();
}

}  // namespace assetdesk
