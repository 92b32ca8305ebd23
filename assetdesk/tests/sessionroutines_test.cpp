/*
 * Tests small session routines: names of change types, levels of codes, accounting periods, key
 * lookups, codes in use and the filling of a code tree. The first groups send no query of their
 * own; the code levels follow rules put into the shared session, which is reset around those
 * tests. The query tests log in by script, prepare rows with SQL, call the routine and then look
 * at its answer, at the messages collected in dialogs_ or at the tree's nodes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assetdesk/codes/codetreefill.h"
#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/facodes.h"
#include "assetdesk/session/falookups.h"
#include "assetdesk/session/fatexts.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"

namespace assetdesk::testing {
namespace {

TEST(ChangeTypeName, NamesTheFifteenTypes) {
    EXPECT_EQ(ChangeTypeName("1"), "资产增加");
    EXPECT_EQ(ChangeTypeName("F"), "折旧方法调整");
    EXPECT_EQ(ChangeTypeName("O"), "其它调整");
    EXPECT_EQ(ChangeTypeName("X"), "");
    // The whole text must be one known character; 11 is not read as 1.
    EXPECT_EQ(ChangeTypeName("11"), "");
    EXPECT_EQ(CharFlag("ABD", 'D'), "H");
    EXPECT_EQ(CharFlag("ABD", 'C'), "N");
}

class FACodes : public ::testing::Test {
protected:
    FACodes() {
        ResetSession();
        TAssetSession& s = Session();
        // A rule gives the length of each level, so under 2-2-3 a code of kind S is complete at 2,
        // 4 or 7 characters.
        s.FszCategoryCodeRule = "2-2-3";
        s.GszDeptCodeRule = "2-2";
        s.GszCompanyCodeRule = "3-3";
        s.GszProjectCodeRule = "1-2-2";
    }
    ~FACodes() override { ResetSession(); }
};

TEST_F(FACodes, LevelsOfTheFixedAssetKinds) {
    struct Case {
        char kind;
        const char* code;
        int level;
        const char* parent;
    };
    // 01010 stops inside the third level, so it has level 0, yet its parent is still the last
    // whole level before it, 0101. Kind Z splits 1001 into 1 and 001, and the unknown kind Q gives
    // level 0 and no parent.
    const Case cases[] = {
        {'S', "01", 1, ""},        {'S', "0101", 2, "01"}, {'S', "0101001", 3, "0101"},
        {'S', "01010", 0, "0101"}, {'B', "0102", 2, "01"}, {'B', "01", 1, ""},
        {'G', "001002", 2, "001"}, {'Z', "1001", 2, "1"},  {'Y', "2", 1, ""},
        {'S', "", 0, ""},          {'Q', "01", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + " " + c.code);
        EXPECT_EQ(FACodeLevelOfCode(c.kind, c.code), c.level);
        EXPECT_EQ(FAParentCode(c.kind, c.code), c.parent);
    }
    EXPECT_EQ(FACodeLevelLength('Z', 2), 3);
    EXPECT_EQ(FACodeLevelLength('S', 3), 3);
    EXPECT_EQ(FACodeLevelLength('S', 4), 0);
    EXPECT_EQ(FACodeLevelLength('S', 11), 0);
    EXPECT_EQ(FACodeLevelCount('S'), 3);
    EXPECT_EQ(FACodeLevelCount('Y'), 2);
    // An unknown kind counts as one level, although FACodeLevelOfCode finds no level in its code
    // 01.
    EXPECT_EQ(FACodeLevelCount('Q'), 1);
    EXPECT_EQ(PubCodeLevelLength('G', 2), 3);
    EXPECT_EQ(PubCodeLevelLength('0', 1), 2);
    EXPECT_EQ(PubCodeLevelLength('1', 3), 2);
    EXPECT_EQ(PubCodeLevelLength('B', 1), 0);
}

// The routines that ask the account set, after a login.
class SessionQueries : public AssetDeskFixture {
public:
    void SetUp() override {
        // Tables made by another session are seen by the client's from its next login.
        Sql("create table T_Keys (a char(4), b char(8))\n"
            "create table T_Tree (dm char(8), mc char(20))");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start());
        // Clears what the start may have shown, so the tests count just their own messages.
        dialogs_.ClearMessages();
    }
};

TEST_F(SessionQueries, PeriodOfDateTakesTheSessionYearAndBothBounds) {
    const std::string first = Scalar("select qsrq from PubKjqj where kjnd='2001' and kjqjxh=3");
    const std::string last = Scalar("select jsrq from PubKjqj where kjnd='2001' and kjqjxh=12");
    EXPECT_EQ(PeriodOfDate(first), "200103");
    EXPECT_EQ(PeriodOfDate(last), "200112");
    EXPECT_EQ(PeriodOfDate("20020115"), "");
    Session().GszCurrentYear = "2002";
    EXPECT_EQ(PeriodOfDate(first), "");
}

TEST_F(SessionQueries, KeyedRowsAndCodesInUse) {
    // The doubled quote stores x'y; the lookup gets the plain value and has to quote it itself.
    Sql("insert into T_Keys values ('1', 'x''y')");
    EXPECT_TRUE(KeyedRowExists("T_Keys", "a;b", {"1", "x'y"}));
    EXPECT_FALSE(KeyedRowExists("T_Keys", "a;b", {"1", "x"}));
    EXPECT_TRUE(KeyedRowExists("T_Keys", "a", {"1"}));

    Sql("delete from PUBGSZL\n"
        "insert into PUBGSZL (gsdm, gsmc, syzt) values ('001', '总公司', '0')\n"
        "insert into PUBGSZL (gsdm, gsmc, syzt) values ('001001', '分公司', '1')\n"
        "insert into PUBGSZL (gsdm, gsmc, syzt) values ('002', '另一公司', '0')");
    EXPECT_FALSE(CodeNotInUse("001", 'G'));  // a company under it is in use
    EXPECT_TRUE(CodeNotInUse("002", 'G'));
    EXPECT_TRUE(CodeNotInUse("009", 'G'));  // nothing under the prefix
    // An unknown kind counts as in use, without a message.
    EXPECT_FALSE(CodeNotInUse("002", 'X'));
    EXPECT_TRUE(dialogs_.Messages().empty());
    // With its table gone the routine cannot ask, so it answers in use and shows one message.
    Sql("drop table GL_XMZL");
    EXPECT_FALSE(CodeNotInUse("1", '1'));
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].Text, "打开数据表出错，请退出重试。");
}

TEST_F(SessionQueries, FillCodeTreeLevelByLevel) {
    // 010101 has six characters and fits no level of 2-2, so the tree holds four codes and the
    // root.
    Sql("insert into T_Tree values ('01', '房屋')\n"
        "insert into T_Tree values ('0101', '办公楼')\n"
        "insert into T_Tree values ('0102', '仓库')\n"
        "insert into T_Tree values ('02', '机器')\n"
        "insert into T_Tree values ('010101', '三层')");
    data::TClientDataSet& rows =
        TDMClientPUB::Instance().Query("select dm, mc from T_Tree order by dm");
    // The filter text is set but not switched on; the fill has to leave both as it found them.
    rows.SetFilter("mc<>'x'");
    // The form owns the view and frees it.
    auto* view = new vcl::TTreeView(app_->MainForm());
    FillCodeTree(view->Items(), &rows, "dm", "mc", "2-2", "资产类别");
    vcl::TTreeNodes& nodes = view->Items();
    ASSERT_EQ(nodes.Count(), 5);
    vcl::TTreeNode* root = nodes.GetFirstNode();
    EXPECT_EQ(root->Text(), "资产类别");
    ASSERT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Item(0)->Text(), "01 房屋");
    ASSERT_EQ(root->Item(0)->Count(), 2);
    EXPECT_EQ(root->Item(0)->Item(1)->Text(), "0102 仓库");
    EXPECT_EQ(root->Item(1)->Text(), "02 机器");
    EXPECT_EQ(root->Item(1)->Count(), 0);
    EXPECT_EQ(rows.Filter(), "mc<>'x'");
    EXPECT_FALSE(rows.Filtered());

    // Without a root text the first level stands at the top; four nodes also show that the old
    // ones were cleared.
    FillCodeTree(view->Items(), &rows, "dm", "mc", "2-2");
    EXPECT_EQ(nodes.Count(), 4);
    EXPECT_EQ(nodes.GetFirstNode()->Text(), "01 房屋");
    rows.Close();
    FillCodeTree(view->Items(), &rows, "dm", "mc", "2-2");
    EXPECT_EQ(nodes.Count(), 0);

    vcl::TTreeNode* a = nodes.Add(nullptr, "01 房屋");
    vcl::TTreeNode* b = nodes.Add(nullptr, "02 机器");
    // A last argument of 1 turns the order round.
    EXPECT_LT(NodeTextOrder(a, b, 0), 0);
    EXPECT_GT(NodeTextOrder(a, b, 1), 0);
}

}  // namespace
}  // namespace assetdesk::testing
