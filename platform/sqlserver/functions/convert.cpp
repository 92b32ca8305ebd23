/*
 * Converts SQL values from one type to another and reads and writes the text forms of numbers,
 * dates and bytes. ConvertValue answers the common cases itself and hands the rest to ConvertAny,
 * which branches on the target type family first and then on whether the source is text, bytes or
 * a number. Dates travel as fixed-layout text: StoreDateTime writes it, ReadStoredDateTime reads
 * it back, and arithmetic goes through a serial number of days since 1900-01-01. Decimal rounding
 * and fixed formatting share one integer-based core, so a rounded number and its printed form
 * follow the same 15 significant digits. Failures are reported by throwing SqlException with the
 * server's error numbers.
 */
#include "platform/sqlserver/functions/convert.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/gbk.h"
#include "platform/sqlserver/errors.h"

namespace sqlserver {
namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Lower case on purpose: MonthFromName lowers its input before comparing with these.
const char* const kMonthNames[] = {"january",   "february", "march",    "april",
                                   "may",       "june",     "july",     "august",
                                   "september", "october",  "november", "december"};

// The result is a view into the caller's characters, so it must not outlive them. The casts matter
// for double-byte text: isspace is undefined for a negative char.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// The month must already be 1 to 12, as it indexes the table directly.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// The order of the tests matters: the month is checked before DaysInMonth uses it as an index. The
// years 1753 to 9999 are the range of the server's datetime type.
bool ValidDate(const DateTime& d) {
    return d.year >= 1753 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= DaysInMonth(d.year, d.month) && d.hour >= 0 && d.hour < 24 && d.minute >= 0 &&
           d.minute < 60 && d.second >= 0 && d.second < 60 && d.millisecond >= 0 &&
           d.millisecond < 1000;
}

// The pivot is 50: 49 becomes 2049 and 50 becomes 1950. Expects a value from 0 to 99.
int TwoDigitYear(int y) {
    return y < 50 ? 2000 + y : 1900 + y;
}

// Names the source type in error messages; a kind without a case of its own is reported as
// varchar.
const char* TextTypeName(TypeKind k) {
    switch (k) {
        case TypeKind::NChar:
            return "nchar";
        case TypeKind::NVarChar:
            return "nvarchar";
        case TypeKind::Char:
            return "char";
        case TypeKind::Text:
            return "text";
        default:
            return "varchar";
    }
}

// `value` is the whole number that does not fit, where there is one.
[[noreturn]] void Overflow(const SqlType& from, const SqlType& to,
                           std::optional<double> value = std::nullopt) {
    // The small integer types have their own error, which names the target and, when it is given,
    // the value. Every other target gets error 8115 below, which names the source as well.
    if (to.kind == TypeKind::TinyInt || to.kind == TypeKind::SmallInt || to.kind == TypeKind::Bit)
        throw SqlException(
            220, 16,
            std::string("Arithmetic overflow error for data type ") + TypeName(to.kind) +
                (value ? ", value = " + std::to_string(static_cast<long long>(*value))
                       : std::string()) +
                ".");
    // A text source is called an expression, and both approximate kinds are called float.
    const char* fromName = IsText(from.kind)      ? "expression"
                           : IsApprox(from.kind)  ? "float"
                           : IsExact(from.kind)   ? TypeName(from.kind)
                           : IsInteger(from.kind) ? TypeName(from.kind)
                                                  : "expression";
    throw SqlException(8115, 16,
                       std::string("Arithmetic overflow error converting ") + fromName +
                           " to data type " + TypeName(to.kind) + ".");
}

}  // namespace

// The float counterpart of Overflow, for callers that have no source and target type at hand.
void ThrowFloatOverflow() {
    throw SqlException(8115, 16,
                       "Arithmetic overflow error converting expression to data type float.");
}

namespace {

// Two upper-case digits per byte, high half first: the bytes 1 and 171 give 0x01AB. No bytes give
// just 0x.
std::string HexText(const std::vector<unsigned char>& b) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "0x";
    for (unsigned char c : b) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

// Fits a text to a char/varchar length: pads char, cuts or refuses what is too long.
std::string FitText(std::string text, const SqlType& to, Fit fit) {
    // These two kinds have no declared length to respect, so the text passes through uncut and
    // unpadded.
    if (to.kind == TypeKind::Text || to.kind == TypeKind::NText) return text;
    std::size_t width = static_cast<std::size_t>(to.length);
    // Length is counted by GbkLength and not by size(), and the cut and the padding below use the
    // same measure.
    std::size_t len = base::GbkLength(text);
    if (len > width) {
        std::string cut = base::GbkCut(text, width);
        // Storing is strict and other modes cut silently. With a width of 3, storing "ab  " drops
        // the last blank without a word, while storing "abcd" raises error 8152.
        if (fit == Fit::Store) {
            // Only blanks beyond the length go silently.
            std::string_view rest = std::string_view(text).substr(cut.size());
            if (rest.find_first_not_of(' ') != std::string_view::npos)
                throw SqlException(8152, 16, "String or binary data would be truncated.");
        }
        text = cut;
        // Measured again so that a cut that comes out shorter than the width is still padded
        // below.
        len = base::GbkLength(text);
    }
    if (IsFixedText(to.kind) && len < width) text.append(width - len, ' ');
    return text;
}

// Drops the fraction toward zero before testing the range, so 255.9 fits a tinyint as 255 while
// 256 overflows. Integer kinds without a case of their own get the 32-bit range.
std::int64_t CheckIntegerRange(double v, const SqlType& from, const SqlType& to) {
    double lo, hi;
    switch (to.kind) {
        case TypeKind::Bit:
            // A bit has no range to exceed: any value other than zero becomes 1.
            return v != 0 ? 1 : 0;
        case TypeKind::TinyInt:
            lo = 0, hi = 255;
            break;
        case TypeKind::SmallInt:
            lo = -32768, hi = 32767;
            break;
        default:
            lo = -2147483648.0, hi = 2147483647.0;
            break;
    }
    double t = std::trunc(v);
    // Must come before the comparisons: NaN compares false with both limits and would otherwise
    // reach the cast, which is undefined for it.
    if (!std::isfinite(v)) Overflow(from, to);
    if (t < lo || t > hi) Overflow(from, to, t);
    return static_cast<std::int64_t>(t);
}

// Brings a number to the target's scale and checks that it fits. Rounding comes before the limit
// test because rounding can add a digit: 999.995 as numeric(5,2) becomes 1000.00, which reaches
// the limit of 10^3 and overflows.
double CheckExact(double v, const SqlType& from, const SqlType& to) {
    if (!std::isfinite(v)) Overflow(from, to);
    // Money types have four decimals whatever the scale field says.
    int scale = to.kind == TypeKind::Money || to.kind == TypeKind::SmallMoney ? 4 : to.scale;
    double r = RoundHalfAway(v, scale);
    double limit;
    if (to.kind == TypeKind::Money)
        limit = 922337203685477.5807;
    else if (to.kind == TypeKind::SmallMoney)
        limit = 214748.3647;
    else {
        static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                        1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29,
                                        1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38};
        // The digits allowed before the point. The clamp keeps the index inside the 39 entries of
        // the table.
        int digits = std::clamp(to.precision - to.scale, 0, 38);
        limit = powers[digits];
    }
    bool money = to.kind == TypeKind::Money || to.kind == TypeKind::SmallMoney;
    // The money limit is itself a valid amount, so only values above it fail. The numeric limit is
    // the first power of ten that no longer fits, so reaching it already fails.
    if (money ? std::fabs(r) > limit : std::fabs(r) >= limit) Overflow(from, to);
    return r;
}

}  // namespace

// Counts days with years that start in March, which puts the leap day at the end of the year and
// makes month lengths regular. For 1900-01-01 the year becomes 1899, era 4, year of era 299 and
// day of year 306, which add up to 693901; the two constants then bring that to 0.
long long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    // Rounds down for negative years too, which keeps the year of the era within 0 to 399.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    // March counts as month 0 and February as month 11. The quotient is the number of days before
    // the month: 0 for March, 31 for April.
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. The first constant moves the origin to 1970-01-01, and
    // the second moves it from there to 1900-01-01.
    return era * 146097 + doe - 719468 + 25567;  // day 0 is 1900-01-01
}

// The inverse of DaysFromCivil, with the same March-based years; the constants of the two must
// stay in step.
void CivilFromDays(long long days, int& y, int& m, int& d) {
    long long z = days - 25567 + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    // Takes the leap days out of the day count before dividing by 365, so that the last day of a
    // leap year does not spill into the next year.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long yy = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted at the end of the preceding March-based year, so they
    // belong to the next calendar year.
    y = static_cast<int>(yy + (m <= 2));
}

// Whole days since 1900-01-01 plus the time as a fraction of a day: noon on 1900-01-02 is 1.5.
double DateTimeToSerial(const DateTime& dt) {
    double days = static_cast<double>(DaysFromCivil(dt.year, dt.month, dt.day));
    double ms = ((dt.hour * 60.0 + dt.minute) * 60.0 + dt.second) * 1000.0 + dt.millisecond;
    return days + ms / 86400000.0;
}

// Builds a date from a day number and milliseconds that may be negative or longer than a day,
// carrying the excess into the day. Rounding code relies on this to move past midnight, a month
// end or a year end.
DateTime NormalizeDateTime(long long days, long long ms) {
    days += ms / 86400000;
    ms %= 86400000;
    // The remainder keeps the sign of a negative input, so one day is borrowed: day 1 with -1 ms
    // becomes day 0 at 23:59:59.999.
    if (ms < 0) {
        ms += 86400000;
        --days;
    }
    DateTime dt;
    CivilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(ms / 3600000);
    dt.minute = static_cast<int>(ms / 60000 % 60);
    dt.second = static_cast<int>(ms / 1000 % 60);
    dt.millisecond = static_cast<int>(ms % 1000);
    return dt;
}

// Uses floor and not truncation, so the time part is positive before 1900 as well: -0.25 is day -1
// plus 0.75, that is 1899-12-31 18:00. Should the fraction round up to a full day,
// NormalizeDateTime carries it over.
DateTime SerialToDateTime(double serial) {
    double days = std::floor(serial);
    long long ms = std::llround((serial - days) * 86400000.0);
    return RoundToTicks(NormalizeDateTime(static_cast<long long>(days), ms));
}

// Snaps the time to the datetime type's steps of 1/300 second, so milliseconds end in 0, 3 or 7.
// For example 5 ms is 1.5 ticks, rounds to 2 and comes back as 7 ms.
DateTime RoundToTicks(DateTime dt) {
    long long ticks = std::llround(dt.millisecond * 0.3);
    long long ms = (ticks * 1000 + 150) / 300;
    long long days = DaysFromCivil(dt.year, dt.month, dt.day);
    // The milliseconds can now be 1000: 999 rounds to 300 ticks. The total is therefore normalized
    // again, which may move the date to the next day.
    long long total = ((dt.hour * 60LL + dt.minute) * 60 + dt.second) * 1000 + ms;
    return NormalizeDateTime(days, total);
}

DateTime Now() {
    // The suite's clock counts from 1899-12-30, two days before the server's day 0.
    return SerialToDateTime(base::Now() - 2.0);
}

// Writes the layout that ReadStoredDateTime takes apart by character position. Any change to
// widths or separators has to be made in both.
std::string StoreDateTime(const DateTime& d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day,
                  d.hour, d.minute, d.second, d.millisecond);
    return buf;
}

// Reads the text of StoreDateTime by fixed positions, with the milliseconds optional. It checks
// the layout and the digits, not calendar limits, which are the business of ValidDate. When the
// separators do not match, d is left as it was.
bool ReadStoredDateTime(std::string_view s, DateTime& d) {
    if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return false;
    // Gives -1 for a field with a non-digit in it, which the final test turns into failure.
    auto num = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    d.year = num(0, 4);
    d.month = num(5, 2);
    d.day = num(8, 2);
    d.hour = num(11, 2);
    d.minute = num(14, 2);
    d.second = num(17, 2);
    d.millisecond = s.size() >= 23 && s[19] == '.' ? num(20, 3) : 0;
    return d.year >= 0 && d.month > 0 && d.day > 0 && d.hour >= 0 && d.minute >= 0 &&
           d.second >= 0 && d.millisecond >= 0;
}

namespace {

// An empty text does not count as digits, which is what rejects a date with an empty part such as
// "1//2001".
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Expects digits only and checks neither them nor the size of the result.
int ToInt(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// Accepts any beginning of an English month name from three letters up, in any case: "dec", "Sept"
// and "DECEMBER" all match. The result is 1 to 12, or 0 for no match, so callers can use it as a
// condition.
int MonthFromName(std::string_view w) {
    std::string lw;
    for (char c : w) lw += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Three letters are the least that tell all months apart; "ju" could be June or July.
    if (lw.size() < 3) return 0;
    for (int i = 0; i < 12; ++i)
        if (std::string_view(kMonthNames[i]).substr(0, lw.size()) == lw) return i + 1;
    return 0;
}

// Reads up to four numbers into hour, minute, second and millisecond, then applies an AM or PM
// ending. It judges the form only: a minute of 75 passes here and is caught by ValidDate in
// ParseDateText.
bool ParseTime(std::string_view s, DateTime& dt) {
    std::string t(s);
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // 0 means no marker, 1 means AM and 2 means PM.
    int ampm = 0;
    std::string_view v = t;
    if (v.size() >= 2 && (v.substr(v.size() - 2) == "AM" || v.substr(v.size() - 2) == "PM")) {
        ampm = v.substr(v.size() - 2) == "AM" ? 1 : 2;
        v = Trim(v.substr(0, v.size() - 2));
    }
    int parts[4] = {0, 0, 0, 0};
    int n = 0;
    std::size_t i = 0;
    while (i <= v.size() && n < 4) {
        std::size_t j = i;
        while (j < v.size() && std::isdigit(static_cast<unsigned char>(v[j]))) ++j;
        if (j == i) {
            if (n == 0 && ampm && i == v.size()) break;
            return false;
        }
        std::string_view digits = v.substr(i, j - i);
        if (n == 3) {
            // A fraction of a second after '.', or milliseconds after ':'.
            std::string ms(digits.substr(0, 3));
            // Only a fraction is filled up with zeros: "10:20:30.5" means 500 ms while
            // "10:20:30:5" means 5 ms. Digits after the third are dropped in both forms.
            bool fraction = i > 0 && v[i - 1] == '.';
            while (fraction && ms.size() < 3) ms += '0';
            parts[3] = ToInt(ms);
        } else {
            parts[n] = ToInt(digits);
        }
        ++n;
        if (j == v.size()) break;
        if (v[j] != ':' && v[j] != '.') return false;
        // A point may only follow the seconds, so "10:30.5" is refused.
        if (v[j] == '.' && n < 3) return false;
        i = j + 1;
    }
    // A lone number is a time only with a marker, as in "10PM".
    if (n == 1 && !ampm) return false;
    dt.hour = parts[0];
    dt.minute = parts[1];
    dt.second = parts[2];
    dt.millisecond = parts[3];
    if (ampm) {
        // In 12-hour form, 12 AM is hour 0, 12 PM stays 12 and 1 PM becomes 13. An hour above 12
        // with a marker is an error of form, not of range.
        if (dt.hour > 12) return false;
        if (ampm == 1 && dt.hour == 12) dt.hour = 0;
        if (ampm == 2 && dt.hour < 12) dt.hour += 12;
    }
    return true;
}

}  // namespace

// Splits the text into words, sorts them into one time and up to three date words, and reads the
// date by its shape. False has two meanings: when outOfRange was set, the text was readable but
// named an impossible date, otherwise its form was not understood. The flag is only ever set, so
// the caller must clear it first.
bool ParseDateText(std::string_view text, DateOrder order, DateTime& dt, int style,
                   bool* outOfRange) {
    std::string_view s = Trim(text);
    dt = DateTime{};
    // A blank text is accepted as the default DateTime and skips the range check below. A text
    // with only a time keeps the default's date in the same way.
    if (s.empty()) return true;
    // A style that implies an order of day, month and year overrides the order passed in; other
    // styles leave it alone.
    if (style == 103 || style == 3 || style == 104 || style == 4 || style == 105 || style == 5)
        order = DateOrder::DMY;
    if (style == 101 || style == 1 || style == 110 || style == 10) order = DateOrder::MDY;
    if (style == 111 || style == 11 || style == 102 || style == 2) order = DateOrder::YMD;
    // Split into words; a word with ':' or AM/PM is the time.
    std::vector<std::string> words;
    {
        std::string cur;
        for (char c : s) {
            // A comma separates like a blank, so "Dec 31, 2001" gives three words.
            if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
                if (!cur.empty()) words.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        if (!cur.empty()) words.push_back(cur);
    }
    // "12:00 AM": the marker as a word of its own joins the time.
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string u = words[i];
        for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if ((u == "AM" || u == "PM") && words[i - 1].find(':') != std::string::npos) {
            words[i - 1] += u;
            words.erase(words.begin() + static_cast<long>(i));
            break;
        }
    }
    std::vector<std::string> dateWords;
    bool haveTime = false;
    for (const std::string& w : words) {
        if (w.find(':') != std::string::npos) {
            // A second time word makes the text invalid.
            if (haveTime || !ParseTime(w, dt)) return false;
            haveTime = true;
        } else {
            dateWords.push_back(w);
        }
    }
    bool haveDate = false;
    if (dateWords.size() == 1) {
        std::string_view w = dateWords[0];
        // Undivided digits are year first whatever the order: "20011231" and "011231" both mean
        // 2001-12-31.
        if (AllDigits(w) && (w.size() == 8 || w.size() == 6)) {
            dt.year = w.size() == 8 ? ToInt(w.substr(0, 4)) : TwoDigitYear(ToInt(w.substr(0, 2)));
            // Where the month starts, after a year of four or two digits.
            std::size_t off = w.size() == 8 ? 4 : 2;
            dt.month = ToInt(w.substr(off, 2));
            dt.day = ToInt(w.substr(off + 2, 2));
            haveDate = true;
        } else if (AllDigits(w) && w.size() == 4) {
            // Four digits alone are a year; month and day keep their defaults.
            dt.year = ToInt(w);
            haveDate = true;
        } else {
            // The first separator found is the only one used for splitting. In "2001-12.31" the
            // rest "12.31" stays whole and then fails the digit test.
            char sep = 0;
            for (char c : w)
                if (c == '/' || c == '-' || c == '.') {
                    sep = c;
                    break;
                }
            if (!sep) return false;
            std::vector<std::string> parts;
            std::string cur;
            for (char c : w) {
                if (c == sep) {
                    parts.push_back(cur);
                    cur.clear();
                } else {
                    cur += c;
                }
            }
            parts.push_back(cur);
            if (parts.size() != 3 && parts.size() != 2) return false;
            for (const auto& p : parts)
                if (!AllDigits(p) && !MonthFromName(p)) return false;
            auto year = [](const std::string& p) {
                return p.size() <= 2 ? TwoDigitYear(ToInt(p)) : ToInt(p);
            };
            // Two parts are a month and a year, taken as the first of that month: "12/2001" is
            // 2001-12-01.
            if (parts.size() == 2) {
                dt.month = ToInt(parts[0]);
                dt.year = year(parts[1]);
                dt.day = 1;
            } else if (parts[0].size() == 4 || order == DateOrder::YMD) {
                // A first part of four digits can only be a year, so "2001-12-31" reads the same
                // under each order.
                dt.year = year(parts[0]);
                dt.month = MonthFromName(parts[1]) ? MonthFromName(parts[1]) : ToInt(parts[1]);
                dt.day = ToInt(parts[2]);
            } else if (order == DateOrder::DMY) {
                dt.day = ToInt(parts[0]);
                dt.month = MonthFromName(parts[1]) ? MonthFromName(parts[1]) : ToInt(parts[1]);
                dt.year = year(parts[2]);
            } else {
                dt.month = MonthFromName(parts[0]) ? MonthFromName(parts[0]) : ToInt(parts[0]);
                dt.day = ToInt(parts[1]);
                dt.year = year(parts[2]);
            }
            haveDate = true;
        }
    } else if (dateWords.size() == 2 || dateWords.size() == 3) {
        // Month names: "Dec 31 2001", "31 Dec 2001", "Dec 2001".
        int month = 0;
        // The month name may stand anywhere among the words; the numbers keep their order and are
        // told apart afterwards.
        std::vector<std::string> nums;
        for (const auto& w : dateWords) {
            if (int m = MonthFromName(w)) {
                if (month) return false;
                month = m;
            } else if (AllDigits(w)) {
                nums.push_back(w);
            } else {
                return false;
            }
        }
        if (!month) return false;
        dt.month = month;
        if (nums.size() == 2) {
            // Four digits in front mark the year, as in "2001 Dec 31". Otherwise the day comes
            // first, so "Dec 31 01" is day 31 of 2001.
            bool firstIsYear = nums[0].size() == 4;
            dt.day = ToInt(firstIsYear ? nums[1] : nums[0]);
            const std::string& y = firstIsYear ? nums[0] : nums[1];
            dt.year = y.size() <= 2 ? TwoDigitYear(ToInt(y)) : ToInt(y);
        } else if (nums.size() == 1) {
            dt.day = 1;
            dt.year = nums[0].size() <= 2 ? TwoDigitYear(ToInt(nums[0])) : ToInt(nums[0]);
        } else {
            return false;
        }
        haveDate = true;
    } else if (!dateWords.empty()) {
        return false;
    }
    if (!haveDate && !haveTime) return false;
    // The one range check for all the forms above, time included. Reading "2001-02-30" succeeds up
    // to here and then reports out of range and not a syntax error.
    if (ValidDate(dt)) return true;
    if (outOfRange) *outOfRange = true;
    return false;
}

// The last two digits of the style choose the layout, and adding 100 asks for a four-digit year:
// for the last day of 2001, style 3 gives 31/12/01 and style 103 gives 31/12/2001. A style without
// a case of its own gets the default layout, as 0 and 100 do.
std::string FormatDateTime(const DateTime& d, int style) {
    char buf[64];
    int yy = d.year % 100;
    bool century =
        style >= 100 || style == 0 || style == 9 || style == 13 || style == 20 || style == 21;
    // Hours 0 and 12 are both written as 12 on a 12-hour clock.
    int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
    const char* ampm = d.hour < 12 ? "AM" : "PM";
    const char* mon = kMonths[(d.month - 1) % 12];
    switch (style % 100) {
        case 1:
            std::snprintf(buf, sizeof buf, century ? "%02d/%02d/%04d" : "%02d/%02d/%02d", d.month,
                          d.day, century ? d.year : yy);
            break;
        case 2:
            std::snprintf(buf, sizeof buf, century ? "%04d.%02d.%02d" : "%02d.%02d.%02d",
                          century ? d.year : yy, d.month, d.day);
            break;
        case 3:
            std::snprintf(buf, sizeof buf, century ? "%02d/%02d/%04d" : "%02d/%02d/%02d", d.day,
                          d.month, century ? d.year : yy);
            break;
        case 4:
            std::snprintf(buf, sizeof buf, century ? "%02d.%02d.%04d" : "%02d.%02d.%02d", d.day,
                          d.month, century ? d.year : yy);
            break;
        case 5:
            std::snprintf(buf, sizeof buf, century ? "%02d-%02d-%04d" : "%02d-%02d-%02d", d.day,
                          d.month, century ? d.year : yy);
            break;
        case 6:
            std::snprintf(buf, sizeof buf, century ? "%02d %s %04d" : "%02d %s %02d", d.day, mon,
                          century ? d.year : yy);
            break;
        case 7:
            std::snprintf(buf, sizeof buf, century ? "%s %02d, %04d" : "%s %02d, %02d", mon, d.day,
                          century ? d.year : yy);
            break;
        case 8:
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
            break;
        case 9:
            std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d:%02d:%03d%s", mon, d.day, d.year,
                          h12, d.minute, d.second, d.millisecond, ampm);
            break;
        case 10:
            std::snprintf(buf, sizeof buf, century ? "%02d-%02d-%04d" : "%02d-%02d-%02d", d.month,
                          d.day, century ? d.year : yy);
            break;
        case 11:
            std::snprintf(buf, sizeof buf, century ? "%04d/%02d/%02d" : "%02d/%02d/%02d",
                          century ? d.year : yy, d.month, d.day);
            break;
        case 12:
            std::snprintf(buf, sizeof buf, century ? "%04d%02d%02d" : "%02d%02d%02d",
                          century ? d.year : yy, d.month, d.day);
            break;
        case 13:
            std::snprintf(buf, sizeof buf, "%02d %s %04d %02d:%02d:%02d:%03d", d.day, mon, d.year,
                          d.hour, d.minute, d.second, d.millisecond);
            break;
        case 14:
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d", d.hour, d.minute, d.second,
                          d.millisecond);
            break;
        case 20:
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day,
                          d.hour, d.minute, d.second);
            break;
        case 21:
            // This layout is the stored form itself, so both come from the same function.
            return StoreDateTime(d);
        default:
            std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", mon, d.day, d.year, h12,
                          d.minute, ampm);
            break;
    }
    return buf;
}

// Writes up to 15 significant digits without trailing zeros, preferring plain digits to an
// exponent.
std::string FormatFloat15(double v) {
    // Also keeps a negative zero from being printed as "-0".
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    const char* e = std::strchr(buf, 'e');
    if (!e) return buf;
    // The exponent form only outside 1e-5 .. 1e15; inside it, the plain digits.
    int exponent = std::atoi(e + 1);
    // The %g format already switches to an exponent at 1e-5, so values of that size are written
    // again as plain digits. For 1.234e-05 the line below asks for 14 + 5 = 19 decimals, and
    // trimming the zeros leaves 0.00001234.
    if (exponent < -5 || exponent >= 15) return buf;
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 14 - exponent), v);
    std::string out = buf;
    // Zeros may be trimmed only after a point; those of a whole number are part of its value.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out;
}

// The form in which floats become text in ConvertAny: six significant digits, so 1234567 loses its
// last digit.
std::string FormatFloatStyle0(double v) {
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    // The server writes exponents with three digits: 1.23457e+006.
    std::string s = buf;
    auto e = s.find('e');
    if (e != std::string::npos) {
        // Skips the 'e' and the sign, which printf writes for positive exponents too.
        std::string digits = s.substr(e + 2);
        while (digits.size() < 3) digits = "0" + digits;
        s = s.substr(0, e + 2) + digits;
    }
    return s;
}

namespace {

using UInt128 = unsigned __int128;

// From 10^0 to 10^19, the largest power that fits in 64 bits.
constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL,
                                          1000000000000000000ULL,
                                          10000000000000000000ULL};
// The powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kSignificant = 15;  // the digits of a number that its decimal rounding reads

// Valid for k from 0 to 38, since 10^38 is the last power below 2^128. Larger powers are made of
// two table entries: 10^22 is 10^19 × 10^3.
UInt128 PowerOfTen(int k) {
    return k < 20 ? UInt128{kPowersOfTen[k]} : UInt128{kPowersOfTen[19]} * kPowersOfTen[k - 19];
}

// A decimal number: digits × 10^exponent, negated when `negative`.
struct Decimal {
    std::uint64_t digits = 0;
    int exponent = 0;
    bool negative = false;
};

// The first 15 significant digits of a > 0 (finite) as printf's "%.14e" writes them, correctly
// rounded with an exact tie to the even digit: digits from 10^14 to below 10^15.
Decimal SignificantDigits(double a) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
    // The sign bit is clear because a is positive, so the shift leaves the exponent field alone.
    const int biased = static_cast<int>(bits >> 52);
    // Puts back the leading 1 bit that normal doubles leave out. Subnormals have no such bit,
    // which is why biased == 0 is kept out of the exact path below.
    const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    // 1075 is the exponent bias of 1023 plus the 52 fraction bits that make the mantissa a whole
    // number.
    const int binaryExponent = biased - 1075;  // a = mantissa × 2^binaryExponent
    // floor(log10(2^(binaryExponent + 52))): a's decimal exponent or one below it.
    int exponent = ((binaryExponent + 52) * 78913) >> 18;
    // The limits keep the products inside 128 bits: at the lower end k reaches 22 and a 53-bit
    // mantissa times 10^22 stays below 2^127; at the upper end the mantissa is shifted by at most
    // 74 bits.
    if (biased != 0 && exponent >= -8 && binaryExponent <= 74) {
        // From 1e-8 to 2^127, exactly: a × 10^(14 - exponent) = num / den, both below 2^128.
        for (;; ++exponent) {
            const int k = kSignificant - 1 - exponent;
            UInt128 num = mantissa, den = 1;
            if (binaryExponent >= 0)
                num <<= binaryExponent;
            else
                den <<= -binaryExponent;
            if (k >= 0)
                num *= PowerOfTen(k);
            else
                den *= PowerOfTen(-k);
            UInt128 whole, rest;
            // Here den is a pure power of two, so a shift and a mask replace the much slower
            // 128-bit division.
            if (k >= 0 && binaryExponent < 0) {
                whole = num >> -binaryExponent;
                rest = num & (den - 1);
            } else {
                whole = num / den;
                rest = num % den;
            }
            // With 12, the first try scales to 12 × 10^14, which has 16 digits; the next exponent
            // gives 12 × 10^13, which has the 15 wanted.
            if (whole >= kPowersOfTen[kSignificant]) continue;  // the exponent was one below
            std::uint64_t digits = static_cast<std::uint64_t>(whole);
            const UInt128 twice = rest << 1;
            // Comparing twice the remainder with the divisor decides the half exactly, without any
            // floating-point error.
            if (twice > den || (twice == den && (digits & 1) != 0)) ++digits;
            // Rounding up can add a digit: sixteen nines after the point become 10^15, which is
            // written as 10^14 with the exponent one higher.
            if (digits == kPowersOfTen[kSignificant]) {
                digits = kPowersOfTen[kSignificant - 1];
                ++exponent;
            }
            return {digits, exponent - (kSignificant - 1), false};
        }
    }
    // Below 1e-8, from 2^127 and subnormal: the digits as the library writes them, d.ddd…e±xx.
    char text[32];
    const char* end =
        std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, kSignificant - 1)
            .ptr;
    // The layout is fixed: a digit, the point, 14 digits, 'e', a sign and the exponent. The sign
    // is looked at separately because from_chars does not accept a plus.
    std::uint64_t digits = static_cast<std::uint64_t>(text[0] - '0');
    for (int i = 2; i <= kSignificant; ++i)
        digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    std::from_chars(text + kSignificant + 3, end, exponent);
    if (text[kSignificant + 2] == '-') exponent = -exponent;
    return {digits, exponent - (kSignificant - 1), false};
}

// v's 15 significant digits rounded half away from zero to `scale` decimals (scale >= 0): the
// exponent is -scale, or above it where the digits end before the scale's place. NaN and the
// infinities read as zero; a zero result is not negative.
Decimal RoundedDecimal(double v, int scale) {
    if (!std::isfinite(v) || v == 0) return {};
    Decimal d = SignificantDigits(std::fabs(v));
    d.negative = v < 0;
    // For 2.345 at scale 2 the digits are 234500000000000 with exponent -14, so keep is 3 and the
    // unit is 10^12. That leaves 234 with a remainder of exactly half a unit, which rounds up to
    // 235, or 2.35.
    const int keep = d.exponent + kSignificant + scale;  // the digits down to the scale's place
    // All 15 digits end at or before the place rounded at, so there is nothing to round.
    if (keep >= kSignificant) return d;
    // The number is below a tenth of the last place and rounds to zero. With keep at 0 it can
    // still round up: 0.06 at scale 1 gives 0.1.
    if (keep < 0) return {};
    const std::uint64_t unit = kPowersOfTen[kSignificant - keep];
    d.digits = d.digits / unit + (d.digits % unit >= unit / 2 ? 1 : 0);
    d.exponent = -scale;
    if (d.digits == 0) d.negative = false;
    return d;
}

// The double nearest to d.
double NearestDouble(const Decimal& d) {
    if (d.digits == 0) return 0.0;
    double x = static_cast<double>(d.digits);  // exact: digits stay below 2^53
    // One multiplication or division by an exact power of ten rounds once.
    if (d.exponent >= 0 && d.exponent <= 22) {
        x *= kExactPowersOfTen[d.exponent];
    } else if (d.exponent < 0 && d.exponent >= -22) {
        x /= kExactPowersOfTen[-d.exponent];
    } else {
        // Beyond them the library reads the digits: from 1e37 up, or more than 22 decimals.
        char text[40];
        char* end = std::to_chars(text, text + 20, d.digits).ptr;
        *end = 'e';
        end = std::to_chars(end + 1, text + sizeof text, d.exponent).ptr;
        // When the number is out of range from_chars leaves x unchanged, so the sign of the
        // exponent decides between infinity and zero.
        if (std::from_chars(text, end, x).ec == std::errc::result_out_of_range)
            x = d.exponent > 0 ? HUGE_VAL : 0.0;
    }
    return d.negative ? -x : x;
}

}  // namespace

// Lays out the digits of RoundedDecimal by hand with exactly `scale` decimals; the scale must not
// be negative. NaN and the infinities come out as a bare "0" without decimals.
std::string FormatFixed(double v, int scale) {
    if (std::isnan(v) || std::isinf(v)) return "0";
    const Decimal d = RoundedDecimal(v, scale);
    char digits[20];
    const int length =
        static_cast<int>(std::to_chars(digits, digits + sizeof digits, d.digits).ptr - digits);
    // For 1234.5 at scale 2 the digits are 123450 with exponent -2: total is 6 and whole is 4,
    // giving 1234.50. For 0.05 total is 1 and whole is -1, which makes the digit after the point a
    // filler zero.
    const int total = length + d.exponent + scale;  // the digits of d × 10^scale
    const int whole = total - scale;
    // Filled with zeros from the start, so a number below 1 already has its leading zero and the
    // writing position only steps over it.
    std::string out(static_cast<std::size_t>((d.negative ? 1 : 0) + std::max(whole, 1) +
                                             (scale > 0 ? scale + 1 : 0)),
                    '0');
    char* p = out.data();
    if (d.negative) *p++ = '-';
    // Places outside the stored digits read as zero: before them for small fractions, after them
    // where the digits end above the scale.
    auto digitAt = [&](int i) { return i >= 0 && i < length ? digits[i] : '0'; };
    if (whole <= 0) ++p;
    for (int i = 0; i < whole; ++i) *p++ = digitAt(i);
    if (scale > 0) {
        *p++ = '.';
        for (int i = whole; i < total; ++i) *p++ = digitAt(i);
    }
    return out;
}

// Gives the same decision as rounding the decimal digits, but takes a quick binary route for most
// values. Scales outside 0 to 8 and large values go straight to the decimal route, where NaN and
// the infinities become zero; CheckExact rejects those before calling.
double RoundHalfAway(double v, int scale) {
    // The rounding is that of the value's 15 significant decimal digits (FormatFixed). Below
    // 1e13 units of the scale those digits reach past the place rounded at, so the decision
    // can be taken on the binary value itself unless it lies within their error of a half:
    // only such near halves take the decimal digits.
    if (scale >= 0 && scale <= 8) {
        static const double powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
        double x = v * powers[scale];
        const double units = std::fabs(x);
        if (units < 1e13) {
            // A value that already has no more than `scale` decimals: a stored amount.
            double r = std::nearbyint(x);
            if (std::fabs(x - r) < 1e-7) return r / powers[scale];
            const double whole = std::floor(units), fraction = units - whole;
            // 1.005 at scale 2 shows the need: times 100 it is slightly below 100.5 in binary and
            // would round down. It lies within the tolerance, so the decimal digits decide and
            // give 1.01.
            if (std::fabs(fraction - 0.5) > units * 1e-14) {
                const double rounded = fraction > 0.5 ? whole + 1 : whole;
                // Returns a plain zero, so that -0.3 at scale 0 does not become a negative zero.
                if (rounded == 0) return 0.0;
                // The magnitude was rounded, so the sign of v is put back here.
                return std::copysign(rounded, v) / powers[scale];
            }
        }
    }
    return NearestDouble(RoundedDecimal(v, scale));
}

std::string FormatInteger(std::int64_t v) {
    return std::to_string(v);
}

// Accepts an optional sign, digits, an optional point and an optional exponent, with blanks around
// them; anything left over is a failure. The outputs are written only on success. `integer` holds
// the number only if isInteger is true; otherwise `value` is the one to use.
bool ParseNumberText(std::string_view text, bool integerOnly, bool allowExponent, double& value,
                     std::int64_t& integer, bool& isInteger) {
    std::string_view s = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::size_t digitsStart = i;
    std::int64_t iv = 0;
    bool intOverflow = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        // The limit leaves room for another digit of up to 9, so the step below cannot overflow.
        // Once it is passed iv stops growing, and the digits are still checked but no longer
        // added.
        if (iv > (INT64_MAX - 9) / 10)
            intOverflow = true;
        else
            iv = iv * 10 + (s[i] - '0');
        ++i;
    }
    bool anyDigits = i > digitsStart;
    bool point = false, exponent = false;
    if (i < s.size() && s[i] == '.') {
        if (integerOnly) return false;
        point = true;
        ++i;
        std::size_t f = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        // Digits on one side of the point are enough: "5." and ".5" are numbers, "." is not.
        anyDigits = anyDigits || i > f;
    }
    if (!anyDigits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        if (integerOnly || !allowExponent) return false;
        exponent = true;
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t e = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        // An exponent mark must be followed by at least one digit.
        if (i == e) return false;
    }
    if (i != s.size()) return false;
    // The digits read in place; only a number beyond a double's range takes strtod's reading of
    // it (an infinity or zero).
    std::string_view number = s.front() == '+' ? s.substr(1) : s;
    auto read = std::from_chars(number.data(), number.data() + number.size(), value);
    if (read.ec != std::errc() || read.ptr != number.data() + number.size())
        value = std::strtod(std::string(s).c_str(), nullptr);
    isInteger = !point && !exponent && !intOverflow;
    integer = negative ? -iv : iv;
    return true;
}

// The case numbers are positions in the Value variant, so they must follow any change in the order
// of its alternatives.
TypeKind KindOfValue(const Value& v) {
    switch (v.index()) {
        case 1:
            return TypeKind::Int;
        case 2:
            return TypeKind::Float;
        case 3:
            return TypeKind::VarChar;
        case 4:
            return TypeKind::VarBinary;
        default:
            return TypeKind::Null;
    }
}

// Bytes and text are shown by what the value holds, while numbers are shown by the column's type
// name.
std::string DisplayValue(const Value& v, const Column& c) {
    if (std::holds_alternative<std::monostate>(v)) return "NULL";
    const std::string& t = c.typeName;
    if (auto* b = std::get_if<std::vector<unsigned char>>(&v)) return HexText(*b);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    double d = std::holds_alternative<double>(v) ? std::get<double>(v)
                                                 : static_cast<double>(std::get<std::int64_t>(v));
    // These type tests come before the one for integers, so a whole number in a numeric column
    // still gets its decimals: 5 at scale 2 shows as 5.00.
    if (t == "numeric" || t == "decimal") return FormatFixed(d, c.scale);
    if (t == "money" || t == "smallmoney") return FormatFixed(d, 4);
    if (t == "float" || t == "real") return FormatFloat15(d);
    if (std::holds_alternative<std::int64_t>(v)) return std::to_string(std::get<std::int64_t>(v));
    // A floating value in an integer column loses its fraction.
    if (t == "int" || t == "smallint" || t == "tinyint" || t == "bit")
        return std::to_string(static_cast<long long>(d));
    return FormatFloat15(d);
}

// A lenient reading that reports no errors: fractions are dropped, text counts up to its first
// non-digit so that "12abc" gives 12, and null or bytes give 0.
std::int64_t IntegerOf(const Value& v) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) return std::strtoll(s->c_str(), nullptr, 10);
    return 0;
}

// Null and bytes both come out as an empty text, so the result cannot tell them from one.
std::string TextOf(const Value& v) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) return FormatFloat15(*d);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return "";
}

namespace {

// A value taken apart for conversion: its text, bytes or number.
struct ValueParts {
    // The two pointers borrow from the converted Value, which must outlive this struct. At most
    // one is set; when neither is, the number fields apply, and `integer` counts only if
    // numberIsInt is true.
    const std::string* text = nullptr;
    const std::vector<unsigned char>* blob = nullptr;
    bool fromDate = false;  // a stored date text
    double number = 0;
    bool numberIsInt = false;
    std::int64_t integer = 0;
};

ValueParts PartsOf(const Value& v, const SqlType& from) {
    ValueParts p;
    p.text = std::get_if<std::string>(&v);
    p.blob = std::get_if<std::vector<unsigned char>>(&v);
    // Dates are held as text, so only the source type tells a stored date from ordinary text.
    p.fromDate = IsDate(from.kind) && p.text;
    if (auto* i = std::get_if<std::int64_t>(&v)) {
        p.number = static_cast<double>(*i);
        p.integer = *i;
        p.numberIsInt = true;
    } else if (auto* d = std::get_if<double>(&v)) {
        p.number = *d;
    }
    return p;
}

// Makes the stored date text from a date, a text or a number of days. Bytes are passed through
// untouched.
Value ToDate(const Value& v, const ValueParts& parts, const SqlType& to, int style,
             DateOrder order) {
    const std::string* text = parts.text;
    const bool fromDate = parts.fromDate;
    DateTime dt;
    if (text) {
        if (fromDate) {
            ReadStoredDateTime(*text, dt);
        } else if (bool outOfRange = false; !ParseDateText(*text, order, dt, style, &outOfRange)) {
            // The two errors separate a readable but impossible date from a text that is no date
            // at all.
            if (outOfRange)
                throw SqlException(242, 16,
                                   "The conversion of a char data type to a datetime data type "
                                   "resulted in an out-of-range datetime value.",
                                   ErrorScope::Batch);
            throw SqlException(241, 16, "Syntax error converting datetime from character string.",
                               ErrorScope::Batch);
        }
        dt = RoundToTicks(dt);
    } else if (parts.blob) {
        return v;
    } else {
        // A number counts days from 1900-01-01, so 1.5 is noon on the 2nd.
        dt = SerialToDateTime(parts.number);
    }
    if (to.kind == TypeKind::SmallDateTime) {
        long long ms = ((dt.hour * 60LL + dt.minute) * 60 + dt.second) * 1000 + dt.millisecond;
        long long minutes = (ms + 29999) / 60000;
        // Normalized because the minutes can reach 1440: 23:59:59 rounds to midnight of the
        // following day.
        dt = NormalizeDateTime(DaysFromCivil(dt.year, dt.month, dt.day), minutes * 60000);
    }
    return StoreDateTime(dt);
}

Value ToBinary(const ValueParts& parts, const SqlType& to, Fit fit) {
    const std::string* text = parts.text;
    std::vector<unsigned char> out;
    if (parts.blob)
        out = *parts.blob;
    else if (text)
        out.assign(text->begin(), text->end());
    else {
        std::int64_t iv =
            parts.numberIsInt ? parts.integer : static_cast<std::int64_t>(parts.number);
        // A number becomes four bytes, most significant first: 258 gives 00 00 01 02.
        for (int k = 3; k >= 0; --k) out.push_back(static_cast<unsigned char>(iv >> (k * 8)));
    }
    // An image has no declared width, so it is neither cut nor padded.
    if (to.kind != TypeKind::Image) {
        std::size_t width = static_cast<std::size_t>(to.length);
        if (out.size() > width) {
            if (fit == Fit::Store)
                throw SqlException(8152, 16, "String or binary data would be truncated.");
            out.resize(width);
        }
        if (to.kind == TypeKind::Binary) out.resize(width, 0);
    }
    return out;
}

// Every conversion but the few commonest, which ConvertValue makes itself.
Value ConvertAny(const Value& v, const SqlType& from, const SqlType& to, Fit fit, int style,
                 DateOrder order) {
    const bool store = fit != Fit::Convert;
    const ValueParts parts = PartsOf(v, from);
    const std::string* text = parts.text;
    const auto* blob = parts.blob;
    const bool fromDate = parts.fromDate;
    const double number = parts.number;
    const bool numberIsInt = parts.numberIsInt;
    std::int64_t integer = parts.integer;

    if (IsInteger(to.kind)) {
        if (text) {
            if (fromDate) {
                DateTime dt;
                ReadStoredDateTime(*text, dt);
                // A date rounds to the nearest day where plain numbers are truncated: noon on
                // 1900-01-02 is 1.5 and gives 2. The range check still applies, so a smallint
                // holds dates only up to day 32767.
                return CheckIntegerRange(std::round(DateTimeToSerial(dt)), from, to);
            }
            double value;
            bool isInt;
            // Blank text counts as zero for integers, as it does for money and floats; a numeric
            // target rejects it.
            if (Trim(*text).empty()) return std::int64_t{0};
            // Only whole numbers are accepted, so "12.5" is a syntax error and is not truncated.
            // Digits beyond 64 bits still parse, and the range check on `value` then reports the
            // overflow.
            if (!ParseNumberText(*text, true, false, value, integer, isInt))
                throw SqlException(245, 16,
                                   std::string("Syntax error converting the ") +
                                       TextTypeName(from.kind) + " value '" + *text +
                                       "' to a column of data type " + TypeName(to.kind) + ".",
                                   ErrorScope::Batch);
            if (to.kind == TypeKind::Bit) return std::int64_t{value != 0};
            return CheckIntegerRange(value, from, to);
        }
        if (blob) {
            std::int64_t r = 0;
            // The first byte is the most significant, matching the order ToBinary writes: 01 02
            // gives 258.
            for (unsigned char c : *blob) r = (r << 8) | c;
            return to.kind == TypeKind::Bit ? std::int64_t{r != 0} : r;
        }
        if (numberIsInt && to.kind == TypeKind::Int && integer >= INT32_MIN && integer <= INT32_MAX)
            return integer;
        return CheckIntegerRange(number, from, to);
    }
    if (IsExact(to.kind)) {
        if (text) {
            if (fromDate) {
                DateTime dt;
                ReadStoredDateTime(*text, dt);
                return CheckExact(DateTimeToSerial(dt), from, to);
            }
            double value;
            bool isInt;
            bool money = to.kind == TypeKind::Money || to.kind == TypeKind::SmallMoney;
            std::string_view t = Trim(*text);
            // One dollar sign may stand in front of everything else, so "$-5" is read and "-$5" is
            // not. A lone "$" counts as blank and gives zero.
            if (money && !t.empty() && t.front() == '$') t.remove_prefix(1);
            if (money && t.empty()) return 0.0;
            if (!ParseNumberText(t, false, false, value, integer, isInt)) {
                if (money)
                    throw SqlException(235, 16,
                                       std::string("Cannot convert a char value to money. The char "
                                                   "value has incorrect syntax."),
                                       ErrorScope::Batch);
                throw SqlException(8114, 16,
                                   std::string("Error converting data type ") +
                                       TextTypeName(from.kind) + " to " + TypeName(to.kind) + ".",
                                   ErrorScope::Batch);
            }
            // Naming varchar as the source makes an overflow message speak of an expression.
            return CheckExact(value, MakeType(TypeKind::VarChar), to);
        }
        if (blob) return 0.0;
        return CheckExact(number, from, to);
    }
    if (IsApprox(to.kind)) {
        if (text) {
            if (fromDate) {
                DateTime dt;
                ReadStoredDateTime(*text, dt);
                return DateTimeToSerial(dt);
            }
            double value;
            bool isInt;
            if (Trim(*text).empty()) return 0.0;
            // A number beyond a float's range is no float either.
            if (!ParseNumberText(*text, false, true, value, integer, isInt) ||
                !std::isfinite(value))
                throw SqlException(8114, 16,
                                   std::string("Error converting data type ") +
                                       TextTypeName(from.kind) + " to " + TypeName(to.kind) + ".",
                                   ErrorScope::Batch);
            // Passing through float cuts the value to single precision, although it is still held
            // as a double.
            return to.kind == TypeKind::Real ? static_cast<double>(static_cast<float>(value))
                                             : value;
        }
        if (blob) return 0.0;
        if (!std::isfinite(number)) ThrowFloatOverflow();
        return to.kind == TypeKind::Real ? static_cast<double>(static_cast<float>(number)) : number;
    }
    if (IsText(to.kind)) {
        std::string out;
        if (text) {
            if (fromDate) {
                DateTime dt;
                ReadStoredDateTime(*text, dt);
                // A negative style stands for none given and selects the default layout.
                out = FormatDateTime(dt, style < 0 ? 0 : style);
            } else {
                out = *text;
            }
        } else if (blob) {
            out.assign(blob->begin(), blob->end());
        } else if (IsApprox(from.kind)) {
            out = FormatFloatStyle0(number);
        } else if (from.kind == TypeKind::Money || from.kind == TypeKind::SmallMoney) {
            // Money is shown with two decimals unless style 2 asks for all four.
            out = FormatFixed(number, style == 2 ? 4 : 2);
        } else if (IsExact(from.kind)) {
            out = FormatFixed(number, from.scale);
        } else if (numberIsInt) {
            out = std::to_string(integer);
        } else {
            out = FormatFloat15(number);
        }
        // A number must not lose digits by being cut like ordinary text. Converting 1234 to
        // char(3) gives "*", which FitText then pads, while any other mode raises an error.
        if (!text && !blob && static_cast<int>(out.size()) > to.length &&
            to.kind != TypeKind::Text && to.kind != TypeKind::NText) {
            if (store) throw SqlException(8152, 16, "String or binary data would be truncated.");
            out = "*";
        }
        return FitText(std::move(out), to, fit);
    }
    if (IsDate(to.kind)) return ToDate(v, parts, to, style, order);
    if (IsBinary(to.kind)) return ToBinary(parts, to, fit);
    return v;
}

}  // namespace

// Gives the result of FitText but writes into the caller's string, so its buffer can be reused
// from one value to the next. Only a text that is too long takes the slower route through FitText.
void ConvertTextInto(std::string_view text, const SqlType& to, Fit fit, std::string& out) {
    const std::size_t width = static_cast<std::size_t>(to.length);
    // A length of 0 keeps the unlimited kinds out of the cutting branch below.
    const std::size_t length =
        to.kind == TypeKind::Text || to.kind == TypeKind::NText ? 0 : base::GbkLength(text);
    if (length > width) {
        out = FitText(std::string(text), to, fit);
        return;
    }
    out.assign(text);
    if (IsFixedText(to.kind) && length < width) out.append(width - length, ' ');
}

// The entry point for all conversions. The shortcuts must give the same results as ConvertAny,
// which repeats these cases for callers that fall through.
Value ConvertValue(const Value& v, const SqlType& from, const SqlType& to, Fit fit, int style,
                   DateOrder order) {
    // Null stays null whatever the target, so nothing further down has to deal with it.
    if (std::holds_alternative<std::monostate>(v) || to.kind == TypeKind::Null) return v;
    // What a statement stores most: a text that is no date into a text, an int into an int,
    // a number into a numeric.
    if (const auto* text = std::get_if<std::string>(&v)) {
        // A stored date is a string too, but it has to be formatted by style, so it goes on to
        // ConvertAny.
        if (IsText(to.kind) && !IsDate(from.kind)) return FitText(*text, to, fit);
    } else if (const auto* integer = std::get_if<std::int64_t>(&v)) {
        // An integer outside the 32-bit range falls through on purpose: ConvertAny raises the
        // overflow error for it.
        if (to.kind == TypeKind::Int && *integer >= INT32_MIN && *integer <= INT32_MAX)
            return *integer;
        if (IsExact(to.kind)) return CheckExact(static_cast<double>(*integer), from, to);
    } else if (const auto* number = std::get_if<double>(&v)) {
        if (IsExact(to.kind)) return CheckExact(*number, from, to);
    }
    return ConvertAny(v, from, to, fit, style, order);
}

}  // namespace sqlserver
