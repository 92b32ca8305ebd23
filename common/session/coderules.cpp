/*
 * Reads a code rule as text on each call and keeps no state. CodeRuleLevelLength picks one digit
 * out of the rule; CodeRuleLevelOfCode and CodeRuleParent add these digits up from level 1 and
 * compare the sum with the code's length. CodeRuleLevelCount works on the signs alone and does not
 * look at the digits.
 */
#include "common/session/coderules.h"

#include "platform/base/strutils.h"

namespace common {

int CodeRuleLevelLength(const std::string& rule, int level) {
    if (level < 1 || level > 10) return 0;
    const std::string trimmed(base::Trim(rule));
    if (trimmed.empty()) return 0;
    std::size_t at = 0;
    // Each pass steps over one "-": for level 3 of "2-2-3" the position goes 0, 2, 4 and ends on
    // the digit 3.
    for (int passed = 0; passed < level - 1; ++passed) {
        at = trimmed.find('-', at);
        if (at == std::string::npos) return 0;
        ++at;
    }
    if (at >= trimmed.size() || trimmed[at] < '0' || trimmed[at] > '9') return 0;
    return trimmed[at] - '0';
}

int CodeRuleLevelOfCode(const std::string& rule, const std::string& code) {
    if (code.empty() || code.size() > 20) return 0;
    std::size_t sum = 0;
    for (int level = 1; level <= 7; ++level) {
        const int length = CodeRuleLevelLength(rule, level);
        if (length == 0) return 0;
        sum += static_cast<std::size_t>(length);
        if (sum == code.size()) return level;
    }
    return 0;
}

int CodeRuleLevelCount(const std::string& rule) {
    if (rule.size() < 2) return 1;
    int signs = 0;
    for (std::size_t i = 1; i + 1 < rule.size(); ++i) signs += rule[i] == '-';
    return signs + 1;
}

std::string CodeRuleParent(const std::string& rule, const std::string& code) {
    std::size_t before = 0;
    for (int level = 1; level <= 9; ++level) {
        const int length = CodeRuleLevelLength(rule, level);
        if (length == 0) return {};
        const std::size_t sum = before + static_cast<std::size_t>(length);
        // Under "2-2-3" a code of 7 characters stops at level 3 with 4 before it, so its first 4
        // characters are the parent.
        if (sum >= code.size()) return level == 1 ? std::string() : code.substr(0, before);
        before = sum;
    }
    return {};
}

}  // namespace common
