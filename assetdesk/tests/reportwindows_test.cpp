#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assetdesk/reports/forms/formfindywmxz.h"
#include "assetdesk/reports/forms/formgdzcsyqktjb.h"
#include "assetdesk/reports/forms/formgdzcsyqktjbtj.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/tests/assetdeskfixture.h"
#include "assetdesk/tests/printedpages.h"
#include "common/controls/thstringgrid.h"
#include "platform/base/paths.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "testsupport/vcl/pictures.h"

namespace assetdesk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// The report windows from their menu items over a few cards of March 2001: three in use in
// two departments and two categories, one started only in April.
class ReportWindows : public AssetDeskFixture {
protected:
    TMainForm& Login() {
        Sql("delete FA_Kp\ndelete FA_Bdd\ndelete FA_Zjfp\ndelete PubBmxx where gsdm=' '\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '行政部')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '02', '生产部')\n"
            "update FA_rq set rq='20010301', zjpz='0'");
        const struct {
            const char *gddm, *gdmc, *bmdm, *bmmc, *lbdm, *ksrq;
            double yz, ljzj;
        } cards[] = {{"Y01", "办公楼", "01", "行政部", "01", "20010201", 120000, 24000},
                     {"Y02", "车床", "02", "生产部", "02", "20010201", 50000, 0.0005},
                     {"Y03", "货车", "02", "生产部", "02", "20010215", 80000, 8000},
                     {"Y04", "电脑", "01", "行政部", "02", "20010405", 9000, 0}};
        int kpbh = 0;
        for (const auto& c : cards)
            Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
                "jz, yjnx, yynx, yyyf, bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, ksrq, lrrq, lrr, "
                "bzpz, ysh, yzx) values (' ', " + std::to_string(++kpbh) + ", '" + c.gddm +
                "', '" + c.lbdm + "', '类" + c.lbdm + "', '" + c.gdmc + "', 2, " +
                std::to_string(c.yz) + ", " + std::to_string(c.ljzj) + ", 0, 0, " +
                std::to_string(c.yz - c.ljzj) + ", 10, 2, 2, '" + c.bmdm + "', '" + c.bmmc +
                "', '" + c.bmdm + "', '" + c.bmmc + "', '11', '在用', '" + c.ksrq + "', '" +
                c.ksrq + "', '李', '2', '1', '0')");
        ResetSession();
        app_ = std::make_unique<TAssetDeskApp>();
        ScriptLogin(Admin);
        EXPECT_TRUE(app_->Start());
        TMainForm& main = *app_->MainForm();
        main.Show();
        vcl::Application->ProcessMessages();
        dialogs_.ClearMessages();
        return main;
    }
    static void Grant(const char* right, bool on = true) {
        Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex(right))] = on;
    }
    template <class T>
    T* Window(TMainForm& main, const char* name) {
        for (int i = 0; i < main.MDIChildCount(); ++i)
            if (main.MDIChildren(i)->Name() == name) return dynamic_cast<T*>(main.MDIChildren(i));
        return nullptr;
    }
    static std::vector<std::string> Column(common::TTHStringGrid& grid, const char* name) {
        std::vector<std::string> cells;
        const int c = grid.ColumnIndexByName(name);
        for (int r = 1; r < grid.RowCount(); ++r) cells.push_back(grid.Cells(c, r));
        return cells;
    }
    // Prints the window's report into a PDF kept beside the pictures, and its first page as a
    // picture to look at; the page's texts.
    static std::vector<std::string> PrintToPdf(common::TFormPrint& engine, const std::string& name) {
        ChoosePdfPrinter();
        const char* shots = std::getenv("TAVO_SCREENSHOTS");
        const std::string pdf =
            (shots ? std::string(shots) : base::paths::TempFolder()) + "/" + name + ".pdf";
        engine.Printer().SetPreviewFormModal(false);
        engine.Preview();
        std::vector<std::string> texts = PageTexts(engine, 1);
        if (common::TWPreviewFrm* preview = engine.Printer().PreviewForm())
            testsupport::KeepPicture(*preview, name + "-preview.png");
        ClosePreview(engine);
        vcl::Printer().SetOutputFileName(pdf);
        engine.Print();
        vcl::Printer().SetOutputFileName("");
        EXPECT_TRUE(std::filesystem::exists(pdf));
        if (shots)
            std::system(("pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + std::string(shots) +
                         "/" + name + "'").c_str());
        return texts;
    }
};

TEST_F(ReportWindows, UsageStatisticsFromItsMenuItem) {
    TMainForm& main = Login();
    Grant("(固资)使用情况统计表_查询");
    int tries = 0;
    dialogs_.OnModal("FormGdzcSyqkTjbTj", [&](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGdzcSyqkTjbTj&>(form);
        EXPECT_EQ(dialog.Caption(), "条件--[固定资产使用情况统计表]");
        if (++tries == 1) {
            EXPECT_EQ(dialog.SpinEditYear->Text(), "2001");
            EXPECT_EQ(dialog.SpinEditmonth->Text(), "03");
            testsupport::KeepPicture(dialog, "fa-report-syqk-dialog.png");
            dialog.SpinEditmonth->SetText("1");  // no card started by January
            dialog.BitBtnOk->Click();
            EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
            dialog.SpinEditYear->SetText("2001");
            dialog.SpinEditmonth->SetText("3");
        }
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("NSyqk").Click();
    auto* report = Window<TFormGdzcSyqkTjb>(main, "FormGdzcSyqkTjb");
    ASSERT_NE(report, nullptr);
    EXPECT_THAT(Texts(), Contains("选择期间内没有数据。"));
    common::TTHStringGrid& grid = *report->StringGrid;
    EXPECT_EQ(grid.RowCount(), 5);  // header, the three cards started by March, the total
    EXPECT_THAT(Column(grid, "Colgddm"), ElementsAre("Y01", "Y02", "Y03", ""));
    EXPECT_THAT(Column(grid, "Colsyqk"), ElementsAre("01 行政部", "02 生产部", "02 生产部", "合计"));
    // 0.0005 of accumulated depreciation counts as none.
    EXPECT_THAT(Column(grid, "ColLjzj"), ElementsAre("24000", "0", "8000", "32000"));
    EXPECT_THAT(Column(grid, "ColQmjz"), ElementsAre("96000", "50000", "72000", "218000"));
    EXPECT_THAT(Column(grid, "ColQmyz"), ElementsAre("120000", "50000", "80000", "250000"));
    EXPECT_TRUE(report->SpeedItemFind->Enabled());
    report->SetBounds(0, 0, 1000, 400);
    testsupport::KeepPicture(*report, "fa-report-syqk.png");

    // Find by card number in the column wherever it was moved.
    grid.MoveColumn(grid.ColumnIndexByName("ColKpbh"), 0);
    dialogs_.OnModal("FormFindYwmxz", [](vcl::TCustomForm& form) {
        auto& find = dynamic_cast<TFormFindYwmxz&>(form);
        EXPECT_EQ(find.Labelbh->Caption(), "卡片编号:");
        find.ComboEditkpbh->SetText("3");
        find.BitBtnOk->Click();
    });
    report->SpeedItemFind->Click();
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(report->CurrentCell("Colgddm"), "Y03");

    // The printed page: title, header band, the period, the rows and the total.
    const std::vector<std::string> page = PrintToPdf(*report->FormPrint, "fa-report-syqk-print");
    for (const char* text : {"固定资产使用情况统计表", "打印人:系统管理员", "使用部门", "期末原值",
                             "2001", "年", "03", "月", "办公楼", "合计", "250,000.00"})
        EXPECT_THAT(page, Contains(std::string(text))) << text;

    // The menu command again reloads the open window for the new month; none else opens.
    dialogs_.OnModal("FormGdzcSyqkTjbTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGdzcSyqkTjbTj&>(form);
        dialog.SpinEditmonth->SetText("02");
        dialog.BitBtnOk->Click();
    });
    const int windows = main.MDIChildCount();
    main.MenuItem("NSyqk").Click();
    EXPECT_EQ(main.MDIChildCount(), windows);
    EXPECT_EQ(report->SpinEditmonth->Text(), "02");
    EXPECT_THAT(Column(grid, "Colgddm"), ElementsAre("Y01", "Y02", "Y03", ""));
    report->Close();
}

TEST_F(ReportWindows, OpenersCheckTheRightThenTheDates) {
    TMainForm& main = Login();
    Grant("(固资)使用情况统计表_查询", false);
    main.MenuItem("NSyqk").Click();
    Grant("(固资)使用情况统计表_查询");
    Session().FszStartDate = "2001011";
    main.MenuItem("NSyqk").Click();
    Session().FszStartDate = "20010101";
    Session().GszBusinessDate = "2001031x";
    main.MenuItem("NSyqk").Click();
    EXPECT_THAT(Texts(), ElementsAre("对不起,您没有查询固定资产使用情况统计表的权限。",
                                     "系统启用日期\":2001011\"没有初始化,\r请更正启用日期后，再进行本项操作。",
                                     "系统业务日期\":2001031x\"没有初始化,\r请更正业务日期后，再进行本项操作。"));
    EXPECT_THAT(dialogs_.ModalForms(), ElementsAre("FormLogin"));
}

TEST_F(ReportWindows, TheAdministrativeEditionHidesTheDepreciationColumns) {
    TMainForm& main = Login();
    Grant("(固资)使用情况统计表_查询");
    Session().FszAccountingKind = "0";
    dialogs_.OnModal("FormGdzcSyqkTjbTj",
                     [](vcl::TCustomForm& form) { dynamic_cast<TFormGdzcSyqkTjbTj&>(form).BitBtnOk->Click(); });
    main.MenuItem("NSyqk").Click();
    auto* report = Window<TFormGdzcSyqkTjb>(main, "FormGdzcSyqkTjb");
    ASSERT_NE(report, nullptr);
    common::TTHStringGrid& grid = *report->StringGrid;
    EXPECT_EQ(grid.ColWidths(grid.ColumnIndexByName("ColLjzj")), -1);
    EXPECT_EQ(grid.ColWidths(grid.ColumnIndexByName("ColQmjz")), -1);
    EXPECT_GT(grid.ColWidths(grid.ColumnIndexByName("ColQmyz")), 0);
}

}  // namespace
}  // namespace assetdesk::testing
