/*
 * Runs whole forecasts against a test account set and checks the work rows, the messages and the
 * report lines built from them. Each test fills FA_Kp first, because Run copies the cards into the
 * session's work table and later steps read that copy through ReadWorkRows. The fixture's
 * database, session and list of shown messages reach the forecast through CardContext. Expected
 * figures are worked out beside the checks, month by month where the rate changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "assetdesk/forecast/depreciationforecast.h"
#include "assetdesk/forecast/forecastreportlines.h"
#include "assetdesk/monthend/tests/monthfixture.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::MonthTest;
using assetdesk::testing::TFailOn;

// Rounds to two decimals, halves away from zero: 10520 / 101 = 104.158 becomes 104.16. The monthly
// amounts are rounded before they are summed, so twelve months of C3 add 12 x 104.16 and not 12 x
// 104.158.
double R2(double x) { return std::round(x * 100) / 100; }

class DepreciationForecastTest : public MonthTest {
protected:
    // The columns in which the test cards differ; Insert fills the others. The table in
    // InsertCards sets these by position, so a field added or moved here shifts the values in its
    // rows.
    struct Card {
        const char* gddm;
        int zjff;
        double yz, ljzj, jcz;
        int yjnx, yyyf;
        double yzje, yzjl;
        const char* bmdm;
        const char* lbdm;
        const char* zkdm;
        const char* ysh;
        const char* ksrq;
        const char* jsfs;
    };
    // Writes one card with a fresh kpbh. The salvage rate is derived as jcz / yz, so yz must not
    // be zero, and jz as yz - ljzj. Every card starts with 12 months in use and an entry date
    // equal to its start of use; only method 4 gets a workload, 10000 in total with 2000 used.
    void Insert(const Card& c) {
        Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
            "jz, yjnx, yynx, yyyf, yzje, yzjl, gzzl, ljgzl, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, "
            "lrr, bzpz, ysh, yzx, jsfs, zjfs) values (' ', " + std::to_string(++kpbh_) + ", '" +
            c.gddm + "', '" + c.lbdm + "', 'x', '名" + c.gddm + "', " + std::to_string(c.zjff) +
            ", " + base::FloatToStr(c.yz) + ", " + base::FloatToStr(c.ljzj) + ", " +
            base::FloatToStr(c.jcz) + ", " + base::FloatToStr(c.jcz / c.yz) + ", " +
            base::FloatToStr(c.yz - c.ljzj) + ", " + std::to_string(c.yjnx) + ", 12, " +
            std::to_string(c.yyyf) + ", " + base::FloatToStr(c.yzje) + ", " +
            base::FloatToStr(c.yzjl) + ", " + (c.zjff == 4 ? "10000, 2000" : "0, 0") + ", '" +
            c.bmdm + "', 'x', '" + c.zkdm + "', 'x', '" + c.ksrq + "', '" + c.ksrq +
            "', 'x', '0', '" + c.ysh + "', '0', '" + c.jsfs + "', '')");
    }
    // C2 to C6 cover the methods their digits name. CE is 220 short of full depreciation, CN comes
    // into use after the first forecast month, and M1, NA, ST and GO each have one property that
    // keeps them from being depreciated. Several tests rely on these figures and on the order by
    // code within a department.
    void InsertCards() {
        const Card cards[] = {
            {"C2", 2, 12000, 1000, 480, 10, 20, 0, 0, "01", "01", "11", "1", "20010101", ""},
            {"C3", 3, 12000, 1000, 480, 10, 20, 0, 0, "01", "02", "11", "1", "20010101", ""},
            {"C4", 4, 12000, 1000, 480, 10, 20, 0, 0, "02", "02", "11", "1", "20010101", ""},
            {"C5", 5, 10000, 2000, 400, 5, 6, 0, 0, "02", "01", "11", "1", "20010101", ""},
            {"C6", 6, 10000, 2000, 400, 5, 34, 300, 0.03, "02", "02", "11", "1", "20010101", ""},
            {"CE", 2, 12000, 11300, 480, 10, 100, 96, 0.008, "01", "01", "11", "1", "20010101",
             ""},
            {"CN", 2, 12000, 0, 480, 10, 0, 0, 0, "01", "01", "11", "1", "20030815", ""},
            {"M1", 1, 5000, 0, 200, 10, 0, 0, 0, "01", "01", "11", "1", "20010101", ""},
            {"NA", 2, 5000, 0, 200, 10, 0, 0, 0, "01", "01", "11", "0", "20010101", ""},
            {"ST", 2, 5000, 0, 200, 10, 0, 0, 0, "01", "01", "12", "1", "20010101", ""},
            {"GO", 2, 5000, 0, 200, 10, 0, 0, 0, "01", "01", "11", "1", "20010101", "201"},
        };
        for (const auto& c : cards) Insert(c);
        // Marks every category as depreciating and gives C4 its workload for June 2003, the start
        // month; the forecast uses these 100 units again in each later month.
        Sql("update FA_Gdlb set jtss='1'\n"
            "insert into FA_Gzl (gsdm, gddm, gzdw, kjnd, gzl06) values (' ', 'C4', '小时', '2003', "
            "100)");
    }
    // Collects the messages in `shown` instead of opening boxes, so a test can check that a run
    // was silent or what it said.
    TCardContext CardContext(ICardDatabase& db) {
        return {db, session, [this](const TCardMessage& m) { shown.push_back(m.text); }};
    }
    // Looking up a missing code with [] yields an empty row whose zeros could pass for an
    // unchanged card, so check the number of rows before the figures.
    std::map<std::string, TForecastRow> ByCode(const std::vector<TForecastRow>& rows) {
        std::map<std::string, TForecastRow> out;
        for (const auto& r : rows) out[r.gddm] = r;
        return out;
    }
    int kpbh_ = 0;
};

// Twelve months from June 2003, each card's figures against a month-by-month calculation of
// its own method done here.
TEST_F(DepreciationForecastTest, TwelveMonthsOfEveryMethod) {
    InsertCards();
    // The settings are 4 decimals for rates, 6 for month rates, and no taking of the whole rest in
    // the last month.
    TDepreciationForecast forecast(CardContext(*db_), {4, 6, false});
    ASSERT_EQ(forecast.StartPeriod(), "200306");
    ASSERT_EQ(forecast.Run("200306", "200405"), TForecastOutcome::Completed);
    EXPECT_EQ(forecast.MonthsDone(), 12);
    EXPECT_TRUE(shown.empty());
    auto rows = ByCode(forecast.ReadWorkRows(false));
    EXPECT_EQ(rows.count("GO"), 0u);  // disposed of: not copied
    // Eleven cards inserted, less GO.
    ASSERT_EQ(rows.size(), 10u);

    // 2: 0.96 / 120 = 0.008 of 12000 every month.
    EXPECT_DOUBLE_EQ(rows["C2"].ljzj, 1000 + 12 * 96);
    // Both counters advance once a month: 20 + 12 depreciated, 12 + 12 in use.
    EXPECT_EQ(rows["C2"].yyyf, 32);
    EXPECT_EQ(rows["C2"].yynx, 24);
    // 3: the first month's (yz - ljzj - jcz) / 101 kept.
    EXPECT_NEAR(rows["C3"].ljzj, 1000 + 12 * R2(10520.0 / 101), 1e-6);
    // 4: 100 units a month at (yz - ljzj - jcz) / (gzzl - (ljgzl - 100)), 4 decimals.
    const double perUnit = std::round(10520.0 / 8100 * 10000) / 10000;
    // 10520 / 8100 rounds to 1.2988, or 129.88 a month. The next month's 10390.12 / 8000 rounds to
    // the same rate, which is why one rate can stand for all twelve months here.
    EXPECT_NEAR(rows["C4"].ljzj, 1000 + 12 * R2(100 * perUnit), 1e-6);
    EXPECT_DOUBLE_EQ(rows["C4"].ljgzl, 3200);
    // 5: the years' digits, the rate changing after the card's 12th month.
    double ljzj5 = 2000;
    for (int yyyf = 6; yyyf < 18; ++yyyf) {
        // The integer division gives whole years. Months 6 to 11 use digit 5, 10 / 360 = 0.027778
        // and 266.67 a month; months 12 to 17 use digit 4, 8 / 360 = 0.022222 and 213.33. The sum
        // ends at 4880.
        const double rate = std::round(2.0 * (5 - yyyf / 12) / 360 * 1e6) / 1e6;
        ljzj5 = R2(ljzj5 + R2(9600 * rate));
    }
    EXPECT_NEAR(rows["C5"].ljzj, ljzj5, 1e-6);
    // 6: the stored 300 for two months, then the rest over 24 months, kept.
    const double straight = R2((10000 - 2600 - 400) / 24.0);
    // At 34 and 35 months depreciated, 26 and 25 of the 60 are left; at 36 it is 24, and 7000 / 24
    // = 291.67 then holds for the remaining ten months.
    EXPECT_NEAR(rows["C6"].ljzj, 2600 + 10 * straight, 1e-6);
    EXPECT_DOUBLE_EQ(rows["C6"].yzje, straight);
    // Near its end: 96, 96, then the rest 28; it stops counting months once depreciated.
    EXPECT_DOUBLE_EQ(rows["CE"].ljzj, 11520);
    EXPECT_DOUBLE_EQ(rows["CE"].jz, 480);
    // Three months carry an amount, yet yyyf rises only from 100 to 102.
    EXPECT_EQ(rows["CE"].yyyf, 102);
    // Put into use in August: depreciated from September, nine months.
    EXPECT_DOUBLE_EQ(rows["CN"].ljzj, 9 * 96);
    // Method 1, unaudited, a stopped state: copied, never changed.
    for (const char* code : {"M1", "NA", "ST"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(rows[code].ljzj, 0);
        EXPECT_EQ(rows[code].yzje, 0);
    }
    EXPECT_EQ(forecast.ReadWorkRows(true).size(), 9u);
    // The books are only read.
    EXPECT_EQ(Scalar("select ljzj from FA_Kp where gddm='C2'"), "1000");
}

// The work table is the session's: a second operator's forecast, run meanwhile to another
// month, neither sees nor changes the first one's rows.
TEST_F(DepreciationForecastTest, EachSessionHasItsOwnWorkTable) {
    InsertCards();
    // A separate login to the same account set, so both forecasts read the same cards but hold
    // different sessions.
    acctserver::TFAQuery other;
    ASSERT_TRUE(other.NewLogin(testsupport::TempAccountSet::Database));
    ASSERT_TRUE(other.CheckOperator("司马欧阳明", "pass"));
    InProcess otherRemote(other);
    TProviderCardDatabase otherDb(otherRemote);

    TDepreciationForecast first(CardContext(*db_), {4, 6, false});
    ASSERT_EQ(first.Run("200306", "200405"), TForecastOutcome::Completed);
    TDepreciationForecast second(CardContext(otherDb), {4, 6, false});
    ASSERT_EQ(second.Run("200306", "200306"), TForecastOutcome::Completed);

    // The first forecast is read only after the second has run; read earlier, it could not show
    // that its rows survived.
    EXPECT_DOUBLE_EQ(ByCode(first.ReadWorkRows(false))["C2"].ljzj, 1000 + 12 * 96);
    EXPECT_DOUBLE_EQ(ByCode(second.ReadWorkRows(false))["C2"].ljzj, 1000 + 96);
}

// A work table that cannot be built ends the forecast; the rows of the session's earlier
// forecast are gone rather than reported as this one's.
TEST_F(DepreciationForecastTest, FailedBuildStopsWithAMessage) {
    InsertCards();
    // Leaves a complete work table in this session, so that the failing run below has old rows it
    // could wrongly hand out.
    ASSERT_EQ(TDepreciationForecast(CardContext(*db_), {4, 6, false}).Run("200306", "200312"),
              TForecastOutcome::Completed);
    // Lets other statements through to the real database and fails the one that creates the work
    // table.
    TFailOn failing(*db_, "into #fa_yckp");
    TDepreciationForecast forecast(CardContext(failing), {4, 6, false});
    EXPECT_EQ(forecast.Run("200306", "200405"), TForecastOutcome::Failed);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "建立预测表不成功!injected failure");
    // Reading must throw: returning the rows up to 200312 would pass off the earlier run as this
    // one.
    EXPECT_THROW(forecast.ReadWorkRows(false), base::Exception);
}

// The operator's stop between cards ends the run without a report.
TEST_F(DepreciationForecastTest, StopEndsWithoutReport) {
    InsertCards();
    int cards = 0;
    TForecastHooks hooks;
    // Answers true only on the third call, so the run has to act on that one answer. The third
    // card still belongs to the first month, which is why no month counts as done.
    hooks.stopRequested = [&] { return ++cards == 3; };
    TDepreciationForecast forecast(CardContext(*db_), {4, 6, false}, hooks);
    EXPECT_EQ(forecast.Run("200306", "200405"), TForecastOutcome::Cancelled);
    EXPECT_EQ(forecast.MonthsDone(), 0);
}

// The report's lines are nested subtotals: 01 counts its sub-department 0101, a department
// without cards has no line, a card of a department in no list counts in the total only.
TEST_F(DepreciationForecastTest, ReportLinesNestBySubtree) {
    InsertCards();
    // Moves C2 down into 0101, adds the cardless department 03 and puts NA into 09, which has no
    // department record. This has to come before Run, which copies the codes.
    Sql("insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0101', '一科')\n"
        "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '03', '空部')\n"
        "update FA_Kp set bmdm='0101' where gddm='C2'\n"
        "update FA_Kp set bmdm='09' where gddm='NA'");
    TDepreciationForecast forecast(CardContext(*db_), {4, 6, false});
    ASSERT_EQ(forecast.Run("200306", "200405"), TForecastOutcome::Completed);
    const auto rows = forecast.ReadWorkRows(false);
    // Adds up a column straight from the rows, as a check independent of the report. An empty
    // prefix matches every row and so gives the grand total.
    auto sum = [&](const std::string& prefix, double TForecastRow::*column) {
        double s = 0;
        for (const auto& r : rows)
            if (r.bmdm.rfind(prefix, 0) == 0) s += r.*column;
        return s;
    };

    const auto lines = BuildForecastLines(rows, ReadForecastGroups(CardContext(*db_), true),
                                          "2-2", true, true);
    std::vector<std::string> labels;
    // Card lines have no label, so their asset code stands in for it and the whole order can be
    // compared at once.
    for (const auto& l : lines) labels.push_back(l.label.empty() ? "  · " + l.gddm : l.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"01行政部", "  · C3", "  · CE", "  · CN", "  · M1",
                                                "  · ST", "  0101一科", "  · C2", "02生产部",
                                                "  · C4", "  · C5", "  · C6", "合计"}));
    // Positions in the list above: 01 is followed by its five own cards, which puts 0101 at 6, and
    // its single card C2 puts 02 at 8.
    for (const auto& [index, prefix] : {std::pair{0, "01"}, {6, "0101"}, {8, "02"}}) {
        SCOPED_TRACE(prefix);
        EXPECT_NEAR(lines[index].yz, sum(prefix, &TForecastRow::yz), 1e-6);
        EXPECT_NEAR(lines[index].ljzj, sum(prefix, &TForecastRow::ljzj), 1e-6);
        EXPECT_NEAR(lines[index].yzje, sum(prefix, &TForecastRow::yzje), 1e-6);
        EXPECT_NEAR(lines[index].jz, sum(prefix, &TForecastRow::jz), 1e-6);
    }
    // Includes the 5000 of NA, which no group line holds.
    EXPECT_NEAR(lines.back().yz, sum("", &TForecastRow::yz), 1e-6);
    EXPECT_NEAR(lines.back().jz, sum("", &TForecastRow::yz) - sum("", &TForecastRow::ljzj), 1e-6);

    // Every card's category is in the list, so here, unlike by department, the two group lines add
    // up to the total.
    const auto byCategory = BuildForecastLines(
        rows, ReadForecastGroups(CardContext(*db_), false), "2-2", false, false);
    ASSERT_EQ(byCategory.size(), 3u);
    EXPECT_EQ(byCategory[0].label, "01房屋");
    EXPECT_EQ(byCategory[1].label, "02机器");
    EXPECT_NEAR(byCategory[0].yz + byCategory[1].yz, byCategory[2].yz, 1e-6);
}

}  // namespace
