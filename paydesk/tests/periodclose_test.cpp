// The close wizard and its undo opened from the main menu on a logged-in session: the three
// steps with their warnings, the next run written and shown in the status bar, the undo
// giving it back, Cancel at the last step writing nothing, and the right both ask for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/close/formclose_off.h"
#include "paydesk/close/formunclose_off.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/screenfit.h"

namespace paydesk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Seeds three employees into run 2 of March 2001, then drives the close and its undo through menu
// items and button clicks. The modal forms are worked by callbacks, which must be registered with
// dialogs_.OnModal before the menu click, since the form opens and finishes inside that click.
// Tables() takes a snapshot of the wage, month and allocation rows, so comparing two of them shows
// whether anything stayed written. Session() and Panel() give the run and working date as the
// program holds and shows them. The tests log in themselves, because operator and date differ.
class PeriodClose : public PayDeskFixture {
protected:
    void SetUp() override {
        // The last digit of bykl follows the employee (0.31, 0.32, 0.33), so that a value carried
        // into the next run can be traced to its row.
        std::string sql;
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i);
            sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
                   "ffDate, ffcs, jbgz, bykl) values (' ', '2001', '01', '普通工资类别', '01', "
                   "'行政部', '1', '在编', 'Z" + n + "', '职员" + n + "', '20010310', 2, 800, 0.3" +
                   n + ")\n"
                   "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) "
                   "values (' ', '01', '普通工资类别', '01', '行政部', '1', '在编', 'Z" + n +
                   "', '职员', 'ZY')\n";
        }
        Sql(sql);
    }
    void Login(const Operator& who) {
        ScriptLogin(who);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        // Messages of the login are dropped, so the exact lists expected later hold just what the
        // close or its undo says.
        dialogs_.ClearMessages();
    }
    std::vector<std::string> Tables() {
        // The rows of the three tables are joined into one list. Each query has an order by,
        // without which equal tables could compare as different.
        std::vector<std::string> rows;
        for (const char* query : {"select * from GZ_GZ order by ffcs, zydm",
                                  "select * from GZ_Month order by lbdm, jzdate",
                                  "select * from GZ_Gzft order by bmdm"})
            for (const std::string& row : server_.Rows(query)) rows.push_back(row);
        return rows;
    }
    std::string Panel(int index) { return app_->MainForm()->StatusMain->Panels()[index]->Text(); }
};

TEST_F(PeriodClose, TheWizardClosesTheRunInThreeStepsAndTheUndoTakesItBack) {
    Login(Admin);
    // Taken before the wizard opens; the undo has to bring back exactly these rows.
    const std::vector<std::string> first = Tables();
    // Set at the end of the callback. If the form never opened, the checks inside would be skipped
    // silently, and this flag turns that into a failure.
    bool finished = false;
    dialogs_.OnModal("FormClose_Off", [&](vcl::TCustomForm& shown) {
        auto& form = dynamic_cast<TFormClose_Off&>(shown);
        EXPECT_EQ(form.Step(), 1);
        EXPECT_FALSE(form.CheckBoxndjz->Visible());  // March: no year-end close
        EXPECT_FALSE(form.LabelJT->Visible());
        testsupport::Picture start = testsupport::GrabPicture(form, "paydesk-close-start.png");
        EXPECT_EQ(start.Width, form.Width());
        form.BitBtnNext->Click();
        // Nothing of the run was allocated: both checks warn, the wizard moves on.
        EXPECT_THAT(Texts(), ElementsAre("\"行政部\" 没有参加本次发放工资的费用分摊,建议您取消结账。"));
        EXPECT_EQ(form.BitBtnNext->Caption(), "下一步(&N)");
        // The arrow marks the current step: 55 at step 2 and 87 at step 3, so it moves down 32
        // pixels.
        EXPECT_EQ(form.ArrowButtonStep->Top(), 55);
        form.BitBtnNext->Click();
        EXPECT_EQ(form.Step(), 3);
        EXPECT_EQ(form.ArrowButtonStep->Top(), 87);
        EXPECT_EQ(form.StepPrompt->Caption(), "把继承工资项的数据写入下次工资数据表。");
        form.BitBtnNext->Click();
        // The third Next has done the writing, so the wizard can be finished but no longer left
        // through Exit.
        EXPECT_TRUE(form.BitBtnFinish->Visible());
        EXPECT_FALSE(form.BitBtnNext->Visible());
        EXPECT_FALSE(form.BitBtnExit->Visible());
        EXPECT_THAT(form.StepPrompt->Caption(), ::testing::HasSubstr("可使用日期为：2001年03月21日."));
        testsupport::Picture done = testsupport::GrabPicture(form, "paydesk-close-done.png");
        EXPECT_GT(done.InkedPixels(), start.InkedPixels() / 2);
        form.BitBtnFinish->Click();
        finished = true;
    });
    app_->MainForm()->MenuItem("NJZ").Click();
    ASSERT_TRUE(finished);
    // Contains is enough here, because the department's warning from the first step is still in
    // the list.
    EXPECT_THAT(Texts(), Contains("本次发放工资的费用分摊没有编制凭证,建议您取消结账。"));
    // Run 2 becomes run 3, and the working date moves from 20010320 to the following day.
    EXPECT_EQ(Session().gvJZCS, 3);
    EXPECT_EQ(Session().gvYWRQ, "20010321");
    EXPECT_EQ(Panel(1), "20010321");
    EXPECT_EQ(Panel(5), "发放次数:3;工资类别:普通工资类别");
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_GZ where ffcs=3 and ffDate='20010321'"), "3");
    // Z2 had bykl 0.32 in run 2; the close carries it over as sycl of run 3.
    EXPECT_EQ(server_.Scalar("select sycl from GZ_GZ where ffcs=3 and zydm='Z2'"), "0.32");
    EXPECT_EQ(server_.Scalar("select jzcs from GZ_Month where jzdate='20010320'"), "3");

    dialogs_.ClearMessages();
    // The key is the form's name, whose capitals differ from those of the class TFormUnclose_off.
    dialogs_.OnModal("FormUnClose_Off", [&](vcl::TCustomForm& shown) {
        auto& form = dynamic_cast<TFormUnclose_off&>(shown);
        EXPECT_TRUE(form.Labelfjz->Visible());
        EXPECT_FALSE(form.Labeljtgs->Visible());
        form.BitBtnok->Click();
        EXPECT_EQ(form.Label1->Caption(), "反结账成功!");
        EXPECT_FALSE(form.BitBtnexit->Enabled());
        testsupport::KeepPicture(form, "paydesk-unclose-done.png");
        form.BitBtnfinished->Click();
    });
    app_->MainForm()->MenuItem("NUnclose").Click();
    EXPECT_THAT(Texts(), ElementsAre());
    EXPECT_EQ(Tables(), first);
    EXPECT_EQ(Session().gvJZCS, 2);
    EXPECT_EQ(Session().gvYWRQ, "20010301");  // the day after run 1 was closed
    EXPECT_EQ(Panel(5), "发放次数:2;工资类别:普通工资类别");
}

// In December the wizard shows its year-end box below the prompt; the prompt of a finished
// close, five lines with the new date and the advice to log in again, stands whole above it.
TEST_F(PeriodClose, InDecemberTheFinishedPromptAndTheYearEndBoxStandApart) {
    // Login() takes no date, so the login is scripted here with one in December. Closing on the
    // 28th makes the 29th the next date.
    ScriptLogin(Admin, "20011228");
    ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    dialogs_.ClearMessages();
    bool finished = false;
    dialogs_.OnModal("FormClose_Off", [&](vcl::TCustomForm& shown) {
        auto& form = dynamic_cast<TFormClose_Off&>(shown);
        EXPECT_TRUE(form.CheckBoxndjz->Visible());
        EXPECT_THAT(testsupport::Crowded(form), ElementsAre());
        for (int step = 1; step <= 3; ++step) form.BitBtnNext->Click();
        ASSERT_TRUE(form.BitBtnFinish->Visible()) << form.StepPrompt->Caption();
        EXPECT_THAT(form.StepPrompt->Caption(),
                    ::testing::EndsWith("可使用日期为：2001年12月29日.\r\n\r\n如果继续工作，建议你'重新注册'进入。"));
        testsupport::KeepPicture(form, "paydesk-close-december-done.png");
        // Checked a second time because the finished prompt is longer than the one the wizard
        // opened with.
        EXPECT_THAT(testsupport::Crowded(form), ElementsAre());
        form.BitBtnFinish->Click();
        finished = true;
    });
    app_->MainForm()->MenuItem("NJZ").Click();
    EXPECT_TRUE(finished);
}

TEST_F(PeriodClose, CancelAtTheLastStepWritesAndMarksNothing) {
    // The row allocates the department's 2400, which is 3 employees at 800, so the department's
    // warning does not come. With ybpz '0' the warning about the voucher remains.
    Sql("insert into GZ_Gzft (gsdm, lbdm, ftlx, bmdm, lxdm, tqe, yft, ybpz) values "
        "(' ', '01', '工资总额', '01', '1', 2400, '1', '0')");
    Login(Admin);
    const std::vector<std::string> first = Tables();
    dialogs_.OnModal("FormClose_Off", [](vcl::TCustomForm& shown) {
        auto& form = dynamic_cast<TFormClose_Off&>(shown);
        form.BitBtnNext->Click();
        // Two clicks lead to step 3, where nothing is written until Next is pressed once more.
        form.BitBtnNext->Click();
        EXPECT_EQ(form.Step(), 3);
        form.BitBtnExit->Click();
    });
    app_->MainForm()->MenuItem("NJZ").Click();
    EXPECT_THAT(Texts(), ElementsAre("本次发放工资的费用分摊没有编制凭证,建议您取消结账。"));
    EXPECT_EQ(Tables(), first);
    EXPECT_EQ(Session().gvJZCS, 2);
}

TEST_F(PeriodClose, BothAskForTheRightToClose) {
    Login(Clerk);
    for (const char* item : {"NJZ", "NUnclose"}) {
        SCOPED_TRACE(item);
        // Cleared on each round, so the refusal of the second item is not mixed with that of the
        // first.
        dialogs_.ClearMessages();
        app_->MainForm()->MenuItem(item).Click();
        EXPECT_THAT(Texts(), ElementsAre("对不起，您没有结账的权限。"));
    }
    // The list covers both clicks: the right is checked before either form is shown.
    EXPECT_THAT(dialogs_.ModalForms(), ::testing::Not(Contains("FormClose_Off")));
    EXPECT_THAT(dialogs_.ModalForms(), ::testing::Not(Contains("FormUnClose_Off")));
}

}  // namespace
}  // namespace paydesk::testing
