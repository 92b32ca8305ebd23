// Pictures of the main window, of the original card entry and the card addition windows and of
// the code tables (categories, usage states, ways, departments, their depreciation accounts,
// depreciation methods, card styles, card items, the options) with the dialogs they open (the
// style designer, the staff editor, the department scheme)
// as their menu commands open them on the tests' card books, with their menus' states, kept in
// the folder that TAVO_SCREENSHOTS names: run it before and after a change of these windows and
// compare the files.

#include <gtest/gtest.h>

#include "assetdesk/codes/formeditbmfjcode.h"
#include "cardbooks.h"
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

}  // namespace
}  // namespace assetdesk::testing
