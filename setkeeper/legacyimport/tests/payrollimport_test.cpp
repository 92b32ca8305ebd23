/*
 * Runs the two phases of the payroll import from a legacy folder into a test account set and
 * compares the set's tables with literal rows. Phase one reads the unit and builds the
 * correspondence of wage columns and legacy items in state_; phase two reads that state to bring
 * in wages, codes and employees, so it must come second. ScriptedPrompts answers in place of the
 * user and keeps the messages, warnings and log for the checks. The failure tests dump the set
 * before and after phase two, which must leave no trace when it refuses.
 */
#include "setkeeper/legacyimport/payrollimport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/paths.h"
#include "platform/bde/session.h"
#include "setkeeper/legacyimport/tests/legacyfolder.h"
#include "setkeeper/legacyimport/tests/scriptedprompts.h"
#include "setkeeper/legacyimport/tests/targettable.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace setkeeper::legacyimport {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The fixture writes to d/OLD below the drives folder, which is where this D: path leads.
constexpr const char* Folder = "D:\\OLD\\GZ001\\";

class PayrollImportTest : public testsupport::TempAssetPayrollSetTest {
protected:
    // The set gets the department scheme 2-2 of legacy unit 01 and its name, so phase one has no
    // difference to warn about. The test of differing schemes overrides this.
    PayrollImportTest() {
        bde::TSession::SetLocalDataFolder(modules_.DataFolder().string());
        root_ = base::paths::DrivesFolder() + "d/OLD";
        WriteLegacyTables(root_, PayrollFolder());
        PointAtTestSet(target_);
        Ok("update GL_Ztcs set bmbmfa = '2-2', hsdwmc = '测试单位'");
    }

    // Phase one, then phase two over the correspondence as phase one built it.
    bool Import(ScriptedPrompts& prompts, const std::string& folder = Folder) {
        if (!ReadUnitAndParameters(prompts, folder)) return false;
        return ImportPayrollData(target_, prompts, {folder, true, {}}, state_);
    }
    // Phase one alone, for tests that change the state or the files before phase two. It stops
    // when no unit is found; otherwise the unit and category must be in state_ before the
    // parameters are imported. The category's code and name reappear in every wage row.
    bool ReadUnitAndParameters(ScriptedPrompts& prompts, const std::string& folder = Folder) {
        std::optional<TLegacyUnit> unit = ReadLegacyUnit(target_, folder, PayrollUnits, prompts);
        if (!unit) return false;
        state_.unit = *unit;
        state_.category = {"01", "普通工资类别"};
        return ImportPayrollParameters(target_, prompts, {folder, true, {}}, state_);
    }
    Lines Table(const std::string& query) { return TargetRows(target_, query); }
    // Puts every row of the tables listed here into one list, each with its table name in front,
    // so a single comparison shows a change in any of them. A table the import newly writes to
    // must be added, or changes to it go unnoticed.
    Lines Dump() {
        Lines all;
        for (const char* table : {"GZ_ZTCS", "GZ_Month", "GZ_GZ", "GZ_Yh", "PubBmxx", "GZ_Zylx",
                                  "PubZyxx", "GZ_ZYXX"})
            for (const std::string& row : Table(std::string("select * from ") + table))
                all.push_back(table + (": " + row));
        return all;
    }
    // Having to return a reference, it reports an unknown column as a failure and falls back to
    // the first row, so the correspondence must not be empty.
    const TItemMatch& Match(const std::string& column) {
        for (const TItemMatch& match : state_.correspondence.rows)
            if (match.column == column) return match;
        ADD_FAILURE() << column;
        return state_.correspondence.rows.front();
    }

    std::string root_;
    bde::TDatabase target_;
    TPayrollState state_;
};

TEST_F(PayrollImportTest, TheCorrespondenceTakesTheStandardItemsAndMatchingNames) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(ReadUnitAndParameters(prompts)) << (prompts.shown.empty() ? "" : prompts.shown[0]);
    // The text after << is evaluated only when the check fails, so warnings[0] is never read from
    // an empty list.
    EXPECT_TRUE(prompts.warnings.empty()) << prompts.warnings[0];
    EXPECT_EQ(Table("select qyrq, zglxfj from GZ_ZTCS"), Lines{"20010101|1-2"});
    // All twelve items of the structure, sorted by code point and not in file order.
    EXPECT_EQ(state_.correspondence.legacyItems,
              (Lines{"个人帐号", "事假天数", "代发银行", "基本工资", "备注", "奖金", "职工代码", "职工姓名",
                     "职工类型", "计税方法", "部门代码", "部门名称"}));
    EXPECT_EQ(Match("bmdm").legacyItem, "部门代码");
    EXPECT_TRUE(Match("bmdm").fixed);
    // The structure has an item for the type code but none for the type's name, so this column
    // stays unmatched. The wage rows are still expected to carry 管理 and 工人.
    EXPECT_EQ(Match("lxmc").legacyItem, "");
    EXPECT_EQ(Match("zydm").legacyItem, "职工代码");
    EXPECT_EQ(Match("jbgz").legacyItem, "基本工资");
    EXPECT_EQ(Match("sjts").legacyItem, "事假天数");
    EXPECT_FALSE(Match("jbgz").fixed);
    // No legacy item has this name; the column arrives as 0 in the wage rows.
    EXPECT_EQ(Match("gwgz").legacyItem, "");
}

TEST_F(PayrollImportTest, MonthsWagesAndCodesArriveAsTheMappingsSay) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(Import(prompts)) << (prompts.shown.empty() ? "" : prompts.shown[0]);
    EXPECT_TRUE(prompts.failures.empty()) << prompts.failures[0];
    // Months 1 to 6 are closed, so the set stands at the open run 7.
    EXPECT_EQ(Table("select jzcs, jzdate, jzbz, pzbz from GZ_Month where lbdm = '01'"),
              Lines{"7|20010625|0|0"});
    // Two employees in two months make four rows. June's row without an employee code is missing,
    // and 李四's blank tax method of June reads as 0.
    EXPECT_EQ(Table("select ffnd, ffcs, ffDate, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, jsff,"
                    " yhdm, grzh, jbgz, jj, sjts, gwgz from GZ_GZ order by ffcs, zydm"),
              (Lines{"2001|6|20010601|01|普通工资类别|01|行政部|01|管理|0001|张三|1|01|6222-1|3000|500|1|0",
                     "2001|6|20010601|01|普通工资类别|02|生产部|02|工人|0002|李四|0|01|6222-2|2500|300|0|0",
                     "2001|7|20010701|01|普通工资类别|01|行政部|01|管理|0001|张三|1|01|6222-1|3100|450|2|0",
                     "2001|7|20010701|01|普通工资类别|02|生产部|02|工人|0002|李四|2|01|6222-2|2600|0|0.5|0"}));
    EXPECT_EQ(Table("select yhdm, yhname from GZ_Yh"), Lines{"01|工商银行"});
    // A name already present under another code is not added; July's files are not read.
    EXPECT_EQ(Table("select bmdm, bmmc from PubBmxx order by bmdm"), (Lines{"01|行政部", "02|生产部"}));
    EXPECT_EQ(Table("select lxdm, lxmc, lxmx from GZ_Zylx order by lxdm"), (Lines{"01|管理|1", "02|工人|0"}));
    EXPECT_EQ(Table("select zydm, zyxm, bmdm from PubZyxx order by zydm"),
              (Lines{"0001|张三|01", "0002|李四|02"}));
    EXPECT_EQ(Table("select lbdm, zydm, zyxm, bmmc, lxmc, grzh from GZ_ZYXX order by zydm"),
              (Lines{"01|0001|张三|行政部|管理|6222-1", "01|0002|李四|生产部|工人|6222-2"}));
    EXPECT_EQ(prompts.log.back(), "数据升级结束。");
}

TEST_F(PayrollImportTest, AWageRowTheSetRefusesIsLoggedAndTheRestArrive) {
    std::vector<LegacyTable> tables = PayrollFolder();
    ASSERT_EQ(tables[4].file, "GZ001/gz200106.dbf");
    // Repeats employee 0001 as the second row of June, which is the row number the log must name.
    // The four regular rows must still arrive.
    tables[4].rows.insert(tables[4].rows.begin() + 1, tables[4].rows[0]);
    WriteLegacyTables(root_, tables);
    ScriptedPrompts prompts;
    ASSERT_TRUE(Import(prompts));
    EXPECT_TRUE(prompts.failures.empty());
    EXPECT_EQ(Table("select count(*) from GZ_GZ"), Lines{"4"});
    const auto refused = std::find_if(prompts.log.begin(), prompts.log.end(), [](const std::string& line) {
        return line.find("gz200106.dbf 第 2 行 未能写入 GZ_GZ") != std::string::npos;
    });
    EXPECT_NE(refused, prompts.log.end());
}

// Column names come from the correspondence, so phase two has to check them against the set's wage
// columns before using them. The first name carries SQL text, the second is merely unknown; both
// must be refused with one message that quotes the name.
TEST_F(PayrollImportTest, AColumnThatIsNoWageColumnIsRefusedBeforeAnythingIsRead) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(ReadUnitAndParameters(prompts));
    const Lines before = Dump();
    for (const char* column : {"jbgz) values (1); delete GZ_GZ; --", "nosuchcolumn"}) {
        SCOPED_TRACE(column);
        // Each pass alters its own copy, so the second name does not meet the change of the first.
        TPayrollState state = state_;
        for (TItemMatch& match : state.correspondence.rows)
            if (match.column == "jbgz") match.column = column;
        ScriptedPrompts refused;
        EXPECT_FALSE(ImportPayrollData(target_, refused, {Folder, true, {}}, state));
        ASSERT_EQ(refused.shown.size(), 1u);
        EXPECT_NE(refused.shown[0].find(column), std::string::npos) << refused.shown[0];
        EXPECT_EQ(Dump(), before);
    }
}

// All the damage is in July's files while June's stay whole, so an import that wrote month by
// month without checking first or undoing would leave June's rows behind.
TEST_F(PayrollImportTest, DamagedFilesStopThePhaseWithTheSetAndTheFilesAsTheyWere) {
    const struct {
        const char* name;
        std::function<void(const std::string& root)> damage;
        const char* told;
    } cases[] = {
        {"cut wage file",
         [](const std::string& root) {
             // A record of these fields takes 104 bytes in the DBF layout, the deletion flag and
             // 103 of data, so losing 40 bytes leaves the last record incomplete.
             const std::string file = root + "/GZ001/gz200107.dbf";
             fs::resize_file(file, fs::file_size(file) - 40);
         },
         "gz200107.dbf"},
        {"wage file missing", [](const std::string& root) { fs::remove(root + "/GZ001/gz200107.dbf"); },
         "gz200107.dbf"},
        {"a column the structure names is missing",
         [](const std::string& root) {
             // July's structure now sends 奖金 to L99, a column the wage file does not have.
             std::vector<LegacyTable> tables = PayrollFolder();
             for (LegacyTable& table : tables)
                 if (table.file == "GZ001/Bo200107.dbf")
                     for (auto& row : table.rows)
                         if (row[0] == "奖金") row[1] = "L99";
             WriteLegacyTables(root, tables);
         },
         "L99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLegacyTables(root_, PayrollFolder());
        ScriptedPrompts first;
        // Phase one must run on whole files, so that the refusal below belongs to phase two.
        ASSERT_TRUE(ReadUnitAndParameters(first));
        c.damage(root_);
        // Taken after the damage: the import must leave even the damaged files as it found them.
        const auto files = Snapshot(root_);
        const Lines before = Dump();
        ScriptedPrompts prompts;
        EXPECT_FALSE(ImportPayrollData(target_, prompts, {Folder, true, {}}, state_));
        ASSERT_FALSE(prompts.shown.empty());
        EXPECT_NE(prompts.shown[0].find(c.told), std::string::npos) << prompts.shown[0];
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(Snapshot(root_), files);
        fs::remove_all(root_);
    }
}

TEST_F(PayrollImportTest, AFolderWithoutAClosedMonthImportsNothingOfPhaseTwo) {
    std::vector<LegacyTable> tables = PayrollFolder();
    // One open month and no closed one. Phase one still succeeds; only phase two finds nothing to
    // bring over.
    tables[2].rows = {{"0", "200101"}};
    ASSERT_EQ(tables[2].file, "GZ001/Yj2001.dbf");
    WriteLegacyTables(root_, tables);
    ScriptedPrompts prompts;
    ASSERT_TRUE(ReadUnitAndParameters(prompts));
    const Lines before = Dump();
    EXPECT_FALSE(ImportPayrollData(target_, prompts, {Folder, true, {}}, state_));
    EXPECT_EQ(prompts.warnings, Lines{"升级账套没有数据结账数据,不必升级。"});
    EXPECT_EQ(Dump(), before);
}

TEST_F(PayrollImportTest, DifferingSchemesWarnAndAbortEndsThePhase) {
    // The legacy unit's department scheme is 2-2, so 3-3 makes phase one warn; abortWarning then
    // answers the warning with an abort.
    Ok("update GL_Ztcs set bmbmfa = '3-3'");
    ScriptedPrompts prompts;
    prompts.abortWarning = true;
    EXPECT_FALSE(ReadUnitAndParameters(prompts));
    ASSERT_EQ(prompts.warnings.size(), 1u);
    EXPECT_EQ(prompts.warnings[0].find("建议你中止操作"), std::string::npos);
    EXPECT_EQ(prompts.log.back(), "用户中断操作");
}

}  // namespace
}  // namespace setkeeper::legacyimport
