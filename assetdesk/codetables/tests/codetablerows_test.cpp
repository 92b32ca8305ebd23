// The rows of a company's code table: a code looked up, the code a new row below another takes,
// the codes with their names, and the printed lists of categories, usage states and ways.

#include "assetdesk/codetables/codetablerows.h"

#include <gmock/gmock.h>

#include "assetdesk/codetables/codelistings.h"
#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Fills the usage states of two companies and checks code lookup, the next free child code and the
// sorted lists, then the printed lists, where stored flags become words and numbers become names.
// The rows of '001' are chosen so that a query forgetting the company gives a different answer:
// its 1009 and 9 would push the next codes to 1010 and 10.
class CodeTableRowsTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        // Each string is the value list of one INSERT, so the quote in O'租出 is doubled for SQL.
        for (const char* row : {"' ', '1', '使用中', '1', '0'", "' ', '1001', '在用', '1', '0'",
                                "' ', '1004', '季节性停用', '0', '1'", "' ', '2', '未使用', '0', '0'",
                                "' ', '3', 'O''租出', '1', '1'", "'001', '1009', '他公司', '1', '1'",
                                "'001', '9', '他公司', '1', '1'"})
            Sql(std::string("INSERT INTO FA_Syzk (gsdm, zkdm, zkmc, jtzj, zdy) VALUES (") + row +
                ")");
    }
    // Reads one column of a select as text without its trailing spaces. For a value of spaces
    // only, find_last_not_of returns npos, and adding 1 wraps to 0, which leaves an empty string.
    std::vector<std::string> Column(const std::string& select, const std::string& column) {
        std::vector<std::string> values;
        const TQueryRows rows = db_->Select(select);
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            std::string text = rows.Value(r, column).AsString();
            values.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
        }
        return values;
    }
};

TEST_F(CodeTableRowsTest, TheCompanysCodesLookedUpListedAndContinued) {
    // The next code is one above the highest child, not the first gap: below 1 the highest is
    // 1004, giving 1005. A code without children starts at 001, so 2 gives 2001 and 1004 gives
    // 1004001. An empty parent means the top level, where 3 is followed by 4.
    struct Case {
        const char* below;
        const char* next;
    } next[] = {{"1", "1005"}, {"2", "2001"}, {"", "4"}, {"1004", "1004001"}};
    for (const Case& c : next)
        EXPECT_EQ(NextChildCode(*db_, "FA_Syzk", "zkdm", " ", c.below), c.next) << c.below;

    struct Found {
        const char* gsdm;
        const char* code;
        bool there;
    } found[] = {{" ", "1004", true}, {" ", "9", false}, {"001", "9", true},
                 {" ", "1' or '1'='1", false}};
    for (const Found& c : found)
        EXPECT_EQ(CodeTableHasCode(*db_, "FA_Syzk", "zkdm", c.gsdm, c.code), c.there)
            << c.gsdm << c.code;

    // Codes sort as text, not as numbers, which puts 1009 before 9.
    EXPECT_THAT(CodeTableNames(*db_, "FA_Syzk", "zkdm", "zkmc", "001"),
                ElementsAre(Pair("1009", "他公司"), Pair("9", "他公司")));
    EXPECT_THAT(Column(CodeTableSelect("FA_Syzk", "zkdm", " "), "zkdm"),
                ElementsAre("1", "1001", "1004", "2", "3"));
}

TEST_F(CodeTableRowsTest, ThePrintedListsWithAndWithoutDepreciation) {
    // Index 2 is state 1004, stored with jtzj '0' and zdy '1', and both flags are printed as
    // words.
    const std::vector<std::string> states = Column(UsageStatePrintSelect(" ", true), "jtzj");
    EXPECT_EQ(states.size(), 5u);
    EXPECT_EQ(states[2], "不计提");
    EXPECT_EQ(Column(UsageStatePrintSelect(" ", true), "zdy")[2], "自定义项");
    // Without depreciation the rows are expected to have no jtzj column, so asking for it raises.
    EXPECT_THROW(db_->Select(UsageStatePrintSelect(" ", false)).Value(0, "jtzj"),
                 base::EDatabaseError);

    Sql("INSERT INTO FA_Zjfs (gsdm, zjdm, zjfs, kmdm, kmmc, zdy) VALUES (' ', '1', '增加', NULL, "
        "NULL, '0')\n"
        "INSERT INTO FA_Zjfs (gsdm, zjdm, zjfs, kmdm, kmmc, zdy) VALUES ('001', '1', '他', NULL, "
        "NULL, '1')");
    EXPECT_THAT(Column(ChangeWayPrintSelect(" "), "zdy"), ElementsAre("系统项"));

    // Method 2 and style 1 exist in both companies. A join on the number alone would print each
    // category twice, four rows instead of two.
    Sql("DELETE FA_Gdlb\nDELETE FA_Yslb\n"
        "INSERT INTO FA_Zjff (gsdm, zjffdm, zjffmc) VALUES (' ', 2, '平均年限法')\n"
        "INSERT INTO FA_Zjff (gsdm, zjffdm, zjffmc) VALUES ('001', 2, '他公司法')\n"
        "INSERT INTO FA_Yslb (gsdm, ysdm, ysmc) VALUES (' ', 1, '通用样式')\n"
        "INSERT INTO FA_Yslb (gsdm, ysdm, ysmc) VALUES ('001', 1, '他样式')\n"
        "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, cjl, jtss, zjff, kpys) VALUES (' ', '02', '设备', "
        "0.05, '1', 2, 1)\n"
        "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, cjl, jtss, zjff, kpys) VALUES (' ', '01', '房屋', "
        "0, '0', 2, 1)");
    EXPECT_THAT(Column(CategoryPrintSelect(" ", true), "lbdm"), ElementsAre("01", "02"));
    EXPECT_THAT(Column(CategoryPrintSelect(" ", true), "zjffmc"),
                ElementsAre("平均年限法", "平均年限法"));
    // In code order, 01 has jtss '0' and 02 has '1'.
    EXPECT_THAT(Column(CategoryPrintSelect(" ", true), "jtss"), ElementsAre("不提折旧", "提折旧"));
    EXPECT_THAT(Column(CategoryPrintSelect(" ", false), "ysmc"),
                ElementsAre("通用样式", "通用样式"));
    EXPECT_THROW(db_->Select(CategoryPrintSelect(" ", false)).Value(0, "jtss"),
                 base::EDatabaseError);
}

}  // namespace
}  // namespace assetdesk::testing
