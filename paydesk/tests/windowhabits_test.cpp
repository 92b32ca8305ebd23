// The habits every window of the payroll client shares, checked over the windows the main
// menu opens: each fits a 1366×768 screen with its buttons inside, and a dialog opens with the
// focus in a field and answers Escape.

#include <gtest/gtest.h>

#include "paydesk/shell/mainform.h"
#include "paydesk/shell/mainmenu.h"
#include "paydeskfixture.h"
#include "testsupport/vcl/screenfit.h"

namespace paydesk::testing {
namespace {

class PayWindowHabits : public PayDeskFixture {};

TEST_F(PayWindowHabits, EveryWindowTheMenusOpenFitsTheScreenAndADialogAnswersItsKeys) {
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    TMainForm& main = *app_->MainForm();
    main.Show();
    vcl::Application->ProcessMessages();
    std::vector<vcl::TMenuItem*> items;
    for (const TMenuEntry& entry : MainMenuEntries()) {
        const std::string name = entry.Name;
        if (entry.Opener || name == "NCal" || name == "HelpAboutItem")
            items.push_back(&main.MenuItem(name));
    }
    const std::vector<testsupport::TWindowSeen> seen = testsupport::LookAtEveryWindow(main, items);
    testsupport::CheckWindows(seen);
    EXPECT_GT(seen.size(), 10u) << "the menus open the client's windows";
}

}  // namespace
}  // namespace paydesk::testing
