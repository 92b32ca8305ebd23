#pragma once

#include <string>

namespace common {

// The arithmetic of a code rule: level lengths of one digit joined by "-" ("2-2-3": codes of
// 2, 4 or 7 characters). The general-ledger kinds (glcodes.h) and the fixed-asset kinds of
// the asset client apply it to their own rules.

// The length of level n (1 to 10); 0 for a blank rule or a rule without that level.
int CodeRuleLevelLength(const std::string& rule, int level);
// The level (1 to 7) whose codes are as long as the code; 0 when none is, and for an empty
// code or one longer than 20 characters.
int CodeRuleLevelOfCode(const std::string& rule, const std::string& code);
// One more than the "-" between the rule's second and last-but-one character.
int CodeRuleLevelCount(const std::string& rule);
// The code cut at the last level boundary below its length; empty for a first-level code and
// when the rule runs out within 9 levels.
std::string CodeRuleParent(const std::string& rule, const std::string& code);

}  // namespace common
