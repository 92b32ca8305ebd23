/*
 * Writes amounts in Chinese capital figures and puts page sums into free texts. AmountInCapitals
 * turns the number into a marker text, each digit followed by a one-letter unit, so 1234.56
 * becomes 1q2b3s4u.5j6f. DropZeros and then DropUnits remove what is not spoken, and only at the
 * end do the letters and digits become characters. Working on single bytes until then lets the
 * passes address positions directly. ReplacePageSumFunctions finds the function in a text, takes
 * the column's sum and uses AmountInCapitals for the sumpu form.
 */
#include "common/print/engine/pagesumfunctions.h"

#include <cstddef>

#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// The capital figures and units, as UTF-8.
constexpr const char* CapitalDigits[] = {"零", "壹", "贰", "叁", "肆",
                                         "伍", "陆", "柒", "捌", "玖"};

// The nullptr for a character that is no marker tells the caller to copy it as it is; digits take
// this way and are replaced afterwards.
const char* UnitCharacter(char marker) {
    switch (marker) {
        case 'b':
            return "佰";
        case 'f':
            return "分";
        case 'j':
            return "角";
        case 'q':
            return "仟";
        case 's':
            return "拾";
        case 'u':
            return "元";
        case 'w':
            return "万";
        case 'y':
            return "亿";
        case 'z':
            return "整";
    }
    return nullptr;
}

// The unit marker of an integer digit by its place counted from the units digit.
char PlaceMarker(std::size_t place) {
    // Place 0 is the last character of the integer part. For 120000 the 1 is at place 5 and the 2
    // at place 4, giving 1s2w, read as 壹拾贰万.
    static constexpr char markers[] = "usbqwsbqysbq";
    return place < 12 ? markers[place] : ' ';
}

// The NUL that Markers::At gives outside the text is in none of the sets, because a view made from
// a literal leaves out its terminator.
bool In(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// The marker text is worked on by 1-based positions, as its passes are stated; At answers a
// blank outside the text so that a pass near either end never reads past it.
struct Markers {
    std::string s;
    std::size_t Length() const { return s.size(); }
    char At(std::size_t i) const { return i >= 1 && i <= s.size() ? s[i - 1] : '\0'; }
    void Delete(std::size_t i) {
        if (i >= 1 && i <= s.size()) s.erase(i - 1, 1);
    }
    // Position i must lie within the text, since std::string::insert throws beyond its end.
    void InsertAfter(std::size_t i, char c) { s.insert(i, 1, c); }
};

// The passes run from the end so that a deletion does not shift positions still to be visited, and
// their order matters: 1005 starts as 1q0b0s5u, loses the units of its zeros to give 1q005u, and
// only then has a run that shrinks to 1q05u. The length tests in the loops also stop them when
// Length() - 1 wraps on an empty text.
void DropZeros(Markers& m) {
    // The unit of a zero digit goes, except 万 and 亿.
    for (std::size_t i = m.Length() - 1; i >= 2 && m.Length() >= 2; --i)
        if (m.At(i) == '0' && !In(m.At(i + 1), "wy")) m.Delete(i + 1);
    // A run of zeros becomes one.
    for (std::size_t i = m.Length(); i >= 2; --i)
        if (m.At(i) == '0' && m.At(i - 1) == '0') m.Delete(i);
    // The run pass has left at most one zero at the end. For 100 this turns 1b0 into 1b, and the
    // caller adds the lost u again.
    if (!m.s.empty() && m.s.back() == '0') m.s.pop_back();
    // No zero stands before a unit or the point.
    for (std::size_t i = m.Length() - 1; i >= 2 && m.Length() >= 2; --i)
        if (m.At(i) == '0' && In(m.At(i + 1), ".bqswy")) m.Delete(i);
}

// Expects the u to be in place already. For 100000000 the text arrives as 1ywu; the w directly
// after y has no figure of its own and goes, leaving 1yu, 壹亿元.
void DropUnits(Markers& m) {
    if (m.Length() < 3) return;
    // Taken once, before anything is deleted. Later positions may lie past the shortened end,
    // where At answers NUL and nothing matches.
    const std::size_t last = m.Length() - 1;
    for (std::size_t i = last; i >= 2; --i) {
        if (m.At(i) == '.') m.Delete(i);
        if (In(m.At(i), "bqsu") && m.At(i - 1) != '\0' && m.At(i + 1) != '\0' &&
            In(m.At(i - 1), "bqsuwy") && In(m.At(i + 1), "bqsuwy"))
            m.Delete(i);
        if (m.At(i) == 'w' && m.At(i - 1) == 'y') m.Delete(i);
    }
    // 壹拾万零伍仟: a zero after 万 when hundreds of thousands lead into thousands.
    for (std::size_t i = last; i >= 2; --i)
        if (m.At(i) == 'w' && In(m.At(i - 1), "bqs") && m.At(i + 1) >= '1' && m.At(i + 1) <= '9')
            m.InsertAfter(i, '0');
}

}  // namespace

std::string ChineseCapitalDigit(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Bytes of UTF-8 characters beyond ASCII never fall in the range 0 to 9, so text that
        // already holds unit characters passes through intact.
        if (c >= '0' && c <= '9')
            out += CapitalDigits[c - '0'];
        else
            out += c;
    }
    return out;
}

std::string AmountInCapitals(std::string_view amount) {
    std::string text(base::Trim(amount));
    if (text.empty()) return {};
    const bool negative = text.front() == '-';
    if (negative) text.erase(0, 1);

    // Appending a point with zeros first protects the zeros of a whole number: 100 becomes 100.00
    // and is stripped back to 100, while 1.50 becomes 1.5.
    text += text.find('.') == std::string::npos ? ".00" : "00";
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();

    std::string integer = text, decimals;
    if (std::size_t point = text.find('.'); point != std::string::npos) {
        integer = text.substr(0, point);
        decimals = text.substr(point + 1, 2);
    }

    Markers m;
    for (std::size_t k = 0; k < integer.size(); ++k) {
        m.s += integer[k];
        m.s += PlaceMarker(integer.size() - 1 - k);
    }
    if (!decimals.empty()) {
        m.s += '.';
        m.s += decimals[0];
        m.s += 'j';
        if (decimals.size() == 2) {
            m.s += decimals[1];
            m.s += 'f';
        }
    }

    if (m.Length() >= 2) DropZeros(m);
    // DropZeros removes the u along with a zero units digit, so it is restored here: 10.05 arrives
    // as 1s.05f and becomes 1su.05f. DropUnits needs it in place.
    if (std::size_t point = m.s.find('.'); point != std::string::npos) {
        if (point == 0 || m.s[point - 1] != 'u') m.s.insert(point, 1, 'u');
    } else if (m.s.empty() || m.s.back() != 'u') {
        m.s += 'u';
    }
    DropUnits(m);
    // DropUnits starts one position before the end and so leaves a final point. 1.009 is cut to
    // the decimals 00, which vanish and leave 1u. with its point.
    if (!m.s.empty() && m.s.back() == '.') m.s.pop_back();
    // 整 closes an amount that ends in 元 or 角; one that ends in 分 gets none.
    if (!m.s.empty() && In(m.s.back(), "uj")) m.s += 'z';

    std::string out;
    for (char c : m.s) {
        if (const char* unit = UnitCharacter(c))
            out += unit;
        else
            out += c;
    }
    out = ChineseCapitalDigit(out);
    return negative ? "-" + out : out;
}

void ReplacePageSumFunctions(std::string& text, const std::vector<base::Currency>& pageSums) {
    const std::size_t open = text.find('[');
    const std::size_t paren = text.find('(');
    if (open == std::string::npos || paren == std::string::npos || open >= paren) return;
    const std::size_t close = text.find(')');
    const std::size_t end = text.find(']');
    if (close == std::string::npos || close < paren || end == std::string::npos || end < open)
        return;
    const std::string name = base::LowerCase(text.substr(open + 1, paren - open - 1));
    // The default of -1 sends a text that is no integer into the range check below, which leaves
    // the whole text untouched. Columns count from 0.
    const int column = base::StrToIntDef(text.substr(paren + 1, close - paren - 1), -1);
    if (column < 0 || static_cast<std::size_t>(column) >= pageSums.size()) return;

    const std::string token = text.substr(open, end - open + 1);
    std::string value;
    if (name == "sump")
        value = base::CurrToStr(pageSums[static_cast<std::size_t>(column)]);
    else if (name == "sumpu")
        value = AmountInCapitals(base::CurrToStr(pageSums[static_cast<std::size_t>(column)]));

    // Matches are found in the lower-case copy but cut from the original, so the rest of the text
    // keeps its case; this needs LowerCase to keep the length. The search goes on behind each
    // token in the source text, so an inserted value is not searched again.
    const std::string lowerToken = base::LowerCase(token);
    std::string out;
    std::size_t from = 0;
    const std::string lowerText = base::LowerCase(text);
    for (std::size_t at; (at = lowerText.find(lowerToken, from)) != std::string::npos;
         from = at + token.size())
        out += text.substr(from, at - from) + value;
    text = out + text.substr(from);
}

}  // namespace common
