// The allocation types dialog opened from the main menu: the default types browsed, an accrual
// added with items chosen in the chooser and its rate typed, a duplicate refused, a type
// deleted with its allocation rows, and the keys the rate box lets through.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/allocationforms/formftlxset.h"
#include "paydesk/allocationforms/formselectftjjxm.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Drives the dialog through its own controls. The modal helpers register a handler first and then
// click, because the click that raises a dialog runs the handler before it returns.
class AllocationTypes : public PayDeskFixture {
protected:
    void Login() {
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        // Drops what the start-up reported, so that Texts() holds just the messages a test causes
        // itself.
        dialogs_.ClearMessages();
    }
    // Opens the dialog from the menu and runs `action` on it while it is shown.
    void Open(const std::function<void(TFormFtlxSet&)>& action) {
        // The expectations live inside `action`, so a menu item that opened nothing would pass
        // without this flag.
        bool shown = false;
        dialogs_.OnModal("FormFtlxSet", [&](vcl::TCustomForm& form) {
            shown = true;
            action(dynamic_cast<TFormFtlxSet&>(form));
        });
        app_->MainForm()->MenuItem("NFTLX").Click();
        EXPECT_TRUE(shown);
    }
    // Answers the next chooser by moving the named available items across with ">".
    void Choose(std::vector<std::string> names) {
        // The names are captured by value because the handler runs after Choose has returned, at
        // the click that opens the chooser.
        dialogs_.OnModal("FormSelectFtJJxm", [names](vcl::TCustomForm& form) {
            auto& chooser = dynamic_cast<TFormSelectFtJJxm&>(form);
            // Sets each row on or off explicitly, so no selection left from before is moved
            // across. A name missing from the list selects nothing and shows up in the caller's
            // check of the result.
            for (int i = 0; i < chooser.ListBoxGzx->Items().Count(); ++i)
                chooser.ListBoxGzx->SetSelected(
                    i, std::find(names.begin(), names.end(), chooser.ListBoxGzx->Items().Strings(i)) != names.end());
            chooser.ButtonOne->Click();
            chooser.BitBtnOk->Click();
        });
    }
    // Sends single key presses so that the box's key filter judges each one; SetText puts in a
    // whole text instead.
    static void Type(vcl::TEdit& edit, const std::string& keys) {
        for (char key : keys) edit.SimulateKeyPress(key);
    }
};

TEST_F(AllocationTypes, AnAccrualIsAddedWithItsItemsAndRateAndDeletedWithItsRows) {
    Login();
    Open([&](TFormFtlxSet& form) {
        EXPECT_THAT(form.ListBoxFtlx->Items().ToVector(),
                    ElementsAre("工资总额", "计提应付福利费", "计提工会经费", "计提职工教育经费"));
        EXPECT_EQ(form.Edit_Ftlx->Text(), "工资总额");
        EXPECT_EQ(form.LabelGSLeft->Caption(), "工资总额=");
        EXPECT_FALSE(form.EditTqbl->Visible());
        EXPECT_THAT(form.ListBox_Add->Items().ToVector(), ElementsAre("实发合计"));
        EXPECT_FALSE(form.SpeedItem("SpeedItemSave").Enabled());
        testsupport::Picture picture = testsupport::GrabPicture(form, "paydesk-allocationtypes.png");
        EXPECT_GT(picture.InkedPixels(), 1500);

        // Entry 0, the wage total, has no rate box. Entry 1 is an accrual, so the caption changes
        // and its rate of 14 appears.
        form.ListBoxFtlx->SetItemIndex(1);
        form.ListBoxFtlx->Click();
        EXPECT_EQ(form.LabelGSLeft->Caption(), "计提基数=");
        EXPECT_EQ(form.EditTqbl->Text(), "14");
        EXPECT_EQ(form.TypeCode, 2);

        form.SpeedItem("SpeedItemAdd").Click();
        EXPECT_EQ(form.Mode, 1);
        EXPECT_FALSE(form.SpeedItem("SpeedItemDelete").Enabled());
        // The list repeats the name with its blanks while it is typed; the queries after the
        // dialog find it stored without the leading one.
        form.Edit_Ftlx->SetText(" 计提养老金 ");
        EXPECT_EQ(form.ListBoxFtlx->Items().Strings(4), " 计提养老金 ");
        form.EditTqbl->SetText("");
        Type(*form.EditTqbl, "12.25");
        EXPECT_EQ(form.EditTqbl->Text(), "12.25");
        // One Choose answers one chooser, so it is called again before the second button.
        Choose({"基本工资", "奖金"});
        form.BitBtnOption_Jia->Click();
        Choose({"扣款合计"});
        form.BitBtnOption_jian->Click();
        EXPECT_THAT(form.ListBox_Add->Items().ToVector(), ElementsAre("基本工资", "奖金"));
        EXPECT_THAT(form.ListBox_Dec->Items().ToVector(), ElementsAre("扣款合计"));
        form.SpeedItem("SpeedItemSave").Click();
        EXPECT_TRUE(form.Saved) << ::testing::PrintToString(Texts());
        // Back in browse mode on entry 0 with entry 0's own items.
        EXPECT_EQ(form.Mode, 0);
        EXPECT_EQ(form.Edit_Ftlx->Text(), "工资总额");
        EXPECT_THAT(form.ListBox_Add->Items().ToVector(), ElementsAre("实发合计"));
        EXPECT_EQ(form.ListBoxFtlx->Items().Count(), 5);

        // The wage total typed again with blanks around it is a duplicate.
        form.SpeedItem("SpeedItemAdd").Click();
        form.Edit_Ftlx->SetText("  工资总额 ");
        dialogs_.ClearMessages();
        form.SpeedItem("SpeedItemSave").Click();
        // The earlier save left Saved true, so this also shows that it does not stay set after a
        // refused save.
        EXPECT_FALSE(form.Saved);
        EXPECT_THAT(Texts(), ElementsAre("对不起,\"工资总额\"分摊类型已存在，不能重复定义分摊类型!"));
        form.SpeedItem("SpeedItemCancel").Click();
        EXPECT_EQ(form.ListBoxFtlx->Items().Count(), 5);
        form.SpeedItem("SpeedItemExit").Click();
    });
    // The formula joins the added items with "+" and puts "-" before the deducted one.
    EXPECT_EQ(Scalar("select gzze from GZ_Ftlx where lbdm = '01' and ftlx = '计提养老金'"), "基本工资+奖金-扣款合计");
    // The rate is stored as a fraction: 12.25 percent becomes 0.1225, and times 10000 that is
    // 1225.
    EXPECT_EQ(Scalar("select cast(tqbl * 10000 as int) from GZ_Ftlx where ftlx = '计提养老金'"), "1225");
    EXPECT_EQ(Scalar("select ftlxdm from GZ_Ftlx where lbdm = '01' and ftlx = '计提养老金'"), "5");

    // Gives the new type an allocation row, so that the deletion has a dependent row to remove.
    Sql("insert into GZ_Gzft (gsdm, lbdm, ftlx, bmdm, lxdm, tqe, yft) values (' ', '01', '计提养老金', '01', '1', 12.5, '1')");
    Open([&](TFormFtlxSet& form) {
        form.ListBoxFtlx->SetItemIndex(4);
        form.ListBoxFtlx->Click();
        EXPECT_EQ(form.TypeCode, 5);
        // The answer must be set before the click, since deleting asks for confirmation.
        dialogs_.Answer(vcl::mrYes);
        form.SpeedItem("SpeedItemDelete").Click();
        EXPECT_EQ(form.ListBoxFtlx->Items().Count(), 4);
        EXPECT_EQ(form.Edit_Ftlx->Text(), "工资总额");
        form.SpeedItem("SpeedItemExit").Click();
    });
    // Contains rather than ElementsAre, because the duplicate's refusal is still among the
    // messages.
    EXPECT_THAT(Texts(), Contains("您确定要删除\"计提养老金\"的分摊类型吗？"));
    EXPECT_EQ(Scalar("select count(*) from GZ_Ftlx where ftlx = '计提养老金'"), "0");
    EXPECT_EQ(Scalar("select count(*) from GZ_Gzft where ftlx = '计提养老金'"), "0");
}

TEST_F(AllocationTypes, TheRateBoxTakesAtMostAHundredWithTwoDecimals) {
    Login();
    Open([&](TFormFtlxSet& form) {
        form.SpeedItem("SpeedItemAdd").Click();
        struct Case {
            const char* keys;
            const char* text;
            bool complaint;
        };
        // Keys that would break the limit are dropped one at a time: in "100.5" the point passes
        // but the 5 would exceed 100, leaving "100.". A third decimal and a second point vanish
        // silently, while a letter also brings a message.
        const Case cases[] = {{"100", "100", false},    {"12.25", "12.25", false}, {"100.5", "100.", false},
                              {"12.345", "12.34", false}, {"1..2", "1.2", false},   {"1a", "1", true}};
        for (const Case& c : cases) {
            // Each case starts from an empty box and no messages, or the text and complaint of the
            // previous one would count.
            form.EditTqbl->SetText("");
            dialogs_.ClearMessages();
            Type(*form.EditTqbl, c.keys);
            EXPECT_EQ(form.EditTqbl->Text(), c.text) << c.keys;
            EXPECT_EQ(!Texts().empty(), c.complaint) << c.keys;
        }
        // An empty or "." rate is stored as 0.
        form.Edit_Ftlx->SetText("计提其他");
        // SetText leaves a lone point in the box without going through the key presses.
        form.EditTqbl->SetText(".");
        form.SpeedItem("SpeedItemSave").Click();
        EXPECT_TRUE(form.Saved);
        form.SpeedItem("SpeedItemExit").Click();
    });
    EXPECT_EQ(Scalar("select cast(tqbl * 100 as int) from GZ_Ftlx where ftlx = '计提其他'"), "0");
    // isnull turns a NULL into 'null', so the empty result proves that a type saved without items
    // stores an empty formula and not NULL.
    EXPECT_EQ(Scalar("select isnull(gzze, 'null') from GZ_Ftlx where ftlx = '计提其他'"), "");
}

TEST_F(AllocationTypes, TheLastTypeIsNeverDeleted) {
    // Runs before the login and the dialog, so that the list is loaded with the single type left
    // in category 01.
    Sql("delete from GZ_Ftlx where lbdm = '01' and ftlxdm > 1");
    Login();
    Open([&](TFormFtlxSet& form) {
        form.SpeedItem("SpeedItemDelete").Click();
        // The exact match shows that the refusal comes alone, with no confirmation asked first.
        EXPECT_THAT(Texts(), ElementsAre("目前分摊类型只有一个，您不能删除!"));
        form.SpeedItem("SpeedItemExit").Click();
    });
    EXPECT_EQ(Scalar("select count(*) from GZ_Ftlx where lbdm = '01'"), "1");
}

}  // namespace
}  // namespace paydesk::testing
