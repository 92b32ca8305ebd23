/*
 * Turns codes, query cells and amounts into the texts the reports share, and builds pieces of
 * their SQL. The code functions parse the rule anew on each call and judge a code by its trimmed
 * length alone, never by its characters. Amounts take a short path when they are whole cents and
 * the general rounding otherwise.
 */
#include "assetdesk/reports/rows/reportroutines.h"

#include <cmath>
#include <vector>

#include "assetdesk/cards/cardtexts.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

namespace {

// The rule's segment widths, in order.
std::vector<int> Segments(const std::string& rule) {
    // "2-1-1-2" gives 2, 1, 1, 2. A blank rule gives no widths, which the callers treat as a rule
    // without levels. Characters other than digits and "-" are skipped.
    std::vector<int> widths;
    const std::string r(base::Trim(rule));
    if (r.empty()) return widths;
    int current = 0;
    for (char ch : r) {
        if (ch == '-') {
            widths.push_back(current);
            current = 0;
        } else if (ch >= '0' && ch <= '9') {
            current = current * 10 + (ch - '0');
        }
    }
    // The last segment has no "-" after it, so it is stored here.
    widths.push_back(current);
    return widths;
}

}  // namespace

TCodeName SplitCodeName(const std::string& text) {
    const std::string t(base::Trim(text));
    const std::size_t blank = t.find(' ');
    if (blank == std::string::npos) return {t, ""};
    return {t.substr(0, blank), std::string(base::Trim(t.substr(blank + 1)))};
}

bool IsAllDigits(const std::string& text) {
    for (char ch : base::Trim(text))
        if (ch < '0' || ch > '9') return false;
    return true;
}

std::string Spaces(int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

// Both outputs are appended to, so the caller clears them first if they must hold this text alone.
void SplitDigits(std::string& digits, std::string& others, const std::string& text) {
    for (char ch : base::Trim(text)) (ch >= '0' && ch <= '9' ? digits : others) += ch;
}

// Under "2-1-1-2" the running sums are 2, 3, 4 and 6: a code of three characters is level 2, and
// one of five fits no sum and gives 5.
int CodeLevel(const std::string& rule, const std::string& code) {
    const std::vector<int> widths = Segments(rule);
    if (widths.empty()) return 1;
    const int length = static_cast<int>(base::Trim(code).size());
    int sum = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        sum += widths[i];
        if (sum == length) return static_cast<int>(i) + 1;
    }
    return static_cast<int>(widths.size()) + 1;
}

int CodeFullLength(const std::string& rule) {
    int sum = 0;
    for (int width : Segments(rule)) sum += width;
    return sum;
}

// Under "2-1-1-2" a code of three characters gives 4, one of four gives 6, and one of six, the
// last level, stays 6.
int ChildCodeLength(const std::string& rule, const std::string& code) {
    const int length = static_cast<int>(base::Trim(code).size());
    const std::vector<int> widths = Segments(rule);
    int sum = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        sum += widths[i];
        if (sum == length) return i + 1 < widths.size() ? sum + widths[i + 1] : sum;
    }
    return length;
}

// The sum before the matching segment is the parent's length: under "2-1-1-2", "0112" gives "011",
// and "01" gives an empty text.
std::string ParentCodeOfLevel(const std::string& rule, const std::string& code) {
    const std::string c(base::Trim(code));
    int sum = 0;
    for (int width : Segments(rule)) {
        const int before = sum;
        sum += width;
        if (sum == static_cast<int>(c.size())) return c.substr(0, static_cast<std::size_t>(before));
    }
    return {};
}

std::string CellText(const TQueryRows& rows, std::size_t row, std::size_t column) {
    const data::Variant& v = rows.rows.at(row).at(column);
    // A text is trimmed where it stands; other values are written first.
    if (v.Type() == data::VarType::String) return std::string(base::Trim(v.AsBytes()));
    return v.IsNull() ? std::string() : std::string(base::Trim(v.AsString()));
}

double CellNumber(const TQueryRows& rows, std::size_t row, std::size_t column) {
    const data::Variant& v = rows.rows.at(row).at(column);
    return v.IsNull() ? 0.0 : v.AsFloat();
}

std::string CellText(const TQueryRows& rows, std::size_t row, const char* column) {
    // Looks the column up by name on each call; a loop over many rows should fetch the index once
    // and use the other overload.
    return CellText(rows, row, rows.Column(column));
}

double CellNumber(const TQueryRows& rows, std::size_t row, const char* column) {
    return CellNumber(rows, row, rows.Column(column));
}

TCodeName LookupCodeName(ICardDatabase& db, const std::string& company, const std::string& kind,
                         const std::string& code) {
    const std::string where = " where gsdm=" + bde::QuotedStr(company) + " and ";
    const std::string c = bde::QuotedStr(std::string(base::Trim(code)));
    std::string sql;
    if (kind == "BM")
        sql = "select bmdm, bmmc from PUBBMXX" + where + "bmdm=" + c;
    else if (kind == "LB")
        sql = "select lbdm, lbmc from FA_GDLB" + where + "lbdm=" + c;
    else
        return {};
    // A kind other than "BM" or "LB" has already returned, so no request is made for it.
    const TQueryRows q = db.Select(sql);
    if (q.Empty()) return {};
    auto text = [&q](std::size_t col) {
        return q.rows[0][col].IsNull() ? std::string()
                                       : std::string(base::Trim(q.rows[0][col].AsString()));
    };
    return {text(0), text(1)};
}

std::string CodePrefixCondition(const std::string& column, const std::string& code) {
    const std::string c(base::Trim(code));
    if (c.empty()) return {};
    // The "%" is added after the code's own wildcards are made literal, so it alone matches
    // freely. Quoting comes last and covers the whole pattern: K.lbdm with "01" gives " and K.lbdm
    // like '01%'".
    return " and " + column + " like " + bde::QuotedStr(LikeLiteral(c) + "%");
}

std::string MonthOf(const std::string& column, bool oracle) {
    return (oracle ? "substr(" : "substring(") + column + ",1,6)";
}

namespace {

// The shortest text of a whole number of cents: what FloatToStr writes of that amount.
std::string CentsText(long long cents) {
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic avoids overflow for the smallest long long.
    const unsigned long long magnitude =
        negative ? 0 - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    // The sign is written separately because the whole part may be 0: -5 cents gives "-0.05".
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
    const unsigned fraction = static_cast<unsigned>(magnitude % 100);
    // Trailing zeros are dropped: 1200 gives "12", 1250 "12.5" and 1205 "12.05".
    if (fraction != 0) {
        text += base::DecimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

}  // namespace

std::string AmountText(double value) {
    // Amounts are mostly whole cents, a hundred thousand of them in a report: such an amount
    // is written from its count of cents, without the general rounding and printing.
    const double cents = std::nearbyint(value * 100);
    // The tolerance absorbs floating-point drift, so 0.1 + 0.2 is written as "0.3". 1.005 is half
    // a cent off and goes on to the six-place rounding. The bound keeps the cast to long long in
    // range.
    if (std::fabs(cents) < 1e13 && std::fabs(value - cents / 100) < 1e-9)
        return CentsText(static_cast<long long>(cents));
    const double rounded = base::RoundHalfAway18(value, 6);
    // Replaces a negative zero, which could otherwise print with a sign.
    return base::FloatToStr(rounded == 0 ? 0.0 : rounded);
}

double RoundedAmount(double value) {
    // An amount of whole cents is the nearest double to its decimal, which is its own rounding
    // to four places: it comes back as it is, without the general rounding.
    const double cents = std::nearbyint(value * 100);
    // The test is exact, unlike the one in AmountText, because the value itself is returned: one
    // that is off by even a tiny drift must still be rounded.
    if (std::fabs(cents) < 1e13 && cents / 100 == value) return value == 0 ? 0.0 : value;
    return base::RoundHalfAway18(value, 4);
}

std::string TotalText(double value) {
    // Negative values also give an empty text.
    return value > 0.001 ? AmountText(value) : std::string();
}

}  // namespace assetdesk
