/*
 * Drives the account picker through scripted modal dialogs against a small chart of accounts and
 * checks the tree it builds, its searches and the code it returns. Pick takes an action that runs
 * while the dialog is open; what the action sees goes out through captured locals or is checked on
 * the spot. The constructor replaces the accounts of the set, so the expected trees are complete
 * lists. A test that changes scope_ must do so before it calls Pick.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "common/pickers/formselectkm.h"
#include "common/session/glparams.h"
#include "pickerfixture.h"
#include "testsupport/vcl/press.h"

namespace common::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AccountPicker : public PickerTest {
protected:
    AccountPicker() {
        // Accounts already in the set are deleted first, or they would turn up in the expected
        // trees. The rule 3-2-2-2 ends its levels at 3, 5, 7 and 9 digits, so 10201 belongs below
        // 102.
        Ok("delete from GL_Kmxx\n" + Account("101", "现金", "1", "XJ", "1", "") +
           Account("102", "银行存款", "1", "YHCK", "0", "W") +
           Account("10201", "工行'一", "1", "GH", "1", "0S") +
           Account("10202", "建行", "1", "JH", "1", "") +
           Account("1021", "不合规则", "1", "BH", "1", "") +
           Account("201", "短期借款", "2", "DQJK", "1", "") +
           Account("40101", "缺上级", "4", "QSJ", "1", "") +
           Account("501", "管理费用", "5", "GLFY", "1", "3X"));
        // A row of company B whose code would fit beside 101 and 102; it must appear in no tree.
        Ok("insert into GL_Kmxx (kmdm, gsdm, kmmc, kmxz, zjm) values ('103', 'B', '别家', '1', "
           "'BJ')");
        // This name has to come back as the caption of CheckBoxes[4].
        GLParams().CustomAuxNames[0] = "车辆";
    }
    static std::string Account(const std::string& code, const std::string& name,
                               const std::string& accountClass, const std::string& mnemonic,
                               const std::string& detail, const std::string& marks) {
        // Only the one fixture name with an apostrophe is doubled for SQL; another value
        // containing one would end its literal early. The newline keeps the statements of the
        // batch apart.
        return "insert into GL_Kmxx (kmdm, gsdm, kmmc, kmxz, zjm, kmmx, fzhs) values ('" + code +
               "', ' ', '" + (name == "工行'一" ? "工行''一" : name) + "', '" + accountClass +
               "', '" + mnemonic + "', '" + detail + "', '" + marks + "')\n";
    }
    std::string Pick(std::function<void(TFormSelectKM&)> action, const std::string& condition = {},
                     const std::string& initial = {}) {
        // The handler has to be in place before SelectAccount opens the dialog. The cast to a
        // reference throws if the form is of another type.
        dialogs_.OnModal("FormSelectKM", [action](vcl::TCustomForm& form) {
            action(dynamic_cast<TFormSelectKM&>(form));
        });
        return TFormSelectKM::SelectAccount(scope_, condition, initial);
    }
    static std::vector<std::string> Nodes(TFormSelectKM& form) {
        std::vector<std::string> texts;
        // GetNext goes through the nodes of all levels in display order, so one loop covers the
        // tree. The leading spaces give the depth: none for a class, two for 10201.
        for (vcl::TTreeNode* n = form.TreeViewKMXX->Items().GetFirstNode(); n; n = n->GetNext())
            texts.push_back(std::string(n->Level(), ' ') + n->Text());
        return texts;
    }
    static std::string SelectedText(TFormSelectKM& form) {
        return form.TreeViewKMXX->Selected() ? form.TreeViewKMXX->Selected()->Text() : "";
    }
};

TEST_F(AccountPicker, AccountsHangUnderTheirClassesAndParents) {
    std::vector<std::string> nodes;
    Pick([&nodes](TFormSelectKM& form) {
        nodes = Nodes(form);
        EXPECT_EQ(SelectedText(form), "资产类");
        EXPECT_TRUE(form.CheckBoxes[4]->Visible());
        EXPECT_EQ(form.CheckBoxes[4]->Caption(), "车辆");
        EXPECT_FALSE(form.CheckBoxes[5]->Visible());
        // The second account of the first class is 102 and its first child 10201. The marks 0S of
        // that account tick boxes 0 and 8 and leave box 9 clear.
        form.TreeViewKMXX->SimulateSelect(
            form.TreeViewKMXX->Items().GetFirstNode()->Item(1)->Item(0));
        EXPECT_EQ(form.EditDM->Text(), "10201");
        EXPECT_EQ(form.EditMC->Text(), "工行'一");
        EXPECT_EQ(form.EditZJM->Text(), "GH");
        EXPECT_TRUE(form.CheckBoxes[0]->Checked());   // 部门
        EXPECT_TRUE(form.CheckBoxes[8]->Checked());   // 数量
        EXPECT_FALSE(form.CheckBoxes[9]->Checked());  // 外币
    });
    // 1021 fits no level of "3-2-2-2"; 40101 has no parent and hangs under its class.
    EXPECT_THAT(nodes, ElementsAre("资产类", " 101 现金", " 102 银行存款", "  10201 工行'一",
                                   "  10202 建行", "负债类", " 201 短期借款", "权益类", "成本类",
                                   " 40101 缺上级", "损益类", " 501 管理费用"));
}

TEST_F(AccountPicker, SearchesByCodeNameAndMnemonic) {
    EXPECT_EQ(Pick(
                  [](TFormSelectKM& form) {
                      EXPECT_EQ(SelectedText(form), "10202 建行");  // the initial code
                      form.EditMC->SetText("工");
                      EXPECT_EQ(SelectedText(form), "10201 工行'一");
                      EXPECT_EQ(form.EditDM->Text(), "10201");
                      EXPECT_EQ(form.EditZJM->Text(), "GH");
                      form.EditZJM->SetText("GLF");
                      EXPECT_EQ(SelectedText(form), "501 管理费用");
                      EXPECT_EQ(form.EditMC->Text(), "管理费用");
                      form.EditDM->SetText("9");  // no account: the selection stays
                      EXPECT_EQ(SelectedText(form), "501 管理费用");
                      // Both 101 and 102 start with 10; the first in the tree is taken, and OK
                      // then returns it.
                      form.EditDM->SetText("10");
                      EXPECT_EQ(SelectedText(form), "101 现金");
                      testsupport::Press(form.BitBtnOk);
                  },
                  {}, "10202"),
              "101");
    // A class node cannot be chosen; Cancel gives nothing.
    EXPECT_EQ(Pick([this](TFormSelectKM& form) {
                  form.TreeViewKMXX->SimulateSelect(form.TreeViewKMXX->Items().GetFirstNode());
                  testsupport::Press(form.BitBtnOk);
                  EXPECT_EQ(form.ModalResult(), vcl::mrNone);
                  EXPECT_EQ(dialogs_.Beeps(), 1);
                  // With a real account selected, the empty result below can only come from
                  // Cancel.
                  form.EditDM->SetText("201");
                  form.BitBtnCancel->Click();
              }),
              "");
    // The caller's condition narrows the accounts.
    std::vector<std::string> nodes;
    // 102 is not flagged as a detail account and drops out, so 10201 and 10202 hang straight under
    // the class.
    Pick([&nodes](TFormSelectKM& form) { nodes = Nodes(form); }, "kmmx='1' and kmxz='1'");
    EXPECT_THAT(nodes, ElementsAre("资产类", " 101 现金", " 10201 工行'一", " 10202 建行", "负债类",
                                   "权益类", "成本类", "损益类"));
}

TEST_F(AccountPicker, InstitutionClassesKeepTheirOrderUnderEitherSort) {
    scope_.AdministrativeAccounts = true;
    std::vector<std::string> nodes;
    Pick([&nodes](TFormSelectKM& form) {
        // Only the accounts turn round: 102 comes before 101 and 10202 before 10201, while the
        // classes stay in place.
        form.Descending->Click();
        nodes = Nodes(form);
        EXPECT_TRUE(form.Descending->Checked());
        EXPECT_FALSE(form.Ascending->Checked());
        form.AllLevels->Click();
        // Item(0) is 102 here because the order is descending; it is the account that has children
        // to expand.
        EXPECT_TRUE(form.TreeViewKMXX->Items().GetFirstNode()->Item(0)->Expanded());
        if (const char* folder = std::getenv("TAVO_SCREENSHOTS"))
            vcl::GrabToPng(form, std::string(folder) + "/formselectkm.png");
    });
    // The class digit picks the heading: the 4 of account 40101 means 收入类 here, but 成本类 without
    // the AdministrativeAccounts flag.
    EXPECT_THAT(nodes, ElementsAre("资产类", " 102 银行存款", "  10202 建行", "  10201 工行'一",
                                   " 101 现金", "负债类", " 201 短期借款", "净资产", "收入类",
                                   " 40101 缺上级", "支出类", " 501 管理费用"));
    EXPECT_THAT(Texts(), IsEmpty());
}

}  // namespace
}  // namespace common::testing
