/*
 * Tests the places where an editing window opens a picker and takes over the choice: the account
 * boxes of the department accounts and of the options, the responsible person of a department, and
 * the department in the staff editor. A test first registers an answer for the next picker and
 * then clicks the box's button; the answer runs while the picker is open, keeps the nodes or rows
 * offered in `listed`, and picks a code or cancels. The test then checks the box, the list, and
 * what saving put in the database.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assetdesk/codes/codelistprint.h"
#include "assetdesk/codes/codetreemenu.h"
#include "assetdesk/codes/formbjzyxx.h"
#include "assetdesk/codes/formbmdykm.h"
#include "assetdesk/codes/formjlbm.h"
#include "assetdesk/codes/formmainoption.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/smaskedit.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/pickers/formlistselectdm.h"
#include "common/pickers/formselectkm.h"
#include "common/pickers/formtreeselectdm.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testsupport::Press;

// Departments 001 (with 00101) and 002, two staff members of the company and one of another,
// and accounts of the company: two detail accounts in use, a frozen one and a parent.
const char* Books = R"(
update GL_Ztcs set bmbmfa='3-2-2'
delete PUBBMXX
delete PUBZYXX
delete FA_BMZJ
delete FA_Kp
insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('001', ' ', '总部''O', '0')
insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('00101', ' ', '一车间', '0')
insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('002', ' ', '库房', '0')
insert into PUBZYXX (zydm, gsdm, zyxm, bmdm, zylb, zw, syzt) values ('A01', ' ', '张三', '001', '群众', '职员', '0')
insert into PUBZYXX (zydm, gsdm, zyxm, bmdm, zylb, zw, syzt) values ('A02', ' ', 'O''李四', '002', '群众', '职员', '0')
insert into PUBZYXX (zydm, gsdm, zyxm, bmdm, zylb, zw, syzt) values ('B01', 'X', '别家人', '001', '群众', '职员', '0')
delete GL_Kmxx where gsdm=' ' and kmdm in ('165', '16501', '16502', '16503')
insert into GL_Kmxx (gsdm, kmdm, kmmc, kmxz, kmmx, syzt) values (' ', '165', '折旧科目', '1', '0', '1')
insert into GL_Kmxx (gsdm, kmdm, kmmc, kmxz, kmmx, syzt) values (' ', '16501', '折旧''甲', '1', '1', '1')
insert into GL_Kmxx (gsdm, kmdm, kmmc, kmxz, kmmx, syzt) values (' ', '16502', '折旧乙', '1', '1', '0')
insert into GL_Kmxx (gsdm, kmdm, kmmc, kmxz, kmmx, syzt) values (' ', '16503', '冻结的', '1', '1', '2')
)";

// The blank after the code is part of the comparison, so 165 does not match "16501 折旧'甲". GetNext
// also walks into child nodes, so a code is found at any depth; null means that it is not in the
// tree.
vcl::TTreeNode* NodeOfCode(vcl::TTreeView& tree, const std::string& code) {
    for (vcl::TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext())
        if (n->Text().rfind(code + " ", 0) == 0) return n;
    return nullptr;
}

// Lists the nodes from top to bottom, each parent before its children and a heading node included.
std::vector<std::string> NodeTexts(vcl::TTreeView& tree) {
    std::vector<std::string> texts;
    for (vcl::TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext())
        texts.push_back(n->Text());
    return texts;
}

class PickerSeams : public AssetDeskFixture {
public:
    void SetUp() override {
        Sql(Books);
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        // Rights 4 and 5 belong to the department accounts, 6 to 9 to the departments, 16 and 17
        // to the options. They are set after the start, in the session the login has made.
        for (int right : {4, 5, 6, 7, 8, 9, 16, 17}) Session().FunctionRights.at(right) = true;
        dialogs_.ClearMessages();
    }
    // Answers the next account picker: the account of the code, or Cancel; the listed nodes
    // are kept in `listed`.
    void AnswerAccountPicker(const std::string& code) {
        // Must be registered before the click, because the picker runs modally inside it. The code
        // is captured by value, since the handler runs after this method has returned.
        dialogs_.OnModal("FormSelectKM", [this, code](vcl::TCustomForm& f) {
            auto& picker = dynamic_cast<common::TFormSelectKM&>(f);
            // Filled before the choice, so a cancelled picker leaves its list for the test as
            // well.
            listed = NodeTexts(*picker.TreeViewKMXX);
            if (code.empty()) return picker.BitBtnCancel->Click();
            vcl::TTreeNode* node = NodeOfCode(*picker.TreeViewKMXX, code);
            ASSERT_NE(node, nullptr) << code;
            picker.TreeViewKMXX->SimulateSelect(node);
            picker.BitBtnOk->Click();
        });
    }
    // Answers the next staff list picker: the row of the code, or Cancel.
    void AnswerStaffPicker(const std::string& code) {
        dialogs_.OnModal("FormListSelectDM", [this, code](vcl::TCustomForm& f) {
            auto& picker = dynamic_cast<common::TFormListSelectDM&>(f);
            // The captions are gathered in row order, so the position of a code in `listed` is
            // also the row to select.
            listed.clear();
            for (int i = 0; i < picker.ListViewXZ->Items().Count(); ++i)
                listed.push_back(picker.ListViewXZ->Items()[i]->Caption());
            EXPECT_EQ(picker.Caption(), "选择个人");
            if (code.empty()) return picker.BitBtnCancel->Click();
            const auto at = std::find(listed.begin(), listed.end(), code);
            ASSERT_NE(at, listed.end()) << code;
            picker.ListViewXZ->SimulateSelect(static_cast<int>(at - listed.begin()));
            picker.BitBtnOK->Click();
        });
    }
    // Answers the next department tree picker: the node of the code, or Cancel.
    void AnswerDepartmentPicker(const std::string& code) {
        dialogs_.OnModal("FormTreeSelectDM", [this, code](vcl::TCustomForm& f) {
            auto& picker = dynamic_cast<common::TFormTreeSelectDM&>(f);
            listed = NodeTexts(*picker.DBTreeXZ);
            if (code.empty()) return picker.BitBtnCancel->Click();
            // This tree finds a node by its code itself, so no text is compared here.
            vcl::TTreeNode* node = picker.DBTreeXZ->FindNode(code);
            ASSERT_NE(node, nullptr) << code;
            picker.DBTreeXZ->SimulateSelect(node);
            picker.BitBtnOK->Click();
        });
    }

    // How often a form was shown modally.
    long Shown(const std::string& name) const {
        // Shows whether a click opened a picker at all, which an unchanged box alone would not
        // tell.
        return std::count(dialogs_.ModalForms().begin(), dialogs_.ModalForms().end(), name);
    }

    // Overwritten by each answered picker, so a test compares it before the next one opens.
    std::vector<std::string> listed;
};

TEST_F(PickerSeams, TheDepartmentAccountBoxTakesThePickedAccountWithItsName) {
    TFormBMDYKM form(nullptr);
    form.ClickCode("001");
    // The account box can be used only in modify mode.
    Press(form.SpeedItemModify);
    ASSERT_TRUE(form.ComboEditZJKM->Enabled());

    AnswerAccountPicker("16501");
    form.ComboEditZJKM->SimulateButtonClick();
    EXPECT_EQ(form.ComboEditZJKM->Text(), "16501 折旧'甲");
    // Only detail accounts in use are offered.
    EXPECT_THAT(listed, Contains("16502 折旧乙"));
    // 16503 is left out for its state 2 and 165 for being a parent (kmmx 0), while 16502 with
    // state 0 is offered.
    EXPECT_THAT(listed, Not(Contains("16503 冻结的")));
    EXPECT_THAT(listed, Not(Contains("165 折旧科目")));
    testsupport::KeepPicture(form, "pickerseams-bmdykm.png");

    // Cancelling must keep the account picked before, not empty the box.
    AnswerAccountPicker("");
    form.ComboEditZJKM->SimulateButtonClick();
    EXPECT_EQ(form.ComboEditZJKM->Text(), "16501 折旧'甲");

    Press(form.SpeedItemSave);
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(Scalar("select rtrim(kmdm) from FA_BMZJ where bmdm='001'"), "16501");
    // Saving the account on 001 also gives it to the department 00101 below it.
    EXPECT_EQ(Scalar("select rtrim(kmdm) from FA_BMZJ where bmdm='00101'"), "16501");
    EXPECT_THAT(Texts(), IsEmpty());
    // Outside modify mode the box and its button are disabled.
    form.ComboEditZJKM->SimulateButtonClick();
    // One picker was accepted and one cancelled; the click on the disabled button opened none.
    EXPECT_EQ(Shown("FormSelectKM"), 2);
}

TEST_F(PickerSeams, EachOptionsAccountBoxTakesThePickedCode) {
    Sql("delete GL_Pzlx where gsdm=' '\n"
        "insert into GL_Pzlx (pzlxdm, gsdm, pzlxjc) values ('记', ' ', '记')");
    RunOpener("OpenAssetSetOptions", "账套参数");
    auto* form = dynamic_cast<TFormMainOption*>(app_->MainForm()->FindMDIChild("选项"));
    ASSERT_NE(form, nullptr);
    for (vcl::TComboEdit* box :
         {form->EditGDDZKM, form->EditZJDZKM, form->EditGDKM, form->EditZJKM}) {
        SCOPED_TRACE(box->Name());
        // Starts from another account, so the check shows that the pick replaces the text. Unlike
        // the department account box, these boxes take the code without the name.
        box->SetText("16502");
        AnswerAccountPicker("16501");
        box->SimulateButtonClick();
        EXPECT_EQ(box->Text(), "16501");
        // Every account of the company is offered.
        EXPECT_THAT(listed, Contains("165 折旧科目"));
        // The parent and the frozen account, which the department account box leaves out, are on
        // offer here.
        EXPECT_THAT(listed, Contains("16503 冻结的"));
        AnswerAccountPicker("");
        box->SimulateButtonClick();
        EXPECT_EQ(box->Text(), "16501");
    }
    testsupport::KeepPicture(*form, "pickerseams-options.png");
    Press(form->BitBtnOk);
    EXPECT_THAT(Texts(), IsEmpty());
    // The four account columns joined: 16501 four times, one for each box of the loop.
    EXPECT_EQ(Scalar("select rtrim(gzdzkmdm)+rtrim(zjdzkmdm)+rtrim(gzkmdm)+rtrim(zjkmdm) "
                     "from FA_Ztcs"),
              "16501165011650116501");
}

TEST_F(PickerSeams, TheResponsiblePersonIsPickedFromTheCompanysStaff) {
    TFormJLBM form(nullptr);
    form.ClickCode("001");
    EXPECT_EQ(form.SMaskEditFZR->Text(), "");
    Press(form.NModifyDept);
    ASSERT_EQ(form.Mode(), TFormJLBM::TMode::Modify);
    // OK is enabled only by a change, so its state tells below whether a picker altered the
    // department.
    EXPECT_FALSE(form.BitBtnOk->Enabled());

    // Cancel leaves the box; a picked person shows by name and makes the department changed.
    AnswerStaffPicker("");
    form.SMaskEditFZR->Button().Click();
    EXPECT_EQ(form.SMaskEditFZR->Text(), "");
    EXPECT_FALSE(form.BitBtnOk->Enabled());
    // B01 belongs to company X and is not offered, although its department code is 001 as well.
    EXPECT_THAT(listed, ElementsAre("A01", "A02"));
    // A02 works in department 002, so the person responsible for 001 may come from another
    // department.
    AnswerStaffPicker("A02");
    form.SMaskEditFZR->Button().Click();
    EXPECT_EQ(form.SMaskEditFZR->Text(), "O'李四");
    // The box shows the name while the form holds the code, and it is the code that is saved in
    // fzrdm.
    EXPECT_EQ(form.Responsible(), "A02");
    EXPECT_TRUE(form.BitBtnOk->Enabled());
    // Nothing is typed into the box: the name shown stays that of the code held.
    form.SMaskEditFZR->SimulateTyping("x");
    form.SMaskEditFZR->SimulateKeyDown(vcl::VK_BACK);
    form.SMaskEditFZR->SimulateKeyDown(vcl::VK_DELETE);
    EXPECT_EQ(form.SMaskEditFZR->Text(), "O'李四");
    AnswerStaffPicker("");
    form.SMaskEditFZR->Button().Click();
    EXPECT_EQ(form.Responsible(), "A02");

    Press(form.BitBtnOk);
    ASSERT_EQ(form.Mode(), TFormJLBM::TMode::Browse);  // saved, the entry left
    EXPECT_EQ(Scalar("select rtrim(fzrdm) from PUBBMXX where bmdm='001'"), "A02");
    // Going to another department and back fills the box anew, so the name now comes from the
    // stored code.
    form.ClickCode("002");
    form.ClickCode("001");
    EXPECT_EQ(form.SMaskEditFZR->Text(), "O'李四");
    // Three pickers were answered: cancelled, accepted, cancelled. The keys typed into the box
    // opened none.
    EXPECT_EQ(Shown("FormListSelectDM"), 3);
}

TEST_F(PickerSeams, TheStaffEditorsDepartmentIsPickedFromTheTree) {
    TFormJLBM form(nullptr);
    form.ClickCode("001");
    // The editor is modal too, so this whole handler runs inside the press of SpeedItemAdd below,
    // and the department pickers open on top of the editor.
    dialogs_.OnModal("FormBJZYXX", [this](vcl::TCustomForm& f) {
        auto& editor = dynamic_cast<TFormBJZYXX&>(f);
        ASSERT_EQ(editor.SMaskEditBMDM->Text(), "001");
        editor.EditZYDM->SetText("C01");
        editor.EditZYXM->SetText("王'五");
        // Saves C01 under 001 first and leaves the editor open, so that Dirty() afterwards
        // reflects the department picker alone.
        Press(editor.BitBtnConfirm);
        ASSERT_FALSE(editor.Dirty());

        AnswerDepartmentPicker("");
        editor.SMaskEditBMDM->Button().Click();
        EXPECT_EQ(editor.SMaskEditBMDM->Text(), "001");
        EXPECT_FALSE(editor.Dirty());
        // The first entry is the tree's heading node, not a department; the others follow in tree
        // order, with 00101 under 001.
        EXPECT_THAT(listed, ElementsAre("选择部门", "001 总部'O", "00101 一车间", "002 库房"));
        AnswerDepartmentPicker("00101");
        editor.SMaskEditBMDM->Button().Click();
        EXPECT_EQ(editor.SMaskEditBMDM->Text(), "00101");
        EXPECT_TRUE(editor.Dirty());
        testsupport::KeepPicture(editor, "pickerseams-bjzyxx.png");
        // The second confirmation stores the change of department for the person already saved,
        // from 001 to 00101.
        Press(editor.BitBtnConfirm);
        EXPECT_FALSE(editor.Dirty());
        // Ends the modal run, so that the press which opened the editor returns.
        editor.SetModalResult(vcl::mrOk);
    });
    Press(form.SpeedItemAdd);
    EXPECT_THAT(Texts(), IsEmpty());
    EXPECT_EQ(Scalar("select rtrim(bmdm) from PUBZYXX where zydm='C01'"), "00101");
}

}  // namespace
}  // namespace assetdesk::testing
