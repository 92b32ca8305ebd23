#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assetdesk/monthend/depreciationrun.h"
#include "assetdesk/monthend/monthclose.h"
#include "assetdesk/monthend/tests/monthfixture.h"
#include "assetdesk/monthend/undoclose.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::MonthTest;

double R(double x, int n) {
    return base::RoundHalfAway18(x, n);
}

// One month of a card as the books should hold it: amount, rate, bearing department.
struct TMonth {
    double zj = 0;
    double zjl = 0;
    std::string bmmc;
};

// A card of the scenario, with its values at the opening of May 2003 and what May, June and
// July should give it (nothing: not computed that month).
struct TCard {
    std::string gddm;
    int zjff = 2;
    double yz = 0, ljzj = 0, jczl = 0;
    int yjnx = 10, yyyf = 24;
    std::string bmdm = "01", lbdm = "01", extra;
    std::array<std::optional<TMonth>, 3> months;
};

const char* const Admin = "行政部";
const char* const Works = "生产部";

// Straight line on the original value: (1 − salvage rate) / months of life, 6 decimals, times
// the original value.
TMonth StraightLine(double yz, double jczl, int yjnx, const char* bmmc = Admin) {
    double zjl = R((1 - jczl) / (yjnx * 12), 6);
    return {R(yz * zjl, 2), zjl, bmmc};
}

// The forty cards. Their values are chosen so that each month's figures follow from the
// textbook rule of the method, worked out here without the engine.
std::vector<TCard> Cards() {
    std::vector<TCard> cards;
    auto each = [](TMonth m) { return std::array<std::optional<TMonth>, 3>{m, m, m}; };
    // Method 2, ten years, 4 % salvage: 0.96 / 120 = 0.008 a month.
    for (int i = 1; i <= 8; ++i) {
        double yz = 10000 + 1000 * i;
        cards.push_back({"A0" + std::to_string(i), 2, yz, 2000, 0.04, 10, 24, "01", "01", "",
                         each(StraightLine(yz, 0.04, 10))});
    }
    // Method 3 over the 40 months left: (10000 − 2000 − 400) / 40 = 190 and 0.96 / 40 =
    // 0.024, worked out in May; June and July take May's figures.
    for (int i = 9; i <= 14; ++i)
        cards.push_back({"A" + std::to_string(i), 3, 10000, 2000, 0.04, 5, 20, "01", "01", "",
                         each({190, 0.024, Admin})});
    // Workload: (100000 − 10000 − 5000) / (250000 − 20000) = 0.369565 a unit, May's rate
    // carried into June; July has no workload entered when the close computes it: 0.
    for (int i = 15; i <= 18; ++i) {
        double rate = R(85000.0 / 230000.0, 6);
        cards.push_back({"A" + std::to_string(i), 4, 100000, 10000, 0.05, 10, 30, "02", "02",
                         "gzzl=250000, ljgzl=23000",
                         {TMonth{R(3000 * rate, 2), rate, Works},
                          TMonth{R(2000 * rate, 2), rate, Works}, TMonth{0, 0, Works}}});
    }
    // Sum of the years' digits, five years, in the second year (k = 1): 2 × 4 / (12 × 5 × 6).
    for (int i = 19; i <= 22; ++i) {
        double zjl = R(8.0 / 360.0, 6);
        cards.push_back({"A" + std::to_string(i), 5, 60000, 9000, 0, 5, 14, "01", "02", "",
                         each({R(60000 * zjl, 2), zjl, Admin})});
    }
    // Double declining balance in its first year: 2 / 120 of the net value, the same amount
    // all year (120000 × 0.016667 = 2000.04).
    for (int i = 23; i <= 25; ++i) {
        double zjl = R(2.0 / 120.0, 6);
        cards.push_back({"A" + std::to_string(i), 6, 120000, 0, 0, 10, 0, "01", "02", "",
                         each({R(120000 * zjl, 2), zjl, Admin})});
    }
    // Double declining balance with 24 months left: the rest above salvage spread evenly,
    // (50000 − 30000 − 2000) / 24 / 50000 = 0.015, then carried.
    cards.push_back({"A26", 6, 50000, 30000, 0.04, 5, 36, "01", "02", "", each({750, 0.015, Admin})});
    // A method of the set's own: rate 1 / (life × 12), amount original value × rate.
    for (int i = 27; i <= 28; ++i)
        cards.push_back({"A" + std::to_string(i), 7, 12000, 0, 0, 10, 12, "01", "01", "",
                         each({100, R(1.0 / 120.0, 6), Admin})});
    // Impaired in May (reserve 1200): May goes on as before (166.67). June, the month after
    // the impairment, re-bases the rate on the 35 months left, 1 / 35 = 0.028571, and the
    // amount on the impaired book value 10000 − 4166.67 − 1200 = 4633.33: 132.38. July, with
    // the impairment before the month before, carries June's figures.
    {
        double june = R(1.0 / 35.0, 6);
        cards.push_back({"A29", 2, 10000, 4000, 0, 5, 24, "01", "01", "jzzbj=1200",
                         {TMonth{166.67, R(1.0 / 60.0, 6), Admin},
                          TMonth{R(4633.33 * june, 2), june, Admin},
                          TMonth{R(4633.33 * june, 2), june, Admin}}});
    }
    // Ends its life in June: 58 of 60 months done, 400 left of 12000, 200 a month. The close
    // of June finds it fully depreciated and switches it to method 1.
    cards.push_back({"A30", 2, 12000, 11600, 0, 5, 58, "01", "01", "",
                     {StraightLine(12000, 0, 5), StraightLine(12000, 0, 5), std::nullopt}});
    // Added in May: not depreciated in their first month.
    for (int i = 31; i <= 33; ++i) {
        TMonth m = StraightLine(24000, 0.04, 10);
        cards.push_back({"A" + std::to_string(i), 2, 24000, 0, 0.04, 10, 0, "01", "01",
                         "ksrq='20030510', lrrq='20030510'", {std::nullopt, m, m}});
    }
    // Original value 20000 → 25000 in June: June still depreciates the opening 20000; July
    // computes afresh on 25000 (the change lies in the month before).
    cards.push_back({"A34", 2, 20000, 5000, 0.04, 10, 30, "01", "01", "",
                     {StraightLine(20000, 0.04, 10), StraightLine(20000, 0.04, 10),
                      StraightLine(25000, 0.04, 10)}});
    // Accumulated depreciation +300 in June: June's end takes it in.
    cards.push_back({"A35", 2, 30000, 6000, 0.04, 10, 30, "01", "01", "", each(StraightLine(30000, 0.04, 10))});
    // Moved from 行政部 to 生产部 in June: June is still borne by 行政部, July by 生产部.
    cards.push_back({"A36", 2, 10000, 1000, 0.04, 10, 30, "01", "01", "",
                     {StraightLine(10000, 0.04, 10), StraightLine(10000, 0.04, 10),
                      StraightLine(10000, 0.04, 10, Works)}});
    // Stopped in June (state 12): no depreciation from June on.
    cards.push_back({"A37", 2, 10000, 1000, 0.04, 10, 30, "01", "01", "",
                     {StraightLine(10000, 0.04, 10), std::nullopt, std::nullopt}});
    // Method 1, no depreciation; its stale monthly amount is cleared.
    cards.push_back({"A38", 1, 8000, 100, 0, 10, 30, "01", "01", "yzje=5, yzjl=0.1", {}});
    // Written off in May: neither computed nor cleared in May.
    cards.push_back({"A39", 2, 5000, 1000, 0, 10, 30, "01", "01",
                     "yzx='1', zxrq='20030520', jsfs='出售', yzje=50", {}});
    cards.push_back({"A40", 2, 15000, 3000, 0.04, 10, 30, "02", "02", "",
                     each(StraightLine(15000, 0.04, 10, Works))});
    return cards;
}

class ScenarioTest : public MonthTest {
protected:
    void SetUp() override {
        MonthTest::SetUp();
        Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc, yzjl, yzje) values "
            "(' ', 7, '年限比例', '1/(zjxm04*12)', 'zjxm13*zjxm10')");
        int kpbh = 0;
        for (const TCard& c : Cards()) {
            std::string bmmc = c.bmdm == "01" ? Admin : Works;
            double jcz = R(c.yz * c.jczl, 2);
            Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
                "jz, yjnx, yynx, yyyf, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx, "
                "zjfs) values (' ', " + std::to_string(++kpbh) + ", '" + c.gddm + "', '" +
                c.lbdm + "', '类', '资产', " + std::to_string(c.zjff) + ", " +
                base::FloatToStr(c.yz) + ", " + base::FloatToStr(c.ljzj) + ", " +
                base::FloatToStr(jcz) + ", " + base::FloatToStr(c.jczl) + ", " +
                base::FloatToStr(c.yz - c.ljzj) + ", " + std::to_string(c.yjnx) + ", " +
                std::to_string(c.yyyf) + ", " + std::to_string(c.yyyf) + ", '" + c.bmdm +
                "', '" + bmmc + "', '11', '在用', '20010101', '20010101', '李', '2', '1', '0', "
                "'直接购入')");
            if (!c.extra.empty())
                Sql("update FA_Kp set " + c.extra + " where gddm='" + c.gddm + "'");
        }
        // What May's books hold besides the cards: the workload, the impairment, the new
        // cards' and the removal's records.
        Sql("insert into FA_Gzl (gsdm, gddm, kjnd, gzl05) select ' ', gddm, '2003', 3000 "
            "from FA_Kp where zjff=4\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 1, 'A29', 'B', '0', '1200', '减值', '20030510', 'x', '0', '1')\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 2, 'A31', '1', '0', '24000.00', '直接购入', '20030510', 'x', '0', '1')\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 3, 'A32', '1', '0', '24000.00', '直接购入', '20030510', 'x', '0', '1')\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 4, 'A33', '1', '0', '24000.00', '直接购入', '20030510', 'x', '0', '1')\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 5, 'A39', '2', '5000', '0', '出售', '20030520', 'x', '0', '1')\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 6, 'A39', 'L', '1000.00', '0', '资产减少(系统)', '20030520', 'x', "
            "'0', '1')");
        options.computeNextMonth = true;
    }

    // June's changes, audited, with what their audit does to the cards; and June's workload.
    void AuditJuneChanges() {
        Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 10, 'A34', 'Z', '20000', '25000', '扩建', '20030605', 'x', '0', '1')\n"
            "update FA_Kp set yz=25000, jcz=1000 where gddm='A34'\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 11, 'A35', 'L', '6240', '6540', '补提', '20030610', 'x', '0', '1')\n"
            "update FA_Kp set ljzj=ljzj+300 where gddm='A35'\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 12, 'A36', 'Y', '01', '02', '调拨', '20030611', 'x', '0', '1')\n"
            "update FA_Kp set bmdm='02', bmmc='生产部' where gddm='A36'\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 13, 'A37', 'S', '11', '12', '停用', '20030612', 'x', '0', '1')\n"
            "update FA_Kp set zkdm='12', zkmc='停用' where gddm='A37'\n"
            "update FA_Gzl set gzl06=2000 where kjnd='2003'\n"
            "update FA_Kp set ljgzl=25000 where zjff=4");
    }

    // FA_ZJFP holds, for every card, exactly the months given (`through` months from May; a
    // month in `zeroed` has its amount taken back but its rate and department left).
    void ExpectDepreciationRows(int through, int zeroed = -1) {
        std::map<std::string, std::string> actual;
        for (const std::string& row :
             Rows("select gddm, kjnd, zj01, zj02, zj03, zj04, zj05, zj06, zj07, zj08, zj09, zj10, "
                  "zj11, zj12, zjl05, zjl06, zjl07, bmmc05, bmmc06, bmmc07 from FA_Zjfp order by gddm"))
            actual[row.substr(0, row.find('|'))] = row;
        std::size_t expectedRows = 0;
        for (const TCard& c : Cards()) {
            std::string zj, zjl, bmmc;
            bool any = false;
            for (int k = 0; k < 3; ++k) {
                const std::optional<TMonth>& m = c.months[k];
                bool written = m && k < through;
                any = any || written;
                zj += "|" + base::FloatToStr(written && k != zeroed ? m->zj : 0);
                zjl += "|" + base::FloatToStr(written ? m->zjl : 0);
                bmmc += "|" + (written ? m->bmmc : std::string("NULL"));
            }
            if (!any) {
                EXPECT_EQ(actual.count(c.gddm), 0u) << c.gddm;
                continue;
            }
            ++expectedRows;
            std::string expected =
                c.gddm + "|2003|0|0|0|0" + zj + "|0|0|0|0|0" + zjl + bmmc;
            EXPECT_EQ(actual[c.gddm], expected) << c.gddm;
        }
        EXPECT_EQ(actual.size(), expectedRows);
    }

    // The card's accumulated depreciation, net value, months depreciated and in use, and
    // method after `months` months were depreciated and `closes` closes were kept.
    void ExpectCards(int months, int closes, bool lifeEndedSwitched) {
        for (const TCard& c : Cards()) {
            double ljzj = c.ljzj;
            for (int k = 0; k < months; ++k)
                if (c.months[k]) ljzj = R(ljzj + c.months[k]->zj, 2);
            double yz = c.yz;
            // June's changes are audited before June is depreciated.
            if (c.gddm == "A35" && months >= 2) ljzj = R(ljzj + 300, 2);
            if (c.gddm == "A34" && months >= 2) yz = 25000;
            int yyyf = c.yyyf, yynx = c.yyyf;
            for (int k = 0; k < closes; ++k) {
                // A card is counted in a closed month when it was in use then: not removed
                // before, depreciating, started before it.
                bool removedBefore = c.gddm == "A39" && k > 0;
                if (!removedBefore) ++yynx;
                bool started = !(c.extra.find("ksrq='200305") != std::string::npos && k == 0);
                bool stopped = c.gddm == "A37" && k > 0;
                if (c.zjff != 1 && started && !stopped && !removedBefore) ++yyyf;
            }
            int zjff = lifeEndedSwitched && c.gddm == "A30" ? 1 : c.zjff;
            std::string expected = c.gddm + "|" + base::FloatToStr(ljzj) + "|" +
                                   base::FloatToStr(R(yz - ljzj, 2)) + "|" +
                                   std::to_string(yyyf) + "|" + std::to_string(yynx) + "|" +
                                   std::to_string(zjff);
            EXPECT_EQ(Rows("select gddm, ljzj, jz, yyyf, yynx, zjff from FA_Kp where gddm='" +
                           c.gddm + "'")[0],
                      expected);
        }
    }

    // yzje and yzjl: the month's figures of the cards computed in it, 0 for the others.
    void ExpectMonthlyAmounts(int month, const std::set<std::string>& kept = {}) {
        for (const TCard& c : Cards()) {
            if (kept.count(c.gddm)) continue;
            const std::optional<TMonth>& m = c.months[month];
            std::string expected = c.gddm + "|" + base::FloatToStr(m ? m->zj : 0) + "|" +
                                   base::FloatToStr(m ? m->zjl : 0);
            EXPECT_EQ(Rows("select gddm, yzje, yzjl from FA_Kp where gddm='" + c.gddm + "'")[0],
                      expected);
        }
    }

    bool CloseThroughAllSteps(TMonthClose& close) {
        if (!close.CheckPeriodDepreciation() || !close.CheckAllAudited() ||
            !close.CheckVouchersMade())
            return false;
        std::optional<TReconciliation> figures = close.ReconcileWithLedger();
        if (!figures || !close.ReconciliationPasses(*figures)) return false;
        TCloseOutcome outcome = close.Close();
        if (outcome.done) session.GszBusinessDate = outcome.newDate;
        return outcome.done;
    }
};

TEST_F(ScenarioTest, RunCloseRunCloseUndoRunCloseOverThreeMonths) {
    // May: the run over all cards.
    TDepreciationRun may(Context());
    ASSERT_TRUE(may.LoadMonthData());
    TRunOutcome run = may.Run({});
    EXPECT_TRUE(run.pass.Ok());
    EXPECT_EQ(run.pass.total, 35);  // less the new, the method 1 and the removed cards
    EXPECT_EQ(run.pass.computed, 35);
    ExpectDepreciationRows(1);
    ExpectCards(1, 0, false);
    ExpectMonthlyAmounts(0, {"A39"});
    EXPECT_EQ(Scalar("select yzje from FA_Kp where gddm='A39'"), "50");  // removed this month

    // May's close: checked, reconciled, closed; June is not computed by this close.
    options.computeNextMonth = false;
    TMonthClose mayClose(Context());
    std::optional<TReconciliation> figures = mayClose.ReconcileWithLedger();
    ASSERT_TRUE(figures);
    EXPECT_DOUBLE_EQ(figures->assetIncrease, 72000);  // the three new cards
    EXPECT_DOUBLE_EQ(figures->assetDecrease, 5000);   // the removal
    double mayDepreciation = 0;
    for (const TCard& c : Cards())
        if (c.months[0]) mayDepreciation += c.months[0]->zj;
    EXPECT_NEAR(figures->deprIncrease, mayDepreciation, 1e-6);
    EXPECT_DOUBLE_EQ(figures->deprDecrease, 1000);  // the removed card's, not its system row
    ASSERT_TRUE(CloseThroughAllSteps(mayClose));
    EXPECT_EQ(session.GszBusinessDate, "20030601");
    EXPECT_EQ(Rows("select gsdm, rq, zjpz from FA_rq"), std::vector<std::string>{"|20030601|0"});
    ExpectCards(1, 1, false);
    EXPECT_EQ(Scalar("select yzje from FA_Kp where gddm='A39'"), "0");  // cleared for June

    // June: the changes, then the run.
    AuditJuneChanges();
    options.computeNextMonth = true;
    TDepreciationRun june(Context());
    ASSERT_TRUE(june.LoadMonthData());
    run = june.Run({});
    EXPECT_TRUE(run.pass.Ok());
    ExpectDepreciationRows(2);
    ExpectCards(2, 1, false);
    ExpectMonthlyAmounts(1);
    EXPECT_EQ(Scalar("select ljzj from FA_Kp where gddm='A35'"), "6780");  // 6240 + 240 + 300

    // June's close computes July.
    TMonthClose juneClose(Context());
    ASSERT_TRUE(CloseThroughAllSteps(juneClose));
    EXPECT_EQ(session.GszBusinessDate, "20030701");
    ExpectDepreciationRows(3);
    ExpectCards(3, 2, true);
    EXPECT_EQ(Rows("select gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, ysh, bzpz from FA_Bdd where "
                   "bddbh>13"),
              std::vector<std::string>{"A30|F|2|1|折旧提完(系统)|20030701|1|0"});

    // The undo of June's close: July's depreciation, the switch of the card at its life's end
    // and the month counters go back; June's rows stay.
    TUndoClose undo(Context());
    EXPECT_EQ(undo.Undo(), TUndoResult::Done);
    EXPECT_EQ(undo.Session().GszBusinessDate, "20030625");
    session.GszBusinessDate = "20030625";
    EXPECT_EQ(Rows("select gsdm, rq, zjpz from FA_rq"), std::vector<std::string>{"|20030625|0"});
    ExpectDepreciationRows(3, 2);
    ExpectCards(2, 1, false);
    EXPECT_EQ(Scalar("select count(*) from FA_Bdd where bddbh>13"), "0");

    // June again, and its close again: the same books as the first time.
    TDepreciationRun again(Context());
    ASSERT_TRUE(again.LoadMonthData());
    EXPECT_TRUE(again.Run({}).pass.Ok());
    ExpectDepreciationRows(3, 2);
    ExpectCards(2, 1, false);
    ExpectMonthlyAmounts(1);
    TMonthClose closeAgain(Context());
    ASSERT_TRUE(CloseThroughAllSteps(closeAgain));
    ExpectDepreciationRows(3);
    ExpectCards(3, 2, true);
    ExpectMonthlyAmounts(2);
    EXPECT_EQ(Rows("select gddm, bdlx from FA_Bdd where bddbh>13"),
              std::vector<std::string>{"A30|F"});
}

}  // namespace
