// The habits every window of the fixed-asset client shares, checked over the windows the
// main menu opens: each fits a 1366×768 screen with its buttons inside, a dialog opens with
// the focus in a field and Escape ends it, and an entry puts the focus in its record.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assetdesk/codes/formjlbm.h"
#include "assetdesk/codes/formsyzk.h"
#include "assetdesk/codes/formzclb.h"
#include "assetdesk/codes/formzjfs.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/shell/mainmenu.h"
#include "assetdeskfixture.h"
#include "platform/vcl/firstfield.h"
#include "platform/vcl/forms.h"
#include "testsupport/vcl/press.h"
#include "testsupport/vcl/screenfit.h"

namespace assetdesk::testing {
namespace {

using testsupport::Press;

const char* CodeTables = R"(
delete FA_Syzk
delete FA_Zjfs
delete FA_Kp
delete FA_Gdlb
delete FA_Zjff
delete FA_Yslb
insert into FA_Zjff (gsdm, zjffdm, zjffmc) values (' ', 0, '不提折旧')
insert into FA_Zjff (gsdm, zjffdm, zjffmc) values (' ', 1, '平均年限法')
insert into FA_Yslb values (' ', 1, '通用样式')
)";

class WindowHabits : public AssetDeskFixture {
public:
    void SetUp() override {
        Sql(CodeTables);
        Sql(EveryFunctionRight(1));
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        for (auto&& right : Session().FunctionRights) right = true;
        vcl::Application->ProcessMessages();
        dialogs_.ClearMessages();
    }
};

// After 增加 and 修改 the focus is in the first box of the record that the entry opens; a box
// the entry keeps shut (the code of a usage state, which the window gives) is passed over.
TEST_F(WindowHabits, AddAndModifyPutTheFocusInTheRecordsFirstOpenBox) {
    auto focused = [](vcl::TCustomForm& form) {
        return form.ActiveControl() ? form.ActiveControl()->Name() : std::string("(无)");
    };
    // A usage state: its code is given by the window; the name comes first, in an add and in
    // a modify of the state just added.
    TFormSYZK states(nullptr);
    states.Show();
    states.ClickCode("1");
    states.Tree->SetFocus();
    Press(states.SpeedItemAdd);
    ASSERT_TRUE(states.EntryPending());
    EXPECT_EQ(focused(states), states.EditName->Name());
    states.EditName->SetText("新增");
    Press(states.SpeedItemSave);
    ASSERT_FALSE(states.EntryPending()) << ::testing::PrintToString(Texts());
    states.Tree->SetFocus();
    Press(states.SpeedItemModify);
    ASSERT_TRUE(states.EntryPending());
    EXPECT_EQ(focused(states), states.EditName->Name());
    Press(states.SpeedItemQX);

    // A way of the system keeps its name: a modify starts in its account.
    TFormZJFS ways(nullptr);
    ways.Show();
    ways.ClickCode("1");
    Press(ways.SpeedItemAdd);
    EXPECT_EQ(focused(ways), ways.EditName->Name());
    Press(ways.SpeedItemQX);
    ways.ClickCode("1001");
    ways.Tree->SetFocus();
    Press(ways.SpeedItemModify);
    ASSERT_TRUE(ways.EntryPending());
    EXPECT_EQ(focused(ways), ways.ComboEditKMDM->Name());
    Press(ways.SpeedItemQX);

    // A category: added with its code open, modified below its code, which stays shut.
    Sql("insert into FA_Gdlb (gsdm, lbdm, lbmc, yjnx, jldw, jtss, zjff, kpys) values "
        "(' ', '01', '房屋', 30, '栋', '1', 1, 1)");
    TFormZCLB categories(nullptr);
    categories.Show();
    categories.ClickCode("");
    Press(categories.SpeedItemAdd);
    EXPECT_EQ(categories.ActiveControl(), categories.EditCode);
    Press(categories.SpeedItemQX);
    categories.ClickCode("01");
    Press(categories.SpeedItemModify);
    EXPECT_EQ(categories.ActiveControl(), categories.EditName);
}

// The department window is an entry window: Return in a box moves to the next one, and
// Return in the last box does not save what is typed.
TEST_F(WindowHabits, ReturnInTheDepartmentBoxesMovesToTheNextBox) {
    TFormJLBM form(nullptr);
    form.Show();
    Press(form.NAddDept);
    ASSERT_EQ(form.ActiveControl(), form.EditBMDM);
    form.EditBMDM->SimulateTyping("001");
    form.EditBMDM->SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_EQ(form.ActiveControl(), form.EditBMMC);
    EXPECT_EQ(form.EditBMDM->Text(), "001") << "the Return is no character of the code";
    form.EditBMMC->SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_EQ(form.ActiveControl(), vcl::FirstField(form, form.EditBMMC));
    EXPECT_EQ(form.Mode(), TFormJLBM::TMode::Add) << "nothing saved";
}

// Every command of the main menu that opens a window: the window fits a 1366×768 screen and
// its buttons lie inside it; a dialog opens with the focus in one of its fields (when it has
// any) and Escape ends it when it has a button that cancels.
TEST_F(WindowHabits, EveryWindowTheMenusOpenFitsTheScreenAndADialogAnswersItsKeys) {
    TMainForm& main = *app_->MainForm();
    std::vector<vcl::TMenuItem*> items;
    for (const TMenuEntry& entry : MainMenuEntries()) {
        const std::string name = entry.Name;
        if (entry.Opener || name == "NCalculator" || name == "NHelpAbout")
            items.push_back(&main.MenuItem(name));
    }
    const std::vector<testsupport::TWindowSeen> seen = testsupport::LookAtEveryWindow(main, items);
    testsupport::CheckWindows(seen);
    EXPECT_GT(seen.size(), 30u) << "the menus open the client's windows";
}

}  // namespace
}  // namespace assetdesk::testing
