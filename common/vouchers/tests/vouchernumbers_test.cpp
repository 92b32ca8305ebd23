#include <gtest/gtest.h>

#include "common/session/glparams.h"
#include "common/session/gllookup.h"
#include "common/vouchers/vouchernumbers.h"
#include "voucherfixture.h"

namespace common::testing {
namespace {

class VoucherNumbers : public VoucherTest {
protected:
    VoucherNumbers() {
        StoreHeader("200101", VoucherNumberText("记账", 1), "20010105");
        StoreHeader("200102", VoucherNumberText("记账", 1), "20010203");
        StoreHeader("200102", VoucherNumberText("记账", 2), "20010210");
        StoreHeader("200102", VoucherNumberText("记账", 5), "20010220");  // 3 and 4 voided away
        StoreHeader("200102", VoucherNumberText("收", 7), "20010215");
        StoreHeader("200102", VoucherNumberText("收款", 3), "20010216");
    }
};

TEST_F(VoucherNumbers, LayoutOfTypeAndSequence) {
    const std::string one = VoucherNumberText("收", 12);
    EXPECT_EQ(one, "收      12");  // two bytes of type, two blanks, four blanks, the digits
    EXPECT_EQ(VoucherTypePart(one), "收  ");
    EXPECT_EQ(VoucherSequencePart(one), "12");
    EXPECT_EQ(ShownVoucherNumber(one), "收12");
    EXPECT_EQ(ShownVoucherNumber(VoucherNumberText("记账", 1)), "记账1");
}

TEST_F(VoucherNumbers, NextNumberPerTypeAndNumberingPeriod) {
    struct Case {
        bool yearNumbering;
        const char* period;
        const char* type;
        long next;
    } cases[] = {
        {false, "200102", "记账", 6},  // after a gap the highest number counts
        {false, "200102", "收", 8},    // 收 and 收款 are different prefixes
        {false, "200102", "收款", 4},
        {false, "200103", "记账", 1},  // the first voucher of a period
        {true, "200103", "记账", 6},   // through the year: continues the first two periods
        {true, "200103", "收", 8},
        {false, "200101", "收", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.period);
        GLParams().YearNumbering = c.yearNumbering;
        EXPECT_EQ(NextGLVoucherNumber(" ", c.period, "FA", c.type),
                  VoucherNumberText(c.type, c.next));
    }
}

TEST_F(VoucherNumbers, NumbersMustFollowDates) {
    struct Case {
        bool yearNumbering;
        const char* period;
        std::string number;
        const char* date;
        int conflicts;
    } cases[] = {
        // Its own stored date and number: no conflict with itself.
        {false, "200102", VoucherNumberText("记账", 2), "20010210", 0},
        // Number 2 dated after number 5.
        {false, "200102", VoucherNumberText("记账", 2), "20010225", 1},
        // Number 2 dated before number 1.
        {false, "200102", VoucherNumberText("记账", 2), "20010201", 1},
        // A new number 6 dated before 5 and 2.
        {false, "200102", VoucherNumberText("记账", 6), "20010205", 2},
        {false, "200102", VoucherNumberText("记账", 6), "20010228", 0},
        // Another type's dates do not count, 收款 (3, dated the 16th) not for 收.
        {false, "200102", VoucherNumberText("收", 8), "20010215", 0},
        {false, "200102", VoucherNumberText("收", 8), "20010214", 1},
        // Through the year the earlier periods' numbers count as well.
        {true, "200103", VoucherNumberText("记账", 6), "20010301", 0},
        {true, "200102", VoucherNumberText("记账", 1), "20010101", 0},
        {true, "200102", VoucherNumberText("记账", 6), "20010102", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number + " " + c.date);
        GLParams().YearNumbering = c.yearNumbering;
        EXPECT_EQ(VoucherDateOrderConflicts(" ", c.period, "FA", c.number, c.date), c.conflicts);
    }
}

TEST_F(VoucherNumbers, StatusOfAStoredVoucher) {
    StoreHeader("200103", VoucherNumberText("记账", 1), "20010301", 2);
    EXPECT_EQ(VoucherStatus(" ", "200103", "FA", VoucherNumberText("记账", 1)), 2);
    EXPECT_EQ(VoucherStatus(" ", "200102", "FA", VoucherNumberText("记账", 2)), 1);
    EXPECT_EQ(VoucherStatus(" ", "200102", "GZ", VoucherNumberText("记账", 2)), -1);
    EXPECT_EQ(VoucherStatus(" ", "200102", "FA", "记账'    2"), -1);  // quoted, not run
}

}  // namespace
}  // namespace common::testing
