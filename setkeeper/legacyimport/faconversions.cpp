/*
 * Holds the value conversions of the fixed-asset import as functions without shared state. Method
 * names are first turned into legacy numbers and then go through the same mapping as the numbers
 * themselves, and category codes are found by shortening the coding scheme level by level.
 */
#include "setkeeper/legacyimport/faconversions.h"

#include <cstdio>

#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace setkeeper::legacyimport {

namespace {

// The scheme without its last level ("2-1-1-2" → "2-1-1", "4" → "").
std::string DropLastLevel(std::string_view scheme) {
    std::size_t dash = scheme.rfind('-');
    return dash == std::string_view::npos ? std::string() : std::string(scheme.substr(0, dash));
}

}  // namespace

double NudgeAmount(double value) {
    char text[40];
    // Fifteen significant digits give back the decimal as it was typed, 2.345 and not its binary
    // neighbour. The digits are then added to the text, which moves a negative amount away from
    // zero as well.
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string nudged(text);
    // A value written with an exponent has no decimals for the fraction to follow.
    if (nudged.find('e') != std::string::npos) return value;
    nudged += nudged.find('.') != std::string::npos ? "000001" : ".0000001";
    return base::StrToFloat(nudged);
}

int MapDepreciationMethod(int legacy) {
    switch (legacy) {
    case 2: return 4;
    case 3: return 6;
    case 4: return 5;
    default: return 2;
    }
}

std::string MapChangeItem(std::string_view item) {
    std::string_view code = base::TrimBlanks(item);
    if (code == "1") return "0";
    if (code == "2") return "Y";
    if (code == "3") return "F";
    if (code == "4") return "O";
    return {};
}

std::string MapMethodName(std::string_view name) {
    std::string_view text = base::TrimBlanks(name);
    // A blank name gets a code of its own, one that MapDepreciationMethod does not return.
    if (text.empty()) return "1";
    int legacy = text == "直线法"           ? 1
                 : text == "工作量法"       ? 2
                 : text == "双倍余额递减法" ? 3
                 : text == "年数总和法"     ? 4
                                            : 0;
    return std::to_string(MapDepreciationMethod(legacy));
}

std::string StripCommas(std::string_view text) {
    std::string kept;
    for (char c : base::TrimBlanks(text))
        if (c != ',') kept += c;
    return kept;
}

double TextToAmount(std::string_view text) {
    std::string_view trimmed = base::TrimBlanks(text);
    return trimmed.empty() ? 0 : base::StrToFloat(trimmed);
}

int SchemeLength(std::string_view scheme) {
    int length = 0;
    // Each digit is the width of one level, and the dashes are skipped.
    for (char c : scheme)
        if (c >= '0' && c <= '9') length += c - '0';
    return length;
}

std::string ParentCategoryCode(std::string_view cardCode, std::string_view scheme) {
    const int length = static_cast<int>(cardCode.size());
    std::string levels(scheme);
    // Levels are dropped until the scheme is as long as the code, then one more to reach the
    // parent. With 2-1-1-2 a code of 4 characters passes length 6, matches 2-1-1 and keeps its
    // first 3. A code of 5 fits no level and gives an empty text, as does one of 2, which has no
    // parent level.
    while (!levels.empty()) {
        if (SchemeLength(levels) == length) {
            levels = DropLastLevel(levels);
            return std::string(cardCode.substr(0, static_cast<std::size_t>(SchemeLength(levels))));
        }
        if (SchemeLength(levels) < length) return {};
        levels = DropLastLevel(levels);
    }
    return {};
}

}  // namespace setkeeper::legacyimport
