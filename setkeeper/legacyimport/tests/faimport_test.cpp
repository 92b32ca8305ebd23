/*
 * Runs the fixed-asset import against a temporary account set and compares the stored rows,
 * messages, log and legacy files with what is expected. The fixture writes a legacy folder and
 * aligns the set with it, Import reads the unit and runs the steps, and ScriptedPrompts answers
 * the questions and records what was told. Dump captures the eight target tables, so a test can
 * show that a refused or stopped import changed nothing. The literal rows depend on the data of
 * FixedAssetFolder. The last test checks the conversion functions without a set.
 */
#include "setkeeper/legacyimport/faimport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/paths.h"
#include "platform/bde/session.h"
#include "setkeeper/legacyimport/faconversions.h"
#include "setkeeper/legacyimport/tests/legacyfolder.h"
#include "setkeeper/legacyimport/tests/scriptedprompts.h"
#include "setkeeper/legacyimport/tests/targettable.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace setkeeper::legacyimport {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The trailing backslash is required, and characters 4 and 5 of ZT001 name unit 01, the one the
// unit file must hold.
constexpr const char* Folder = "D:\\OLD\\ZT001\\";

class FaImportTest : public testsupport::TempAssetPayrollSetTest {
protected:
    FaImportTest() {
        bde::TSession::SetLocalDataFolder(modules_.DataFolder().string());
        // Drive D: is mapped to the folder "d" under DrivesFolder, so this is the same place as
        // D:\OLD in the paths given to the import.
        root_ = base::paths::DrivesFolder() + "d/OLD";
        WriteLegacyTables(root_, FixedAssetFolder());
        PointAtTestSet(target_);
        // The legacy unit's department scheme is 2-2. With another value here, imports would ask
        // about the mismatch and leave the departments out.
        Ok("update GL_Ztcs set bmbmfa = '2-2'");
    }

    // False has two sources: the unit could not be read, in which case the import does not start,
    // or the import itself ended early. Tests tell them apart by the messages and the log.
    bool Import(ScriptedPrompts& prompts, const std::string& folder = Folder) {
        std::optional<TLegacyUnit> unit =
            ReadLegacyUnit(target_, folder, FixedAssetUnits, prompts);
        if (!unit) return false;
        return ImportFixedAssets(target_, prompts, {folder, true, {}}, *unit);
    }
    Lines Table(const std::string& query) { return TargetRows(target_, query); }
    Lines Dump() {
        Lines all;
        for (const char* table : {"FA_ZTCS", "PubBmxx", "FA_Rq", "FA_Gzl", "FA_Gdlb", "FA_Bdd",
                                  "FA_Kp", "FA_Zjfp"})
            for (const std::string& row : Table(std::string("select * from ") + table))
                all.push_back(table + (": " + row));
        return all;
    }

    std::string root_;
    bde::TDatabase target_;
};

// Covers the simpler tables of a clean run with agreeing schemes, and that such a run warns of
// nothing, logs its first and last line and finishes all its steps.
TEST_F(FaImportTest, ParametersCodesAndDatesArriveAsTheMappingsSay) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(Import(prompts)) << (prompts.shown.empty() ? "" : prompts.shown[0]);
    EXPECT_TRUE(prompts.failures.empty()) << prompts.failures[0];
    EXPECT_TRUE(prompts.warnings.empty());
    EXPECT_EQ(Table("select qyrq, gdfj from FA_ZTCS"), Lines{"19980101|2-2-3"});
    EXPECT_EQ(Table("select bmdm, bmmc from PubBmxx where gsdm = ' ' order by bmdm"),
              (Lines{"01|行政部", "02|生产部"}));
    EXPECT_EQ(Table("select rq from FA_Rq order by rq"), Lines{"19990501"});
    // A workload ending in half a cent is stored rounded up; the repeated asset of a year keeps
    // its first row, another year has a row of its own.
    EXPECT_EQ(Table("select gddm, kjnd, gzdw, gzl01, gzl05, gzl12 from FA_Gzl order by kjnd"),
              (Lines{"0201002|1998|小时|0|0|2.35", "0201002|1999|小时|1.26|100|0"}));
    // Categories of every card file but the foreign-currency one, the methods mapped.
    EXPECT_EQ(Table("select lbdm, lbmc, yjnx, cjl, jldw, zjff, kpys, jtss from FA_Gdlb order by lbdm"),
              (Lines{"01|房屋|20|4|台|2|1|1", "0101|办公楼|20|4|台|2|1|1", "02|机器|20|4|台|6|1|1",
                     "0201|车床|20|4|台|6|1|1"}));
    // The log's two ends show that the run went from start to finish, and the section count that
    // no step was left out.
    EXPECT_EQ(prompts.log.front(), "数据升级开始:");
    EXPECT_EQ(prompts.log.back(), "数据升级结束。");
    EXPECT_EQ(prompts.sectionsDone, FaStepCount);
}

// Numbers run on across three sources: posted changes take 1 to 4, unposted ones 5 and 6, the
// adjustment 7. The same 300 shows the difference in kind: posted, it is added to 1200 and gives
// 1500; unposted, it stays 300.00. Record 5 has no auditor and ends in 0, record 6 has one and
// ends in 1.
TEST_F(FaImportTest, ChangeRecordsAreNumberedAndResolvedByKind) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(Import(prompts));
    EXPECT_EQ(Table("select bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, sxr, bzpz, ysh"
                    " from FA_Bdd order by bddbh"),
              (Lines{// Posted: the amount of a value change added to the value before.
                     "1|0101001|Z|1200.00|1500|增值|19990210|张三|李四|1|1",
                     "2|0201001|F|2|6|改方法|19990215|张三|李四|1|1",
                     "3|0101002|1|0|35000|新增|19990220|张三|李四|1|1",
                     "4|0201002||甲|乙|其他|19990225|张三|李四|1|1",
                     // Unposted: the value after as stored, audited when someone audited.
                     "5|0101001|Z|1200.00|300.00|未记账增值|19990410|王五||0|0",
                     "6|0201001|J|500|100|未记账减值|19990411|王五|赵六|0|1",
                     // The March adjustment, worked back from the year's last figure.
                     "7|0101002|L|860|910|新增|19990220|张三|李四|0|1"}));
}

// Asset 0101001 shows both rules: one card, but allocations for 1998 and for 1999. The card
// figures can be checked by hand: 120000 less 19200 leaves 100800, 4800 over 120000 is 0.04, and
// the remaining 0.96 over 240 months is the rate 0.004. That rate on 120000 gives the 480 of the
// allocation rows.
TEST_F(FaImportTest, CardsComeFromTheLatestYearAndAllocationsFromEveryYear) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(Import(prompts));
    EXPECT_EQ(Table("select kpbh, gddm, gdmc, lbdm, lbmc, zjff, yz, ljzj, jz, jcz, jczl, yzjl, yzje,"
                    " yynx, yyyf, yjnx, bmdm, bmmc, sybm, zkdm, ksrq, lrr, lrrq, gzzl, gzldw"
                    " from FA_Kp order by kpbh"),
              (Lines{"1|0101001|办公楼甲|0101|办公楼|2|120000|19200|100800|4800|0.04|0.004|0|40|40|"
                     "20|01|行政部|行政部|1001|19960101|李|19960101|0|",
                     "2|0101002|办公楼乙|0101|办公楼|2|35000|1000|34000|1050|0.03|0.010104|10|30|30|"
                     "8|01|行政部|行政部|1001|19960101|李|19960101|0|",
                     // No salvage rate: the salvage value over the original value.
                     "3|0201001|车床甲|0201|车床|6|10000|0|10000|400|0.04|0|0|0|0|10|01|行政部|"
                     "行政部|1001|19960101|李|19960101|0|",
                     "4|0201002|数控车床|0201|车床|4|10000|2000|8000|500|0.05|0.025|0|0|0|10|01|"
                     "行政部|行政部|1001|19960101|李|19960101|3800|小时"}));
    EXPECT_EQ(Table("select gddm, kjnd, zj01, zj04, zj05, zjl01, zjl05, bmmc06, bmmc07 from FA_Zjfp"
                    " order by kjnd, gddm"),
              (Lines{"0101001|1998|480|480|480|0.004|0.004|行政部|生产部",
                     "0101001|1999|480|480|0|0.004|0.004|行政部|生产部",
                     "0101002|1999|0|10|10|0.010104|0.010104|行政部|生产部",
                     "0201001|1999|160|160|0|0.016|0.016|行政部|生产部",
                     // A workload card keeps its rates as they were.
                     "0201002|1999|25|25|0|2.5|2.5|行政部|生产部"}));
}

// A mismatch can be answered two ways. Going on imports the cards but leaves the departments
// alone; aborting ends the run. The abort is tried on a set that already holds imported data, so
// the equal dump shows that it also removes nothing.
TEST_F(FaImportTest, DifferingDepartmentSchemesAskAndLeaveTheDepartmentsOut) {
    Ok("update GL_Ztcs set bmbmfa = '3-3'");
    // Taken before the import, since the set may have departments of its own; the test asks that
    // they stay the same, not that there are none.
    const Lines departments = Table("select bmdm, bmmc from PubBmxx order by bmdm");
    ScriptedPrompts goOn;
    ASSERT_TRUE(Import(goOn));
    ASSERT_EQ(goOn.warnings.size(), 1u);
    // The legacy scheme must stand before the heading of the existing data and the set's scheme is
    // looked for separately, so the message names both sides.
    EXPECT_NE(goOn.warnings[0].find("部门分级: 2-2\r\n\r\n现有数据"), std::string::npos) << goOn.warnings[0];
    EXPECT_NE(goOn.warnings[0].find("部门分级: 3-3"), std::string::npos);
    EXPECT_NE(std::find(goOn.log.begin(), goOn.log.end(), "因为部门分级不一致,故不再升级部门数据."),
              goOn.log.end());
    EXPECT_EQ(Table("select bmdm, bmmc from PubBmxx order by bmdm"), departments);
    EXPECT_EQ(Table("select count(*) from FA_Kp"), Lines{"4"});

    const Lines imported = Dump();
    ScriptedPrompts stop;
    stop.abortWarning = true;
    EXPECT_FALSE(Import(stop));
    EXPECT_EQ(stop.log.back(), "用户中断操作");
    EXPECT_EQ(Dump(), imported);
}

TEST_F(FaImportTest, AFolderWithoutItsUnitIsRefusedWithAMessage) {
    const Lines before = Dump();
    // The order matters. ZT009 names unit 09, which has no row, and ZT is too short to name a unit
    // at all; both need the unit file. The last case removes the system folder and does not put it
    // back, so a case after it would get the folder message instead.
    const struct {
        const char* name;
        std::function<void()> change;
        std::string folder;
        const char* told;
    } cases[] = {
        {"no unit row", [] {}, "D:\\OLD\\ZT009\\", "找不到该账套的单位资料,你选择的升级目录不正确！"},
        {"short folder name", [] {}, "D:\\OLD\\ZT\\", "找不到该账套的单位资料,你选择的升级目录不正确！"},
        {"no system folder", [this] { fs::remove_all(root_ + "/Gdsys"); }, Folder,
         "找不到固定资产系统目录(Gdsys),你选择的升级目录不正确！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ScriptedPrompts prompts;
        EXPECT_FALSE(Import(prompts, c.folder));
        // Exactly one message: the refusal is told once and no step of the import adds its own.
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0], c.told);
        EXPECT_EQ(Dump(), before);
    }
}

// The unit file that ReadLegacyUnit read loses the unit's row before step 1 reads it again:
// the run ends, told and logged.
TEST_F(FaImportTest, AParameterFileWithoutTheUnitEndsTheRunToldAndLogged) {
    std::vector<LegacyTable> tables = FixedAssetFolder();
    ScriptedPrompts prompts;
    std::optional<TLegacyUnit> unit = ReadLegacyUnit(target_, Folder, FixedAssetUnits, prompts);
    ASSERT_TRUE(unit);
    // The unit is read while the file is whole. This relies on the unit file being the first table
    // and the unit's row its last; writing that one table again replaces it and leaves the others
    // in place.
    tables[0].rows.pop_back();
    WriteLegacyTables(root_, {tables[0]});
    EXPECT_FALSE(ImportFixedAssets(target_, prompts, {Folder, true, {}}, *unit));
    ASSERT_EQ(prompts.shown.size(), 1u);
    // rfind with position 0 tests for a beginning, so the text may go on with more, such as the
    // file's path.
    EXPECT_EQ(prompts.shown[0].rfind("找不到该账套的单位资料", 0), 0u) << prompts.shown[0];
    EXPECT_EQ(prompts.log.back(), prompts.shown[0]);
    EXPECT_EQ(Table("select count(*) from FA_Kp"), Lines{"0"});
}

// Three kinds of damage, each in a different file: a card file cut short, a file that is absent,
// and a header that does not fit its content. In each the first message must name the file, and
// both the set and the folder must stay as they were.
TEST_F(FaImportTest, DamagedFilesStopTheRunWithTheSetAndTheFilesAsTheyWere) {
    const struct {
        const char* name;
        std::function<void(const std::string& root)> damage;
        const char* told;
    } cases[] = {
        {"cut card file",
         [](const std::string& root) {
             const std::string file = root + "/ZT001/F_Kp1999.dbf";
             fs::resize_file(file, fs::file_size(file) - 300);
         },
         "F_Kp1999.dbf"},
        {"voucher file missing", [](const std::string& root) { fs::remove(root + "/ZT001/bdk1999.dbf"); },
         "bdk1999.dbf"},
        {"wrong header",
         [](const std::string& root) {
             // Bytes 8 and 9 of a dBASE header hold its length, low byte first, so the file now
             // claims a header of 32767 bytes.
             std::fstream file(root + "/ZT001/bdq1999.dbf", std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(8);
             file.put('\xFF').put('\x7F');
         },
         "bdq1999.dbf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, so that the damage of one does not reach the next.
        WriteLegacyTables(root_, FixedAssetFolder());
        c.damage(root_);
        // Taken after the damage, so the later comparison shows what the import did to the files
        // and not what the case did.
        const auto files = Snapshot(root_);
        const Lines before = Dump();
        ScriptedPrompts prompts;
        EXPECT_FALSE(Import(prompts));
        ASSERT_FALSE(prompts.shown.empty());
        EXPECT_NE(prompts.shown[0].find(c.told), std::string::npos) << prompts.shown[0];
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(Snapshot(root_), files);
        fs::remove_all(root_);
    }
}

// Four imports follow one another on the same set, and each relies on what the one before left: a
// first import, one that replaces it, one that keeps it, and one stopped midway.
TEST_F(FaImportTest, ASecondImportReplacesOrKeepsAsAnsweredAndAStopEndsAtTheNextStep) {
    ScriptedPrompts first;
    ASSERT_TRUE(Import(first));
    const Lines imported = Dump();
    ScriptedPrompts replace;
    replace.existingAnswers = {TImportPrompts::Existing::YesToAll};
    ASSERT_TRUE(Import(replace));
    // One answer for all covers the later tables too, so a single question is asked. The equal
    // dump also shows that the change records are numbered from 1 again.
    EXPECT_EQ(replace.existingAsked.size(), 1u);
    EXPECT_TRUE(replace.failures.empty()) << replace.failures[0];
    EXPECT_EQ(Dump(), imported);
    const Lines cards = Table("select * from FA_Kp order by kpbh");

    // Kept: the rows the key skip does not find collide, each told with its place.
    ScriptedPrompts keep;
    keep.existingAnswers = {TImportPrompts::Existing::NoToAll};
    // The result is left unchecked; what counts here is the failures told and the rows left in the
    // set.
    Import(keep);
    ASSERT_FALSE(keep.failures.empty());
    EXPECT_EQ(keep.failures[0].rfind(std::string(FaFailureText) + "\r\r当前日期数据: ", 0), 0u)
        << keep.failures[0];
    EXPECT_NE(keep.failures[0].find("F_Rq.dbf 第 1 行"), std::string::npos) << keep.failures[0];
    EXPECT_EQ(Table("select * from FA_Kp order by kpbh"), cards);
    // The change records without a key arrive again, numbered on from the highest present.
    EXPECT_EQ(Table("select bddbh, bdlx from FA_Bdd where bddbh > 7 order by bddbh"),
              (Lines{"8|Z", "9|J", "10|L"}));

    // Both tables are emptied so that the zero below proves the stopped run did not reach the
    // change records; rows of the earlier imports would hide it.
    Ok("delete FA_Kp delete FA_Bdd");
    ScriptedPrompts stop;
    stop.stopAfter = 3;
    EXPECT_FALSE(Import(stop));
    EXPECT_EQ(stop.log.back(), "升级过程被用户终止。");
    EXPECT_EQ(Table("select count(*) from FA_Bdd"), Lines{"0"});
}

// Needs no set, so a failure here points to a conversion itself and not to the steps that use it.
TEST(FaConversions, AmountsMethodsAndCategories) {
    // The nudge is one ten-millionth. It lifts an amount that a double holds just under a half
    // cent over the rounding point, and is too small to show in two decimals otherwise.
    EXPECT_DOUBLE_EQ(NudgeAmount(12.5), 12.5000001);
    EXPECT_DOUBLE_EQ(NudgeAmount(3), 3.0000001);
    EXPECT_DOUBLE_EQ(NudgeAmount(0), 0.0000001);
    // An unknown number such as 9 falls back to method 2. Names do the same for an unknown text,
    // but an empty name gives 1.
    for (const auto& [legacy, method] : std::vector<std::pair<int, int>>{{1, 2}, {2, 4}, {3, 6}, {4, 5}, {9, 2}})
        EXPECT_EQ(MapDepreciationMethod(legacy), method) << legacy;
    for (const auto& [name, code] : std::vector<std::pair<const char*, const char*>>{
             {"直线法", "2"}, {"工作量法", "4"}, {"双倍余额递减法", "6"}, {"年数总和法", "5"},
             {"其他", "2"}, {"", "1"}})
        EXPECT_EQ(MapMethodName(name), code) << name;
    EXPECT_EQ(StripCommas(" 1,200.00 "), "1200.00");
    EXPECT_THROW(TextToAmount("abc"), base::EConvertError);
    // The length is the sum of the levels: 2 + 1 + 1 + 2 is 6.
    EXPECT_EQ(SchemeLength("2-1-1-2"), 6);
    // The parent is the code without its last level, if its length ends exactly at a level. Under
    // 2-1-1-2 the ends are 2, 3, 4 and 6, so 010101 gives 0101, while 01010 with five characters
    // and 0101001 with seven give nothing. Under 2-2-3 those seven characters fit and drop to
    // 0101. A code of the first level, as 0101 under 4, has no parent.
    const struct {
        const char* code;
        const char* scheme;
        const char* category;
    } categories[] = {{"0101001", "2-1-1-2", ""}, {"01010", "2-1-1-2", ""},
                      {"010101", "2-1-1-2", "0101"}, {"0101001", "2-2-3", "0101"},
                      {"0101", "4", ""}};
    for (const auto& c : categories)
        EXPECT_EQ(ParentCategoryCode(c.code, c.scheme), c.category) << c.code << " " << c.scheme;
}

}  // namespace
}  // namespace setkeeper::legacyimport
