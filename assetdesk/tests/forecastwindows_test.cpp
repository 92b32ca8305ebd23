/*
 * Runs the depreciation forecast from its menu item through both of its windows, and once without
 * the right to it. Login reduces the books to three equal cards and a business date of 1 March
 * 2001, so the first month that can be forecast is 200104. The handlers act inside the modal
 * windows while the menu click is still running, and what they note is checked after it returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assetdesk/closing/formforecastcalculate.h"
#include "assetdesk/closing/forminputycrq.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/tests/assetdeskfixture.h"
#include "platform/vcl/paintto.h"
#include "testsupport/waitfor.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

// The forecast from the menu: the period dialog refuses a month before the forecast's first,
// then the run window walks the months over the fixture's cards.
class ForecastWindows : public AssetDeskFixture {
protected:
    TMainForm& Login() {
        // The old cards, states and departments go first, so the run meets only the rows inserted
        // here.
        Sql("delete FA_Kp\ndelete FA_Syzk\ndelete PubBmxx where gsdm=' '\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '行政部')\n"
            "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '11', '在用', '1')\n"
            "update FA_rq set rq='20010301', zjpz='0'");
        // i serves as the card number and as the end of the asset code, giving Y01 to Y03, each of
        // value 12000 with nothing depreciated yet.
        for (int i = 1; i <= 3; ++i)
            Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
                "jz, yjnx, yynx, yyyf, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx) "
                "values (' ', " + std::to_string(i) + ", 'Y0" + std::to_string(i) + "', '01', '房屋', "
                "'办公楼', 2, 12000, 0, 0, 0, 12000, 10, 2, 2, '01', '行政部', '11', '在用', "
                "'20000101', '20000101', '李', '2', '1', '0')");
        // The qualified name is needed: this class's Login without parameters hides the one of the
        // base class.
        TMainForm& main = AssetDeskFixture::Login(Admin);
        // The right is set in the running session after the login, not in the database, so a test
        // can take it away again the same way.
        Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex("(固资)折旧预测"))] = true;
        return main;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : dialogs_.Messages()) texts.push_back(message.Text);
        return texts;
    }
    static void Picture(vcl::TCustomForm& form, const std::string& name) {
        // The path is printed so that the picture can be found after the run.
        const std::string file = ::testing::TempDir() + "forecast-" + name + ".png";
        vcl::GrabToPng(form, file);
        std::printf("%s: %s\n", name.c_str(), file.c_str());
    }
};

TEST_F(ForecastWindows, PeriodDialogThenRun) {
    TMainForm& main = Login();
    std::string shownStart;
    dialogs_.OnModal("FormInputYCRQ", [&](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormInputYCRQ&>(form);
        EXPECT_EQ(dialog.Caption(), "输入预测的日期");
        // Year and two-digit month joined: "2001" and "04" give 200104, the month after the
        // business month.
        shownStart = dialog.SpinEdityear->Text() + dialog.SpinEditMonth->Text();
        Picture(dialog, "period");
        dialog.SpinEditMonth->SetText("3");
        dialog.BitBtn1->Click();  // March is the business month: refused
        // The refusal leaves the dialog open with the month entered, now as two digits, so the
        // next try can follow in the same dialog.
        EXPECT_EQ(dialog.SpinEditMonth->Text(), "03");
        dialog.SpinEditMonth->SetText("6");
        dialog.BitBtn1->Click();
    });
    std::string progress;
    dialogs_.OnModal("FormForecastCalculate", [&](vcl::TCustomForm& form) {
        auto& run = dynamic_cast<TFormForecastCalculate&>(form);
        // The start is the dialog's own proposal; the end is the June typed on the second try.
        EXPECT_EQ(run.StartPeriod, "200104");
        EXPECT_EQ(run.EndPeriod, "200106");
        run.FormActivate();  // the offscreen display activates no window; a second call is a no-op
        testsupport::WaitFor([&] {  // the run starts from the message loop
            vcl::Application->ProcessMessages();
            return run.ModalResult() != vcl::mrNone;
        });
        // mrNone here would mean that the wait ended before the run did.
        EXPECT_EQ(run.ModalResult(), vcl::mrOk);
        progress = run.Labelspeed->Caption();
        Picture(run, "run");
        EXPECT_FALSE(run.Cancelled);
    });
    main.MenuItem("NZJYC").Click();
    EXPECT_EQ(shownStart, "200104");
    // Two messages in this order: the reminder about the month's own depreciation, then the
    // refusal of March. June adds none.
    EXPECT_THAT(Texts(), ElementsAre("如果本月没有进行折旧计算，请先进行本月折旧计算。",
                                     "请输入不小于当前业务日期(200103)的预测日期。"));
    EXPECT_EQ(progress, "已完成 100.00%");
    // The books are only read.
    EXPECT_EQ(Rows("select ljzj from FA_Kp where gddm='Y01'"), (std::vector<std::string>{"0.00"}));
}

TEST_F(ForecastWindows, WithoutTheRightNothingOpens) {
    TMainForm& main = Login();
    // Login has just granted the right, so it is withdrawn only afterwards.
    Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex("(固资)折旧预测"))] = false;
    main.MenuItem("NZJYC").Click();
    EXPECT_THAT(Texts(), ElementsAre("对不起，你没有预测折旧计算的权限。"));
    // The login window is the only modal form recorded, so neither the period dialog nor the run
    // window was opened.
    EXPECT_THAT(dialogs_.ModalForms(), ElementsAre("FormLogin"));
}

}  // namespace
}  // namespace assetdesk::testing
