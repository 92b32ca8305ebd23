/*
 * Checks depreciation formulas from the inside out: first the translation and syntax functions
 * alone, then the window of methods TFormZJDY, the formula editor TFormZJDYMX and the method
 * picker, all over the table FA_Zjff. Rows hold formulas in codes such as zjxm13, while the
 * windows show and take words such as 原值, so a test types words, expects codes in the row and
 * words again in the boxes. Rows are seeded before a window is built, and an editor script or an
 * answer is queued before the press that needs it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdlib>

#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/codes/depreciationitems.h"
#include "assetdesk/codes/formulacheck.h"
#include "assetdesk/codes/formzjdy.h"
#include "assetdesk/codes/formzjdymx.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"
#include "common/pickers/formselectbm.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::Press;

// Presses the formula editor's calculator key of a text.
void PressKey(TFormZJDYMX& editor, const std::string& text) {
    // The key is found by its exact caption. If none matches, the failure is recorded without
    // ending the test, so the script goes on and the editor still gets closed.
    for (vcl::TSpeedButton* key : editor.Keys)
        if (key->Caption() == text) return Press(key);
    ADD_FAILURE() << "no key " << text;
}

// Clicks the item of a name in the formula editor's list.
void ChooseItem(TFormZJDYMX& editor, const std::string& name) {
    // Captions are compared whole, which keeps apart names such as 月折旧率 and 月折旧额.
    auto& items = editor.ListViewXM->Items();
    for (int i = 0; i < items.Count(); ++i)
        if (items[i]->Caption() == name) return editor.ListViewXM->SimulateSelect(i);
    ADD_FAILURE() << "no item " << name;
}

TEST(DepreciationItems, NamesAndCodesTranslateBothWays) {
    struct Case {
        const char* words;
        const char* codes;
    };
    // Translation goes by text replacement, so order counts. 使用年限 is zjxm04 and 剩余使用年限 is zjxm11;
    // with the shorter replaced first, the longer would end as 剩余zjxm04. In the same way 月初净残值率
    // has to come before 月初净残值.
    const Case cases[] = {
        {"原值*月折旧率", "zjxm13*zjxm10"},
        {"(1-月初净残值率)/(使用年限*12)", "(1-zjxm06)/(zjxm04*12)"},
        // A name holding another is replaced first.
        {"剩余使用年限/年数总和", "zjxm11/zjxm12"},
        {"月初净残值率+月初净残值", "zjxm06+zjxm07"},
        {"本月工作量*工作总量-累计工作量", "zjxm01*zjxm02-zjxm03"},
        {"期初帐面余额*已计提月份/已用月份", "zjxm14*zjxm15/zjxm05"},
        {"月初累计折旧+月折旧额", "zjxm08+zjxm09"},
    };
    // Each row is checked in both directions, so a formula survives being stored and shown again
    // without change.
    for (const Case& c : cases) {
        EXPECT_EQ(ItemNamesToCodes(c.words), c.codes) << c.words;
        EXPECT_EQ(ItemCodesToNames(c.codes), c.words) << c.codes;
    }
    // What is no item name stays.
    EXPECT_EQ(ItemNamesToCodes("原价*2"), "原价*2");
    // zjxm02 is 工作总量, a workload item. The answer decides which kind a saved method gets, as the
    // add test shows.
    EXPECT_TRUE(UsesWorkloadItem("zjxm13/zjxm02"));
    EXPECT_FALSE(UsesWorkloadItem("zjxm13*zjxm10"));
}

// The check works on the caller's string and changes it, so each case also states what the string
// holds afterwards.
TEST(DepreciationFormulaCheck, GoodFormulasAreStoredAndBrokenOnesNamed) {
    struct Case {
        const char* formula;  // coded, as OK hands it over
        const char* message;  // empty: passes
        const char* stored;   // the formula afterwards
    };
    // A formula that passes loses its blanks and keeps its small letters; one that fails comes
    // back in capitals with its blanks. Blanks count during the check: "( zjxm13)" and "(1) " fail
    // because of the blank next to the bracket, while the one ending "zjxm13*2 " is accepted. An
    // empty formula passes here, and the editor refuses it by itself.
    const Case cases[] = {
        {"zjxm13*zjxm10", "", "zjxm13*zjxm10"},
        {"(zjxm13 - zjxm07)/zjxm04", "", "(zjxm13-zjxm07)/zjxm04"},
        {"(1-zjxm06)/(zjxm04*12)", "", "(1-zjxm06)/(zjxm04*12)"},
        {"", "", ""},
        {"zjxm13*2 ", "", "zjxm13*2"},
        {"( zjxm13)", "公式左括号后存在语法错误!", "( ZJXM13)"},
        {"zjxm131", "公式中折旧项目后不能直接输入数字、左括号或小数点。", "ZJXM131"},
        {"zjxm13(1)", "公式中折旧项目后不能直接输入数字、左括号或小数点。", "ZJXM13(1)"},
        {"zjxm13zjxm10", "公式中包含非系统定义的折旧项目。。", "ZJXM13ZJXM10"},
        {"2zjxm13", "数字或小数点后不能直接跟折旧项目。", "2ZJXM13"},
        {")1(", "公式第一位语法错误!", ")1("},
        {"*2", "公式第一位语法错误!", "*2"},
        {"(1+2", "公式中的括号不对应!", "(1+2"},
        {"1++2", "运算符号或点号不能连续出现。", "1++2"},
        {"1.+2", "运算符号或点号不能连续出现。", "1.+2"},
        {"(1+)*2", "运算符号或点号后不能直接跟括号。", "(1+)*2"},
        {"1+", "公式最后一位语法错误!", "1+"},
        {"1.", "公式最后一位语法错误!", "1."},
        {"(1)2", "公式右括号后存在语法错误!", "(1)2"},
        {"(1) ", "公式右括号后存在语法错误!", "(1) "},
    };
    for (const Case& c : cases) {
        // A copy of its own is needed because the check takes the string by reference and rewrites
        // it.
        std::string formula = c.formula;
        EXPECT_EQ(CheckDepreciationFormula(formula), c.message) << c.formula;
        EXPECT_EQ(formula, c.stored) << c.formula;
    }
}

// The account set with the fixed-asset books as the creation makes them: the six system
// methods, no categories, no cards.
class DepreciationMethods : public AssetDeskFixture {
public:
    DepreciationMethods() = default;
    void SetUp() override {
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->Show();
        // Right 10 allows changes and right 11 allows viewing. Tests take them away one by one to
        // see what is left.
        Session().FunctionRights.at(10) = true;
        Session().FunctionRights.at(11) = true;
        dialogs_.ClearMessages();
    }
    // Gives the message texts in the order shown, since the last ClearMessages.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : dialogs_.Messages()) texts.push_back(message.Text);
        return texts;
    }
    static std::vector<std::string> Captions(const TFormZJDY& form) {
        std::vector<std::string> captions;
        auto& items = form.ListViewLB->Items();
        for (int i = 0; i < items.Count(); ++i) captions.push_back(items[i]->Caption());
        return captions;
    }
    // Joins name, rate formula, amount formula and kind of one method. The kinds seen in these
    // tests are 0 for a system method and 2 for the system one that uses workload, 1 for a user's
    // method and 3 for a user's method with workload.
    std::string Row(int code) {
        return Scalar(
            "select rtrim(zjffmc)+'|'+rtrim(yzjl)+'|'+rtrim(yzje)+'|'+bz from FA_Zjff "
            "where gsdm=' ' and zjffdm=" +
            std::to_string(code));
    }
    // Answers the formula editor: the action fills it, then OK.
    void ScriptEditor(std::function<void(TFormZJDYMX&)> fill) {
        // The action is captured by value because the script runs later, after ScriptEditor has
        // returned.
        dialogs_.OnModal("FormZJDYMX", [fill](vcl::TCustomForm& form) {
            auto& editor = dynamic_cast<TFormZJDYMX&>(form);
            fill(editor);
            // Presses OK unless the action has already closed the editor. If OK is refused the
            // result is still mrNone, and the next line cancels, so that a failed expectation
            // cannot leave the modal window open.
            if (editor.ModalResult() == vcl::mrNone) Press(editor.ButtonYes);
            if (editor.ModalResult() == vcl::mrNone) editor.SetModalResult(vcl::mrCancel);
        });
    }
    // Writes the row past the editor and its checks, with formulas given in codes and always as
    // kind 1. A window built earlier does not know of the row.
    void UserMethod(int code, const std::string& name, const std::string& rate = "zjxm13",
                    const std::string& amount = "zjxm13*zjxm10") {
        // Name and formulas are quoted, so names such as O'Brien can be used.
        Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc, yzjl, yzje, bz) values (' ', " +
            std::to_string(code) + ", " + base::QuotedStr(name) + ", " + base::QuotedStr(rate) +
            ", " + base::QuotedStr(amount) + ", '1')");
    }
};

// The names stand in the order of their codes, which start at 1: index 2 is method 3, and index 3
// is method 4.
const char* const Presets[] = {"不提折旧", "平均年限法（一）", "平均年限法（二）",
                               "工作量法", "年数总和法",       "双倍余额递减法"};

TEST_F(DepreciationMethods, MissingPresetsComeBackByNameWithoutFailures) {
    // Removes two presets; merely building the window has to put them back.
    Sql("delete from FA_Zjff where zjffdm in (3, 4)");
    {
        TFormZJDY form(nullptr);
        EXPECT_THAT(Captions(form), ElementsAre(Presets[0], Presets[1], Presets[2], Presets[3],
                                                Presets[4], Presets[5]));
    }
    // The restored rows have their old codes and both formulas. The workload method comes back as
    // kind 2, the other as kind 0.
    EXPECT_EQ(
        Row(3),
        "平均年限法（二）|(1-zjxm06)/(zjxm04*12)|(zjxm13-zjxm08-zjxm07)/(zjxm04*12-zjxm05)|0");
    EXPECT_EQ(Row(4), "工作量法|(zjxm13-zjxm08-zjxm07)/(zjxm02-zjxm03)|zjxm02*zjxm10|2");
    // Opening again with every preset present saves nothing and reports nothing.
    { TFormZJDY again(nullptr); }
    // Still six rows, so the presets that are present are recognised and not added twice.
    EXPECT_EQ(Scalar("select count(*) from FA_Zjff"), "6");
    EXPECT_THAT(Texts(), IsEmpty());

    // A preset whose code another method holds cannot come back: one failure, the rest stay.
    Sql("delete from FA_Zjff where zjffdm=5");
    // The preset 年数总和法 is now missing by name while its code 5 belongs to another method. The
    // window tries to add it, and the taken code makes that fail.
    UserMethod(5, "自定义五");
    {
        TFormZJDY form(nullptr);
        // Five presets and the user's method make six.
        EXPECT_EQ(Captions(form).size(), 6u);
    }
    EXPECT_THAT(Texts(), ElementsAre("加入固定项目时存盘失败，请重试。"));
}

TEST_F(DepreciationMethods, ShowingAMethodPutsItsFormulasInWords) {
    // The rate formula is left empty to see how an empty formula is shown.
    UserMethod(7, "O'Brien 直线法", "", "zjxm13*zjxm10");
    TFormZJDY form(nullptr);
    form.ClickMethod("工作量法");
    EXPECT_EQ(form.EditZJFF->Text(), "工作量法");
    EXPECT_EQ(form.MemoYZJL->Text(), "(原值-月初累计折旧-月初净残值)/(工作总量-累计工作量)");
    // A system method can be looked at, but neither changed nor deleted; a user's method below
    // allows both.
    EXPECT_FALSE(form.SpeedItemModify->Enabled());
    EXPECT_FALSE(form.SpeedItemDelete->Enabled());
    form.ClickMethod("O'Brien 直线法");
    // An empty formula is shown as 0.
    EXPECT_EQ(form.MemoYZJL->Text(), "0");
    EXPECT_EQ(form.MemoYZJR->Text(), "原值*月折旧率");
    EXPECT_TRUE(form.SpeedItemModify->Enabled());
    EXPECT_TRUE(form.SpeedItemDelete->Enabled());
    EXPECT_TRUE(form.PopupDelete->Enabled());

    // With the view right alone nothing can be changed.
    Session().FunctionRights.at(10) = false;
    // The second window is built after the right was taken away, so its commands are set for a
    // viewer from the start.
    TFormZJDY viewer(nullptr);
    viewer.ClickMethod("O'Brien 直线法");
    EXPECT_FALSE(viewer.SpeedItemAdd->Enabled());
    EXPECT_FALSE(viewer.SpeedItemModify->Enabled());
    EXPECT_FALSE(viewer.SpeedItemDelete->Enabled());
    EXPECT_FALSE(viewer.PopupAdd->Enabled());
    EXPECT_FALSE(viewer.PopupModify->Enabled());
}

// Builds one method by keys and list clicks and a second one by typing. Both go through the
// translation, the checks and the choice of the kind.
TEST_F(DepreciationMethods, AddBuildsTheFormulasFromKeysAndItems) {
    TFormZJDY form(nullptr);
    ScriptEditor([](TFormZJDYMX& editor) {
        EXPECT_EQ(editor.Caption(), "折旧项目设置");
        editor.EditMC->SetText("O'Brien 工作量");
        // Nothing chooses a box first, so a new editor takes keys into the rate formula. These
        // presses give (原值-月初净残值)/工作总量.
        PressKey(editor, "(");
        ChooseItem(editor, "原值");
        PressKey(editor, "-");
        ChooseItem(editor, "月初净残值");
        PressKey(editor, ")");
        PressKey(editor, "/");
        ChooseItem(editor, "工作总量");
        // The rate cannot be defined by itself, so this item is ignored here, yet it is accepted
        // in the amount formula further down.
        ChooseItem(editor, "月折旧率");  // refused in the rate box
        // Sends keys and items to the amount box from here on and disables the rate box.
        editor.RadioButtonYZJE->Click();
        EXPECT_TRUE(editor.RadioButtonYZJE->Checked());
        EXPECT_FALSE(editor.MemoYZJL->Enabled());
        ChooseItem(editor, "月折旧额");  // refused in the amount box
        ChooseItem(editor, "原值");
        PressKey(editor, "*");
        ChooseItem(editor, "月折旧率");
        editor.MemoYZJR->SimulateTyping("ab");  // letters are not taken
        // The refused items and letters left no trace in either text. They were refused silently
        // too, as the message list at the end shows.
        EXPECT_EQ(editor.MemoYZJL->Text(), "(原值-月初净残值)/工作总量");
        EXPECT_EQ(editor.MemoYZJR->Text(), "原值*月折旧率");
    });
    Press(form.SpeedItemAdd);
    // The new method gets the code after the six presets. Its rate uses zjxm02, a workload item,
    // which makes it kind 3.
    EXPECT_EQ(Row(7), "O'Brien 工作量|(zjxm13-zjxm07)/zjxm02|zjxm13*zjxm10|3");
    EXPECT_EQ(Captions(form).back(), "O'Brien 工作量");
    // The window stands on the method just added and shows its formulas in words again.
    EXPECT_EQ(form.EditZJFF->Text(), "O'Brien 工作量");
    EXPECT_EQ(form.MemoYZJL->Text(), "(原值-月初净残值)/工作总量");

    // Without a workload item the method is of kind 1; a name that differs only in case is
    // refused.
    ScriptEditor([](TFormZJDYMX& editor) {
        editor.EditMC->SetText("o'brien 工作量");
        editor.MemoYZJL->SetText("2/(使用年限*12)");
        editor.MemoYZJR->SetText("期初帐面余额*月折旧率");
        // This first OK is refused over the name and leaves the editor open. The name is then
        // changed, and the OK that ScriptEditor presses afterwards saves.
        Press(editor.ButtonYes);
        EXPECT_EQ(editor.ModalResult(), vcl::mrNone);
        editor.EditMC->SetText("加速法");
    });
    Press(form.SpeedItemAdd);
    // The typed 使用年限 becomes zjxm04 and 期初帐面余额 becomes zjxm14.
    EXPECT_EQ(Row(8), "加速法|2/(zjxm04*12)|zjxm14*zjxm10|1");
    EXPECT_THAT(Texts(), ElementsAre("折旧方法名称重复，请新输入。"));
}

// The editor checks the name first, then that both formulas are filled in, then their items and
// last their syntax.
TEST_F(DepreciationMethods, TheEditorRefusesBrokenEntriesInOrder) {
    struct Case {
        const char* name;
        const char* rate;
        const char* amount;
        std::vector<std::string> messages;
    };
    // In 原值*残值 the second word is no item, although it ends the name 月初净残值. "原值~2" fails on a
    // character that belongs to no formula.
    const Case cases[] = {
        {" ", "1", "1", {"请输入折旧方法名称。"}},
        {"平均年限法（一）", "1", "1", {"折旧方法名称重复，请新输入。"}},
        {"新法", " ", "1", {"请输入折旧率公式。"}},
        {"新法", "1", "", {"请输入折旧额公式。"}},
        {"新法", "原值*残值", "1", {"折旧率公式中包含非系统定义的折旧项目。"}},
        {"新法", "1", "原值~2", {"折旧额公式中包含非系统定义的折旧项目。"}},
        // Both formulas are checked, the amount first.
        {"新法",
         "( 原值)",
         "2原值",
         {"数字或小数点后不能直接跟折旧项目。", "公式左括号后存在语法错误!"}},
        {"新法", "原值1", "原值", {"公式中折旧项目后不能直接输入数字、左括号或小数点。"}},
    };
    for (const Case& c : cases) {
        dialogs_.ClearMessages();
        // The editor is built directly and never shown; a press of its OK button is enough to run
        // the checks. A new one for each case keeps entries from carrying over.
        TFormZJDYMX editor(nullptr, TFormZJDYMX::AddMode, {}, {}, {});
        editor.EditMC->SetText(c.name);
        editor.MemoYZJL->SetText(c.rate);
        editor.MemoYZJR->SetText(c.amount);
        Press(editor.ButtonYes);
        // A refusal leaves the editor open for correction.
        EXPECT_EQ(editor.ModalResult(), vcl::mrNone) << c.name << c.rate << c.amount;
        EXPECT_EQ(Texts(), c.messages) << c.rate << " / " << c.amount;
    }
    // None of the refused entries reached the table, which still holds the six presets.
    EXPECT_EQ(Scalar("select count(*) from FA_Zjff"), "6");
}

TEST_F(DepreciationMethods, ModifyAsksAboutUsesAndRewritesTheRow) {
    // The method is used by a category and by a card, and each use brings a question of its own.
    UserMethod(7, "加速法", "2/(zjxm04*12)", "zjxm14*zjxm10");
    Sql("insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (' ', '01', '房屋', 7)");
    Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh) "
        "values (' ', 1, 'A1', '01', '房屋', '办公楼', 7, '张', '20010301', '0', '0')");
    TFormZJDY form(nullptr);
    form.ClickMethod("加速法");
    dialogs_.Answer(vcl::mrCancel);
    Press(form.SpeedItemModify);  // categories use it: Cancel
    // Answers are taken in the order queued: OK goes to the question about categories, Cancel to
    // the one about cards.
    dialogs_.Answer(vcl::mrOk);
    dialogs_.Answer(vcl::mrCancel);
    Press(form.SpeedItemModify);  // OK for categories, Cancel for cards
    // The login is the one modal form so far, so a cancelled question keeps the editor from
    // opening.
    EXPECT_THAT(dialogs_.ModalForms(), ElementsAre("FormLogin"));

    ScriptEditor([](TFormZJDYMX& editor) {
        EXPECT_EQ(editor.EditMC->Text(), "加速法");
        EXPECT_EQ(editor.MemoYZJL->Text(), "2/(使用年限*12)");
        EXPECT_EQ(editor.MemoYZJR->Text(), "期初帐面余额*月折旧率");
        editor.EditMC->SetText("加速法 '二'");
        editor.MemoYZJL->SetText("3/(使用年限*12)");
    });
    Press(form.SpeedItemModify);  // both answered OK by default
    EXPECT_EQ(Row(7), "加速法 '二'|3/(zjxm04*12)|zjxm14*zjxm10|1");
    // One question from the first press, two from the second and two from the third make five.
    EXPECT_THAT(Texts(), ElementsAre("该项目已使用，确定要修改吗？", "该项目已使用，确定要修改吗？",
                                     "该项目已使用，确定要修改吗？", "该项目已使用，确定要修改吗？",
                                     "该项目已使用，确定要修改吗？"));
    // Six presets and one user's method: the row was rewritten and not added again.
    EXPECT_EQ(Scalar("select count(*) from FA_Zjff"), "7");

    // A system method is not opened for modification.
    form.ClickMethod("工作量法");
    EXPECT_FALSE(form.SpeedItemModify->Enabled());
    EXPECT_FALSE(form.PopupModify->Enabled());
    form.SpeedItemModify->Click();  // a click that reaches the command anyway opens nothing
    // The editor was opened once in the whole test, by the press with both questions accepted.
    EXPECT_THAT(dialogs_.ModalForms(), ElementsAre("FormLogin", "FormZJDYMX"));
}

TEST_F(DepreciationMethods, DeleteRefusesMethodsInUseAndSystemMethods) {
    // One method is used by a category alone, one by a card alone and one by nothing, so each of
    // the two checks has to refuse by itself.
    UserMethod(7, "分类用");
    UserMethod(8, "卡片用");
    UserMethod(9, "O'Brien 闲置");
    Sql("insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (' ', '01', '房屋', 7)");
    Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh) "
        "values (' ', 1, 'A1', '02', '设备', '车床', 8, '张', '20010301', '0', '0')");
    TFormZJDY form(nullptr);
    form.ClickMethod("分类用");
    Press(form.SpeedItemDelete);
    form.ClickMethod("卡片用");
    Press(form.SpeedItemDelete);
    // All six presets and the three user's methods are still there.
    EXPECT_EQ(Scalar("select count(*) from FA_Zjff"), "9");
    EXPECT_THAT(Texts(), ElementsAre("该项目已使用，不能删除。", "该项目已使用，不能删除。"));

    dialogs_.ClearMessages();
    form.ClickMethod("O'Brien 闲置");
    dialogs_.Answer(vcl::mrCancel);
    // The pop-up command leads to the same question as the button. Cancel keeps the row.
    form.PopupDelete->Click();
    EXPECT_EQ(Scalar("select count(*) from FA_Zjff where zjffdm=9"), "1");
    // No answer is queued here, so the default OK confirms the deletion.
    Press(form.SpeedItemDelete);
    EXPECT_EQ(Scalar("select count(*) from FA_Zjff where zjffdm=9"), "0");
    EXPECT_THAT(Texts(), ElementsAre("您确定要删除折旧项目：O'Brien 闲置吗？",
                                     "您确定要删除折旧项目：O'Brien 闲置吗？"));
    EXPECT_EQ(Captions(form).size(), 8u);
    // After the deletion the window stands on the first method.
    EXPECT_EQ(form.EditZJFF->Text(), "不提折旧");
}

TEST_F(DepreciationMethods, ThePrintGridShowsEveryMethodInWords) {
    UserMethod(7, "O'Brien 直线法", "zjxm13", "zjxm13*zjxm10");
    TFormZJDY form(nullptr);
    // Fills the grid for printing directly, so the test needs no printer.
    form.FillDepreciationPrintGrid();
    const vcl::TStringGrid& grid = *form.StringGridPrint;
    // One heading row, six presets and the user's method.
    ASSERT_EQ(grid.RowCount(), 8);
    EXPECT_EQ(grid.Cells(4, 0), "是否系统项");
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(grid.Cells(4, row), "系统项") << row;
    // The columns are code, name, rate, amount and kind. Row 2 holds method 2, so this is the rate
    // of 平均年限法（一） in words.
    EXPECT_EQ(grid.Cells(2, 2), "(1-月初净残值率)/(使用年限*12)");
    const std::vector<std::string> user{grid.Cells(0, 7), grid.Cells(1, 7), grid.Cells(2, 7),
                                        grid.Cells(3, 7), grid.Cells(4, 7)};
    EXPECT_THAT(user, ElementsAre("7", "O'Brien 直线法", "原值", "原值*月折旧率", "自定义项"));
    // The widths come to 6 for each byte of the heading, at two bytes a character: five characters
    // give 60, the two of 代码 give 24.
    EXPECT_EQ(grid.ColWidths(4), 60);  // the heading's ten bytes
    EXPECT_EQ(grid.ColWidths(0), 24);  // "代码"
}

TEST_F(DepreciationMethods, TheMainWindowOpensOneWindowForTheRights) {
    Session().FunctionRights.at(10) = false;
    Session().FunctionRights.at(11) = false;
    RunOpener("OpenDepreciationMethods", "折旧方法设置");
    EXPECT_THAT(Texts(), ElementsAre("对不起，您没有编辑和查阅折旧方法的权限。"));
    // The right to view is enough to open the window.
    Session().FunctionRights.at(11) = true;
    RunOpener("OpenDepreciationMethods", "折旧方法设置");
    RunOpener("OpenDepreciationMethods", "折旧方法设置");
    vcl::TCustomForm* open = app_->MainForm()->FindMDIChild(TFormZJDY::Caption);
    ASSERT_NE(open, nullptr);
    // Opening the window added no presets, since all six were there.
    EXPECT_EQ(Scalar("select count(*) from FA_Zjff"), "6");
    // Pictures are drawn just when the environment variable names a folder. Nothing is checked in
    // this block, so the result of the test does not depend on it.
    if (const char* folder = std::getenv("TAVO_SCREENSHOTS")) {
        open->SetBounds(0, 0, 600, 380);
        dynamic_cast<TFormZJDY*>(open)->ClickMethod("平均年限法（二）");
        vcl::GrabToPng(*open, std::string(folder) + "/formzjdy.png");
        TFormZJDYMX editor(nullptr, TFormZJDYMX::ModifyMode, "加速法", "2/(使用年限*12)",
                           "期初帐面余额*月折旧率");
        editor.Show();
        vcl::GrabToPng(editor, std::string(folder) + "/formzjdymx.png");
    }
    open->Close();
}

TEST_F(DepreciationMethods, TheMethodPickerListsTheCompanysMethodsOnly) {
    UserMethod(12, "O'Brien 加速");
    // This method of company B must be absent from the list. Its code 7 is free in our own
    // company, so it would show up as an extra node.
    Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc, yzjl, yzje, bz) "
        "values ('B', 7, '别家方法', '1', '1', '1')");
    std::vector<std::string> nodes;
    dialogs_.OnModal("FormSelectBM", [&nodes](vcl::TCustomForm& form) {
        auto& picker = dynamic_cast<common::TFormSelectBM&>(form);
        // Walks the whole tree in display order, so the list also proves the sorting by code.
        for (vcl::TTreeNode* n = picker.DBTreeBM->Items().GetFirstNode(); n; n = n->GetNext())
            nodes.push_back(n->Text());
        picker.DBTreeBM->SimulateSelect(picker.DBTreeBM->FindNode("12"));
        picker.ButtonOk->Click();
    });
    // The picker returns the chosen node's text, which is the code, a blank and the name.
    EXPECT_EQ(SelectAssetCode('F', "", true), "12 O'Brien 加速");
    // The numeric codes are padded to two digits, so 1 appears as 01 and sorts before 12.
    EXPECT_THAT(
        nodes, ElementsAre("01 不提折旧", "02 平均年限法（一）", "03 平均年限法（二）",
                           "04 工作量法", "05 年数总和法", "06 双倍余额递减法", "12 O'Brien 加速"));
}

}  // namespace
}  // namespace assetdesk::testing
