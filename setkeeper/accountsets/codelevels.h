#pragma once

#include <array>
#include <string>
#include <string_view>

// The level lengths of a code scheme as the general-ledger wizard edits them: eight levels of
// 0 to 6 digits, contiguous, shown as a text such as "3-2-2".
namespace setkeeper {

using CodeLevels = std::array<int, 8>;

enum class CodeKind { Account, Company };  // "K" and "G"

// The levels of a scheme text ("3-2-2"); levels it does not name are 0.
CodeLevels ParseCodeScheme(std::string_view scheme);
// The level lengths up to the first 0, joined by "-".
std::string CodeSchemeText(const CodeLevels& levels);

// What the spin edit of one level allows.
struct LevelEdit {
    bool readOnly = true;
    int minimum = 0;
    int maximum = 6;
};

// The edits of the levels. Levels are contiguous: those up to the first empty one may be
// edited, later ones not; every level before the last used one keeps at least 1 digit. With
// preset accounts the account scheme's first level is fixed; the hospital industry fixes the
// second and third levels.
std::array<LevelEdit, 8> LevelEdits(const CodeLevels& levels, CodeKind kind, bool presetAccounts,
                                    int industryNumber);

// Sets one level; an entry that makes the total exceed 16 digits (accounts) or 12 (companies)
// is lowered by the excess.
void SetCodeLevel(CodeLevels& levels, std::size_t level, int length, CodeKind kind);

// The account scheme on entering the code-level step: with preset accounts its first level is
// 4 for 三资企业 and 股份制企业 and 3 for every other industry; the hospital industry (19) has
// levels 2 and 3 of two digits.
void ApplyIndustryLevels(CodeLevels& levels, bool presetAccounts, int industryNumber);

}  // namespace setkeeper
