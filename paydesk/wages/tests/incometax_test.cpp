// Income tax by the brackets and the employee's method, and net-pay rounding by its units.

#include "paydesk/wages/incometax.h"

#include <gtest/gtest.h>

#include "paydesk/wages/netpayrounding.h"

namespace paydesk::wages {
namespace {

using base::Currency;

// The preset brackets of a new set: base 1000, foreign staff 2000 more.
std::vector<TTaxBracket> Brackets() {
    return {{1, 0, 500, 5, 0, 1000, 2000},          {2, 500, 2000, 10, 25, 1000, 2000},
            {3, 2000, 5000, 15, 125, 1000, 2000},   {4, 5000, 20000, 20, 375, 1000, 2000},
            {9, 100000, std::nullopt, 45, 15375, 1000, 2000}};
}

TEST(IncomeTax, BracketsAndMethods) {
    std::string none = "0", ordinary = "1", foreign = "2", other = "7";
    struct Case {
        double total;
        const std::string* method;
        double tax;
    } cases[] = {
        {3000, &none, 0},
        {1000, &ordinary, 0},              // not above the base
        {1400, &ordinary, 20},             // 400 × 5 %
        {1500, &ordinary, 25},             // 500 is the second bracket's lower bound: 50 − 25
        {4500, &foreign, 125},             // js + fjf deducted: 1500 × 10 % − 25
        {1500, nullptr, 125},              // no record: no deduction, 1500 × 10 % − 25
        {1500, &other, 125},
        {150000, &ordinary, 51675},        // beyond the last lower bound: 149000 × 45 % − 15375
        {30000, &ordinary, 0},             // in no bracket (20000 .. 100000 left out)
        {21000, &ordinary, 0},             // 20000 is the fourth bracket's upper limit: not in it
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ComputeEmployeeIncomeTax(Brackets(), c.total, c.method), c.tax)
            << c.total;
    // A bracket holds its lower limit and stops short of its upper one: an amount at an upper
    // limit is the next bracket's.
    struct Edge {
        double amount;
        double rate;
        double quickDeduction;
    } edges[] = {{499.99, 5, 0},    {500, 10, 25},     {1999.99, 10, 25}, {2000, 15, 125},
                 {5000, 20, 375},   {19999.99, 20, 375}, {20000, 0, 0},   {100000, 45, 15375}};
    for (const Edge& e : edges) {
        const TBracketRate found = FindTaxBracket(Brackets(), e.amount);
        EXPECT_EQ(found.rate, e.rate) << e.amount;
        EXPECT_EQ(found.quickDeduction, e.quickDeduction) << e.amount;
    }
    // A quick deduction above the amount's tax never gives a negative tax.
    std::vector<TTaxBracket> odd = {{1, 0, std::nullopt, 5, 100, 0, 0}};
    EXPECT_EQ(ComputeEmployeeIncomeTax(odd, 50, &ordinary), 0);
    EXPECT_EQ(FindTaxBracket({}, 100).rate, 0);
    EXPECT_DOUBLE_EQ(RoundTaxHalfUp(12.345, 2), 12.35);
    EXPECT_DOUBLE_EQ(RoundTaxHalfUp(12.344, 2), 12.34);
}

TEST(NetPayRounding, UnitsKeepTheRestInTheRemainder) {
    struct Case {
        const char* unit;
        double sfhj, sycl;
        double newSfhj, bykl;
    } cases[] = {
        {"J", 1234.56, 0.30, 1234.00, 0.86},
        {"5", 149.99, 0, 100, 49.99},
        {"F", 10.09, 0, 10.00, 0.09},
        {"Y", 1234.56, 0, 1230, 4.56},
        {"J", -3.50, 0, -3.50, 0},  // a negative base is left alone
    };
    for (const Case& c : cases) {
        TWageRows rows({{"sfhj", TColumnKind::Float},
                        {"bykl", TColumnKind::Float},
                        {"sycl", TColumnKind::Float}});
        rows.Add({data::Variant(c.sfhj), data::Variant(0.0), data::Variant(c.sycl)});
        ApplyNetPayRounding(rows, c.unit);
        EXPECT_EQ(rows.Value(0, "sfhj").AsCurrency(), Currency(c.newSfhj)) << c.unit << c.sfhj;
        EXPECT_EQ(rows.Value(0, "bykl").AsCurrency(), Currency(c.bykl)) << c.unit << c.sfhj;
        if (c.sfhj >= 0) {
            UndoNetPayRounding(rows);
            EXPECT_EQ(rows.Value(0, "sfhj").AsCurrency(), Currency(c.sfhj + c.sycl));
            EXPECT_EQ(rows.Value(0, "bykl").AsCurrency(), Currency());
        }
    }
}

}  // namespace
}  // namespace paydesk::wages
