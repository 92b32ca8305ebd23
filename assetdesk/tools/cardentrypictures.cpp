// Pictures of the main window, of the card windows (entry, addition, transfer-in, change, copy,
// workload, modification, edit, labels, the print-range and card pickers) and of
// the code tables (categories, usage states, ways, departments, their depreciation accounts,
// depreciation methods, card styles, card items, the options) with the dialogs they open (the
// style designer, the staff editor, the department scheme)
// as their menu commands open them on the tests' card books, with their menus' states, kept in
// the folder that TAVO_SCREENSHOTS names: run it before and after a change of these windows and
// compare the files.

#include <gtest/gtest.h>

#include "assetdesk/cardforms/formkpadd.h"
#include "assetdesk/cardforms/formkpchange.h"
#include "assetdesk/cardforms/formkpcopy.h"
#include "assetdesk/cardforms/formkpdispedit.h"
#include "assetdesk/cardforms/formkpedit.h"
#include "assetdesk/cardforms/formkpinput.h"
#include "assetdesk/cardforms/formkprange.h"
#include "assetdesk/cardforms/formselectgdzc.h"
#include "assetdesk/cardforms/formworkload.h"
#include "assetdesk/codes/formeditbmfjcode.h"
#include "cardbooks.h"
#include "common/controls/dbtree.h"
#include "common/controls/mwcombotree.h"
#include "platform/vcl/speedbar.h"
#include "testsupport/vcl/pictures.h"

namespace assetdesk::testing {
namespace {

class CardEntryPictures : public CardBooks {
protected:
    void SetUp() override {
        CardBooks::SetUp();
        for (int right :
             {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 38, 39, 40, 41, 42})
            Session().FunctionRights.at(right) = true;
    }
};

TEST_F(CardEntryPictures, TheCardEntryWindows) {
    TMainForm& main = *app_->MainForm();
    testsupport::KeepMenuListing(*main.Menu()->Items(), "assetdesk-main-menus.txt");
    testsupport::KeepPicture(main, "assetdesk-main.png");
    const std::pair<const char*, const char*> windows[] = {
        {"NYSKPLR", "Form_KPinput"}, {"NKPAdd", "Form_KPadd"}, {"NBMZJ", "FormBMDYKM"},
        {"NJLBM", "FormJLBM"},       {"NZJDY", "FormZJDY"},    {"NKPYS", "FormKpyslb"},
        {"NKPXM", "FormKpxm"},       {"NZTCS", "FormMainOption"},
    };
    for (auto [item, name] : windows) {
        main.MenuItem(item).Click();
        vcl::TCustomForm* form = main.FindMDIChild(name);
        ASSERT_NE(form, nullptr) << name;
        vcl::Application->ProcessMessages();
        testsupport::KeepPicture(*form, std::string("assetdesk-") + name + ".png");
        const std::string prefix = std::string("assetdesk-") + name;
        if (vcl::TMainMenu* menu = form->Menu())
            testsupport::KeepMenuListing(*menu->Items(), prefix + "-menus.txt");
        if (vcl::TPopupMenu* popup = form->PopupMenu())
            testsupport::KeepMenuListing(*popup->Items(), prefix + "-popup.txt");
        form->Close();
        vcl::Application->ProcessMessages();
    }
    // The code tables whose windows are one pattern, under their menu commands' names.
    for (const char* item : {"Nlbsz", "NSYZK", "NZJFS"}) {
        main.MenuItem(item).Click();
        vcl::TCustomForm* form = main.ActiveMDIChild();
        ASSERT_NE(form, nullptr) << item;
        vcl::Application->ProcessMessages();
        testsupport::KeepPicture(*form, std::string("assetdesk-") + item + ".png");
        form->Close();
        vcl::Application->ProcessMessages();
    }
}

TEST_F(CardEntryPictures, TheCodeTableDialogs) {
    TMainForm& main = *app_->MainForm();
    auto keep = [](vcl::TCustomForm& form) {
        vcl::Application->ProcessMessages();
        testsupport::KeepPicture(form, "assetdesk-" + form.Name() + ".png");
        if (vcl::TMainMenu* menu = form.Menu())
            testsupport::KeepMenuListing(*menu->Items(), "assetdesk-" + form.Name() + "-menus.txt");
        form.Close();
    };
    // The dialogs, each from the button or command that opens it.
    const std::pair<const char*, const char*> buttons[] = {
        {"FormKpyslb", "SpeedItemModify"}, {"FormJLBM", "SpeedItemAdd"}};
    const char* dialogs[] = {"FormKpys", "FormBJZYXX"};
    for (int i = 0; i < 2; ++i) {
        dialogs_.OnModal(dialogs[i], keep);
        main.MenuItem(i == 0 ? "NKPYS" : "NJLBM").Click();
        vcl::TCustomForm* form = main.FindMDIChild(buttons[i].first);
        ASSERT_NE(form, nullptr) << buttons[i].first;
        vcl::Application->ProcessMessages();
        auto* button = dynamic_cast<vcl::TControl*>(form->FindComponent(buttons[i].second));
        ASSERT_NE(button, nullptr) << buttons[i].second;
        button->Click();
        form->Close();
        vcl::Application->ProcessMessages();
    }
    dialogs_.OnModal("FormEditBMFJcode", keep);
    OpenDeptCodeSchemeEditor();
}

// The card windows as their first lists fill them: the trees and boxes of categories and
// departments, the cards of a category or department, a card with its equipment and its change
// records, and the print-range and card pickers.
TEST_F(CardEntryPictures, TheCardWindowsWithTheirLists) {
    TMainForm& main = *app_->MainForm();
    for (int right : {47, 48, 49, 50, 55, 56}) Session().FunctionRights.at(right) = true;
    Sql("insert into FA_Fssb (gsdm, gddm, sbbh, sbh, sbmc, sl, zz) "
        "values (' ', 'ZC03', 4, 'S4', '电机', 1, 200)\n"
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 7, 'ZC03', '4', '1000', '1200', '增值', '20010320', 'x', '0', '0')");
    auto keep = [](vcl::TCustomForm& form, const std::string& name) {
        vcl::Application->ProcessMessages();
        testsupport::KeepPicture(form, "assetdesk-" + name + ".png");
    };
    auto open = [&](const char* item, const char* name) -> vcl::TCustomForm& {
        main.MenuItem(item).Click();
        vcl::TCustomForm* form = main.FindMDIChild(name);
        if (!form) throw std::runtime_error(name);
        keep(*form, name);
        return *form;
    };
    auto close = [](vcl::TCustomForm& form) {
        form.Close();
        vcl::Application->ProcessMessages();
    };
    auto click = [](common::TDBTree* tree, const char* code) {
        tree->SetSelected(tree->FindNode(code));
        if (tree->OnClick) tree->OnClick(tree);
    };

    auto& input = dynamic_cast<TForm_KPinput&>(open("NYSKPLR", "Form_KPinput"));
    input.DBTree1->SetSelected(input.DBTree1->FindNode("01"));
    keep(input, "Form_KPinput-01");
    close(input);

    auto& add = dynamic_cast<TForm_KPadd&>(open("NKPAdd", "Form_KPadd"));
    click(add.DBTree_KPAdd, "01");
    keep(add, "Form_KPadd-01");
    close(add);
    close(open("n31", "FormKPDBinput"));

    auto& change = dynamic_cast<Tform_KPchange&>(open("NKPChange", "form_KPchange"));
    change.DBTree_LB->SetSelected(change.DBTree_LB->FindNode("01"));
    keep(change, "form_KPchange-01");
    close(change);

    auto& copy = dynamic_cast<TformKPcopy&>(open("P1", "formKPcopy"));
    click(copy.DBTree_LB, "01");
    keep(copy, "formKPcopy-01");
    close(copy);

    auto& workload = dynamic_cast<TForm_Workload&>(open("NGZL", "Form_Workload"));
    click(workload.DBTree_worksBM, "01");
    keep(workload, "Form_Workload-01");
    close(workload);

    auto& edit = dynamic_cast<TFormKPEdit&>(open("N26", "FormKPEdit"));
    vcl::TTreeNode* root = edit.mwComboTreeBM->Items().GetFirstNode();
    for (vcl::TTreeNode* node = root->GetFirstChild(); node; node = node->GetNextSibling())
        if (node->Text().rfind("01", 0) == 0) edit.mwComboTreeBM->SimulateChoose(node);
    edit.SpeedItemrfe->Click();
    keep(edit, "FormKPEdit-01");
    close(edit);

    Session().GszCardToEdit = "ZC03";
    TForm_KPDJB_new& reg = Open();
    Show(reg, "01", "01");
    LocateFirst(reg, "ZC03");
    reg.Speed_edit->SetEnabled(true);
    reg.Speed_edit->Click();
    reg.Close();
    vcl::Application->ProcessMessages();
    auto* dispEdit = dynamic_cast<TFormKPDispEdit*>(main.FindMDIChild("FormKPDispEdit"));
    ASSERT_NE(dispEdit, nullptr);
    dispEdit->Timer1->Tick();
    keep(*dispEdit, "FormKPDispEdit-ZC03");
    close(*dispEdit);

    close(open("NLabelYS", "FormLabelyslb"));

    dialogs_.OnModal("FormSelectGDZC", [&](vcl::TCustomForm& shown) {
        shown.Show();
        keep(shown, "FormSelectGDZC");
        shown.SetModalResult(vcl::mrCancel);
    });
    std::string picked;
    SelectAsset(picked);
    dialogs_.OnModal("FormKPRange", [&](vcl::TCustomForm& shown) {
        keep(shown, "FormKPRange");
        shown.SetModalResult(vcl::mrCancel);
    });
    TCardPrintChoice choice;
    AskCardPrintRange(choice);
}

}  // namespace
}  // namespace assetdesk::testing
