// The fixed-asset procedures on a small book of cards with changes and depreciation over the
// first three months of 2003, each case worked out by hand from the book below.

#include <gmock/gmock.h>

#include "setkeeper/accountsets/fasetcreation.h"
#include "setkeeper/accountsets/sqlrun.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace setkeeper {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ResultRows = std::vector<std::vector<std::string>>;

// The book, company ' ':
// C1 房屋 (01), department 01 行政部 since 2003-03-10 (before: 02 生产部), cost 1200 since a value
//    increase of 2003-03-05 (before: 1000), accumulated depreciation 300 including 2003's 10, 10
//    and 12, salvage value 60, started 2002-01-10, audited.
// C2 设备 (02), department 02, cost 500, accumulated depreciation 50 including 2003's 5, 5 and 5,
//    reduced and retired on 2003-03-20, audited.
// C3 as C2 but not audited; C4 started 2003-04-05, audited.
class FixedAssetProceduresTest : public testsupport::TempAssetPayrollSetTest {
protected:
    FixedAssetProceduresTest() {
        Ok("INSERT INTO PubBmxx (bmdm, gsdm, bmmc) VALUES ('01', '', '行政部')\n"
           "INSERT INTO PubBmxx (bmdm, gsdm, bmmc) VALUES ('02', '', '生产部')\n"
           "INSERT INTO FA_Bmzj (gsdm, bmdm, kmdm, kmmc) VALUES (' ', '01', '5502', '管理费用')\n"
           "INSERT INTO FA_Bmzj (gsdm, bmdm, kmdm, kmmc) VALUES (' ', '02', '4105', '制造费用')\n"
           "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, yjnx, zjff) VALUES (' ', '01', '房屋', 20, 2)\n"
           "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, yjnx, zjff) VALUES (' ', '02', '设备', 10, 2)\n"
           "UPDATE FA_rq SET rq = '20030415'");
        Card(1, "C1", "01", "房屋", "01", "行政部", 1200, 300, "20020110", "1");
        Ok("UPDATE FA_Kp SET jcz = 60, jczl = 0.05 WHERE gddm = 'C1'");
        Card(2, "C2", "02", "设备", "02", "生产部", 500, 50, "20020110", "1");
        Ok("UPDATE FA_Kp SET yzx = '1', zxrq = '20030320', jsfs = '出售' WHERE gddm = 'C2'");
        Card(3, "C3", "02", "设备", "02", "生产部", 700, 0, "20020110", "0");
        Card(4, "C4", "01", "房屋", "01", "行政部", 900, 0, "20030405", "1");
        Change(1, "C1", 'Z', "1000", "1200", "20030305");
        Change(2, "C1", 'Y', "02", "01", "20030310");
        Change(3, "C2", '2', "", "", "20030320");
        Ok("INSERT INTO FA_Zjfp (gsdm, gddm, kjnd, zj01, zj02, zj03, zjl02) "
           "VALUES (' ', 'C1', '2003', 10, 10, 12, 0.01)\n"
           "INSERT INTO FA_Zjfp (gsdm, gddm, kjnd, zj01, zj02, zj03) "
           "VALUES (' ', 'C2', '2003', 5, 5, 5)");
    }

    void Card(int kpbh, const std::string& gddm, const std::string& lbdm, const std::string& lbmc,
              const std::string& bmdm, const std::string& bmmc, int yz, int ljzj,
              const std::string& ksrq, const std::string& ysh) {
        Ok("INSERT INTO FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, yz, "
           "ljzj, bmdm, bmmc, ksrq, zkdm, zkmc, yjnx) VALUES (' ', " +
           std::to_string(kpbh) + ", '" + gddm + "', '" + lbdm + "', '" + lbmc + "', '资产" + gddm +
           "', 2, '录入员', '" + ksrq + "', '0', '" + ysh + "', " + std::to_string(yz) + ", " +
           std::to_string(ljzj) + ", '" + bmdm + "', '" + bmmc + "', '" + ksrq +
           "', '1001', '在用', 10)");
    }
    void Change(int bddbh, const std::string& gddm, char kind, const std::string& before,
                const std::string& after, const std::string& date) {
        Ok("INSERT INTO FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh) "
           "VALUES (' ', " +
           std::to_string(bddbh) + ", '" + gddm + "', '" + std::string(1, kind) + "', '" + before +
           "', '" + after + "', '" + date + "', '经手人', '0', '1')");
    }
    ResultRows Query(const std::string& query) { return QueryRows(*session_, query); }
    // The named columns of a procedure's rows, joined by "|".
    std::vector<std::string> Columns(const std::string& call, const std::vector<int>& columns) {
        std::vector<std::string> lines;
        for (const auto& row : Query(call)) {
            std::string line;
            for (int c : columns) line += (line.empty() ? "" : "|") + Trim(row.at(c));
            lines.push_back(line);
        }
        return lines;
    }
    static std::string Trim(const std::string& text) {
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // A voucher header of the depreciation of that period, audited or posted as told.
    void DepreciationVoucher(const std::string& kjqj, int shID, int jzrID) {
        Ok("INSERT INTO GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, jsr, srrq, shrq, jzrq, pzzy, shID, "
           "jzrID) VALUES ('', '" +
           kjqj + "', 'FA', '转0001', '" + kjqj + "28', '', '', '', '', '计提折旧', " +
           std::to_string(shID) + ", " + std::to_string(jzrID) + ")");
    }
    std::string Book() {
        return Run(
            "SELECT gddm, yz, ljzj, bmdm, yzx, yyyf FROM FA_Kp ORDER BY gddm\n"
            "SELECT gddm, zj03 FROM FA_Zjfp ORDER BY gddm\nSELECT COUNT(*) FROM FA_Bdd\n"
            "SELECT rq FROM FA_rq\nSELECT COUNT(*) FROM GL_Pzml");
    }
};

TEST_F(FixedAssetProceduresTest, RestKPdataRollsTheCardsBackToTheEndOfAPeriod) {
    // kpbh gddm lbdm bmdm bmmc yz ljzj jcz yzje
    struct Case {
        const char* period;
        std::vector<std::string> rows;
    } cases[] = {
        {"200301", {"1|C1|01|02|生产部|1000|278|60|10", "2|C2|02|02|生产部|500|40|0|5"}},
        {"200302", {"1|C1|01|02|生产部|1000|288|60|10", "2|C2|02|02|生产部|500|45|0|5"}},
        {"200303", {"1|C1|01|01|行政部|1200|300|60|12", "2|C2|02|02|生产部|0|0|0|5"}},
        {"200304", {"1|C1|01|01|行政部|1200|300|60|0", "4|C4|01|01|行政部|900|0|0|0"}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(Columns("EXEC fa_RestKPdata ' ', '" + std::string(c.period) + "'",
                            {0, 1, 3, 5, 6, 11, 12, 13, 15}),
                    ElementsAreArray(c.rows))
            << c.period;
    sqlserver::BatchResult result = session_->Execute("EXEC fa_RestKPdata '', '200302'");
    std::vector<std::string> names;
    for (const auto& item : result.items)
        if (item.kind == sqlserver::ResultItem::Kind::ResultSet)
            for (const auto& column : item.resultSet.columns) names.push_back(column.name);
    EXPECT_THAT(
        names, ElementsAre("kpbh", "gddm", "gdmc", "lbdm", "lbmc", "bmdm", "bmmc", "sybm", "sybmdm",
                           "zkdm", "zkmc", "yz", "ljzj", "jcz", "gdgg", "yzje", "yzjl"));
}

TEST_F(FixedAssetProceduresTest, TheOtherCardProceduresTakeTheirWindows) {
    struct Case {
        const char* call;
        std::vector<int> columns;
        std::vector<std::string> rows;
    } cases[] = {
        // gddm yz ljzj bmdm: all cards at the end of February, then those of category 02.
        {"EXEC fa_KPZJdata '', '200302', '', '', 'N'",
         {1, 11, 12, 5},
         {"C1|1000|288|02", "C2|500|45|02", "C3|700|0|02"}},
        {"EXEC fa_KPZJdata '', '200302', '02', '', 'Y'", {1, 11, 12, 5}, {"C2|500|45|02"}},
        // The department filter matches the department of the time.
        {"EXEC fa_KPZJdata '', '200302', '', '01', 'Y'", {1, 11, 12, 5}, {}},
        // The depreciation run of March works on the cards as they stood when March began, with
        // the month's stored amount; C2, retired in March, is left out.
        {"EXEC FASP_JSRESTKPDATA '', '200303', '', '', '1'",
         {0, 1, 5, 6, 9, 18},
         {"C1|02|1000|288|12|0"}},
        {"EXEC FASP_JSRESTKPDATA '', '200303', '0', '', '0'", {0}, {}},
        {"EXEC FASP_JSRESTKPDATA '', '200303', '', '', 'X'", {0}, {}},
        // January's opening keeps none of the year's depreciation.
        {"EXEC FASP_ONEKPDATA '', '200301', 'C1', 'C'", {0, 1, 5, 6, 9}, {"C1|02|1000|268|10"}},
        {"EXEC FASP_ONEKPDATA '', '200303', 'C1', 'M'", {0, 1, 5, 6, 9}, {"C1|01|1200|300|12"}},
        {"EXEC FASP_ONEKPDATA '', '200303', 'C1', 'Q'", {0}, {}},
        // Totals per category at the end of February; at the end of March C2 is retired.
        {"EXEC FA_KPLBSumData '200302', '', '', ''",
         {0, 2, 3, 5},
         {"01|1000|288|1", "02|500|45|1"}},
        {"EXEC FA_KPLBSumData '200303', '', '', ''", {0, 2, 3, 5}, {"01|1200|300|1"}},
        // The cards as entered: C4 was entered in April and started then.
        {"EXEC FASP_KPINPUT '', '200304', '', '', 'A'", {0, 8, 9}, {"C4|900|0"}},
        {"EXEC FASP_KPINPUT '', '200304', '', '', 'I'", {0}, {}},
        {"EXEC FASP_KPINPUT '', '200201', '', '', 'A'",
         {0, 2, 8, 9},
         {"C1|02|1000|268", "C2|02|500|35"}},
        // One card at a day, changes audited or not.
        {"EXEC FAGDDATA 'C1', '', '20030304'", {0, 1, 2, 3, 4}, {"C1|1000|300|60|0"}},
        {"EXEC FAGDDATA 'C1', '', '20030305'", {0, 1, 2, 3, 4}, {"C1|1200|300|60|0"}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(Columns(c.call, c.columns), ElementsAreArray(c.rows)) << c.call;
}

// C2's reduction in March leaves the system's own record of it (accumulated depreciation 50 to
// 0); the card keeps its 50, so no procedure takes that record back as a later change: in
// February C2 stood at 45 (50 less March's 5) wherever it is seen from, at 40 as at a day of
// February (its month not yet depreciated), and at 50 where only the changes count. Taken
// back as a change, the record would double it (95, 90, 100).
TEST_F(FixedAssetProceduresTest, AReductionsSystemRecordIsNoLaterChangeInAnyCardProcedure) {
    Ok("INSERT INTO FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
       "VALUES (' ', 4, 'C2', 'L', '50.00', '0', '资产减少(系统)', '20030320', '经手人', '0', '1')");
    // fa_KPAlldata gives every column of the card table, in the table's order.
    auto cardColumn = [this](const char* name) {
        return std::stoi(Query("SELECT colid FROM syscolumns WHERE id = OBJECT_ID('FA_Kp') AND "
                               "name = '" + std::string(name) + "'").at(0).at(0)) - 1;
    };
    const int allGddm = cardColumn("gddm"), allLjzj = cardColumn("ljzj");
    // The output parameters of a total procedure over the cards of category 02 or of every
    // usage state, as one row.
    const std::string outputs =
        "DECLARE @dw char(6), @sl int, @q float, @b float, @l float\n"
        "EXEC FASP_BMLBMXQZ ' ', '%', '02%', 'LZ', '20030215', '20030415', @dw OUTPUT, "
        "@sl OUTPUT, @q OUTPUT, @b OUTPUT, @l OUTPUT\n"
        "SELECT @l";
    const std::string stateOutputs =
        "DECLARE @sl int, @q float, @b float, @l float\n"
        "EXEC FASP_SYZKMXQZ ' ', '1%', 'LZ', '20030215', '20030415', @sl OUTPUT, @q OUTPUT, "
        "@b OUTPUT, @l OUTPUT\n"
        "SELECT @l";
    struct Case {
        std::string call;
        std::vector<int> columns;  // a key (the card, its category or department) and ljzj
        const char* row;           // the row of that key; a row without a key stands alone
    } cases[] = {
        {"EXEC fa_RestKPdata ' ', '200302'", {1, 12}, "C2|45"},
        {"EXEC fa_KPBalances ' ', '200302'", {0, 4}, "C2|45"},
        {"EXEC fa_KPZJdata '', '200302', '02', '', 'Y'", {1, 12}, "C2|45"},
        {"EXEC fa_KPMonthFigures '', '200302', '02', '', 'Y'", {0, 3}, "C2|45"},
        // February beside March, when C2 was reduced: February's accumulated depreciation.
        {"EXEC fa_KPTwoPeriodFigures '', '200303', '02', '', 'Y', '200302', '1'", {0, 10}, "C2|45"},
        {"EXEC fa_KPAlldata '', '200302', '02', '', 'Y'", {allGddm, allLjzj}, "C2|45"},
        {"EXEC FASP_ONEKPDATA '', '200302', 'C2', 'M'", {0, 6}, "C2|45"},
        {"EXEC FASP_ONEKPDATA '', '200303', 'C2', 'C'", {0, 6}, "C2|45"},
        {"EXEC FA_KPLBSumData '200302', '', '02', ''", {0, 3}, "02|45"},
        {"EXEC FASP_KPDATAQM '', '200302'", {1, 12}, "C2|45"},
        // As at a day of March: without the depreciation of the day's month.
        {"EXEC FA_GDSumData '20030315', '', '', '', 'C2', '1'", {0, 1}, "500|45"},
        // A day's state over the changes only, the booked depreciation left as it is.
        {"EXEC FAGDDATA 'C2', '', '20030315'", {0, 2}, "C2|50"},
        // The run of February, were it run again: C2 as February began.
        {"EXEC FASP_JSRESTKPDATA '', '200302', '', '02', '1'", {0, 6}, "C2|40"},
        // As it was entered, before every change and all depreciation: 50 less 2003's 15.
        {"EXEC FASP_KPINPUT '', '200201', '', '', 'A'", {0, 9}, "C2|35"},
        // The totals of a day's set: February's depreciation is booked by its 15th; C1 stood at
        // 288 then.
        {"EXEC FASP_BMGDQZ ' ', '%', '02%', 'LZ', '20030215', '20030415'", {0}, "45"},
        {"EXEC FASP_BMGDQZ ' ', '%', '02%', 'YL', '20030215', '20030415'", {0, 1}, "500|45"},
        {outputs, {0}, "45"},
        {stateOutputs, {0}, "333"},
        {"EXEC FASP_SYZKQZ ' ', '1%', 'LZ', '20030215', '20030415'", {0}, "333"},
        // One value of the card as at a month's end.
        {"EXEC FA_SP_GDQZ 'LZ', '200302', 'C2', ' ', '20030415'", {0}, "45"},
        {"EXEC FA_SP_GDQZ 'YLZL', '20030215', 'C2', ' ', '20030415'", {0, 1}, "500|45"},
        // Opening and closing totals over the changes only: C2's department and category.
        {"EXEC FA_BMHZTJB '20030215', '20030215', ' ', '02'", {0, 4, 5}, "02|50|50"},
        {"EXEC FA_LBHZTJB '20030215', '20030215', ' ', '02'", {0, 4, 5}, "02|50|50"},
        // The lists of a day's set show the card with its codes of the time.
        {"EXEC FASP_BMZC ' ', '20030215'", {0, 1, 3}, "C2|02|02"},
        {"EXEC FASP_GDZC ' ', '%', '02', 'N', '20030215'", {0}, "C2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = Columns(c.call, c.columns);
        const std::string row = c.row;
        if (row.find('|') != std::string::npos) {
            const std::string key = row.substr(0, row.find('|') + 1);
            std::erase_if(rows, [&](const std::string& r) { return r.rfind(key, 0) != 0; });
        }
        EXPECT_THAT(rows, ElementsAre(c.row)) << c.call;
    }
}

// The card-state procedures the reports read take the month's figures from the year's
// depreciation and workload rows alone and zero a card only for its own audited reduction of
// the month: C5's stored month amount and rate are no figures of the month, C2's second
// record of its reduction changes nothing, C1's unaudited one of March does not count and its
// audited one of April counts in April; C1's workload of January 2004 is taken off its
// accumulated workload in every period of 2003.
TEST_F(FixedAssetProceduresTest, TheMonthsFiguresAndReductionsAreTheCardsOwn) {
    Card(5, "C5", "02", "设备", "02", "生产部", 800, 80, "20020110", "1");
    Ok("UPDATE FA_Kp SET yzje = 7, yzjl = 0.02, ljgzl = 100 WHERE gddm IN ('C1', 'C5')\n"
       "UPDATE FA_Kp SET ljgzl = 115 WHERE gddm = 'C1'\n"
       "INSERT INTO FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh) "
       "VALUES (' ', 7, 'C1', '2', '', '', '20030325', '经手人', '0', '0')\n"
       "INSERT INTO FA_Gzl (gsdm, gddm, kjnd, gzl02, gzl03) VALUES (' ', 'C1', '2003', 20, 30)\n"
       "INSERT INTO FA_Gzl (gsdm, gddm, kjnd, gzl01) VALUES (' ', 'C1', '2004', 15)\n"
       "INSERT INTO FA_Zjfp (gsdm, gddm, kjnd, zj03) VALUES ('X', 'C5', '2003', 99)");
    Change(8, "C2", '2', "", "", "20030321");
    Change(9, "C1", '2', "", "", "20030402");
    struct Case {
        const char* call;
        std::vector<int> columns;
        std::vector<std::string> rows;
    } cases[] = {
        // gddm yz ljzj yzje yzjl
        {"EXEC fa_RestKPdata ' ', '200303'",
         {1, 11, 12, 15, 16},
         {"C1|1200|300|12|0", "C2|0|0|5|0", "C5|800|80|0|0"}},
        {"EXEC fa_RestKPdata ' ', '200304'",
         {1, 11, 12, 15, 16},
         {"C1|0|0|0|0", "C4|900|0|0|0", "C5|800|80|0|0"}},
        // gddm yz ljzj ljgzl yzj yzjl ygzl
        {"EXEC fa_KPZJdata '', '200302', '', '', 'Y'",
         {1, 11, 12, 15, 16, 17, 18},
         {"C1|1000|288|70|10|0.01|20", "C2|500|45|0|5|0|0", "C5|800|80|100|0|0|0"}},
        {"EXEC fa_KPZJdata '', '200303', '', '', 'Y'",
         {1, 11, 12, 15, 16, 17, 18},
         {"C1|1200|300|100|12|0|30", "C2|0|0|0|5|0|0", "C5|800|80|100|0|0|0"}},
        {"EXEC fa_KPZJdata '', '200304', '', '', 'Y'",
         {1, 11, 12, 15, 16, 17, 18},
         {"C1|0|0|100|0|0|0", "C4|900|0|0|0|0|0", "C5|800|80|100|0|0|0"}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(Columns(c.call, c.columns), ElementsAreArray(c.rows)) << c.call;

    // fa_KPMonthFigures gives fa_KPZJdata's gddm, gdmc, yz, ljzj, jcz, yzj and yzjl, for the
    // same cards, in every period and under every filter (C1 moved from department 02 to 01
    // in March, and its accumulated depreciation and salvage value were changed then too).
    Change(10, "C1", 'L', "290", "300", "20030312");
    Change(11, "C1", 'C', "50", "60", "20030311");
    for (const char* period : {"200301", "200302", "200303", "200304"})
        for (const char* filters : {"'', ''", "'02', ''", "'', '01'", "'', '02'", "'0', '0'"})
            for (const char* audited : {"Y", "N"}) {
                const std::string args = std::string("'', '") + period + "', " + filters + ", '" +
                                         audited + "'";
                const std::vector<std::string> month =
                    Columns("EXEC fa_KPZJdata " + args, {1, 2, 11, 12, 13, 16, 17});
                EXPECT_THAT(Columns("EXEC fa_KPMonthFigures " + args, {0, 1, 2, 3, 4, 5, 6}),
                            ElementsAreArray(month))
                    << args;
            }
}

// The depreciation run's cards end with each card's number and its workload total and
// accumulated workload as the card holds them: C1's change of its total in March and its
// March workload of 30 are taken back from gzzl and ljgzl, not from kpgzzl and kpljgzl.
// Another company's card of the same code, with another number and other figures, gives its
// own.
TEST_F(FixedAssetProceduresTest, TheRunsCardsEndWithTheirNumbersAndStoredWorkloads) {
    Ok("UPDATE FA_Kp SET gzzl = 5000, ljgzl = 115 WHERE gddm = 'C1'\n"
       "INSERT INTO FA_Gzl (gsdm, gddm, kjnd, gzl02, gzl03) VALUES (' ', 'C1', '2003', 20, 30)\n"
       "SELECT * INTO #other FROM FA_Kp WHERE gddm = 'C1'\n"
       "UPDATE #other SET gsdm = 'B', kpbh = 7, gzzl = 800, ljgzl = 90\n"
       "INSERT INTO FA_Kp SELECT * FROM #other");
    Change(4, "C1", 'G', "4000", "5000", "20030303");
    // gddm gzzl ljgzl ygzl kpbh kpgzzl kpljgzl
    EXPECT_THAT(
        Columns("EXEC FASP_JSRESTKPDATA '', '200303', '', '', '1'", {0, 11, 12, 13, 19, 20, 21}),
        ElementsAre("C1|4000|85|30|1|5000|115"));
    EXPECT_THAT(
        Columns("EXEC FASP_JSRESTKPDATA 'B', '200303', '', '', '1'", {0, 11, 12, 13, 19, 20, 21}),
        ElementsAre("C1|800|90|0|7|800|90"));
}

// fa_KPTwoPeriodFigures gives, for a period and another beside it, each period's cards and
// figures as fa_KPMonthFigures gives them, and with the other period's codes left open its
// cost and accumulated depreciation as fa_RestKPdata gives them: over periods within a year,
// across its start and after the last year of depreciation rows, with the book's department
// move, reduction and retirement, a card started in April and L and C changes; first on rows
// of one year (read by key), then with rows of the years before and after (grouped).
TEST_F(FixedAssetProceduresTest, TwoPeriodsFiguresAreEachPeriodsOwn) {
    Change(10, "C1", 'L', "290", "300", "20030312");
    Change(11, "C1", 'C', "50", "60", "20030311");
    Change(12, "C2", 'L', "40", "45", "20030105");
    // The texts of some columns of a row, joined by "|".
    auto joined = [](const std::vector<std::string>& row, std::initializer_list<int> columns) {
        std::string line;
        for (int c : columns) line += (line.empty() ? "" : "|") + Trim(row.at(c));
        return line;
    };
    auto check = [&] {
        const char* pairs[][2] = {{"200301", "200212"}, {"200302", "200301"}, {"200303", "200302"},
                                  {"200304", "200303"}, {"200303", "200212"}, {"200304", "200212"},
                                  {"200401", "200312"}};
        for (const auto& pair : pairs)
            for (const char* filters : {"'', ''", "'02', ''", "'', '01'", "'', '02'", "'0', '0'"})
                for (const char* audited : {"Y", "N"})
                    for (const char* otherFiltered : {"1", "0"}) {
                        auto monthArgs = [&](const char* period, const char* codes) {
                            return std::string("'', '") + period + "', " + codes + ", '" + audited + "'";
                        };
                        const std::string args = monthArgs(pair[0], filters) + ", '" + pair[1] +
                                                 "', '" + otherFiltered + "'";
                        SCOPED_TRACE(args);
                        // gddm gdmc bq sq | yz ljzj jcz yzj yzjl | yz0 ljzj0 yzj0 yzjl0
                        std::vector<std::string> month, other, opening;
                        for (const auto& row : Query("EXEC fa_KPTwoPeriodFigures " + args)) {
                            ASSERT_EQ(row.size(), 13u);
                            EXPECT_TRUE(row[2] == "1" || row[3] == "1") << joined(row, {0, 2, 3});
                            // The figures of a period the card is not among are NULL.
                            if (row[2] == "1")
                                month.push_back(joined(row, {0, 1, 4, 5, 6, 7, 8}));
                            else
                                EXPECT_EQ(joined(row, {4, 5, 6, 7, 8}), "") << row[0];
                            if (row[3] == "1") {
                                other.push_back(joined(row, {0, 9, 10, 11, 12}));
                                opening.push_back(joined(row, {0, 9, 10}));
                            } else {
                                EXPECT_EQ(joined(row, {9, 10, 11, 12}), "") << row[0];
                            }
                        }
                        EXPECT_THAT(month, ElementsAreArray(Columns(
                                               "EXEC fa_KPMonthFigures " + monthArgs(pair[0], filters),
                                               {0, 1, 2, 3, 4, 5, 6})));
                        const char* otherCodes = *otherFiltered == '1' ? filters : "'', ''";
                        EXPECT_THAT(other, ElementsAreArray(Columns(
                                               "EXEC fa_KPMonthFigures " + monthArgs(pair[1], otherCodes),
                                               {0, 2, 3, 5, 6})));
                        if (*otherFiltered == '0' && *audited == 'Y') {
                            EXPECT_THAT(opening, ElementsAreArray(Columns(
                                                     "EXEC fa_RestKPdata ' ', '" + std::string(pair[1]) + "'",
                                                     {1, 11, 12})));
                        }
                    }
    };
    check();
    Ok("INSERT INTO FA_Zjfp (gsdm, gddm, kjnd, zj11, zj12, zjl12) "
       "VALUES (' ', 'C1', '2002', 9, 9, 0.01)\n"
       "INSERT INTO FA_Zjfp (gsdm, gddm, kjnd, zj12) VALUES (' ', 'C2', '2002', 4)\n"
       "INSERT INTO FA_Zjfp (gsdm, gddm, kjnd, zj01) VALUES (' ', 'C1', '2004', 13)");
    check();
}

// A year's depreciation rows come with the copy of the cards when no later year has any, and are
// grouped by card with the later years' otherwise: both ways give the same cards and figures.
// C5 has cents everywhere, a year's row with empty months, a change of its accumulated
// depreciation and one of its category in April; C3 has no row at all. A 2004 row of nothing but zeros for C1 moves
// no figure, but sends every 2003 period the grouped way.
TEST_F(FixedAssetProceduresTest, TheYearsRowsTakeTheCardsBackAloneAsWithTheLaterYears) {
    Card(5, "C5", "02", "设备", "02", "生产部", 800, 80, "20020110", "1");
    Ok("UPDATE FA_Kp SET yz = 812.37, ljzj = 91.49, jcz = 40.62 WHERE gddm = 'C5'\n"
       "INSERT INTO FA_Zjfp (gsdm, gddm, kjnd, zj01, zj03, zj04, zjl01, zjl03) "
       "VALUES (' ', 'C5', '2003', 3.33, 3.34, 3.35, 0.0041, 0.00412)\n"
       "INSERT INTO FA_Zjfp (gsdm, gddm, kjnd, zj12) VALUES (' ', 'C5', '2002', 2.21)");
    Change(12, "C5", 'L', "88.13", "91.49", "20030408");
    Change(13, "C5", 'T', "01", "02", "20030405");
    const char* calls[] = {"EXEC fa_RestKPdata ' ', '%s'", "EXEC fa_KPZJdata '', '%s', '', '', 'N'",
                           "EXEC fa_KPZJdata '', '%s', '02', '', 'Y'"};
    const char* periods[] = {"200301", "200302", "200303", "200304", "200305", "200312"};
    auto call = [](const char* pattern, const char* period) {
        std::string text = pattern;
        return text.replace(text.find("%s"), 2, period);
    };
    // fa_KPBalances gives fa_RestKPdata's gddm, lbdm, bmdm, yz and ljzj, whichever way.
    auto balancesAgree = [&](const char* way) {
        for (const char* period : {"200212", "200301", "200303", "200304", "200312"})
            EXPECT_THAT(Columns(call("EXEC fa_KPBalances ' ', '%s'", period), {0, 1, 2, 3, 4}),
                        ElementsAreArray(
                            Columns(call(calls[0], period), {1, 3, 5, 11, 12})))
                << way << " " << period;
        // Asked for one code, the row of that card alone, or none.
        for (const char* period : {"200212", "200304"})
            for (const std::string code : {"C5", "C3", "C9", "C"}) {
                std::vector<std::string> expected;
                for (const std::string& row : Columns(call("EXEC fa_KPBalances ' ', '%s'", period), {0, 1, 2, 3, 4}))
                    if (row.rfind(code + "|", 0) == 0) expected.push_back(row);
                EXPECT_THAT(Columns(call("EXEC fa_KPBalances ' ', '%s', ", period) + "'" + code + "'",
                                    {0, 1, 2, 3, 4}),
                            ElementsAreArray(expected))
                    << way << " " << period << " " << code;
            }
    };
    balancesAgree("alone");
    std::vector<ResultRows> alone;
    for (const char* pattern : calls)
        for (const char* period : periods) alone.push_back(Query(call(pattern, period)));
    // gddm ljzj yzje yzjl of C5, worked out by hand: 91.49 (88.13 before the change of April)
    // less the year's 10.02 plus the months' to date.
    auto c5 = [this](const std::string& procedureCall) {
        for (const std::string& row : Columns(procedureCall, {1, 12, 15, 16}))
            if (row.rfind("C5|", 0) == 0) return row;
        return std::string();
    };
    EXPECT_EQ(c5("EXEC fa_RestKPdata ' ', '200303'"), "C5|84.78|3.34|0.00412");
    EXPECT_EQ(c5("EXEC fa_RestKPdata ' ', '200304'"), "C5|91.49|3.35|0");
    // December 2002 is taken back over the rows of 2002 and 2003 grouped: 88.13 less 12.23
    // plus 2.21.
    EXPECT_EQ(c5("EXEC fa_RestKPdata ' ', '200212'"), "C5|78.11|2.21|0");

    Ok("INSERT INTO FA_Zjfp (gsdm, gddm, kjnd, zj01, zj02, zj03, zj04, zj05, zj06, zj07, zj08, "
       "zj09, zj10, zj11, zj12) VALUES (' ', 'C1', '2004', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    std::size_t i = 0;
    for (const char* pattern : calls)
        for (const char* period : periods) {
            const ResultRows grouped = Query(call(pattern, period));
            EXPECT_FALSE(grouped.empty()) << call(pattern, period);
            EXPECT_EQ(grouped, alone.at(i++)) << call(pattern, period);
        }
    balancesAgree("grouped");
}

TEST_F(FixedAssetProceduresTest, GDSumDataTotalsTheCardsAsAtADay) {
    // yz ljzj jcz sl yzje
    struct Case {
        const char* call;
        const char* row;
    } cases[] = {
        {"EXEC FA_GDSumData '20030215', '', '', '', '', '1'", "1500|318|60|2|15"},
        {"EXEC FA_GDSumData '20030215', '', '', '', '', '0'", "2200|318|60|3|15"},
        // Accumulated depreciation as at a day holds the months before the day's month.
        {"EXEC FA_GDSumData '20030310', '', '01', '', '', '1'", "1200|288|60|1|12"},
        // A card reduced earlier in the day's month counts with cost 0.
        {"EXEC FA_GDSumData '20030325', '', '02', '', '', '1'", "0|45|0|1|5"},
        {"EXEC FA_GDSumData '20030215', '', '', '', 'C2', '1'", "500|40|0|1|5"},
        {"EXEC FA_GDSumData '20010101', '', '', '', '', '1'", "0|0|0|0|0"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(Columns(c.call, {0, 1, 2, 3, 4}), ElementsAre(c.row)) << c.call;
}

TEST_F(FixedAssetProceduresTest, UncloseTakesTheMonthBack) {
    DepreciationVoucher("200302", -1, -1);
    Ok("EXEC FA_UNCLOSE '', '200303'");
    EXPECT_THAT(Columns("SELECT gddm, yz, ljzj, bmdm, yzx, zxrq, jz FROM FA_Kp ORDER BY gddm",
                        {0, 1, 2, 3, 4, 5, 6}),
                ElementsAre("C1|1000|288|02|0||712", "C2|500|45|02|0||455", "C3|700|0|02|0||700",
                            "C4|900|0|01|0||900"));
    EXPECT_EQ(Scalar("SELECT RTRIM(zjkmdm) FROM FA_Kp WHERE gddm = 'C1'"), "4105");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FA_Bdd"), "0");
    EXPECT_EQ(Scalar("SELECT SUM(zj03) FROM FA_Zjfp"), "0.00");
    EXPECT_EQ(Scalar("SELECT rq + zjpz FROM FA_rq"), "200302150");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pzml"), "0");
}

// The close counted a month depreciated on the cards started before the month it closed, and
// the undo takes back just that: a card started in the reopened month keeps its count of 0.
TEST_F(FixedAssetProceduresTest, UncloseTakesBackTheMonthsTheCloseCounted) {
    Card(5, "C5", "02", "设备", "02", "生产部", 800, 0, "20030210", "1");
    Ok("UPDATE FA_Kp SET yynx = 1, yyyf = 0 WHERE gddm = 'C5'\n"
       "UPDATE FA_Kp SET yynx = 14, yyyf = 14 WHERE gddm = 'C1'\n"
       "UPDATE FA_rq SET rq = '20030301'");
    Ok("EXEC FA_UNCLOSE '', '200303'");
    EXPECT_THAT(Columns("SELECT gddm, yynx, yyyf FROM FA_Kp WHERE gddm IN ('C1', 'C5') ORDER BY gddm",
                        {0, 1, 2}),
                ElementsAre("C1|13|13", "C5|0|0"));
}

// A set made before the undo took back exactly what the close counted gets the undo anew from
// its upgrade, which may run again: then an unaudited card, a card beyond its life and a card
// written off in the closed month lose the month the close gave them.
TEST_F(FixedAssetProceduresTest, TheUpgradeRenewsTheUndoOfAnOlderSet) {
    Ok("DROP PROCEDURE FA_UNCLOSE");
    Ok("CREATE PROCEDURE FA_UNCLOSE @gsdm varchar(12), @sYM char(6)\nAS\n"
       "UPDATE FA_Kp SET yynx = yynx - 1 WHERE gsdm = @gsdm AND yzx = '0' AND ysh = '1'");
    Card(5, "C5", "02", "设备", "02", "生产部", 800, 0, "20020210", "1");
    Ok("UPDATE FA_Kp SET yynx = 20, yyyf = 20\n"
       "UPDATE FA_Kp SET yyyf = 130 WHERE gddm = 'C1'\n"
       "UPDATE FA_Kp SET yzx = '1', zxrq = '20030220', jsfs = '出售' WHERE gddm = 'C5'");
    for (int run = 0; run < 2; ++run) UpgradeFixedAssetSet(*session_);
    Ok("EXEC FA_UNCLOSE '', '200303'");
    EXPECT_THAT(Columns("SELECT gddm, yynx, yyyf FROM FA_Kp ORDER BY gddm", {0, 1, 2}),
                ElementsAre("C1|19|129", "C2|19|19", "C3|19|20", "C4|20|20", "C5|19|19"));
}

// An older set's card states get the set's own from its upgrade: here a roll-back that took
// nothing back and a card list without the method's name, after which March's end shows C1's
// cost before its increase, C2 reduced, the list names C1's method, and March's opening rows
// of the depreciation run have C1 without March's depreciation, with March's amount.
TEST_F(FixedAssetProceduresTest, TheUpgradeRenewsTheCardStatesOfAnOlderSet) {
    Ok("DROP PROCEDURE fa_KPRollBack");
    Ok("CREATE PROCEDURE fa_KPRollBack @gsdm varchar(12), @after char(8), @steps varchar(255), "
       "@audited char(1) = '1'\nAS\nSET NOCOUNT ON");
    Ok("DROP PROCEDURE fa_KPAlldata");
    Ok("CREATE PROCEDURE fa_KPAlldata @gsdm varchar(12), @sYM char(6), @lbdm varchar(40), "
       "@bmdm varchar(40), @sType char(1)\nAS\nSELECT *, '' AS zjffmc FROM FA_Kp");
    for (int run = 0; run < 2; ++run) UpgradeFixedAssetSet(*session_);
    EXPECT_THAT(Columns("EXEC fa_RestKPdata ' ', '200302'", {1, 5, 11, 12}),
                ElementsAre("C1|02|1000|288", "C2|02|500|45"));
    EXPECT_THAT(Columns("EXEC fa_RestKPdata ' ', '200303'", {1, 11, 12}),
                ElementsAre("C1|1200|300", "C2|0|0"));
    const ResultRows cards = Query("EXEC fa_KPAlldata '', '200303', '01', '', 'Y'");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(Trim(cards[0].back()),
              Trim(Query("SELECT zjffmc FROM FA_Zjff WHERE zjffdm = 2").at(0).at(0)));
    EXPECT_NE(Trim(cards[0].back()), "");
    EXPECT_THAT(Columns("EXEC FASP_JSRESTKPDATA '', '200303', '', '', '1'", {0, 5, 6, 9}),
                ElementsAre("C1|1000|288|12"));
}

// An older set's cards of the depreciation run, whose rows ended with the impairment reserve,
// end with each card's number and stored workload figures after its upgrade, which may run
// again.
TEST_F(FixedAssetProceduresTest, TheUpgradeRenewsTheRunsCardsOfAnOlderSet) {
    Ok("DROP PROCEDURE FASP_JSRESTKPDATA");
    Ok("CREATE PROCEDURE FASP_JSRESTKPDATA @gsdm varchar(12), @sYM char(6), @bmdm varchar(12), "
       "@lbdm varchar(40), @sType char(1)\nAS\nSELECT gddm, jzzbj FROM FA_Kp");
    Ok("UPDATE FA_Kp SET gzzl = 5000, ljgzl = 115 WHERE gddm = 'C1'");
    for (int run = 0; run < 2; ++run) UpgradeFixedAssetSet(*session_);
    EXPECT_THAT(Columns("EXEC FASP_JSRESTKPDATA '', '200303', '', '', '1'", {0, 19, 20, 21}),
                ElementsAre("C1|1|5000|115"));
}

// An older set's card audit trigger is made anew by its upgrade, which may run again: here one
// that kept no copies, after which an audited card has its copy and an unaudited one none.
TEST_F(FixedAssetProceduresTest, TheUpgradeRenewsTheAuditTriggerOfAnOlderSet) {
    Ok("DROP TRIGGER TG_FA_KP_Update");
    Ok("CREATE TRIGGER TG_FA_KP_Update ON FA_Kp FOR UPDATE\nAS\nSET NOCOUNT ON");
    for (int run = 0; run < 2; ++run) UpgradeFixedAssetSet(*session_);
    Ok("UPDATE FA_Kp SET ysh = '0'\nUPDATE FA_Kp SET ysh = '1' WHERE gddm = 'C1'");
    EXPECT_EQ(Scalar("SELECT RTRIM(gddm) FROM FA_KpBak"), "C1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sysobjects WHERE name = 'TG_FA_KP_Update'"), "1");
}

TEST_F(FixedAssetProceduresTest, UncloseOfJanuaryGoesBackToDecember) {
    DepreciationVoucher("200212", -1, -1);
    Ok("EXEC FA_UNCLOSE '', '200301'");
    EXPECT_EQ(Scalar("SELECT rq FROM FA_rq"), "20021215");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pzml"), "0");
    EXPECT_EQ(Scalar("SELECT ljzj FROM FA_Kp WHERE gddm = 'C1'"), "290.00");
}

TEST_F(FixedAssetProceduresTest, TheSetProceduresTotalTheCardsAtADay) {
    // At 2003-02-15 the set is C1 (department 02 until March) and C2; C1's cost was 1000 then,
    // and the depreciation booked after February (12 and 5) is taken off.
    struct Case {
        const char* call;
        std::vector<std::string> rows;
    } cases[] = {
        {"EXEC FASP_BMGDQZ ' ', '%', '%', 'YL', '20030215', '20030415'", {"1500|333"}},
        {"EXEC FASP_BMGDQZ ' ', '02%', '%', 'CX', '20030215', '20030415'", {"2"}},
        {"EXEC FASP_BMGDQZ ' ', '01%', '%', 'CX', '20030215', '20030415'", {"0"}},
        {"EXEC FASP_BMGDQZ ' ', '%', '%', 'ZJ', '20030215', '20030415'", {"15"}},
        {"EXEC FASP_BMGDQZ ' ', '%', '%', 'GD', '20030215', '20030415'", {"C1", "C2"}},
        {"EXEC FASP_BMGDQZ ' ', '%', '%', 'XX', '20030215', '20030415'", {}},
        // At the end of March C1's value increase of 2003-03-05 counts.
        {"EXEC FASP_BMGDQZ ' ', '%', '01%', 'YZ', '20030331', '20030415'", {"1200"}},
        {"EXEC FASP_SYZKQZ ' ', '1%', 'YL', '20030215', '20030415'", {"1500|333"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (const auto& row : Query(c.call)) {
            std::string line;
            for (const auto& value : row) line += (line.empty() ? "" : "|") + Trim(value);
            lines.push_back(line);
        }
        EXPECT_THAT(lines, ElementsAreArray(c.rows)) << c.call;
    }
    const std::string outputs =
        "DECLARE @dw char(6), @sl int, @q float, @b float, @l float\n"
        "EXEC FASP_BMLBMXQZ ' ', '%s', '01%', 'YZL', '20030215', '20030415', @dw OUTPUT, "
        "@sl OUTPUT, @q OUTPUT, @b OUTPUT, @l OUTPUT\n"
        "SELECT @sl, @q, @b, @l";
    auto call = [&](const std::string& department) {
        std::string batch = outputs;
        batch.replace(batch.find("%s"), 2, department);
        return Query(batch).at(0);
    };
    EXPECT_THAT(call("02%"), ElementsAre("1", "1000", "10", "288"));
    EXPECT_THAT(call("01%"), ElementsAre("0", "", "", ""));
}

TEST_F(FixedAssetProceduresTest, GDQZGivesOneValueOfOneCardAsAtADay) {
    // The business date is in April 2003; a period stands for its 31st day.
    struct Case {
        const char* call;
        std::vector<std::string> rows;
    } cases[] = {
        {"EXEC FA_SP_GDQZ 'YZ', '20030305', 'C1', ' ', '20030415'", {"1000"}},
        {"EXEC FA_SP_GDQZ 'YZ', '20030306', 'C1', ' ', '20030415'", {"1200"}},
        {"EXEC FA_SP_GDQZ 'LZ', '200302', 'C1', ' ', '20030415'", {"288"}},
        {"EXEC FA_SP_GDQZ 'LZ', '20030410', 'C1', ' ', '20030415'", {"300"}},
        {"EXEC FA_SP_GDQZ 'YLZL', '20030215', 'C1', ' ', '20030415'", {"1000|288|0.05|60"}},
        {"EXEC FA_SP_GDQZ 'XX', '20030215', 'C1', ' ', '20030415'", {}},
        {"EXEC FA_SP_GDQZ 'YZ', '20030215', 'C9', ' ', '20030415'", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (const auto& row : Query(c.call)) {
            std::string line;
            for (const auto& value : row) line += (line.empty() ? "" : "|") + Trim(value);
            lines.push_back(line);
        }
        EXPECT_THAT(lines, ElementsAreArray(c.rows)) << c.call;
    }
}

TEST_F(FixedAssetProceduresTest, TheListsWalkLeafDepartmentsCategoriesAndCards) {
    Ok("INSERT INTO Pubgszl (gsdm, gsmc) VALUES (' ', '本公司')");
    struct Case {
        const char* call;
        std::vector<int> columns;
        std::vector<std::string> rows;
    } cases[] = {
        // bmdm lbdm sl qmyz ljzj: in February C1 still belonged to department 02.
        {"EXEC FASP_BMLBMXSJ ' ', '%', '%', 'bmgc', '20030215', '20030415'",
         {1, 3, 6, 7, 9},
         {"02|01|1|1000|", "02|02|1|500|"}},
        {"EXEC FASP_BMLBMXSJ ' ', '%', '%', 'jzgc', '20030215', '20030415'",
         {1, 3, 6, 7, 9},
         {"02|01|1|1000|288", "02|02|1|500|45"}},
        // gsmc lbdm Tzjyz qmyz
        {"EXEC FASP_LBHZMXSJ '%', '%', 'lbhz', '20030215', '20030415'",
         {1, 2, 6, 7},
         {"本公司|01||1000", "本公司|02||500"}},
        {"EXEC FASP_LBHZMXSJ '%', '%', 'hzflzj', '20030215', '20030415'",
         {1, 2, 6, 7},
         {"本公司|01|1000|", "本公司|02|500|"}},
        // gsdm zkdm sl qmyz: every card is in use (1001).
        {"EXEC FASP_SYZKHZMXSJ '%', '%', 'syzkhz', '20030215', '20030415'",
         {2, 4, 5},
         {"1001|2|1500"}},
        {"EXEC FASP_BMZC ' ', '20030215'", {0, 1, 2, 3}, {"C1|02||01", "C2|02||02"}},
        {"EXEC FASP_GDZC ' ', '%', '%', 'W', '20030331'",
         {0, 1, 2, 3, 4, 5},
         {"20030320|出售|2001|2|资产C2|C2"}},
        {"EXEC FASP_GDZC ' ', '%', '%', 'N', '20030331'", {0}, {"C1", "C2"}},
        {"EXEC FASP_GDZC ' ', '%', '%', 'N', '20030430'", {0}, {}},
        {"EXEC FASP_GDZC ' ', '%', '02', 'D', '20030331'", {0, 2, 3}, {"C2|2|2"}},
        // dm yz qmyz ljzj qmljzj SL qmsl w: C2, retired in March, counts in the opening only.
        {"EXEC FA_BMHZTJB '20030215', '20030331', ' ', ''",
         {0, 2, 3, 4, 5, 8, 9, 10},
         {"01|1000|1200|300|300|1|1|0", "02|500|0|50|0|1|0|0", "合计|1500|1200|350|300|2|1|1"}},
        // The category totals keep C2 at the close, with cost 0 after its reduction.
        {"EXEC FA_LBHZTJB '20030215', '20030331', ' ', ''",
         {0, 2, 3, 4, 5, 8, 9, 10},
         {"01|1000|1200|300|300|1|1|0", "02|500|0|50|50|1|1|0", "合计|1500|1200|350|350|2|2|1"}},
        {"EXEC FA_LBHZTJB '20030215', '', ' ', ''",
         {0, 2, 3, 8, 9},
         {"01|1000|1000|1|1", "02|500|500|1|1", "合计|1500|1500|2|2"}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(Columns(c.call, c.columns), ElementsAreArray(c.rows)) << c.call;
    // A department with a sub-department is left out, and so is a pair without value.
    Ok("INSERT INTO PubBmxx (bmdm, gsdm, bmmc) VALUES ('0201', '', '一车间')");
    EXPECT_THAT(
        Columns("EXEC FASP_BMLBMXSJ ' ', '%', '%', 'bmgc', '20030430', '20030415'", {1, 3, 7}),
        ElementsAre("01|01|2100"));  // C1 and C4, entered in April
}

TEST_F(FixedAssetProceduresTest, TheGroupAndAuditProceduresTheProvidersName) {
    struct Case {
        const char* call;
        std::vector<int> columns;
        std::vector<std::string> rows;
    } cases[] = {
        // lbdm yz ljzj yzj sl, at the end of February
        {"EXEC FA_JTKPLBData '200302', '%'",
         {1, 3, 4, 5, 6},
         {"01|1000|288|10|1", "02|500|45|5|1"}},
        {"EXEC FA_JTKPZKData '200302', '%'", {1, 3, 4, 5, 6}, {"1001|1500|333|15|2"}},
        {"EXEC FA_JTKPLBData '200302', '99'", {0}, {}},
        // The month-end snapshot keeps a card reduced in the month with its values before.
        {"EXEC FASP_KPDATAQM '', '200302'", {1, 11, 12}, {"C1|1000|288", "C2|500|45"}},
        {"EXEC FASP_KPDATAQM '', '200303'", {1, 11, 12}, {"C1|1200|300", "C2|500|50"}},
        {"EXEC FASP_KPDATAQM '', '200304'", {1, 11, 12}, {"C1|1200|300", "C4|900|0"}},
        {"EXEC FASP_JTKPDATAQM '%', '200303'", {2, 12, 13}, {"C1|1200|300", "C2|500|50"}},
        {"EXEC FA_GDZCData '', 'C1', '200302'", {0, 5, 6}, {"C1|1000|288"}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(Columns(c.call, c.columns), ElementsAreArray(c.rows)) << c.call;
    EXPECT_EQ(Scalar("EXEC FASP_BDSHXH @gsdm = '', @gddm = 'C3', @sYMD = '20030101', "
                     "@shr = '审核员', @sType = '1'"),
              "1");
    EXPECT_EQ(Scalar("SELECT ysh + RTRIM(shr) FROM FA_Kp WHERE gddm = 'C3'"), "1审核员");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FA_KpBak WHERE gddm = 'C3'"), "1");
    EXPECT_EQ(Scalar("EXEC FASP_BDSHXH @gsdm = '', @bdbh = 2, @shr = '审核员', @sType = '0'"), "1");
    EXPECT_EQ(Scalar("SELECT ysh FROM FA_Bdd WHERE bddbh = 2"), "0");
    // A card is not audited on a day before it was entered.
    Ok("UPDATE FA_Kp SET ysh = '0' WHERE gddm = 'C3'");
    EXPECT_EQ(Scalar("EXEC FASP_BDSHXH @gsdm = '', @gddm = 'C3', @sYMD = '20011231', "
                     "@shr = '审核员', @sType = '1'"),
              "0");
}

TEST_F(FixedAssetProceduresTest, BadInputChangesNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* call;
        const char* error;
    } cases[] = {
        {"audited voucher", [this] { DepreciationVoucher("200302", 1, -1); },
         "EXEC FA_UNCLOSE '', '200303'", "折旧凭证转0001已审核或记账,不能取消结帐"},
        {"posted voucher", [this] { DepreciationVoucher("200302", 1, 1); },
         "EXEC FA_UNCLOSE '', '200303'", "折旧凭证转0001已审核或记账,不能取消结帐"},
        {"month 13", [] {}, "EXEC FA_UNCLOSE '', '200313'", "会计期间错误: 200313"},
        {"not a period", [] {}, "EXEC fa_RestKPdata '', '2003x1'", "会计期间错误: 2003x1"},
        {"not a period beside", [] {}, "EXEC fa_KPTwoPeriodFigures '', '200302', '', '', 'Y', '200300', '1'",
         "会计期间错误: 200300"},
        {"not a day", [] {}, "EXEC FA_GDSumData '2003', '', '', '', '', '1'", "日期错误: 2003"},
        {"unknown company", [] {}, "EXEC FA_UNCLOSE '99', '200303'", nullptr},
        {"quote in a company", [] {}, "EXEC FA_UNCLOSE 'x''y', '200303'", nullptr},
        {"quote in a category", [] {}, "EXEC fa_KPZJdata '', '200302', '0''1', '', 'N'", nullptr},
        {"quote in a company beside", [] {},
         "EXEC fa_KPTwoPeriodFigures 'x''y', '200303', '', '', 'Y', '200212', '1'", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ok("DELETE GL_Pzml");
        c.arrange();
        std::string before = Book();
        std::string text = Run(c.call);
        if (c.error) {
            EXPECT_THAT(text, HasSubstr(c.error));
        } else {
            EXPECT_THAT(text, ::testing::Not(HasSubstr("Msg ")));
        }
        EXPECT_EQ(Book(), before);
    }
}

}  // namespace
}  // namespace setkeeper
