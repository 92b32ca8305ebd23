#pragma once

#include <string>

namespace common {

// Hierarchical codes under the code rules of the general-ledger parameters, by kind letter:
// K account, Z account group, G company, 0 department, 1 project, 3 unit, F region, X cash-flow
// item, 4 to 7 custom auxiliary kinds (2, staff, has no rule). A rule is level lengths of one
// digit joined by "-": under "3-2-2-2" codes are 3, 5, 7 or 9 characters long.

// The rule of a kind; empty for a letter without one.
std::string GLCodeRule(char kind);
// The length of level n (1 to 10) of the kind's rule; 0 when the rule has no such level.
int GLCodeLevelLength(char kind, int level);
// The level (1 to 7) whose codes are as long as the code; 0 when none is.
int GLCodeLevelOfCode(char kind, const std::string& code);
// The number of levels of the kind's rule; kinds F and 3 count as one.
int GLCodeLevelCount(char kind);
// The code of the level above: the code cut at the last level boundary below its length;
// empty for a first-level code.
std::string GLParentCode(char kind, const std::string& code);

// A grid cell holding a code followed by its name in square brackets ("1001[现金]"): false for
// an empty text and for a "[" without a later "]"; a text without "[" is all code.
bool SplitNameAndCode(const std::string& text, std::string& code, std::string& name);

// The name of a code of an auxiliary kind, read from the kind's table; with parents, the names
// of the levels above come first, joined by "-". For accounts, flags receives the account's
// auxiliary kinds, "Y" for a "0" category, "v" in front for a marked account and ";" with
// the description. Empty for an unknown kind or code.
std::string AuxCodeFullName(const std::string& code, char kind, bool withParents,
                            std::string* flags = nullptr);
// Whether no other code of the kind begins with the code; false for an unknown kind, and with
// message 269 when the query fails.
bool IsLeafCode(const std::string& code, char kind);

}  // namespace common
