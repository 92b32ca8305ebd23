/*
 * Runs the lookups of TCardLookups against a database that each test fills itself through Sql and
 * AddCard, then compares what comes back. Rows with gsdm ' ' belong to the company the lookups
 * work for, and rows of 'OTHER' are there to be ignored. Messages to the user gather in shown
 * across calls and are read with ShownTexts(), so a test that checks them case by case clears the
 * list first. Database failures are staged by handing Context() a TFailingDatabase wrapped around
 * the fixture's own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/tests/fa_fixture.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::FaDatabaseTest;
using assetdesk::testing::TFailingDatabase;

using CardLookupsTest = FaDatabaseTest;

// The next code is the highest counted serial under the prefix plus one, padded to the serial
// length: 0101998 leads to 0101999, and an empty table starts at 0101001.
TEST_F(CardLookupsTest, NextAssetCodeUnderAPrefix) {
    struct Case {
        std::vector<const char*> codes;  // existing codes of the company
        const char* next;
        // True where serial 999 is taken. The call then still returns true, but with an empty code
        // and one message.
        bool full;
    } cases[] = {
        {{}, "0101001", false},
        {{"0101001", "0101998"}, "0101999", false},
        {{"0101999"}, "", true},
        // Codes of other lengths or with other characters do not count.
        {{"01010005", "010199", "0102005"}, "0101001", false},
        {{"0101004", "0101A12"}, "0101005", false},
    };
    // This is the length of the serial alone, so a counted code has 4 + 3 = 7 characters;
    // "01010005" with 8 and "010199" with 6 drop out.
    session.GszAssetCodeLength = "3";
    for (const Case& c : cases) {
        Sql("delete from FA_Kp");
        int kpbh = 0;
        for (const char* code : c.codes) AddCard(++kpbh, code);
        AddCard(++kpbh, "0101500", "", "OTHER");  // another company's code is no serial
        shown.clear();
        // A non-empty start value shows that the call overwrites its output, also where the result
        // is an empty code.
        std::string code = "x";
        EXPECT_TRUE(TCardLookups(Context()).NextAssetCode("0101", code));
        EXPECT_EQ(code, c.next);
        EXPECT_EQ(ShownTexts(), c.full ? std::vector<std::string>{"本级固定资产代码已满,不能自"
                                                                  "动生成固定资产代码"}
                                       : std::vector<std::string>{});
    }
}

// A prefix's wildcard characters match only themselves.
TEST_F(CardLookupsTest, NextAssetCodePrefixIsLiteral) {
    // With two serial digits, AB07 would fit both prefixes if "_" and "%" acted as wildcards, and
    // the results would end in 08 instead of 01.
    session.GszAssetCodeLength = "2";
    AddCard(1, "AB07");
    std::string code;
    EXPECT_TRUE(TCardLookups(Context()).NextAssetCode("A_", code));
    EXPECT_EQ(code, "A_01");
    EXPECT_TRUE(TCardLookups(Context()).NextAssetCode("A%", code));
    EXPECT_EQ(code, "A%01");
}

// A failed read returns false and empties the code. A full range also gives an empty code but
// returns true, so a caller needs the return value to tell the two apart.
TEST_F(CardLookupsTest, NextAssetCodeDatabaseFailure) {
    TFailingDatabase failing(*db_, "FA_KP");
    std::string code = "x";
    EXPECT_FALSE(TCardLookups(Context(failing)).NextAssetCode("0101", code));
    EXPECT_EQ(code, "");
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{NoDatabaseText});
}

TEST_F(CardLookupsTest, NumbersExistenceAndReadings) {
    // Built before the rows exist and asked again after the inserts, so the maximum numbers must
    // be read from the tables at each call.
    TCardLookups lookups(Context());
    EXPECT_EQ(lookups.MaxCardNumber(), 0);
    EXPECT_EQ(lookups.MaxChangeNumber(), 0);
    AddCard(1, "A1");
    AddCard(2, "O'Neil");
    // Has the highest number of all cards, yet MaxCardNumber stays 2 and neither B1 nor number 7
    // is found, because the card is another company's.
    AddCard(7, "B1", "", "OTHER");
    Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh) values "
        "(' ', 4, 'A1', '1', '0', '100.00', '20030501', 'a', '0', '1'), "
        "(' ', 5, 'A1', 'Z', '100', '120', '20030502', 'a', '0', '0'), "
        "(' ', 6, 'O''Neil', '2', '100', '0', '20030502', 'a', '0', '0')");
    Sql("update FA_Kp set yzx='1' where gddm='O''Neil'");
    // Months 4 and 5 are columns gzl04 and gzl05, so the sum asked for below is 20 + 30 = 50; a
    // year without a row sums to 0.
    Sql("insert into FA_Gzl (gsdm, gddm, kjnd, gzl03, gzl04, gzl05) values (' ', 'A1', '2003', "
        "10, 20, 30)");
    EXPECT_EQ(lookups.MaxCardNumber(), 2);
    EXPECT_EQ(lookups.MaxChangeNumber(), 6);
    EXPECT_TRUE(lookups.AssetCodeExists("O'Neil"));
    EXPECT_FALSE(lookups.AssetCodeExists("B1"));
    EXPECT_TRUE(lookups.CardNumberExists(2));
    EXPECT_FALSE(lookups.CardNumberExists(7));
    EXPECT_TRUE(lookups.HasNewAssetChangeRecord("A1"));
    EXPECT_FALSE(lookups.HasNewAssetChangeRecord("O'Neil"));
    // Only the month of the given date counts: the record of 2 May is found from 31 May and no
    // longer from 1 June.
    EXPECT_TRUE(lookups.HasUnauditedChangeInMonth("A1", "20030531"));
    EXPECT_FALSE(lookups.HasUnauditedChangeInMonth("A1", "20030601"));
    EXPECT_FALSE(lookups.HasUnauditedChangeInMonth("O'Neil", "20030515"));  // a removal
    EXPECT_TRUE(lookups.IsCardWrittenOff("O'Neil"));
    EXPECT_FALSE(lookups.IsCardWrittenOff("A1"));
    EXPECT_EQ(lookups.CardNumberByAssetCode("O'Neil"), 2);
    EXPECT_EQ(lookups.CardNumberByAssetCode("none"), 0);
    EXPECT_EQ(lookups.RemainingLifeMonths("A1"), 2);
    EXPECT_EQ(lookups.RemainingLifeMonths("none"), 0);
    EXPECT_EQ(lookups.SumCardWorkload("A1", "2003", 4, 5), 50);
    EXPECT_EQ(lookups.SumCardWorkload("A1", "2002", 1, 12), 0);
    EXPECT_TRUE(lookups.CardColumnHasData("zkmc") == false);
    EXPECT_TRUE(lookups.CardColumnHasData("gdmc"));
    // Nothing has been shown up to here, so "not found" and "column without data" are ordinary
    // answers without a message.
    EXPECT_TRUE(shown.empty());
    // Text that is no column name also gives false, but with the database message. The lookup
    // after it shows that FA_KP is still there and readable.
    EXPECT_FALSE(lookups.CardColumnHasData("gdmc] from FA_KP; drop table FA_KP --"));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{NoDatabaseText});
    EXPECT_TRUE(lookups.AssetCodeExists("A1"));
}

TEST_F(CardLookupsTest, CodeTables) {
    Sql("insert into PUBBMXX (gsdm, bmdm, bmmc) values (' ', '01', '行政部'), "
        "(' ', '0101', '办公室'), (' ', '02', '生产部')");
    Sql("insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '02', '4105')");
    Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc) values (' ', 1, '不提折旧'), "
        "(' ', 4, '工作量法')");
    Sql("insert into FA_Gdlb (gsdm, lbdm, lbmc, jtss, zjff, kpys) values "
        "(' ', '01', '房屋', '1', 2, 2), (' ', '09', '土地', '0', 1, 7)");
    Sql("insert into FA_Syzk (gsdm, zkdm, zkmc) values (' ', '1001', '在用')");
    Sql("insert into FA_Zjfs (gsdm, zjdm, zjfs) values (' ', '1001', '直接购入'), "
        "(' ', '2001', '出售')");
    // The row is dated the first of May and is found below by a date later in that month; June has
    // no row and reads as no voucher.
    Sql("insert into FA_rq (gsdm, rq, zjpz) values (' ', '20030501', '1')");
    TCardLookups lookups(Context());
    // A leaf is an existing department with none below it: 01 has 0101 under it, and 03 does not
    // exist.
    EXPECT_TRUE(lookups.IsLeafDepartment("0101"));
    EXPECT_FALSE(lookups.IsLeafDepartment("01"));
    EXPECT_FALSE(lookups.IsLeafDepartment("03"));
    EXPECT_EQ(lookups.DepartmentNameByCode("02"), "生产部");
    EXPECT_EQ(lookups.DepartmentCodeByName("办公室"), "0101");
    EXPECT_EQ(lookups.DepartmentDepreciationAccount("02"), "4105");
    EXPECT_EQ(lookups.MethodCodeByName("不提折旧"), 1);
    EXPECT_EQ(lookups.MethodNameByCode(4), "工作量法");
    EXPECT_TRUE(lookups.IsWorkloadMethod(4));
    EXPECT_FALSE(lookups.IsWorkloadMethod(1));
    EXPECT_EQ(lookups.CategoryMethodCode("01"), 2);
    EXPECT_EQ(lookups.CategoryAccrualFlagByName("土地"), "0");
    EXPECT_TRUE(lookups.IsNonDepreciatingCategory("09"));
    EXPECT_FALSE(lookups.IsNonDepreciatingCategory("01"));
    EXPECT_EQ(lookups.CategoryCardStyle("09"), 7);
    std::string name;
    EXPECT_TRUE(lookups.CategoryNameByCode("01", name));
    EXPECT_EQ(name, "房屋");
    EXPECT_FALSE(lookups.CategoryNameByCode("77", name));
    EXPECT_EQ(lookups.UsageStateNameByCode("1001"), "在用");
    EXPECT_EQ(lookups.UsageStateCodeByName("在用"), "1001");
    EXPECT_TRUE(lookups.DecreaseWayNameExists("直接购入"));  // either direction passes
    EXPECT_EQ(lookups.ChangeWayCodeByName("出售"), "2001");
    EXPECT_TRUE(lookups.MonthDepreciationVoucherMade("20030520"));
    EXPECT_FALSE(lookups.MonthDepreciationVoucherMade("20030620"));
}

// CheckCodeNameText accepts a code, a name or both, and rewrites the text in place as "code name".
// Empty text passes unchanged; text without a match stays as typed and brings one message.
TEST_F(CardLookupsTest, CodeNameTexts) {
    Sql("insert into PUBBMXX (gsdm, bmdm, bmmc) values (' ', '01', '行政部')");
    // The company table is keyed by the company's own code, so this row carries '001' where the
    // other tables carry ' '.
    Sql("insert into PubGszl (gsdm, gsmc) values ('001', '总公司')");
    TCardLookups lookups(Context());
    struct Case {
        const char* kind;
        const char* typed;
        bool found;
        const char* after;
    } cases[] = {
        {"BM", "01 行政部", true, "01 行政部"},
        {"BM", "行政部", true, "01 行政部"},
        {"BM", "01", true, "01 行政部"},
        {"BM", "", true, ""},
        {"BM", "99 无此部门", false, "99 无此部门"},
        {"GS", "  总公司  ", true, "001 总公司"},
        {"LB", "01", false, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        shown.clear();
        std::string text = c.typed;
        EXPECT_EQ(lookups.CheckCodeNameText(c.kind, text), c.found);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(shown.size(), c.found ? 0u : 1u);
    }
    // The list was cleared at the start of each case, so this message belongs to the last one, the
    // category that has no row here.
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"输入的类别不存在,请重新输入"});
}

}  // namespace
