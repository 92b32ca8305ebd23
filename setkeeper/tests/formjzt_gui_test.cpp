/*
 * Walks through the wizard that collects the answers for a new account set, with most of the
 * checks on the accounting periods and the code schemes. The fixture's constructor clicks through
 * to step 4, the period step, so its tests start from there with twelve periods laid out. Grid
 * edits are made in two moves, SetCells and then EndDateEdited, since setting the text does not by
 * itself run the date check. Two further tests use a wizard of their own, for the focus on the
 * pages and for the set number.
 */
#include "setkeeper/formjzt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/vcl/firstfield.h"
#include "setkeeper/loginvalues.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

void Shot(vcl::TControl& control, const char* name) {
    if (const char* folder = std::getenv("SETKEEPER_SHOTS"))
        vcl::GrabToPng(control, std::string(folder) + "/" + name);
}

// The wizard of a summary set on the period step, the year starting on 2001-01-01.
class LedgerWizardTest : public testsupport::TempAccountSetTest {
protected:
    LedgerWizardTest() {
        LoginValues() = {".", "sa", testsupport::TempAccountSet::SaPassword, "7.00", true};
        // Item 1 is the summary set and item 0 the basic one. The choice decides whether a company
        // scheme is offered on step 5.
        wizard_.RadioGroupKind->SetItemIndex(1);
        wizard_.BitBtnNext->Click();
        wizard_.EditNumber->SetText("0100");
        wizard_.EditName->SetText("汇总账套");
        wizard_.EditUnitCode->SetText("01");
        wizard_.EditUnitName->SetText("集团");
        wizard_.EditSupervisor->SetText("王主管");
        // The fields of step 1 must be filled before this, as Next refuses to leave the page
        // otherwise. Three clicks lead from step 1 to step 4.
        for (int i = 0; i < 3; ++i) wizard_.BitBtnNext->Click();
        wizard_.DateTimePickerStart->SimulatePick(base::EncodeDate(2001, 1, 1));
    }
    // The row is the number of the period; column 1 holds its start and column 2 its end.
    std::string Cell(int col, int row) { return wizard_.GridPeriods->Cells(col, row); }

    TFormJZT wizard_{nullptr, TNewSetValues{}, ""};
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(LedgerWizardTest, AnEditedEndDateMovesTheFollowingPeriods) {
    ASSERT_EQ(wizard_.Step(), 4);
    wizard_.GridPeriods->SetCells(2, 3, "2001-03-20");
    // Period 4 now starts the day after, on 03-21, and ends a month on, on 04-20. This carries on
    // to period 12, which starts on 11-21 but keeps the year's last day as its end.
    wizard_.EndDateEdited(3);
    EXPECT_EQ(Cell(1, 4), "2001-03-21");
    EXPECT_EQ(Cell(2, 4), "2001-04-20");
    EXPECT_EQ(Cell(1, 12), "2001-11-21");
    EXPECT_EQ(Cell(2, 12), "2001-12-31");
    Shot(wizard_, "wizard_periods.png");

    struct Case {
        const char* typed;
        const char* warning;
    };
    // The first two do not have the form yyyy-mm-dd. The last two do, but name no real day: there
    // is no month 13, and 2001 is not a leap year.
    for (const Case& c : {Case{"20010320", "您要输入的日期格式是:如1999-01-01,请您重新输入！"},
                          Case{"2001-3-20", "您要输入的日期格式是:如1999-01-01,请您重新输入！"},
                          Case{"2001-13-01", "您要输入的日期错误,请您重新输入！"},
                          Case{"2001-02-29", "您要输入的日期错误,请您重新输入！"}}) {
        wizard_.GridPeriods->SetCells(2, 5, c.typed);
        wizard_.EndDateEdited(5);
        EXPECT_EQ(dialogs_.Messages().back().Text, c.warning) << c.typed;
        // A refused end is emptied, while the start of period 6 keeps the value from the edit of
        // period 3.
        EXPECT_EQ(Cell(2, 5), "") << c.typed;
        EXPECT_EQ(Cell(1, 6), "2001-05-21") << c.typed;  // the following periods stay
    }

    // The emptied end keeps the wizard on the period step: an empty date is the smallest.
    wizard_.BitBtnNext->Click();
    EXPECT_EQ(wizard_.Step(), 4);
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "您设置的第 5 个会计期间起始日期不能大于结束日期！\n\n             请重新设置");
    // EndDateEdited is not called this time, so the text with slashes has to be caught by Next.
    wizard_.GridPeriods->SetCells(2, 5, "2001/05/20");
    wizard_.BitBtnNext->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "您输入的日期错误！\n\n");
    wizard_.GridPeriods->SetCells(2, 5, "2001-05-20");
    wizard_.EndDateEdited(5);
    wizard_.BitBtnNext->Click();
    EXPECT_EQ(wizard_.Step(), 5);
    // The answers count from 0, so entry 4 is period 5.
    EXPECT_EQ(wizard_.Answers().periods[4].end, base::EncodeDate(2001, 5, 20));
}

TEST_F(LedgerWizardTest, StartBeforeThePreviousEndIsRefused) {
    // A start that falls before the end of period 1, so the two periods would overlap.
    wizard_.GridPeriods->SetCells(1, 2, "2001-01-15");
    wizard_.BitBtnNext->Click();
    EXPECT_EQ(wizard_.Step(), 4);
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "您设置的第 2 个会计期间起始日期不能小于第 1 个会计期间结束日期！\n\n"
              "                          请重新设置");
}

TEST_F(LedgerWizardTest, SummarySetEditsItsCompanySchemeApart) {
    wizard_.BitBtnNext->Click();
    ASSERT_EQ(wizard_.Step(), 5);
    ASSERT_TRUE(wizard_.RadioButtonCompanyScheme->Visible());
    wizard_.RadioButtonCompanyScheme->SetChecked(true);
    EXPECT_EQ(wizard_.LabelScheme->Caption(), "公司(隶属单位)编码：2-3-2");
    // Levels count from 0: entry 1 is the second level, the 3 in 2-3-2.
    EXPECT_EQ(wizard_.SpinEditLevels[1]->Value(), 3);
    wizard_.SpinEditLevels[3]->SetValue(6);  // 2+3+2+6 exceeds 12: lowered to 5
    EXPECT_EQ(wizard_.LabelScheme->Caption(), "公司(隶属单位)编码：2-3-2-5");
    Shot(wizard_, "wizard_levels.png");
    // The same spin edits now show the account scheme 3-2-2. It has no fourth level, so that one
    // reads 0, and the company scheme has to be kept elsewhere meanwhile.
    wizard_.RadioButtonAccountScheme->SetChecked(true);
    EXPECT_EQ(wizard_.SpinEditLevels[3]->Value(), 0);
    NewAccountSet answers = wizard_.Answers();
    EXPECT_EQ(answers.companyScheme, "2-3-2-5");
    EXPECT_EQ(answers.accountScheme, "3-2-2");
}

TEST_F(LedgerWizardTest, BasicSetHasNoCompanyScheme) {
    wizard_.RadioGroupKind->SetItemIndex(0);
    wizard_.BitBtnNext->Click();
    ASSERT_EQ(wizard_.Step(), 5);
    EXPECT_FALSE(wizard_.RadioButtonCompanyScheme->Visible());
}

// The number is digits only: typed letters are dropped, a pasted text with one is refused.
// Each page of the new set's wizard opens with the focus in its first field, going on with
// 下一步 and back with 上一步; a page without a field on its button.
TEST_F(LedgerWizardTest, EachPageOpensWithItsFirstFieldFocused) {
    TFormJZT wizard{nullptr, TNewSetValues{}, ""};
    wizard.Show();
    // Looks the field up when called, so the expected control comes from the page itself and not
    // from a list of names in the test.
    auto first = [&wizard](int step) { return vcl::FirstField(*wizard.Notebook->Page(step)); };
    std::vector<int> focused;
    auto check = [&](int step) {
        EXPECT_EQ(wizard.Notebook->PageIndex(), step);
        if (vcl::TWinControl* field = first(step)) {
            EXPECT_EQ(wizard.ActiveControl(), field) << "step " << step << ": " << field->Name();
            focused.push_back(step);
        } else {
            // Step 7 is the last page, where Finish takes the place of Next.
            EXPECT_EQ(wizard.ActiveControl(), step < 7 ? wizard.BitBtnNext : wizard.BitBtnFinish)
                << "step " << step << " has no field: its button";
        }
    };
    check(0);
    wizard.BitBtnNext->Click();
    check(1);
    // Step 1 does not let Next through until these are filled in.
    wizard.EditNumber->SetText("0100");
    wizard.EditName->SetText("新账套");
    wizard.EditUnitCode->SetText("01");
    wizard.EditUnitName->SetText("单位");
    wizard.EditSupervisor->SetText("王主管");
    for (int step = 2; step <= 7; ++step) {
        wizard.BitBtnNext->Click();
        check(step);
    }
    wizard.BitBtnBack->Click();
    check(6);
    // Nine pages are checked, step 6 twice. Without this lower bound the test would also pass if
    // FirstField found no field anywhere and the buttons had the focus.
    EXPECT_GE(focused.size(), 6u);
    wizard.Close();
}

TEST(LedgerWizardNumber, TakesDigitsOnly) {
    testsupport::TempAccountSet set;
    LoginValues() = {".", "sa", testsupport::TempAccountSet::SaPassword, "7.00", true};
    testsupport::ScriptedDialogs dialogs;
    TFormJZT wizard(nullptr, TNewSetValues{}, "");
    wizard.BitBtnNext->Click();
    wizard.EditNumber->SetText("");
    wizard.EditNumber->SetFocus();
    // The letter is dropped while the key is handled, so the field holds just the 7.
    wizard.EditNumber->SimulateKeyPress('a');
    wizard.EditNumber->SimulateKeyPress('7');
    EXPECT_EQ(wizard.EditNumber->Text(), "7");
    // SetText goes round the key handling as pasting does, so the letter stays in and Next has to
    // refuse it.
    wizard.EditNumber->SetText("12a4");
    wizard.EditName->SetText("账套");
    wizard.EditUnitCode->SetText("01");
    wizard.EditUnitName->SetText("单位");
    wizard.EditSupervisor->SetText("主管");
    const int step = wizard.Step();
    wizard.BitBtnNext->Click();
    EXPECT_EQ(wizard.Step(), step);
    // Taking the last message requires that there is one, hence the fatal check.
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().Text, "账套号只能由数字组成,请重新输入.");
    wizard.EditNumber->SetText("1234");
    wizard.BitBtnNext->Click();
    EXPECT_EQ(wizard.Step(), step + 1);
}

}  // namespace
}  // namespace setkeeper
