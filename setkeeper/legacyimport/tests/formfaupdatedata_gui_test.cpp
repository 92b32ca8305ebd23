/*
 * Drives the fixed-asset upgrade window with scripted button presses and checks its pages, its log
 * and the rows that reach the account set. Each test passes Upgrade a function that works on the
 * window, while message boxes are answered through dialogs_. Handlers are installed before Upgrade
 * is called, because the questions come up while the start button is still being pressed. The row
 * counts are queried once Upgrade has returned, after the window has been left by its finish or
 * exit button.
 */
#include "setkeeper/legacyimport/formfaupdatedata.h"

#include <gtest/gtest.h>

#include "setkeeper/legacyimport/tests/legacyfolder.h"
#include "setkeeper/legacyimport/tests/targettable.h"
#include "setkeeper/legacyimport/tests/upgradewindowtest.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace setkeeper::legacyimport {
namespace {

// The handlers compare the whole text, carriage returns included. If the window's wording differs,
// the question falls through to their mrNo answer.
constexpr const char* ExistingQuestion =
    "服务器数据库内已存在数据!\r你可能是在重复升级.\r\r是否清空目标数据库?";

// The upgrade command of the main window on a fixed-asset folder, into the set chosen.
class FormFAUpdateDataTest : public UpgradeWindowTest {
protected:
    FormFAUpdateDataTest() : UpgradeWindowTest(FixedAssetFolder()) { Ok("update GL_Ztcs set bmbmfa = '2-2'"); }
    void Upgrade(const std::string& folder, std::function<void(TFormFAUpdateData&)> steps) {
        UpgradeThrough<TFormFAUpdateData>("FormFAUpdateData", TLegacyEntry::FixedAssets, folder, std::move(steps));
    }
};

TEST_F(FormFAUpdateDataTest, StartImportsTheFolderAndShowsItsLogAndProgress) {
    dialogs_.AnswerWith([](const vcl::TDialogMessage& message) {
        // Yes-to-all settles the question for the later tables as well; a message with other
        // wording is declined.
        return message.Text == ExistingQuestion ? vcl::mrYesToAll : vcl::mrNo;
    });
    Upgrade("D:\\OLD\\ZT001", [&](TFormFAUpdateData& form) {
        EXPECT_EQ(form.RxCheckListBox1->Items().Count(), 11);  // the folder's tables, sub/ too
        EXPECT_TRUE(form.BorderIcons().Contains(vcl::biSystemMenu));
        testsupport::KeepPicture(form, "setkeeper-fa-upgrade-ready.png");
        // The import runs inside this press: the checks that follow already see the final log line
        // and the full progress bar.
        testsupport::Press(form.BitBtnStart);
        EXPECT_EQ(form.Notebook1->ActivePage(), "Updating");
        EXPECT_EQ(form.Label6->Caption(), "正在复制的数据库进度:");
        EXPECT_EQ(form.ProgressBarAll->Position(), form.ProgressBarAll->Max());
        auto& log = form.MemoSave->Lines();
        EXPECT_EQ(log[log.Count() - 1], "数据升级结束。");
        EXPECT_TRUE(form.BitBtnFinished->Visible());
        EXPECT_FALSE(form.BitBtnCancel->Visible());
        testsupport::KeepPicture(form, "setkeeper-fa-upgrade-done.png");
        testsupport::Press(form.BitBtnFinished);
    });
    EXPECT_EQ(Scalar("select count(*) from FA_Kp"), "4");
    EXPECT_EQ(Scalar("select count(*) from FA_Bdd"), "7");
}

TEST_F(FormFAUpdateDataTest, AFolderOfAnotherUnitStaysOnTheReadyPage) {
    // ZT009 gets a single date table and nothing that describes its unit, which is what the
    // message expected below complains about.
    WriteLegacyTables(base::paths::DrivesFolder() + "d/OLD", {{"ZT009/F_Rq.dbf", {DateField("rq")}, {}}});
    Upgrade("D:\\OLD\\ZT009", [&](TFormFAUpdateData& form) {
        testsupport::Press(form.BitBtnStart);
        EXPECT_EQ(form.Notebook1->ActivePage(), "ready");
        testsupport::Press(form.BitBtnExit);
    });
    // Fatal, since the next line indexes the first message.
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].Text, "找不到该账套的单位资料,你选择的升级目录不正确！");
}

TEST_F(FormFAUpdateDataTest, StopAsksAndEndsTheRunAtTheEndOfTheStep) {
    bool pressed = false;
    // The handler is installed before the window exists, so it reaches the form through this
    // pointer, which the steps set before pressing start.
    TFormFAUpdateData* window = nullptr;
    dialogs_.AnswerWith([&](const vcl::TDialogMessage& message) {
        // Stop is pressed from inside the answer to the first question, so the request arrives
        // while that step is still under way. The flag limits this to one press; the same question
        // asked again would get mrNo.
        if (message.Text == ExistingQuestion && !pressed) {
            pressed = true;
            testsupport::Press(window->BitBtnCancel);
            // A plain yes, not yes-to-all: the step that asked may replace its rows and run to its
            // end.
            return vcl::mrYes;
        }
        return message.Text == "升级过程被终止，确定终止吗？" ? vcl::mrYes : vcl::mrNo;
    });
    Upgrade("D:\\OLD\\ZT001", [&](TFormFAUpdateData& form) {
        window = &form;
        testsupport::Press(form.BitBtnStart);
        auto& log = form.MemoSave->Lines();
        EXPECT_EQ(log[log.Count() - 1], "升级过程被用户终止。");
        // The first step asking is that of the business dates, which runs to its end.
        EXPECT_EQ(log[log.Count() - 2], "当前日期数据升级完毕.");
        EXPECT_TRUE(form.BitBtnFinished->Visible());
        testsupport::Press(form.BitBtnFinished);
    });
    // Without this the test could pass its other checks without the stop button having been used.
    ASSERT_TRUE(pressed);
    EXPECT_EQ(Scalar("select count(*) from FA_Rq"), "1");
    // The cards come in a later step, which the stopped run does not reach.
    EXPECT_EQ(Scalar("select count(*) from FA_Kp"), "0");
}

}  // namespace
}  // namespace setkeeper::legacyimport
