#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/commands.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace {

using namespace vcl;

// A window with one command that its speed button, its menu item and its pop-up item plug
// into, as the suite's windows build them: the button captioned "审核", the menu item with a
// caption and short cut of its own, the pop-up item with neither.
class CommandWindow : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = new TForm(nullptr);
        Audit = new TCommand(form_);
        Audit->SetCaption("卡片审核(&C)");
        Audit->SetShortCut(TextToShortCut("Ctrl+F8"));
        Audit->SetHint("审核选中的卡片");
        Audit->OnExecute = [this] { ++runs_; };
        auto* bar = new TSpeedBar(form_);
        bar->SetParent(form_);
        Button = bar->AddButton("edit", "Speed_check", "审核", nullptr);
        auto* menu = new TMainMenu(form_);
        MenuItem = new TMenuItem(form_);
        MenuItem->SetCaption("审核(&S)");
        MenuItem->SetShortCut(TextToShortCut("Ctrl+S"));
        menu->Items()->Add(MenuItem);
        auto* popup = new TPopupMenu(form_);
        PopupItem = new TMenuItem(form_);
        popup->Items()->Add(PopupItem);
        Audit->Plug(*Button);
        Audit->Plug(*MenuItem);
        Audit->Plug(*PopupItem);
    }
    void TearDown() override { Free(form_); }

    // Clicks each client as the user does and counts the runs of the handler.
    std::vector<int> RunsOfClicks() {
        std::vector<int> runs;
        for (const std::function<void()>& click : std::vector<std::function<void()>>{
                 [this] { Button->Click(); }, [this] { MenuItem->Click(); },
                 [this] { PopupItem->Click(); }}) {
            runs_ = 0;
            click();
            runs.push_back(runs_);
        }
        return runs;
    }

    testsupport::ScriptedDialogs dialogs_;
    TForm* form_ = nullptr;
    TCommand* Audit = nullptr;
    TSpeedItem* Button = nullptr;
    TMenuItem* MenuItem = nullptr;
    TMenuItem* PopupItem = nullptr;
    int runs_ = 0;
};

TEST_F(CommandWindow, EachClientKeepsWhatItHasAndTakesTheRestOfTheCommand) {
    struct Case {
        const char* client;
        std::string caption, hint;
        TShortCut shortCut;
        std::string expectedCaption, expectedHint;
        TShortCut expectedShortCut;
    };
    const Case cases[] = {
        {"speed button", Button->Caption(), Button->Hint(), 0, "审核", "审核", 0},
        {"menu item", MenuItem->Caption(), MenuItem->Hint(), MenuItem->ShortCut(), "审核(&S)",
         "审核选中的卡片", TextToShortCut("Ctrl+S")},
        {"pop-up item", PopupItem->Caption(), PopupItem->Hint(), PopupItem->ShortCut(),
         "卡片审核(&C)", "审核选中的卡片", TextToShortCut("Ctrl+F8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        EXPECT_EQ(c.caption, c.expectedCaption);
        EXPECT_EQ(c.hint, c.expectedHint);
        EXPECT_EQ(c.shortCut, c.expectedShortCut);
    }
}

TEST_F(CommandWindow, TheCommandsStateReachesEveryClientAndItsClicksRunItOnlyWhenEnabled) {
    EXPECT_EQ(RunsOfClicks(), (std::vector<int>{1, 1, 1}));
    Audit->SetEnabled(false);
    EXPECT_FALSE(Button->Enabled());
    EXPECT_FALSE(MenuItem->Enabled());
    EXPECT_FALSE(PopupItem->Enabled());
    // The user cannot click the disabled button; the menu items' clicks and short cuts run
    // nothing while the command is disabled.
    runs_ = 0;
    MenuItem->Click();
    PopupItem->Click();
    Audit->Execute();
    EXPECT_EQ(runs_, 0);
    Audit->SetEnabled(true);
    EXPECT_TRUE(Button->Enabled() && MenuItem->Enabled() && PopupItem->Enabled());
    EXPECT_EQ(RunsOfClicks(), (std::vector<int>{1, 1, 1}));
}

TEST_F(CommandWindow, WithoutItsRightTheCommandShowsTheRefusalAndRunsNothing) {
    bool held = false;
    Audit->SetRight([&] { return held; }, "对不起，您无权审核和编制凭证。");
    dialogs_.AnswerWith([](const TDialogMessage&) { return mrOk; });
    EXPECT_EQ(RunsOfClicks(), (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(dialogs_.Messages().size(), 3u);
    EXPECT_EQ(dialogs_.Messages()[0].Text, "对不起，您无权审核和编制凭证。");
    held = true;
    dialogs_.ClearMessages();
    EXPECT_EQ(RunsOfClicks(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(dialogs_.Messages().empty());
}

// A client destroyed before the command is no longer told of its state.
TEST_F(CommandWindow, AClientGoneBeforeTheCommandIsLeftAlone) {
    Free(PopupItem);
    PopupItem = nullptr;
    Audit->SetEnabled(false);
    EXPECT_FALSE(MenuItem->Enabled());
    Audit->SetEnabled(true);
    runs_ = 0;
    MenuItem->Click();
    EXPECT_EQ(runs_, 1);
}

}  // namespace
