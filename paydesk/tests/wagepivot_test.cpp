// The wage pivot from the main menu over a year of pay runs: the grouping dialog chooses the
// items, the pivot shows the open run's sums, counts and averages worked out here from the
// rows the test wrote, its buttons move the items between rows and columns, and the chart is
// drawn, saved as a picture and a drawing that are read back, and printed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/print/tests/printfixture.h"
#include "paydesk/reportforms/formsql.h"
#include "paydesk/reportforms/formtsb.h"
#include "paydesk/reportforms/formtsfxt.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/graphics.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

struct Pay {
    const char *zydm, *bmmc, *lxmc;
    double jbgz, jj;
};
// The open pay run 2 of 2001; the other runs of the year must not count.
const Pay Staff[] = {{"Z01", "总部", "在编", 1000, 100},  {"Z02", "财务科", "聘用", 1100.5, 0},
                     {"Z03", "财务科", "在编", 1200, 50}, {"Z04", "车间", "在编", 1300.25, 80},
                     {"Z05", "车间", "在编", 900, 20}};
constexpr int OpenRun = 2;

std::string Money(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

class WagePivot : public PayDeskFixture {
protected:
    void SetUp() override {
        std::string sql = "update GZ_Ysgzx set name = '奖 金]' where FieldName = 'jj' and lbdm = '01'\n";
        for (int run = 1; run <= 12; ++run)
            for (const Pay& p : Staff)
                sql += std::string("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
                                   "ffDate, ffcs, jbgz, jj) values (' ', '2001', '01', '普通工资类别', '01', '") +
                       p.bmmc + "', '1', '" + p.lxmc + "', '" + p.zydm + "', '职员', '20010310', " +
                       std::to_string(run) + ", " + std::to_string(p.jbgz * (run == OpenRun ? 1 : 3)) + ", " +
                       std::to_string(p.jj) + ")\n";
        Sql(sql);
    }

    // The sum and count of jbgz and the sum of jj over the open run's rows `take` takes.
    struct Figures {
        double jbgz = 0, jj = 0;
        int people = 0;
    };
    static Figures Of(const std::function<bool(const Pay&)>& take) {
        Figures f;
        for (const Pay& p : Staff)
            if (take(p)) {
                f.jbgz += p.jbgz;
                f.jj += p.jj;
                ++f.people;
            }
        return f;
    }

    // The dialog answered: 部门名称 and 职员类型 chosen together, the average of 基本工资 and
    // the sum of 奖金.
    void AnswerGrouping() {
        dialogs_.OnModal("FormSQL", [](vcl::TCustomForm& f) {
            auto& d = dynamic_cast<TFormSQL&>(f);
            const auto at = [&](const std::string& field) {
                for (int i = 0; i < d.ListBox1->Items().Count(); ++i)
                    if (d.ListBox1->Items().Strings(i).starts_with(field + " ")) return i;
                return -1;
            };
            EXPECT_FALSE(d.BitBtnOk->Enabled());
            d.ListBox1->SimulateSelect(at("bmmc"));
            d.ListBox1->SimulateSelect(at("lxmc"), {vcl::ssCtrl});
            d.ButtonAdd->Click();
            // Taken from the bottom up: 职员类型 lies below 部门名称 in the list.
            EXPECT_THAT(d.Grouping(), ::testing::ElementsAre(reports::TPivotItem{"lxmc", "职员类型"},
                                                             reports::TPivotItem{"bmmc", "部门名称"}));
            d.ListBox1->ClearSelection();
            d.ListBox1->SetItemIndex(at("jbgz"));
            vcl::RequireTyped<vcl::TMenuItem>(d, "MenuAverage").Click();
            d.ListBox1->SetItemIndex(at("jj"));
            vcl::RequireTyped<vcl::TMenuItem>(d, "MenuSum").Click();
            EXPECT_EQ(d.ListBox3->Items().Count(), 3);
            EXPECT_EQ(d.ListBox3->Items().Strings(1), "COUNT(jbgz) 基本工资数量");
            // Taking the count back returns the item once, the sum as well adds it no second time.
            d.ListBox3->SetItemIndex(1);
            d.ButtonRemoveStatistic->Click();
            d.ListBox3->SetItemIndex(0);
            d.ButtonRemoveStatistic->Click();
            int times = 0;
            for (int i = 0; i < d.ListBox1->Items().Count(); ++i) times += d.ListBox1->Items().Strings(i) == "jbgz 基本工资";
            EXPECT_EQ(times, 1);
            d.ListBox1->SetItemIndex(at("jbgz"));
            vcl::RequireTyped<vcl::TMenuItem>(d, "MenuAverage").Click();
            EXPECT_TRUE(d.BitBtnOk->Enabled());
            testsupport::KeepPicture(d, "paydesk-pivot-grouping.png");
            d.BitBtnOk->Click();
        });
    }

    // The grid's cells by the texts of the fixed column (or columns) and header row.
    static std::string Cell(common::TDecisionGrid& grid, const std::string& row, const std::string& column) {
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            std::string key;
            for (int c = 0; c < grid.FixedCols(); ++c)
                if (!grid.Cells(c, r).empty()) key += (key.empty() ? "" : "/") + grid.Cells(c, r);
            if (key != row) continue;
            for (int c = grid.FixedCols(); c < grid.ColCount(); ++c) {
                std::string head;
                for (int h = 0; h < grid.FixedRows(); ++h)
                    if (!grid.Cells(c, h).empty()) head += (head.empty() ? "" : "/") + grid.Cells(c, h);
                if (head == column) return grid.Cells(c, r);
            }
        }
        return "?";
    }
};

TEST_F(WagePivot, GroupsTheOpenRunAndRearrangesItsRowsColumnsAndSummaries) {
    TMainForm& main = Login(Admin);
    AnswerGrouping();
    main.MenuItem("NTSFX").Click();
    auto* pivot = dynamic_cast<TFormTSB*>(main.FindComponent("FormTSB"));
    ASSERT_NE(pivot, nullptr) << ::testing::PrintToString(Texts());
    common::TDecisionGrid& grid = *pivot->DecisionGrid1;
    const auto in = [](const char* bm, const char* lx) {
        return [=](const Pay& p) {
            return (!bm || std::string(p.bmmc) == bm) && (!lx || std::string(p.lxmc) == lx);
        };
    };
    // The statistics as the dialog left them: 奖金's sum, then 基本工资's sum and count.
    const auto& summaries = pivot->Cube.Summaries();
    ASSERT_EQ(summaries.size(), 4u);
    EXPECT_EQ(summaries[0].Name, "奖 金]");
    EXPECT_EQ(summaries[3].Name, "基本工资平均");
    // The sum of 基本工资, by type and department down the rows.
    pivot->DecisionPivot1->SummaryButton(1)->Click();
    EXPECT_EQ(Cell(grid, "在编/车间", "基本工资"), Money(Of(in("车间", "在编")).jbgz));
    EXPECT_EQ(Cell(grid, "聘用/财务科", "基本工资"), Money(1100.5));
    EXPECT_EQ(Cell(grid, "合计", "基本工资"), Money(Of(in(nullptr, nullptr)).jbgz));
    testsupport::KeepPicture(*pivot, "paydesk-pivot.png");

    // 部门名称 to the columns: types down, departments across, with the totals of both.
    pivot->DecisionPivot1->DimensionButton(1)->Click();
    EXPECT_THAT(pivot->Cube.ColumnDimensions(), ::testing::ElementsAre(1));
    EXPECT_EQ(Cell(grid, "在编", "财务科"), Money(1200));
    EXPECT_EQ(Cell(grid, "在编", "合计"), Money(Of(in(nullptr, "在编")).jbgz));
    EXPECT_EQ(Cell(grid, "合计", "车间"), Money(Of(in("车间", nullptr)).jbgz));
    EXPECT_EQ(Cell(grid, "聘用", "车间"), "");
    // Swapped: departments down, types across.
    pivot->DecisionPivot1->SwapButton()->Click();
    EXPECT_EQ(Cell(grid, "财务科", "聘用"), Money(1100.5));
    EXPECT_EQ(Cell(grid, "合计", "在编"), Money(Of(in(nullptr, "在编")).jbgz));
    // The count, the average and the sum of the other item.
    pivot->DecisionPivot1->SummaryButton(2)->Click();
    EXPECT_EQ(Cell(grid, "车间", "在编"), "2");
    EXPECT_EQ(Cell(grid, "合计", "合计"), std::to_string(std::size(Staff)));
    pivot->DecisionPivot1->SummaryButton(3)->Click();
    EXPECT_EQ(Cell(grid, "车间", "在编"), Money(Of(in("车间", "在编")).jbgz / 2));
    EXPECT_EQ(Cell(grid, "合计", "合计"), Money(Of(in(nullptr, nullptr)).jbgz / std::size(Staff)));
    pivot->DecisionPivot1->SummaryButton(0)->Click();
    EXPECT_EQ(Cell(grid, "财务科", "合计"), Money(Of(in("财务科", nullptr)).jj));
    testsupport::KeepPicture(*pivot, "paydesk-pivot-rearranged.png");

    // The chart of the departments' 奖金 by type; saved as a picture and as a drawing.
    vcl::RequireTyped<vcl::TMenuItem>(*pivot, "MEdit_Chart").Click();
    auto* chart = dynamic_cast<TFormTSFXT*>(main.FindComponent("FormTSFXT"));
    ASSERT_NE(chart, nullptr);
    const std::vector<std::vector<double>> bars = chart->ChartTXFX->BarValues();
    ASSERT_EQ(bars.size(), 3u);  // 总部, 财务科, 车间 in order
    EXPECT_DOUBLE_EQ(bars[2][0], Of(in("车间", "在编")).jj);
    testsupport::KeepPicture(*chart, "paydesk-pivot-chart.png");
    testsupport::TempFolder folder;
    for (auto [index, name] : {std::pair{1, "chart"}, std::pair{2, "chart"}}) {
        dialogs_.OnDialog([&, index = index, name = name](vcl::TCommonDialog& d) {
            auto& save = dynamic_cast<vcl::TSaveDialog&>(d);
            EXPECT_EQ(save.Title(), "保存到文件");
            save.SetFileName((std::filesystem::path(folder.Path()) / name).string());
            save.SetFilterIndex(index);
            return true;
        });
        chart->SpeedButtonSave->Click();
    }
    vcl::TPngImage png;
    png.LoadFromFile((std::filesystem::path(folder.Path()) / "chart.png").string());
    EXPECT_EQ(png.Width(), chart->ChartTXFX->Width());
    EXPECT_EQ(png.Height(), chart->ChartTXFX->Height());
    std::ifstream in_svg(std::filesystem::path(folder.Path()) / "chart.svg");
    std::stringstream svg;
    svg << in_svg.rdbuf();
    EXPECT_THAT(svg.str(), ::testing::StartsWith("<?xml"));
    EXPECT_THAT(svg.str(), ::testing::HasSubstr(">工资透视分析图</text>"));
    EXPECT_THAT(svg.str(), ::testing::HasSubstr(">车间</text>"));
    // The chart printed on one page.
    chart->Printer1->SetOutPut(common::opPreview);
    chart->Printer1->SetPreviewFormModal(false);
    dialogs_.OnDialog([](vcl::TCommonDialog& d) {
        EXPECT_EQ(dynamic_cast<vcl::TPrintDialog&>(d).Copies(), 1);
        return true;
    });
    chart->SpeedButtonPrint->Click();
    auto page = chart->Printer1->GetPage(1);
    ASSERT_TRUE(page);
    EXPECT_TRUE(std::any_of(page->Calls().begin(), page->Calls().end(),
                            [](const common::TPageCall& c) { return c.Kind == common::TPageCall::pcStretchDraw; }));
    if (common::TWPreviewFrm* preview = chart->Printer1->PreviewForm()) vcl::Free(preview);
    // Closing the pivot closes its chart.
    pivot->Close();
    EXPECT_EQ(main.FindComponent("FormTSFXT"), nullptr);
    vcl::Application->ProcessMessages();
    EXPECT_EQ(main.FindComponent("FormTSB"), nullptr);
}

TEST_F(WagePivot, CancellingReadsNothingAndTheRightIsAsked) {
    TMainForm& main = Login(Admin);
    dialogs_.OnModal("FormSQL", [](vcl::TCustomForm& f) { dynamic_cast<TFormSQL&>(f).BitBtnCancel->Click(); });
    main.MenuItem("NTSFX").Click();
    EXPECT_EQ(main.FindComponent("FormTSB"), nullptr);

    Sql("delete from GL_GNQX where UserID = 2 and GnID in (select GnID from GL_Gn where GnScript in ('(工资)工资数据_查阅', '(工资)工资数据_编辑'))");
    TMainForm& clerk = Login(Clerk);
    clerk.MenuItem("NTSFX").Click();
    EXPECT_THAT(Texts(), ::testing::Contains("对不起，您没有查阅工资数据的权限。"));
    EXPECT_EQ(clerk.FindComponent("FormTSB"), nullptr);
}

}  // namespace
}  // namespace paydesk::testing
