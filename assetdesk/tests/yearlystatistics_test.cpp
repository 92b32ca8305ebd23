// The yearly category statistics over the three months of the scenario: every category's
// opening and closing against the cards' states worked out from the books, the period's
// depreciation against the months' depreciation, and opening + increases - decreases =
// closing; the group form over two companies of the same books.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/reports/rows/yearlystatistics.h"
#include "assetdesk/tests/threemonthscenario.h"
#include "platform/base/conversions.h"

namespace assetdesk::testing {
namespace {

TEST(YearlyPeriods, FollowTheSetsFirstMonthAndTheBusinessMonth) {
    // The expected from is the opening month, the one before the first month counted, and 0 stands
    // for the end of the December before. Books started in March 2005 give 2 for that year, a
    // start in May 2003 gives 4, and a year after the starting one opens at 0. The end is 12 for a
    // past year and the business month, here 8, for the current one.
    const struct {
        const char *year, *start, *business;
        int from, to;
        const char* refusal;
    } cases[] = {
        {"2005", "20050301", "20050815", 2, 8, ""},
        {"2005", "20050301", "20050320", 2, 3, ""},
        {"2004", "20030501", "20050815", 0, 12, ""},
        {"2005", "20030501", "20050815", 0, 8, ""},
        {"2003", "20030501", "20050815", 4, 12, ""},
        {"2002", "20030501", "20050815", 0, 0, "选择的期间年度在帐套起用年度之前，没有数据。"},
        {"2006", "20030501", "20050815", 0, 0, "选择的期间年度在当前业务年度之后，没有数据。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.start + " " + c.business);
        const TYearlyPeriodChoice choice = ChooseYearlyPeriod(c.year, c.start, c.business);
        EXPECT_EQ(choice.refusal, c.refusal);
        // A refused year has no period to compare, so the zeros in its row are only fillers.
        if (*c.refusal) continue;
        ASSERT_TRUE(choice.period);
        EXPECT_EQ(choice.period->startMonth, c.from);
        EXPECT_EQ(choice.period->endMonth, c.to);
    }
    // Here the caller names the closing month, so June 2005 gives 0 to 6. A month outside the
    // books within a valid year also gets a month to fall back to: September 2005 goes back to 08,
    // March 2003 forward to 05. Month 13 and a year that is refused as a whole get none.
    const struct {
        const char* year;
        int month, from, to;
        const char *refusal, *reset;
    } group[] = {
        {"2005", 6, 0, 6, "", ""},
        {"2004", 6, 0, 6, "", ""},
        {"2003", 12, 4, 12, "", ""},
        {"2005", 9, 0, 0, "选择的期间在当前业务日期之后。", "08"},
        {"2003", 3, 0, 0, "选择的期间在帐套启用日期之前。", "05"},
        {"2004", 13, 0, 0, "输入数据非法！", ""},
        {"2006", 1, 0, 0, "选择的期间年度在当前业务年度之后，没有数据。", ""},
    };
    for (const auto& c : group) {
        SCOPED_TRACE(std::string(c.year) + " " + std::to_string(c.month));
        const TGroupYearlyPeriodChoice choice = ChooseGroupYearlyPeriod(c.year, c.month, "20030501", "20050815");
        EXPECT_EQ(choice.refusal, c.refusal);
        EXPECT_EQ(choice.resetMonth, c.reset);
        if (*c.refusal) continue;
        ASSERT_TRUE(choice.period);
        EXPECT_EQ(choice.period->startMonth, c.from);
        EXPECT_EQ(choice.period->endMonth, c.to);
    }
    // The scheme gives the length of each level, so full codes end at 2, 3, 4 and 6 characters. A
    // full-length code has no deeper level and keeps 6.
    EXPECT_EQ(CodeFullLength("2-1-1-2"), 6);
    EXPECT_EQ(ChildCodeLength("2-1-1-2", "01"), 3);
    EXPECT_EQ(ChildCodeLength("2-1-1-2", "0101"), 6);
    EXPECT_EQ(ChildCodeLength("2-1-1-2", "010101"), 6);
}

// Works out the expected figures from the scenario's card states, so that the statistics are
// compared with sums made apart from their own loading.
class YearlyStatistics : public ThreeMonthScenario {
protected:
    // yz and ljzj are balances at the month's end, while yzj is the depreciation of that one month
    // and has to be added up over a period.
    struct TSum {
        double yz = 0, ljzj = 0, yzj = 0;
    };
    // The cards' states at the end of a month within a category's subtree.
    TSum SumOf(const std::string& ym, const std::string& category) {
        TSum s;
        // The code is matched as a prefix, so a card in 0101 counts in both 01 and 0101. Sums of a
        // parent and its child must therefore never be added together.
        for (const TState& c : States(ym))
            if (c.shown && c.lbdm.compare(0, category.size(), category) == 0) {
                s.yz += c.yz;
                s.ljzj += c.ljzj;
                s.yzj += c.yzj;
            }
        return s;
    }
    // A cell that holds no number, such as an empty one, reads as 0.
    static double Cell(const TReportRows& rows, std::size_t r, const char* column) {
        return base::StrToFloatDef(rows.At(r, column), 0);
    }
    // The year is fixed at 2003 and the month padded to two digits, so 4 gives 200304. Month 0 has
    // no state here.
    static std::string Month(int m) { return std::string("2003") + (m < 10 ? "0" : "") + std::to_string(m); }
    // The order matters: moved is read by the same row index, and entries 0 and 2 are the two top
    // categories.
    const std::vector<TCodeName> categories = {{"01", "房屋"}, {"0101", "办公楼"}, {"02", "机器"}, {"0201", "车床"}};
};

TEST_F(YearlyStatistics, EveryCategoryGoesFromItsOpeningToItsClosingThroughTheYearsChanges) {
    ThreeMonths();
    // The increases and decreases the scenario's changes make: S01 up 3000 and S06 moved from
    // 01 into 0101; S07 added to 0201 in May; S02 down 2000 and S08 sold in 02.
    const struct {
        // A move between 01 and 0101 stays inside 01's subtree, so it raises 0101 alone: 01 shows
        // 3000 where 0101 shows 11000. An addition to 0201 shows in its parent 02 as well.
        const char* code;
        double yzzj, yzjs;
    } moved[] = {{"01", 3000, 0}, {"0101", 11000, 0}, {"02", 24000, 8000}, {"0201", 24000, 0}};
    // A period that opens in May counts May's business once: in the opening.
    for (const int opening : {4, 5}) {
        SCOPED_TRACE("opening " + Month(opening));
        const TYearlyStatistics data =
            TYearlyStatistics::Load(*db_, *procedures_, {" ", "2003", {opening, 7}, false, false});
        const TReportRows rows = data.Rows(categories, false);
        // Stops the test here if rows are missing, since the loop reads moved by row number.
        ASSERT_EQ(rows.Count(), categories.size());
        for (std::size_t r = 0; r < rows.Count(); ++r) {
            const std::string code = rows.At(r, "lbdm");
            SCOPED_TRACE(code);
            const TSum start = SumOf(Month(opening), code), end = SumOf("200307", code);
            EXPECT_NEAR(Cell(rows, r, "ncyz"), start.yz, 0.005);
            EXPECT_NEAR(Cell(rows, r, "ncljzj"), start.ljzj, 0.005);
            EXPECT_NEAR(Cell(rows, r, "nmyz"), end.yz, 0.005);
            EXPECT_NEAR(Cell(rows, r, "nmljzj"), end.ljzj, 0.005);
            double depreciation = 0;
            // The opening month's own depreciation is already in the opening balance, so the sum
            // starts a month later: May to July for opening 4, June and July for opening 5.
            for (int m = opening + 1; m <= 7; ++m) depreciation += SumOf(Month(m), code).yzj;
            EXPECT_NEAR(Cell(rows, r, "ZJ"), depreciation, 0.005);
            EXPECT_NEAR(Cell(rows, r, "nmjz"), end.yz - end.ljzj, 0.005);
            EXPECT_NEAR(Cell(rows, r, "ncyz") + Cell(rows, r, "YZZJ") - Cell(rows, r, "YZJS"), Cell(rows, r, "nmyz"), 0.005);
            EXPECT_NEAR(Cell(rows, r, "ncljzj") + Cell(rows, r, "LJZJZJ") - Cell(rows, r, "LJZJJS"),
                        Cell(rows, r, "nmljzj"), 0.005);
            // The figures in moved include May's addition, which belongs to the opening when the
            // period starts from 5.
            if (opening == 4) {
                EXPECT_NEAR(Cell(rows, r, "YZZJ"), moved[r].yzzj, 0.005);
                EXPECT_NEAR(Cell(rows, r, "YZJS"), moved[r].yzjs, 0.005);
            }
        }
        // Only the top categories are listed, because 01 already holds 0101 and a total over all
        // four would count cards twice. The flag true adds the total as a third row.
        const TReportRows top = data.Rows({categories[0], categories[2]}, true);
        ASSERT_EQ(top.Count(), 3u);
        EXPECT_EQ(top.At(2, "lbdm"), "    合计");
        for (const char* column : {"ncyz", "YZZJ", "YZJS", "nmyz", "ncljzj", "LJZJZJ", "LJZJJS", "nmljzj", "ZJ", "nmjz"})
            EXPECT_NEAR(Cell(top, 2, column), Cell(top, 0, column) + Cell(top, 1, column), 0.005) << column;
    }
}

// A card sold in the December before is not in a year's opening that starts with December.
TEST_F(YearlyStatistics, AnOpeningFromTheDecemberBeforeLeavesOutTheCardsSoldThatMonth) {
    ThreeMonths();
    Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, jz, yjnx, yynx, yyyf, "
        "bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx, zxrq, zjfs) values (' ', 99, 'S20', "
        "'02', '机器', '旧车', 2, 9000, 3000, 360, 0.04, 6000, 10, 24, 24, '01', '行政部', '01', '行政部', '11', '在用', "
        "'20010101', '20010101', '李', '2', '1', '1', '20021215', '直接购入')");
    // The change record takes the value from 9000 to 0 on the same day as the zxrq of the card
    // row.
    Change("S20", '2', "9000", "0", "出售", "20021215");
    const TYearlyStatistics data = TYearlyStatistics::Load(*db_, *procedures_, {" ", "2003", {0, 7}, false, false});
    const TReportRows rows = data.Rows({{"02", "机器"}}, false);
    ASSERT_EQ(rows.Count(), 1u);
    // A sale counted on only one side, in the opening or in the decreases, would put this balance
    // out by 9000.
    EXPECT_NEAR(Cell(rows, 0, "ncyz") + Cell(rows, 0, "YZZJ") - Cell(rows, 0, "YZJS"), Cell(rows, 0, "nmyz"), 0.005);
    EXPECT_NEAR(Cell(rows, 0, "ncyz"), SumOf("200304", "02").yz, 0.005) << "nothing moved in 02 before May";
}

// The group form: a second company with the same books, its category 02 named otherwise, gives
// each category one row with twice the figures.
TEST_F(YearlyStatistics, TheGroupCountsEachCompanysCardsOnceUnderOneRowACode) {
    // The books must be finished before they are copied, or the second company would lack the
    // months' changes.
    ThreeMonths();
    for (const char* table : {"FA_Kp", "FA_Bdd", "FA_Zjfp", "FA_Gdlb"})
        Sql(std::string("select * into #copy from ") + table + " where gsdm=' '\nupdate #copy set gsdm='B'\n"
            "insert into " + table + " select * from #copy\ndrop table #copy");
    // With the names differing, grouping by name as well as code would list 02 twice and give
    // three rows below instead of two.
    Sql("update FA_Gdlb set lbmc='设备' where gsdm='B' and lbdm='02'");
    const TYearlyStatistics one = TYearlyStatistics::Load(*db_, *procedures_, {" ", "2003", {4, 7}, false, false});
    const TYearlyStatistics both = TYearlyStatistics::Load(*db_, *procedures_, {"", "2003", {4, 7}, true, false});
    const std::vector<TCodeName> listed = LoadCodeList(*db_, YearlyCategoryListSql("", 2, "", true, false));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].code, "02");
    const TReportRows single = one.Rows(categories, false), group = both.Rows(categories, false);
    // Matching cards to categories by code without the company would meet both companies' rows and
    // give four times the figures instead of twice.
    for (std::size_t r = 0; r < categories.size(); ++r)
        for (const char* column : {"ncyz", "YZZJ", "YZJS", "nmyz", "ncljzj", "LJZJZJ", "LJZJJS", "nmljzj", "ZJ", "nmjz"})
            EXPECT_NEAR(Cell(group, r, column), 2 * Cell(single, r, column), 0.005) << categories[r].code << " " << column;
}

}  // namespace
}  // namespace assetdesk::testing
