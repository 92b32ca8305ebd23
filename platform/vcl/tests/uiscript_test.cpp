// A script of a user's steps, as the suite's end-to-end runs give one to a program.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/exceptions.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/uiscript.h"
#include "testsupport/tempfolder.h"

namespace vcl {
namespace {

TEST(UiScript, ReadsItsBlocksAndNamesTheLineOfAStepItCannotRead) {
    const auto blocks = ParseUiScript(
        "# a login\n"
        "form FormLogin\n"
        "  set EditName 张 三\r\n"
        "  click ButtonOK\n"
        "\n"
        "idle\n"
        "  answer yes\n"
        "  grab /tmp/x.png\n"
        "  quit\n");
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_FALSE(blocks[0].Idle);
    EXPECT_EQ(blocks[0].Form, "FormLogin");
    ASSERT_EQ(blocks[0].Steps.size(), 2u);
    EXPECT_EQ(blocks[0].Steps[0].Target, "EditName");
    EXPECT_EQ(blocks[0].Steps[0].Text, "张 三");
    EXPECT_TRUE(blocks[1].Idle);
    EXPECT_EQ(blocks[1].Steps.size(), 3u);

    const std::pair<const char*, const char*> wrong[] = {
        {"click ButtonOK\n", "line 1 of the script: a step before any form or idle line"},
        {"form\n", "line 1 of the script: form without a name"},
        {"idle\n\npress F1\n", "line 3 of the script: unknown step \"press\""},
        {"idle\nclick\n", "line 2 of the script: click without its object"},
    };
    for (const auto& [text, told] : wrong) {
        SCOPED_TRACE(text);
        try {
            ParseUiScript(text);
            ADD_FAILURE() << "read";
        } catch (const base::EConvertError& e) {
            EXPECT_EQ(e.Message(), told);
        }
    }
}

TEST(UiScript, FillsAModalFormAndAnswersItsMessagesWhereNobodySits) {
    testsupport::TempFolder folder;
    const std::string file = folder.Path() + "/steps.txt";
    std::ofstream(file) << "form FormAsk\n"
                           "  set EditName 李会计\n"
                           "  answer no\n"
                           "  click ButtonOK\n";
    const auto savedModal = Application->ModalResponder;
    const auto savedMessage = Application->MessageResponder;
    InstallUiScript(file);

    TForm form(nullptr);
    form.SetName("FormAsk");
    auto* edit = new TEdit(&form);
    edit->SetName("EditName");
    edit->SetParent(&form);
    auto* ok = new TButton(&form);
    ok->SetName("ButtonOK");
    ok->SetParent(&form);
    TModalResult asked = mrNone;
    ok->OnClick = [&](TObject*) {
        asked = MessageDlg("存盘吗？", mtConfirmation, mbYesNo, 0);
        form.SetModalResult(mrOk);
    };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(edit->Text(), "李会计");
    EXPECT_EQ(asked, mrNo);
    // The block served its one showing: the next is cancelled.
    EXPECT_EQ(form.ShowModal(), mrCancel);

    Application->ModalResponder = savedModal;
    Application->MessageResponder = savedMessage;
}

}  // namespace
}  // namespace vcl
