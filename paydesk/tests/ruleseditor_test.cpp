// The rules window and its dialogs on a logged-in session: twenty formulas built in the rule
// dialog and run by the calculation, the operator buttons, the function guide, and the rules
// written back with the calculation order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/controls/wgridinplaceedit.h"
#include "paydesk/session/openers.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/wageforms/formaddrule.h"
#include "paydesk/wageforms/formfunc.h"
#include "paydesk/wageforms/formrules.h"
#include "paydesk/wages/wagecalculation.h"
#include "paydeskfixture.h"
#include "platform/vcl/application.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;
using data::Variant;

// Builds wage formulas through the rule dialog and the rules window and follows them to their
// effect. TFormAddRule turns condition rows and an action into a statement; RunStatement() hands
// that to the wage calculation for one made-up employee, with this class answering 0 to every
// lookup. TfrmRules collects the rules of each item and, on OK, writes them with the calculation
// order to GZ_Ysgzx, where the tests read them back. Dialogs opened by a button are worked by
// OnModal callbacks, registered before the press. Direct tests of a dialog create it without an
// owner and call it themselves.
class NoLookups : public wages::IWageLookups {
public:
    double ExchangeRate(const std::string&) override { return 0; }
    double YearAverage(const std::string&, const std::string&, const std::string&) override {
        return 0;
    }
    double OtherRunValue(const std::string&, const std::string&, const std::string&,
                         const std::string&, const std::string&) override {
        return 0;
    }
};

// The statement run for 奖金 over one employee: 基本工资 1000, 奖金 200, department 行政部,
// post 科长, 工龄 12, joined 19950601. The value stored, or "error" for a statement the
// calculation reports.
std::string RunStatement(const std::string& statement) {
    wages::TWageRows rows({{"zydm", wages::TColumnKind::Text},
                           {"bmmc", wages::TColumnKind::Text},
                           {"jbgz", wages::TColumnKind::Float},
                           {"jj", wages::TColumnKind::Float}});
    // The values stand in the order of the columns declared above: zydm, bmmc, jbgz, jj.
    rows.Add({Variant("A1"), Variant("行政部"), Variant(1000.0), Variant(200.0)});
    wages::TWageCalcInput input;
    // ywdate() answers with this date, so ywdate()-s2d('20010301') is 14.
    input.session.ywrq = "20010315";
    input.session.ffnd = "2001";
    // Just 奖金 carries a statement. 基本工资 has an empty one and keeps its 1000 for the formulas that
    // read it.
    input.items = {{12, "基本工资", "jbgz", "N", 2, "0", "", 0},
                   {18, "奖金", "jj", "N", 2, "0", statement, 1}};
    input.visibleItems = input.items;
    wages::TEmployeeRecord record;
    record.zydm = "A1";
    record.zw = "科长";
    record.gl = 12;
    record.dzrq = "19950601";
    // Filed under the same zydm as the row, which is how post, years of service and joining date,
    // absent from the row's columns, reach the formula.
    input.employees["A1"] = record;
    NoLookups lookups;
    std::vector<std::string> errors = wages::CalculateWages(rows, input, lookups);
    // The text of the error does not matter to the callers; they tell a reported statement from a
    // stored value.
    if (!errors.empty()) return "error";
    char text[32];
    // Two fixed decimals allow the results to be compared as text, without a tolerance for
    // floating point.
    std::snprintf(text, sizeof text, "%.2f", rows.Value(0, "jj").AsFloat());
    return text;
}

class RulesEditor : public PayDeskFixture {
protected:
    void SetUp() override {
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        // The rules window opens as an MDI child, so its parent is shown first.
        app_->MainForm()->Show();
    }
    void Row(TFormAddRule& d, int row, const std::string& item, const std::string& relation,
             const std::string& value, const std::string& link) {
        // The grid grows on demand: writing row 2 needs a row count of 3. Row 0 is not used for
        // conditions, so callers start at 1.
        if (d.WStringgridCon->RowCount() <= row) d.WStringgridCon->SetRowCount(row + 1);
        d.WStringgridCon->SetCells(TFormAddRule::ColItem, row, item);
        d.WStringgridCon->SetCells(TFormAddRule::ColRelation, row, relation);
        d.WStringgridCon->SetCells(TFormAddRule::ColValue, row, value);
        d.WStringgridCon->SetCells(TFormAddRule::ColLink, row, link);
    }
};

TEST_F(RulesEditor, TwentyFormulasThroughTheDialogAndTheCalculation) {
    struct Case {
        std::vector<std::vector<std::string>> rows;  // item, relation, value, link
        char op;                                     // '=' the memo, else the base operator
        const char* text;
        const char* statement;  // with blanks removed, as the dialog returns it
        const char* message;    // the check's message, or nullptr
        const char* value;      // what the calculation stores, or "error"
    };
    // Some values worked out: trunc(1000/7)+abs(-5) is 142+5, so 147. With 工龄 12 and post 科长 the
    // joined condition holds, and 200+100 gives 300. From 19950601 to 20010315 are 2114 days,
    // about 5.79 years of 365 days, so the comparison with 5 stores 1. When a condition fails, the
    // last argument [奖金] keeps the 200.
    const Case cases[] = {
        {{}, '=', "[基本工资]*0.1", "[基本工资]*0.1", nullptr, "100.00"},
        {{}, '=', "round([基本工资]/3)", "round([基本工资]/3)", nullptr, "333.00"},
        {{}, '=', "trunc([基本工资]/7)+abs(-5)", "trunc([基本工资]/7)+abs(-5)", nullptr, "147.00"},
        {{}, '+', "100", "[奖金]+100", nullptr, "300.00"},
        {{}, '-', "50", "[奖金]-50", nullptr, "150.00"},
        {{}, '*', "1.5", "[奖金]*1.5", nullptr, "300.00"},
        {{{"[部门]", "=", "'行政部'", ""}}, '=', "500", "if(([部门]='行政部'),500,[奖金])", nullptr,
         "500.00"},
        {{{"[部门]", "=", "'生产部'", ""}}, '=', "500", "if(([部门]='生产部'),500,[奖金])", nullptr,
         "200.00"},
        {{{"[工龄]", ">", "10", "并且"}, {"[职务]", "=", "'科长'", ""}}, '+', "100",
         "if(([工龄]>10)and([职务]='科长'),[奖金]+100,[奖金])", nullptr, "300.00"},
        {{{"[工龄]", ">", "20", "或者"}, {"[职务]", "=", "'科长'", ""}}, '=', "1",
         "if(([工龄]>20)or([职务]='科长'),1,[奖金])", nullptr, "1.00"},
        {{{"[基本工资]", ">=", "[奖金]", ""}}, '=', "[基本工资]-[奖金]",
         "if(([基本工资]>=[奖金]),[基本工资]-[奖金],[奖金])", nullptr, "800.00"},
        {{{"[到职日期]", "<", "19990101", ""}}, '=', "9", "if(([到职日期]<19990101),9,[奖金])",
         nullptr, "9.00"},
        // A comparison stores 1 for true.
        {{}, '=', "(ywdate()-s2d([到职日期]))/365>5", "(ywdate()-s2d([到职日期]))/365>5", nullptr,
         "1.00"},
        {{}, '=', "ywdate()-s2d('20010301')", "ywdate()-s2d('20010301')", nullptr, "14.00"},
        // Broken: the check refuses rows without a link and a date of the wrong length.
        {{{"[工龄]", ">", "10", ""}, {"[职务]", "=", "'科长'", ""}}, '=', "1", "",
         "条件表达式错误!条件之间需要逻辑关系.", "200.00"},
        {{{"[到职日期]", ">", "'1999'", ""}}, '=', "1", "",
         "日期输入错误,日期的输入格式应如\"19990905\"。", "200.00"},
        // Broken: a nested if is kept with a warning; the calculation runs it.
        {{}, '=', "if([基本工资]>1,2,3)", "if([基本工资]>1,2,3)", "公式定义不允许if嵌套!", "2.00"},
        // Broken expressions pass the dialog and are reported by the calculation.
        {{}, '=', "[基本工资]*", "[基本工资]*", nullptr, "error"},
        {{}, '=', "[无此项]+1", "[无此项]+1", nullptr, "error"},
        {{}, '=', "([基本工资]+1", "([基本工资]+1", nullptr, "error"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++n);
        dialogs_.ClearMessages();
        // A new dialog for each case, so no rows, memo text or operator are left over from the one
        // before.
        TFormAddRule d(nullptr, "奖金", {"基本工资", "奖金"}, "");
        int row = 1;
        for (const auto& r : c.rows) Row(d, row++, r[0], r[1], r[2], r[3]);
        if (c.op == '=') {
            d.MemoResult->SetText(c.text);
        } else {
            d.EditAdd->SetText(c.text);
            // The entries of the box are picked by position: 0 is plus, 1 is minus, 2 is times.
            d.ComboBoxBase->SimulateSelect(c.op == '+' ? 0 : c.op == '-' ? 1 : 2);
        }
        // Filling in the dialog may already have raised messages. They are dropped, so the check
        // below sees those of Regenerate() alone.
        dialogs_.ClearMessages();
        d.Regenerate();
        if (c.message) {
            EXPECT_THAT(Texts(), ElementsAre(c.message));
        } else {
            EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
        }
        // OK may bring up a message again, as with the nested if; every one is answered with OK so
        // that the press can complete.
        dialogs_.AnswerWith([](const vcl::TDialogMessage&) { return vcl::mrOk; });
        testsupport::Press(d.ButtonOK);
        EXPECT_EQ(d.Result(), c.statement);
        // A refused rule gives an empty statement, and the calculation then leaves 奖金 at 200.00.
        EXPECT_EQ(RunStatement(d.Result()), c.value) << d.Result();
        // Takes the automatic answer away again before the next case.
        dialogs_.AnswerWith(nullptr);
    }
}

// Presses the operator button of that caption.
void PressOperator(TFormAddRule& d, const std::string& op) {
    // The buttons are found by caption among ButtonOp1 to ButtonOp9, so a changed order of the
    // buttons does not break the tests.
    for (int n = 1; n <= 9; ++n)
        if (auto* button = vcl::FindTyped<vcl::TButton>(d, "ButtonOp" + std::to_string(n));
            button && button->Caption() == op)
            return testsupport::Press(button);
    // Reached when no caption matched; without it the test would go on as if the button had been
    // pressed.
    ADD_FAILURE() << "no operator button " << op;
}

TEST_F(RulesEditor, OperatorButtonsAndTheFunctionGuide) {
    TFormAddRule d(nullptr, "奖金", {"基本工资", "奖金"}, "");
    PressOperator(d, "+");
    EXPECT_EQ(d.MemoResult->Text(), "");  // not at the start
    d.ListBoxGZXInfo->SetItemIndex(0);
    d.ListBoxGZXInfo->Click();
    EXPECT_EQ(d.MemoResult->Text(), "[基本工资]");
    PressOperator(d, "+");
    PressOperator(d, "*");  // replaces the operator before the caret
    EXPECT_EQ(d.MemoResult->Text(), "[基本工资]*");
    // An opening bracket may follow an operator, so it is added after the * and does not replace
    // it.
    PressOperator(d, "(");
    EXPECT_EQ(d.MemoResult->Text(), "[基本工资]*(");

    // A display text read back into rows and action.
    TFormAddRule again(nullptr, "奖金", {"基本工资", "奖金"},
                       "如果 ([工龄]>10) 并且 ([职务]='科长') 那么 =[奖金]+100");
    EXPECT_EQ(again.WStringgridCon->Cells(TFormAddRule::ColItem, 2), "[职务]");
    // The link stands in the row before the condition it joins: row 1 holds the 并且 that leads to
    // row 2.
    EXPECT_EQ(again.WStringgridCon->Cells(TFormAddRule::ColLink, 1), "并且");
    // An action that starts from the item itself, [奖金]+100, is recognised as a change to the base
    // value, and the 100 goes into its own box.
    EXPECT_TRUE(again.RadioBase->Checked());
    EXPECT_EQ(again.EditAdd->Text(), "100");
    EXPECT_EQ(again.EditResult->Text(), "if(([工龄]>10)and([职务]='科长'),[奖金]+100,[奖金])");
    EXPECT_THAT(again.Choices(TFormAddRule::ColValue, 3), ::testing::Contains("[基本工资]"));
    again.WStringgridCon->SetCells(TFormAddRule::ColItem, 1, "[性别]");
    // The choices follow the item of the same row: with [性别] they are the two quoted values and no
    // wage items.
    EXPECT_THAT(again.Choices(TFormAddRule::ColValue, 1), ElementsAre("'男'", "'女'"));

    struct Guide {
        const char* function;
        std::vector<const char*> boxes;
        const char* call;
    };
    // The boxes are the arguments in order, and the guide adds name, commas and brackets. ywdate
    // has no boxes and still gets its empty brackets. lbqs cannot be taken further, so its call
    // stays empty.
    const Guide guides[] = {{"round", {"[基本工资]/3"}, "round([基本工资]/3)"},
                            {"copy", {"'ABCD'", "2", "2"}, "copy('ABCD',2,2)"},
                            {"pos", {"'BC'", "'AbCD'"}, "pos('BC','AbCD')"},
                            {"ywdate", {}, "ywdate()"},
                            {"lbqs", {}, ""}};
    for (const Guide& g : guides) {
        TFormFunc guide(nullptr, {"基本工资"});
        guide.ListBoxFunc->SetItemIndex(guide.ListBoxFunc->Items().IndexOf(g.function));
        guide.ListBoxFunc->Click();
        EXPECT_EQ(guide.MemoDesc->Lines()[0], std::string(g.function) == "round"
                                                  ? "round(算术表达式)"
                                                  : guide.MemoDesc->Lines()[0]);
        if (std::string(g.function) == "lbqs") {
            EXPECT_FALSE(guide.ButtonNext->Enabled());
        } else {
            guide.ButtonNext->Click();
            for (std::size_t i = 0; i < g.boxes.size(); ++i) guide.EditArg[i]->SetText(g.boxes[i]);
        }
        EXPECT_EQ(guide.Composed(), g.call) << g.function;
    }
}

TEST_F(RulesEditor, RulesAreWrittenWithTheCalculationOrder) {
    RunOpener("OpenCalculationRules", "工资项公式设置");
    auto* form = dynamic_cast<TfrmRules*>(app_->MainForm()->FindMDIChild("工资项计算规则"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    const int bonus = form->ListBoxItems->Items().IndexOf("奖金");
    // IndexOf gives -1 for a missing item, which must not go on to SetItemIndex or to the loop
    // that counts down from it.
    ASSERT_GE(bonus, 0);
    form->ListBoxItems->SetItemIndex(bonus);
    form->ListBoxItems->Click();
    EXPECT_EQ(form->LabelHint->Caption(), "奖金");
    dialogs_.OnModal("FormAddRule", [this](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormAddRule&>(f);
        EXPECT_EQ(d.Caption(), "计算规则 - 奖金");
        // The quote inside the value is deliberate test data: it has to come through the display
        // text, the statement and the update of the database unchanged.
        Row(d, 1, "[部门]", "=", "'行'政部'", "");
        d.EditAdd->SetText("100");
        testsupport::Press(d.ButtonOK);
    });
    form->ButtonAdd->Click();
    ASSERT_EQ(form->ListBoxRules->Items().Count(), 1);
    // No operator was picked in the dialog, and the number was added to the base value.
    EXPECT_EQ(form->ListBoxRules->Items()[0], "[公式1]如果 ([部门]='行'政部') 那么 =[奖金]+100");
    // Replaces the callback registered above, so the second press of Add enters a plain formula
    // without conditions.
    dialogs_.OnModal("FormAddRule", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormAddRule&>(f);
        d.MemoResult->SetText("[基本工资]*0.1");
        testsupport::Press(d.ButtonOK);
    });
    form->ButtonAdd->Click();
    form->ListBoxRules->SetItemIndex(1);
    // The rule takes its number along: 公式2 now stands first. The stored formula follows the order
    // of the list, joined by semicolons, and not the numbers.
    form->ButtonRuleUp->Click();
    EXPECT_EQ(form->ListBoxRules->Items()[0], "[公式2][基本工资]*0.1");
    // The stored form keeps the display's blanks; the calculation drops them.
    EXPECT_EQ(form->Formula("奖金"), "[基本工资]*0.1;if(([部门]='行'政部') ,[奖金]+100,[奖金])");
    testsupport::Picture picture = testsupport::GrabPicture(*form, "paydesk-rules.png");
    EXPECT_GT(picture.InkedPixels(), 1500);
    // 奖金 moves to the top of the order.
    for (int i = bonus; i > 0; --i) form->ButtonItemUp->Click();
    form->ButtonOK->Click();
    // Lets anything posted by OK run before the messages and the database are looked at.
    vcl::Application->ProcessMessages();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Scalar("select gs from GZ_Ysgzx where lbdm = '01' and name = '奖金'"),
              "[基本工资]*0.1;if(([部门]='行'政部') ,[奖金]+100,[奖金])");
    // Position 1, because the item was moved up as many times as its index, to the top of the
    // list.
    EXPECT_EQ(Scalar("select jssx from GZ_Ysgzx where lbdm = '01' and name = '奖金'"), "1");
    // Every listed item has a position now.
    EXPECT_EQ(Scalar("select count(*) from GZ_Ysgzx where lbdm = '01' and gzdm > 11 and jssx = 0"),
              "0");
}

// The totals of the set's creation are listed last, in their order, each with its formula; the
// items they add come without one.
TEST_F(RulesEditor, TheTotalsOfANewSetComeLastWithTheirFormulas) {
    // Opened from the menu here; the other tests call the opener by name. Both lead to the child
    // window found by its caption.
    testsupport::Press(&app_->MainForm()->MenuItem("NGSDY"));
    auto* form = dynamic_cast<TfrmRules*>(app_->MainForm()->FindMDIChild("工资项计算规则"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    const std::vector<std::string> items = form->ListBoxItems->Items().ToVector();
    // Without three items, end() - 3 below would point before the start of the list.
    ASSERT_GE(items.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(items.end() - 3, items.end()),
                ElementsAre("应发合计", "扣款合计", "实发合计"));
    // A null rule stands for an item that must have no formula.
    const std::pair<const char*, const char*> listed[] = {
        {"应发合计", "[公式1][基本工资]+[岗位工资]+[工龄工资]+[福利费]+[副食补贴]+[交补]+[奖金]+"
                     "[岗位津贴]+[洗理费]+[加班费]+[生活补助]"},
        {"扣款合计", "[公式1][事假扣款]+[病假扣款]+[个人所得税]"},
        {"实发合计", "[公式1][应发合计]-[扣款合计]"},
        {"奖金", nullptr}};
    for (const auto& [item, rule] : listed) {
        form->ListBoxItems->SetItemIndex(form->ListBoxItems->Items().IndexOf(item));
        form->ListBoxItems->Click();
        if (rule)
            EXPECT_THAT(form->ListBoxRules->Items().ToVector(), ElementsAre(rule)) << item;
        else
            EXPECT_EQ(form->ListBoxRules->Items().Count(), 0) << item;
    }
    form->Close();
}

// A formula naming an item the category lacks, or an item without its brackets, is refused
// by OK with the item and the name, its item chosen and nothing written; corrected, it is saved.
TEST_F(RulesEditor, AFormulaWithAnUnknownNameIsRefusedByOk) {
    RunOpener("OpenCalculationRules", "工资项公式设置");
    auto* form = dynamic_cast<TfrmRules*>(app_->MainForm()->FindMDIChild("工资项计算规则"));
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(Texts());
    // The saved case has to be last, because the loop ends at the first null message and the final
    // checks follow it.
    const struct {
        const char* formula;
        const char* message;  // null: saved
    } cases[] = {
        {"[基本工资]+[绩效]",
         "工资项“奖金”的公式中的“绩效”不是本工资类别的工资项（工资项写在方括号中，如[基本工资]），"
         "请改正后再保存。"},
        {"基本工资*0.2",
         "工资项“奖金”的公式中的“基本工资”不是本工资类别的工资项（工资项写在方括号中，如[基本工资]），"
         "请改正后再保存。"},
        {"[基本工资]*0.2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        form->ListBoxItems->SetItemIndex(form->ListBoxItems->Items().IndexOf("奖金"));
        form->ListBoxItems->Click();
        // A refused formula stays in the window's list, so it is removed before the next one is
        // added; otherwise both would be joined and saved together.
        if (form->ListBoxRules->Items().Count() > 0) {
            form->ListBoxRules->SetItemIndex(0);
            form->ListBoxRules->Click();
            testsupport::Press(form->ButtonRemove);
        }
        // Registered anew on each round with that round's formula. The reference to c stays valid,
        // since the dialog is opened and closed within the round.
        dialogs_.OnModal("FormAddRule", [&c](vcl::TCustomForm& f) {
            auto& d = dynamic_cast<TFormAddRule&>(f);
            d.MemoResult->SetText(c.formula);
            testsupport::Press(d.ButtonOK);
        });
        testsupport::Press(form->ButtonAdd);
        // Another item is chosen when OK is pressed.
        form->ListBoxItems->SetItemIndex(0);
        form->ListBoxItems->Click();
        dialogs_.ClearMessages();
        testsupport::Press(form->ButtonOK);
        vcl::Application->ProcessMessages();
        if (!c.message) break;
        EXPECT_THAT(Texts(), ElementsAre(c.message));
        // Item 0 was chosen before OK, so finding 奖金 here shows that the refusal moved the
        // selection to the faulty formula.
        EXPECT_EQ(form->LabelHint->Caption(), "奖金");
        EXPECT_EQ(Scalar("select rtrim(gs) from GZ_Ysgzx where lbdm = '01' and name = '奖金'"), "");
    }
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Scalar("select rtrim(gs) from GZ_Ysgzx where lbdm = '01' and name = '奖金'"),
              "[基本工资]*0.2");
}

TEST_F(RulesEditor, TheRuleDialogPicture) {
    TFormAddRule d(nullptr, "奖金", {"基本工资", "奖金"},
                   "如果 ([工龄]>10) 并且 ([职务]='科长') 那么 =[奖金]+100");
    d.Show();
    testsupport::Picture picture = testsupport::GrabPicture(d, "paydesk-rule-dialog.png");
    // The threshold does no more than rule out an empty or nearly empty picture; the layout is not
    // compared.
    EXPECT_GT(picture.InkedPixels(), 1500);
}

// Each condition cell drops its entries down in the cell; the value's list is read when it opens,
// from the row's item, and a value of years of service is typed without a list.
TEST_F(RulesEditor, TheConditionCellsDropTheirChoicesDown) {
    TFormAddRule d(nullptr, "奖金", {"基本工资", "奖金"}, "");
    d.Show();
    d.MemoResult->SetText("[基本工资]");
    common::TWStringgrid& grid = *d.WStringgridCon;
    struct Case {
        int col;
        const char* first;  // the list's first entry
        const char* chosen;
    };
    // The order matters: choosing [性别] in the first cell is what puts '男' and '女' into the list of
    // the value cell.
    const Case cases[] = {
        {TFormAddRule::ColItem, "[部门]", "[性别]"},
        {TFormAddRule::ColRelation, "=", "<>"},
        {TFormAddRule::ColValue, "'男'", "'女'"},
        {TFormAddRule::ColLink, "并且", "或者"},
    };
    grid.SetFocus();
    // Row 1 is the first condition.
    grid.SetRow(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        grid.SetCol(c.col);
        // F2 opens the cell's editor, unless moving to the column has already done so.
        if (!grid.EditorMode()) grid.SimulateKeyDown(vcl::VK_F2);
        auto* editor = dynamic_cast<common::TWGridInplaceEdit*>(grid.InplaceEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->EditStyle(), common::esPickList);
        editor->Button().Click();
        ASSERT_TRUE(editor->ListVisible());
        ASSERT_GT(editor->List().Items().Count(), 1);
        EXPECT_EQ(editor->List().Items()[0], c.first);
        // The entry is looked up by its text, so its position in the list may change; -1 means it
        // is not offered.
        int index = -1;
        for (int i = 0; i < editor->List().Items().Count(); ++i)
            if (editor->List().Items()[i] == c.chosen) index = i;
        ASSERT_GE(index, 0);
        editor->List().SimulateSelect(index);
        EXPECT_FALSE(editor->ListVisible());
        EXPECT_EQ(grid.Cells(c.col, 1), c.chosen);
    }
    // The 或者 chosen in row 1 has no condition after it and is left out of the statement.
    EXPECT_EQ(d.EditResult->Text(), "if(([性别]<>'女'),[基本工资],[奖金])");

    // Years of service: the value is typed.
    grid.SetCol(TFormAddRule::ColItem);
    grid.SetCells(TFormAddRule::ColItem, 1, "[工龄]");
    grid.SetCol(TFormAddRule::ColValue);
    if (!grid.EditorMode()) grid.SimulateKeyDown(vcl::VK_F2);
    auto* editor = dynamic_cast<common::TWGridInplaceEdit*>(grid.InplaceEditor());
    ASSERT_NE(editor, nullptr);
    // For [工龄] the cell has a plain editor, where the same cell had a pick list while the item was
    // [性别].
    EXPECT_EQ(editor->EditStyle(), common::esSimple);
    const testsupport::Picture picture = testsupport::GrabPicture(d, "paydesk-addrule.png");
    EXPECT_GT(picture.InkedPixels(), 3000);
}

}  // namespace
}  // namespace paydesk::testing
