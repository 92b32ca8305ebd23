/*
 * Checks how TDBTree turns the rows of a code table into a tree: reading the level rule, building,
 * finding and editing. CodeTable fills a data set in memory, Bind connects a tree to it and Shape
 * flattens the result into indented lines to compare. Each test that uses a table declares it
 * before the tree, so the tree is destroyed first and never outlives its data source.
 */
#include "common/controls/dbtree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/imglist.h"

using common::TDBTree;
using vcl::TTreeNode;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// A code table with the code in bmdm and the name in bmmc, in the order given.
class CodeTable {
public:
    explicit CodeTable(const Rows& rows) {
        // Twenty characters hold the longest code used here, the 16 of the eight-level case.
        dataSet.FieldDefs().Add("bmdm", data::ftString, 20);
        dataSet.FieldDefs().Add("bmmc", data::ftString, 40);
        dataSet.CreateDataSet();
        for (const auto& [code, name] : rows) {
            dataSet.Append();
            dataSet.FieldByName("bmdm").SetAsString(code);
            dataSet.FieldByName("bmmc").SetAsString(name);
            dataSet.Post();
        }
        source.SetDataSet(&dataSet);
    }
    data::TClientDataSet dataSet;
    data::TDataSource source;
};

// The tree builds nothing until the rule and both field names are set, so the last call here is
// the one that triggers the build. Options that should shape the first build, such as images or a
// root name, are set before Bind.
void Bind(TDBTree& tree, CodeTable& table, const std::string& rule) {
    tree.SetDataSource(&table.source);
    tree.SetFieldCodeRule(rule);
    tree.SetFieldCodeName("bmmc");
    tree.SetDataField("bmdm");
}

// The tree as lines "  code" indented by level.
std::vector<std::string> Shape(TDBTree& tree) {
    std::vector<std::string> lines;
    for (int i = 0; i < tree.Items().Count(); ++i) {
        TTreeNode* node = tree.Items()[i];
        // Two blanks per level make the nesting visible in a plain list of strings.
        lines.push_back(std::string(2 * node->Level(), ' ') + TDBTree::NodeCode(node));
    }
    return lines;
}

// Each length is the running sum of the parts: "2-1-1-2" gives 2, 2+1=3, 3+1=4 and 4+2=6. A code's
// level follows from these totals.
TEST(DBTreeRule, PartsBecomeLevelsAndCumulativeLengths) {
    struct Case {
        const char* rule;
        std::vector<int> cumulative;
    };
    const Case cases[] = {
        {"2-1-1-2", {2, 3, 4, 6}},
        {"3-2-2", {3, 5, 7}},
        {"1", {1}},
        {"2-2-2-2-2-2-2-2", {2, 4, 6, 8, 10, 12, 14, 16}},
    };
    for (const Case& c : cases) {
        TDBTree tree(nullptr);
        tree.SetFieldCodeRule(c.rule);
        ASSERT_EQ(tree.LevelCount(), static_cast<int>(c.cumulative.size())) << c.rule;
        // Runs past the last level on purpose: the unused places up to MaxLevels must read 0.
        for (int i = 0; i < TDBTree::MaxLevels; ++i)
            EXPECT_EQ(tree.CumulativeLength(i), i < tree.LevelCount() ? c.cumulative[i] : 0)
                << c.rule << " level " << i;
    }
}

// The bad rules cover letters, zero parts, a part missing in the middle, at the end or in front,
// eleven parts and a part as large as 300.
TEST(DBTreeRule, ABadRuleIsAConversionErrorAndKeepsTheFormerRule) {
    for (const char* rule : {"a-b", "0-0", "2--2", "2-", "-1", "1-1-1-1-1-1-1-1-1-1-1", "300"}) {
        TDBTree tree(nullptr);
        // A valid rule goes in first, so that a rule half replaced by the failing call would show
        // in the text or the level count.
        tree.SetFieldCodeRule("2-2");
        EXPECT_THROW(tree.SetFieldCodeRule(rule), base::EConvertError) << rule;
        EXPECT_EQ(tree.FieldCodeRule(), "2-2") << rule;
        EXPECT_EQ(tree.LevelCount(), 2) << rule;
    }
}

// The length of a code picks its level, and its parent is the node last added one level up,
// whatever that node's code. So under "2-1" the code 023, read after 01, hangs under 01 although
// it begins with 02. Under "2-1-1-2" the code 01101 has 5 characters, between the totals 4 and 6,
// and gets no node. The order of the rows therefore matters.
TEST(DBTreeBuild, CodesHangUnderTheLastNodeOfTheLevelAbove) {
    struct Case {
        const char* what;
        const char* rule;
        Rows rows;
        std::vector<std::string> shape;
    };
    const Case cases[] = {
        {"levels",
         "2-1-1-2",
         {{"01", "a"}, {"011", "b"}, {"0111", "c"}, {"011101", "d"}, {"012", "e"}},
         {"01", "  011", "    0111", "      011101", "  012"}},
        {"a code that fits no level is left out",
         "2-1-1-2",
         {{"01", "a"}, {"01101", "x"}, {"011", "b"}},
         {"01", "  011"}},
        {"a child before its parent hangs under the last node above",
         "2-1",
         {{"01", "a"}, {"023", "child of 02"}, {"02", "b"}},
         {"01", "  023", "02"}},
        {"a child with no node above is a top node",
         "2-1",
         {{"013", "orphan"}, {"01", "a"}},
         {"013", "01"}},
        {"eight levels longer than twelve characters",
         "2-2-2-2-2-2-2-2",
         {{"01", "1"},
          {"0102", "2"},
          {"010203", "3"},
          {"01020304", "4"},
          {"0102030405", "5"},
          {"010203040506", "6"},
          {"01020304050607", "7"},
          {"0102030405060708", "8"}},
         {"01", "  0102", "    010203", "      01020304", "        0102030405",
          "          010203040506", "            01020304050607",
          "              0102030405060708"}},
    };
    for (const Case& c : cases) {
        CodeTable table(c.rows);
        TDBTree tree(nullptr);
        Bind(tree, table, c.rule);
        EXPECT_EQ(Shape(tree), c.shape) << c.what;
        // A build reads the data set through and leaves it at its end.
        EXPECT_TRUE(table.dataSet.Eof()) << c.what;
    }
}

// Image 0 marks a closed node with children, 1 an open one and 2 a node without children. Here 01,
// 011 and 0111 have children, while 011101 and 012 have none, which gives 0, 0, 0, 2, 2.
TEST(DBTreeBuild, NodeTextIsCodeBlankNameAndImagesMarkParents) {
    CodeTable table({{"01", "管理部"}, {"011", "b"}, {"0111", "c"}, {"011101", "d"}, {"012", "e"}});
    vcl::TImageList images(nullptr);
    TDBTree tree(nullptr);
    tree.SetImages(&images);
    Bind(tree, table, "2-1-1-2");
    ASSERT_EQ(tree.Items().Count(), 5);
    EXPECT_EQ(tree.Items()[0]->Text(), "01 管理部");
    std::vector<int> indexes;
    for (int i = 0; i < 5; ++i) {
        indexes.push_back(tree.Items()[i]->ImageIndex());
        // Both indexes agree, so selecting a node does not change its picture.
        EXPECT_EQ(tree.Items()[i]->SelectedIndex(), tree.Items()[i]->ImageIndex());
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 0, 0, 2, 2}));
    // Opening and closing must switch the picture of the node itself, from 0 to 1 and back.
    tree.Items()[0]->Expand(false);
    EXPECT_EQ(tree.Items()[0]->ImageIndex(), 1);
    tree.Items()[0]->Collapse(false);
    EXPECT_EQ(tree.Items()[0]->ImageIndex(), 0);
}

// The root node takes level 0 and pushes the codes one level down. Closing the data set removes
// the root as well, hence a count of 0.
TEST(DBTreeBuild, RootNameHoldsTheFirstLevelAndClosingEmptiesTheTree) {
    CodeTable table(Rows{{"01", "a"}, {"02", "b"}});
    TDBTree tree(nullptr);
    tree.SetRootName("所有部门");
    Bind(tree, table, "2-1");
    EXPECT_EQ(Shape(tree), (std::vector<std::string>{"所有部门", "  01", "  02"}));
    table.dataSet.Close();
    EXPECT_EQ(tree.Items().Count(), 0);
}

TEST(DBTreeBuild, NothingIsBuiltUntilAllThreeNamesAreSet) {
    CodeTable table(Rows{{"01", "a"}});
    TDBTree tree(nullptr);
    tree.SetDataSource(&table.source);
    // The names come in another order than in Bind: whichever is set last starts the build.
    tree.SetDataField("bmdm");
    tree.SetFieldCodeRule("2");
    EXPECT_EQ(tree.Items().Count(), 0);
    tree.SetFieldCodeName("bmmc");
    EXPECT_EQ(tree.Items().Count(), 1);
}

// Runs with and without a root node, whose extra level must not shift the search. The misses
// differ in kind: 01110 has 5 characters and fits no level, 0121 fits the third level but there is
// no 012 above it, and 03 is simply not in the table.
TEST(DBTreeFind, CodesAreFoundLevelByLevel) {
    CodeTable table({{"01", "a"}, {"011", "b"}, {"0111", "c"}, {"02", "d"}, {"021", "e"}});
    for (bool root : {false, true}) {
        TDBTree tree(nullptr);
        if (root) tree.SetRootName("全部");
        Bind(tree, table, "2-1-1-2");
        struct Case {
            const char* code;
            const char* found;
        };
        const Case cases[] = {{"01", "01 a"}, {"0111", "0111 c"}, {"021", "021 e"},
                              {"", nullptr},  {"01110", nullptr}, {"0121", nullptr},
                              {"03", nullptr}};
        for (const Case& c : cases) {
            TTreeNode* node = tree.FindNode(c.code);
            if (c.found) {
                ASSERT_NE(node, nullptr) << c.code;
                EXPECT_EQ(node->Text(), c.found);
            } else {
                EXPECT_EQ(node, nullptr) << c.code << (root ? " with root" : "");
            }
        }
    }
}

TEST(DBTreeEdit, AddAndDeleteNodes) {
    // The edits must give the same tree with and without an image list.
    for (bool withImages : {false, true}) {
        CodeTable table(Rows{{"01", "a"}, {"02", "b"}});
        vcl::TImageList images(nullptr);
        TDBTree tree(nullptr);
        if (withImages) tree.SetImages(&images);
        Bind(tree, table, "2-1");
        EXPECT_TRUE(tree.AddNode("011", "new"));
        EXPECT_FALSE(tree.AddNode("011", "again"));
        // Refused because 03 does not exist yet; unlike in a build, an added code needs its own
        // parent. The next call adds 03 as a top node.
        EXPECT_FALSE(tree.AddNode("031", "no parent"));
        EXPECT_TRUE(tree.AddNode("03", "top"));
        EXPECT_EQ(Shape(tree), (std::vector<std::string>{"01", "  011", "02", "03"}));
        if (withImages) {
            // Gaining a child turns 01 from picture 2 to 0.
            EXPECT_EQ(tree.FindNode("01")->ImageIndex(), 0);
            EXPECT_EQ(tree.FindNode("011")->ImageIndex(), 2);
        }
        EXPECT_TRUE(tree.DeleteNode("011"));
        EXPECT_FALSE(tree.DeleteNode("011"));
        if (withImages) {
            // Its only child is gone, so 01 is shown as a node without children again.
            EXPECT_EQ(tree.FindNode("01")->ImageIndex(), 2);
        }
        EXPECT_TRUE(tree.DeleteNode("01"));
        EXPECT_EQ(Shape(tree), (std::vector<std::string>{"02", "03"}));
    }
}

// A new code replaces the old one at the front of every code below it: with 01 becoming 02, 011
// turns into 021 and 0111 into 0211, each keeping its name. The moved branch comes after 03, at
// the end of its level, and no longer answers to the old code.
TEST(DBTreeEdit, ANewCodeCarriesTheSubtreeAlong) {
    CodeTable table({{"01", "a"}, {"011", "b"}, {"0111", "c"}, {"012", "d"}, {"03", "e"}});
    TDBTree tree(nullptr);
    Bind(tree, table, "2-1-1");
    tree.ModifyNode("01", "a", "", "02");
    EXPECT_EQ(Shape(tree), (std::vector<std::string>{"03", "02", "  021", "    0211", "  022"}));
    EXPECT_EQ(tree.FindNode("0211")->Text(), "0211 c");
    EXPECT_EQ(tree.FindNode("02")->Text(), "02 a");
    EXPECT_EQ(tree.FindNode("01"), nullptr);

    // Here only the name changes; the code and so the place in the tree stay.
    tree.ModifyNode("03", "e", "新名", "");
    EXPECT_EQ(tree.FindNode("03")->Text(), "03 新名");
}

}  // namespace
