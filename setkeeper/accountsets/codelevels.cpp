/*
 * Converts code schemes between text and eight level lengths and applies the rules for editing
 * them. The first 0 ends a scheme, and both the text and the edit limits are worked out from that
 * point. The functions keep no state; the caller holds the levels and asks for the edits again
 * after a change.
 */
#include "setkeeper/accountsets/codelevels.h"

#include <algorithm>
#include <numeric>

namespace setkeeper {

namespace {

constexpr int HospitalIndustry = 19;

int TotalLimit(CodeKind kind) {
    return kind == CodeKind::Account ? 16 : 12;
}

// The number of levels in use: those before the first 0.
std::size_t UsedLevels(const CodeLevels& levels) {
    return static_cast<std::size_t>(std::find(levels.begin(), levels.end(), 0) - levels.begin());
}

}  // namespace

// Digits add up to a decimal number within a level, "-" moves on, other characters are skipped,
// and anything past the eighth level is ignored. Lengths are not clamped here.
CodeLevels ParseCodeScheme(std::string_view scheme) {
    CodeLevels levels{};
    std::size_t level = 0;
    for (char c : scheme) {
        if (level >= levels.size()) break;
        if (c == '-') {
            ++level;
        } else if (c >= '0' && c <= '9') {
            levels[level] = levels[level] * 10 + (c - '0');
        }
    }
    return levels;
}

std::string CodeSchemeText(const CodeLevels& levels) {
    std::string text;
    for (std::size_t i = 0; i < UsedLevels(levels); ++i)
        text += (text.empty() ? "" : "-") + std::to_string(levels[i]);
    return text;
}

std::array<LevelEdit, 8> LevelEdits(const CodeLevels& levels, CodeKind kind, bool presetAccounts,
                                    int industryNumber) {
    std::array<LevelEdit, 8> edits{};
    std::size_t used = UsedLevels(levels);
    // For 3-2-2 three levels are used: indexes 0 to 3 are editable, so a fourth level can be
    // added, and 4 to 7 are locked. Indexes 0 and 1 need at least 1; index 2 may go to 0, which
    // shortens the scheme without leaving a gap.
    for (std::size_t i = 0; i < edits.size(); ++i) {
        edits[i].readOnly = i > used;
        edits[i].minimum = i + 1 < used ? 1 : 0;
    }
    if (kind == CodeKind::Account) {
        if (presetAccounts) edits[0].readOnly = true;
        if (industryNumber == HospitalIndustry) edits[1].readOnly = edits[2].readOnly = true;
    }
    return edits;
}

// The length is clamped to 0 to 6 first, then lowered by the excess. With 4-4-4-2 for accounts,
// setting index 4 to 6 makes 20, 4 over the limit of 16, so it becomes 2. The other levels must
// fit the limit by themselves, since only this one gives way.
void SetCodeLevel(CodeLevels& levels, std::size_t level, int length, CodeKind kind) {
    levels[level] = std::clamp(length, 0, 6);
    int total = std::accumulate(levels.begin(), levels.end(), 0);
    if (total > TotalLimit(kind)) levels[level] -= total - TotalLimit(kind);
}

void ApplyIndustryLevels(CodeLevels& levels, bool presetAccounts, int industryNumber) {
    if (presetAccounts) levels[0] = industryNumber == 14 || industryNumber == 18 ? 4 : 3;
    if (industryNumber == HospitalIndustry) levels[1] = levels[2] = 2;
}

}  // namespace setkeeper
