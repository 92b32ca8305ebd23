/*
 * Drives the group reports through the main form's menu and checks their grids, printed text and
 * told messages. A test starts with Login, which fills the tables and then logs in; where a report
 * asks conditions first, an answer is registered in dialogs_ before the menu click, because that
 * click runs the dialog. The report window is then found by its name, read or refreshed, and
 * closed. Company figures are 1, 2 and 3 times those of 01, so a group total is six times the
 * figure of 01. The lost-link test also stops and restarts server_, and logs in anew after each
 * restart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assetdesk/reports/forms/formgstj.h"
#include "assetdesk/reports/forms/formjtgdzcmxylb.h"
#include "assetdesk/reports/forms/formjtgslbhztjb.h"
#include "assetdesk/reports/forms/formjtgslbhztjbtj.h"
#include "assetdesk/reports/forms/formjtgssyzkhztjbtj.h"
#include "assetdesk/reports/forms/formjtgszjfshztjbtj.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/tests/assetdeskfixture.h"
#include "assetdesk/tests/reportwindowhelpers.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "common/session/linkfailure.h"
#include "common/systemerror.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/pictures.h"

namespace assetdesk::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// The group reports from the group menu over a group set of three companies in March 2001:
// 01 总公司, 02 分公司 and 0201 分厂, each with a building Y01 (category 01 房屋, 100000 x k with
// 10000 x k depreciated, 100 x k in March) and a machine Y02 (category 02, named 机器 but 设备 by
// 02; 50000 x k bought on 5 March through 1001 直接购入, 50 x k in March), k = 1, 2, 3; both in use
// (1001 在用).
class GroupWindows : public AssetDeskFixture {
protected:
    // Hides the base fixture's Login: the tables are rewritten first, then the login runs on them,
    // then the rights are granted in the session. The old rows go first so that the totals hold
    // these three companies alone. A test that alters the data does so after this call, since the
    // call would wipe it.
    TMainForm& Login() {
        Sql("delete FA_Kp\ndelete FA_Bdd\ndelete FA_Zjfp\ndelete FA_Gdlb\ndelete FA_Syzk\n"
            "delete FA_Zjfs\ndelete PubGszl\nupdate GL_ZTCS set ztlb='G'\n"
            "update FA_rq set rq='20010301', zjpz='0'");
        // k scales the money of a company. The factors add up to 6, so 150000 of original value
        // per k gives 900000 for the group, and a company left out or counted twice shows in the
        // total.
        const struct {
            const char *code, *name;
            int k;
        } companies[] = {{"01", "总公司", 1}, {"02", "分公司", 2}, {"0201", "分厂", 3}};
        // Codes of categories, states, methods and cards repeat in the three companies, so gsdm
        // has to be part of each row; a report that joined on the code alone would multiply the
        // figures.
        for (const auto& c : companies) {
            const std::string g = std::string("'") + c.code + "', ";
            const std::string k = std::to_string(c.k);
            // Category 02 has another name in company 02. A list by company must show that
            // company's own name (02设备 in Njtflzj), while a list by category must still gather all
            // three companies in one row (02机器 in Njtlbtj). Method 2 gets no change booked to it,
            // and Njtzjtj expects no row for it.
            Sql("insert into PubGszl (gsdm, gsmc) values (" + g + "'" + c.name + "')\n"
                "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (" + g + "'01', '房屋', 2)\n"
                "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (" + g + "'02', '" +
                (c.k == 2 ? "设备" : "机器") + "', 2)\n"
                "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (" + g + "'1', '使用', '1')\n"
                "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (" + g + "'1001', '在用', '1')\n"
                "insert into FA_Zjfs (gsdm, zjdm, zjfs) values (" + g + "'1', '增加')\n"
                "insert into FA_Zjfs (gsdm, zjdm, zjfs) values (" + g + "'1001', '直接购入')\n"
                "insert into FA_Zjfs (gsdm, zjdm, zjfs) values (" + g + "'2', '减少')");
            // Amounts for k = 1: original value, accumulated depreciation and the depreciation of
            // March. The two cards together give company 01 its 150000, 10000 and 150.
            const struct {
                const char *gddm, *lbdm, *gdmc;
                int yz, ljzj, zj;
            } cards[] = {{"Y01", "01", "办公楼", 100000, 10000, 100}, {"Y02", "02", "车床", 50000, 0, 50}};
            // Card numbers start again at 1 in each company, so a number is unique only together
            // with gsdm.
            int kpbh = 0;
            for (const auto& card : cards) {
                const std::string yz = std::to_string(card.yz * c.k);
                // jz is stored equal to yz, even for Y01, which has depreciation. The net value
                // expected of the reports is therefore not the sum of the stored jz: for company
                // 01 it is 150000 - 10000 = 140000, where jz adds up to 150000. The depreciation
                // of March goes to FA_Zjfp, in the column zj03 of the row for 2001.
                Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, "
                    "jczl, jz, yjnx, yynx, yyyf, bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, ksrq, lrrq, "
                    "lrr, bzpz, ysh, yzx, gdsl, gddw, gdgg, zjfs) values (" + g + std::to_string(++kpbh) +
                    ", '" + card.gddm + "', '" + card.lbdm + "', '" +
                    (card.lbdm == std::string("01") ? "房屋" : c.k == 2 ? "设备" : "机器") + "', '" + card.gdmc + "', 2, " + yz +
                    ", " + std::to_string(card.ljzj * c.k) + ", 0, 0, " + yz +
                    ", 10, 2, 2, '01', '行政部', '01', '行政部', '1001', '在用', '20010201', "
                    "'20010201', '李', '2', '1', '0', 1, '台', 'G1', '直接购入')\n"
                    "insert into FA_Zjfp (gsdm, gddm, kjnd, zj03, zjl03) values (" + g + "'" +
                    card.gddm + "', '2001', " + std::to_string(card.zj * c.k) + ", 0.01)");
            }
            // The purchase of Y02, from 0 to 50000 x k, is the one change of each company. bmyy
            // holds the method's name and not its code, so the change report has to get from 直接购入
            // to 1001 and from there to its first level, 1. Y01 has no change row and so must not
            // appear among the additions.
            Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
                "ysh) values (" + g + std::to_string(c.k) + ", 'Y02', '1', '0', '" +
                std::to_string(50000 * c.k) + "', '直接购入', '20010305', 'x', '0', '1')");
        }
        // The qualified name is needed, as the method declared here hides the base's overloads.
        // The rights are set after it because they belong to the session, not to the tables filled
        // above.
        TMainForm& main = AssetDeskFixture::Login(Admin);
        for (const char* right : {"(固资)公司汇总分类折旧表_查询", "(固资)公司汇总使用状况表_查询",
                                  "(固资)集团公司类别统计表_查询", "(固资)集团公司使用状况表_查询",
                                  "(固资)集团公司增减方式表_查询"})
            Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex(right))] = true;
        return main;
    }
};

// One group report: its menu item, its dialog and what to do in it (none for the yearly
// windows, which fill on their refresh), and what its grid holds.
struct TGroupCase {
    // Name of the menu item that opens the report.
    const char* item;
    // Null when the item opens its window without asking; no answer is registered then, and answer
    // is not called.
    const char* dialog;
    std::function<void(vcl::TCustomForm&)> answer;
    const char* window;
    // Stem of the picture and print names, different in each case so that one report does not
    // overwrite another's.
    const char* picture;
    // Null when the grid must already be full once the dialog is through.
    std::function<void(TFormReportBase&)> refresh;
    // Column name with its cells from top to bottom, compared as whole lists: a row too many or
    // too few fails as well as a wrong figure. The texts are as the grid holds them, plain in most
    // windows but already formatted (600,000.00) in N47 and N51.
    std::vector<std::pair<const char*, std::vector<std::string>>> columns;
    std::vector<const char*> printed;
};

// Takes the dialog with the conditions it opened with. The cast to a reference throws if another
// kind of form came up, so a wrong dialog does not pass unnoticed.
void Ok(vcl::TCustomForm& form) {
    dynamic_cast<TFormReportTj&>(form).BitBtnOk->Click();
}
void Refresh(TFormReportBase& report) {
    report.SpeedItemRefresh->Click();
}

TEST_F(GroupWindows, EachGroupReportFromItsMenuItemShowsAndPrintsItsFigures) {
    TMainForm& main = Login();
    // The group menu must be there under ztlb 'G', which Login wrote before logging in; without it
    // none of the items below could be reached by a user.
    ASSERT_TRUE(main.MenuItem("NJTGS").Visible());
    // The totals can be checked by hand: original value 150000 x 6 = 900000, depreciation of March
    // 150 x 6 = 900, accumulated 10000 x 6 = 60000, net 900000 - 60000 = 840000. Additions count
    // the machines alone, 50000 x 6 = 300000.
    const std::vector<TGroupCase> cases = {
        {"N39", "FormGSTj", Ok, "FormJTGSHZYLB", "hz", nullptr,
         {{"Colgsmc", {"01总公司", "02分公司", "0201分厂", "总计"}},
          {"ColTzjyz", {"150000", "300000", "450000", "900000"}},
          {"ColBqzj", {"150", "300", "450", "900"}},
          {"ColLjzj", {"10000", "20000", "30000", "60000"}},
          {"Coljz", {"140000", "280000", "420000", "840000"}}},
         {"[集团公司]汇总统计表", "0201分厂", "900,000.00", "840,000.00"}},
        {"Njtflzj", "FormGSTj", Ok, "FormGshzGdzcFlzjYlb", "flzj", nullptr,
         {{"Colgsmc", {"01总公司", "", "", "02分公司", "", "", "0201分厂", "", "", "总计"}},
          {"ColZclb", {"", "01房屋", "02机器", "", "01房屋", "02设备", "", "01房屋", "02机器", ""}},
          {"ColTzjyz",
           {"150000", "100000", "50000", "300000", "200000", "100000", "450000", "300000",
            "150000", "900000"}}},
         {"[集团公司]分类折旧汇总一览表", "02设备", "900,000.00"}},
        // A company typed by its name alone is found and its own states listed.
        {"Njtsyyl", "FormGSTj",
         [](vcl::TCustomForm& form) {
             auto& dialog = dynamic_cast<TFormGSTj&>(form);
             dialog.ComboEditGsdm->SetText("分公司");
             dialog.SpinEditmonth->SetText("3");
             dialog.BitBtnOk->Click();
             // Read after OK, which turns the name into its code and pads the month 3 to 03. The
             // figures that follow are those of k = 2 only, so the total repeats the company's
             // row.
             EXPECT_EQ(dialog.CompanyCode, "02");
             EXPECT_EQ(dialog.Month, "03");
         },
         "FormGshzGdzcSyzkYlb", "syzk", nullptr,
         {{"Colgsmc", {"02分公司", "", "总计"}},
          {"ColSyzk", {"", "  1001在用", ""}},
          {"ColLjzj", {"20000", "20000", "20000"}}},
         {"[集团公司]使用状况汇总一览表", "02 分公司", "300,000.00"}},
        {"Njtlbtj", "FormJtgsLBhzTjbTj", Ok, "FormJtgsLBhzTjb", "lbhz", nullptr,
         {{"Collbmc", {"01房屋", "", "", "", "02机器", "", "", "", "总计"}},
          {"Colgsmc", {"", "01总公司", "02分公司", "0201分厂", "", "01总公司", "02分公司", "0201分厂", ""}},
          {"Colyz",
           {"600000", "100000", "200000", "300000", "300000", "50000", "100000", "150000",
            "900000"}}},
         {"[集团公司]类别汇总统计表", "全部类别", "900,000.00"}},
        {"Njtsytj", "FormJtgsSyzkHzTjbTj", Ok, "FormJtgsSyzkHzTjb", "syzktj", nullptr,
         {{"ColSyzk", {"  1001在用", "", "", "", "总计"}},
          {"Colgsmc", {"", "01总公司", "02分公司", "0201分厂", ""}},
          {"Colbqzj", {"900", "150", "300", "450", "900"}}},
         {"[集团公司]使用状况汇总统计表", "840,000.00"}},
        {"Njtzjtj", "FormJtgsZjfsHzTjbTj", Ok, "FormJtgsZjfsHzTjb", "zjfs", nullptr,
         {{"ColZjfs", {"1 增加", "  1001 直接购入", "", "", "", "总计"}},
          {"Colgsmc", {"", "", "01总公司", "02分公司", "0201分厂", ""}},
          {"Colzje", {"300000", "300000", "50000", "100000", "150000", "300000"}}},
         {"[集团公司]增减方式汇总统计表", "0201分厂", "300,000.00"}},
        {"N47", nullptr, nullptr, "FormJTGSLBZJ_Y", "lbzjy", Refresh,
         {{"lbdm", {"01", "02", "    合计"}},
          {"lbmc", {"房屋", "机器", ""}},
          {"ncyz", {"0.00", "0.00", "0.00"}},
          {"nmyz", {"600,000.00", "300,000.00", "900,000.00"}},
          {"nmjz", {"540,000.00", "300,000.00", "840,000.00"}}},
         {"[集团公司]类别年度汇总表", "年初值", "840,000.00"}},
        {"N51", nullptr, nullptr, "FormJTGSZJMX_Y", "zjmxy", Refresh,
         {{"gsmc", {"总公司", "分公司", "分厂", "    合计"}},
          {"gdmc", {"车床", "车床", "车床", ""}},
          {"zjsl", {"1", "1", "1", "3"}},
          {"zjyz", {"50,000.00", "100,000.00", "150,000.00", "300,000.00"}}},
         {"[集团公司]固定资产年增减明细表", "本年增加", "300,000.00"}},
        // Shown at the middle of its years; the year 2001 asked again.
        {"N46", nullptr, nullptr, "FormJTGSYZMXYLB", "yzmx",
         [](TFormReportBase& report) {
             // The cell is still 0 before the year is set, which shows that the 2001 figures
             // compared afterwards come from the refresh.
             EXPECT_EQ(report.StringGrid->Cells(5, 3), "0");
             report.SpinEditYear->SetText("2001");
             report.SpeedItemRefresh->Click();
         },
         {{"Colgsmc", {"01 房屋", "02 机器", "        总计"}},
          {"Colgs2", {"200000", "100000", "300000"}},
          {"Colxj1", {"600000", "300000", "900000"}},
          {"Colhj", {"600000", "300000", "900000"}}},
         {"[集团公司]固定资产类别原值明细表", "0201 分厂", "小计", "900,000.00"}},
    };
    for (const TGroupCase& c : cases) {
        SCOPED_TRACE(c.item);
        // Registered before the click, which does not return until the dialog is answered. Holding
        // c by reference is sound for that reason: the answer runs within this turn of the loop.
        if (c.dialog)
            dialogs_.OnModal(c.dialog, [&c](vcl::TCustomForm& form) {
                // The picture is taken before the answer, as OK closes the dialog.
                testsupport::KeepPicture(form, std::string("fa-group-") + c.picture + "-dialog.png");
                c.answer(form);
            });
        main.MenuItem(c.item).Click();
        auto* report = Window<TFormReportBase>(main, c.window);
        // An assertion, because everything below uses the window; the cell checks are
        // expectations, so one wrong column does not hide the others.
        ASSERT_NE(report, nullptr);
        if (c.refresh) c.refresh(*report);
        for (const auto& [column, cells] : c.columns)
            EXPECT_EQ(Column(*report->StringGrid, column), cells) << column;
        // Normal state and fixed bounds give the picture the same size whatever state the window
        // opened in.
        report->SetWindowState(vcl::wsNormal);
        report->SetBounds(0, 0, 1000, 420);
        testsupport::KeepPicture(*report, std::string("fa-group-") + c.picture + ".png");
        const std::string pdf = Printed(*report, std::string("fa-group-") + c.picture + "-print");
        for (const char* text : c.printed) EXPECT_THAT(pdf, HasSubstr(text));
        report->Close();
    }
    // Checked once over all the cases, since a report could show the right cells and still have
    // told a database error.
    EXPECT_THAT(Texts(), ::testing::Not(Contains("后台数据库出错！")));
}

TEST_F(GroupWindows, TheDialogsStayOpenOnNoDataAndOnAFailedCount) {
    TMainForm& main = Login();
    dialogs_.OnModal("FormGSTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGSTj&>(form);
        // Several items share this dialog, so the caption is what tells which report it asks for.
        EXPECT_EQ(dialog.Caption(), "条件--[集团公司使用状况汇总一览表]");
        dialog.ComboEditGsdm->SetText("09");  // no such company
        dialog.BitBtnOk->Click();
        // mrNone means that OK did not end the dialog, which is why the same handler can go on to
        // its next try.
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
        dialog.ComboEditGsdm->SetText("");
        dialog.BitBtnOk->Click();  // the usage states are gone: the count fails
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
        // The dialog must be ended by hand here, since neither OK got through; a cancelled dialog
        // must leave no report window behind.
        dialog.BitBtnCancel->Click();
    });
    // Dropped only after Login, which writes to this table, and before the click, so that the
    // dialog meets the missing table in its count.
    Sql("drop table FA_Syzk");
    main.MenuItem("Njtsyyl").Click();
    // The failure is told with the server's reason, and the dialog stayed.
    EXPECT_THAT(Texts(), Contains(::testing::StartsWith("打开数据库失败！\r")));
    EXPECT_EQ(Window(main, "FormGshzGdzcSyzkYlb"), nullptr);
    // The change methods do not need the dropped table, so the same session can go on with this
    // dialog. A code that is not in FA_Zjfs is refused and can be corrected at once; the one that
    // exists also fills in its name.
    dialogs_.OnModal("FormJtgsZjfsHzTjbTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormJtgsZjfsHzTjbTj&>(form);
        dialog.ComboEditZjdm->SetText("9");
        dialog.BitBtnOk->Click();
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
        dialog.ComboEditZjdm->SetText("1001");
        dialog.BitBtnOk->Click();
        EXPECT_EQ(dialog.LabelZjfs->Caption(), "直接购入");
    });
    main.MenuItem("Njtzjtj").Click();
    EXPECT_THAT(Texts(), Contains("该增减方式不存在，请重新输入。"));
    auto* report = Window<TFormReportBase>(main, "FormJtgsZjfsHzTjb");
    ASSERT_NE(report, nullptr);
    // Asking for 1001 itself leaves out the row of its first level, 1, which the list over all
    // methods has.
    EXPECT_EQ(Column(*report->StringGrid, "ColZjfs"),
              (std::vector<std::string>{"  1001 直接购入", "", "", "", "总计"}));
    report->Close();
}

TEST_F(GroupWindows, TheCategoryStatisticsTakeTheLowerCategoriesOnTheNextRefresh) {
    TMainForm& main = Login();
    // All machines move to 0201, a category below 02, so that 02 keeps no card of its own. The
    // category is added for each company in PubGszl, or the moved cards would name a code their
    // company lacks.
    Sql("update FA_Kp set lbdm='0201' where gddm='Y02'\n"
        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) select gsdm, '0201', '车床', 2 from PubGszl");
    dialogs_.OnModal("FormJtgsLBhzTjbTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormJtgsLBhzTjbTj&>(form);
        dialog.ComboBoxLB->SetItemIndex(2);  // 02 机器: its cards are all of 0201
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("Njtlbtj").Click();
    // Finding nothing is told but does not hold the window back: it opens with an empty list, and
    // the choice can be widened there.
    EXPECT_THAT(Texts(), Contains("选择期间内没有数据。"));
    auto* report = Window<TFormJtgsLBhzTjb>(main, "FormJtgsLBhzTjb");
    ASSERT_NE(report, nullptr);
    report->N6->Click();
    EXPECT_TRUE(report->N6->Checked());
    // Switching N6 changes only the setting; the rows stay as they were until the refresh.
    EXPECT_EQ(report->StringGrid->RowCount(), 2);
    report->SpeedItemRefresh->Click();
    // With the lower categories taken in, 02 gets the cards of 0201: 50000 + 100000 + 150000 =
    // 300000, once in the category's row and once in the total.
    EXPECT_EQ(Column(*report->StringGrid, "Colyz"),
              (std::vector<std::string>{"300000", "50000", "100000", "150000", "300000"}));
    report->Close();
}

// A server that went away under a group report is told as the main window tells a lost link,
// never as a failed count or a database error: under the dialog's count, under the window's
// lists and figures once the dialog is through, and under the window's refresh.
TEST_F(GroupWindows, AServerGoneUnderAGroupReportIsToldAsALostLink) {
    // Two wordings are accepted, as the loss may be met on an open link or on a new attempt to
    // connect. Port() is read at each call, so the address matches the server as last restarted.
    const auto expectToldAsLost = [this] {
        EXPECT_THAT(Texts(), Contains(::testing::AnyOf(common::LinkLostText,
                                                       common::ServerUnreachableText(
                                                           "127.0.0.1:" + std::to_string(Port())))));
        // Looks through every told text, so that a right message does not excuse a wrong one told
        // beside it.
        for (const std::string& text : Texts()) {
            EXPECT_THAT(text, ::testing::Not(HasSubstr("打开数据库失败")));
            EXPECT_THAT(text, ::testing::Not(HasSubstr("后台数据库出错")));
        }
    };
    // The two rounds differ in when the server stops. Before OK, the dialog's count meets the loss
    // and no window may open; after OK, the count has succeeded and the window exists when its own
    // queries fail.
    for (const bool afterOk : {false, true}) {
        SCOPED_TRACE(afterOk ? "after the dialog's OK" : "under the dialog's count");
        // Needed for the second round, as the first leaves the server stopped and Login has to
        // write its tables.
        server_.Restart();
        TMainForm& main = Login();
        dialogs_.OnModal("FormJtgsLBhzTjbTj", [this, afterOk](vcl::TCustomForm& form) {
            if (!afterOk) server_.Stop();
            dynamic_cast<TFormJtgsLBhzTjbTj&>(form).BitBtnOk->Click();
            if (afterOk) server_.Stop();
        });
        main.MenuItem("Njtlbtj").Click();
        EXPECT_EQ(Window(main, "FormJtgsLBhzTjb") != nullptr, afterOk);
        expectToldAsLost();
        if (auto* report = Window(main, "FormJtgsLBhzTjb")) report->Close();
    }

    // Third place for the loss: the yearly window opens without a dialog while the server is up,
    // so the refresh is the first to meet it.
    server_.Restart();
    TMainForm& main = Login();
    main.MenuItem("N47").Click();
    auto* report = Window<TFormReportBase>(main, "FormJTGSLBZJ_Y");
    ASSERT_NE(report, nullptr);
    server_.Stop();
    report->SpeedItemRefresh->Click();
    expectToldAsLost();
    report->Close();
}

// The administrative edition: the summaries by company and by usage state show the original
// values alone, the category depreciation keeps its depreciation columns.
TEST_F(GroupWindows, TheAdministrativeEditionHidesTheDepreciationWhereTheReportSays) {
    TMainForm& main = Login();
    // Set after Login and before the windows are opened, so that they find the administrative kind
    // in the session.
    Session().FszAccountingKind = "0";
    const struct {
        const char *item, *window;
        bool hidden;
    } cases[] = {{"N39", "FormJTGSHZYLB", true},
                 {"Njtsyyl", "FormGshzGdzcSyzkYlb", true},
                 {"Njtflzj", "FormGshzGdzcFlzjYlb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        dialogs_.OnModal("FormGSTj", Ok);
        main.MenuItem(c.item).Click();
        auto* report = Window<TFormReportBase>(main, c.window);
        ASSERT_NE(report, nullptr);
        common::TTHStringGrid& grid = *report->StringGrid;
        // A hidden column reads as width -1. The comparison works both ways: in the category
        // report the same three columns must not be -1.
        for (const char* column : {"ColBqzj", "ColLjzj", "Coljz"})
            EXPECT_EQ(grid.ColWidths(grid.ColumnIndexByName(column)) == -1, c.hidden) << column;
        EXPECT_GT(grid.ColWidths(grid.ColumnIndexByName("ColTzjyz")), 0);
        report->Close();
    }
}

// The group's card detail list: all companies' cards of the category with their sub-codes, one
// of no original value among them and counted, one total row; then a single company's.
TEST_F(GroupWindows, CardDetailListShowsOneCompanyOrAllWithTheirTotal) {
    TMainForm& main = Login();
    // One card loses its value but keeps its quantity, so the two totals part: 900000 - 100000 =
    // 800000 in value, still 6 in number.
    Sql("update FA_Kp set yz=0, jz=0 where gsdm='02' and gddm='Y02'");
    main.MenuItem("N22").Click();
    auto* report = Window<TFormJTGDZCMXYLB>(main, "FormJTGDZCMXYLB");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Caption(), "(集团)固定资产卡片明细一览表");
    EXPECT_EQ(report->ComboBoxgs->Items().Text(), "全部公司\r\n01 总公司\r\n02 分公司\r\n0201 分厂\r\n");
    EXPECT_EQ(report->ComboBoxgs->ItemIndex(), 0);
    EXPECT_FALSE(report->CheckBoxXS->Visible());
    EXPECT_FALSE(report->SpeedItem3->Visible());
    EXPECT_FALSE(report->N3->Visible());
    // The cards all carry department 01, which begins with 0, so the six of them stay in the list.
    report->ComboEditBm->SetText("0");  // a code no table holds: not checked, its sub-codes listed
    report->SpeedItemRefresh->Click();
    // Walks the rows to the end, total row included, and leaves the cursor there; the callers go
    // to Last before reading the total. The company code is trimmed so that padding does not
    // matter, and the total row, having none, begins with the bar.
    const auto listed = [&] {
        std::vector<std::string> out;
        for (report->Rows.First(); !report->Rows.Eof(); report->Rows.Next())
            out.push_back(std::string(base::Trim(report->Rows.FieldByName("gsdm").AsString())) +
                          "|" + report->Rows.FieldByName("gddm").AsString());
        return out;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"01|Y01", "01|Y02", "02|Y01", "02|Y02",
                                                  "0201|Y01", "0201|Y02", "|  合计"}));
    report->Rows.Last();
    EXPECT_DOUBLE_EQ(report->Rows.FieldByName("yz").AsFloat(), 150000 * 6 - 100000);
    EXPECT_DOUBLE_EQ(report->Rows.FieldByName("ljzj").AsFloat(), 10000 * 6);
    EXPECT_DOUBLE_EQ(report->Rows.FieldByName("gdsl").AsFloat(), 6);
    report->SetWindowState(vcl::wsNormal);
    report->SetBounds(0, 0, 1100, 360);
    testsupport::KeepPicture(*report, "fa-report-group-mxylb.png");
    const std::string pdf = Printed(*report, "fa-report-group-mxylb-print");
    for (const char* text : {"（集团）固定资产卡片明细一览表", "公司：全部公司", "期间：", "2001年",
                             "03月", "0201", "800,000.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    // Index 2 is 02 分公司, after the entry for all companies and 01. The department is cleared so
    // that only company and category narrow the list.
    report->ComboBoxgs->SetItemIndex(2);
    report->ComboEditBm->SetText("");
    report->ComboEditLb->SetText("02");
    report->SpeedItemRefresh->Click();
    // What is left is the very card without value, so the total must be 0 in value and 1 in
    // number: the card is counted, not skipped.
    EXPECT_EQ(listed(), (std::vector<std::string>{"02|Y02", "|  合计"}));
    report->Rows.Last();
    EXPECT_DOUBLE_EQ(report->Rows.FieldByName("yz").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(report->Rows.FieldByName("gdsl").AsFloat(), 1);
    report->Close();
}

}  // namespace
}  // namespace assetdesk::testing
