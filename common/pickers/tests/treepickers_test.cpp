/*
 * Drives the modal picker dialogs against test data and checks what they list, how typing and mode
 * changes move the selection, and which code they return. A test first queues a handler for a form
 * name with dialogs_.OnModal and then calls the picker's static select function. The handler plays
 * the user while the form is open, and the test compares the returned value once the form has
 * closed. Tree contents are copied out inside the handler, because the form is only at hand there.
 * Beeps and message texts are checked afterwards, so an unexpected refusal or message also fails
 * the test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "common/pickers/formgsxxcz.h"
#include "common/pickers/formtreeselectdm.h"
#include "common/pickers/formtreeselectrydw.h"
#include "common/session/glparams.h"
#include "pickerfixture.h"
#include "testsupport/vcl/press.h"

namespace common::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tree texts, a group of the person and unit picker marked with "|".
std::vector<std::string> Nodes(vcl::TTreeView& tree) {
    std::vector<std::string> texts;
    // GetNext walks into children before siblings, so the flat list keeps the display order. One
    // leading space for each level keeps the nesting visible: 0102 財务科 at level 2 gets two spaces.
    for (vcl::TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext())
        texts.push_back(std::string(n->Level(), ' ') + n->Text() +
                        (TFormTreeSelectRYDW::IsGroup(n) ? "|" : ""));
    return texts;
}

// Adds people and one department to the fixture's data, and wraps the two tree pickers so that a
// test supplies only the user's actions.
class TreePickers : public PickerTest {
protected:
    TreePickers() {
        // Each row serves one case. 001 carries a doubled SQL quote, so its stored name is 张三'一;
        // 003 names department 09, under which no tree shows it; 004 belongs to company B and must
        // stay hidden; 0301 has no visible parent.
        Ok("insert into PubZyxx (zydm, gsdm, zyxm, zjm, bmdm, zylb, zw) values "
           "('001', ' ', '张三''一', 'ZS', '0101', '1', '')\n"
           "insert into PubZyxx (zydm, gsdm, zyxm, zjm, bmdm, zylb, zw) values "
           "('002', ' ', '李四', 'LS', '02', '1', '')\n"
           "insert into PubZyxx (zydm, gsdm, zyxm, zjm, bmdm, zylb, zw) values "
           "('003', ' ', '无部门', 'WB', '09', '1', '')\n"
           "insert into PubZyxx (zydm, gsdm, zyxm, zjm, bmdm, zylb, zw) values "
           "('004', 'B', '外人', 'WR', '03', '1', '')\n"
           "insert into PubBmxx (bmdm, gsdm, bmmc) values ('0301', ' ', '孤儿部')");
    }
    std::string PickTree(const std::string& kind, std::function<void(TFormTreeSelectDM&)> action,
                         const std::string& condition = {}, const std::string& initial = {}) {
        // The handler has to be queued before the call below, which returns only when the dialog
        // has closed. Casting to a reference throws if a form of another class opens under this
        // name.
        dialogs_.OnModal("FormTreeSelectDM", [action](vcl::TCustomForm& form) {
            action(dynamic_cast<TFormTreeSelectDM&>(form));
        });
        return TFormTreeSelectDM::SelectFromCodeTree(scope_, kind, condition, initial);
    }
    std::string PickPerson(std::function<void(TFormTreeSelectRYDW&)> action,
                           const std::string& groups = {}, const std::string& items = {}) {
        // Works as in PickTree, but always for kind slRY; the two conditions filter the
        // departments and the people separately.
        dialogs_.OnModal("FormTreeSelectRYDW", [action](vcl::TCustomForm& form) {
            action(dynamic_cast<TFormTreeSelectRYDW&>(form));
        });
        return TFormTreeSelectRYDW::SelectPersonOrUnit(scope_, "slRY", groups, items, "");
    }
};

TEST_F(TreePickers, TheCodeTreeListsTheKindsRowsUnderItsRoot) {
    std::vector<std::string> nodes;
    EXPECT_EQ(PickTree("slBM",
                       [&nodes](TFormTreeSelectDM& form) {
                           nodes = Nodes(*form.DBTreeXZ);
                           // Departments have no mnemonic, so only the code and name modes are
                           // offered.
                           EXPECT_EQ(form.RadioGroupInput->Items().Count(), 2);
                           testsupport::Press(form.BitBtnOK);  // the root: a beep
                           EXPECT_EQ(form.ModalResult(), vcl::mrNone);
                           // In code mode the exact code wins over longer ones that start with it:
                           // "01" selects 01, not 0101.
                           form.EditInput->SetText("01");
                           EXPECT_EQ(form.DBTreeXZ->Selected()->Text(), "01 行政部");
                           // Changing the mode refills the box from the selected node, so 01 行政部
                           // leaves just its name there.
                           form.RadioGroupInput->SimulateSelect(1);
                           EXPECT_EQ(form.LabelInput->Caption(), "名称");
                           EXPECT_EQ(form.EditInput->Text(), "行政部");
                           // The start of a name is enough to find a node: 财务 reaches 财务科.
                           form.EditInput->SetText("财务");
                           EXPECT_EQ(form.DBTreeXZ->Selected()->Text(), "0102 财务科");
                           if (const char* folder = std::getenv("TAVO_SCREENSHOTS"))
                               vcl::GrabToPng(form, std::string(folder) + "/formtreeselectdm.png");
                           // A real row is selected now, so the form closes and the caller gets
                           // the bare code 0102 without the name.
                           testsupport::Press(form.BitBtnOK);
                       }),
              "0102");
    // The tree hangs a code under the last node of the level above, so 0301, whose parent is
    // another company's, lands under 02.
    EXPECT_THAT(nodes, ElementsAre("选择部门", " 01 行政部", "  0101 办公室'甲", "  0102 财务科",
                                   " 02 生产部", "  0201 一车间", "  0301 孤儿部"));
    // Only the press on the root was refused; the second press must add no beep.
    EXPECT_EQ(dialogs_.Beeps(), 1);

    // Companies have a mnemonic and no company condition; a search that matches nothing
    // clears the selection.
    EXPECT_EQ(PickTree(
                  "slGS",
                  [&nodes](TFormTreeSelectDM& form) {
                      nodes = Nodes(*form.DBTreeXZ);
                      // Index 2 exists only for kinds that have the mnemonic mode.
                      form.RadioGroupInput->SimulateSelect(2);
                      form.EditInput->SetText("FG");
                      EXPECT_EQ(form.DBTreeXZ->Selected()->Text(), "001001 分公司");
                      form.EditInput->SetText("QQ");
                      EXPECT_EQ(form.DBTreeXZ->Selected(), nullptr);
                      // With nothing selected OK has no code to give, so Cancel closes the form
                      // and the result is empty.
                      testsupport::Press(form.BitBtnOK);
                      form.BitBtnCancel->Click();
                  },
                  "gsmc<>'合营公司'"),
              "");
    // The condition given to the call keeps 合营公司 out, and 001001 nests under 001 by its code.
    EXPECT_THAT(nodes, ElementsAre("选择公司", " 001 总公司", "  001001 分公司"));
    // The initial text searches; closing without OK gives nothing.
    EXPECT_EQ(PickTree(
                  "slBM",
                  [](TFormTreeSelectDM& form) {
                      // The handler only looks and presses nothing, so a node found by the initial
                      // text must not count as a choice.
                      EXPECT_EQ(form.DBTreeXZ->Selected()->Text(), "0201 一车间");
                  },
                  {}, "0201"),
              "");
    // An unknown kind returns an empty text at once; no handler is queued here because no dialog
    // may open.
    EXPECT_EQ(TFormTreeSelectDM::SelectFromCodeTree(scope_, "slXX", {}, {}), "");
    EXPECT_THAT(Texts(), IsEmpty());
}

TEST_F(TreePickers, PeopleHangUnderTheirDepartmentsByName) {
    std::vector<std::string> nodes;
    EXPECT_EQ(PickPerson([&nodes](TFormTreeSelectRYDW& form) {
                  // Groups show the name alone, people show code and name. Under 生产部 the
                  // sub-department 一车间 comes before 002, who belongs to 生产部 directly.
                  nodes = Nodes(*form.TreeViewXZ);
                  // The first child of the root is 行政部, a group and therefore not a valid answer.
                  vcl::TTreeNode* group = form.TreeViewXZ->Items().GetFirstNode()->Item(0);
                  form.TreeViewXZ->SimulateSelect(group);
                  testsupport::Press(form.BitBtnOK);  // a department: a beep
                  EXPECT_EQ(form.ModalResult(), vcl::mrNone);
                  form.RadioGroupInput->SimulateSelect(2);
                  // LS is the mnemonic the constructor gave 002, searched as such because mode 2
                  // was chosen just before.
                  form.EditInput->SetText("LS");
                  EXPECT_EQ(form.TreeViewXZ->Selected()->Text(), "002 李四");
                  // The path runs from the root through 行政部 and 办公室'甲 to 001. Selecting a person
                  // by hand fills the box with the text of the current mode, here the mnemonic ZS.
                  form.TreeViewXZ->SimulateSelect(
                      form.TreeViewXZ->Items().GetFirstNode()->Item(0)->Item(0)->Item(0));
                  EXPECT_EQ(form.EditInput->Text(), "ZS");
                  if (const char* folder = std::getenv("TAVO_SCREENSHOTS"))
                      vcl::GrabToPng(form, std::string(folder) + "/formtreeselectrydw.png");
                  testsupport::Press(form.BitBtnOK);
              }),
              "001");
    // 0301's parent 03 is another company's, so it and 003 (of no department) are left out.
    EXPECT_THAT(nodes, ElementsAre("部门与职员", " 行政部|", "  办公室'甲|", "   001 张三'一",
                                   "  财务科|", " 生产部|", "  一车间|", "  002 李四"));
    EXPECT_EQ(dialogs_.Beeps(), 1);

    // No department: told, and no dialog (an unscripted modal would fail the test).
    EXPECT_EQ(TFormTreeSelectRYDW::SelectPersonOrUnit(scope_, "slRY", "bmdm='99'", {}, ""), "");
    // The condition bmdm='99' fits no department, so this one message is all the user sees.
    EXPECT_THAT(Texts(), ElementsAre("没有部门信息!"));
}

TEST_F(TreePickers, UnitsHangUnderTheirRegions) {
    // The rule cuts region codes into levels of two digits each, so 1101 belongs under 11. It must
    // be set before the picker builds its tree.
    GLParams().RegionCodeRule = "2-2";
    // The two units sit at different depths: D01 in the sub-region 1101 shows at level 3, D02
    // directly in 11 at level 2, after the sub-region.
    Ok("insert into PubDqzl (dqdm, gsdm, dqmc, zdqcd, dqqc, fzrxm, fzrdh) "
       "values ('11', ' ', '华北', 0, '', '', '')\n"
       "insert into PubDqzl (dqdm, gsdm, dqmc, zdqcd, dqqc, fzrxm, fzrdh) "
       "values ('1101', ' ', '北京', 0, '', '', '')\n"
       "insert into PubKszl (dwdm, gsdm, dwmc, dqdm, jym) values ('D01', ' ', '甲''厂', '1101', "
       "'JC')\n"
       "insert into PubKszl (dwdm, gsdm, dwmc, dqdm, jym) values ('D02', ' ', '乙厂', '11', "
       "'YC')");
    std::vector<std::string> nodes;
    dialogs_.OnModal("FormTreeSelectRYDW", [&nodes](vcl::TCustomForm& form) {
        auto& picker = dynamic_cast<TFormTreeSelectRYDW&>(form);
        nodes = Nodes(*picker.TreeViewXZ);
        // The mode comes before the text, since the typed text is searched in the mode current at
        // that moment.
        picker.RadioGroupInput->SimulateSelect(2);
        picker.EditInput->SetText("JC");
        EXPECT_EQ(picker.EditInput->Text(), "JC");
        testsupport::Press(picker.BitBtnOK);
    });
    EXPECT_EQ(TFormTreeSelectRYDW::SelectPersonOrUnit(scope_, "slDW", {}, {}, ""), "D01");
    EXPECT_THAT(nodes,
                ElementsAre("地区与单位", " 华北|", "  北京|", "   D01 甲'厂", "  D02 乙厂"));
    // An unknown kind is turned away here as in the code tree, without a dialog or a message.
    EXPECT_EQ(TFormTreeSelectRYDW::SelectPersonOrUnit(scope_, "slXX", {}, {}, ""), "");
    EXPECT_THAT(Texts(), IsEmpty());
}

TEST_F(TreePickers, ThePayrollClientHasEmployeeTypesAndBudgetAccounts) {
    // Clearing the table first makes the expected list exact. Type 02 belongs to company B and
    // must not appear.
    Ok("delete from GZ_Zylx\n"
       "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '01', '管理人员')\n"
       "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '0101', '干部')\n"
       "insert into GZ_Zylx (gsdm, lxdm, lxmc) values ('B', '02', '别家')");
    // These kinds depend on the scope passed in, so the payroll scope is used beside the fixture's
    // own scope_.
    const TPickerScope payroll = PayrollScope();
    std::vector<std::string> nodes;
    dialogs_.OnModal("FormTreeSelectDM", [&nodes](vcl::TCustomForm& form) {
        auto& picker = dynamic_cast<TFormTreeSelectDM&>(form);
        nodes = Nodes(*picker.DBTreeXZ);
        picker.EditInput->SetText("0101");
        testsupport::Press(picker.BitBtnOK);
    });
    EXPECT_EQ(TFormTreeSelectDM::SelectFromCodeTree(payroll, "slZYLB", {}, {}), "0101");
    EXPECT_THAT(nodes, ElementsAre("选择职员类别", " 01 管理人员", "  0101 干部"));
    // Budget accounts are custom kind 4 alone, under its rule.
    dialogs_.OnModal("FormTreeSelectDM", [&nodes](vcl::TCustomForm& form) {
        // Nothing is pressed, so the call returns an empty text and only the listed nodes matter.
        nodes = Nodes(*dynamic_cast<TFormTreeSelectDM&>(form).DBTreeXZ);
    });
    EXPECT_EQ(TFormTreeSelectDM::SelectFromCodeTree(payroll, "slYSKM", "fzmc<>'无'", {}), "");
    EXPECT_THAT(nodes, ElementsAre("选择预算科目", " 001 轿车", "  001001 桑车"));
    // The ledger client has neither kind.
    EXPECT_EQ(TFormTreeSelectDM::SelectFromCodeTree(scope_, "slZYLB", {}, {}), "");
    EXPECT_THAT(Texts(), IsEmpty());
}

TEST_F(TreePickers, TheCompanyPickerGivesCodeAndName) {
    // Old values are put in first to show that OK overwrites both texts.
    std::string code = "旧", name = "旧名";
    dialogs_.OnModal("FormGsxxCZ", [](vcl::TCustomForm& form) {
        auto& picker = dynamic_cast<TFormGsxxCZ&>(form);
        EXPECT_EQ(picker.ClientDataSetGs.RecordCount(), 3);
        // The dialog opens on the first company, so one step forward reaches 001001.
        picker.ClientDataSetGs.Next();
        if (const char* folder = std::getenv("TAVO_SCREENSHOTS"))
            vcl::GrabToPng(picker, std::string(folder) + "/formgsxxcz.png");
        testsupport::Press(picker.BitBtnOk);
    });
    EXPECT_TRUE(TFormGsxxCZ::SelectCompany(scope_, code, name));
    EXPECT_EQ(code, "001001");
    EXPECT_EQ(name, "分公司");
    dialogs_.OnModal("FormGsxxCZ", [](vcl::TCustomForm& form) {
        dynamic_cast<TFormGsxxCZ&>(form).BitBtnCancel->Click();
    });
    // Cancel returns false and leaves the code from the earlier choice untouched.
    EXPECT_FALSE(TFormGsxxCZ::SelectCompany(scope_, code, name));
    EXPECT_EQ(code, "001001");

    // An empty list is told and OK gives empty texts.
    Ok("delete from PubGszl");
    dialogs_.OnModal("FormGsxxCZ", [](vcl::TCustomForm& form) {
        testsupport::Press(dynamic_cast<TFormGsxxCZ&>(form).BitBtnOk);
    });
    // The result is true even though nothing could be chosen, so a caller has to look at the code
    // as well as at the result.
    EXPECT_TRUE(TFormGsxxCZ::SelectCompany(scope_, code, name));
    EXPECT_EQ(code, "");
    EXPECT_THAT(Texts(), ElementsAre("公司资料库的数据被破坏，请找系统管理员解决。"));
}

}  // namespace
}  // namespace common::testing
