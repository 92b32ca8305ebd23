#pragma once

#include <string>
#include <vector>

namespace assetdesk {

// A hierarchical code rule: level lengths of one digit joined by "-" ("3-2-2": codes of 3, 5
// or 7 characters). An empty rule has no level, so no code is valid under it.
class TCodeRule {
public:
    explicit TCodeRule(const std::string& rule);

    const std::string& Text() const { return text_; }
    int LevelCount() const { return static_cast<int>(cumulative_.size()); }
    // Whether the code's length ends on a level.
    bool ValidLength(const std::string& code) const;
    // The level (1 on) whose codes are as long as the code; 0 when none is.
    int LevelOf(const std::string& code) const;
    // The code less its last level; empty for a first-level code.
    std::string ParentCode(const std::string& code) const;

private:
    std::string text_;
    std::vector<int> cumulative_;
};

}  // namespace assetdesk
