/*
 * Turns a code rule into running total lengths and answers questions about a code from its length
 * alone. The rule "3-2-2" is held as 3, 5, 7.
 */
#include "assetdesk/codes/coderule.h"

#include "common/controls/dbtree.h"

namespace assetdesk {

TCodeRule::TCodeRule(const std::string& rule) : text_(rule) {
    int count = 0;
    const auto levels = common::TDBTree::ParseCodeRule(rule, count);
    int sum = 0;
    for (int i = 0; i < count; ++i) cumulative_.push_back(sum += levels[i]);
}

bool TCodeRule::ValidLength(const std::string& code) const {
    return LevelOf(code) > 0;
}

// A code of 5 characters matches the second total and gives 2; one of 4 matches none and gives 0.
int TCodeRule::LevelOf(const std::string& code) const {
    for (std::size_t i = 0; i < cumulative_.size(); ++i)
        if (cumulative_[i] == static_cast<int>(code.size())) return static_cast<int>(i) + 1;
    return 0;
}

std::string TCodeRule::ParentCode(const std::string& code) const {
    std::string parent;
    // The totals rise, so the last one shorter than the code wins: "1010203" gives "10102".
    for (int length : cumulative_)
        if (length < static_cast<int>(code.size())) parent = code.substr(0, length);
    return parent;
}

}  // namespace assetdesk
