/*
 * Pins how numbers become texts in FloatToStr, FloatToStrF, the pictures of FormatFloat, the
 * specifiers of Format and their Currency counterparts. Rounding works on decimal digits, at most
 * 18 of them for a double, and sends halves away from zero, unlike the half-to-even arithmetic of
 * Currency. Currency amounts are rounded on their own exact digits. The currency sign, its
 * placement and the decimals are shared settings, which the CurrencySettings fixture restores
 * after each of its tests.
 */
#include "platform/base/formatting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/base/exceptions.h"

namespace base {
namespace {

// Values whose binary form lies just below or above the decimal half, and the texts they give:
// FormatFloat "0.00", FormatFloat "0.000000", FloatToStrF(ffFixed, 15, 2), Format "%.2f".
struct RoundingCase {
    double value;
    const char* twoDecimals;
    const char* sixDecimals;
    const char* fixed15;
    const char* format2f;
};

TEST(NumberFormatRounding, RoundsTheEighteenDigitTextHalfAwayFromZero) {
    const RoundingCase cases[] = {
        // 1.00499999999999989...
        {1.005, "1.00", "1.005000", "1.00", "1.00"},
        // 2.34500000000000020...
        {2.345, "2.35", "2.345000", "2.35", "2.35"},
        // 123.454999999999998...
        {123.455, "123.45", "123.455000", "123.45", "123.45"},
        // -0.00500000000000000010...
        {-0.005, "-0.01", "-0.005000", "-0.01", "-0.01"},
        {0.95 / 60, "0.02", "0.015833", "0.02", "0.02"},
        // Exact halves go away from zero, not to even.
        {0.125, "0.13", "0.125000", "0.13", "0.13"},
        {-2.5, "-2.50", "-2.500000", "-2.50", "-2.50"},
        // A negative value that rounds to nothing loses its sign.
        {-0.001, "0.00", "-0.001000", "0.00", "0.00"},
        {0.0, "0.00", "0.000000", "0.00", "0.00"},
    };
    // The value is rounded once, from the long digits: 1.005 begins 1.00499 and gives 1.00.
    // Rounding it to 15 digits first would make it 1.00500000000000 and then 1.01. The sign
    // depends on the rounded result, so -0.001 keeps it with six decimals and loses it with two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatFloat("0.00", c.value), c.twoDecimals);
        EXPECT_EQ(FormatFloat("0.000000", c.value), c.sixDecimals);
        EXPECT_EQ(FloatToStrF(c.value, ffFixed, 15, 2), c.fixed15);
        EXPECT_EQ(Format("%.2f", c.value), c.format2f);
    }
}

TEST(NumberFormatRounding, NoDigitBeyondTheEighteenthSignificantOne) {
    // 0.1 is 0.1000000000000000055511...; its 18 digits end in ...006.
    EXPECT_EQ(FormatFloat("0.000000000000000000000", 0.1), "0.100000000000000006000");
    // Fixed formats show at most 18 decimals.
    EXPECT_EQ(Format("%.20f", 0.1), "0.100000000000000006");
    // Twenty decimals are asked for and eighteen come back without filling, whereas the picture
    // above fills its further places with zeros.
    EXPECT_EQ(FloatToStrF(0.1, ffFixed, 18, 20), "0.100000000000000006");
}

TEST(FloatToStr, GeneralFormatWithFifteenDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {100.0, "100"},
        {-1234.5, "-1234.5"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.95 / 60, "0.0158333333333333"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {-2.5e20, "-2.5E20"},
        {0.0001, "0.0001"},
        {1e-5, "0.00001"},
        {0.0000015, "1.5E-6"},
        {5e-6, "5E-6"},
        {-0.0, "0"},
        {0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    // 15 significant digits hide the binary remainder of 0.1 + 0.2, and closing zeros are dropped.
    // The exponent form starts where the whole part needs a sixteenth digit, so 999999999999999 is
    // written out and 1e15 is not. On the small side 0.00001 is still written out, while 5E-6 is
    // not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

TEST(FloatToStr, IgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A copy, since the pointer's text may change with the next setlocale call.
    std::string saved = previous ? previous : "C";
    // Any locale with a decimal comma that the machine has; without one the test still checks
    // the C locale.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) break;
    }
    EXPECT_EQ(FloatToStr(1234.5), "1234.5");
    // The grouping comma and the decimal point belong to the format and must not be swapped by a
    // locale that uses them the other way round.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
    EXPECT_EQ(Format("%.2f %n", 1.5, 1234.5), "1.50 1,234.50");
    // Put back for the tests that follow, because the locale holds for the whole process.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Restores the currency settings that a test changes.
class CurrencySettings : public ::testing::Test {
protected:
    // The texts expected with "￥" elsewhere rely on these values, so each setting that a test
    // changes needs its line here.
    void TearDown() override {
        CurrencyString = "￥";
        CurrencyFormat = 0;
        NegCurrFormat = 1;
        CurrencyDecimals = 2;
    }
};

TEST_F(CurrencySettings, FloatToStrFFormats) {
    const struct {
        double value;
        TFloatFormat format;
        // The number of significant digits. Where the whole part needs more than these, ffFixed
        // turns to the exponent form: 1234.5 with precision 3 is "1.23E3".
        int precision;
        // Decimals for ffFixed, ffNumber and ffCurrency, but the least number of exponent digits
        // for ffExponent and ffGeneral: 2 gives "E+03", 0 gives "E-4". ffExponent writes a plus
        // sign before the exponent, ffGeneral leaves it out.
        int digits;
        const char* text;
    } cases[] = {
        {1234.5, ffExponent, 5, 2, "1.2345E+03"},
        {-0.000123, ffExponent, 3, 0, "-1.23E-4"},
        {0.0, ffExponent, 3, 2, "0.00E+00"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {-999.999, ffNumber, 15, 2, "-1,000.00"},
        {123.0, ffNumber, 15, 0, "123"},
        {-1234.5, ffCurrency, 15, 2, "-￥1,234.50"},
        {1234.5, ffCurrency, 15, 0, "￥1,235"},
        {1.5e-6, ffGeneral, 15, 2, "1.5E-06"},
        {1e20, ffGeneral, 15, 0, "1E20"},
        {123.456, ffGeneral, 4, 0, "123.5"},
        // More integer digits than the precision: scientific.
        {1e20, ffFixed, 15, 2, "1E20"},
        {1234.5, ffFixed, 3, 1, "1.23E3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text);
    }
}

TEST_F(CurrencySettings, CurrencyPlacementFollowsTheSettings) {
    CurrencyString = "元";
    const struct {
        // 0 and 1 put the sign before and behind the amount, 2 and 3 do the same with a blank
        // between.
        int positiveFormat;
        // Has its own numbering, which also places the minus or the brackets: 0 is "(元1.50)", 5 is
        // "-1.50元", 12 is "元 -1.50".
        int negativeFormat;
        const char* positive;
        const char* negative;
    } cases[] = {
        {0, 0, "元1.50", "(元1.50)"},
        {1, 5, "1.50元", "-1.50元"},
        {2, 12, "元 1.50", "元 -1.50"},
        {3, 15, "1.50 元", "(1.50 元)"},
    };
    for (const auto& c : cases) {
        CurrencyFormat = c.positiveFormat;
        NegCurrFormat = c.negativeFormat;
        EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2), c.positive);
        EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2), c.negative);
    }
    // The placements of the last row, 3 and 15, are still in force and shape the next texts. "%m"
    // without a precision takes its decimals from this setting.
    CurrencyDecimals = 3;
    EXPECT_EQ(Format("%m|%m", 2.0, -2.0), "2.000 元|(2.000 元)");
}

TEST(FormatFloat, PictureFormats) {
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 0.0, "0.00"},
        {"#,##0.00", -0.5, "-0.50"},
        {"#,###' KB'", 2048.0, "2,048 KB"},
        {"#,###' KB'", 0.0, " KB"},
        {"000", 7.0, "007"},
        {"0", 12345.0, "12345"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"#.##", 0.5, ".5"},
        {".00", 12.5, "12.50"},
        {"0.##", 1.0, "1"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.256, "1.26"},
        {"'￥'#,##0.00", -5.0, "-￥5.00"},
        {"\"No.\"000", 42.0, "No.042"},
        {"0.00E+00", 12345.0, "1.23E+04"},
        {"0.00E-00", 12345.0, "1.23E04"},
        {"0.00E+00", 0.00012345, "1.23E-04"},
        {"0.00E+00", 0.0, "0.00E+00"},
        {"", 1.5, "1.5"},
        {"0.00", 1e20, "1E20"},
        {"0.00", 1e15, "1000000000000000.00"},
    };
    // "0" shows a digit in any case, "#" just where the number has one, so 0.5 in "#.##" is ".5"
    // and zero in "#,###' KB'" leaves the quoted text alone. Whole digits beyond the picture are
    // kept: 12345 in "0" is "12345". Decimals beyond it are rounded away. The minus goes before
    // the whole picture, quoted text included. "E+" writes both signs of the exponent, "E-" the
    // minus alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(c.format, c.value), c.text);
    }
}

TEST(FormatFloat, SectionsForNegativeAndZero) {
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"0.00;(0.00)", -12.5, "(12.50)"},
        {"0.00;(0.00)", 12.5, "12.50"},
        {"0.00;(0.00);'零'", 0.0, "零"},
        // Rounded to nothing by its own section, the value is shown by the zero section.
        {"0.00;(0.00);'零'", -0.001, "零"},
        {"0.00;;'零'", -3.0, "-3.00"},
        {"0.00;;'零'", 0.0, "零"},
        // An empty zero section falls back to the first one.
        {"0.00;(0.00);", 0.0, "0.00"},
        // Separators inside quotes belong to the text.
        {"0' ;'", 1.0, "1 ;"},
    };
    // The sections serve positive, negative and zero values in this order. A negative section gets
    // the number without its minus, so "(0.00)" shows "(12.50)". When that section is empty, the
    // first one is used and the minus returns: "-3.00".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatFloat(c.format, c.value), c.text);
    }
}

TEST_F(CurrencySettings, FormatSpecifiers) {
    // Two characters of two GBK bytes each, though six bytes in UTF-8. Widths count GBK bytes, so
    // "%6s" puts two blanks before them.
    const std::string kb = "工资";
    // The width counts the sign, the precision counts digits alone: -42 with ".5" is "-00042".
    EXPECT_EQ(Format("%d|%5d|%-5d|%.5d", 42, 42, 42, -42), "42|   42|42   |-00042");
    EXPECT_EQ(Format("%x|%.4x|%u|%u", 255, 255, -1, 7LL), "FF|00FF|4294967295|7");
    // The size of this number does not fit a signed 64-bit integer, so plain negation cannot
    // produce its digits.
    EXPECT_EQ(Format("%d", std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(Format("%s|%.1s|%6s|%-6s|", "ab", "abc", kb, kb), "ab|a|  工资|工资  |");
    // Precision cuts by GBK bytes and never inside a character.
    EXPECT_EQ(Format("%.3s", kb), "工");
    // Each "*" takes an argument of its own, in order and before the value: 3 is the precision for
    // 1.0005, and 8 and 2 are width and precision for 3.14159.
    EXPECT_EQ(Format("%f|%.0f|%.*f|%*.*f", 1.5, 2.5, 3, 1.0005, 8, 2, 3.14159),
              "1.50|3|1.000|    3.14");
    EXPECT_EQ(Format("%n|%.0n|%m|%.1m", 1234567.891, 1234.5, 1234.5, -0.25),
              "1,234,567.89|1,235|￥1,234.50|-￥0.3");
    // The precision of "%e" counts significant digits, not decimals as in printf: "%.3e" gives
    // 1.23. The exponent has at least three digits.
    EXPECT_EQ(Format("%e|%.3e|%g|%g", 1234.5, 1234.5, 0.1 + 0.2, 1e20),
              "1.23450000000000E+003|1.23E+003|0.3|1E20");
    EXPECT_EQ(Format("%m|%.2f|%n", Currency::FromRaw(15000), Currency::FromRaw(12345),
                     Currency::FromRaw(123456789)),
              "￥1.50|1.23|12,345.68");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%D", 3), "3");
}

TEST(Format, IndexesSetTheNextArgument) {
    EXPECT_EQ(Format("%1:s %0:s", "a", "b"), "b a");
    // An index moves the position for what follows: after "%0:s" the next plain "%s" takes
    // argument 1, so "a" appears twice.
    EXPECT_EQ(Format("%s %0:s %s", "a", "b"), "a a b");
    EXPECT_EQ(Format("%1:s-%s", "a", "b", "c"), "b-c");
    // The index itself can come from an argument: the first one, 1, selects "x".
    EXPECT_EQ(Format("%*:s", 1, "x", "y"), "x");
}

TEST(Format, IncompatibleArgumentsRaise) {
    const struct {
        const char* format;
        // Format takes arguments of differing types, so each row wraps its own call to fit one
        // table.
        std::function<std::string(const char*)> call;
        const char* message;
    } cases[] = {
        {"%d", [](const char* f) { return Format(f, 1.5); },
         "Format '%d' invalid or incompatible with argument"},
        {"%s", [](const char* f) { return Format(f, 3); },
         "Format '%s' invalid or incompatible with argument"},
        {"x %f", [](const char* f) { return Format(f, 3); },
         "Format 'x %f' invalid or incompatible with argument"},
        {"%x", [](const char* f) { return Format(f, "a"); },
         "Format '%x' invalid or incompatible with argument"},
        {"%k", [](const char* f) { return Format(f, 1); },
         "Format '%k' invalid or incompatible with argument"},
        {"%5", [](const char* f) { return Format(f, 1); },
         "Format '%5' invalid or incompatible with argument"},
        {"%*d", [](const char* f) { return Format(f, 1.0, 2); },
         "Format '%*d' invalid or incompatible with argument"},
        {"%d %d", [](const char* f) { return Format(f, 1); }, "No argument for format '%d %d'"},
        {"%2:d", [](const char* f) { return Format(f, 1, 2); }, "No argument for format '%2:d'"},
    };
    // No argument is converted to another kind: "%f" refuses an integer as "%d" refuses a double,
    // and a "*" needs an integer. Indexes count from 0, so "%2:d" asks for a third argument where
    // two are given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        try {
            c.call(c.format);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(IntegerTexts, DecimalAndHexadecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The second argument is a least width; longer numbers are not cut.
    EXPECT_EQ(IntToHex(0x1234ABCD, 2), "1234ABCD");
    // The width of the type decides how many digits a negative value has: eight for int, sixteen
    // for the 64-bit overload below.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(std::int64_t{-1}, 2), "FFFFFFFFFFFFFFFF");
}

TEST_F(CurrencySettings, CurrencyTexts) {
    const struct {
        Currency value;
        const char* text;
    } shortest[] = {
        {Currency::FromRaw(12345000), "1234.5"},
        {Currency::FromRaw(-1), "-0.0001"},
        {Currency(0), "0"},
        {Currency(100), "100"},
        {MaxCurrency, "922337203685477.5807"},
        {MinCurrency, "-922337203685477.5808"},
    };
    // Without a format the text has as many decimals as it needs, up to four, and none for whole
    // amounts.
    for (const auto& c : shortest) {
        EXPECT_EQ(CurrToStr(c.value), c.text);
        EXPECT_EQ(c.value.ToString(), c.text);
    }
    // Amounts round half away from zero, on their exact decimal digits.
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345), ffFixed, 2), "1.23");
    // Raw 12350 is 1.2350, an exact half at two decimals, and goes up; 1.2345 above lies below the
    // half and stays at 1.23.
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12350), ffFixed, 2), "1.24");
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(-12250), ffFixed, 1), "-1.2");
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(-12500), ffFixed, 0), "-1");
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(-1234567800), ffCurrency, 2), "-￥123,456.78");
    // These 19 digits are more than a double can hold, so the text must come from the raw count.
    EXPECT_EQ(CurrToStrF(MaxCurrency, ffNumber, 4), "922,337,203,685,477.5807");
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(10050)), "1.01");
    // The section follows the rounded amount: -0.0050 becomes 0.01 and stays with the negative
    // one, -0.0049 becomes nothing and is shown by the zero section below.
    EXPECT_EQ(FormatCurr("0.00;(0.00);'-'", Currency::FromRaw(-50)), "(0.01)");
    EXPECT_EQ(FormatCurr("0.00;(0.00);'-'", Currency::FromRaw(-49)), "-");
    EXPECT_EQ(FormatCurr("", Currency::FromRaw(10050)), "1.005");
    EXPECT_EQ(FormatCurr("#,##0.0000", MinCurrency), "-922,337,203,685,477.5808");
}

TEST(FloatToDecimal, DigitsAndExponent) {
    // The digits stand behind a decimal point that the exponent moves: "12346" with 3 is 0.12346 *
    // 1000, which is 123.46.
    TFloatRec rec = FloatToDecimal(-123.456, 15, 2);
    EXPECT_TRUE(rec.Negative);
    EXPECT_EQ(rec.Digits, "12346");
    EXPECT_EQ(rec.Exponent, 3);
    rec = FloatToDecimal(0.0006, 15, 3);
    // 0.0006 rounds up to 0.001 at three decimals, that is 0.1 with the point moved two places to
    // the left.
    EXPECT_EQ(rec.Digits, "1");
    EXPECT_EQ(rec.Exponent, -2);
    // Rounded up into a new digit.
    rec = FloatToDecimal(9.96, 15, 1);
    // 9.96 becomes 10.0; closing zeros are not kept as digits, so "1" with exponent 2 is all that
    // is left.
    EXPECT_EQ(rec.Digits, "1");
    EXPECT_EQ(rec.Exponent, 2);
    rec = FloatToDecimal(-0.0004, 15, 3);
    // A value rounded to nothing has no digits and no sign, in line with the texts above that show
    // "0.00" and not "-0.00".
    EXPECT_TRUE(rec.Digits.empty());
    EXPECT_FALSE(rec.Negative);
}

}  // namespace
}  // namespace base
