/*
 * Checks the dialog for unexpected errors and the error file it leaves behind. Each test runs with
 * a fixed clock, so the date line of a record is known in advance, and with scripted dialogs that
 * act while the form is modal. Leaving by OK appends the error text, a remark if one applies, and
 * the date; ending the program or closing the dialog writes nothing. The file is read back byte by
 * byte, since its encoding and line ends matter too.
 */
#include "common/systemerror.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/vcl/application.h"
#include "platform/vcl/screen.h"
#include "testsupport/clock.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common {
namespace {

// A TDateTime counts days from 30 December 1899, and the fraction is the time of day. Day 37250 is
// 25 December 2001, and 18:05:09 is 65109 seconds, about 0.7536 of a day.
constexpr base::TDateTime Christmas2001Evening = 37250 + (18 * 3600 + 5 * 60 + 9) / 86400.0;
const std::string DateLine = "2001-12-25 18:05:09\r\n";

// Binary mode keeps the carriage returns as they were written. If there is no file, the result is
// an empty string.
std::string ErrorFileBytes() {
    std::ifstream in(base::paths::ErrorFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SystemError : public testsupport::TempFolderTest {
protected:
    testsupport::FixedClock clock{Christmas2001Evening};
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(SystemError, TheDetailsFoldOutOnceWithTheText) {
    TFormSERR form(nullptr);
    form.SetErrorText("除数为零\r\n卡片 000123");
    EXPECT_EQ(form.Caption(), "系统错误");
    EXPECT_EQ(form.Label1->Caption(), "程序运行过程中，发现意外错误。");
    EXPECT_TRUE(form.ButtonOK->Default());
    EXPECT_EQ(form.ButtonOK->Caption(), "确定(&O)");
    EXPECT_EQ(form.ButtonTerminate->Caption(), "结束程序(&F)");
    EXPECT_EQ(form.GroupBoxDetail->Caption(), " 详细信息(&D) ");
    dialogs.OnModal(form, [&] {
        EXPECT_FALSE(form.GroupBoxDetail->Visible());
        EXPECT_EQ(form.ClientHeight(), TFormSERR::FoldedHeight);
        const testsupport::Picture folded = testsupport::GrabPicture(form, "systemerror_folded.png");
        form.ButtonDetail->Click();
        EXPECT_TRUE(form.GroupBoxDetail->Visible());
        // The button is disabled after the first click, so the details can't unfold twice and add
        // their height again.
        EXPECT_FALSE(form.ButtonDetail->Enabled());
        EXPECT_EQ(form.ClientHeight(), TFormSERR::FoldedHeight + TFormSERR::DetailHeight);
        EXPECT_TRUE(form.MemoDetail->ReadOnly());
        // The next line reads the second entry, so a wrong count has to stop here.
        ASSERT_EQ(form.MemoDetail->Lines().Count(), 2);
        EXPECT_EQ(form.MemoDetail->Lines()[1], "卡片 000123");
        const testsupport::Picture open = testsupport::GrabPicture(form, "systemerror_details.png");
        // The details group adds its height and its ink (the frame, the text, the remark).
        EXPECT_EQ(open.Height - folded.Height, TFormSERR::DetailHeight);
        EXPECT_GT(open.InkedPixels(), folded.InkedPixels() + 200);
        form.ButtonOK->Click();
    });
    EXPECT_EQ(form.ShowModal(), vcl::mrOk);
}

TEST_F(SystemError, OkAppendsTheRecordAndTheRemarkOnlyWhenTheDetailsWereShown) {
    // The text has no line end after its last line, and the record supplies one. A remark keeps
    // its outer blanks, but one made only of blanks is left out, and 300 characters are cut to
    // 256.
    const struct {
        const char* what;
        bool details;
        std::string remark;
        std::string expected;  // before the date line
    } cases[] = {
        {"details hidden", false, "看不见", "一\r\n二\r\n三\r\n"},
        {"details shown", true, " 打印时 ", "一\r\n二\r\n三\r\n 打印时 \r\n"},
        {"blank remark", true, "   ", "一\r\n二\r\n三\r\n"},
        {"long remark", true, std::string(300, 'r'), "一\r\n二\r\n三\r\n" + std::string(256, 'r') + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // OK appends to the file, so without this a case would also find the records of the cases
        // before it.
        std::filesystem::remove(base::paths::ErrorFile());
        TFormSERR form(nullptr);
        form.SetErrorText("一\r\n二\r\n三");
        dialogs.OnModal(form, [&] {
            if (c.details) form.ButtonDetail->Click();
            // The remark is filled in even while the details are hidden; the first case shows that
            // it is then ignored.
            form.EditRemark->SetText(c.remark);
            form.ButtonOK->Click();
        });
        EXPECT_EQ(form.ShowModal(), vcl::mrOk);
        // The record is stored in GBK. The date line is plain ASCII, which has the same bytes in
        // GBK, and needs no conversion.
        EXPECT_EQ(ErrorFileBytes(), base::Utf8ToGbk(c.expected) + DateLine);
    }
    // Only the user may write the file.
    struct stat status {};
    ASSERT_EQ(stat(base::paths::ErrorFile().c_str(), &status), 0);
    // The mask drops the bits for the file type; 0600 lets the owner read and write and gives
    // nobody else access.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(SystemError, TerminateEndsTheProgramWithoutARecordAndClosingWritesNothing) {
    int handled = 0;
    // A handler is installed first so that the test can see the form remove it.
    vcl::Application->OnException = [&](vcl::TObject*, const base::Exception&) { ++handled; };
    int terminated = 0;
    TFormSERR form(nullptr);
    form.SetErrorText("lost");
    // Stands in for the real end of the program, which would take the test down with it.
    form.Terminate = [&] { ++terminated; };
    dialogs.OnModal(form, [&] { form.ButtonTerminate->Click(); });
    EXPECT_EQ(form.ShowModal(), vcl::mrAbort);
    EXPECT_EQ(terminated, 1);
    // No second error dialog can appear.
    EXPECT_FALSE(vcl::Application->OnException);

    TFormSERR closed(nullptr);
    closed.SetErrorText("closed");
    dialogs.OnModal(closed, [&] { closed.Close(); });
    closed.ShowModal();
    EXPECT_FALSE(std::filesystem::exists(base::paths::ErrorFile()));
    EXPECT_EQ(handled, 0);
}

TEST_F(SystemError, ShowSystemErrorShowsTheTextAndTheDialogGoesAway) {
    // ShowSystemError creates the form itself, so it can only be reached by name. The cast to a
    // reference throws if a form of another type bears that name.
    dialogs.OnModal("FormSERR", [](vcl::TCustomForm& form) {
        auto& serr = dynamic_cast<TFormSERR&>(form);
        EXPECT_EQ(serr.ErrorText(), "卡片读取失败");
        EXPECT_EQ(serr.MemoDetail->Text(), "卡片读取失败");
        serr.ButtonOK->Click();
    });
    EXPECT_EQ(ShowSystemError("卡片读取失败"), vcl::mrOk);
    EXPECT_EQ(dialogs.ModalForms(), std::vector<std::string>{"FormSERR"});
    // The form must be destroyed by the time the call returns, not merely hidden.
    EXPECT_EQ(vcl::Screen->FindForm("FormSERR"), nullptr);
    EXPECT_EQ(ErrorFileBytes(), base::Utf8ToGbk("卡片读取失败\r\n") + DateLine);
}

}  // namespace
}  // namespace common
