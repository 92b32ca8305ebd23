// Rounding to a scale on the binary value must decide as the decimal text of the value's 15
// significant digits does, near halves included.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/sqlserver/functions/convert.h"

namespace sqlserver {
namespace {

double ByText(double v, int scale) {
    return std::strtod(FormatFixed(v, scale).c_str(), nullptr);
}

TEST(RoundHalfAway, AgreesWithTheDecimalText) {
    struct Case {
        double value;
        int scale;
        double expected;
    };
    // Halves that the binary value misses by a hair still round away from zero.
    const Case cases[] = {
        {1.005, 2, 1.01},   {-1.005, 2, -1.01}, {2.675, 2, 2.68}, {0.125, 2, 0.13},
        {-0.125, 2, -0.13}, {1234.5, 0, 1235},  {-0.004, 2, 0},   {999.995, 2, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfAway(c.value, c.scale), c.expected) << c.value << " to " << c.scale;
        EXPECT_EQ(RoundHalfAway(c.value, c.scale), ByText(c.value, c.scale)) << c.value;
    }
    // The shapes of the suite's amounts: products of amounts and rates, on every scale.
    for (int scale = 0; scale <= 8; ++scale)
        for (int k = 1; k < 20000; ++k) {
            const double v = (k % 2 ? 1 : -1) * (1000 + (k % 9973) * 3.17) * (k * 0.000537);
            ASSERT_EQ(RoundHalfAway(v, scale), ByText(v, scale)) << v << " to " << scale;
            const double tie = (k * 5 + 0.5) / std::pow(10.0, scale + 1);
            ASSERT_EQ(RoundHalfAway(tie, scale), ByText(tie, scale)) << tie << " to " << scale;
        }
}

}  // namespace
}  // namespace sqlserver
