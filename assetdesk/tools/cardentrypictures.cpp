// Pictures of the original card entry and the card addition windows as their menu commands open
// them on the tests' card books, with their menus' states, kept in the folder that
// TAVO_SCREENSHOTS names: run it before and after a change of these windows and compare the
// files.

#include <gtest/gtest.h>

#include <fstream>

#include "cardbooks.h"
#include "platform/vcl/menus.h"
#include "testsupport/vcl/pictures.h"

namespace assetdesk::testing {
namespace {

class CardEntryPictures : public CardBooks {
protected:
    void SetUp() override {
        CardBooks::SetUp();
        for (int right : {38, 39, 40, 41, 42}) Session().FunctionRights.at(right) = true;
    }
};

// The items of a menu with their captions, short cuts and states, one a line.
void ListItems(vcl::TMenuItem& root, int depth, std::ofstream& out) {
    for (int i = 0; i < root.Count(); ++i) {
        vcl::TMenuItem& item = *root.Items(i);
        out << std::string(2 * depth, ' ') << item.Name() << " " << item.Caption() << " "
            << item.ShortCut() << (item.Enabled() ? "" : " off") << (item.Visible() ? "" : " hidden")
            << (item.Checked() ? " checked" : "") << "\n";
        ListItems(item, depth + 1, out);
    }
}

TEST_F(CardEntryPictures, TheCardEntryWindows) {
    const char* folder = std::getenv("TAVO_SCREENSHOTS");
    const std::pair<const char*, const char*> windows[] = {
        {"NYSKPLR", "Form_KPinput"},
        {"NKPAdd", "Form_KPadd"},
    };
    for (auto [item, name] : windows) {
        app_->MainForm()->MenuItem(item).Click();
        vcl::TCustomForm* form = app_->MainForm()->FindMDIChild(name);
        ASSERT_NE(form, nullptr) << name;
        vcl::Application->ProcessMessages();
        testsupport::KeepPicture(*form, std::string("assetdesk-") + name + ".png");
        if (folder) {
            std::ofstream out(std::string(folder) + "/assetdesk-" + name + "-menus.txt");
            if (form->Menu()) ListItems(*form->Menu()->Items(), 0, out);
            if (form->PopupMenu()) ListItems(*form->PopupMenu()->Items(), 0, out);
        }
        form->Close();
        vcl::Application->ProcessMessages();
    }
}

}  // namespace
}  // namespace assetdesk::testing
