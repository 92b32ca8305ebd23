/*
 * Checks decimal rounding of doubles, which works in two steps: the value is first cut to a number
 * of significant digits, half away from zero, and then rounded to its decimals by the chosen mode.
 * Hand-worked tables fix the results for values beside a half, for carries and for zeros.
 * ByDigitStrings repeats both steps on printed digits, and a large set of generated values must
 * give the same text and the same double as it does. The last test covers input that has no
 * result.
 */
#include "platform/base/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"

namespace {

using base::TRoundMode;

// Gives the double nearest to the text, so results can be compared with it exactly, without a
// tolerance. It throws if the text is not a number.
double Parse(const std::string& text) {
    return std::stod(text);
}

// Numbers whose binary value lies just beside a half, rounded by each rule. The columns are
// the fixed-asset Round, the payroll rounding, half to even and truncation.
struct HardCase {
    double x;
    int decimals;
    // Eighteen digits still show the binary error: 1.005 becomes 1.00499999999999989, below the
    // half, and gives 1.00.
    const char* away18;
    // Fifteen digits hide that error: 1.005 becomes 1.00500000000000, a tie, and gives 1.01.
    const char* away15;
    // Also starts from 15 digits. A tie goes to the even neighbour: 2.345 gives 2.34 because 4 is
    // even, and 2.675 gives 2.68 because 7 is odd.
    const char* even;
    // Even truncation starts from 15 digits, so 28.999999999999996 first becomes 29.0000000000000
    // and stays 29 instead of dropping to 28.
    const char* truncated;
};

TEST(Rounding, NumbersBesideAHalfRoundByTheirDecimalText) {
    const HardCase cases[] = {
        {1.005, 2, "1.00", "1.01", "1.00", "1.00"},  // held as 1.00499999999999989…
        {1.005, 6, "1.005000", "1.005000", "1.005000", "1.005000"},
        {2.345, 2, "2.35", "2.35", "2.34", "2.34"},
        {2.345, 6, "2.345000", "2.345000", "2.345000", "2.345000"},
        {123.455, 2, "123.45", "123.46", "123.46", "123.45"},  // held as 123.45499999999999…
        {123.455, 6, "123.455000", "123.455000", "123.455000", "123.455000"},
        {-0.005, 2, "-0.01", "-0.01", "0.00", "0.00"},
        {-0.005, 6, "-0.005000", "-0.005000", "-0.005000", "-0.005000"},
        {0.95 / 60, 2, "0.02", "0.02", "0.02", "0.01"},
        {0.95 / 60, 6, "0.015833", "0.015833", "0.015833", "0.015833"},
        {0.29 * 100, 0, "29", "29", "29", "29"},  // held as 28.999999999999996
        {2.675, 2, "2.67", "2.68", "2.68", "2.67"},
        {0.125, 2, "0.13", "0.13", "0.12", "0.12"},  // an exact tie
    };
    for (const HardCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.decimals);
        EXPECT_EQ(base::RoundDecimalText(c.x, c.decimals, 18, TRoundMode::HalfAwayFromZero),
                  c.away18);
        EXPECT_EQ(base::RoundDecimalText(c.x, c.decimals, 15, TRoundMode::HalfAwayFromZero),
                  c.away15);
        EXPECT_EQ(base::RoundDecimalText(c.x, c.decimals, 15, TRoundMode::HalfToEven), c.even);
        EXPECT_EQ(base::RoundDecimalText(c.x, c.decimals, 15, TRoundMode::TowardZero), c.truncated);
        // The named functions must return the double nearest to the text checked above. This ties
        // RoundHalfAway18 to 18 digits and the other three to 15.
        EXPECT_EQ(base::RoundHalfAway18(c.x, c.decimals), Parse(c.away18));
        EXPECT_EQ(base::RoundHalfAway15(c.x, c.decimals), Parse(c.away15));
        EXPECT_EQ(base::RoundHalfEven(c.x, c.decimals), Parse(c.even));
        EXPECT_EQ(base::Truncate(c.x, c.decimals), Parse(c.truncated));
    }
}

struct RuleCase {
    const char* name;
    // A plain function pointer is enough, as the four rules share one signature.
    double (*round)(double, int);
    double x;
    int decimals;
    double expected;
};

TEST(Rounding, WorkedExamplesOfEachRule) {
    // The amount from a rate works on the rounded rate: 44000 * 0.015833 is 696.652, which gives
    // 696.65. Truncation goes toward zero, so -2.99 to one decimal is -2.9 and not -3.0.
    const RuleCase cases[] = {
        {"asset amount", base::RoundHalfAway18, 123.456, 2, 123.46},
        {"asset month rate", base::RoundHalfAway18, 0.95 / 60, 6, 0.015833},
        {"asset amount from rate", base::RoundHalfAway18, 44000 * 0.015833, 2, 696.65},
        {"payroll half up", base::RoundHalfAway15, 2.5, 0, 3},
        {"payroll half down", base::RoundHalfAway15, -2.5, 0, -3},
        {"even down", base::RoundHalfEven, 2.5, 0, 2},
        {"even up", base::RoundHalfEven, 3.5, 0, 4},
        {"even negative", base::RoundHalfEven, -2.5, 0, -2},
        {"even to currency", base::RoundHalfEven, 1.00015, 4, 1.0002},
        {"truncate negative", base::Truncate, -2.99, 1, -2.9},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.round(c.x, c.decimals), c.expected);
    }
}

TEST(Rounding, CarriesAndZeros) {
    struct Case {
        double x;
        int decimals;
        // Digits past this count become zeros even in the whole part: at 15 digits
        // 123456789012345678 turns into 123456789012346000 although no decimals are asked for.
        int significant;
        TRoundMode mode;
        const char* expected;
    } cases[] = {
        {999.995, 2, 15, TRoundMode::HalfAwayFromZero, "1000.00"},  // carry into a new digit
        {-9.96, 1, 15, TRoundMode::HalfAwayFromZero, "-10.0"},
        {0.006, 2, 15, TRoundMode::HalfAwayFromZero, "0.01"},  // nothing kept, rounds up
        {0.004, 2, 15, TRoundMode::HalfAwayFromZero, "0.00"},
        {1e-7, 2, 15, TRoundMode::HalfAwayFromZero, "0.00"},
        {5e-324, 6, 18, TRoundMode::HalfAwayFromZero, "0.000000"},
        {0.0, 2, 15, TRoundMode::HalfToEven, "0.00"},
        {-0.0, 0, 15, TRoundMode::HalfToEven, "0"},
        {-0.001, 2, 15, TRoundMode::HalfAwayFromZero, "0.00"},  // no "-0.00"
        {1234567.891, 0, 15, TRoundMode::HalfAwayFromZero, "1234568"},
        {1e20, 2, 15, TRoundMode::HalfAwayFromZero, "100000000000000000000.00"},
        {123456789012345678.0, 0, 15, TRoundMode::HalfAwayFromZero, "123456789012346000"},
        {0.1, 20, 800, TRoundMode::TowardZero, "0.10000000000000000555"},  // the exact value
        {0.1, 20, 17, TRoundMode::TowardZero, "0.10000000000000001000"},
        // Exactly 1079044654812320.625: a half at the 19th digit rounds away from zero, where
        // the nearest 18-digit text would round it to the even 2.
        {1079044654812320.625, 2, 18, TRoundMode::HalfAwayFromZero, "1079044654812320.63"},
        {-1079044654812320.625, 2, 18, TRoundMode::HalfAwayFromZero, "-1079044654812320.63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.decimals);
        EXPECT_EQ(base::RoundDecimalText(c.x, c.decimals, c.significant, c.mode), c.expected);
    }
    // The sign is tested on its own because -0.0 compares equal to 0.0.
    EXPECT_FALSE(std::signbit(base::RoundHalfAway15(-0.001, 2)));
}

// The rules worked on digit strings, from the C library's printing of the exact expansion:
// `count` significant digits half away from zero, then `decimals` places by `mode`.
std::string ByDigitStrings(double x, int decimals, int count, TRoundMode mode) {
    char buffer[1000];
    // Prints 781 significant digits, more than the exact expansion of any double needs, so nothing
    // is rounded here. The sign is dropped and put back at the end. The buffer has room for the
    // digits, the point and the exponent.
    std::snprintf(buffer, sizeof buffer, "%.780e", std::fabs(x));
    std::string digits;
    const char* e = std::strchr(buffer, 'e');
    for (const char* c = buffer; c < e; ++c)
        if (*c != '.') digits += *c;
    // The printed form has one digit before its point, hence the added 1: 123.455 prints as
    // 1.23455…e+02, so point is 3 and the value reads 0.123455… x 10^3.
    int point = std::atoi(e + 1) + 1;  // the value is 0.<digits> x 10^point
    // Rounds the digit string to `keep` digits; `up` decides from the dropped part.
    auto keepDigits = [&](int keep, auto up) {
        // Example: 0.0004 to 2 decimals has digits "4…" and point -3, so keep is -1. One zero goes
        // in front, point becomes -2, and the first dropped digit is then 0, which does not round
        // up.
        if (keep < 0) {  // nothing is kept: the digits stand further down behind zeros
            digits.insert(0, std::string(static_cast<std::size_t>(-keep), '0'));
            point -= keep;
            keep = 0;
        }
        // Past this line at least one digit is dropped, so `up` may read dropped[0].
        if (keep >= static_cast<int>(digits.size())) return;
        const std::string dropped = digits.substr(static_cast<std::size_t>(keep));
        // With nothing kept the last digit counts as 0, which is even, so a tie then goes to zero
        // under half to even.
        const char last = keep > 0 ? digits[static_cast<std::size_t>(keep) - 1] : '0';
        digits.erase(static_cast<std::size_t>(keep));
        if (!up(dropped, last)) return;
        // Carries through trailing nines. For 999.995 at 2 decimals "99999" becomes "00000", a 1
        // goes in front and point rises from 3 to 4, which reads 1000.00.
        int i = keep - 1;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(0, "1");
            ++point;
        }
    };
    auto halfAway = [](const std::string& dropped, char) { return dropped[0] >= '5'; };
    // This step must come first, as it turns 1.00499… into 1.005 before the decimals are
    // considered. A carry here can raise point, and the next call reads the new value.
    keepDigits(count, halfAway);
    keepDigits(point + decimals, [&](const std::string& dropped, char last) {
        // Tells a true tie from more than a half: the search starts behind the first dropped
        // digit, and only zeros there leave a tie.
        const bool beyondHalf = dropped.find_first_not_of('0', 1) != std::string::npos;
        switch (mode) {
            case TRoundMode::HalfAwayFromZero:
                return dropped[0] >= '5';
            case TRoundMode::HalfToEven:
                return dropped[0] > '5' || (dropped[0] == '5' && (beyondHalf || (last - '0') % 2));
            case TRoundMode::TowardZero:
                break;
        }
        return false;
    });
    // Positions outside the string read as zero. This fills whole digits that were rounded away,
    // and the zeros after the decimal point when point is negative, as for 0.0158.
    auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)]
                                                             : '0';
    };
    std::string text;
    for (int i = 0; i < point; ++i) text += digitAt(i);
    // A value below 1 has no whole digits, since point is then 0 or less.
    if (text.empty()) text = "0";
    if (decimals > 0) text += '.';
    for (int i = 0; i < decimals; ++i) text += digitAt(point + i);
    // The minus returns only if some digit is not zero, so -0.001 to 2 decimals reads "0.00".
    if (x < 0 && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
    return text;
}

// Amounts as the payroll and the books make them (products of rates, sums of fen, values
// beside a half) and doubles of any digits: each rule gives what the digit strings give.
TEST(Rounding, EveryRuleAgreesWithRoundingTheDigitStrings) {
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937_64 random(20011231);
    std::vector<double> values = {0.125,
                                  1.005,
                                  2.675,
                                  1234.565,
                                  0.0049999999999999999,
                                  1e15,
                                  999999999999999.5,
                                  123456789012.345,
                                  5e-7};
    for (int i = 0; i < 3000; ++i) {
        const double fen = static_cast<double>(random() % 100000000) / 100;
        values.push_back(fen);
        values.push_back(fen * (static_cast<double>(random() % 90 + 1) / 1000));
        // Half a fen above an amount, moved to the next double below it for odd i and above it for
        // even i.
        values.push_back(std::nextafter(fen + 0.005, i % 2 ? 0.0 : 1e300));
        values.push_back(-fen / 3);
        // The shift leaves 53 bits, which a double holds exactly. Dividing by 2^0 to 2^79 then
        // spreads the values over many magnitudes.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -int(random() % 80)));
    }
    const TRoundMode modes[] = {TRoundMode::HalfAwayFromZero, TRoundMode::HalfToEven,
                                TRoundMode::TowardZero};
    int failures = 0;
    // Each of the 15009 values runs through 36 combinations of digit count, decimals and mode.
    for (double x : values)
        for (int count : {15, 12, 6, 18})
            for (int decimals : {0, 2, 4})
                for (TRoundMode mode : modes) {
                    const std::string want = ByDigitStrings(x, decimals, count, mode);
                    const std::string got = base::RoundDecimalText(x, decimals, count, mode);
                    // The value read back is the nearest double to the digit strings' text.
                    const double value = base::RoundDecimal(x, decimals, count, mode);
                    // The sign test rejects a negative zero, which the comparison with Parse would
                    // let through.
                    const bool same =
                        got == want && value == Parse(want) && (value != 0 || !std::signbit(value));
                    // At most nine failures are printed, so a broken rule does not flood the
                    // output. The input appears as a hex float because that shows the double
                    // exactly.
                    if (!same && ++failures < 10)
                        ADD_FAILURE() << std::hexfloat << x << " to " << decimals << " at " << count
                                      << " digits, mode " << static_cast<int>(mode) << ": " << got
                                      << " (" << value << "), digit strings " << want;
                }
}

TEST(Rounding, RefusesValuesAndCountsItCannotRound) {
    double nan = std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(base::RoundHalfAway18(nan, 2), base::EInvalidOp);
    EXPECT_THROW(base::RoundHalfAway15(inf, 2), base::EOverflow);
    EXPECT_THROW(base::Truncate(-inf, 2), base::EOverflow);
    // The largest double rounded up at 15 digits lies beyond the range of a double.
    EXPECT_THROW(base::RoundHalfAway15(std::numeric_limits<double>::max(), 0), base::EOverflow);
    // Negative decimals and a digit count of zero are errors of the call, reported by another
    // exception type than NaN and infinity.
    EXPECT_THROW(base::RoundHalfEven(1.5, -1), base::EInvalidOperation);
    EXPECT_THROW(base::RoundDecimal(1.5, 2, 0, TRoundMode::HalfToEven), base::EInvalidOperation);
}

}  // namespace
