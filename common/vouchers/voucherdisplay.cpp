/*
 * Builds the texts the editor shows around its lines. Figures and headings both work on an
 * amount's digits in hundredths, and CapitalPlaces ties them together: the headings must be asked
 * for with its result to stand over the figures.
 */
#include "common/vouchers/voucherdisplay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/formatting.h"
#include "platform/base/gbk.h"

namespace common {

namespace {

// The digits of the amount with two decimals, without sign and point.
std::string Digits(double amount) {
    // The amount becomes a plain digit row: -123.45 gives "12345", and 0 gives "000".
    std::string text = base::FormatFloat("0.00", std::fabs(amount));
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

// Splits a UTF-8 text into its characters.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes the UTF-8 character takes, so a character is never
        // cut.
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

}  // namespace

int CapitalPlaces(double amount) {
    return std::max<int>(10, static_cast<int>(Digits(amount).size()));
}

std::string CapitalFigures(double amount) {
    static const char* const capitals[] = {"零", "壹", "贰", "叁", "肆",
                                           "伍", "陆", "柒", "捌", "玖"};
    const std::string digits = Digits(amount);
    const int places = CapitalPlaces(amount);
    std::string text;
    // For 123.45 five of the ten places are empty and come first, which keeps the digits
    // right-aligned.
    for (int i = 0; i < places - static_cast<int>(digits.size()); ++i) text += " /   ";
    for (char d : digits) text += std::string(capitals[d - '0']) + "   ";
    return text;
}

std::string CapitalHeadings(int places) {
    // From the right: 分 角 元, then 拾 佰 仟 万 拾 佰 仟 亿 and so on.
    static const char* const cycle[] = {"拾", "佰", "仟", "万", "拾", "佰", "仟", "亿"};
    std::vector<std::string> names = {"分", "角", "元"};
    for (int i = 0; static_cast<int>(names.size()) < places; ++i) names.push_back(cycle[i % 8]);
    std::string text;
    for (int i = places - 1; i >= 0; --i) text += names[i] + (i > 0 ? "   " : "");
    return text;
}

std::string VoucherTitleText(const std::string& fullName) {
    const std::vector<std::string> chars = Characters(fullName);
    if (chars.empty()) return fullName;
    // A single character that is not two GBK bytes wide leaves the whole name unspaced.
    for (const std::string& c : chars)
        if (base::GbkLength(c) != 2) return fullName;
    std::string text;
    for (const std::string& c : chars) text += (text.empty() ? "" : " ") + c;
    return text;
}

// Rows count from 1: last row 5 gives 9 / 5 = 1 page, row 6 gives 10 / 5 = 2.
int VoucherPageCount(int lastUsedRow) { return (std::max(lastUsedRow, 5) + 4) / 5; }

int VoucherPageOfRow(int row, int pages) { return std::min((row + 4) / 5, pages); }

}  // namespace common
