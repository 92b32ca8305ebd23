/*
 * Checks the numbered system messages, from the catalogue that turns a number into an identifier
 * and a kind to the dialog the user answers. The catalogue, placeholder and button tests are plain
 * calls with tables of cases. The tests of SysMessageBox first put a ScriptedDialogs in scope,
 * which records what is shown and hands back queued answers, so no one has to click. The form
 * tests build TSysMessageForm directly and register a step with OnModal, which runs while
 * ShowModal is waiting. The last test joins both ends: with no message responder set,
 * SysMessageBox shows the form itself.
 */
#include "common/messagebox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/vcl/canvas.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common {
namespace {

// The end of an identifier tells its kind: _JG is a warning, _XW a confirmation, _CW an error and
// _YB information. Numbers 363 and 364 share the stem YSPZXX_51 and differ in the suffix alone, so
// the stem doesn't settle the kind. Number 43 ends in _CC, which is none of the four, and counts
// as a warning.
TEST(SysMessageCatalogue, NumbersNameTheIdentifiersCallersPass) {
    struct Case {
        int Number;
        const char* Id;
        vcl::TMsgDlgType Kind;
    };
    const Case cases[] = {
        {0, "AOther_JG", vcl::mtWarning},
        {1, "AOther_XW", vcl::mtConfirmation},
        {2, "AOther_CW", vcl::mtError},
        {3, "AOther_YB", vcl::mtInformation},
        {43, "BJXJLX_09_CC", vcl::mtWarning},
        {45, "BJYS_03_JG", vcl::mtWarning},
        {49, "BJZYXX_03_JG", vcl::mtWarning},
        {87, "DATABRX_51_XW", vcl::mtConfirmation},
        {113, "FindPZ_51_XW", vcl::mtConfirmation},
        {116, "FLMX_01_CW", vcl::mtError},
        {159, "GSDY_04_JG", vcl::mtWarning},
        {188, "InitSystem_01_JG", vcl::mtWarning},
        {189, "InitSystem_02_JG", vcl::mtWarning},
        {243, "JLXM_02_JG", vcl::mtWarning},
        {265, "Login_03_JG", vcl::mtWarning},
        {269, "Pub_01_CW", vcl::mtError},
        {270, "Pub_02_JG", vcl::mtWarning},
        {271, "Pub_03_JG", vcl::mtWarning},
        {272, "Pub_04_CW", vcl::mtError},
        {281, "PZ_06_JG", vcl::mtWarning},
        {283, "PZ_08_YB", vcl::mtInformation},
        {293, "PZ_18_JG", vcl::mtWarning},
        {296, "PZ_21_JG", vcl::mtWarning},
        {311, "PZNotePad_04_JG", vcl::mtWarning},
        {313, "PZNotePad_51_JG", vcl::mtWarning},
        {329, "QuickMain_01_JG", vcl::mtWarning},
        {330, "QuickMain_51_JG", vcl::mtWarning},
        {340, "TreeSelectRYDW_51_YB", vcl::mtInformation},
        {341, "TreeSelectRYDW_52_YB", vcl::mtInformation},
        {363, "YSPZXX_51_JG", vcl::mtWarning},
        {364, "YSPZXX_51_YB", vcl::mtInformation},
        {365, "YSPZXX_52_YB", vcl::mtInformation},
        {384, "ZDFL_13_JG", vcl::mtWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Number);
        EXPECT_EQ(SysMessageId(c.Number), c.Id);
        EXPECT_EQ(SysMessageKind(c.Number), c.Kind);
    }
}

// The counts add up to 325 + 34 + 17 + 8 + 1 = 385, which SysMessageCount has to equal, so the
// last valid number is 384. Because whole maps are compared, an identifier with a new suffix fails
// the test as surely as one that moved from one kind to another.
TEST(SysMessageCatalogue, HoldsEachKindAsOftenAsTheSuffixesSay) {
    std::map<std::string, int> suffixes;
    for (int n = 0; n < SysMessageCount; ++n) {
        std::string id(SysMessageId(n));
        // An empty identifier has to end the test here: size() - 3 would wrap round to a huge
        // offset and substr would throw.
        ASSERT_FALSE(id.empty()) << n;
        EXPECT_LE(id.size(), 30u) << id;
        ++suffixes[id.substr(id.size() - 3)];
    }
    EXPECT_EQ(suffixes, (std::map<std::string, int>{
                            {"_JG", 325}, {"_CW", 34}, {"_XW", 17}, {"_YB", 8}, {"_CC", 1}}));
}

TEST(SysMessageCatalogue, NumbersOutsideTheCatalogueAreWarnings) {
    // The valid numbers run from 0 to SysMessageCount - 1, so -1 and SysMessageCount are the
    // nearest misses on either side.
    for (int n : {-1, SysMessageCount, 10000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(SysMessageId(n), "");
        EXPECT_EQ(SysMessageKind(n), vcl::mtWarning);
    }
}

// The placeholders are replaced one after the other, %1 first, each in the result of the step
// before and only at its first occurrence. So "[%1]" becomes "[%2%3]", then "[二%3]", then "[二三]".
// With "%2" the search for %1 finds nothing, and the "%1" that the second argument brings in comes
// too late to be replaced. An empty argument removes its placeholder, and "%4" or a lone percent
// sign stays as it is.
TEST(SysMessagePlaceholders, FirstOccurrenceOfEachInOrder) {
    struct Case {
        const char* Text;
        const char* Arg1;
        const char* Arg2;
        const char* Arg3;
        const char* Shown;
    };
    const Case cases[] = {
        {"第%1行代码并不存在，请重新输入。", "3", "", "", "第3行代码并不存在，请重新输入。"},
        {"第%1行代码并不存在，请重新输入。", "", "", "", "第行代码并不存在，请重新输入。"},
        {"%1与%1", "甲", "", "", "甲与%1"},
        {"%3-%2-%1", "a", "b", "c", "c-b-a"},
        // An argument that brings in a later placeholder has it replaced too.
        {"[%1]", "%2%3", "二", "三", "[二三]"},
        // An earlier placeholder brought in by a later argument stays.
        {"%2", "一", "%1", "", "%1"},
        {"没有占位符", "x", "y", "z", "没有占位符"},
        {"%4 %", "x", "", "", "%4 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ReplacePlaceholders(c.Text, c.Arg1, c.Arg2, c.Arg3), c.Shown);
    }
}

TEST(SysMessageButtons, MembersHaveTheirNamesCaptionsAndResults) {
    struct Case {
        TSysMsgButton Member;
        const char* Name;
        const char* Caption;
        vcl::TModalResult Result;
    };
    // The results 1 to 10 are the usual modal results. Help has 0, the same as mrNone, which is
    // why a click on it can't end the dialog. Save, Abolish and MyCancel have 51 to 53, clear of
    // the others, so a caller can tell them from a standard answer.
    const Case cases[] = {
        {smYes, "Yes", "是(&Y)", 6},
        {smNo, "No", "否(&N)", 7},
        {smOK, "OK", "确定(&O)", 1},
        {smCancel, "Cancel", "取消(&C)", 2},
        {smAbort, "Abort", "终止(&A)", 3},
        {smRetry, "Retry", "重试(&R)", 4},
        {smIgnore, "Ignore", "忽略(&I)", 5},
        {smAll, "All", "所有(&A)", 8},
        {smNoToAll, "NoToAll", "所有都不(&T)", 9},
        {smYesToAll, "YesToAll", "所有都是(&A)", 10},
        {smHelp, "Help", "帮助(&H)", 0},
        {smSave, "Save", "存盘", 51},
        {smAbolish, "Abolish", "放弃", 52},
        {smMyCancel, "MyCancel", "取消", 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_STREQ(SysButtonInfo(c.Member).Name, c.Name);
        EXPECT_STREQ(SysButtonInfo(c.Member).Caption, c.Caption);
        EXPECT_EQ(SysButtonInfo(c.Member).Result, c.Result);
    }
    // A set of buttons is a bit mask in which each member's position is its bit: Yes is 1, No 2,
    // OK 4, Cancel 8. Save, Abolish and MyCancel are bits 11 to 13, so together they make 2048 +
    // 4096 + 8192 = 14336. Callers pass such sums as bare numbers, so moving a member in the
    // enumeration would change which buttons they get.
    EXPECT_EQ(SysButtons({smYes, smNo}), 3u);
    EXPECT_EQ(SysButtons({smOK}), 4u);
    EXPECT_EQ(SysButtons({smOK, smCancel}), 12u);
    EXPECT_EQ(SysButtons({smSave, smAbolish, smMyCancel}), 14336u);
}

// The caller supplies the text; the number only chooses the kind, and with it the caption. The
// third argument is the button mask, 4 for OK alone and 12 for OK with Cancel, and what follows it
// fills the placeholders.
TEST(SysMessageBox, ShowsTheTextWithTheKindOfItsNumber) {
    testsupport::ScriptedDialogs dialogs;
    EXPECT_EQ(SysMessageBox("打开数据表出错，请退出重试。", 269, 4), vcl::mrOk);
    EXPECT_EQ(SysMessageBox("第%1行代码并不存在，请重新输入。", 45, 4, "3"), vcl::mrOk);
    EXPECT_EQ(SysMessageBox("未找到指定凭证，继续查找吗？", 113, 12), vcl::mrOk);
    EXPECT_EQ(SysMessageBox("没有部门信息!", 340, 4), vcl::mrOk);
    EXPECT_EQ(SysMessageBox("代码级次错误", 43, 4), vcl::mrOk);
    struct Shown {
        vcl::TMsgDlgType Kind;
        const char* Caption;
        const char* Text;
        vcl::TMsgDlgButtons Buttons;
    };
    const Shown expected[] = {
        {vcl::mtError, "出错信息", "打开数据表出错，请退出重试。", {vcl::mbOK}},
        {vcl::mtWarning, "警告信息", "第3行代码并不存在，请重新输入。", {vcl::mbOK}},
        {vcl::mtConfirmation,
         "确认信息",
         "未找到指定凭证，继续查找吗？",
         {vcl::mbOK, vcl::mbCancel}},
        {vcl::mtInformation, "系统信息", "没有部门信息!", {vcl::mbOK}},
        {vcl::mtWarning, "警告信息", "代码级次错误", {vcl::mbOK}},
    };
    // The loop below indexes the recorded messages, so a differing count must stop the test before
    // it reads past their end.
    ASSERT_EQ(dialogs.Messages().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].Text);
        const testsupport::ShownMessage& m = dialogs.Messages()[i];
        EXPECT_EQ(m.Kind, expected[i].Kind);
        EXPECT_EQ(m.Caption, expected[i].Caption);
        EXPECT_EQ(m.Text, expected[i].Text);
        EXPECT_EQ(m.Buttons, expected[i].Buttons);
    }
}

TEST(SysMessageBox, AnswersComeBackAsTheButtonsResults) {
    testsupport::ScriptedDialogs dialogs;
    // Unanswered, the box takes its default button: OK, else Yes, else Retry.
    EXPECT_EQ(SysMessageBox("当前数据信息已被修改，确定放弃吗？", 271, 3), vcl::mrYes);
    // The mask here is 32 + 8 = 40. With neither OK nor Yes in it, the default falls to Retry.
    EXPECT_EQ(SysMessageBox("重试吗？", 0, SysButtons({smRetry, smCancel})), vcl::mrRetry);
    // A queued answer serves one box. The next call takes this No, and the one after it finds
    // nothing queued.
    dialogs.Answer(vcl::mrNo);
    EXPECT_EQ(SysMessageBox("当前数据信息已被修改，确定放弃吗？", 271, 3), vcl::mrNo);
    // Save, Discard, Cancel: no default button; a closed box gives mrCancel.
    EXPECT_EQ(SysMessageBox("当前数据信息已被修改，确定存盘吗？", 270, 14336), vcl::mrCancel);
    dialogs.Answer(mrAbolish);
    EXPECT_EQ(SysMessageBox("当前数据信息已被修改，确定存盘吗？", 270, 14336), mrAbolish);
    // The three buttons have no counterpart among the standard dialog buttons, so the recorded set
    // is empty although the box offers them.
    EXPECT_TRUE(dialogs.Messages().back().Buttons.Empty());
    // The administration tool names the kind itself and replaces no placeholders.
    EXPECT_EQ(SysMessageBox("第%1行", vcl::mtError, 4), vcl::mrOk);
    // The type of the second argument picks the overload: mtError is a kind, where 269 in the
    // other test is a catalogue number.
    EXPECT_EQ(dialogs.Messages().back().Text, "第%1行");
    EXPECT_EQ(dialogs.Messages().back().Caption, "出错信息");
}

// Holds no state of its own, so each test makes the forms and the ScriptedDialogs it needs.
class SysMessageFormTest : public ::testing::Test {
protected:
    // The buttons of a form, left to right.
    static std::vector<std::string> ButtonNames(const TSysMessageForm& form) {
        // Sorting pairs of left edge and name gives the order on the screen, whatever order the
        // form made its buttons in.
        std::vector<std::pair<int, std::string>> found;
        // Walks the enumeration by value; Button gives null for a member the form doesn't have. A
        // member added after smMyCancel would be missed unless this bound moves with it.
        for (int m = smYes; m <= smMyCancel; ++m)
            if (vcl::TButton* b = form.Button(TSysMsgButton(m)))
                found.push_back({b->Left(), b->Name()});
        std::sort(found.begin(), found.end());
        std::vector<std::string> names;
        for (auto& f : found) names.push_back(f.second);
        return names;
    }
};

TEST_F(SysMessageFormTest, ButtonsStandInMemberOrderCentredUnderTheText) {
    // The members are named out of order on purpose. A mask keeps no order, so the row from left
    // to right must come from the enumeration.
    TSysMessageForm form(nullptr, "打开数据表出错，请退出重试。", vcl::mtError,
                         SysButtons({smCancel, smYes, smHelp, smNo}));
    EXPECT_EQ(form.Caption(), "出错信息");
    EXPECT_EQ(ButtonNames(form), (std::vector<std::string>{"Yes", "No", "Cancel", "Help"}));
    EXPECT_EQ(form.Button(smYes)->Caption(), "是(&Y)");
    EXPECT_EQ(form.Button(smOK), nullptr);
    vcl::TButton* first = form.Button(smYes);
    vcl::TButton* last = form.Button(smHelp);
    // The gap left of the first button equals the gap right of the last. One pixel of difference
    // is allowed because an odd remainder can't be halved.
    EXPECT_NEAR(first->Left(), form.ClientWidth() - (last->Left() + last->Width()), 1);
    for (int m : {smNo, smCancel, smHelp})
        EXPECT_EQ(form.Button(TSysMsgButton(m))->Top(), first->Top());
    // Compares with the last pixel row of the text, so a button that starts right at the text's
    // bottom edge still passes.
    EXPECT_GT(first->Top(), form.Message->Top() + form.Message->Height() - 1);
    // The margin below the buttons is the same as the one above the text.
    EXPECT_EQ(form.ClientHeight() - (first->Top() + first->Height()), form.Message->Top());
    // The icon stands at the margins, the text to its right.
    ASSERT_NE(form.Image, nullptr);
    EXPECT_EQ(form.Image->Width(), 32);
    EXPECT_EQ(form.Image->Height(), 32);
    // The picture has the size of its control, so the icon is neither stretched nor cut.
    EXPECT_EQ(form.Image->Picture().Width(), 32);
    EXPECT_GT(form.Message->Left(), form.Image->Left() + 32);
    EXPECT_EQ(form.Message->Top(), form.Image->Top());
    EXPECT_EQ(form.Message->Caption(), "打开数据表出错，请退出重试。");
}

TEST_F(SysMessageFormTest, ALongMessageWrapsWithinHalfTheScreen) {
    std::string text;
    // Makes 40 times 8 = 320 characters without a space or line break, so the text can only wrap
    // between characters.
    for (int i = 0; i < 40; ++i) text += "固定资产卡片数据";
    TSysMessageForm form(nullptr, text, vcl::mtWarning, SysButtons({smOK}));
    EXPECT_LE(form.Message->Width(), vcl::Screen->Width() / 2);
    // More than three line heights means that the text really broke into lines and wasn't just cut
    // at the width limit.
    EXPECT_GT(form.Message->Height(), 3 * form.Message->Canvas().TextHeight("固"));
    vcl::TButton* ok = form.Button(smOK);
    EXPECT_NEAR(ok->Left(), form.ClientWidth() - (ok->Left() + ok->Width()), 1);
    EXPECT_GT(ok->Top(), form.Message->Top() + form.Message->Height() - 1);
    // The text is wider than the buttons: the margins right of it and left of the icon match.
    EXPECT_EQ(form.ClientWidth() - (form.Message->Left() + form.Message->Width()),
              form.Image->Left());

    // Without an icon the text starts at the margin, two average characters in.
    TSysMessageForm custom(nullptr, "短", vcl::mtCustom, SysButtons({smOK}));
    EXPECT_EQ(custom.Image, nullptr);
    EXPECT_EQ(custom.Caption(), vcl::Application->Title());
    // A separate canvas with the form's font repeats the measurement: the width of the 52 letters
    // divided by 52, rounded down. If they were 370 pixels wide, x would be 7 and the text would
    // start at 14.
    vcl::TCanvas measure;
    measure.Font().Assign(custom.Font());
    int x = measure.TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    EXPECT_EQ(custom.Message->Left(), 2 * x);
}

// Enter takes OK, Yes or Retry, whichever the box has. Escape takes Cancel if there is one,
// otherwise No, and in a box with OK alone it takes OK.
TEST_F(SysMessageFormTest, EnterAndEscapeTakeTheDefaultAndCancelButtons) {
    struct Case {
        const char* Name;
        TSysMsgButtons Buttons;
        vcl::WORD Key;
        vcl::TModalResult Result;
    };
    const Case cases[] = {
        {"OK+Cancel Enter", SysButtons({smOK, smCancel}), vcl::VK_RETURN, vcl::mrOk},
        {"OK+Cancel Esc", SysButtons({smOK, smCancel}), vcl::VK_ESCAPE, vcl::mrCancel},
        {"Yes+No Enter", SysButtons({smYes, smNo}), vcl::VK_RETURN, vcl::mrYes},
        {"Yes+No Esc", SysButtons({smYes, smNo}), vcl::VK_ESCAPE, vcl::mrNo},
        {"OK Esc", SysButtons({smOK}), vcl::VK_ESCAPE, vcl::mrOk},
        {"Retry+Ignore Enter", SysButtons({smRetry, smIgnore}), vcl::VK_RETURN, vcl::mrRetry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::ScriptedDialogs dialogs;
        TSysMessageForm form(nullptr, "继续吗？", vcl::mtConfirmation, c.Buttons);
        // The step must be registered before ShowModal, which returns only once something has
        // ended the dialog.
        dialogs.OnModal(form, [&] { form.SimulateKeyDown(c.Key); });
        EXPECT_EQ(form.ShowModal(), c.Result);
    }
}

TEST_F(SysMessageFormTest, SaveDiscardCancelHasNeitherDefaultNorCancelButton) {
    testsupport::ScriptedDialogs dialogs;
    for (int m : {smSave, smAbolish, smMyCancel}) {
        SCOPED_TRACE(SysButtonInfo(TSysMsgButton(m)).Name);
        TSysMessageForm form(nullptr, "当前数据信息已被修改，确定存盘吗？", vcl::mtWarning, 14336);
        EXPECT_EQ(ButtonNames(form), (std::vector<std::string>{"Save", "Abolish", "MyCancel"}));
        dialogs.OnModal(form, [&] {
            // With no cancel button, Escape changes nothing: the modal result is still mrNone, so
            // the box is open for the click that follows.
            form.SimulateKeyDown(vcl::VK_ESCAPE);
            EXPECT_EQ(form.ModalResult(), vcl::mrNone);
            form.Button(TSysMsgButton(m))->Click();
        });
        EXPECT_EQ(form.ShowModal(), SysButtonInfo(TSysMsgButton(m)).Result);
    }
    // Closed from the title bar.
    TSysMessageForm form(nullptr, "确定存盘吗？", vcl::mtWarning, 14336);
    // Closing gives mrCancel, which is 2, while the MyCancel button gives 53. The two ways of
    // backing out reach the caller as different numbers.
    dialogs.OnModal(form, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), vcl::mrCancel);
}

TEST_F(SysMessageFormTest, HelpAsksForTheContextOrKeywordAndLeavesTheBoxOpen) {
    testsupport::ScriptedDialogs dialogs;
    // The application object outlives a single test and may hold earlier requests, so the checks
    // count from here.
    std::size_t before = vcl::Application->HelpRequests().size();
    TSysMessageForm form(nullptr, "需要帮助吗？", vcl::mtInformation, SysButtons({smOK, smHelp}));
    dialogs.OnModal(form, [&] {
        form.Button(smHelp)->Click();  // neither context nor keyword: nothing
        EXPECT_EQ(vcl::Application->HelpRequests().size(), before);
        form.SetHelpKeyword("凭证");
        form.SetHelpFile("ledgerdesk.HLP");
        form.Button(smHelp)->Click();
        // The keyword is still set at this point, yet the next request is HELP_CONTEXT: a context
        // that isn't zero goes before the keyword.
        form.SetHelpContext(120);
        form.Button(smHelp)->Click();
        // Two requests have gone out by now and the dialog still waits, since Help's result is 0.
        EXPECT_EQ(form.ModalResult(), vcl::mrNone);
        form.Button(smOK)->Click();
    });
    EXPECT_EQ(form.ShowModal(), vcl::mrOk);
    const auto& requests = vcl::Application->HelpRequests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].Command, vcl::HELP_KEY);
    EXPECT_EQ(requests[before].Topic, "凭证");
    EXPECT_EQ(requests[before].HelpFile, "ledgerdesk.HLP");
    EXPECT_EQ(requests[before + 1].Command, vcl::HELP_CONTEXT);
    EXPECT_EQ(requests[before + 1].Data, 120);
}

TEST_F(SysMessageFormTest, WithoutAMessageResponderTheFormItselfIsShown) {
    testsupport::ScriptedDialogs dialogs;
    vcl::Application->MessageResponder = nullptr;
    // SysMessageBox makes the form itself, so the step is registered under the form's name instead
    // of an object. The static_cast inside is unchecked and relies on that name.
    dialogs.OnModal("SysMessageForm", [](vcl::TCustomForm& form) {
        auto& box = static_cast<TSysMessageForm&>(form);
        EXPECT_EQ(box.Caption(), "确认信息");
        EXPECT_EQ(box.Message->Caption(), "第2张凭证未找到，继续吗？");
        box.Button(smNo)->Click();
    });
    // Number 113 is a confirmation, mask 3 offers Yes and No, and "2" goes into %1.
    EXPECT_EQ(SysMessageBox("第%1张凭证未找到，继续吗？", 113, 3, "2"), vcl::mrNo);
    EXPECT_EQ(dialogs.ModalForms(), (std::vector<std::string>{"SysMessageForm"}));
}

}  // namespace
}  // namespace common
