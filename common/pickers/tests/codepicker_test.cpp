/*
 * Checks the code picker: which rows each kind letter lists, how they nest, and when OK yields a
 * code with its name. Pick scripts the dialog, opens it on scope_ and returns the text of
 * SelectCode, which stays empty unless the action confirms a permitted node by OK or a double
 * click. Rows of company B and a department with a blank account are planted, so a lost filter
 * shows up as an extra node.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "common/pickers/formselectbm.h"
#include "pickerfixture.h"

namespace common::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class CodePicker : public PickerTest {
protected:
    CodePicker() {
        // Under the category rule 2-1-1-2 the three-digit 011 is a child of 01. Department 0102
        // has a blank account and must be missing from kind M. Category 02 and method 7 belong to
        // company B and must not be listed, while method 12 joins the company's own methods.
        Ok("insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (' ', '01', '房屋', 2)\n"
           "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (' ', '011', '住宅', 2)\n"
           "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values ('B', '02', '别家', 2)\n"
           "insert into GL_Xmzl (xmdm, gsdm, xmmc) values ('01', ' ', '工程''一')\n"
           "insert into GL_Xmzl (xmdm, gsdm, xmmc) values ('0101', ' ', '土建')\n"
           "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '0101', '1502')\n"
           "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '0102', ' ')\n"
           "insert into FA_Zjff (gsdm, zjffdm, zjffmc, yzjl, yzje, bz) "
           "values (' ', 12, '加速法', '1', '1', '1')\n"
           "insert into FA_Zjff (gsdm, zjffdm, zjffmc, yzjl, yzje, bz) "
           "values ('B', 7, '别家方法', '1', '1', '1')");
    }
    // Opens the picker; `action` sees the open dialog, which then closes as it leaves it.
    std::string Pick(char kind, const std::string& text, bool leafOnly,
                     std::function<void(TFormSelectBM&)> action) {
        // Registered before SelectCode, which does not return until the modal dialog has ended.
        dialogs_.OnModal("FormSelectBM", [action](vcl::TCustomForm& form) {
            action(dynamic_cast<TFormSelectBM&>(form));
        });
        return TFormSelectBM::SelectCode(scope_, kind, text, leafOnly);
    }
    static std::vector<std::string> Nodes(TFormSelectBM& form) {
        std::vector<std::string> texts;
        // One space per level goes before the node's text, so a node under the wrong parent
        // changes its string just as a wrong text does.
        for (vcl::TTreeNode* n = form.DBTreeBM->Items().GetFirstNode(); n; n = n->GetNext())
            texts.push_back(std::string(n->Level(), ' ') + n->Text());
        return texts;
    }
};

TEST_F(CodePicker, EveryKindShowsItsTreeOfTheCompanysRows) {
    struct Case {
        char kind;
        const char* caption;
        std::vector<std::string> nodes;
    };
    // Each case states the whole tree in order, so a missing, extra, misplaced or reordered node
    // fails it.
    const Case cases[] = {
        {'B',
         "选择使用部门",
         {"01 行政部", " 0101 办公室'甲", " 0102 财务科", "02 生产部", " 0201 一车间"}},
        {'S',
         "选择使用状况",
         {"1 使用", " 1001 在用", " 1002 季节性停用", " 1003 经营性停用", " 1004 大修理",
          "2 未使用", "3 不需用"}},
        {'Z',
         "选择增加方式",
         {"1 增加方式", " 1001 直接购入", " 1002 投资者投资", " 1003 捐赠", " 1004 盘盈",
          " 1005 在建工程转入", " 1006 融资租入"}},
        {'J',
         "选择减少方式",
         {"2 减少方式", " 2001 出售", " 2002 盘亏", " 2003 投资转出", " 2004 捐赠转出",
          " 2005 报废", " 2006 毁损", " 2007 融资租出"}},
        // Only the company's methods, numbered in two characters.
        {'F',
         "选择折旧方法",
         {"01 不提折旧", "02 平均年限法（一）", "03 平均年限法（二）", "04 工作量法",
          "05 年数总和法", "06 双倍余额递减法", "12 加速法"}},
        {'G', "选择固定资产类别", {"01 房屋", " 011 住宅"}},
        {'X', "选择项目", {"01 工程'一", " 0101 土建"}},
        // Departments whose depreciation account is not blank.
        {'M', "选择部门", {"0101 办公室'甲"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> nodes;
        std::string caption;
        // Capturing the locals by reference is sound because the action runs before Pick returns.
        Pick(c.kind, "", false, [&](TFormSelectBM& form) {
            caption = form.Caption();
            nodes = Nodes(form);
        });
        // The loop goes on after a failed EXPECT; the streamed letter tells which kind it was.
        EXPECT_EQ(caption, c.caption) << c.kind;
        EXPECT_THAT(nodes, ElementsAreArray(c.nodes)) << c.kind;
    }
    std::size_t ways = 0;
    // The 7 nodes of kind Z and the 8 of kind J add up to 15.
    Pick('2', "", false, [&ways](TFormSelectBM& form) { ways = Nodes(form).size(); });
    EXPECT_EQ(ways, 15u);
}

TEST_F(CodePicker, TheInitialCodeAndTheLeafRuleDecideWhatOkGives) {
    // An initial text's code before its blank selects that node; OK gives code and name.
    EXPECT_EQ(Pick('B', "0101 办公室", false,
                   [](TFormSelectBM& form) {
                       // The name passed in was cut short; the full one shown comes from the
                       // table's row, not from the caller.
                       EXPECT_EQ(form.EditBM->Text(), "0101 办公室'甲");
                       EXPECT_TRUE(form.ButtonOk->Enabled());
                       // A picture is written only when the variable names a folder, so an
                       // ordinary run leaves no file.
                       if (const char* folder = std::getenv("TAVO_SCREENSHOTS"))
                           vcl::GrabToPng(form, std::string(folder) + "/formselectbm.png");
                       form.ButtonOk->Click();
                   }),
              "0101 办公室'甲");
    // A code no node has leaves nothing selected and OK off.
    EXPECT_EQ(Pick('B', "99", false,
                   [](TFormSelectBM& form) {
                       EXPECT_EQ(form.DBTreeBM->Selected(), nullptr);
                       EXPECT_FALSE(form.ButtonOk->Enabled());
                   }),
              "");
    // Leaf-only: a parent gives no result and a double click on it does not close.
    EXPECT_EQ(Pick('B', "", true,
                   [](TFormSelectBM& form) {
                       // Without an initial code the first node is selected, but 01 has children,
                       // so the edit stays empty and OK stays off.
                       EXPECT_EQ(form.DBTreeBM->Selected()->Text(), "01 行政部");
                       EXPECT_EQ(form.EditBM->Text(), "");
                       EXPECT_FALSE(form.ButtonOk->Enabled());
                       form.DBTreeBM->SimulateDblClick();
                       // A dialog that was closing would have a result set; mrNone shows it is
                       // still open for the next steps.
                       EXPECT_EQ(form.ModalResult(), vcl::mrNone);
                       // 0102 has no children, so the double click that did nothing on 01 now ends
                       // the dialog with this node's text.
                       form.DBTreeBM->SimulateSelect(form.DBTreeBM->FindNode("0102"));
                       EXPECT_TRUE(form.ButtonOk->Enabled());
                       form.DBTreeBM->SimulateDblClick();
                   }),
              "0102 财务科");
    // Cancel gives nothing, whatever was chosen.
    EXPECT_EQ(Pick('F', "03", false,
                   [](TFormSelectBM& form) {
                       // The initial code is matched in its padded form, 03.
                       EXPECT_EQ(form.EditBM->Text(), "03 平均年限法（二）");
                       form.ButtonCancel->Click();
                   }),
              "");
    // An empty table gives an empty tree.
    Ok("delete from FA_Gdlb");
    EXPECT_EQ(Pick('G', "", false,
                   [](TFormSelectBM& form) {
                       EXPECT_EQ(form.DBTreeBM->Items().Count(), 0);
                       EXPECT_FALSE(form.ButtonOk->Enabled());
                   }),
              "");
    // None of the dialogs above may have raised a message, not even the one on the emptied table.
    EXPECT_THAT(Texts(), IsEmpty());
}

}  // namespace
}  // namespace common::testing
