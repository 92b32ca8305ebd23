// The code schemes, the tree fill and the mnemonic without a server, and the questions about
// codes and rows over a logged-in session.

#include "paydesk/codetrees/codeleveltree.h"
#include "paydesk/session/paycodes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paysession.h"
#include "paydeskfixture.h"
#include "platform/data/clientdataset.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

class CodeSchemes : public ::testing::Test {
protected:
    CodeSchemes() : saved_(Session()) {}
    ~CodeSchemes() override { Session() = saved_; }
    TPaySession saved_;
};

TEST_F(CodeSchemes, LevelsLengthsAndParents) {
    Session().gvBMBMFA = "2-2-2";
    EXPECT_EQ(CodeLevelLength('B', 1), 2);
    EXPECT_EQ(CodeLevelLength('B', 3), 2);
    EXPECT_EQ(CodeLevelLength('B', 4), 0);
    EXPECT_EQ(CodeLevelLength('B', 0), 0);
    EXPECT_EQ(OrgCodeLevelLength('0', 2), 2);
    EXPECT_EQ(OrgCodeLevelLength('B', 2), 0);  // not a kind of the organisation schemes
    EXPECT_EQ(CodeLevelCount('B'), 3);
    struct Case {
        const char* code;
        int level;
        const char* parent;
    };
    const Case cases[] = {{"0102", 2, "01"}, {"010", 0, "01"},   {"010203", 3, "0102"},
                          {"01", 1, ""},     {"", 0, ""},        {"01020304", 0, ""},
                          {"012345678901234567890", 0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(CodeLevelOfCode('B', c.code), c.level) << c.code;
        EXPECT_EQ(ParentCodeOf('B', c.code), c.parent) << c.code;
    }
    // A trailing "-" adds no level; a blank scheme has none.
    Session().gvLXFJ = "1-2-";
    EXPECT_EQ(CodeLevelLength('Z', 2), 2);
    EXPECT_EQ(CodeLevelLength('Z', 3), 0);
    Session().gvLXFJ = " ";
    EXPECT_EQ(CodeLevelLength('Z', 1), 0);
    EXPECT_EQ(CodeLevelCount('Z'), 1);
    EXPECT_EQ(CodeLevelOfCode('Z', "01"), 0);
    EXPECT_EQ(ParentCodeOf('Z', "01"), "");
    EXPECT_EQ(CodeLevelLength('Q', 1), 0);
}

TEST(MakeMnemonicCode, InitialsByTheBoundaryTable) {
    EXPECT_EQ(MakeMnemonicCode("张三abc-12"), "ZSABC12");
    EXPECT_EQ(MakeMnemonicCode("王出纳"), "WCN");
    EXPECT_EQ(MakeMnemonicCode("啊芭"), "AB");  // the first characters of their blocks
    EXPECT_EQ(MakeMnemonicCode("【】（）"), "");
    EXPECT_EQ(MakeMnemonicCode(""), "");
}

// The tree: two top nodes each with one child, the second child with one of its own; 010 is
// skipped.
TEST(FillTreeByCodeLevels, NestsByTheScheme) {
    data::TClientDataSet codes;
    codes.FieldDefs().Add("bmdm", data::ftString, 12);
    codes.FieldDefs().Add("bmmc", data::ftString, 30);
    codes.CreateDataSet();
    for (auto [code, name] : {std::pair{"01", "行政部"}, {"0101", "办公室"}, {"010", "错码"},
                              {"02", "生产部"}, {"0201", "一车间"}, {"020101", "一班"}}) {
        codes.Append();
        codes.FieldByName("bmdm").SetAsString(code);
        codes.FieldByName("bmmc").SetAsString(name);
        codes.Post();
    }
    vcl::TTreeView tree(nullptr);
    FillTreeByCodeLevels(tree.Items(), &codes, "bmdm", "bmmc", "2-2-2", "所有部门");
    ASSERT_EQ(tree.Items().Count(), 6);
    vcl::TTreeNode* root = tree.Items().GetFirstNode();
    EXPECT_EQ(root->Text(), "所有部门");
    ASSERT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Item(0)->Text(), "01 行政部");
    EXPECT_EQ(root->Item(0)->Item(0)->Text(), "0101 办公室");
    EXPECT_EQ(root->Item(1)->Item(0)->Item(0)->Text(), "020101 一班");
    EXPECT_EQ(root->Item(1)->Item(0)->Item(0)->ImageIndex(), 2);

    // Without a root a first-level code is a top node; a second-level code with no node of
    // the first level yet is one too.
    codes.First();
    codes.Delete();  // 01 gone: 0101 comes first
    FillTreeByCodeLevels(tree.Items(), &codes, "bmdm", "bmmc", "2-2-2", "", true);
    vcl::TTreeNode* first = tree.Items().GetFirstNode();
    EXPECT_EQ(first->Text(), "0101 办公室");
    EXPECT_EQ(first->Level(), 0);
    EXPECT_EQ(first->StateIndex(), 1);
    codes.Close();
    FillTreeByCodeLevels(tree.Items(), &codes, "bmdm", "bmmc", "2-2-2", "所有部门");
    EXPECT_EQ(tree.Items().Count(), 0);
}

class CodeQuestions : public PayDeskFixture {
protected:
    void SetUp() override {
        Sql("insert into PubBmxx (gsdm, bmdm, bmmc, syzt) values (' ', '90', '总部', '0')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc, syzt) values (' ', '9001', '财''务', '1')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc, syzt) values (' ', '91', '新部', '0')");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    }
};

TEST_F(CodeQuestions, SubordinatesUseRowsAndLookups) {
    EXPECT_FALSE(IsLastLevelCode("90", '0'));
    EXPECT_TRUE(IsLastLevelCode("9001", '0'));
    EXPECT_FALSE(IsLastLevelCode("90", '1'));
    EXPECT_FALSE(CodeTreeUnused("90", '0'));  // 9001 is in use
    EXPECT_TRUE(CodeTreeUnused("91", '0'));
    EXPECT_FALSE(CodeTreeUnused("91", 'X'));
    EXPECT_TRUE(RecordExistsByKeys("PubBmxx", "gsdm;bmdm", {" ", "9001"}));
    EXPECT_FALSE(RecordExistsByKeys("PubBmxx", "gsdm;bmdm", {" ", "9' or '1'='1"}));
    // The value as the column holds it, blanks of a char column included.
    EXPECT_EQ(base::Trim(LookupValue("PubBmxx", "bmdm", "9001", "bmmc")), "财'务");
    EXPECT_EQ(base::Trim(LookupValue("PubBmxx", "bmmc", "财'务", "bmdm", "gsdm=' '")), "9001");
    EXPECT_EQ(LookupValue("PubBmxx", "bmdm", "99", "bmmc"), "");
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

}  // namespace
}  // namespace paydesk::testing
