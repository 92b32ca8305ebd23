/*
 * Pins the arithmetic of Currency, a 64-bit count of ten-thousandths in which 1.5 is raw 15000.
 * Sums and differences are exact, and a product of two amounts is an amount again, rounded half to
 * even. Quotients and products with a double are doubles, which are rounded when a Currency is
 * made of them. Results outside the range raise an exception instead of wrapping round.
 */
#include "platform/base/currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/base/exceptions.h"

namespace base {
namespace {

TEST(Currency, FromDoubleRoundsTheDecimalHalfToEven) {
    const struct {
        double value;
        std::int64_t raw;
    } cases[] = {
        {1.00005, 10000},
        {1.00015, 10002},
        {-1.00005, -10000},
        {-1.00015, -10002},
        {0.00005, 0},
        {0.00015, 2},
        {0.00001, 0},
        {0.95 / 60, 158},
        {0.1 + 0.2, 3000},
        {2.5, 25000},
        {-1234.56789, -12345679},
        {123456789012.3456, 1234567890123456},
        {922337203685477.5, 9223372036854775000},
        {0.0, 0},
    };
    // The half is judged on the decimal value as written: 1.00005 is raw 10000.5 and goes to the
    // even 10000, 1.00015 is 10001.5 and goes to 10002. 0.95 / 60 is raw 158.33 and gives 158.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Currency(c.value).Raw(), c.raw);
    }
}

TEST(Currency, FromDoubleOutsideTheRangeIsAnInvalidOperation) {
    for (double value : {1e15, -9.3e14, 9.3e14, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        // The braces matter: Currency(value); as a statement would declare a new variable named
        // value and convert nothing.
        EXPECT_THROW(Currency{value}, EInvalidOp);
    }
}

TEST(Currency, IntegersAndDoubles) {
    EXPECT_EQ(Currency(5).Raw(), 50000);
    EXPECT_EQ(Currency::FromInt64(-922337203685477).Raw(), -9223372036854770000);
    // The last whole amount is 922337203685477; one more is raw 9223372036854780000, above the
    // 64-bit limit of 9223372036854775807.
    EXPECT_THROW(Currency::FromInt64(922337203685478), EOverflow);
    EXPECT_EQ(Currency::FromRaw(15).ToDouble(), 0.0015);
    EXPECT_EQ(Currency(-1234.5).ToDouble(), -1234.5);
    EXPECT_EQ(Currency(-1234.5).ToString(), "-1234.5");
}

TEST(Currency, SumsAndDifferencesAreExact) {
    Currency a(0.1);
    Currency b(0.2);
    EXPECT_EQ(a + b, Currency(0.3));
    EXPECT_EQ((Currency(1.5) - Currency(2.25)).Raw(), -7500);
    EXPECT_EQ((-Currency(1.5)).Raw(), -15000);
    Currency total;
    // Ten times 0.1 added up as doubles falls just short of 1; here it is ten times raw 1000.
    for (int i = 0; i < 10; ++i) total += Currency(0.1);
    EXPECT_EQ(total, Currency(1));
    total -= Currency(3);
    EXPECT_EQ(total, Currency(-2));
}

TEST(Currency, ProductsRoundHalfToEvenAndQuotientsAreReal) {
    const struct {
        std::int64_t a;
        std::int64_t b;
        std::int64_t product;
        std::int64_t quotient;  // the quotient assigned to a Currency
    } cases[] = {
        // 0.0015 * 0.5 = 0.00075; 0.0015 / 0.5 = 0.003
        {15, 5000, 8, 30},
        // 0.0025 * 0.5 = 0.00125
        {25, 5000, 12, 50},
        {-25, 5000, -12, -50},
        // 1 / 3, 2 / 3, 1 / 8
        {10000, 30000, 30000, 3333},
        {20000, 30000, 60000, 6667},
        {10000, 80000, 80000, 1250},
        // 0.0001 / 2 = 0.00005, 0.0003 / 2 = 0.00015
        {1, 20000, 2, 0},
        {3, 20000, 6, 2},
        {10000, -30000, -30000, -3333},
        {-10000, -30000, 30000, 3333},
    };
    // A product is a * b / 10000 in raw units: 15 * 5000 gives 7.5 and so 8, 25 * 5000 gives 12.5
    // and so 12. The quotient is rounded by the conversion: 3 / 20000 is 0.00015, raw 1.5, and
    // becomes 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ((Currency::FromRaw(c.a) * Currency::FromRaw(c.b)).Raw(), c.product);
        EXPECT_EQ(Currency(Currency::FromRaw(c.a) / Currency::FromRaw(c.b)).Raw(), c.quotient);
    }
    // Large amounts keep every digit.
    EXPECT_EQ((Currency::FromInt64(100000000000) * Currency(0.5)).Raw(), 500000000000000);
    // A whole factor keeps the result a Currency, whereas a double factor makes it a double.
    EXPECT_EQ((Currency::FromInt64(100000000000) * 3).Raw(), 3000000000000000);
    EXPECT_EQ((2 * Currency(1.25)).Raw(), 25000);
    // A rate or a ratio keeps its digits: 44000 * 0.015833 is 696.652, not 44000 * 0.0158.
    double amount = Currency(44000) * 0.015833;
    EXPECT_DOUBLE_EQ(amount, 696.652);
    EXPECT_DOUBLE_EQ(0.015833 * Currency(44000), 696.652);
    EXPECT_DOUBLE_EQ(Currency(1) / Currency(3), 1.0 / 3);
    EXPECT_DOUBLE_EQ(Currency(1) / 8.0, 0.125);
    EXPECT_DOUBLE_EQ(1.0 / Currency(4), 0.25);
}

TEST(Currency, FaultsRaise) {
    EXPECT_THROW(MaxCurrency + Currency::FromRaw(1), EOverflow);
    EXPECT_THROW(MinCurrency - Currency::FromRaw(1), EOverflow);
    // The range has one more step below zero than above, so the lowest amount has no positive
    // counterpart.
    EXPECT_THROW(-MinCurrency, EOverflow);
    EXPECT_THROW(Currency(100000000) * Currency(100000000), EOverflow);
    EXPECT_THROW(MaxCurrency * 2, EOverflow);
    // The quotient itself is a valid double of about 1.8E15; it is the conversion back that
    // raises.
    EXPECT_THROW(Currency{MaxCurrency / Currency(0.5)}, EInvalidOp);
    EXPECT_THROW(Currency(1) / Currency(0), EZeroDivide);
    EXPECT_THROW(Currency(1) / 0.0, EZeroDivide);
    EXPECT_THROW(1.0 / Currency(0), EZeroDivide);
}

TEST(Currency, Comparison) {
    EXPECT_LT(Currency(-1), Currency(0.0001));
    EXPECT_GT(Currency(2), Currency(1.9999));
    // Raw 12345.6 is rounded on construction, so the comparison is between whole counts.
    EXPECT_EQ(Currency(1.23456), Currency::FromRaw(12346));
    EXPECT_NE(Currency(1), Currency(1.0001));
    EXPECT_LT(MinCurrency, MaxCurrency);
}

}  // namespace
}  // namespace base
