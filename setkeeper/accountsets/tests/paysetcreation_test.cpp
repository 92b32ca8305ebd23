// The payroll module added to an account set: its catalog, its presets, its procedures, the
// mark in the registry, and the creation's answer on failure.

#include "setkeeper/accountsets/paysetcreation.h"

#include <gmock/gmock.h>

#include <tuple>

#include "setkeeper/accountsets/sqlrun.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace setkeeper {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Fixture for a set in which payroll has already been added: the tests read the tables directly,
// and CreatePayrollSet is called here just to run the creation again or to make it fail. The base
// class supplies the session and the helpers Ok, Scalar, Run and Rows.
class PayrollSetTest : public testsupport::TempAssetPayrollSetTest {
protected:
    // Scalar answers with text, so the query must return a value that starts with a number;
    // std::stoi throws on empty or other text, which ends the test there.
    int Count(const std::string& query) { return std::stoi(Scalar(query)); }
    // The scheme 2-2 differs on purpose from the 1-1-1 that the first test finds in GZ_Ztcs, so a
    // creation with these values can be told apart from the one before it.
    static NewPayrollSet Set(PayrollEdition edition, const std::string& number = "0001") {
        NewPayrollSet set;
        set.setNumber = number;
        set.startDate = "20030301";
        set.today = "20030305";
        set.employeeTypeScheme = "2-2";
        set.edition = edition;
        return set;
    }
};

TEST_F(PayrollSetTest, TheSetHasEveryTableThePresetsAndTheMarkInTheRegistry) {
    // In LIKE a bare underscore matches any one character; the brackets make it a literal one, so
    // a table whose name merely begins with GZ is not counted. Type U leaves out procedures and
    // views.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM sysobjects WHERE name LIKE 'GZ[_]%' AND type = 'U'"), 25);
    struct Case {
        const char* query;
        int count;
    } cases[] = {
        {"SELECT COUNT(*) FROM GZ_Ysgzx WHERE lbdm = '01' AND gd = '1'", 37},
        {"SELECT COUNT(*) FROM GZ_Ysgzx WHERE jcx = '1'", 18},
        // The items of the columns the payroll client reads of every category.
        {"SELECT COUNT(*) FROM GZ_Ysgzx WHERE FieldName IN ('sfzh', 'zw', 'zc', 'yskmdm', "
         "'yskmmc') AND FieldType = 'C'",
         5},
        {"SELECT COUNT(*) FROM PubPzly WHERE pzlydm = 'GZ' AND pzlyjc = '工资'", 1},
        {"SELECT COUNT(*) FROM PubPzly WHERE pzlydm = 'PR'", 0},
        {"SELECT COUNT(*) FROM GZ_Ysgzx WHERE sdsx = '1' AND FieldName = 'yfhj'", 1},
        {"SELECT COUNT(*) FROM GZ_Ftlx", 4},
        {"SELECT COUNT(*) FROM GZ_Grsds WHERE js = 1000 AND fjf = 2000", 9},
        {"SELECT COUNT(*) FROM GZ_Grsds WHERE jc = 9 AND sx IS NULL AND kcs = 15375", 1},
        {"SELECT COUNT(*) FROM GZ_Tables", 4},
        {"SELECT COUNT(*) FROM GZ_BColumns", 38},
        {"SELECT COUNT(*) FROM GL_Gn WHERE GnID BETWEEN 1500 AND 1999", 81},
        {"SELECT COUNT(*) FROM GL_Gn WHERE GnID = 1528", 0},
        {"SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 0 AND GnID BETWEEN 1500 AND 1999", 81},
        {"SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 1 AND GnID BETWEEN 1500 AND 1999", 81},
        {"SELECT COUNT(*) FROM GZ_Ztcs WHERE qyrq = '20010101' AND zglxfj = '1-1-1' AND BBLX = 'F' "
         "AND pzlxdm = 'ZZ' AND pzlxmc = '转账'",
         1},
        {"SELECT COUNT(*) FROM GZ_Gzlb WHERE lbdm = '01' AND lbmc = '普通工资类别' AND jlr = 'sa'",
         1},
        {"SELECT COUNT(*) FROM GZ_Month WHERE lbdm = '01' AND jzdate = '20010101' AND jzcs = 1", 1},
        {"SELECT COUNT(*) FROM sysobjects WHERE name LIKE 'gzsp[_]del%' AND type = 'P'", 5},
        {"SELECT COUNT(*) FROM sysobjects WHERE name IN ('gzsp_GZYDFX', 'GZSP_GZHZBDB', "
         "'gzsp_RYBDQKFZB', 'gzsp_yskmdwhzb', 'gzsp_SJQXTJ')",
         5},
        // The fixed-asset functions are still there beside the payroll's.
        {"SELECT COUNT(*) FROM GL_Gn WHERE GnID BETWEEN 1000 AND 1499", 87},
    };
    // One query checks one fact, and the query text goes into the failure message, since the
    // counts alone would not show which preset is wrong.
    for (const Case& c : cases) EXPECT_EQ(Count(c.query), c.count) << c.query;
    // RTRIM takes off the column's padding at the end only. The blank before the first character
    // belongs to the stored text and has to be kept.
    EXPECT_EQ(Scalar("SELECT RTRIM(Lzwm) FROM GZ_BColumns WHERE bdm = 9 AND Lywm = 'jsff'"),
              " 计税方法");
    // The registry is in another database, TavoSys, reached over the same session by the two-dot
    // name. GLGZ is the full mark, compared as a whole so that a repeated GZ would show.
    EXPECT_EQ(Scalar("SELECT RTRIM(ljxt) FROM TavoSys..TavoGL WHERE zth = '0001'"), "GLGZ");
}

TEST_F(PayrollSetTest, RunningAgainReplacesTheTablesAndMarksTheSetOnce) {
    // This row is the probe for replacement: the creation must drop it together with the old
    // table, so the count of GZ_Zylx below has to be 0.
    Ok("INSERT INTO GZ_Zylx (gsdm, lxdm, lxmc) VALUES (' ', '01', '在编')");
    // The cases run one after another on the same set, so the second creation meets what the first
    // one left. The number is given once with a star and once without; both times the registry row
    // read is 0001.
    struct Case {
        PayrollEdition edition;
        const char* number;
        const char* bblx;
    } cases[] = {
        {PayrollEdition::Standard, "*0001", "B"},
        {PayrollEdition::UnifiedLocal, "0001", "P"},
    };
    for (const Case& c : cases) {
        ModuleCreationResult result = CreatePayrollSet(*session_, Set(c.edition, c.number));
        // ASSERT stops here with the server's message; the reads that follow would say little
        // about a set that was only half built.
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.message, "工资账套建立完成。");
        // Edition and scheme are read as one text, B2-2 in the first pass and P2-2 in the second.
        // Together with the count of one row this shows that the parameters were replaced and not
        // added beside the old ones.
        EXPECT_EQ(Scalar("SELECT BBLX + RTRIM(zglxfj) FROM GZ_Ztcs"), std::string(c.bblx) + "2-2");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Ztcs"), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Zylx"), 0);
        // The set carried GLGZ before the loop, so a mark that was simply appended would read
        // GLGZGZ here.
        EXPECT_EQ(Scalar("SELECT RTRIM(ljxt) FROM TavoSys..TavoGL WHERE zth = '0001'"), "GLGZ");
    }
}

TEST_F(PayrollSetTest, TheGeneralLedgerKeepsACodeThatPayrollUses) {
    // Department 01 is used by a pay row and 02 by none, which gives the delete procedure one code
    // to refuse and one to remove.
    Ok("INSERT INTO PubBmxx (bmdm, gsdm, bmmc) VALUES ('01', '', '行政部')\n"
       "INSERT INTO PubBmxx (bmdm, gsdm, bmmc) VALUES ('02', '', '生产部')\n"
       "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs) "
       "VALUES ('', '2003', '01', '普通工资类别', '01', '01', '在编', '000001', '司马欧阳明', "
       "'20030301', 1)");
    // The procedure answers with the name of the table that still uses the code, or with empty
    // text once the code is deleted. The counts after both calls check that the answer agrees with
    // what happened to the row.
    EXPECT_EQ(Scalar("EXEC PUBSP_DELBM '', '01'"), "GZ_Gz");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PubBmxx WHERE bmdm = '01'"), 1);
    EXPECT_EQ(Scalar("EXEC PUBSP_DELBM '', '02'"), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PubBmxx WHERE bmdm = '02'"), 0);
    // This procedure hands its answer back through an OUTPUT parameter, so the batch has to
    // declare a variable, pass it and select it. Run gives the text of the whole batch, hence the
    // search for a part of it.
    EXPECT_THAT(Run("DECLARE @r varchar(30)\nEXEC gzsp_delzydm '', '000001', @r OUTPUT\nSELECT @r"),
                HasSubstr("GZ_Gz"));
}

// An older set lacks the columns, items and voucher source that the client reads; the upgrade
// adds them to every category, and running it again changes nothing.
TEST_F(PayrollSetTest, TheUpgradeAddsWhatAnOlderSetLacksOnce) {
    // Builds the older state by hand: three columns and the items from 33 on are gone, and the
    // voucher source has the code PR. Category 02 gets its own item 35 beforehand, so the upgrade
    // meets a category that has some of the items but not the rest.
    Ok("ALTER TABLE GZ_Gz DROP COLUMN zw\n"
       "ALTER TABLE GZ_Gz DROP COLUMN zc\n"
       "ALTER TABLE GZ_Zyxx DROP COLUMN zyzp\n"
       "DELETE GZ_Ysgzx WHERE gzdm >= 33\n"
       "INSERT INTO GZ_Gzlb (gsdm, lbdm, lbmc, state, jlrq, jlr) VALUES (' ', '02', '临时', '0', "
       "'20010101', 'sa')\n"
       "INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, "
       "FieldDec, gd, jcx, sdsx, gs) VALUES (' ', '02', '临时', 35, '身份证号码', 'sfzh', 'C', 18, 0, "
       "'1', '1', '0', ' ')\n"
       "UPDATE PubPzly SET pzlydm = 'PR' WHERE pzlydm = 'GZ'");
    // The first pass has to repair the set and the second has to leave it alone; the same
    // expectations hold after both. The trace adds the pass number to a failure.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        UpgradePayrollSet(*session_);
        // Five items, 33 to 37, for two categories make 10. Category 01 gets five and category 02
        // four, because its item 35 is already there; adding without looking would give 11.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Ysgzx WHERE gzdm >= 33"), 10);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Ysgzx WHERE lbdm = '02' AND gzdm = 35"), 1);
        // Item 34 of category 02 was not inserted above, so this row comes from the upgrade. Name,
        // column and length are joined into one text to check them with one query.
        EXPECT_EQ(Scalar("SELECT RTRIM(name) + '|' + RTRIM(FieldName) + '|' + "
                         "CONVERT(varchar(4), FieldLen) FROM GZ_Ysgzx WHERE lbdm = '02' AND "
                         "gzdm = 34"),
                  "预算科目名称|yskmmc|50");
        // syscolumns lists columns by the id of their table, so the join with sysobjects is what
        // limits the count to GZ_Gz; a column zw in another table would otherwise count too.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM syscolumns c, sysobjects o WHERE o.name = 'GZ_Gz' "
                        "AND c.id = o.id AND c.name = 'zw'"),
                  1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM syscolumns c, sysobjects o WHERE o.name = 'GZ_Gz' "
                        "AND c.id = o.id AND c.name = 'zc'"),
                  1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM syscolumns c, sysobjects o WHERE o.name = 'GZ_Zyxx' "
                        "AND c.id = o.id AND c.name = 'zyzp'"),
                  1);
        // The source must change its code and not be doubled: one row with GZ and none with PR,
        // after the second pass as well.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PubPzly WHERE pzlydm = 'GZ'"), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PubPzly WHERE pzlydm = 'PR'"), 0);
    }
}

TEST_F(PayrollSetTest, AFailingRegistryMarkIsReportedAsAFailure) {
    // The mark is written to this table, so dropping it lets the creation get as far as the
    // registry and fail there.
    Ok("DROP TABLE TavoSys..TavoGL");
    ModuleCreationResult result = CreatePayrollSet(*session_, Set(PayrollEdition::Standard));
    EXPECT_FALSE(result.ok);
    // The message is a fixed heading, a line break and then the server's own text. The table name
    // can only come from that second part, so the next check shows that the server's error is
    // passed on.
    EXPECT_THAT(result.message, StartsWith("建立工资账套时出现错误,服务器返回的错误信息如下:\r\n"));
    EXPECT_THAT(result.message, HasSubstr("TavoGL"));
    // Everything before the mark stays.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 1 AND GnID BETWEEN 1500 AND 1999"),
              81);
}

TEST_F(PayrollSetTest, TheChangeReportsCompareAPayRunWithTheOneBefore) {
    // 000001 got a rise, 000002 left after run 1, 000003 came in run 2, 000004 stayed the same.
    auto pay = [this](const char* zydm, int ffcs, int jbgz, int yfhj, int sfhj) {
        // The std::string around the first literal makes the plus signs join text; two plain
        // literals cannot be added. The pay item columns not named here are left to their
        // defaults.
        Ok(std::string("INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, "
                       "ffDate, ffcs, jbgz, yfhj, sfhj) VALUES ('', '2003', '01', '普通工资类别', "
                       "'01', '01', '在编', '") +
           zydm + "', '职员" + zydm + "', '20030301', " + std::to_string(ffcs) + ", " +
           std::to_string(jbgz) + ", " + std::to_string(yfhj) + ", " + std::to_string(sfhj) + ")");
    };
    // Basic pay comes to 1000 + 800 + 600 = 2400 in run 1 and 1100 + 500 + 600 = 2200 in run 2.
    // The totals expected below follow from these six rows.
    pay("000001", 1, 1000, 1200, 1100);
    pay("000001", 2, 1100, 1300, 1200);
    pay("000002", 1, 800, 800, 800);
    pay("000003", 2, 500, 500, 500);
    pay("000004", 1, 600, 600, 600);
    pay("000004", 2, 600, 600, 600);
    // Turns a result into one line of text for each row, values parted by a bar and trailing
    // blanks cut. A blank value becomes empty, since npos + 1 is 0. No bar is written while the
    // line is still empty, so a blank first value leaves no trace.
    auto rows = [this](const std::string& call) {
        std::vector<std::string> lines;
        for (const auto& row : QueryRows(*session_, call)) {
            std::string line;
            for (const auto& value : row)
                line +=
                    (line.empty() ? "" : "|") + value.substr(0, value.find_last_not_of(' ') + 1);
            lines.push_back(line);
        }
        return lines;
    };
    // The arguments are company, year, run, operator, permission modes, category, department and
    // item. An empty department means no restriction, as the rows of the whole category come back.
    std::vector<std::string> item =
        rows("EXEC gzsp_GZYDFX '', '2003', '2', '1', '', '01', '', 'jbgz'");
    ASSERT_EQ(item.size(), 5u);
    // The columns after the name are the run before, this run, the difference and a flag for the
    // total row. Someone missing from one run counts as 0 there: 000002 goes from 800 to 0, a
    // change of -800.
    EXPECT_THAT(std::vector<std::string>(item.begin(), item.begin() + 4),
                ::testing::ElementsAre(
                    "000001|职员000001|1000|1100|100|0", "000002|职员000002|800|0|-800|0",
                    "000003|职员000003|0|500|500|0", "000004|职员000004|600|600|0|0"));
    // The total row comes last and has the flag 1: 2200 - 2400 = -200. Only its end is compared,
    // which leaves the first column open.
    EXPECT_THAT(item[4], ::testing::EndsWith("|合计|2400|2200|-200|1"));
    // The year's first run has no run before it.
    EXPECT_THAT(rows("EXEC gzsp_GZYDFX '', '2003', '1', '1', '', '01', '', 'jbgz'")[0],
                ::testing::StartsWith("000001|职员000001|0|1000|1000"));
    // This report has one row for an item: the run before, the rises, the falls, this run. For
    // basic pay the rises are 100 + 500 = 600 and the fall is 800, so 2400 + 600 - 800 = 2200.
    // Items nobody was paid still get a row.
    std::vector<std::string> totals = rows("EXEC GZSP_GZHZBDB '', '2003', '2', '1', '', '01', ''");
    EXPECT_THAT(totals, ::testing::Contains("基本工资|2400|600|800|2200"));
    EXPECT_THAT(totals, ::testing::Contains("应发合计|2600|600|800|2400"));
    EXPECT_EQ(totals.size(), 21u);  // the number items of the category
    // Unlike the item report, this one leaves out staff without a change: 000004 is missing, so
    // three people and the total make four rows.
    std::vector<std::string> staff = rows("EXEC gzsp_RYBDQKFZB '', '2003', '2', '1', '', '01', ''");
    ASSERT_EQ(staff.size(), 4u);
    EXPECT_EQ(staff[0], "000001|职员000001|1200|1300|100|1100|1200|100|0");
    // The total covers the three listed people only: 1200 + 800 = 2000 before and 1300 + 500 =
    // 1800 now, without the 600 of 000004.
    EXPECT_THAT(staff[3], ::testing::EndsWith("|3人|2000|1800|-200|1900|1700|-200|1"));
    // An item that is not a number item of the category, and a quote in a department code.
    EXPECT_THAT(Run("EXEC gzsp_GZYDFX '', '2003', '2', '1', '', '01', '', 'zyxm'"),
                HasSubstr("工资项目zyxm不存在"));
    // The doubled quote reaches the procedure as the code 0'1. No department matches it, so the
    // total row is left alone, and the call ends without an error.
    EXPECT_EQ(rows("EXEC gzsp_RYBDQKFZB '', '2003', '2', '1', '', '01', '0''1'").size(), 1u);
    // An item whose column text is no column of the pay table never reaches a statement.
    Ok("INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx,"
       " sdsx, gs) VALUES ('', '01', '普通工资类别', 99, '加一', 'jbgz+1', 'N', 12, 2, '1', '0', '0', ' ')");
    // The item is registered as a number item of the category, so looking it up in GZ_Ysgzx is not
    // enough to refuse it; its text also has to be the name of a real column.
    EXPECT_THAT(Run("EXEC gzsp_GZYDFX '', '2003', '2', '1', '', '01', '', 'jbgz+1'"),
                HasSubstr("工资项目jbgz+1不存在"));
    // Still 21 rows: the summary passes over the same item instead of failing on it.
    EXPECT_EQ(rows("EXEC GZSP_GZHZBDB '', '2003', '2', '1', '', '01', ''").size(), 21u);
}

TEST_F(PayrollSetTest, TheChangeReportsShowOnlyTheRowsTheOperatorMaySee) {
    // Three people with two runs each. 000001 is alone in department 01; 000002 and 000003 share
    // department 02 but differ in type, so a rule for one kind of code separates them differently
    // from a rule for another.
    for (auto [zydm, bmdm, lxdm] :
         {std::tuple{"000001", "01", "01"}, {"000002", "02", "01"}, {"000003", "02", "02"}})
        for (int ffcs : {1, 2})
            Ok(std::string(
                   "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm,"
                   " ffDate, ffcs, jbgz, yfhj, sfhj) VALUES ('', '2003', '01', '普通', '") +
               bmdm + "', '" + lxdm + "', '类型', '" + zydm + "', '职员', '20030301', " +
               std::to_string(ffcs) + ", " + std::to_string(100 * ffcs) + ", 0, 0)");
    // Operator 5 may see department 02 only; employee 000003 is kept from him.
    Ok("INSERT INTO GL_Qxkz (UserID, Kzlx, Kzdm) VALUES (5, '0', '02')");
    // The second field is the kind of code, 0 for a department and 2 for an employee. It matches
    // the place in the modes text, counted from 0.
    Ok("INSERT INTO GL_Qxkz (UserID, Kzlx, Kzdm) VALUES (5, '2', '000003')");
    // Runs the item report as operator 5 and keeps the first column. The total row is part of the
    // answer, so even a view of nobody gives one entry.
    auto employees = [this](const std::string& modes) {
        std::vector<std::string> codes;
        for (const auto& row : QueryRows(*session_, "EXEC gzsp_GZYDFX '', '2003', '2', '5', '" +
                                                        modes + "', '01', '', 'jbgz'"))
            codes.push_back(row[0].substr(0, row[0].find_last_not_of(' ') + 1));
        return codes;
    };
    struct Case {
        const char* modes;
        std::vector<std::string> seen;  // the total row last
    };
    // A mode of 0 shows just the listed codes, 1 hides them. With 011, department 02 is shown and
    // 000003 hidden, leaving 000002. With 111, department 02 is hidden, leaving 000001; empty
    // modes act the same. With 000, the type has no listed code, so nobody is left.
    for (const Case& c : {Case{"011", {"000002", "\xFF"}}, Case{"111", {"000001", "\xFF"}},
                          Case{"", {"000001", "\xFF"}}, Case{"000", {}}})
        EXPECT_EQ(employees(c.modes).size(), c.seen.empty() ? 1u : c.seen.size()) << c.modes;
    EXPECT_EQ(employees("011")[0], "000002");
    // Operator 1 has no rows: everything in exclusion mode, nothing in inclusion mode.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Gz WHERE ffcs = 2"), 3);
    // The summary's rows are items and not people, so hiding all staff changes the amounts but not
    // the number of rows.
    EXPECT_EQ(
        QueryRows(*session_, "EXEC GZSP_GZHZBDB '', '2003', '2', '1', '111', '01', ''").size(),
        QueryRows(*session_, "EXEC GZSP_GZHZBDB '', '2003', '2', '1', '000', '01', ''").size());
    // The operator arrives as text and is looked up as a whole, so a condition written behind the
    // number makes it an unknown operator and does not widen the view.
    EXPECT_THAT(Run("EXEC gzsp_RYBDQKFZB '', '2003', '2', '1 or 1=1', '111', '01', ''"),
                HasSubstr("操作员1 or 1=1不存在"));
}

TEST_F(PayrollSetTest, BudgetSubjectSummaryRollsSubjectsUpToTheShownLevel) {
    Ok("INSERT INTO GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, f1, f2) VALUES ('4', '201', '', '教育', '', "
       "'')");
    Ok("INSERT INTO GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, f1, f2) VALUES ('4', '20101', '', '小学', "
       "'', '')");
    Ok("INSERT INTO GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, f1, f2) VALUES ('4', '20102', '', '中学', "
       "'', '')");
    // Every pay row carries the subject name 科目. Where a report shows 小学 or 中学 instead, the name
    // came from GL_Fzxzl.
    auto pay = [this](const char* zydm, const char* bmdm, const char* yskm, int ffcs, int jbgz) {
        Ok(std::string(
               "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, "
               "zyxm, ffDate, ffcs, jbgz, yskmdm, yskmmc) VALUES ('', '2003', '01', '普通', '") +
           bmdm + "', '部门" + bmdm + "', '01', '在编', '" + zydm + "', '职员', '20030101', " +
           std::to_string(ffcs) + ", " + std::to_string(jbgz) + ", '" + yskm + "', '科目')");
    };
    // Runs 1 to 3 are summed below. Subject 20101 has 100 + 100 = 200 in department 01; subject
    // 20102 has 50 there and 70 in department 02.
    pay("000001", "01", "20101", 1, 100);
    pay("000001", "01", "20101", 2, 100);
    pay("000002", "01", "20102", 2, 50);
    pay("000003", "02", "20102", 3, 70);
    pay("000004", "02", "20102", 4, 1000);  // after the range
    pay("000005", "01", "20103", 1, 0);     // a subject without a name in GL_Fzxzl, all zero
    // Runs the summary and gives a line of subject, name, department and basic pay for each row. A
    // hideZero of -1 drops rows whose amounts are all zero; 0 keeps them.
    auto summary = [this](int level, int detail, const std::string& subjects,
                          const std::string& departments, int hideZero = 0) {
        // The limits 20031 and 20033 are the year followed by the run. The scheme 3-2 makes a
        // level 1 code three digits long and a level 2 code five.
        std::string call =
            "EXEC gzsp_yskmdwhzb @GSDM = ' ', @CZYID = 1, @gvLBDM = '01', @QYQX = '0', "
            // Text values arrive as quoted literals: a quote in them is doubled.
            "@CXcs1 = '20031', @CXcs2 = '20033', @showdata = " +
            std::to_string(hideZero) +
            ", @YSKMFJ = '3-2', @SJQXFX = '111', @jbmaxlen = 5, @YSKM = '" + subjects +
            "', @szdw = '" + departments + "', @CurFJ = " + std::to_string(level) +
            ", @IsMX = " + std::to_string(detail);
        // The batch is executed directly because this check needs the column names and the typed
        // values, which plain rows of text do not give.
        sqlserver::BatchResult result = session_->Execute(call);
        EXPECT_FALSE(result.Failed()) << Run(call);
        std::vector<std::string> lines;
        for (const auto& item : result.items) {
            if (item.kind != sqlserver::ResultItem::Kind::ResultSet) continue;
            const auto& columns = item.resultSet.columns;
            // The place of the jbgz column is looked up by name. If it were missing, the index
            // would stay 0 and std::get<double> would throw on the text in that column.
            std::size_t jbgz = 0;
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (columns[c].name == "jbgz") jbgz = c;
            // The loop below reads the first three columns by position, so their order is pinned
            // here.
            EXPECT_EQ(columns[0].name, "yskmdm");
            EXPECT_EQ(columns[3].name, "bmmc");
            for (const auto& row : item.resultSet.rows) {
                std::string line;
                for (std::size_t c : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
                    const std::string& text = std::get<std::string>(row[c]);
                    line += text.substr(0, text.find_last_not_of(' ') + 1) + "|";
                }
                line += std::to_string(static_cast<long long>(std::get<double>(row[jbgz])));
                lines.push_back(line);
            }
        }
        return lines;
    };
    EXPECT_THAT(
        summary(2, 0, "全部", "全部", -1),
        ::testing::ElementsAre("20101|小学|01|200", "20102|中学|01|50", "20102|中学|02|70"));
    // The same call with zero rows kept: 20103 now appears, and since GL_Fzxzl has no entry for
    // it, its name is the one stored in the pay row.
    EXPECT_THAT(summary(2, 0, "全部", "全部"),
                ::testing::ElementsAre("20101|小学|01|200", "20102|中学|01|50", "20102|中学|02|70",
                                       "20103|科目|01|0"));
    // At level 1 the codes are cut to 201, so department 01 has 200 + 50 = 250 and department 02
    // keeps its 70.
    EXPECT_THAT(summary(1, 0, "全部", "全部", -1),
                ::testing::ElementsAre("201|教育|01|250", "201|教育|02|70"));
    // With the last argument 1 the departments are merged: the department column is empty and the
    // amount is 250 + 70 = 320.
    EXPECT_THAT(summary(1, 1, "全部", "全部"), ::testing::ElementsAre("201|教育||320"));
    // Subjects and departments are lists of codes, each ended by a semicolon, and both restrict
    // the result: 20102 in department 01 is left out.
    EXPECT_THAT(summary(2, 0, "20102;", "02;"), ::testing::ElementsAre("20102|中学|02|70"));
    // The text behind the first semicolon is taken as further codes that match nothing, so 20101
    // alone is shown. The count that follows confirms that the six pay rows are still there.
    EXPECT_THAT(summary(2, 0, "20101;x''; drop table GZ_Gz --;", "全部"),
                ::testing::ElementsAre("20101|小学|01|200"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Gz"), 6);
    // The same procedure called by position. The lower limit 2003 is a year without a run number,
    // which must be refused by name and not read as some range.
    EXPECT_THAT(Run("EXEC gzsp_yskmdwhzb ' ', 1, '01', '0', '2003', '20033', 0, '3-2', '111', 5, "
                    "'全部', '全部', 2, 0"),
                HasSubstr("汇总期间2003至20033不对"));
}

TEST_F(PayrollSetTest, BudgetSubjectInUseIsNotDeleted) {
    Ok("INSERT INTO GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, f1, f2) VALUES ('4', '20101', '', '小学', "
       "'', '')");
    Ok("INSERT INTO GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, f1, f2) VALUES ('4', '20102', '', '中学', "
       "'', '')");
    // Gives 20101 a pay row that refers to it, while 20102 stays unused; the two deletes below
    // differ in nothing else.
    Ok("INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, "
       "yskmdm) VALUES ('', '2003', '01', '普通', '01', '01', '在编', '000001', '职员', "
       "'20030101', 1, '20101')");
    // For a subject the delete procedure also takes the kind, 4, and answers as the one for
    // departments does: the table in the way, or empty text after deleting.
    EXPECT_EQ(Scalar("EXEC PUBSP_DELFZ '', '4', '20101'"), "GZ_Gz");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GL_Fzxzl WHERE fzdm = '20101'"), 1);
    EXPECT_EQ(Scalar("EXEC PUBSP_DELFZ '', '4', '20102'"), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GL_Fzxzl WHERE fzdm = '20102'"), 0);
}

TEST_F(PayrollSetTest, TheDepartmentItemViewNamesEachChosenItemAndItsDepartment) {
    // Two rows point to a department and items that exist. The third names department 09 and item
    // 99, which exist nowhere.
    Ok("INSERT INTO PubBmxx (bmdm, gsdm, bmmc) VALUES ('01', '', '行政部')\n"
       "INSERT INTO GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) VALUES ('', '01', '01', 12)\n"
       "INSERT INTO GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) VALUES ('', '01', '01', 18)\n"
       "INSERT INTO GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) VALUES ('', '01', '09', 99)");
    // A department or an item that is gone still leaves its row, with an empty name.
    EXPECT_THAT(Rows("SELECT bmdm, RTRIM(bmmc), gzdm, RTRIM(name) FROM GZVIEW_BMGZXMSZ "
                     "WHERE gsdm = '' AND lbdm = '01' ORDER BY bmdm, gzdm"),
                ::testing::ElementsAre(StartsWith("01"), StartsWith("01"), StartsWith("09")));
    EXPECT_EQ(Scalar("SELECT RTRIM(bmmc) + '/' + RTRIM(name) FROM GZVIEW_BMGZXMSZ WHERE gzdm = 18"),
              "行政部/奖金");
    // The brackets make two empty names visible as []. Under the standard rule for joining text a
    // NULL name would turn the whole value into NULL, so the view has to supply empty text.
    EXPECT_EQ(Scalar("SELECT '[' + RTRIM(bmmc) + RTRIM(name) + ']' FROM GZVIEW_BMGZXMSZ "
                     "WHERE gzdm = 99"),
              "[]");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GZVIEW_BMGZXMSZ WHERE name = '基本工资' AND bmmc = '行政部'"),
              1);
}

}  // namespace
}  // namespace setkeeper
