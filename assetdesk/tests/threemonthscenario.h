#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assetdesk/monthend/depreciationrun.h"
#include "assetdesk/monthend/monthclose.h"
#include "assetdesk/monthend/tests/monthfixture.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"

namespace assetdesk::testing {

// Three months of books for the statistics reports: May, June and July 2003 of company ' ',
// run and closed by the month's routines. Categories 01 房屋 (0101 办公楼 below it) and 02
// 机器 (0201 车床), rule 2-2; departments 01 行政部, 02 生产部 with 0201 一车间 and 0202 二车间,
// rule 2-2; usage states 11 在用, 12 停用, 2 未使用 with 2001 闲置. Cards of every depreciation
// method (1 to 6), one added in May, one not audited, one that comes to the end of its
// depreciation in May, a sale in June and in June a change of every kind that moves the
// figures: original value up and down, accumulated depreciation, salvage value, a transfer
// between departments, the using department, the usage state, the category, the method and
// the life. The figures a report should show are worked out from FA_KP, FA_BDD and FA_ZJFP
// (StateOf), without the set's procedures.
class ThreeMonthScenario : public MonthTest {
public:
    // A card as it stood at the end of a month (StateOf).
    struct TState {
        bool shown = false;
        bool reduced = false;  // reduced in the month
        double yz = 0, ljzj = 0, yzj = 0, jcz = 0;
        std::string lbdm, bmdm, sybmdm, zkdm;
    };

protected:
    static constexpr const char* CategoryRule = "2-2";
    std::string company_ = " ";  // the company of the change records and card states
    static constexpr const char* DepartmentRule = "2-2";

    struct TCardRow {
        const char* gddm;
        int zjff;
        double yz, ljzj, jcz;
        const char *lbdm, *bmdm, *sybmdm, *zkdm, *ksrq;
    };
    static std::vector<TCardRow> CardRows() {
        return {{"S01", 2, 120000, 20000, 4800, "0101", "01", "01", "11", "20010101"},
                {"S02", 3, 50000, 10000, 2000, "02", "0201", "0201", "11", "20010101"},
                {"S03", 4, 80000, 8000, 3200, "0201", "0202", "0202", "11", "20010101"},
                {"S04", 5, 30000, 3000, 1200, "01", "02", "02", "11", "20010101"},
                {"S05", 6, 40000, 4000, 1600, "02", "0201", "0201", "11", "20010101"},
                {"S06", 1, 8000, 0, 320, "01", "01", "01", "2001", "20010101"},
                {"S07", 2, 24000, 0, 960, "0201", "0202", "0202", "11", "20030510"},
                {"S08", 2, 6000, 1000, 240, "02", "01", "01", "11", "20010101"},
                {"S09", 2, 10000, 2000, 400, "0101", "0201", "0201", "12", "20010101"},
                {"S10", 2, 5000, 4790, 200, "01", "01", "0201", "11", "20010101"},
                {"S11", 2, 7000, 0, 280, "02", "02", "02", "11", "20010101"}};
    }

    void SetUp() override {
        MonthTest::SetUp();
        if (HasFatalFailure()) return;
        Sql("insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (' ', '0101', '办公楼', 2)\n"
            "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (' ', '0201', '车床', 2)\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0201', '一车间')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0202', '二车间')\n"
            "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '2', '未使用', '0')\n"
            "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '2001', '闲置', '0')");
        int kpbh = 0;
        for (const TCardRow& c : CardRows()) {
            const std::string gddm = c.gddm;
            Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
                "jz, yjnx, yynx, yyyf, gzzl, ljgzl, bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, ksrq, "
                "lrrq, lrr, bzpz, ysh, yzx, zjfs) values (' ', " +
                std::to_string(++kpbh) + ", '" + gddm + "', '" + c.lbdm + "', '" +
                Name("FA_Gdlb", "lbdm", c.lbdm) + "', '资产" + gddm + "', " +
                std::to_string(c.zjff) + ", " + base::FloatToStr(c.yz) + ", " +
                base::FloatToStr(c.ljzj) + ", " + base::FloatToStr(c.jcz) + ", 0.04, " +
                base::FloatToStr(c.yz - c.ljzj) + ", 10, 24, 24, " +
                (c.zjff == 4 ? "100000, 10000" : "0, 0") + ", '" + c.bmdm + "', '" +
                Name("PubBmxx", "bmdm", c.bmdm) + "', '" + c.sybmdm + "', '" +
                Name("PubBmxx", "bmdm", c.sybmdm) + "', '" + c.zkdm + "', '" +
                Name("FA_Syzk", "zkdm", c.zkdm) + "', '" + c.ksrq + "', '" + c.ksrq +
                "', '李', '2', '" + (gddm == "S11" ? "0" : "1") + "', '0', '直接购入')");
        }
        Sql("insert into FA_Gzl (gsdm, gddm, kjnd, gzl05, gzl06, gzl07) values "
            "(' ', 'S03', '2003', 3000, 2000, 1000)");
        Change("S07", '1', "0", "24000.00", "直接购入", "20030510");
    }

    int NextChangeNumber() {
        return base::StrToIntDef(Scalar("select isnull(max(bddbh),0)+1 from FA_Bdd"), 1);
    }
    // A change record of the scenario, audited, with the next number.
    void Change(const std::string& gddm, char kind, const std::string& before,
                const std::string& after, const std::string& reason, const std::string& date) {
        Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values ('" + company_ + "', " +
            std::to_string(NextChangeNumber()) + ", '" + gddm + "', '" + std::string(1, kind) +
            "', '" + before + "', '" + after + "', '" + reason + "', '" + date +
            "', 'x', '0', '1')");
    }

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
    void Run() {
        TDepreciationRun run(Context());
        ASSERT_TRUE(run.LoadMonthData());
        EXPECT_TRUE(run.Run({}).pass.Ok());
    }
    // May run and close; June's changes, run and close; July run. `afterMonth` sees the books
    // after each month's run and close, with the month.
    void ThreeMonths(const std::function<void(const std::string& ym)>& afterMonth = {}) {
        options.computeNextMonth = false;
        // The unaudited card waits outside the books while the months close.
        Sql("update FA_Kp set ysh='1' where gddm='S11'");
        Run();
        ASSERT_TRUE(Close());
        if (afterMonth) afterMonth("200305");
        Change("S01", 'Z', "120000", "123000", "扩建", "20030603");
        Sql("update FA_Kp set yz=123000 where gddm='S01'");
        Change("S02", 'J', "50000", "48000", "拆除", "20030604");
        Sql("update FA_Kp set yz=48000 where gddm='S02'");
        const std::string s04 = Scalar("select ljzj from FA_Kp where gddm='S04'");
        Change("S04", 'L', s04, base::FloatToStr(base::StrToFloat(s04) + 500), "补提", "20030605");
        Sql("update FA_Kp set ljzj=ljzj+500 where gddm='S04'");
        Change("S01", 'C', "4800", "4920", "调整", "20030606");
        Sql("update FA_Kp set jcz=4920 where gddm='S01'");
        Change("S09", 'Y', "0201", "0202", "调拨", "20030607");
        Sql("update FA_Kp set bmdm='0202', bmmc='二车间' where gddm='S09'");
        Change("S05", 'U', "0201", "0202", "借用", "20030608");
        Sql("update FA_Kp set sybmdm='0202', sybm='二车间' where gddm='S05'");
        Change("S02", 'S', "11", "2001", "闲置", "20030609");
        Sql("update FA_Kp set zkdm='2001', zkmc='闲置' where gddm='S02'");
        Change("S06", 'T', "01", "0101", "归类", "20030610");
        Sql("update FA_Kp set lbdm='0101', lbmc='办公楼' where gddm='S06'");
        Change("S05", 'F', "6", "2", "改直线", "20030611");
        Sql("update FA_Kp set zjff=2 where gddm='S05'");
        Change("S04", 'N', "10", "12", "延长", "20030612");
        Sql("update FA_Kp set yjnx=12 where gddm='S04'");
        const std::string s08 = Scalar("select ljzj from FA_Kp where gddm='S08'");
        Change("S08", '2', "6000", "0", "出售", "20030620");
        Change("S08", 'L', s08, "0", "资产减少(系统)", "20030620");
        Sql("update FA_Kp set yzx='1', zxrq='20030620', jsfs='出售' where gddm='S08'");
        Run();
        ASSERT_TRUE(Close());
        if (afterMonth) afterMonth("200306");
        Run();
        ASSERT_EQ(session.GszBusinessDate, "20030701");
        if (afterMonth) afterMonth("200307");
        Sql("update FA_Kp set ysh='0' where gddm='S11'");
    }

    double Number(const std::string& select) { return base::StrToFloatDef(Scalar(select), 0); }

    // A card as it stood at the end of a month, worked out from the books: the present card,
    // less the value changes and the depreciation booked after the month, its codes those
    // before the first change after the month; a card reduced in the month shows at nothing.
    TState StateOf(const std::string& gddm, const std::string& ym) {
        TState s;
        const std::string card = " from FA_Kp where gsdm='" + company_ + "' and gddm='" + gddm + "'";
        if (Scalar("select ysh" + card) != "1") return s;
        if (Scalar("select left(ksrq,6)" + card) > ym) return s;
        const std::string zxrq = Scalar("select isnull(zxrq,'')" + card);
        if (!zxrq.empty() && zxrq.substr(0, 6) < ym) return s;
        s.shown = true;
        const std::string later =
            " from FA_Bdd where gsdm='" + company_ + "' and gddm='" + gddm + "' and left(bdrq,6)>'" +
            ym + "' and ysh='1'";
        auto back = [&](const char* column, const char* kind) {
            const std::string before = Scalar("select top 1 bdqnr" + later + " and bdlx='" + kind +
                                              "' order by bdrq, bddbh");
            return before.empty() ? Scalar("select " + std::string(column) + card) : before;
        };
        s.lbdm = back("lbdm", "T");
        s.bmdm = back("bmdm", "Y");
        s.sybmdm = back("sybmdm", "U");
        s.zkdm = back("zkdm", "S");
        const int month = base::StrToInt(ym.substr(4));
        auto zj = [](int m) { return "zj" + std::string(m < 10 ? "0" : "") + std::to_string(m); };
        s.yzj = Number("select isnull(sum(" + zj(month) + "),0) from FA_Zjfp where kjnd='" +
                       ym.substr(0, 4) + "' and gsdm='" + company_ + "' and gddm='" + gddm + "'");
        const std::string jcz = back("jcz", "C");
        s.jcz = base::StrToFloatDef(jcz, 0);
        s.reduced = !zxrq.empty() && zxrq.substr(0, 6) == ym;
        if (s.reduced) return s;
        s.yz = Number("select yz" + card) -
               Number("select isnull(sum(convert(float,bdhnr)-convert(float,bdqnr)),0)" + later +
                      " and bdlx in ('Z','J')");
        double booked = 0;
        for (int m = month + 1; m <= 12; ++m)
            booked += Number("select isnull(sum(" + zj(m) + "),0) from FA_Zjfp where kjnd='" +
                             ym.substr(0, 4) + "' and gsdm='" + company_ + "' and gddm='" + gddm + "'");
        s.ljzj = Number("select ljzj" + card) - booked -
                 Number("select isnull(sum(convert(float,bdhnr)-convert(float,bdqnr)),0)" + later +
                        " and bdlx='L' and bmyy<>'资产减少(系统)'");
        return s;
    }
    // Every card's state at the end of the month.
    std::vector<TState> States(const std::string& ym) {
        std::vector<TState> out;
        for (const std::string& gddm : Rows("select gddm from FA_Kp order by gddm"))
            out.push_back(StateOf(gddm, ym));
        return out;
    }

private:
    std::string Name(const char* table, const char* column, const std::string& code) {
        const std::string name = std::string(table) == "FA_Gdlb"   ? "lbmc"
                                 : std::string(table) == "FA_Syzk" ? "zkmc"
                                                                   : "bmmc";
        return Scalar("select " + name + " from " + table + " where " + column + "='" + code + "'");
    }
};

}  // namespace assetdesk::testing
