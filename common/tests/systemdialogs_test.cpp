/*
 * Checks two system dialogs, the desk options and the list of programs a user can start. Neither
 * test class touches the real surroundings: the options live in members reached through the host's
 * callbacks, and a substitute process starter notes the command instead of running it. The tests
 * press the forms' buttons and then look at these members.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/formexecprogram.h"
#include "common/system/formsysoptions.h"
#include "deskfixture.h"
#include "platform/win/process.h"
#include "testsupport/vcl/press.h"

namespace common {
namespace {

class SystemOptions : public DeskTest {
protected:
    // The callbacks capture this, so the form reads and writes the members below. ReadOptions
    // hands out a copy, which means a change reaches stored_ only through WriteOptions, and
    // writes_ shows how often that happened.
    SystemOptions() {
        stored_.TipAtStart = true;
        stored_.Sound = true;
        stored_.AccountSetFilter = "00";
        host_.ReadOptions = [this] { return stored_; };
        host_.WriteOptions = [this](const TDeskOptions& options) {
            stored_ = options;
            ++writes_;
        };
        host_.ToolBarVisible = [this] { return toolBar_; };
        host_.SetToolBarVisible = [this](bool visible) { toolBar_ = visible; };
    }
    TDeskOptions stored_;
    int writes_ = 0;
    bool toolBar_ = true;
};

TEST_F(SystemOptions, APrefixWithoutAccountSetsIsRefusedAndOkTurnsTheTipOff) {
    TFormSysOptions form(nullptr, host_);
    EXPECT_EQ(form.EditZTH->Text(), "00");
    EXPECT_TRUE(form.CheckBoxToolBar->Checked());
    form.CheckBoxToolBar->Click();
    EXPECT_FALSE(toolBar_);  // at once, before OK

    // '%' is no pattern: it names no account set.
    form.EditZTH->SetText("%");
    testsupport::Press(form.BitBtnOk);
    // Used as a search pattern, "%" would match every account set and be accepted. The refusal
    // shows that it is compared as a plain character.
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "没有发现以%开头的帐套号码。\r重新登录系统时将列出所有帐套。");
    // A refusal empties the field and keeps the form open, and nothing is written, not even the
    // other options.
    EXPECT_EQ(form.EditZTH->Text(), "");
    EXPECT_EQ(form.ModalResult(), vcl::mrNone);
    EXPECT_EQ(writes_, 0);

    form.EditZTH->SetText("00");
    form.CheckBoxSoundHint->SetChecked(true);
    form.CheckBoxYJJSTS->SetChecked(true);
    testsupport::Press(form.BitBtnOk);
    EXPECT_EQ(form.ModalResult(), vcl::mrOk);
    EXPECT_EQ(writes_, 1);
    EXPECT_EQ(stored_.AccountSetFilter, "00");
    EXPECT_TRUE(stored_.SoundHint);
    EXPECT_TRUE(stored_.YJJSTS);
    // The fixture set this to true and the test never touched it, so pressing OK is what turned it
    // off.
    EXPECT_FALSE(stored_.TipAtStart);
}

TEST_F(SystemOptions, AnEmptyPrefixIsStored) {
    TFormSysOptions form(nullptr, host_);
    // An empty prefix passes without the refusal that an unmatched one gets.
    form.EditZTH->SetText("");
    stored_.Sound = false;
    testsupport::Press(form.BitBtnOk);
    EXPECT_EQ(form.ModalResult(), vcl::mrOk);
    EXPECT_EQ(stored_.AccountSetFilter, "");
}

class UserPrograms : public DeskTest {
protected:
    UserPrograms() {
        // Notes the program and then each argument in one flat list. Returning true reports a
        // successful start.
        win::SetProcessStarterForTesting(
            [this](const std::string& program, const std::vector<std::string>& args) {
                started_.push_back(program);
                for (const std::string& arg : args) started_.push_back(arg);
                return true;
            });
    }
    // The starter is set globally and its lambda points into this object, so it must be taken out
    // before the object goes away.
    ~UserPrograms() override { win::SetProcessStarterForTesting(nullptr); }
    std::vector<std::string> started_;
};

TEST_F(UserPrograms, EntriesAreKeptAndTheFirstCannotBeDeleted) {
    TFormExecProgram form(nullptr, 0);
    form.Show();
    EXPECT_EQ(form.ComboBoxWBCX->Text(), "Tavo后台数据管理工具");
    EXPECT_FALSE(form.BitBtnDelete->Enabled());
    for (const char* name : {"计算", "记事"}) {
        testsupport::Press(form.BitBtnNew);
        form.EditName->SetText(name);
        form.EditCommand->SetText(std::string("/usr/bin/") + name);
        testsupport::Press(form.BitBtnSave);
    }
    // The entry present from the start and the two new ones make three; the one saved last is the
    // one selected.
    EXPECT_EQ(form.EntryCount(), 3);
    EXPECT_EQ(form.ComboBoxWBCX->Text(), "记事");
    EXPECT_EQ(form.LabelFile->Caption(), "文件名：/usr/bin/记事");
    EXPECT_TRUE(form.BitBtnDelete->Enabled());
    testsupport::Press(form.BitBtnDelete);  // the last entry: the one before takes its place
    EXPECT_EQ(form.EntryCount(), 2);
    EXPECT_EQ(form.ComboBoxWBCX->Text(), "计算");
    form.Select(0);
    EXPECT_FALSE(form.BitBtnDelete->Enabled());
}

TEST_F(UserPrograms, AChosenCommandStartsAsAProgramAfterAConfirmation) {
    // RunUserProgram opens its own form and returns only after it has closed. The steps in the
    // form and the answer to the confirmation must therefore both be in place before the call.
    auto choose = [this](const char* command, vcl::TModalResult answer) {
        dialogs_.OnModal("FormExecProgram", [command](vcl::TCustomForm& f) {
            auto& form = static_cast<TFormExecProgram&>(f);
            testsupport::Press(form.BitBtnNew);
            form.EditName->SetText("工具");
            form.EditCommand->SetText(command);
            testsupport::Press(form.BitBtnSave);
            testsupport::Press(form.BitBtnRun);
        });
        dialogs_.Answer(answer);
        RunUserProgram(0);
    };
    // Answered with No, the command must not reach the starter at all.
    choose("  /bin/echo a;rm -rf ~ \"b c\"  ", vcl::mrNo);
    EXPECT_TRUE(started_.empty());
    choose("  /bin/echo a;rm -rf ~ \"b c\"  ", vcl::mrYes);
    // The blanks around the command are gone, while the text between them is shown as typed.
    EXPECT_EQ(dialogs_.Messages().back().Text, "确定运行程序/bin/echo a;rm -rf ~ \"b c\"吗？");
    // The words are arguments of the program; nothing is read as shell syntax.
    EXPECT_EQ(started_, (std::vector<std::string>{"/bin/echo", "a;rm", "-rf", "~", "b c"}));
}

}  // namespace
}  // namespace common
