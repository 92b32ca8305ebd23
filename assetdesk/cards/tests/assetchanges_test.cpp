/*
 * Audits one change record at a time and compares the card, the record and the system's extra rows
 * with what is expected. A test first calls ResetCard for a known card, then Record for an
 * unaudited change numbered 1, then AuditAssetChange, and reads the tables back as text. The table
 * of cases covers the successful audits by kind; the single tests cover the display texts, the
 * workload row, refusals, and failures that must leave the tables as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/assetchanges.h"
#include "assetdesk/cards/changekinds.h"
#include "assetdesk/cards/tests/fa_fixture.h"
#include "platform/bde/sqltext.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::FaDatabaseTest;
using assetdesk::testing::TFailingDatabase;

using Columns = std::vector<std::pair<const char*, const char*>>;

// The fixture card C1: yz 10000, ljzj 4000, jcz 400 (jczl 0.04), yzje 100, method 2,
// department and user department 01 行政部, usage 1001 在用, category 01 房屋, started in 2000.
class AssetChangesTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("insert into PUBBMXX (gsdm, bmdm, bmmc) values (' ', '01', '行政部'), "
            "(' ', '02', '生产部')");
        // Department 02 alone has an account here, so 4105 on the card after a transfer must have
        // come from the new department.
        Sql("insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '02', '4105')");
        Sql("insert into FA_Syzk (gsdm, zkdm, zkmc) values (' ', '1001', '在用'), "
            "(' ', '1002', '季节性停用')");
        Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc) values (' ', 1, '不提折旧'), "
            "(' ', 2, '平均年限法（一）'), (' ', 4, '工作量法')");
        // The default methods differ on purpose of the cases: 01 has method 2, 09 is not
        // depreciated and has method 1, and 03 has method 4. A move from 01 to 03 that leaves
        // method 2 therefore shows that the new default was not taken.
        Sql("insert into FA_Gdlb (gsdm, lbdm, lbmc, jtss, zjff) values "
            "(' ', '01', '房屋', '1', 2), (' ', '09', '土地', '0', 1), (' ', '03', '机器', '1', "
            "4)");
    }
    // Starts by emptying the three tables, so a loop can call it again for each case. The inserted
    // values agree with one another: jz 6000 = 10000 - 4000 and jcz 400 = 10000 × 0.04. `changes`
    // is applied afterwards as a plain update and recomputes nothing, so a case that sets ljzj=100
    // starts with jz still at 6000.
    void ResetCard(const std::string& changes) {
        Sql("delete from FA_Kp; delete from FA_Bdd; delete from FA_Gzl");
        Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
            "yzje, jz, gdsl, gzzl, gzldw, ksrq, yjnx, bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, lrr, "
            "lrrq, bzpz, ysh) values (' ', 1, 'C1', '01', '房屋', '办公楼', 2, 10000, 4000, 400, "
            "0.04, 100, 6000, 1, 0, '小时', '20000101', 10, '01', '行政部', '01', '行政部', "
            "'1001', '在用', '张三', '20030101', '0', '1')");
        if (!changes.empty()) Sql("update FA_Kp set " + changes + " where gddm='C1'");
    }
    // Stores the change as row 1, not audited and without voucher, and returns the same values as
    // the struct the service takes. The number is fixed, so a test that needs a second record
    // deletes the first one before calling again.
    TChangeRecord Record(char kind, const char* before, const char* after,
                         const char* reason = "") {
        Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 1, 'C1', '" +
            std::string(1, kind) + "', " + bde::QuotedStr(before) + ", " + bde::QuotedStr(after) +
            ", " + bde::QuotedStr(reason) + ", '20030515', '经手人王', '0', '0')");
        return {1, "C1", kind, before, after, reason, "20030515", "经手人王"};
    }
    std::string Card(const char* column) {
        return Scalar(std::string("select ") + column + " from FA_Kp where gddm='C1'");
    }
    // The rows the system wrote beside the record: kind, before, after, reason, handler,
    // audited, auditor, voucher.
    std::vector<std::string> SystemRows() {
        // Number 1 is the operator's record, so higher numbers are the rows the audit added; the
        // order makes the result comparable as a list.
        TQueryRows rows = db_->Select(
            "select bddbh, bdlx, bdqnr, bdhnr, bmyy, jsr, ysh, sxr, bzpz from FA_Bdd "
            "where bddbh>1 order by bddbh");
        std::vector<std::string> out;
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            std::string line;
            for (std::size_t c = 0; c < rows.columns.size(); ++c) {
                std::string v = rows.rows[i][c].AsString();
                // Cuts the blanks that pad a column. For a value of blanks alone find_last_not_of
                // gives npos, npos + 1 wraps to 0, and the result is an empty text.
                line += (c ? "|" : "") + v.substr(0, v.find_last_not_of(' ') + 1);
            }
            out.push_back(line);
        }
        return out;
    }
};

// Filled by position, so the two members with defaults stand last and most rows can leave them
// out.
struct ApplyCase {
    const char* name;
    char kind;
    const char* before;
    const char* after;
    const char* reason;
    const char* cardSetup;  // an update of the fixture card first, or ""
    // Columns not listed here are not compared, so a case names the ones that matter to its kind,
    // including those that must stay put.
    Columns card;           // the card's columns after the audit
    // Compared as a whole list: an empty one means the audit may add no row.
    std::vector<std::string> systemRows;
    bool option = false;  // an original value decrease reduces accumulated depreciation
    const char* businessDate = "20030515";
};

// The operator of the fixture's session, who becomes the auditor of the record and of the system
// rows.
const char* const Auditor = "司马欧阳明";

// Derived values follow from the fixture card. Raising yz to 12000 gives jz 12000 - 4000 = 8000
// and jcz 12000 × 0.04 = 480. A salvage value of 500 gives the rate 500 / 10000 = 0.05, and with
// yz at 0 the rate is 0 instead of a division. A removal keeps yz, ljzj and jz on the card and
// clears the depreciation in a system row alone; with ljzj at 0 there is no such row.
const ApplyCase ApplyCases[] = {
    {"NewAsset", '1', "0", "10000.00", "直接购入", "", {{"yz", "10000"}, {"ljzj", "4000"}}, {}},
    {"Removal",
     '2',
     "10000",
     "0",
     "出售",
     "",
     {{"yzx", "1"},
      {"jsfs", "出售"},
      {"zxr", Auditor},
      {"zxrq", "20030515"},
      {"yz", "10000"},
      {"ljzj", "4000"},
      {"jz", "6000"}},
     {"2|L|4000.00|0|资产减少(系统)|经手人王|1|司马欧阳明|0"}},
    {"RemovalWithoutDepreciation", '2', "10000", "0", "报废", "ljzj=0", {{"yzx", "1"}}, {}},
    {"ValueIncrease",
     'Z',
     "10000",
     "12000",
     "",
     "",
     {{"yz", "12000"}, {"jz", "8000"}, {"jcz", "480"}, {"ljzj", "4000"}},
     {}},
    // 4000 - (10000 - 8000) / 10000 × 4000 = 3200.
    {"ValueDecreaseReducesDepreciation",
     'J',
     "10000",
     "8000",
     "",
     "",
     {{"yz", "8000"}, {"ljzj", "3200"}, {"jz", "4800"}, {"jcz", "320"}},
     {"2|L|4000.00|3200.00|资产原值减少|经手人王|1|司马欧阳明|0"},
     true},
    // Without the option ljzj stays while jz already follows the reduced value.
    {"ValueDecreaseWithoutOption",
     'J',
     "10000",
     "8000",
     "",
     "",
     {{"yz", "8000"}, {"ljzj", "4000"}, {"jz", "4800"}, {"jcz", "320"}},
     {}},
    // 1234.57 × 8000 / 10000 = 987.656 → 987.66 on the card and in the row alike.
    {"ValueDecreaseRoundsToCents",
     'J',
     "10000",
     "8000",
     "",
     "ljzj=1234.57",
     {{"ljzj", "987.66"}, {"jz", "7012.34"}},
     {"2|L|1234.57|987.66|资产原值减少|经手人王|1|司马欧阳明|0"},
     true},
    // Started last month and carrying only this month's depreciation: ljzj stays.
    {"ValueDecreaseAddedLastMonth",
     'J',
     "10000",
     "8000",
     "",
     "ksrq='20030420', ljzj=100",
     {{"yz", "8000"}, {"ljzj", "100"}, {"jz", "7900"}, {"jcz", "320"}},
     {},
     true},
    {"ValueDecreaseAddedInDecember",
     'J',
     "10000",
     "8000",
     "",
     "ksrq='20031210', ljzj=100",
     {{"yz", "8000"}, {"ljzj", "100"}, {"jz", "7900"}},
     {},
     true,
     "20040110"},
    {"DepartmentTransfer",
     'Y',
     "01",
     "02",
     "",
     "",
     {{"bmdm", "02"}, {"bmmc", "生产部"}, {"zjkmdm", "4105"}, {"sybmdm", "01"}},
     {}},
    {"UserDepartment", 'U', "01", "02", "", "", {{"sybmdm", "02"}, {"sybm", "生产部"}}, {}},
    {"UsageState", 'S', "1001", "1002", "", "", {{"zkdm", "1002"}, {"zkmc", "季节性停用"}}, {}},
    {"Life", 'N', "10", "12", "", "", {{"yjnx", "12"}}, {}},
    {"AccumulatedDepreciation",
     'L',
     "4000",
     "4500",
     "",
     "",
     {{"ljzj", "4500"}, {"jz", "5500"}},
     {}},
    {"WorkloadTotal", 'G', "0", "5000", "", "", {{"gzzl", "5000"}}, {}},
    {"SalvageValue", 'C', "400", "500", "", "", {{"jcz", "500"}, {"jczl", "0.05"}}, {}},
    {"SalvageValueWithoutOriginalValue",
     'C',
     "0",
     "500",
     "",
     "yz=0",
     {{"jcz", "500"}, {"jczl", "0"}},
     {}},
    {"SalvageRate", 'A', "0.0400", "0.0500", "", "", {{"jczl", "0.05"}, {"jcz", "500"}}, {}},
    {"Quantity", 'I', "1", "3", "", "", {{"gdsl", "3"}}, {}},
    {"Impairment", 'B', "0", "1500.5", "", "", {{"jzzbj", "1500.5"}}, {}},
    {"CategoryWithoutDepreciation",
     'T',
     "01",
     "09",
     "",
     "",
     {{"lbdm", "09"}, {"lbmc", "土地"}, {"zjff", "1"}},
     {"2|F|2|1|资产类别变动|经手人王|1|司马欧阳明|0"}},
    // Leaving "不提折旧" for a depreciated category takes its default method.
    {"CategoryBackToDepreciation",
     'T',
     "09",
     "03",
     "",
     "zjff=1, lbdm='09', lbmc='土地'",
     {{"lbdm", "03"}, {"lbmc", "机器"}, {"zjff", "4"}},
     {"2|F|1|4|资产类别变动|经手人王|1|司马欧阳明|0"}},
    {"CategoryKeepsMethod", 'T', "01", "03", "", "", {{"lbdm", "03"}, {"zjff", "2"}}, {}},
};

// GoogleTest finds this overload by argument lookup and prints the case name in a failure instead
// of the struct's bytes.
void PrintTo(const ApplyCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplyAssetChangeCases : public AssetChangesTest,
                              public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyAssetChangeCases, AuditWritesTheCardAndSystemRows) {
    const ApplyCase& c = GetParam();
    session.FblYZLJZJ = c.option;
    // Decides which month counts as last month: April 2003 under the default date, and December
    // 2003 for the case dated January 2004, which crosses the year's end.
    session.GszBusinessDate = c.businessDate;
    ResetCard(c.cardSetup);
    TChangeRecord record = Record(c.kind, c.before, c.after, c.reason);
    EXPECT_TRUE(TAssetChanges(Context()).AuditAssetChange(record));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(shown.empty()) << ShownTexts().front();
    for (const auto& [column, value] : c.card) EXPECT_EQ(Card(column), value) << column;
    EXPECT_EQ(SystemRows(), c.systemRows);
    // The record itself must be marked too, since the card and the system rows could be right
    // without it.
    EXPECT_EQ(Scalar("select ysh from FA_Bdd where bddbh=1"), "1");
    EXPECT_EQ(Scalar("select sxr from FA_Bdd where bddbh=1"), Auditor);
}

// Names the tests after the cases, so the names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cards, ApplyAssetChangeCases, ::testing::ValuesIn(ApplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetChangesTest, ChangeGridShowsNamesAndGroupedAmounts) {
    TCardLookups lookups(Context());
    struct Case {
        char kind;
        const char* stored;
        const char* shown;
    } cases[] = {
        {'Z', "1234567.5", "1,234,567.50"},
        {'B', "0", "0.00"},
        {'L', "-12.345", "-12.35"},
        {'A', "0.05", "0.0500"},
        {'Y', "02", "生产部"},
        {'U', "01", "行政部"},
        {'S', "1002", "季节性停用"},
        {'F', "4", "工作量法"},
        {'T', "09", "土地"},
        {'N', "12", "12"},
        {'I', "2.5", "2.5"},
        {'1', "100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ChangeValueDisplay(lookups, c.kind, c.stored, 4), c.shown);
    }
}

TEST_F(AssetChangesTest, MethodChangeToWorkloadAddsTheYearRow) {
    ResetCard("");
    TChangeRecord record = Record('F', "2", "4");
    EXPECT_TRUE(TAssetChanges(Context()).AuditAssetChange(record));
    EXPECT_EQ(Card("zjff"), "4");
    // The unit comes from the card's gzldw and the year from the business date in 2003.
    EXPECT_EQ(Scalar("select gzdw from FA_Gzl where gddm='C1' and kjnd='2003'"), "小时");
    // Back to straight line: the card changes, the workload row stays.
    Sql("delete from FA_Bdd");
    // The record is number 1 again, which is why the table was emptied just before.
    record = Record('F', "4", "2");
    EXPECT_TRUE(TAssetChanges(Context()).AuditAssetChange(record));
    EXPECT_EQ(Card("zjff"), "2");
    EXPECT_EQ(Scalar("select count(*) from FA_Gzl"), "1");
}

// A failure after the record is marked audited undoes the mark, the system rows and the card.
TEST_F(AssetChangesTest, FailureRollsTheAuditBackWhole) {
    // `failOn` is a piece of the statement that is made to fail, chosen so that the cases break
    // off at different tables.
    struct Case {
        char kind;
        const char* before;
        const char* after;
        const char* failOn;
    } cases[] = {
        {'2', "10000", "0", "update FA_KP"},      // after the system row of the removal
        {'F', "2", "4", "insert into FA_GZL"},    // the workload row
        {'T', "01", "09", "insert into FA_BDD"},  // the method change's system row
        {'Z', "10000", "12000", "update FA_KP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ResetCard("");
        // Messages pile up across the loop, and the check below expects exactly one for this case.
        shown.clear();
        TChangeRecord record = Record(c.kind, c.before, c.after);
        // Wraps the real database after the setup is done, so ResetCard and Record are not hit and
        // the checks below read the true tables.
        TFailingDatabase failing(*db_, c.failOn);
        EXPECT_FALSE(TAssetChanges(Context(failing)).AuditAssetChange(record));
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{NoDatabaseText});
        EXPECT_EQ(Scalar("select ysh from FA_Bdd where bddbh=1"), "0");
        // Record leaves sxr unset, so a null here means the auditor's name was rolled back along
        // with the mark.
        EXPECT_EQ(Scalar("select sxr from FA_Bdd where bddbh=1"), "NULL");
        // The operator's own record is the one row left; a system row inserted before the failure
        // would make it two.
        EXPECT_EQ(Scalar("select count(*) from FA_Bdd"), "1");
        EXPECT_EQ(Scalar("select count(*) from FA_Gzl"), "0");
        EXPECT_EQ(Card("yzx"), "0");
        EXPECT_EQ(Card("yz"), "10000");
        EXPECT_EQ(Card("zjff"), "2");
        EXPECT_EQ(Card("lbdm"), "01");
    }
}

// A decrease from an original value of 0 cannot reduce in proportion: refused, nothing done.
TEST_F(AssetChangesTest, ValueDecreaseFromZeroIsRefused) {
    session.FblYZLJZJ = true;
    ResetCard("");
    // The zero is the record's before text; the card still holds 10000, so the refusal goes by the
    // record.
    TChangeRecord record = Record('J', "0", "8000");
    EXPECT_FALSE(TAssetChanges(Context()).AuditAssetChange(record));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"变动前原值为零，不能按比例减少累计折旧"});
    EXPECT_EQ(Scalar("select ysh from FA_Bdd where bddbh=1"), "0");
    EXPECT_EQ(Card("yz"), "10000");
    EXPECT_EQ(Card("ljzj"), "4000");
}

TEST_F(AssetChangesTest, MissingCardIsRefused) {
    ResetCard("");
    TChangeRecord record = Record('Z', "10000", "12000");
    // Changes the struct alone. The stored row still belongs to C1, and its mark must stay at 0.
    record.gddm = "NONE";
    EXPECT_FALSE(TAssetChanges(Context()).AuditAssetChange(record));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"固定资产不存在"});
    EXPECT_EQ(Scalar("select ysh from FA_Bdd where bddbh=1"), "0");
}

}  // namespace
