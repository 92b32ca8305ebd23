/*
 * Pins which texts the conversions read as integers, doubles and Currency, and how they turn down
 * the rest. For a refused text the Try form returns false, the Def form gives the caller's default
 * and the plain form raises EConvertError, and the tests put the same text through several of
 * these forms so that they stay in step. Currency results are compared as raw counts of
 * ten-thousandths, which shows the rounding exactly.
 */
#include "platform/base/conversions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "platform/base/exceptions.h"

namespace base {
namespace {

// Blanks are skipped in front but not behind: "  42" is read, "42 " is refused in the next test. A
// sign may stand before a hexadecimal prefix, so "-$10" is -16.
TEST(StrToInt, ReadsAsTheClassLibrary) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},
        {"  42", 42},
        {"-42", -42},
        {"+7", 7},
        {"007", 7},
        {"$FF", 255},
        {"0x1f", 31},
        {"0XFF", 255},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        // Hexadecimal covers the unsigned range.
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
        int value = 0;
        EXPECT_TRUE(TryStrToInt(c.text, value));
        EXPECT_EQ(value, c.value);
    }
}

TEST(StrToInt, RefusesOtherTexts) {
    for (const char* text : {"", "  ", "42 ", "4 2", "1.5", "1,000", "--1", "+", "-", "abc", "$",
                             "0x", "$G", "2147483648", "-2147483649", "$100000000"}) {
        SCOPED_TRACE(text);
        int value = 0;
        EXPECT_FALSE(TryStrToInt(text, value));
        EXPECT_EQ(StrToIntDef(text, -7), -7);
        try {
            StrToInt(text);
            // Reached when nothing was thrown. The try block is there for the message, which
            // EXPECT_THROW could not check.
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(StrToInt64, FullRange) {
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64(" -9223372036854775808"), INT64_MIN);
    // All 64 bits set are read as the signed value with the same bits.
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 3), 3);
    EXPECT_THROW(StrToInt64("-9223372036854775809"), EConvertError);
}

TEST(StrToFloat, ReadsDecimalTexts) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},
        {" 1.5 ", 1.5},
        {"-1.5e3", -1500.0},
        {"1E-3", 0.001},
        {".5", 0.5},
        {"5.", 5.0},
        {"+2", 2.0},
        {"0.1", 0.1},
        {"1e308", 1e308},
        {"-0", -0.0},
        {"1e-400", 0.0},
        {"\t12\t", 12.0},
        {"123456789012345678", 123456789012345678.0},
    };
    // Unlike integers, these texts may have blanks and tabs at both ends. Too small a value
    // becomes zero ("1e-400"), while one too large ("1e400") is refused in the next test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToFloat(c.text), c.value);
    }
}

TEST(StrToFloat, RefusesOtherTexts) {
    for (const char* text : {"", " ", "1,000.5", "1.5.2", "e5", "1e", "1e+", "abc", ".", "1 5",
                             "1e400", "0x10", "$10", "nan", "inf", "--1", "1.5x"}) {
        SCOPED_TRACE(text);
        double value = 0;
        EXPECT_FALSE(TryStrToFloat(text, value));
        EXPECT_EQ(StrToFloatDef(text, -1.25), -1.25);
        try {
            StrToFloat(text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(),
                      "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

TEST(StrToFloat, IgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text that the pointer refers to.
    std::string saved = previous ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        // setlocale returns null and changes nothing when the machine lacks the locale; the first
        // one found is kept.
        if (std::setlocale(LC_NUMERIC, name)) break;
    }
    EXPECT_EQ(StrToFloat("1.5"), 1.5);
    // Still refused where the locale has a decimal comma.
    EXPECT_EQ(StrToFloatDef("1,5", 0), 0);
    EXPECT_EQ(StrToCurr("1.5").Raw(), 15000);
    // The locale belongs to the whole process and would reach the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(StrToCurr, ReadsTheDecimalExactlyAndRoundsHalfToEven) {
    const struct {
        const char* text;
        std::int64_t raw;
    } cases[] = {
        {"1.00005", 10000},
        {"1.00015", 10002},
        {"-1.00005", -10000},
        {"-1.00015", -10002},
        {"1.000050000000001", 10001},
        {"0.00005", 0},
        {"0.000051", 1},
        {" 12.5 ", 125000},
        {"1e3", 10000000},
        {"125e-6", 1},
        {"0", 0},
        {"-0.00", 0},
        {"922337203685477.5807", INT64_MAX},
        {"-922337203685477.5808", INT64_MIN},
        {"922337203685477.58074", INT64_MAX},
    };
    // "1.00005" is raw 10000.5 and goes to the even 10000, "1.00015" is 10001.5 and goes to 10002.
    // One more digit behind the half, as in "1.000050000000001", takes it up to 10001.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToCurr(c.text).Raw(), c.raw);
    }
    // At the upper end the rounding decides: a last part of .58075 is a half that goes to the even
    // .5808, one step beyond the range, whereas .58074 above still fits.
    for (const char* text :
         {"922337203685477.5808", "922337203685477.58075", "1e16", "1,000", "", "x"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(StrToCurrDef(text, Currency(9)), Currency(9));
        EXPECT_THROW(StrToCurr(text), EConvertError);
    }
}

}  // namespace
}  // namespace base
