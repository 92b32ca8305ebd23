/*
 * Drives four commands of the main window (menu items N2, N45, NHelpAbout and N20) against a test
 * database and checks the windows opened, the messages shown and the rows left behind. A test
 * seeds its rows with Sql first, then Login starts the application and clears the messages, so
 * that Texts later holds what the command itself said. Windows are looked up afresh by name, and
 * after a close the queued messages are run before the lookup, because a closed form is freed
 * through the queue. Categories and Accounts fold the rows of interest into one string, so a
 * single comparison shows both what changed and what had to stay.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "assetdesk/shell/aboutbox.h"
#include "assetdesk/checks/formkpdatacheck.h"
#include "assetdesk/checks/formupdaterevise.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"
#include "platform/base/strutils.h"
#include "platform/win/process.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

// The set's categories, cards and departments' accounts emptied of their presets.
const char* TidyTables = R"(
delete FA_Kp
delete FA_Gdlb
delete FA_Bmzj
)";

// A category of a company: whether it is depreciated (jtss) and by which method.
std::string Category(const std::string& company, const std::string& code, const std::string& name,
                     const char* depreciated, int method) {
    // The codes and the name go through QuotedStr, while the depreciated mark is placed between
    // quotes as it stands. The closing newline lets several results be added together into one
    // batch, as Conflicts does.
    return "insert into FA_Gdlb (gsdm, lbdm, lbmc, jtss, zjff) values (" +
           base::QuotedStr(company) + ", " + base::QuotedStr(code) + ", " + base::QuotedStr(name) +
           ", '" + depreciated + "', " + std::to_string(method) + ")\n";
}

// A card of a company in a category and department, depreciated by a method, with its
// depreciation account (the text null for none).
std::string Card(const std::string& company, int number, const std::string& code,
                 const std::string& category, const std::string& dept, int method,
                 const std::string& account) {
    // The account goes into the statement as raw SQL, so the caller supplies the quotes: "null"
    // stores a null, "''" an empty text and "'1599'" the account 1599. Quoting it here would turn
    // null into a four-letter text.
    return "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, bmdm, zjff, zjkmdm, lrr, lrrq, "
           "bzpz, ysh) values (" +
           base::QuotedStr(company) + ", " + std::to_string(number) + ", " + base::QuotedStr(code) +
           ", " + base::QuotedStr(category) + ", '类别', '资产', " + base::QuotedStr(dept) + ", " +
           std::to_string(method) + ", " + account + ", '录入员', '20010301', '0', '1')\n";
}

// Two companies with a category 01 each: the first company's is marked not depreciated while
// its card is depreciated by method 2; the second's is depreciated by method 3. Card A1 has no
// depreciation account and its department 01 has one; A2's department 02 has none.
const std::string Conflicts =
    Category(" ", "01", "房屋", "0", 1) + Category(" ", "02", "机器", "1", 2) +
    Category("B", "01", "房屋", "1", 3) + Card(" ", 1, "A1", "01", "01", 2, "null") +
    Card(" ", 2, "A2", "02", "02", 2, "''") + Card(" ", 3, "A3", "02", "01", 2, "'1599'") +
    Card("B", 1, "B1", "01", "01", 1, "'1601'") +
    "insert into FA_Bmzj values (' ', '01', '1502', '累计折旧')\n"
    "insert into FA_Bmzj values ('B', '01', '1602', '累计折旧')\n";

class UpgradeTidy : public AssetDeskFixture {
public:
    // Grants user 1 the right by looking up its GnID from the script name. The grant is in the
    // tables before a test calls Login.
    void SetUp() override {
        Sql(TidyTables);
        Sql("insert into GL_GnQx (UserID, GnID) select 1, GnID from GL_Gn where "
            "GnScript='(固资)资产类别_定义'");
    }
    // The login answers are scripted before Start, since Start runs the login dialog. Messages
    // from starting up are dropped at the end, so tests can compare Texts with an exact list. The
    // form returned belongs to the application.
    TMainForm& Login() {
        ScriptLogin(Admin);
        EXPECT_TRUE(app_->Start());
        TMainForm& main = *app_->MainForm();
        main.Show();
        dialogs_.ClearMessages();
        return main;
    }
    // Texts come in the order shown, counted from the last ClearMessages.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : dialogs_.Messages()) texts.push_back(message.Text);
        return texts;
    }
    // Null when no such window is open. Because it searches again at each call, it can be used
    // after a window has gone, unlike a pointer kept from earlier.
    TFormUpdateRevise* Tidy() const {
        return dynamic_cast<TFormUpdateRevise*>(vcl::Screen->FindForm("FormUpdateRevise"));
    }
    // Writes company, code, jtss and zjff for three categories. The blank company trims to
    // nothing, so "0101" is code 01, mark 0, method 1, and "B0113" is company B, code 01, mark 1,
    // method 3. The three-way join needs a row for each of the three, so this suits tests that
    // have inserted Conflicts.
    std::string Categories() {
        return Scalar(
            "select rtrim(a.gsdm)+rtrim(a.lbdm)+a.jtss+str(a.zjff,1)+','+rtrim(b.gsdm)+"
            "rtrim(b.lbdm)+b.jtss+str(b.zjff,1)+','+rtrim(c.gsdm)+rtrim(c.lbdm)+c.jtss+"
            "str(c.zjff,1) from "
            "FA_Gdlb a, FA_Gdlb b, FA_Gdlb c where a.gsdm=' ' and a.lbdm='01' and "
            "b.gsdm=' ' and b.lbdm='02' and c.gsdm='B'");
    }
    // Accounts of A1, A2, A3 and B1 in that order. A null in A1 or A2 reads as "-", which keeps it
    // apart from an empty text; A3 and B1 are seeded with accounts and need no such mark.
    std::string Accounts() {
        return Scalar(
            "select rtrim(isnull(a.zjkmdm,'-'))+','+rtrim(isnull(b.zjkmdm,'-'))+','+"
            "rtrim(a3.zjkmdm)+','+rtrim(b1.zjkmdm) from FA_Kp a, FA_Kp b, FA_Kp a3, FA_Kp b1 where "
            "a.gddm='A1' and "
            "b.gddm='A2' and a3.gddm='A3' and b1.gddm='B1'");
    }
};

// Category 02 and its card A3 agree on method 2, and A3 has an account of its own, so neither
// accounts nor categories have work to do.
TEST_F(UpgradeTidy, NothingToTidyIsSaidAndNoWindowOpens) {
    // A category of method 1 without cards is no conflict (the check's brackets).
    Sql(Category(" ", "03", "土地", "0", 1) + Category(" ", "02", "机器", "1", 2) +
        Card(" ", 3, "A3", "02", "01", 2, "'1599'"));
    TMainForm& main = Login();
    main.MenuItem("N2").Click();
    // The comparison is exact, trailing spaces included.
    EXPECT_THAT(Texts(), ElementsAre("系统数据无需整理             "));
    EXPECT_EQ(Tidy(), nullptr);
}

TEST_F(UpgradeTidy, EachBoxDoesWhatItSaysWithinItsCompany) {
    Sql(Conflicts);
    TMainForm& main = Login();
    main.MenuItem("N2").Click();
    TFormUpdateRevise* tidy = Tidy();
    ASSERT_NE(tidy, nullptr);
    // With conflicts present the window opens without a message, the reverse of the test above.
    EXPECT_TRUE(Texts().empty());
    const std::string picture = ::testing::TempDir() + "assetdesk-tidy.png";
    vcl::GrabToPng(*tidy, picture);
    std::printf("upgrade tidy: %s\n", picture.c_str());
    // One window: the command brings it forward.
    main.MenuItem("N2").Click();
    // Comparing pointers shows that the second click gave back the same object and not a new
    // window of the same name.
    EXPECT_EQ(Tidy(), tidy);

    // The accounts only: A1 takes its department's account; A2's department has none.
    tidy->CheckBoxAccounts->SetChecked(true);
    tidy->ButtonOK->Click();
    // Lets the closing finish. The pointer tidy must not be used after this, so the later steps
    // fetch the window again through Tidy().
    vcl::Application->ProcessMessages();
    EXPECT_THAT(Texts(), ElementsAre("数据更新完毕!                        "));
    // A1 goes from null to 1502, the account of department 01 in its own company. A2 keeps its
    // empty text, A3 keeps 1599 although its department offers 1502, and B1 keeps 1601 although
    // company B's department has 1602.
    EXPECT_EQ(Accounts(), "1502,,1599,1601");
    // The categories box was left clear, so the conflict in category 01 is still there for the
    // second half.
    EXPECT_EQ(Categories(), "0101,0212,B0113");
    EXPECT_EQ(Tidy(), nullptr);

    // The categories: only the first company's 01 is in conflict.
    dialogs_.ClearMessages();
    // The earlier window is gone, so the command opens a new one, whose check still finds the
    // category conflict.
    main.MenuItem("N2").Click();
    ASSERT_NE(Tidy(), nullptr);
    Tidy()->CheckBoxCategories->SetChecked(true);
    Tidy()->ButtonOK->Click();
    vcl::Application->ProcessMessages();
    EXPECT_THAT(Texts(), ElementsAre("数据更新完毕!                        "));
    // The blank company's 01 goes from mark 0, method 1 to mark 1, method 2, as on its card A1.
    // Company B's 01 keeps method 3 although its card B1 has method 1, which shows that a category
    // already marked as depreciated is left alone.
    EXPECT_EQ(Categories(), "0112,0212,B0113");
}

TEST_F(UpgradeTidy, AFailureIsToldAndNotReportedAsDone) {
    Sql(Conflicts);
    TMainForm& main = Login();
    main.MenuItem("N2").Click();
    ASSERT_NE(Tidy(), nullptr);
    // Dropped after the window has opened, so that the error arises in the update started by OK
    // and not in the check that opens the window.
    Sql("drop table FA_Bmzj");
    Tidy()->CheckBoxAccounts->SetChecked(true);
    Tidy()->CheckBoxCategories->SetChecked(true);
    Tidy()->ButtonOK->Click();
    vcl::Application->ProcessMessages();
    // One message in the list means that the text of success did not follow the error.
    EXPECT_THAT(Texts(), ElementsAre("数据更新时出错.请稍候在试"));
    // The window stays open after a failure, and the operator leaves it with Cancel.
    EXPECT_NE(Tidy(), nullptr);
    // The categories box was ticked too, yet the rows are as seeded: a failed update leaves no
    // half of the work behind.
    EXPECT_EQ(Categories(), "0101,0212,B0113");
    Tidy()->ButtonCancel->Click();
    vcl::Application->ProcessMessages();
    EXPECT_EQ(Tidy(), nullptr);
}

TEST_F(UpgradeTidy, TheDataCheckWindowIsOneWindowWithAnEmptyReport) {
    TMainForm& main = Login();
    main.MenuItem("N45").Click();
    main.MenuItem("N45").Click();
    // Counts MDI children by name, each comparison adding 0 or 1. FindForm alone would return one
    // window even if the second click had opened another.
    int found = 0;
    for (int i = 0; i < main.MDIChildCount(); ++i)
        found += main.MDIChildren(i)->Name() == "FormKPDataCheck";
    EXPECT_EQ(found, 1);
    auto* check = dynamic_cast<TFormKPDataCheck*>(vcl::Screen->FindForm("FormKPDataCheck"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->PanelTitle->Caption(), "数据检查报告");
    // With nothing listed in the report the check button is disabled.
    EXPECT_FALSE(check->ButtonCheck->Enabled());
    const std::string picture = ::testing::TempDir() + "assetdesk-datacheck.png";
    vcl::GrabToPng(*check, picture);
    std::printf("data check: %s\n", picture.c_str());
    check->ButtonHelp->Click();
    // back() is the latest help request, the one made by the click above.
    EXPECT_EQ(vcl::Application->HelpRequests().back().Data, 10300);
    check->ButtonExit->Click();
    vcl::Application->ProcessMessages();
    EXPECT_EQ(vcl::Screen->FindForm("FormKPDataCheck"), nullptr);
}

// The about box's hidden switches: a double click on the picture shows or hides "关于...",
// Ctrl on the second picture "反结帐", whose command still asks for the close right.
TEST_F(UpgradeTidy, TheAboutBoxSwitchesAndTheUndoCloseRight) {
    TMainForm& main = Login();
    std::vector<std::string> opened;
    // Stands in for the starting of processes, so the click on the web label opens no browser and
    // its arguments land in opened. Returning true reports a successful start.
    win::SetProcessStarterForTesting([&](const std::string&, const std::vector<std::string>& args) {
        opened.insert(opened.end(), args.begin(), args.end());
        return true;
    });
    // Registered before the click, because the about box is modal and the click returns after it
    // has closed. The handler works the box while it is open and ends it with OKButton.
    dialogs_.OnModal("AboutBox", [&](vcl::TCustomForm& form) {
        auto& about = dynamic_cast<TAboutBox&>(form);
        const std::string picture = ::testing::TempDir() + "assetdesk-about.png";
        vcl::GrabToPng(about, picture);
        std::printf("about box: %s\n", picture.c_str());
        EXPECT_THAT(about.Version->Caption(), ::testing::HasSubstr("版本日期: "));
        EXPECT_THAT(about.PhysMem->Caption(), ::testing::EndsWith(" KB"));
        about.LabelWeb->Click();
        about.Image2->SimulateMouseDown(vcl::mbLeft, {vcl::ssLeft}, 2, 2);  // no Ctrl
        // N20 starts hidden, and a plain press must leave it so; the same press with Ctrl then
        // shows it.
        EXPECT_FALSE(main.MenuItem("N20").Visible());
        about.Image2->SimulateMouseDown(vcl::mbLeft, {vcl::ssLeft, vcl::ssCtrl}, 2, 2);
        EXPECT_TRUE(main.MenuItem("N20").Visible());
        about.ProgramIcon->SimulateDblClick();
        EXPECT_FALSE(main.MenuItem("NHelpAbout").Visible());
        // The second double click undoes the first, so the menu item is visible again when the
        // handler ends.
        about.ProgramIcon->SimulateDblClick();
        EXPECT_TRUE(main.MenuItem("NHelpAbout").Visible());
        about.StartCredits();
        EXPECT_FALSE(about.PanelMain->Visible());
        EXPECT_TRUE(about.PanelCredits->Visible());
        // The timer is ticked by hand, so the credits move without waiting. Clicking the text
        // brings the main panel back, with OKButton on view again.
        about.CreditsTimer->Tick();
        about.CreditsText->Click();
        EXPECT_TRUE(about.PanelMain->Visible());
        about.OKButton->Click();
    });
    main.MenuItem("NHelpAbout").Click();
    // The starter holds a reference to the local opened, so it is taken out before the test
    // returns.
    win::SetProcessStarterForTesting(nullptr);
    // The list of modal forms still holds the login although Login cleared the messages: the two
    // are recorded apart.
    EXPECT_THAT(dialogs_.ModalForms(), ElementsAre("FormLogin", "AboutBox"));
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_THAT(opened, ::testing::Contains(TAboutBox::WebAddress));

    dialogs_.ClearMessages();
    main.MenuItem("N20").Click();
    EXPECT_THAT(Texts(), ElementsAre("对不起,您没有期末结帐的权限。"));
    // Set directly in the running session; the same click that was refused now goes through
    // without a new login.
    Session().FunctionRights[80] = true;
    dialogs_.ClearMessages();
    main.MenuItem("N20").Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    auto* undo = dynamic_cast<vcl::TForm*>(vcl::Screen->FindForm("formunclose_off"));
    ASSERT_NE(undo, nullptr) << "the undo window opens, modeless";
    // A weak reference watches the form without keeping it alive. After Close and the message run,
    // undo may point to freed memory, so the test asks open and does not touch the form.
    const std::weak_ptr<void> open = undo->Lifetime();
    undo->Close();
    vcl::Application->ProcessMessages();
    EXPECT_TRUE(open.expired()) << "the undo window closed is freed with the test";
}

}  // namespace
}  // namespace assetdesk::testing
