#pragma once

#include <string>

namespace assetdesk {

// The syntax check of a coded depreciation formula (items as zjxm01 to zjxm15, numbers, + - * /
// and parentheses), character by character, before the method is saved. An empty formula
// passes. On success the formula becomes its stored form (small letters, no blanks) and the
// answer is empty; on failure the answer is the message to show and the formula stays in
// capitals.
std::string CheckDepreciationFormula(std::string& formula);

}  // namespace assetdesk
