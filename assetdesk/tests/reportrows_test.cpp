/*
 * Checks the report helpers for codes, amount texts, rounding and SQL conditions, then checks the
 * rows the report loaders return against balances worked out separately from the tables. The
 * scenario fixture inserts five cards, and ThreeMonths takes them through runs, closes and June's
 * changes. StateOf then rebuilds a card's month-end values from FA_Kp, FA_Bdd and FA_Zjfp, Sum
 * adds them over cards, and the tests hold the loaded cells to those figures. Tests that look at
 * movements call ThreeMonths first, because before it the tables hold just the inserted cards and
 * R4's purchase record. The closes move the business date kept in the shared session, which some
 * queries read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "assetdesk/monthend/depreciationrun.h"
#include "assetdesk/monthend/monthclose.h"
#include "assetdesk/monthend/tests/monthfixture.h"
#include "assetdesk/reports/rows/accrualdetail.h"
#include "assetdesk/reports/rows/assetdepreciationlist.h"
#include "assetdesk/reports/rows/businessledger.h"
#include "assetdesk/reports/rows/categoryledger.h"
#include "assetdesk/reports/rows/depreciationregister.h"
#include "assetdesk/reports/rows/generalledger.h"
#include "assetdesk/reports/rows/increasedecrease.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/usagestatistics.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::MonthTest;

// The levels come from running sums of the rule's widths: "2-2-3" ends its levels at lengths 2, 4
// and 7. A code whose length hits no sum gets one level more than the rule has parts and no
// parent, so "010" with three characters gives 4 and "". With an empty rule that same count gives
// 1. The "10-2" cases show that a width may have two digits: the levels end at 10 and 12.
TEST(ReportRoutines, CodesLevelsAndTexts) {
    struct {
        const char* rule;
        const char* code;
        int level;
        const char* parent;
    } levels[] = {{"2-2-3", "01", 1, ""},      {"2-2-3", "0102", 2, "01"},
                  {"2-2-3", "0102003", 3, "0102"}, {"2-2-3", "010", 4, ""},
                  {"2-2-3", "01020", 4, ""},   {"", "01", 1, ""},
                  {"10-2", "0123456789", 1, ""}, {"10-2", "012345678901", 2, "0123456789"}};
    for (const auto& c : levels) {
        EXPECT_EQ(CodeLevel(c.rule, c.code), c.level) << c.rule << " " << c.code;
        EXPECT_EQ(ParentCodeOfLevel(c.rule, c.code), c.parent) << c.rule << " " << c.code;
    }
    // The outer spaces are dropped and the text is cut at the first space after the code, so a
    // space inside the name survives. A text without such a space is all code and has an empty
    // name.
    EXPECT_EQ(SplitCodeName(" 01 行政部 一科 ").code, "01");
    EXPECT_EQ(SplitCodeName(" 01 行政部 一科 ").name, "行政部 一科");
    EXPECT_EQ(SplitCodeName("0102").name, "");
    // An empty text passes as all digits, so a caller that needs a number has to test for
    // emptiness separately. Surrounding spaces are ignored, while one letter is enough to fail.
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits(" 0123 "));
    EXPECT_FALSE(IsAllDigits("01a3"));
    EXPECT_EQ(Spaces(-1), "");
    EXPECT_EQ(Spaces(3), "   ");
    std::string digits, others;
    // The two results are the leading arguments and the source comes last. Both keep the order of
    // the source, and the spaces end up in neither: " a1b2 " gives "12" and "ab".
    SplitDigits(digits, others, " a1b2 ");
    EXPECT_EQ(digits, "12");
    EXPECT_EQ(others, "ab");
    EXPECT_EQ(AmountText(1234.5), "1234.5");
    EXPECT_EQ(AmountText(0.1 + 0.2), "0.3");
    // A total very near zero is printed as an empty cell, unlike AmountText, which writes "0" for
    // zero. These two values pin the border: 0.001 is still blank, 0.002 is shown.
    EXPECT_EQ(TotalText(0.001), "");
    EXPECT_EQ(TotalText(0.002), "0.002");
}

// A whole number of cents is written from its count; every amount reads as the general
// rounding to six decimals and shortest printing would write it.
TEST(ReportRoutines, AmountTextsAreTheShortestTextsOfTheRoundedAmounts) {
    // The reference the shortcut is held to. The comparison with zero also catches a negative
    // zero, which would otherwise reach the printing with its sign, and turns it into a plain 0.
    auto general = [](double value) {
        const double rounded = base::RoundHalfAway18(value, 6);
        return base::FloatToStr(rounded == 0 ? 0.0 : rounded);
    };
    // Besides plain cents, the values cover sums that miss their decimal in binary (0.1 + 0.2),
    // digits beyond the sixth place that must vanish (1.0000004 gives "1"), fractions finer than a
    // cent, and sizes where the printing changes to an exponent (3e15 gives "3E15").
    struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"},          {-0.0, "0"},           {0.004, "0.004"},
                 {0.01, "0.01"},    {0.1, "0.1"},          {0.5, "0.5"},
                 {-0.05, "-0.05"},  {96.25, "96.25"},      {12000, "12000"},
                 {-1234.5, "-1234.5"}, {1e12 + 0.07, "1000000000000.07"},
                 {0.1 + 0.2, "0.3"}, {2.675, "2.675"},     {1.0000004, "1"},
                 {0.000125, "0.000125"}, {3e15, "3E15"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AmountText(c.value), c.text) << c.value;
        EXPECT_EQ(AmountText(c.value), general(c.value)) << c.value;
    }
    // Runs from -2000.00 to 2000.00. The step of 7 shares no factor with 100, so all cent endings
    // turn up without trying each amount. The second check shifts the value by 1e-12, far below
    // the sixth decimal: an amount that is merely close to whole cents must still give the text of
    // the general way. ASSERT stops at the first mismatch instead of reporting thousands.
    for (long long cents = -200000; cents <= 200000; cents += 7) {
        const double value = static_cast<double>(cents) / 100;
        ASSERT_EQ(AmountText(value), general(value)) << cents;
        ASSERT_EQ(AmountText(value * 3 / 3 + 1e-12), general(value + 1e-12)) << cents;
    }
}

// Holds RoundedAmount to exact equality with the slow rounding, not to a tolerance, so a faster
// path may not differ even in the last bit. The reference replaces a zero result by 0.0 to drop a
// minus sign left by rounding a small negative such as -0.000049.
TEST(ReportRoutines, RoundedAmountsAreTheGeneralRoundingToFourPlaces) {
    auto general = [](double value) {
        const double rounded = base::RoundHalfAway18(value, 4);
        return rounded == 0 ? 0.0 : rounded;
    };
    for (double value : {0.0, -0.0, 0.00005, -0.00005, -0.000049, 1.23456, 2.675, 0.1 + 0.2,
                         96.25, -1234.5, 1e11 + 0.01, 1e12 + 0.07, 3e15, 1e20}) {
        EXPECT_EQ(RoundedAmount(value), general(value)) << value;
        // Needed beside the equality check because -0.0 and 0.0 compare equal. Without it a
        // negative zero could pass here and show up as "-0" once printed.
        EXPECT_FALSE(RoundedAmount(value) == 0 && std::signbit(RoundedAmount(value))) << value;
    }
    // Covers -20000.00 to 20000.00. Multiplying and dividing by 3 and 7 returns nearly the same
    // amount with some binary error left in it, and adding 1e-7 puts the value just off a whole
    // cent but well below the fourth decimal. Both inputs must round as the general function does,
    // whichever path they take.
    for (long long cents = -2000000; cents <= 2000000; cents += 13) {
        const double value = static_cast<double>(cents) / 100;
        ASSERT_EQ(RoundedAmount(value), general(value)) << cents;
        ASSERT_EQ(RoundedAmount(value * 3 / 7 * 7 / 3), general(value * 3 / 7 * 7 / 3)) << cents;
        ASSERT_EQ(RoundedAmount(value + 1e-7), general(value + 1e-7)) << cents;
    }
}

// An empty code yields no condition at all, so the select then covers all codes. Otherwise the
// code is trimmed, its quotes are doubled and its % and _ are put in brackets, which leaves the
// closing % as the sole wildcard: 0'1%_ becomes '0''1[%][_]%'.
TEST(ReportRoutines, TypedCodesAreQuotedAndTheirWildcardsLiteral) {
    EXPECT_EQ(CodePrefixCondition("lbdm", ""), "");
    EXPECT_EQ(CodePrefixCondition("lbdm", " 01 "), " and lbdm like '01%'");
    EXPECT_EQ(CodePrefixCondition("bmdm", "0'1%_"), " and bmdm like '0''1[%][_]%'");
}

// The label of November ends with the label of January, and December's with February's, so the
// lookup has to prefer the longer name: "十一月" must give "11" and not "01". A suffix for opening or
// closing is ignored, and labels that name no month give an empty text.
TEST(ReportRoutines, LedgerMonthNamesAndJoins) {
    EXPECT_EQ(LedgerMonthName(1), "一月");
    EXPECT_EQ(LedgerMonthName(11), "十一月");
    struct {
        const char* label;
        const char* month;
    } joins[] = {{"一月", "01"},     {"十月期初", "10"}, {"十一月", "11"}, {"十二月期末", "12"},
                 {"三月期末", "03"}, {"总计", ""},       {"期初结转", ""}, {"上年结转", ""}};
    for (const auto& j : joins) EXPECT_EQ(LedgerJoinMonth(j.label), j.month) << j.label;
}

// Five cards over May, June and July 2003, run and closed by the month's routines: a card
// added in May, a card written off in June, an original-value increase and an accumulated
// depreciation change in June.
class ReportScenario : public MonthTest {
protected:
    // Department 0201 is added beneath 02 so that a filter on 02 has a subtree to find: R2 sits in
    // 02 itself, R3 and R4 in 0201.
    void SetUp() override {
        MonthTest::SetUp();
        Sql("insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0201', '一车间')");
        // Four cards start before 2003 and R4 starts in May 2003, so it is missing from April's
        // balances. R1 and R3 are in category 01, the others in 02. The second character of the
        // category code picks the category name, and the net value is inserted as yz less ljzj,
        // 10000 for R1.
        struct {
            const char* gddm;
            double yz, ljzj;
            const char *bmdm, *bmmc, *lbdm, *ksrq;
        } cards[] = {{"R1", 12000, 2000, "01", "行政部", "01", "20010101"},
                     {"R2", 24000, 0, "02", "生产部", "02", "20020101"},
                     {"R3", 6000, 1000, "0201", "一车间", "01", "20010101"},
                     {"R4", 24000, 0, "0201", "一车间", "02", "20030510"},
                     {"R5", 5000, 1000, "01", "行政部", "02", "20010101"}};
        // Numbers the cards 1 to 5 in the order of their codes, so a list sorted by number and one
        // sorted by code agree.
        int kpbh = 0;
        for (const auto& c : cards)
            Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
                "jz, yjnx, yynx, yyyf, bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, "
                "ysh, yzx, zjfs) values (' ', " + std::to_string(++kpbh) + ", '" + c.gddm +
                "', '" + c.lbdm + "', '" + (c.lbdm[1] == '1' ? "房屋" : "机器") + "', '资产" +
                c.gddm + "', 2, " + base::FloatToStr(c.yz) + ", " + base::FloatToStr(c.ljzj) +
                ", 0, 0.04, " + base::FloatToStr(c.yz - c.ljzj) + ", 10, 24, 24, '" + c.bmdm +
                "', '" + c.bmmc + "', '" + c.bmdm + "', '" + c.bmmc + "', '11', '在用', '" +
                c.ksrq + "', '" + c.ksrq + "', '李', '2', '1', '0', '直接购入')");
        // R4 is the one card that begins within the months under test, so it gets the purchase
        // record a new card leaves: type '1', from 0 to 24000.00. The contents of a change are
        // stored as text, which is why the selects further down convert them to float.
        Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 1, 'R4', '1', '0', '24000.00', '直接购入', '20030510', 'x', '0', '1')");
    }

    // Goes through the checks of the month close in turn and gives up with false at the first that
    // fails, before anything is closed. The figures are optional and are read only after the test
    // that they exist. On success the session takes over the new date, so the next run and the
    // queries work in the following month. It returns bool, which rules out ASSERT in here;
    // callers assert on the result.
    bool Close() {
        TMonthClose close(Context());
        if (!close.CheckPeriodDepreciation() || !close.CheckAllAudited() ||
            !close.CheckVouchersMade())
            return false;
        std::optional<TReconciliation> figures = close.ReconcileWithLedger();
        if (!figures || !close.ReconciliationPasses(*figures)) return false;
        TCloseOutcome outcome = close.Close();
        if (outcome.done) session.GszBusinessDate = outcome.newDate;
        return outcome.done;
    }
    // Has to return void, because ASSERT_TRUE leaves a function with a bare return. It leaves this
    // method alone: a caller goes on with its next statement after a failed load.
    void Run() {
        TDepreciationRun run(Context());
        ASSERT_TRUE(run.LoadMonthData());
        EXPECT_TRUE(run.Run({}).pass.Ok());
    }
    // May run and close; June: R1 +3000, R2's accumulated depreciation +500, R5 sold; run
    // and close; July run.
    void ThreeMonths() {
        options.computeNextMonth = false;
        Run();
        ASSERT_TRUE(Close());
        // Each change is written twice, as a record in FA_Bdd and as the new value on the card,
        // since StateOf takes the present card and subtracts the records. The old contents fit one
        // month of straight-line depreciation in May: 192 is 24000 * 0.96 / 120 for R2, and 1040
        // is 1000 + 5000 * 0.96 / 120 for R5. R5 keeps its yz and ljzj on the card after the sale;
        // just the write-off mark, date and way are set.
        Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 2, 'R1', 'Z', '12000', '15000', '扩建', '20030605', 'x', '0', '1')\n"
            "update FA_Kp set yz=15000 where gddm='R1'\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 3, 'R2', 'L', '192', '692', '补提', '20030610', 'x', '0', '1')\n"
            "update FA_Kp set ljzj=ljzj+500 where gddm='R2'\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 4, 'R5', '2', '5000', '0', '出售', '20030620', 'x', '0', '1')\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 5, 'R5', 'L', '1040', '0', '资产减少(系统)', '20030620', 'x', '0', '1')\n"
            "update FA_Kp set yzx='1', zxrq='20030620', jsfs='出售' where gddm='R5'");
        Run();
        ASSERT_TRUE(Close());
        Run();
        // Two closes from May lead to the first of July. July itself is run but left open, so its
        // depreciation is booked while the business date still stands in that month.
        ASSERT_EQ(session.GszBusinessDate, "20030701");
    }

    // A result that is empty or no number counts as 0, so a missing FA_Zjfp row or an empty column
    // reads as no depreciation.
    double Number(const std::string& select) {
        return base::StrToFloatDef(Scalar(select), 0);
    }
    // A card's state at the end of a month worked out from the books: the present card, less
    // the value changes and the depreciation booked after the month.
    struct TState {
        // The zeros matter when `shown` is true as well: a card reduced within the month is listed
        // with nothing left, while one not yet started or already gone is not listed at all.
        double yz = 0, ljzj = 0;
        bool shown = false;
    };
    // Months are texts of the form yyyymm, so comparing them as strings orders them by time. The
    // month may lie before 2003 or in 2003, because the depreciation subtracted below is that of
    // 2003 alone. Example: R1 at "200305" has yz 15000 on the card, less June's 3000, which gives
    // 12000.
    TState StateOf(const std::string& gddm, const std::string& ym) {
        TState s;
        if (Scalar("select left(ksrq,6) from FA_Kp where gddm='" + gddm + "'") > ym) return s;
        const std::string zxrq = Scalar("select zxrq from FA_Kp where gddm='" + gddm + "'");
        // A write-off in an earlier month hides the card; one in the month itself passes this line
        // and returns zeros below. R5, sold on 20030620, therefore is absent in "200307", all zero
        // in "200306" and at its full 5000 in "200305".
        if (!zxrq.empty() && zxrq.substr(0, 6) < ym) return s;
        s.shown = true;
        if (!zxrq.empty() && zxrq.substr(0, 6) == ym) return s;  // reduced in the month
        const std::string later = " where gddm='" + gddm + "' and left(bdrq,6)>'" + ym + "'";
        // Purchases and write-offs are not subtracted here. The start date has already dealt with
        // the first, and a write-off leaves yz on the card unchanged, so taking its record into
        // account would count 5000 twice.
        s.yz = Number("select yz from FA_Kp where gddm='" + gddm + "'") -
               Number("select isnull(sum(convert(float,bdhnr)-convert(float,bdqnr)),0) from "
                      "FA_Bdd" + later + " and bdlx in ('Z','J')");
        double booked = 0;
        // Begins with the month after the one asked for: "200305" sums zj06 to zj12. A month
        // before 2003, such as "200212", starts at 1 and so removes the whole year, which gives
        // the balance the year opened with. Months not yet run add 0.
        for (int m = ym < "200301" ? 1 : base::StrToInt(ym.substr(4)) + 1; m <= 12; ++m)
            booked += Number("select isnull(sum(zj" + std::string(m < 10 ? "0" : "") +
                             std::to_string(m) + "),0) from FA_Zjfp where kjnd='2003' and gddm='" +
                             gddm + "'");
        // The system's own record of a write-off is left out by its reason text. It runs from 1040
        // to 0, so including it would raise R5's accumulated depreciation for May by 1040. R2's
        // manual change does count: 500 is taken off for May and stays in for June.
        s.ljzj = Number("select ljzj from FA_Kp where gddm='" + gddm + "'") - booked -
                 Number("select isnull(sum(convert(float,bdhnr)-convert(float,bdqnr)),0) from "
                        "FA_Bdd" + later + " and bdlx='L' and bmyy<>'资产减少(系统)'");
        return s;
    }
    // Adds the cards whose department and category begin with the given codes; the empty defaults
    // match all cards. Cards not shown in the month contribute zeros. The prefixes go into the
    // LIKE unescaped, so pass plain codes.
    TState Sum(const std::string& ym, const std::string& bmPrefix = "",
               const std::string& lbPrefix = "") {
        TState total;
        for (const std::string& gddm : Rows("select gddm from FA_Kp where bmdm like '" + bmPrefix +
                                            "%' and lbdm like '" + lbPrefix + "%'")) {
            TState s = StateOf(gddm, ym);
            total.yz += s.yz;
            total.ljzj += s.ljzj;
        }
        return total;
    }
};

TEST_F(ReportScenario, UsageStatisticsRowsAndTotalsFollowTheBooks) {
    ThreeMonths();
    for (const char* ym : {"200305", "200306", "200307"}) {
        SCOPED_TRACE(ym);
        TReportRows rows = LoadUsageStatisticsRows(*procedures_, " ", std::string(ym, 4),
                                                   std::string(ym + 4, 2));
        ASSERT_FALSE(rows.Empty());
        std::map<std::string, std::size_t> byCode;
        // The last row is the total and stays out of the map. Writing the bound as r + 1 rather
        // than Count() - 1 also keeps an unsigned count of 0 from wrapping round.
        for (std::size_t r = 0; r + 1 < rows.Count(); ++r) byCode[rows.At(r, "Colgddm")] = r;
        double yz = 0, ljzj = 0;
        for (const std::string& gddm : Rows("select gddm from FA_Kp")) {
            TState s = StateOf(gddm, ym);
            // Tests both directions: a card the books show must have a row, and one they do not
            // show must have none. R5 in July is the second case. Cards that are not shown are
            // then skipped, so the totals collected below cover exactly the listed ones.
            ASSERT_EQ(byCode.count(gddm), s.shown ? 1u : 0u) << gddm;
            if (!s.shown) continue;
            const std::size_t r = byCode[gddm];
            EXPECT_NEAR(base::StrToFloat(rows.At(r, "ColQmyz")), s.yz, 0.005) << gddm;
            EXPECT_NEAR(base::StrToFloat(rows.At(r, "ColLjzj")), s.ljzj, 0.005) << gddm;
            EXPECT_NEAR(base::StrToFloat(rows.At(r, "ColQmjz")), s.yz - s.ljzj, 0.005) << gddm;
            yz += s.yz;
            ljzj += s.ljzj;
        }
        const std::size_t total = rows.Count() - 1;
        EXPECT_EQ(rows.At(total, "Colsyqk"), "合计");
        EXPECT_NEAR(base::StrToFloat(rows.At(total, "ColQmyz")), yz, 0.005);
        EXPECT_NEAR(base::StrToFloat(rows.At(total, "ColLjzj")), ljzj, 0.005);
        EXPECT_NEAR(base::StrToFloat(rows.At(total, "ColQmjz")), yz - ljzj, 0.005);
    }
    // R5 was sold in June: June shows it at nothing, July not at all.
    TReportRows june = LoadUsageStatisticsRows(*procedures_, " ", "2003", "06");
    EXPECT_EQ(june.At(4, "Colgddm"), "R5");
    EXPECT_EQ(june.At(4, "ColQmyz"), "0");
    EXPECT_EQ(june.At(4, "Colsyqk"), "01 行政部");
    EXPECT_EQ(june.At(3, "ColZclb"), "02 机器");
    // The earliest card starts in January 2001, so December 2000 has no cards, and the result then
    // lacks even a total row.
    EXPECT_TRUE(LoadUsageStatisticsRows(*procedures_, " ", "2000", "12").Empty());
}

TEST_F(ReportScenario, GeneralLedgerOpeningsAndClosingsAgreeMonthToMonth) {
    ThreeMonths();
    TLedgerQuery query{" ", "20010101", session.GszBusinessDate, "2003", false};
    EXPECT_EQ(CountLedgerCards(*db_, query), 4);  // R5 left before the year's end
    const std::vector<TLedgerRow> rows = LoadLedgerRows(*db_, *procedures_, query);
    ASSERT_EQ(rows.size(), 9u);  // the opening, January to July, the total
    EXPECT_EQ(rows[0].month, "上年结转");
    TState opening = Sum("200212");
    EXPECT_NEAR(rows[0].yzy, opening.yz, 0.005);
    EXPECT_NEAR(rows[0].ljzjy, opening.ljzj, 0.005);
    // The opening sits at index 0, so month m is row m. The original value goes 47000 through
    // April, 71000 in May with R4's 24000, and 69000 in June after 3000 more and 5000 less.
    // Checking each row both against the row before and against Sum catches a wrong movement as
    // well as a wrong balance.
    for (int m = 1; m <= 7; ++m) {
        SCOPED_TRACE(m);
        const TLedgerRow& row = rows[static_cast<std::size_t>(m)];
        EXPECT_EQ(row.month, LedgerMonthName(m));
        // The month's movements lead from the balance before it to the books' state after it.
        EXPECT_NEAR(row.yzy, rows[m - 1].yzy + row.yzj - row.yzd, 0.005);
        EXPECT_NEAR(row.ljzjy, rows[m - 1].ljzjy + row.ljzjd - row.ljzjj, 0.005);
        TState end = Sum("20030" + std::to_string(m));
        EXPECT_NEAR(row.yzy, end.yz, 0.005);
        EXPECT_NEAR(row.ljzjy, end.ljzj, 0.005);
        EXPECT_NEAR(row.jz, row.yzy - row.ljzjy, 0.005);
    }
    // May has no manual change, so the month's increase equals the depreciation booked for all
    // cards. June would not do for this check, as R2's 500 is part of its increase.
    const double mayDepreciation = Number("select sum(zj05) from FA_Zjfp where kjnd='2003'");
    EXPECT_NEAR(rows[5].ljzjd, mayDepreciation, 0.005);
    EXPECT_DOUBLE_EQ(rows[5].yzj, 24000);  // R4 added
    EXPECT_DOUBLE_EQ(rows[6].yzj, 3000);   // R1's increase
    EXPECT_DOUBLE_EQ(rows[6].yzd, 5000);   // R5 sold; its system row does not count
    EXPECT_NEAR(rows[6].ljzjj, Number("select ljzj from FA_Kp where gddm='R5'"), 0.005);
    const TLedgerRow& total = rows.back();
    EXPECT_EQ(total.month, "总计");
    // The total adds up the movements, 24000 + 3000, but does not add the balances: those repeat
    // the last month's closing figures.
    EXPECT_DOUBLE_EQ(total.yzj, 27000);
    EXPECT_DOUBLE_EQ(total.yzd, 5000);
    EXPECT_NEAR(total.yzy, rows[7].yzy, 0.005);
    EXPECT_NEAR(total.ljzjy, rows[7].ljzjy, 0.005);
}

TEST_F(ReportScenario, LedgerWithMonthOpeningsCountsTheFirstMonthOnce) {
    ThreeMonths();
    // Books started in May 2003: the first month is May, whose opening is April's end.
    TLedgerQuery query{" ", "20030501", session.GszBusinessDate, "2003", false};
    const std::vector<TLedgerRow> rows = LoadLedgerRowsWithMonthOpenings(*db_, *procedures_, query);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].month, "期初结转");
    TState april = Sum("200304");
    EXPECT_NEAR(rows[0].yzy, april.yz, 0.005);  // without R4, added in May
    EXPECT_EQ(rows[1].month, "五月期初");
    EXPECT_EQ(rows[2].month, "五月期末");
    EXPECT_DOUBLE_EQ(rows[2].yzj, 24000);
    // The map holds pointers into `rows`, which is const and outlives it. Looking up a label that
    // is not there inserts a null pointer, and the ASSERT in the loop catches that before it is
    // used.
    std::map<std::string, const TLedgerRow*> byLabel;
    for (const TLedgerRow& r : rows) byLabel[r.month] = &r;
    for (int m = 5; m <= 7; ++m) {
        SCOPED_TRACE(m);
        const TLedgerRow* end = byLabel[LedgerMonthName(m) + "期末"];
        ASSERT_TRUE(end);
        TState state = Sum("20030" + std::to_string(m));
        EXPECT_NEAR(end->yzy, state.yz, 0.005);
        // A card written off leaves the accumulated depreciation at the next month's start.
        if (m != 6) {
            EXPECT_NEAR(end->ljzjy, state.ljzj, 0.005);
        }
    }
    // In this form of the ledger R5's depreciation is taken off on July's opening row, whereas
    // LoadLedgerRows books it in June's own row.
    EXPECT_NEAR(byLabel["七月期初"]->ljzjj, Number("select ljzj from FA_Kp where gddm='R5'"), 0.005);
    EXPECT_EQ(rows.back().month, "总计");
}

// The register for the company, one department with its sub-department and one category: each
// card's month as the books hold it, the total over the rows shown.
TEST_F(ReportScenario, DepreciationRegisterFollowsTheBooksForEachFilter) {
    ThreeMonths();
    // The cases name the department first, but LoadRegisterRows takes the category before the
    // department; both are strings, so a swap would still compile. Department 02 also brings in R3
    // and R4 from 0201.
    struct {
        const char *department, *category;
        std::vector<std::string> cards;
    } cases[] = {{"", "", {"R1", "R2", "R3", "R4", "R5"}},
                 {"02", "", {"R2", "R3", "R4"}},
                 {"", "01", {"R1", "R3"}},
                 {"0201", "02", {"R4"}},
                 {"0_", "", {}},  // a wildcard in a typed code matches only itself
                 {"%", "0%", {}}};
    // May: R5, written off in June, stands at its books' value, not raised by the system's own
    // record of the write-off.
    for (const char* ym : {"200305", "200306", "200307"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ym) + " " + c.department + "/" + c.category);
            const std::vector<TRegisterRow> rows =
                LoadRegisterRows(*procedures_, " ", ym, c.category, c.department);
            std::vector<std::string> expected;
            // The expected cards are those of the case that the books show in the month, so R5
            // drops out in July. If none is left, the loader must return nothing, not a lone total
            // row.
            for (const std::string& gddm : c.cards)
                if (StateOf(gddm, ym).shown) expected.push_back(gddm);
            if (expected.empty()) {
                EXPECT_TRUE(rows.empty());
                continue;
            }
            ASSERT_EQ(rows.size(), expected.size() + 1);
            double yz = 0, ljzj = 0, yzj = 0;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const TRegisterRow& row = rows[i];
                EXPECT_EQ(row.gddm, expected[i]);
                const TState s = StateOf(row.gddm, ym);
                EXPECT_NEAR(row.yz, s.yz, 0.005) << row.gddm;
                EXPECT_NEAR(row.ljzj, s.ljzj, 0.005) << row.gddm;
                // `ym + 4` skips the year, so "200305" selects the column zj05.
                const double month = Number("select isnull(zj" + std::string(ym + 4) +
                                            ",0) from FA_Zjfp where kjnd='2003' and gddm='" +
                                            row.gddm + "'");
                EXPECT_NEAR(row.yzj, month, 0.005) << row.gddm;
                yz += s.yz, ljzj += s.ljzj, yzj += month;
            }
            const TRegisterRow& total = rows.back();
            EXPECT_EQ(total.gddm, "合计");
            EXPECT_NEAR(total.yz, yz, 0.005);
            EXPECT_NEAR(total.ljzj, ljzj, 0.005);
            EXPECT_NEAR(total.yzj, yzj, 0.005);
        }
}

// May and June: R4 bought, R5 sold; grouped under the first-level ways with the subtotals on
// the head rows and the totals last, for the company, a department and a category.
TEST_F(ReportScenario, IncreaseDecreaseGroupsTheAuditedChangesByWay) {
    ThreeMonths();
    // Joins a row's cells with a bar after each, so empty cells stay visible and an amount in the
    // wrong column changes the text. The query wants the category before the department, the
    // reverse of this lambda's parameters.
    auto lines = [this](const std::string& department, const std::string& category) {
        TReportRows rows = LoadIncreaseDecreaseRows(*db_, {" ", "2003", "05", "07", category, department});
        std::vector<std::string> out;
        for (std::size_t r = 0; r < rows.Count(); ++r) {
            std::string line;
            for (const std::string& cell : rows.cells[r]) line += cell + "|";
            out.push_back(line);
        }
        return out;
    };
    // R1's increase, R2's depreciation change and the system's record for R5 have no line: just
    // purchases and sales are listed. The subtotal stands on the head row of its group, so it
    // comes before the lines it sums.
    EXPECT_EQ(lines("", ""), (std::vector<std::string>{
                                 "||1增加方式||||24000|",
                                 "05|10|  1001直接购入|R4|资产R4||24000|",
                                 "||2减少方式|||5000||",
                                 "06|20|  2001出售|R5|资产R5|5000||",
                                 "||合计|||5000|24000|"}));
    // 0201 is under 02: R4 is there, R5 is not.
    EXPECT_EQ(lines("02", ""), (std::vector<std::string>{"||1增加方式||||24000|",
                                                         "05|10|  1001直接购入|R4|资产R4||24000|",
                                                         "||合计||||24000|"}));
    EXPECT_EQ(lines("", "02").size(), 5u);  // both are machines
    EXPECT_TRUE(lines("", "01").empty());
    EXPECT_TRUE(lines("0_", "").empty());
    // The count follows the same filters: May and June for department 02 leave R4 alone, since R5
    // belongs to 01. A typed % as category is taken as a character and finds nothing.
    EXPECT_EQ(Scalar(IncreaseDecreaseCountSql({" ", "2003", "05", "06", "", "02"})), "1");
    EXPECT_EQ(Scalar(IncreaseDecreaseCountSql({" ", "2003", "06", "07", "%", ""})), "0");
}

// June's list: the values at the end of 2002 and of June as the books give them; without the
// switch the cards not depreciated in June are left out, with it they are listed too.
TEST_F(ReportScenario, AssetDepreciationListFollowsTheBooks) {
    ThreeMonths();
    for (bool all : {false, true})
        for (const auto& [department, category] :
             {std::pair<std::string, std::string>{"", ""}, {"02", ""}, {"", "01"}}) {
            SCOPED_TRACE(std::string(all ? "all " : "") + department + "/" + category);
            TReportRows rows = LoadAssetDepreciationListRows(
                *procedures_, {" ", "2003", "06", category, department, all});
            // The six sums share one order with `expected` and `columns`; a column moved in one of
            // them has to move in all three.
            double totals[6] = {0, 0, 0, 0, 0, 0};
            std::size_t r = 0;
            for (const std::string& gddm : Rows("select gddm from FA_Kp where bmdm like '" +
                                                department + "%' and lbdm like '" + category +
                                                "%' order by gddm")) {
                const TState june = StateOf(gddm, "200306");
                if (!june.shown) continue;
                const double month = Number("select isnull(zj06,0) from FA_Zjfp where gddm='" + gddm + "'");
                // Repeats the report's own rule for leaving cards out, so that r stays in step
                // with the loaded rows. Cards skipped here also stay out of the expected totals.
                if (!all && month == 0) continue;
                // R4 did not exist at the end of 2002, so its opening state is the default of
                // zeros, which is what the opening columns must show.
                const TState opening = StateOf(gddm, "200212");
                ASSERT_LT(r + 1, rows.Count());
                EXPECT_EQ(rows.At(r, "colgddm"), gddm);
                const double expected[6] = {opening.yz, june.yz, opening.ljzj, june.ljzj, month,
                                            june.yz - june.ljzj};
                const char* columns[6] = {"colyznc", "colyzqm", "colLjzjnc", "colLjzjqm", "colbyzj", "colymjz"};
                for (int i = 0; i < 6; ++i) {
                    EXPECT_NEAR(base::StrToFloat(rows.At(r, columns[i])), expected[i], 0.005)
                        << gddm << " " << columns[i];
                    totals[i] += expected[i];
                }
                ++r;
            }
            // By now r has moved past the last card, so it is the index of the total row, and any
            // surplus card row fails here.
            ASSERT_EQ(rows.Count(), r + 1);
            EXPECT_EQ(rows.At(r, "colzcmc"), "合计");
            const char* columns[6] = {"colyznc", "colyzqm", "colLjzjnc", "colLjzjqm", "colbyzj", "colymjz"};
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(base::StrToFloatDef(rows.At(r, columns[i]), 0), totals[i], 0.005) << columns[i];
        }
    // R5, sold in June, is not depreciated in June: listed only with the switch.
    TReportRows without = LoadAssetDepreciationListRows(*procedures_, {" ", "2003", "06", "", "", false});
    TReportRows with = LoadAssetDepreciationListRows(*procedures_, {" ", "2003", "06", "", "", true});
    EXPECT_EQ(with.Count(), without.Count() + 1);
}

// July's accrual detail: June's basis and changes (R1 +3000, R5 sold) beside July's, for the
// company and a department; without the switch the cards not depreciated in July are left out.
TEST_F(ReportScenario, AccrualDetailFollowsTheBooks) {
    ThreeMonths();
    // The month before January belongs to the year before, so taking 1 from the number would not
    // do.
    EXPECT_EQ(MonthBefore("200301"), "200212");
    TReportRows rows = LoadAccrualDetailRows(*procedures_, *db_, {" ", "2003", "07", "", "", true, 6});
    std::map<std::string, std::size_t> at;
    for (std::size_t r = 0; r + 1 < rows.Count(); ++r) at[rows.At(r, "colgddm")] = r;
    ASSERT_EQ(at.size(), 4u);  // R5 left in June
    double yz = 0, yzj = 0;
    for (const auto& [gddm, r] : at) {
        SCOPED_TRACE(gddm);
        const TState june = StateOf(gddm, "200306"), july = StateOf(gddm, "200307");
        const double zj06 = Number("select zj06 from FA_Zjfp where gddm='" + gddm + "'");
        const double zj07 = Number("select zj07 from FA_Zjfp where gddm='" + gddm + "'");
        EXPECT_NEAR(base::StrToFloat(rows.At(r, "Colsyjtyz")), june.yz, 0.005);
        EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "Colsyjtzje"), 0), zj06, 0.005);
        EXPECT_NEAR(base::StrToFloat(rows.At(r, "Colbyjtyz")), july.yz, 0.005);
        EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "Colbyjtzje"), 0), zj07, 0.005);
        EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "ColLjzj"), 0), july.ljzj, 0.005);
        EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "Colymjz"), 0), july.yz - july.ljzj, 0.005);
        yz += july.yz;
        yzj += zj07;
    }
    // The increase is dated June yet appears in July's report, because this report shows the
    // changes of the month before the one asked for.
    EXPECT_EQ(rows.At(at["R1"], "Colyzzj"), "3000");
    EXPECT_EQ(rows.At(at["R1"], "colbyzjl"),
              base::FloatToStrF(Number("select zjl07 from FA_Zjfp where gddm='R1'"), base::ffFixed, 18, 6));
    const std::size_t total = rows.Count() - 1;
    EXPECT_EQ(rows.At(total, "Colzcmc"), "本月合计");
    EXPECT_NEAR(base::StrToFloat(rows.At(total, "Colbyjtyz")), yz, 0.005);
    EXPECT_NEAR(base::StrToFloat(rows.At(total, "Colbyjtzje")), yzj, 0.005);
    // Rates are not added up, so the total row has 0 in the rate column while the amounts beside
    // it are summed.
    EXPECT_EQ(rows.At(total, "colbyzjl"), "0");
    // June: R5's sale in the month before is a decrease; June lists it too, not depreciated.
    TReportRows june = LoadAccrualDetailRows(*procedures_, *db_, {" ", "2003", "06", "", "02", true, 6});
    std::vector<std::string> codes;
    for (std::size_t r = 0; r + 1 < june.Count(); ++r) codes.push_back(june.At(r, "colgddm"));
    EXPECT_EQ(codes, (std::vector<std::string>{"R2", "R3", "R4"}));
    EXPECT_EQ(june.At(2, "Colyzzj"), "24000");  // R4 bought in May
    TReportRows depreciated = LoadAccrualDetailRows(*procedures_, *db_, {" ", "2003", "06", "", "", false, 6});
    TReportRows every = LoadAccrualDetailRows(*procedures_, *db_, {" ", "2003", "06", "", "", true, 6});
    EXPECT_EQ(every.Count(), depreciated.Count() + 1);  // R5, sold in June
}

// A change content of the month before that is no number stops the load; it never counts as 0.
TEST_F(ReportScenario, AccrualDetailRefusesAChangeContentThatIsNoNumber) {
    ThreeMonths();
    // Record 2 is R1's increase in June, the month whose changes July's report reads. The column
    // holds text, so the database accepts the words and the failure comes when the content is
    // turned into a number.
    Sql("update FA_Bdd set bdhnr='一万五' where bddbh=2");
    EXPECT_THROW(LoadAccrualDetailRows(*procedures_, *db_, {" ", "2003", "07", "", "", true, 6}),
                 base::EConvertError);
    EXPECT_THROW(LoadAccrualDetailRowsByCard(*procedures_, *db_, {" ", "2003", "07", "", "", true, 6}),
                 base::EConvertError);
}

// May to July: the opening is April's end, each month's total row closes on the books' state
// at that month's end, each change row moves the balance by its own amount.
TEST_F(ReportScenario, CategoryLedgerBalancesFollowTheBooksMonthToMonth) {
    ThreeMonths();
    TCategoryLedgerQuery query{" ", "2003", "05", "07", "", "", false};
    EXPECT_EQ(CountCategoryLedgerCards(*db_, query), 4);
    const TReportRows rows = LoadCategoryDetailRows(*db_, *procedures_, query);
    ASSERT_FALSE(rows.Empty());
    EXPECT_EQ(rows.At(0, "Colzy"), "上月结转");
    // April's end leaves out R4, which starts in May: 12000 + 24000 + 6000 + 5000 = 47000.
    EXPECT_NEAR(base::StrToFloat(rows.At(0, "Colyzy")), Sum("200304").yz, 0.005);
    EXPECT_NEAR(base::StrToFloat(rows.At(0, "Colljzjy")), Sum("200304").ljzj, 0.005);
    std::vector<std::string> summaries;
    for (std::size_t r = 1; r < rows.Count(); ++r) {
        summaries.push_back(rows.At(r, "Colmonth") + rows.At(r, "Colzy"));
        if (rows.At(r, "Colzy") != "本月合计") continue;
        const TState end = Sum("2003" + rows.At(r, "Colmonth"));
        SCOPED_TRACE(rows.At(r, "Colmonth"));
        EXPECT_NEAR(base::StrToFloat(rows.At(r, "Colyzy")), end.yz, 0.005);
        EXPECT_NEAR(base::StrToFloat(rows.At(r, "Colljzjy")), end.ljzj, 0.005);
        EXPECT_NEAR(base::StrToFloat(rows.At(r, "Coljz")), end.yz - end.ljzj, 0.005);
    }
    // Within a month the changes come in the order of their records, then the depreciation, then
    // the total. June has one line each for R1, R2 and R5, and none for the system's record. R3
    // has no changes and so no line of its own.
    EXPECT_EQ(summaries, (std::vector<std::string>{"05新增资产", "05计提折旧", "05本月合计",
                                                   "06原值变动", "06累计折旧变动", "06注销资产",
                                                   "06计提折旧", "06本月合计", "07计提折旧",
                                                   "07本月合计"}));
    // A department's subtree: 02 with 0201.
    query.department = "02";
    const TReportRows works = LoadCategoryDetailRows(*db_, *procedures_, query);
    // The subtree opens at 24000 + 6000 = 30000 and ends at 54000 with R4. The last row is read by
    // position, so index 9 has to remain the balance of the original value.
    EXPECT_NEAR(base::StrToFloat(works.At(0, "Colyzy")), Sum("200304", "02").yz, 0.005);
    EXPECT_NEAR(base::StrToFloat(works.cells.back()[9]), Sum("200307", "02").yz, 0.005);
}

// One card at a time over May to July: the carry-forward is the card's state at April's end,
// each month's total closes on the books' state at the month's end, and the month's sums are
// the card's changes and FA_ZJFP's depreciation of the month.
TEST_F(ReportScenario, BusinessLedgerFollowsEachCardMonthToMonth) {
    ThreeMonths();
    struct {
        const char* gddm;
        std::vector<std::string> lines;
    } cases[] = {
        {"R1", {"05上月结转", "05计提折旧", "05本期合计", "06原值增加", "06计提折旧",
                            "06本期合计", "07计提折旧", "07本期合计"}},
        {"R2", {"05上月结转", "05计提折旧", "05本期合计", "06累计折旧增加",
                            "06计提折旧", "06本期合计", "07计提折旧", "07本期合计"}},
        // Started on 10 May: the rows begin in May with nothing carried forward.
        {"R4", {"05上月结转", "05新增资产", "05计提折旧", "05本期合计",
                            "06计提折旧", "06本期合计", "07计提折旧", "07本期合计"}},
        // Sold in June: July is not shown, nor the system's own reduction record.
        {"R5", {"05上月结转", "05计提折旧", "05本期合计", "06注销资产",
                            "06计提折旧", "06本期合计"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gddm);
        const TBusinessLedgerQuery query{" ", c.gddm, "2003", "05", "07"};
        ASSERT_TRUE(BusinessLedgerHasLife(*db_, query));
        const TReportRows rows = LoadBusinessDetailRows(*db_, *procedures_, query);
        std::vector<std::string> lines;
        for (std::size_t r = 0; r < rows.Count(); ++r)
            lines.push_back(rows.At(r, "Colmonth") + rows.At(r, "Colzy"));
        EXPECT_EQ(lines, c.lines);
        const TState opening = StateOf(c.gddm, "200304");
        // The tolerance is half a unit of the fourth decimal, much tighter than the half cent used
        // for the other reports. A blank cell is read as 0, which is what R4's opening amounts to.
        EXPECT_NEAR(base::StrToFloatDef(rows.At(0, "Colyzy"), 0), opening.yz, 0.00005);
        EXPECT_NEAR(base::StrToFloatDef(rows.At(0, "Colljzjy"), 0), opening.ljzj, 0.00005);
        const std::string card = " where gddm='" + std::string(c.gddm) + "'";
        for (std::size_t r = 1; r < rows.Count(); ++r) {
            if (rows.At(r, "Colzy") != "本期合计") continue;
            const std::string mm = rows.At(r, "Colmonth"), ym = "2003" + mm;
            SCOPED_TRACE(mm);
            const std::string month = card + " and left(bdrq,6)='" + ym + "' and ysh='1'";
            // Purchases and increases both count as added value: 24000 for R4 in May, 3000 for R1
            // in June.
            const double added = Number("select isnull(sum(convert(float,bdhnr)-convert(float,"
                                        "bdqnr)),0) from FA_Bdd" + month + " and bdlx in ('1','Z')");
            const double booked = Number("select isnull(sum(zj" + mm + "),0) from FA_Zjfp" + card +
                                         " and kjnd='2003'");
            // A manual change of the accumulated depreciation shares the column with the month's
            // booking. For R2 in June it is 692 - 192 = 500 on top of zj06.
            const double raised = Number("select isnull(sum(convert(float,bdhnr)-convert(float,"
                                         "bdqnr)),0) from FA_Bdd" + month +
                                         " and bdlx='L' and bmyy<>'资产减少(系统)'");
            EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "Colyzj"), 0), added, 0.00005);
            EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "Colljzjd"), 0), booked + raised, 0.00005);
            // A card that is not written off has no date here, so the comparison fails and the
            // normal check below runs. For R5 in June the two reduction columns are checked
            // instead, and the balance must be printed as "0.00".
            if (ym == Scalar("select left(zxrq,6) from FA_Kp" + card)) {
                // The write-off takes the card's value and its present depreciation away.
                EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "Colyzd"), 0), 5000, 0.00005);
                EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "ColLjzjj"), 0),
                            Number("select ljzj from FA_Kp" + card), 0.00005);
                EXPECT_EQ(rows.At(r, "Colyzy"), "0.00");
                continue;
            }
            const TState end = StateOf(c.gddm, ym);
            EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "Colyzy"), 0), end.yz, 0.00005);
            EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "Colljzjy"), 0), end.ljzj, 0.00005);
            EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "Coljz"), 0), end.yz - end.ljzj, 0.00005);
        }
    }
    // The change lines carry their document, day and voucher.
    const TReportRows r1 = LoadBusinessDetailRows(*db_, *procedures_, {" ", "R1", "2003", "06", "06"});
    ASSERT_EQ(r1.Count(), 4u);
    EXPECT_EQ(r1.At(0, "Colzy"), "上月结转");
    EXPECT_EQ(r1.At(1, "Colday"), "05");
    EXPECT_EQ(r1.At(1, "Colywdh"), "2");
    EXPECT_EQ(r1.At(1, "Colyzj"), "3000");
    EXPECT_EQ(r1.At(1, "Colyzy"), "15000");
    // The depreciation line belongs to the month as a whole and has no day. It leaves the original
    // value as the change line before it set it.
    EXPECT_EQ(r1.At(2, "Colday"), "");
    EXPECT_EQ(r1.At(2, "Colyzy"), r1.At(1, "Colyzy"));
}

TEST_F(ReportScenario, BusinessLedgerHeaderLifeAndQuotedCodes) {
    ThreeMonths();
    // The header reads the card as it stands now, so the original value is 15000 after June's
    // increase although the start date is still that of 2001.
    const TAssetHeader h = LoadAssetHeader(*db_, " ", "R1");
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.name, "资产R1");
    EXPECT_EQ(h.department, "行政部");
    EXPECT_EQ(h.year + h.month + h.day, "20010101");
    EXPECT_EQ(h.usage, "在用");
    EXPECT_EQ(h.method, "平均年限法一");
    EXPECT_EQ(base::StrToFloat(h.originalValue), 15000);
    EXPECT_EQ(base::StrToFloat(h.salvage), Number("select jcz from FA_Kp where gddm='R1'"));
    EXPECT_FALSE(LoadAssetHeader(*db_, " ", "R9").found);
    // A card counts if its life touches the span at all, with both end months included: R5, sold
    // in June, is found for 06 to 07, and R4, started in May, for 04 to 05.
    struct {
        const char* gddm;
        const char *from, *to;
        bool life;
    } spans[] = {{"R5", "07", "07", false},  // written off before the span
                 {"R5", "06", "07", true},   {"R4", "04", "04", false},  // started after it
                 {"R4", "04", "05", true},   {"R1", "01", "12", true}};
    for (const auto& s : spans)
        EXPECT_EQ(BusinessLedgerHasLife(*db_, {" ", s.gddm, "2003", s.from, s.to}), s.life)
            << s.gddm << " " << s.from << "-" << s.to;
    // A typed code is a literal: its quote and wildcards match nothing.
    for (const char* code : {"R'1", "R%", "R_"}) {
        EXPECT_FALSE(BusinessLedgerCardExists(*db_, " ", code)) << code;
        EXPECT_FALSE(BusinessLedgerHasLife(*db_, {" ", code, "2003", "05", "07"})) << code;
    }
    EXPECT_TRUE(BusinessLedgerCardExists(*db_, " ", "R1"));
    // A zero change of the accumulated depreciation shows as its decrease; the month without a
    // FA_ZJFP row still closes with its total.
    Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 9, 'R1', 'L', '100', '100', '调整', '20040105', 'x', '0', '1')");
    const TReportRows next = LoadBusinessDetailRows(*db_, *procedures_, {" ", "R1", "2004", "01", "01"});
    // The carry-forward, the zero change and the month's total; there is no depreciation line, as
    // nothing is booked for 2004. The first month of a year is opened with the year's label
    // instead of the month's. The zero is written as "0" on its own line but left blank in the
    // total.
    ASSERT_EQ(next.Count(), 3u);
    EXPECT_EQ(next.At(0, "Colzy"), "上年结转");
    EXPECT_EQ(next.At(1, "Colzy"), "累计折旧减少");
    EXPECT_EQ(next.At(1, "ColLjzjj"), "0");
    EXPECT_EQ(next.At(2, "Colzy"), "本期合计");
    EXPECT_EQ(next.At(2, "ColLjzjj"), "");
    EXPECT_EQ(next.At(2, "Colyzy"), next.At(1, "Colyzy"));
}

// Works on the cards as inserted, before any run or sale. The comparison uses year and month
// alone, so R4, which starts on 10 May, already counts for "200305" and makes five. "200012" lies
// before the first start and gives 0.
TEST_F(ReportScenario, UsageCountAsksTheStartOfUse) {
    EXPECT_EQ(UsageStatisticsCountSql(" ", "200305", false),
              "select count(gddm) sl from FA_KP where gsdm=' ' and substring(ksrq,1,6)<='200305'");
    EXPECT_EQ(Scalar(UsageStatisticsCountSql(" ", "200012", false)), "0");
    EXPECT_EQ(Scalar(UsageStatisticsCountSql(" ", "200305", false)), "5");
}

}  // namespace
