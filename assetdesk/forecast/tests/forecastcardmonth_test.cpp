/*
 * Checks the computation of one card for one month without a database, then the checks and
 * arithmetic of forecast periods. A test builds a plain row, passes it to CardMonth with the
 * month, its workload and the rate and amount formulas, and compares the returned figures and
 * messages. The computation object remembers an "ignore all" answer, so whether calls share one
 * object matters to the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "assetdesk/forecast/forecastcardmonth.h"
#include "assetdesk/forecast/forecastmonths.h"

namespace {

using namespace assetdesk;

// The code is fixed as A1, which the expected messages quote. The salvage rate follows from jcz /
// yz, with a zero original value giving 0 instead of a division. Stored amounts, workload and
// increase way stay unset; tests that need them add them afterwards.
TForecastRow Card(int zjff, double yz, double ljzj, double jcz, int yjnx, int yyyf) {
    TForecastRow r;
    r.gddm = "A1";
    r.zjff = zjff;
    r.yz = yz;
    r.ljzj = ljzj;
    r.jcz = jcz;
    r.jczl = yz == 0 ? 0 : jcz / yz;
    r.yjnx = yjnx;
    r.yyyf = yyyf;
    return r;
}

// One row of the table: `takeRest` becomes the third setting, and a month that is not produced is
// expected to leave all three figures at 0.
struct MonthCase {
    const char* name;
    TForecastRow row;
    bool takeRest;
    bool produced;
    double rate, amount, accumulated;
};

// Each month worked out by hand from the card's figures (4 rate decimals, 6 month-rate ones).
TEST(ForecastCardMonthTest, EachMethodAndBranch) {
    // Without the stored figures this card would get 96; with them the month must repeat 50.
    TForecastRow stored2 = Card(2, 12000, 1000, 480, 10, 20);
    stored2.yzje = 50;
    stored2.yzjl = 0.0042;
    TForecastRow stored6 = Card(6, 10000, 2000, 400, 5, 40);  // F = 20, a stored rate
    stored6.yzje = 300;
    stored6.yzjl = 0.03;
    TForecastRow increased6 = Card(6, 10000, 2000, 400, 5, 37);  // F = 23 + 1 = 24
    increased6.zjfs = "101";
    TForecastRow past = Card(2, 12000, 11000, 480, 10, 121);  // R = 0, stored 600 > the rest
    past.yzje = 600;
    past.yzjl = 0.05;
    // Where the amount comes first, the rate is worked back from it: 104.16 / 11000 gives 0.0095
    // for method 3, and 95.5 / 11520 gives 0.0083 for the capped card, whose 96 would have taken
    // it to 11520.5, past yz - jcz = 11520.
    const MonthCase cases[] = {
        // 0.96 / 120 = 0.008; 12000 x 0.008
        {"straight line, nothing stored", Card(2, 12000, 1000, 480, 10, 20), false, true, 0.008,
         96, 1096},
        {"straight line keeps the stored amount", stored2, false, true, 0.0042, 50, 1050},
        // R = 120 - 20 + 1 = 101: (12000 - 1000 - 480) / 101 = 104.158..
        {"net value over the months left", Card(3, 12000, 1000, 480, 10, 20), false, true,
         0.0095, 104.16, 1104.16},
        // k = 1: 2 x 4 / (12 x 5 x 6) = 0.022222; 9600 x 0.022222 = 213.33
        {"sum of the years' digits", Card(5, 10000, 2000, 400, 5, 12), false, true, 0.022222,
         213.33, 2213.33},
        // F = 60 - 12 = 48 > 24: 2 / 60 = 0.033333 on 8000
        {"double declining balance", Card(6, 10000, 2000, 400, 5, 12), false, true, 0.033333,
         266.66, 2266.66},
        // F = 24 with the increase way: 7600 / 24 = 316.666..; 316.67 / 10000
        {"declining balance turns straight at 24", increased6, false, true, 0.0317, 316.67,
         2316.67},
        {"declining balance keeps its stored rate", stored6, false, true, 0.03, 300, 2300},
        // R = 1 with the rest taken: 12000 - 11000 - 480, then capped: the rate is 520 / 11520
        {"last month takes the rest", Card(2, 12000, 11000, 480, 10, 120), true, true, 0.0451,
         520, 11520},
        // the stored 600 passes yz - jcz: 520 over 11520
        {"past the life, held to the rest", past, false, true, 0.0451, 520, 11520},
        {"past the life with nothing stored", Card(2, 12000, 11000, 480, 10, 121), false, false,
         0, 0, 0},
        // 12000 x 0.008 = 96 would reach within 1 of yz - jcz: the cap takes the rest 95.5
        {"the cap takes the rest", Card(2, 12000, 11424.5, 480, 10, 20), false, true, 0.0083,
         95.5, 11520},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, since the settings differ and no answer may carry over.
        TForecastComputation f({4, 6, c.takeRest});
        // Workload and formulas are left out because no case here uses method 4 or a formula
        // method.
        TForecastMonth m = f.CardMonth(c.row, {"200306", std::nullopt, std::nullopt, std::nullopt});
        EXPECT_EQ(m.produced, c.produced);
        EXPECT_DOUBLE_EQ(m.rate, c.rate);
        EXPECT_DOUBLE_EQ(m.amount, c.amount);
        EXPECT_DOUBLE_EQ(m.accumulated, c.accumulated);
        EXPECT_TRUE(m.shown.empty());
    }
}

// The last month of a declining-balance card without an increase way or a stored rate has no
// month left to spread the rest over: it gives nothing, with a message, instead of dividing.
TEST(ForecastCardMonthTest, DecliningBalanceWithNoMonthLeftGivesNothing) {
    int asked = 0;
    // Answers 0, the reply that does not silence later boxes, and counts how often it is asked.
    TForecastComputation f({4, 6, false}, [&](const TEngineNotice&) {
        ++asked;
        return std::uint8_t{0};
    });
    // Five years are 60 months and all 60 are depreciated, so F = 60 - 60 = 0.
    TForecastMonth m = f.CardMonth(Card(6, 10000, 9000, 400, 5, 60), {"200306", {}, {}, {}});
    EXPECT_FALSE(m.produced);
    EXPECT_EQ(m.amount, 0);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].title, "折旧计算信息提示。");
    EXPECT_EQ(m.shown[0].text, "计算'A1'资产出现异常!");
    EXPECT_EQ(m.shown[0].detail, "固定资产'A1' 计算的剩余月份为零;");
    // The notice is both put to the prompt, once, and kept in the month's result.
    EXPECT_EQ(asked, 1);
}

// Negative original and salvage values stop the month before any method is applied. The prompt
// answers 1, "ignore all", so the second call must go to the same object to show that the answer
// is remembered.
TEST(ForecastCardMonthTest, NegativeValuesAndAnswers) {
    TForecastRow bad = Card(2, -5, 0, -1, 10, 0);
    TForecastComputation f({4, 6, false}, [](const TEngineNotice&) { return std::uint8_t{1}; });
    TForecastMonth m = f.CardMonth(bad, {"200306", {}, {}, {}});
    EXPECT_FALSE(m.produced);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].detail, " 资产'A1' 的 原值 、净残值小于零;");
    // "ignore all": the next card's box is not shown.
    EXPECT_TRUE(f.CardMonth(bad, {"200306", {}, {}, {}}).shown.empty());
}

TEST(ForecastCardMonthTest, WorkloadAndFormulaMethods) {
    TForecastRow w = Card(4, 12000, 1000, 480, 10, 20);
    w.gzzl = 10000;
    w.ljgzl = 2100;
    TForecastComputation f({4, 6, false});
    // L0 = 2100 - 100: 10520 / 8000 = 1.315 per unit, 100 units
    TForecastMonth m = f.CardMonth(w, {"200306", 100.0, {}, {}});
    EXPECT_TRUE(m.produced);
    EXPECT_DOUBLE_EQ(m.rate, 1.315);
    EXPECT_DOUBLE_EQ(m.amount, 131.5);
    // No workload for the month gives no depreciation at all, rather than an amount of 0.
    EXPECT_FALSE(f.CardMonth(w, {"200306", std::nullopt, {}, {}}).produced);

    TForecastRow formula = Card(7, 12000, 1000, 480, 10, 20);
    // The formulas come to 0.96 / 120 = 0.008 and 12000 x 0.008 = 96, the same as straight line on
    // this card.
    m = f.CardMonth(formula, {"200306", {}, std::string("(1-zjxm06)/(zjxm04*12)+zjxm01"),
                              std::string("zjxm13*zjxm10")});
    EXPECT_TRUE(m.produced);
    EXPECT_DOUBLE_EQ(m.rate, 0.008);
    EXPECT_DOUBLE_EQ(m.amount, 96);
    // A blank rate formula is treated as a method that does not exist, even though the amount
    // formula could be evaluated.
    m = f.CardMonth(formula, {"200306", {}, std::string(" "), std::string("1")});
    EXPECT_FALSE(m.produced);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].kind, TEngineNotice::Kind::Information);
    EXPECT_EQ(m.shown[0].text, "折旧方法:'7'不存在");
}

}  // namespace

namespace {

// The business month is 200305 throughout and an empty message means accepted. The business month
// itself is refused, as the forecast begins the month after; that is the one refusal expected with
// `end` already filled. "5" becomes "05", while "0" is refused and stays as typed.
TEST(ForecastPeriodTest, EndMonthChecksAndMonths) {
    struct Case {
        const char *year, *month, *message, *end, *shownMonth;
    } cases[] = {
        {"2004", "5", "", "200405", "05"},
        {"2003", "06", "", "200306", "06"},  // the start month itself: one month
        {" ", "05", "请输入预测的年度。", "", "05"},
        {"2004", "", "请输入01-12的月份数字。", "", ""},
        {"203", "05", "请输入不小于当前业务日期(200305)的预测日期。", "", "05"},
        {"2002", "12", "请输入不小于当前业务日期(200305)的预测日期。", "", "12"},
        {"2004", "13", "请输入01-12的月份数字。", "", "13"},
        {"2004", "0", "请输入01-12的月份数字。", "", "0"},
        {"2003", "5", "请输入不小于当前业务日期(200305)的预测日期。", "200305", "05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "/" + c.month);
        // The month is passed by reference and may be rewritten, so each case works on its own
        // copy.
        std::string month = c.month, end;
        EXPECT_EQ(assetdesk::CheckForecastEnd(c.year, month, "200305", end), c.message);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(month, c.shownMonth);
    }
    EXPECT_EQ(assetdesk::NextForecastMonth("200312"), "200401");
    EXPECT_EQ(assetdesk::MonthsInPeriodRange("200401", "200401"), 1);
    // Seven months of 2003 and five of 2004.
    EXPECT_EQ(assetdesk::MonthsInPeriodRange("200306", "200405"), 12);
}

}  // namespace
