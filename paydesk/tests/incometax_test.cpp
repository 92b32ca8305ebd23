// The income-tax list opened from the main menu on a logged-in session: the run's employees
// with their tax and the total, the withholding scope taking in another run, the filter, the
// subtotals, the rate table and the right the list asks for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/tax/formkssetup.h"
#include "paydesk/tax/formsds.h"
#include "paydesk/tax/formsdsfilter.h"
#include "paydesk/tax/formslsetup.h"
#include "paydeskfixture.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// Seeds a rate table and five employees paid in two runs of one month, then opens the tax list by
// way of the login and the main menu. Lines() turns the grid into text, so a test can compare
// whole rows at once.
class IncomeTaxWindow : public PayDeskFixture {
protected:
    void SetUp() override {
        // Three levels of taxable income: up to 500 at 5 %, from 500 at 10 % less 25, from 2000 at
        // 15 % less 125. The NULL upper bound leaves the top level open. The delete leads the
        // batch, so the table holds just these three rows.
        std::string sql =
            "delete GZ_Grsds\n"
            "insert into GZ_Grsds (gsdm, jc, xx, sx, js, fjf, sl, kcs) values (' ', 1, 0, 500, 800, 3200, 5, 0)\n"
            "insert into GZ_Grsds (gsdm, jc, xx, sx, js, fjf, sl, kcs) values (' ', 2, 500, 2000, 800, 3200, 10, 25)\n"
            "insert into GZ_Grsds (gsdm, jc, xx, sx, js, fjf, sl, kcs) values (' ', 3, 2000, NULL, 800, 3200, 15, 125)\n";
        // name, method, pay of run 2, pay of run 1 (the month's earlier run)
        const std::tuple<const char*, const char*, int, int> staff[] = {
            {"张三", "1", 1300, 1000}, {"李四", "1", 3000, 0}, {"王五", "2", 4500, 0},
            {"赵六", "0", 9000, 0},    {"钱七", "1", 800, 0}};
        int i = 0;
        for (const auto& [name, method, second, first] : staff) {
            // The counter moves once per employee, outside the run loop, so both rows of 张三 carry
            // Z1.
            const std::string zydm = "Z" + std::to_string(++i);
            // A run with pay 0 gets its row too, so the five employees stand in both runs although
            // 张三 alone earns in run 1. The dates become 20010311 and 20010312, both in March 2001.
            for (int run : {1, 2})
                sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, jsff, "
                       "ffDate, ffcs, yfhj) values (' ', '2001', '01', '普通工资类别', '01', '1', '在编', '" +
                       zydm + "', '" + name + "', '" + method + "', '2001031" + std::to_string(run) +
                       "', " + std::to_string(run) + ", " + std::to_string(run == 1 ? first : second) + ")\n";
        }
        Sql(sql);
    }
    // Finds the list by its window title among the main form's children. The messages of the start
    // are cleared before the click, so Texts() afterwards holds what the list and its dialogs say.
    TFormSDS& Open(const Operator& who = Admin) {
        ScriptLogin(who);
        EXPECT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        dialogs_.ClearMessages();
        app_->MainForm()->MenuItem("NGTSJS").Click();
        auto* form = dynamic_cast<TFormSDS*>(app_->MainForm()->FindMDIChild("个人所得税表"));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    // Joins column 0 and columns 3 to 8 with bars: name, pay, deduction, taxable amount, rate, the
    // level's fixed reduction, tax. Row 0 is left out, and so are columns 1 and 2, the period and
    // the pay item. A blank row gives six bars.
    static std::vector<std::string> Lines(TFormSDS& form) {
        std::vector<std::string> lines;
        for (int r = 1; r < form.WStringgrid_SDS->RowCount(); ++r) {
            std::string line;
            for (int c : {0, 3, 4, 5, 6, 7, 8}) line += (c ? "|" : "") + form.WStringgrid_SDS->Cells(c, r);
            lines.push_back(line);
        }
        return lines;
    }
};

// Method "1" deducts 800, method "2" 800 + 3200 = 4000. 李四: 3000 - 800 = 2200, and 2200 x 15 % -
// 125 = 205. 王五: 4500 - 4000 = 500, and 500 x 10 % - 25 = 25. With the 25 of 张三 the total is 255.
TEST_F(IncomeTaxWindow, TheRunsTaxAndTheScopeTakingInTheMonthsOtherRun) {
    TFormSDS& form = Open();
    EXPECT_EQ(form.WEditCs->Text(), "2");
    EXPECT_EQ(form.WStringgrid_SDS->Cells(1, 1), "200103");
    EXPECT_EQ(form.WStringgrid_SDS->Cells(2, 1), "应发合计");
    // Taxable 500 falls in the second level; 赵六's method "0" is shown untaxed, 钱七 at the
    // deduction with tax 0.
    EXPECT_THAT(Lines(form), ElementsAre("张三|1300|800|500|10|25|25", "李四|3000|800|2200|15|125|205",
                                         "王五|4500|4000|500|10|25|25", "赵六|9000|0|0|5|0|0",
                                         "钱七|800|800|0|5|0|0", "合计(5人)|18600||3200|||255"));
    EXPECT_EQ(form.LabelRS->Caption(), "职员人数：5 人");
    testsupport::Picture picture = testsupport::GrabPicture(form, "paydesk-incometax.png");
    // The title stands inked in its panel, the grid's rows below it.
    const auto inked = [&](int left, int top, int right, int bottom) {
        // The rectangle's pixels go into a picture of their own so that its ink is counted alone.
        // Right and bottom are cut to the picture; left and top must already lie inside it.
        testsupport::Picture part;
        for (int y = top; y < bottom && y < picture.Height; ++y)
            for (int x = left; x < right && x < picture.Width; ++x)
                part.Pixels.push_back(picture.Pixels[static_cast<std::size_t>(y * picture.Width + x)]);
        return part.InkedPixels();
    };
    // The picture holds the frame: the client area lies at its bottom, centred across.
    const int titleLeft = (picture.Width - form.ClientWidth()) / 2 + form.PanelDraw1->Left() +
                          form.LabelTitle->Left();
    const int titleTop = picture.Height - form.ClientHeight() + form.PanelDraw1->Top() +
                         form.LabelTitle->Top();
    EXPECT_GT(inked(titleLeft, titleTop, titleLeft + form.LabelTitle->Width(),
                    titleTop + form.LabelTitle->Height()), 100);
    EXPECT_GT(picture.InkedPixels(), 2000);

    // The pay total falls by 9000 + 800, from 18600 to 8800, while taxable amount and tax stay the
    // same.
    form.CheckBoxShow->Click();  // the untaxed go
    EXPECT_THAT(Lines(form), ElementsAre("张三|1300|800|500|10|25|25", "李四|3000|800|2200|15|125|205",
                                         "王五|4500|4000|500|10|25|25", "合计(3人)|8800||3200|||255"));

    // Set inside the script and asserted after the click; without it, a dialog that did not open
    // would skip its checks unnoticed.
    bool shown = false;
    dialogs_.OnModal("FormKSsetup", [&](vcl::TCustomForm& dialog) {
        auto& scope = dynamic_cast<TFormKSsetup&>(dialog);
        EXPECT_EQ(scope.Caller(), "FormSDS");
        EXPECT_EQ(scope.ComboBoxGZX->Text(), "应发合计");
        EXPECT_EQ(scope.Label_KS->Caption(), "允许代扣税：是");
        // Both runs already stand on the selected side, so OK alone widens the list from run 2 to
        // the whole month.
        EXPECT_EQ(scope.ListBox_Sel->Items().ToVector(),
                  (std::vector<std::string>{"2001年第1次工资发放", "2001年第2次工资发放"}));
        testsupport::KeepPicture(scope, "paydesk-taxscope.png");
        scope.Button_OK->Click();
        shown = true;
    });
    form.SpeedItem("Speed_KS").Click();
    ASSERT_TRUE(shown);
    EXPECT_THAT(form.TaxRuns, ElementsAre("1", "2"));
    // The runs are added before the tax is worked out: 1000 + 1300 - 800 = 1500, and 1500 x 10 % -
    // 25 = 125. Taxed apart they would give 10 + 25.
    EXPECT_EQ(Lines(form).front(), "张三|2300|800|1500|10|25|125");

    // Every run moved out: nothing to list.
    dialogs_.OnModal("FormKSsetup", [&](vcl::TCustomForm& dialog) {
        auto& scope = dynamic_cast<TFormKSsetup&>(dialog);
        scope.SpeedButton_AlltoAll->Click();
        EXPECT_EQ(scope.ListBox_All->Items().Count(), 2);
        scope.Button_OK->Click();
    });
    form.SpeedItem("Speed_KS").Click();
    // An empty scope stays empty and does not fall back to run 2; the grid keeps one blank row
    // below row 0.
    EXPECT_TRUE(form.TaxRuns.empty());
    EXPECT_THAT(Lines(form), ElementsAre("||||||"));
}

TEST_F(IncomeTaxWindow, TheFilterAndTheRateSubtotals) {
    TFormSDS& form = Open();
    dialogs_.OnModal("FormSDSFilter", [&](vcl::TCustomForm& dialog) {
        auto& filter = dynamic_cast<TFormSDSFilter&>(dialog);
        EXPECT_EQ(filter.ComboBoxXM[0]->Text(), "税率");
        filter.WEditSZ[0]->SetText("1 or 1=1");
        filter.ButtonOK->Click();  // no number: refused, the dialog stays
        EXPECT_THAT(Texts(), ElementsAre("税率必须是数字。"));
        filter.WEditSZ[0]->SetText("10");
        filter.ButtonOK->Click();
    });
    form.SpeedItem("SpeedItemFilter").Click();
    // Built from the accepted 10; nothing of the refused text is left in it.
    EXPECT_EQ(form.Filter.rateCondition, "(sl=10)");
    EXPECT_THAT(Lines(form), ElementsAre("张三|1300|800|500|10|25|25", "王五|4500|4000|500|10|25|25",
                                         "合计(2人)|5800||1000|||50"));
    form.SpeedItem("SpeedItemUnFilter").Click();
    // Five employees and the total.
    EXPECT_EQ(Lines(form).size(), 6u);

    // CheckBoxShow is left alone here, so the untaxed 赵六 and 钱七 are listed and form the group at
    // rate 5.
    form.CheckBoxSLSUM->Click();
    std::vector<std::string> firsts;
    for (const std::string& line : Lines(form)) firsts.push_back(line.substr(0, line.find('|')));
    // Rates in text order, descending: "5" before "15" before "10".
    EXPECT_THAT(firsts, ElementsAre("赵六", "钱七", "小计(2人)", "李四", "小计(1人)", "张三", "王五",
                                    "小计(2人)", "合计(5人)"));
    // The sums match the plain list, but the tax now has two decimals: 255.00 instead of 255.
    EXPECT_EQ(Lines(form).back(), "合计(5人)|18600||3200|||255.00");

    dialogs_.OnModal("FormSLsetup", [](vcl::TCustomForm& dialog) {
        auto& rates = dynamic_cast<TFormSLsetup&>(dialog);
        EXPECT_EQ(rates.StringGridSL->RowCount(), 4);
        EXPECT_EQ(rates.StringGridSL->Cells(2, 3), "");  // the open top level
        EXPECT_EQ(rates.StringGridSL->Cells(4, 3), "125.00");
        rates.BitBtnExit->Click();
    });
    form.SpeedItem("Speed_SL").Click();
}

TEST_F(IncomeTaxWindow, TheListAsksForTheRightToComputeTheTax) {
    // Open() expects the window to appear, so the clerk's way to the menu is written out. With the
    // start's messages cleared, the exact match proves that the refusal is the one message shown.
    ScriptLogin(Clerk);
    ASSERT_TRUE(app_->Start());
    dialogs_.ClearMessages();
    app_->MainForm()->MenuItem("NGTSJS").Click();
    EXPECT_THAT(Texts(), ElementsAre("对不起，您无权进入个人所得税计算"));
    EXPECT_EQ(app_->MainForm()->FindMDIChild("个人所得税表"), nullptr);
}

}  // namespace
}  // namespace paydesk::testing
