// A float beyond a float's range (an infinity the storage holds) is no value of any type: its
// conversion raises the arithmetic overflow error, where a rounding would have made it 0.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/functions/convert.h"

namespace sqlserver {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ConvertValue, RefusesAFloatBeyondAFloatsRange) {
    struct Case {
        double value;
        SqlType to;
        const char* text;
    };
    const SqlType kFloat = MakeType(TypeKind::Float);
    const Case cases[] = {
        {kInf, MakeType(TypeKind::Numeric, 0, 18, 2),
         "Arithmetic overflow error converting float to data type numeric."},
        {-kInf, MakeType(TypeKind::Money),
         "Arithmetic overflow error converting float to data type money."},
        {kInf, MakeType(TypeKind::Int),
         "Arithmetic overflow error converting float to data type int."},
        {-kInf, kFloat, "Arithmetic overflow error converting expression to data type float."},
        {kInf, MakeType(TypeKind::Real),
         "Arithmetic overflow error converting expression to data type float."},
    };
    for (const Case& c : cases) {
        try {
            ConvertValue(Value{c.value}, kFloat, c.to, Fit::Store, -1, DateOrder::MDY);
            ADD_FAILURE() << c.text << ": converted";
        } catch (const SqlException& e) {
            EXPECT_EQ(e.Number(), 8115) << c.text;
            EXPECT_EQ(e.Text(), c.text);
        }
    }
    // The largest float converts as any other.
    const double max = std::numeric_limits<double>::max();
    EXPECT_EQ(ConvertValue(Value{max}, kFloat, kFloat, Fit::Store, -1, DateOrder::MDY), Value{max});
}

}  // namespace
}  // namespace sqlserver
