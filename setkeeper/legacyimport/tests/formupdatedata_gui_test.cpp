/*
 * Presses the buttons of the ledger upgrade window and checks the page shown, the log, the
 * progress and the rows stored. The fixture writes the legacy folder, points the target at the
 * test set and builds the form directly, without going through the main window. Message boxes are
 * answered by handlers in dialogs_, which each test installs before pressing start, because the
 * import and its questions run within that press.
 */
#include "setkeeper/legacyimport/formupdatedata.h"

#include <gtest/gtest.h>

#include "platform/base/paths.h"
#include "setkeeper/legacyimport/tests/legacyfolder.h"
#include "setkeeper/legacyimport/tests/targettable.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/press.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper::legacyimport {
namespace {

// Compared as a whole by the handlers, so the text and its carriage returns must match the
// window's exactly.
constexpr const char* ExistingQuestion =
    "服务器数据库内已存在数据!\r你可能是在重复升级.\r\r是否清空目标数据库?";

class FormUpdateDataTest : public testsupport::TempAccountSetTest {
protected:
    // The tables must be on disk and the target connected to the test set before the form is built
    // and given its folder.
    FormUpdateDataTest() {
        WriteLegacyTables(base::paths::DrivesFolder() + "d/OLD", TwoCompanies());
        PointAtTestSet(target_);
        form_ = std::make_unique<TFormUpdateData>(nullptr, target_, true);
        form_->SetLegacyFolder("D:\\OLD\\001\\");
    }

    bde::TDatabase target_;
    testsupport::ScriptedDialogs dialogs_;
    // Declared last and so destroyed first, while the database and the dialogs it was used with
    // still exist.
    std::unique_ptr<TFormUpdateData> form_;
};

TEST_F(FormUpdateDataTest, StartRunsTheImportAndShowsItsLogAndProgress) {
    EXPECT_EQ(form_->RxCheckListBox1->Items().Count(), 48);  // every table of 001
    dialogs_.AnswerWith([](const vcl::TDialogMessage& message) {
        return message.Text == ExistingQuestion ? vcl::mrYesToAll : vcl::mrNo;
    });
    testsupport::Press(form_->BitBtnStart);
    EXPECT_EQ(form_->Notebook1->ActivePage(), "Updating");
    // One message in all: yes-to-all at the first table holding rows keeps the later ones from
    // asking.
    ASSERT_EQ(dialogs_.Messages().size(), 1u) << dialogs_.Messages().back().Text;
    EXPECT_EQ(form_->ProgressBarAll->Position(), form_->ProgressBarAll->Max());
    EXPECT_EQ(form_->MemoSave->Lines()[form_->MemoSave->Lines().Count() - 1], "数据升级结束。");
    EXPECT_TRUE(form_->BitBtnFinished->Visible());
    EXPECT_FALSE(form_->BitBtnCancel->Visible());
    EXPECT_EQ(Scalar("select count(*) from GL_Pznr"), "12");
}

TEST_F(FormUpdateDataTest, StopAsksAndEndsTheRunAtTheEndOfTheSection) {
    bool pressed = false;
    dialogs_.AnswerWith([&](const vcl::TDialogMessage& message) {
        // The stop button is pressed while the section waits for its answer, and once only. Its
        // confirmation is answered by the last line of this handler, and the plain yes then lets
        // the section carry on.
        if (message.Text == ExistingQuestion && !pressed) {
            pressed = true;
            testsupport::Press(form_->BitBtnCancel);
            return vcl::mrYes;
        }
        return message.Text == "升级过程被终止，确定终止吗？" ? vcl::mrYes : vcl::mrNo;
    });
    testsupport::Press(form_->BitBtnStart);
    ASSERT_TRUE(pressed);
    auto& log = form_->MemoSave->Lines();
    EXPECT_EQ(log[log.Count() - 1], "升级过程被用户终止。");
    // The first target holding rows is the set's own periods: that section runs to its end.
    EXPECT_EQ(log[log.Count() - 2], "会计期间升级完毕.");
    // All 24 periods, twelve for each of two years, show that the section was not cut short; the
    // empty PubKszl shows that a later one did not start.
    EXPECT_EQ(Scalar("select count(*) from PubKjqj"), "24");
    EXPECT_EQ(Scalar("select count(*) from PubKszl"), "0");
    EXPECT_TRUE(form_->BitBtnFinished->Visible());
}

}  // namespace
}  // namespace setkeeper::legacyimport
