#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <cmath>
#include <map>

#include "assetdesk/closing/formforecastcalculate.h"
#include "assetdesk/closing/forminputycrq.h"
#include "assetdesk/reports/forms/formbmgdzczjqktjb.h"
#include "assetdesk/reports/forms/formfindflmxz.h"
#include "assetdesk/reports/forms/formfindywmxz.h"
#include "assetdesk/reports/forms/formgdzcck.h"
#include "assetdesk/reports/forms/formfindgdzczjjtmxb.h"
#include "assetdesk/reports/forms/formgdzcflmxz.h"
#include "assetdesk/reports/forms/formgdzcjzjylb.h"
#include "assetdesk/reports/forms/formgdzcywmxz.h"
#include "assetdesk/reports/forms/formselectflmxztj.h"
#include "assetdesk/reports/forms/formselectywmxztj.h"
#include "assetdesk/reports/forms/formgdzczjjtmxz.h"
#include "assetdesk/reports/forms/formzjjtmxbtj.h"
#include "assetdesk/reports/forms/formgdzczjqktjbtj.h"
#include "assetdesk/reports/forms/formforecastreport.h"
#include "assetdesk/reports/forms/formgdzcsyqktjb.h"
#include "assetdesk/reports/forms/formgdzcsyqktjbtj.h"
#include "assetdesk/reports/forms/formgdzczz.h"
#include "assetdesk/reports/forms/formgdzczztj.h"
#include "assetdesk/reports/forms/formzjdjb.h"
#include "assetdesk/reports/forms/periodedits.h"
#include "assetdesk/closing/formmodifybqzj.h"
#include "assetdesk/codes/assetpickers.h"
#include "common/controls/mwcombotree.h"
#include "common/pickers/formgsxxcz.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/tests/assetdeskfixture.h"
#include "assetdesk/tests/printedpages.h"
#include "common/controls/gridlayout.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/stdctrls.h"
#include "platform/base/formatting.h"
#include "platform/base/inifile.h"
#include "platform/base/paths.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"
#include "testsupport/waitfor.h"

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
            "update FA_rq set rq='20010301', zjpz='0'\ndelete FA_Gdlb\n"
            "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, jtss) values (' ', '01', '类01', 2, '1')\n"
            "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, jtss) values (' ', '02', '类02', 2, '1')");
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
        // The additions of February, and the depreciation of March.
        Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
            "select ' ', kpbh, gddm, '1', '0', convert(varchar(20), yz), '直接购入', ksrq, 'x', '0', "
            "'1' from FA_Kp\n"
            "insert into FA_Zjfp (gsdm, gddm, kjnd, zj03, zjl03) select ' ', gddm, '2001', "
            "kpbh * 100, 0.01 from FA_Kp where gddm<>'Y04'");
        TMainForm& main = AssetDeskFixture::Login(Admin);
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
    dialogs_.OnModal("FormFindYwmxz", [this](vcl::TCustomForm& form) {
        auto& find = dynamic_cast<TFormFindYwmxz&>(form);
        EXPECT_EQ(find.Labelbh->Caption(), "卡片编号:");
        find.ComboEditkpbh->SetText("9");
        find.BitBtnOk->Click();
        EXPECT_THAT(Texts(), Contains("查找失败,没有找到匹配的记录。"));
        // The card picked in the reference list fills the number.
        dialogs_.OnModal("FormGdzcck", [](vcl::TCustomForm& list) {
            auto& cards = dynamic_cast<TFormGdzcck&>(list);
            EXPECT_EQ(cards.ClientDataSetGdzcCk.RecordCount(), 4);
            cards.ClientDataSetGdzcCk.First();
            cards.ClientDataSetGdzcCk.Next();
            cards.ClientDataSetGdzcCk.Next();
            testsupport::KeepPicture(cards, "fa-report-gdzcck.png");
            cards.BitBtnOK->Click();
        });
        find.ComboEditkpbh->SimulateButtonClick();
        EXPECT_EQ(find.ComboEditkpbh->Text(), "3");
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

// The set's option "自动保存筛选格式" reaches the grids at each login: a report's grid keeps its
// layout in the set's layout file when its window closes only while the option is on, whatever
// the login before had left.
TEST_F(ReportWindows, AReportsGridKeepsItsLayoutOnlyWhileTheSetsOptionIsOn) {
    struct TRestore {
        bool was = common::GblAutoSaveGridFormat;
        ~TRestore() { common::GblAutoSaveGridFormat = was; }
    } restore;
    TMainForm* main = nullptr;
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        WriteSysIniString("OPTIONS", "zw0001.GblAutoSaveGridFormat", on ? "True" : "False");
        common::GblAutoSaveGridFormat = !on;
        if (!main) {
            main = &Login();
        } else {
            ScriptLogin(Admin);
            main->MenuItem("NReLogin").Click();
            vcl::Application->ProcessMessages();
        }
        ASSERT_EQ(Session().GblAutoSaveGridFormat, on);
        Grant("(固资)使用情况统计表_查询");
        dialogs_.OnModal("FormGdzcSyqkTjbTj", [](vcl::TCustomForm& form) {
            dynamic_cast<TFormGdzcSyqkTjbTj&>(form).BitBtnOk->Click();
        });
        main->MenuItem("NSyqk").Click();
        auto* report = Window<TFormGdzcSyqkTjb>(*main, "FormGdzcSyqkTjb");
        ASSERT_NE(report, nullptr);
        const std::string section = report->Name() + "_" + report->StringGrid->Name();
        const std::string file = Session().GszGridLayoutFile;
        std::filesystem::remove(file);
        report->Close();
        vcl::Application->ProcessMessages();
        EXPECT_EQ(Window<TFormGdzcSyqkTjb>(*main, "FormGdzcSyqkTjb"), nullptr);
        EXPECT_EQ(base::IniDocument::Load(file).HasSection(section), on) << section;
    }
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

// The business detail ledger in the administrative edition: the four depreciation columns and
// the header's depreciation labels are hidden, the depreciation lines still listed.
TEST_F(ReportWindows, TheAdministrativeEditionHidesTheBusinessLedgersDepreciation) {
    TMainForm& main = Login();
    Grant("(固资)业务明细帐_查询");
    Session().FszAccountingKind = "0";
    dialogs_.OnModal("FormSelectYwMxzTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormSelectYwMxzTj&>(form);
        dialog.ComboEditZcdm->SetText("Y02");
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("NYWMXZ").Click();
    auto* ledger = Window<TFormGdzcYwMxz>(main, "FormGdzcYwMxz");
    ASSERT_NE(ledger, nullptr);
    common::TTHStringGrid& grid = *ledger->StringGrid;
    for (const char* column : {"ColLjzjj", "Colljzjd", "Colljzjy", "Coljz"})
        EXPECT_EQ(grid.ColWidths(grid.ColumnIndexByName(column)), -1) << column;
    EXPECT_GT(grid.ColWidths(grid.ColumnIndexByName("Colyzy")), 0);
    for (vcl::TLabel* label : {ledger->LabelFF, ledger->Labelzjff, ledger->LabelZJ,
                               ledger->LabelLjzj, ledger->Labelcz, ledger->Labelyjcz})
        EXPECT_FALSE(label->Visible()) << label->Name();
    EXPECT_TRUE(ledger->Labelzcmc->Visible());
    // March only: its depreciation of 200 and the month's total.
    std::vector<std::string> lines;
    for (int r = 1; r < grid.RowCount(); ++r)
        lines.push_back(grid.Cells(grid.ColumnIndexByName("Colzy"), r) + " " +
                        grid.Cells(grid.ColumnIndexByName("Colljzjd"), r));
    EXPECT_THAT(lines, ElementsAre("上月结转 ", "计提折旧 200", "本期合计 200"));
}

// The additions of February under their way, from the menu item; a department's subtree; a
// typed code with a wildcard is refused as a code that does not exist.
TEST_F(ReportWindows, IncreaseDecreaseStatisticsFromItsMenuItem) {
    TMainForm& main = Login();
    Sql("update FA_Kp set zjfs='直接购入'");
    Grant("(固资)增减情况统计表_查询");
    dialogs_.OnModal("FormGdzczjqkTjbTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGdzczjqkTjbTj&>(form);
        EXPECT_EQ(dialog.Caption(), "条件--[固定资产增减情况统计表]");
        dialog.ComboEditBmdm->SetText("0%");
        dialog.BitBtnOk->Click();
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
        dialog.ComboEditBmdm->SetText("02");
        dialog.SpinEditmonth->SetText("1");
        testsupport::KeepPicture(dialog, "fa-report-zjqk-dialog.png");
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("NZJQK").Click();
    EXPECT_THAT(Texts(), ElementsAre("输入的部门不存在,请重新输入"));
    auto* report = Window<TFormBmGdzcZjqkTjb>(main, "FormBmGdzcZjqkTjb");
    ASSERT_NE(report, nullptr);
    common::TTHStringGrid& grid = *report->StringGrid;
    EXPECT_EQ(report->ComboEditBmmc->Text(), "02 生产部");
    EXPECT_THAT(Column(grid, "ColZjfs"), ElementsAre("1增加方式", "  1001直接购入", "  1001直接购入", "合计"));
    EXPECT_THAT(Column(grid, "ColKbph"), ElementsAre("", "Y02", "Y03", ""));
    EXPECT_THAT(Column(grid, "ColZje"), ElementsAre("130000", "50000", "80000", "130000"));
    EXPECT_THAT(Column(grid, "ColMonth"), ElementsAre("", "02", "02", ""));
    report->SetBounds(0, 0, 900, 400);
    testsupport::KeepPicture(*report, "fa-report-zjqk.png");
    const std::vector<std::string> page = PrintToPdf(*report->FormPrint, "fa-report-zjqk-print");
    for (const char* text : {"固定资产增减情况统计表", "02 生产部", "增减方式", "增加额", "合计", "130,000.00"})
        EXPECT_THAT(page, Contains(std::string(text))) << text;
    // All departments on refresh.
    report->ComboEditBmmc->SetText("");
    report->SpeedItemRefresh->Click();
    EXPECT_THAT(Column(grid, "ColKbph"), ElementsAre("", "Y01", "Y02", "Y03", ""));
}

// The list of March from its menu item through the depreciation reports' dialog: the cards
// depreciated in March, with the switch every card; the card button shows the card of the
// row's asset code wherever the operator moved the code's column.
TEST_F(ReportWindows, AssetDepreciationListShowsTheCardOfTheRow) {
    TMainForm& main = Login();
    Sql("update FA_Zjfp set zj03=0 where gddm='Y03'");
    Grant("(固资)折旧一览表_查询");
    dialogs_.OnModal("FormZjjtMxbTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormZjjtMxbTj&>(form);
        EXPECT_EQ(dialog.Caption(), "条件--[固定资产及折旧一览表]");
        dialog.ComboEditLbdm->SetText("02");
        testsupport::KeepPicture(dialog, "fa-report-zjylb-dialog.png");
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("Nzjylb").Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    auto* list = Window<TFormGdzcJZjYlb>(main, "FormGdzcJZjYlb");
    ASSERT_NE(list, nullptr);
    common::TTHStringGrid& grid = *list->StringGrid;
    EXPECT_EQ(list->ComboEditLbmc->Text(), "02 类02");
    EXPECT_THAT(Column(grid, "colgddm"), ElementsAre("Y02", ""));  // Y03 has no depreciation in March
    list->N_BHWTZJ->Click();
    EXPECT_TRUE(list->N_BHWTZJ->Checked());
    list->SpeedItemRefresh->Click();
    EXPECT_THAT(Column(grid, "colgddm"), ElementsAre("Y02", "Y03", ""));
    EXPECT_THAT(Column(grid, "colzcmc"), ElementsAre("车床", "货车", "合计"));
    EXPECT_THAT(Column(grid, "colyzqm"), ElementsAre("50000", "80000", "130000"));
    EXPECT_THAT(Column(grid, "colbyzj"), ElementsAre("200", "0", "200"));
    EXPECT_THAT(Column(grid, "colyznc"), ElementsAre("0", "0", ""));  // started this year
    list->SetBounds(0, 0, 900, 400);
    testsupport::KeepPicture(*list, "fa-report-zjylb.png");
    const std::vector<std::string> page = PrintToPdf(*list->FormPrint, "fa-report-zjylb-print");
    for (const char* text : {"固定资产及折旧一览表", "02 类02", "资产名称", "年初", "车床", "合计", "130,000.00"})
        EXPECT_THAT(page, Contains(std::string(text))) << text;

    // The code's column moved to the end, the name's to position 1.
    grid.MoveColumn(grid.ColumnIndexByName("colgddm"), grid.ColCount() - 1);
    grid.MoveColumn(grid.ColumnIndexByName("colzcmc"), 1);
    grid.SetRow(2);
    int shown = 0;
    dialogs_.OnModal("FormKPdisp", [&](vcl::TCustomForm& card) {
        ++shown;
        testsupport::KeepPicture(card, "fa-report-zjylb-card.png");
        card.Close();
    });
    dialogs_.ClearMessages();
    list->SpeedItemKP->Click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    grid.SetRow(3);  // the total line has no code
    list->SpeedItemKP->Click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Texts().empty());
}

// March's accrual detail from its menu item: February's additions and basis beside March's; the
// asset-name search finds a row whatever the letter case; the switch leaves out the cards
// without depreciation in March.
TEST_F(ReportWindows, AccrualDetailFromItsMenuItem) {
    TMainForm& main = Login();
    Sql("update FA_Kp set gdmc='Lathe' where gddm='Y02'\nupdate FA_Zjfp set zj03=0 where gddm='Y03'");
    Grant("(固资)折旧计提明细表_查询");
    dialogs_.OnModal("FormZjjtMxbTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormZjjtMxbTj&>(form);
        EXPECT_EQ(dialog.Caption(), "条件--[固定资产折旧计提明细表]");
        dialog.SpinEditmonth->SetText("3");
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("Nzjjsmxb").Click();
    auto* report = Window<TFormGdzcZjJtMxz>(main, "FormGdzcZjJtMxz");
    ASSERT_NE(report, nullptr);
    common::TTHStringGrid& grid = *report->StringGrid;
    EXPECT_THAT(Column(grid, "colgddm"), ElementsAre("Y01", "Y02", "Y03", ""));
    EXPECT_THAT(Column(grid, "Colyzzj"), ElementsAre("120000", "50000", "80000", "250000"));
    EXPECT_THAT(Column(grid, "Colsyjtyz"), ElementsAre("120000", "50000", "80000", "250000"));
    EXPECT_THAT(Column(grid, "Colbyjtzje"), ElementsAre("100", "200", "", "300"));
    EXPECT_THAT(Column(grid, "Colzcmc"), ElementsAre("办公楼", "Lathe", "货车", "本月合计"));
    report->SetBounds(0, 0, 1000, 400);
    testsupport::KeepPicture(*report, "fa-report-zjjt.png");
    const std::vector<std::string> page = PrintToPdf(*report->FormPrint, "fa-report-zjjt-print");
    for (const char* text : {"固定资产折旧计提明细表", "上月计提", "本月计提", "本月合计", "办公楼"})
        EXPECT_THAT(page, Contains(std::string(text))) << text;

    dialogs_.OnModal("FormFindGdzcZjjtmxb", [](vcl::TCustomForm& form) {
        auto& find = dynamic_cast<TFormFindGdzcZjjtmxb&>(form);
        find.ComboEditZcmc->SetText("lathe");
        find.BitBtnOK->Click();
    });
    report->SpeedItemFind->Click();
    EXPECT_EQ(grid.Row(), 2);

    report->N_BHWJT->Click();
    EXPECT_FALSE(report->N_BHWJT->Checked());
    EXPECT_THAT(Column(grid, "colgddm"), ElementsAre("Y01", "Y02", ""));

    // A change content of February that is no number stops the refresh with its message.
    Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 901, 'Y01', 'Z', '120000', '十二万', '', '20010220', 'x', '0', '1')");
    dialogs_.ClearMessages();
    report->SpeedItemRefresh->Click();
    EXPECT_THAT(Texts(), Contains("数据库表中存在非法数据。"));
    EXPECT_THAT(Column(grid, "colgddm"), ::testing::Not(Contains("Y01")));
}

// The category ledger's own search: by asset code or business number, letter case aside;
// both must name one row. And its opening balances unreadable: the connection's warning.
TEST_F(ReportWindows, CategoryLedgerFindsByCodeAndNumber) {
    TMainForm& main = Login();
    auto* ledger = new TFormGdzcflmxz(&main);
    ledger->Show();
    ledger->ShowChoices({" ", "2001", "02", "03", "", "", false});
    common::TTHStringGrid& grid = *ledger->StringGrid;
    const std::vector<std::string> codes = Column(grid, "ColZcdm");
    ASSERT_THAT(codes, Contains("Y02"));
    const int y02 = static_cast<int>(std::find(codes.begin(), codes.end(), "Y02") - codes.begin()) + 1;
    const std::string number = grid.Cells(grid.ColumnIndexByName("Colywdh"), y02);
    ASSERT_FALSE(number.empty());
    struct {
        const char *code, *number;
        int row;  // 0: not found
        const char* message;
    } cases[] = {{"y02", "", y02, ""},
                 {"", number.c_str(), y02, ""},
                 {"Y02", number.c_str(), y02, ""},
                 {"Y01", number.c_str(), 0, "查找失败,没有找到匹配的记录。"},
                 {"Y09", "", 0, "查找失败,没有找到匹配的记录。"},
                 {" ", "", 0, "请先定义查找条件。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.number);
        grid.SetRow(1);
        dialogs_.ClearMessages();
        bool stayed = false;
        dialogs_.OnModal("FormFindFlmxz", [&](vcl::TCustomForm& form) {
            auto& find = dynamic_cast<TFormFindFlmxz&>(form);
            EXPECT_TRUE(find.EditZcdm->Focused());
            find.EditZcdm->SetText(c.code);
            find.Editywdh->SetText(c.number);
            find.BitBtnOK->Click();
            stayed = find.ModalResult() == vcl::mrNone;
            if (std::string(c.code) == "Y01") testsupport::KeepPicture(find, "fa-report-flmxz-find.png");
            if (stayed) find.BitBtnCancel->Click();
        });
        ledger->SpeedItemFind->Click();
        EXPECT_EQ(stayed, c.row == 0);
        if (c.row) {
            EXPECT_EQ(grid.Row(), c.row);
        }
        if (*c.message) {
            EXPECT_THAT(Texts(), ElementsAre(c.message));
        } else {
            EXPECT_TRUE(Texts().empty());
        }
    }

    Sql("drop procedure fa_KPBalances");
    dialogs_.ClearMessages();
    ledger->SpeedItemRefresh->Click();
    EXPECT_THAT(Texts(), ElementsAre("不能连接数据库，请检查或与系统管理员联系", "选择期间内没有数据。"));
    EXPECT_THAT(Column(grid, "ColZcdm"), ElementsAre(""));
    ledger->Close();
}

// The page frame: three rings down the left margin, placed anew on every resize, the title
// centred over its underline and the top bevel from the margin's bevel to the right edge.
TEST_F(ReportWindows, ThePageFrameSpreadsItsRingsDownTheMargin) {
    TMainForm& main = Login();
    auto* list = new TFormGdzcJZjYlb(&main);
    list->Show();
    for (int height : {420, 640}) {
        SCOPED_TRACE(height);
        list->SetBounds(0, 0, 900, height);
        vcl::Application->ProcessMessages();
        const int h = list->PanelLeft->Height(), ring = list->ImageM4->Height();
        ASSERT_GT(h, 200);
        EXPECT_EQ(list->ImageM4->Top(), h - 45);
        const int step = (h - 45 - 2 * ring) / 7 * 2;
        EXPECT_EQ(list->ImageM2->Top(), step);
        EXPECT_EQ(list->ImageM3->Top(), h - 45 - list->ImageM3->Height() - step);
        EXPECT_EQ(list->LabelTitle->Left(), (list->PanelTop->Width() - list->LabelTitle->Width()) / 2);
        EXPECT_EQ(list->THBevelTitle->Left(), list->LabelTitle->Left());
        EXPECT_EQ(list->THBevelTitle->Width(), list->LabelTitle->Width());
        EXPECT_EQ(list->BevelTop->Left(), list->BevelLeft->Left());
        EXPECT_EQ(list->BevelTop->Left() + list->BevelTop->Width(),
                  list->PanelRight->Left() + list->PanelRight->Width());
    }
    // Each ring is drawn: its loop and hole ink about a third of its picture.
    const testsupport::Picture ring = testsupport::GrabPicture(*list->ImageM2);
    EXPECT_GT(ring.InkedPixels(), ring.Width * ring.Height / 6);
    EXPECT_LT(ring.InkedPixels(), ring.Width * ring.Height / 2);
    testsupport::KeepPicture(*list, "fa-report-pageframe.png");
    list->Close();
}

// The pop-up menus' refreshes of the list and of the accrual detail: the codes of the last
// speed-bar refresh, whatever the header's edits now hold, and the header's period as it
// stands; each writes its cells its own way.
TEST_F(ReportWindows, PopUpRefreshesKeepTheLastCodesAndTakeTheHeadersPeriod) {
    TMainForm& main = Login();
    Sql("update FA_Zjfp set zj03=0 where gddm='Y03'\n"
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 9, 'Y02', 'Z', '45000', '50000', '扩建', '20010220', 'x', '0', '1')");
    Grant("(固资)折旧一览表_查询");
    Grant("(固资)折旧计提明细表_查询");
    auto conditions = [this](const char* category) {
        dialogs_.OnModal("FormZjjtMxbTj", [category](vcl::TCustomForm& form) {
            auto& dialog = dynamic_cast<TFormZjjtMxbTj&>(form);
            dialog.ComboEditLbdm->SetText(category);
            dialog.BitBtnOk->Click();
        });
    };
    conditions("02");
    main.MenuItem("Nzjylb").Click();
    auto* list = Window<TFormGdzcJZjYlb>(main, "FormGdzcJZjYlb");
    ASSERT_NE(list, nullptr);
    list->N_BHWTZJ->Click();
    list->SpeedItemRefresh->Click();
    common::TTHStringGrid& rows = *list->StringGrid;
    EXPECT_THAT(Column(rows, "colgddm"), ElementsAre("Y02", "Y03", ""));
    EXPECT_THAT(Column(rows, "colLjzjqm"), ElementsAre("0", "8000", "8000"));
    EXPECT_THAT(Column(rows, "colbyzj"), ElementsAre("200", "0", "200"));
    list->ComboEditLbmc->SetText("01");  // not read by the pop-up's refresh
    list->NPop_Refresh->Click();
    EXPECT_THAT(Column(rows, "colgddm"), ElementsAre("Y02", "Y03", ""));
    EXPECT_THAT(Column(rows, "colLjzjqm"), ElementsAre("", "8000", "8000"));
    EXPECT_THAT(Column(rows, "colbyzj"), ElementsAre("200", "", "200"));
    list->SpinEditmonth->SetText("2");  // February: nothing depreciated, nothing checked
    list->NPop_Refresh->Click();
    EXPECT_THAT(Column(rows, "colbyzj"), ElementsAre("", "", ""));
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());

    conditions("");
    main.MenuItem("Nzjjsmxb").Click();
    auto* report = Window<TFormGdzcZjJtMxz>(main, "FormGdzcZjJtMxz");
    ASSERT_NE(report, nullptr);
    common::TTHStringGrid& grid = *report->StringGrid;
    // February's additions are changes of the speed bar's refresh; the pop-up's counts only
    // Y02's value increase.
    EXPECT_THAT(Column(grid, "Colyzzj"), ElementsAre("120000", "55000", "80000", "255000"));
    const std::string rate = base::FloatToStrF(0.01, base::ffFixed, 18, Session().FiMonthRateDecimals);
    EXPECT_THAT(Column(grid, "colbyzjl"), ElementsAre(rate, rate, rate, "0"));
    report->ComboEditLbmc->SetText("02");
    report->NPop_Refresh->Click();
    EXPECT_THAT(Column(grid, "colgddm"), ElementsAre("Y01", "Y02", "Y03", ""));
    EXPECT_THAT(Column(grid, "Colyzzj"), ElementsAre("", "5000", "", "5000"));
    EXPECT_THAT(Column(grid, "colbyzjl"), ElementsAre("0.01", "0.01", "0.01", ""));
    // February: January holds no card, so nothing, though the speed bar would show February.
    report->SpinEditmonth->SetText("2");
    report->NPop_Refresh->Click();
    EXPECT_THAT(Texts(), ElementsAre("选择期间内没有数据。"));
    EXPECT_THAT(Column(grid, "colgddm"), ElementsAre(""));
}

// The ledger of 2001 from its menu item: the additions of February, the balance carried
// through March; Enter in the year gives start and end rows; the join takes a month's row
// only.
TEST_F(ReportWindows, GeneralLedgerFromItsMenuItem) {
    TMainForm& main = Login();
    Grant("(固资)总帐_查询");
    dialogs_.OnModal("FormGdzcZzTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGdzcZzTj&>(form);
        EXPECT_EQ(dialog.Caption(), "条件-[固定资产总账]");
        EXPECT_EQ(dialog.SpinEditYear->Text(), "2001");
        testsupport::KeepPicture(dialog, "fa-report-zz-dialog.png");
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("NZZ").Click();
    auto* ledger = Window<TFormGdzcZz>(main, "FormGdzcZz");
    ASSERT_NE(ledger, nullptr);
    data::TClientDataSet& rows = ledger->Rows;
    auto labels = [&rows] {
        std::vector<std::string> out;
        for (rows.First(); !rows.Eof(); rows.Next())
            out.push_back(rows.FieldByName("month").AsString() + " " +
                          rows.FieldByName("yzj").AsString() + " " +
                          rows.FieldByName("yzy").AsString() + " " +
                          rows.FieldByName("ljzjd").AsString() + " " +
                          rows.FieldByName("ljzjy").AsString());
        return out;
    };
    // March's depreciation 100 + 200 + 300; the cards' own accumulated depreciation came with
    // them and is no movement of the ledger.
    EXPECT_THAT(labels(), ElementsAre("期初结转 0 0 0 0", "二月 250000 250000 0 0",
                                      "三月 0 250000 600 600", "总计 250000 250000 600 600"));
    ledger->SetBounds(0, 0, 900, 400);
    testsupport::KeepPicture(*ledger, "fa-report-zz.png");
    const std::vector<std::string> page = PrintToPdf(*ledger->FormPrint, "fa-report-zz-print");
    for (const char* text : {"固定资产总账", "年度", "月份", "原值", "借", "累计折旧", "二月", "总计", "250,000.00"})
        EXPECT_THAT(page, Contains(std::string(text))) << text;
    // Every printed page starts with the months.
    ExpectOnEveryPage(*ledger->FormPrint, {"月份", "二月", "总计"});

    rows.Last();
    ledger->SpeedItemjoin->Click();
    EXPECT_THAT(Texts(), Contains("联查固定资产分类明细帐前请先选定某业务数据行。"));
    rows.First();
    rows.Next();
    dialogs_.ClearMessages();
    ledger->SpeedItemjoin->Click();
    EXPECT_EQ(ledger->JoinMonth, "02");
    // The join opens the category detail ledger of February.
    auto* category = Window<TFormGdzcflmxz>(main, "FormGdzcflmxz");
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->Choices.startMonth, "02");
    std::vector<std::string> summaries;
    for (int r = 1; r < category->StringGrid->RowCount(); ++r)
        summaries.push_back(category->StringGrid->Cells(category->StringGrid->ColumnIndexByName("Colzy"), r) +
                            " " + category->StringGrid->Cells(category->StringGrid->ColumnIndexByName("Colyzy"), r));
    EXPECT_THAT(summaries, ElementsAre("上月结转 0", "新增资产 120000", "新增资产 170000",
                                       "新增资产 250000", "本月合计 250000"));
    category->SetBounds(0, 0, 1000, 400);
    testsupport::KeepPicture(*category, "fa-report-flmxz.png");
    const std::vector<std::string> printed = PrintToPdf(*category->FormPrint, "fa-report-flmxz-print");
    for (const char* text : {"固定资产分类明细账", "摘要", "新增资产", "本月合计"})
        EXPECT_THAT(printed, Contains(std::string(text))) << text;
    category->Close();

    // Enter in the year: a start and an end row per month. The box is off in a set of one
    // year, so its key handler stands in for the key.
    EXPECT_FALSE(ledger->SpinEditYear->Enabled());
    vcl::WORD enter = vcl::VK_RETURN;
    ledger->SpinEditYear->OnKeyDown(ledger->SpinEditYear, enter, {});
    std::vector<std::string> months;
    for (rows.First(); !rows.Eof(); rows.Next()) months.push_back(rows.FieldByName("month").AsString());
    EXPECT_THAT(months, ElementsAre("期初结转", "二月期末", "三月期初", "三月期末", "总计"));
    testsupport::Press(ledger->SpeedItemRefresh);
    rows.First();
    rows.Next();
    EXPECT_EQ(rows.FieldByName("month").AsString(), "二月");
}

// The shared period and code edits on a form of their own: what each check leaves in its
// edits, and the lookups of typed codes.
TEST_F(ReportWindows, PeriodAndCodeEditsCheckWhatIsTyped) {
    Login();
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto spin = [&form](int left) {
        auto* e = new vcl::TSpinEdit(&form);
        e->SetParent(&form);
        e->SetBounds(left, 10, 60, 24);
        return e;
    };
    vcl::TSpinEdit *year = spin(10), *from = spin(80), *to = spin(150);
    auto* code = new vcl::TEdit(&form);
    code->SetParent(&form);
    code->SetBounds(10, 50, 120, 24);
    form.Show();
    // Books from September 2002 to February 2004.
    year->SetText("2005");
    EXPECT_FALSE(CheckYearSpinEdit("20040215", "20020901", *year));
    EXPECT_THAT(Texts(), ElementsAre("提示：可选有业务年度为(2002-2004)年"));
    EXPECT_EQ(year->MinValue(), 2002);
    EXPECT_EQ(year->MaxValue(), 2004);
    EXPECT_EQ(year->SelLength(), 4);
    dialogs_.ClearMessages();
    year->SetText("2003");
    from->SetText("7");
    to->SetText("04");
    EXPECT_TRUE(CheckMonthRangeSpinEdits("20040215", "20020901", *year, *from, *to));
    EXPECT_EQ(from->Text(), "07");
    EXPECT_EQ(to->Text(), "07");
    EXPECT_EQ(to->MinValue(), 7);
    year->SetText("2002");
    from->SetText("08");
    code->SetFocus();
    EXPECT_FALSE(CheckMonthRangeSpinEdits("20040215", "20020901", *year, *from, *to));
    EXPECT_TRUE(from->Focused());
    from->SetText("2");
    EXPECT_FALSE(CheckMonthSpinEdit("20040215", "20020901", *year, *from));
    EXPECT_EQ(from->Text(), "02");
    EXPECT_THAT(Texts(), ElementsAre("提示：可选有业务年度的月份为(09-12)月",
                                     "提示：可选有业务年度的月份为(09-12)月"));
    dialogs_.ClearMessages();

    // Typed codes: an empty edit asks nothing, a code of digits shows its name, a name stays.
    std::string name = "x", kept = "x";
    EXPECT_TRUE(LookupCategoryEdit(name, *code));
    EXPECT_EQ(name, "");
    code->SetText("02");
    EXPECT_TRUE(LookupCategoryEdit(name, *code));
    EXPECT_EQ(name, "类02");
    EXPECT_TRUE(ResolveCategoryEdit(kept, *code));
    EXPECT_EQ(kept, "02");
    EXPECT_EQ(code->Text(), "类02");
    EXPECT_TRUE(ResolveCategoryEdit(kept, *code));
    EXPECT_EQ(code->Text(), "类02");
    EXPECT_TRUE(Texts().empty());
    code->SetText("09");
    EXPECT_FALSE(LookupCategoryEdit(name, *code));
    EXPECT_EQ(code->Text(), "");
    code->SetText(" 09 ");
    EXPECT_FALSE(ResolveDepartmentEdit(kept, *code));
    EXPECT_EQ(code->Text(), "");
    code->SetText("0'1");  // quoted, not found
    EXPECT_FALSE(LookupDepartmentEdit(name, *code));
    EXPECT_THAT(Texts(), ElementsAre("没有该资产类别，请重新输入。", "没有该部门，请重新输入。",
                                     "没有该部门，请重新输入。"));
    dialogs_.ClearMessages();
    EXPECT_EQ(DepartmentNameOfCode(" ", "01"), "行政部");
    EXPECT_EQ(CategoryNameOfCode(" ", ""), "");

    // The period keys: a sign, which the spin edit itself lets through, is told and dropped
    // (a letter the spin edit drops before); after "1" a 3 is dropped silently.
    BindYearKeys(*year);
    BindMonthKeys(*to);
    year->SetText("");
    year->SetFocus();
    year->SimulateTyping("2-a0");
    EXPECT_EQ(year->Text(), "20");
    to->SetText("");
    to->SetFocus();
    to->SimulateTyping("13");
    EXPECT_EQ(to->Text(), "1");
    EXPECT_THAT(Texts(), ElementsAre("请输入数字字符。"));
}

// The company picker of the reports: OK keeps the picker for the next call, Cancel frees it
// and leaves the choice as it was.
TEST_F(ReportWindows, PickCompanyKeepsItsPickerAfterOk) {
    Login();
    Sql("insert into PubGszl (gsdm, gsmc, jym) values ('001', '总公司', 'ZGS')\n"
        "insert into PubGszl (gsdm, gsmc, jym) values ('002', '合营公司', 'HY')");
    const std::string first = Scalar("select min(gsdm) from PubGszl");
    std::vector<const vcl::TCustomForm*> shown;
    auto ok = [&shown](vcl::TCustomForm& form) {
        shown.push_back(&form);
        dynamic_cast<common::TFormGsxxCZ&>(form).BitBtnOk->Click();
    };
    dialogs_.OnModal("FormGsxxCZ", ok);
    std::string code = "x", name = "x";
    ASSERT_TRUE(PickCompany(code, name));
    EXPECT_EQ(code, first);
    EXPECT_EQ(name, Scalar("select gsmc from PubGszl where gsdm='" + first + "'"));
    dialogs_.OnModal("FormGsxxCZ", ok);
    ASSERT_TRUE(PickCompany(code, name));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], shown[1]);
    dialogs_.OnModal("FormGsxxCZ", [](vcl::TCustomForm& form) {
        dynamic_cast<common::TFormGsxxCZ&>(form).BitBtnCancel->Click();
    });
    code = "kept";
    EXPECT_FALSE(PickCompany(code, name));
    EXPECT_EQ(code, "kept");
    EXPECT_EQ(vcl::Application->FindComponent("FormGsxxCZ"), nullptr);
}

// The general ledger's year: digits only, checked on leaving it in the dialog, and in the
// window checked against the business years by Enter before anything loads.
TEST_F(ReportWindows, GeneralLedgerYearIsCheckedOnLeavingIt) {
    TMainForm& main = Login();
    Grant("(固资)总帐_查询");
    Session().FszStartDate = "20000101";
    dialogs_.OnModal("FormGdzcZzTj", [this](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGdzcZzTj&>(form);
        dialog.SpinEditYear->SetFocus();
        dialog.SpinEditYear->SimulateKeyPress('-');
        EXPECT_EQ(dialog.SpinEditYear->Text(), "2001");
        EXPECT_THAT(Texts(), ElementsAre("请输入数字字符。"));
        dialogs_.ClearMessages();
        // Leaving the year checks it, after the spin edit has brought it into its limits, the
        // business years.
        dialog.YearPasses = false;
        dialog.SpinEditYear->SetText("1999");
        dialog.CheckBoxisSh->SetFocus();
        EXPECT_TRUE(dialog.YearPasses);
        EXPECT_EQ(dialog.SpinEditYear->Text(), "2000");
        EXPECT_TRUE(Texts().empty());
        dialog.SpinEditYear->SetText("2001");
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("NZZ").Click();
    auto* ledger = Window<TFormGdzcZz>(main, "FormGdzcZz");
    ASSERT_NE(ledger, nullptr);
    ASSERT_TRUE(ledger->SpinEditYear->Enabled());
    auto firstMonth = [ledger] {
        ledger->Rows.First();
        ledger->Rows.Next();
        return ledger->Rows.FieldByName("month").AsString();
    };
    EXPECT_EQ(firstMonth(), "二月");
    ledger->SpinEditYear->SetFocus();
    ledger->SpinEditYear->SetText("1999");
    ledger->SpinEditYear->SimulateKeyDown(13);
    EXPECT_THAT(Texts(), ElementsAre("提示：可选有业务年度为(2000-2001)年"));
    EXPECT_EQ(firstMonth(), "二月");  // nothing loaded
    ledger->SpinEditYear->SetText("2001");
    ledger->SpinEditYear->SimulateKeyDown(13);
    EXPECT_EQ(firstMonth(), "二月期末");
    EXPECT_EQ(ledger->YearText, "2001");

    // Opening balances that cannot be read are the lost connection's warning.
    Sql("drop procedure fa_KPBalances");
    dialogs_.ClearMessages();
    testsupport::Press(ledger->SpeedItemRefresh);
    EXPECT_THAT(Texts(), ElementsAre("不能连接数据库，请检查或与系统管理员联系"));
}

// The business detail ledger from its menu item: the dialog refuses an empty and an unknown
// code, takes the months in either order; the window shows the card's master data and its
// lines; the category detail ledger's join opens it for one card and one month.
TEST_F(ReportWindows, BusinessDetailLedgerFromItsMenuItemAndTheCategoryJoin) {
    TMainForm& main = Login();
    Grant("(固资)业务明细帐_查询");
    Grant("(固资)分类明细帐_查询");
    std::vector<std::string> refusals;
    dialogs_.OnModal("FormSelectYwMxzTj", [this, &refusals](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormSelectYwMxzTj&>(form);
        EXPECT_EQ(dialog.Caption(), "条件--[固定资产业务明细账]");
        EXPECT_EQ(dialog.SpinEditYear->Text(), "2001");
        EXPECT_EQ(dialog.SpinEditEndmonth->Text(), "03");
        for (const char* code : {"", "Y'9"}) {
            dialogs_.ClearMessages();
            dialog.ComboEditZcdm->SetText(code);
            dialog.BitBtnOk->Click();
            EXPECT_EQ(dialog.ModalResult(), vcl::mrNone) << code;
            for (const std::string& t : Texts()) refusals.push_back(t);
        }
        dialog.ComboEditZcdm->SetText("Y01");
        dialog.SpinEditmonth->SetText("3");
        dialog.SpinEditEndmonth->SetText("2");
        testsupport::KeepPicture(dialog, "fa-report-ywmxz-dialog.png");
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("NYWMXZ").Click();
    EXPECT_THAT(refusals, ElementsAre("查询业务明细帐前请先选定某固定资产。", "无此固定资产,请重新输入。"));
    auto* ledger = Window<TFormGdzcYwMxz>(main, "FormGdzcYwMxz");
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->Caption(), "固定资产业务明细账");
    EXPECT_EQ(ledger->Choices.startMonth, "02");
    EXPECT_EQ(ledger->Choices.endMonth, "03");
    EXPECT_EQ(ledger->ComboEditgddm->Text(), "Y01");
    EXPECT_EQ(ledger->Labelzcmc->Caption(), "办公楼");
    EXPECT_EQ(ledger->Labelssbm->Caption(), "行政部");
    EXPECT_EQ(ledger->LabelRq->Caption() + ledger->LabelMonth->Caption() + ledger->LabelDay->Caption(),
              "20010201");
    EXPECT_EQ(ledger->Labelzjff->Caption(), "平均年限法一");
    auto lines = [](common::TTHStringGrid& grid) {
        std::vector<std::string> out;
        for (int r = 1; r < grid.RowCount(); ++r)
            out.push_back(grid.Cells(grid.ColumnIndexByName("Colmonth"), r) +
                          grid.Cells(grid.ColumnIndexByName("Colzy"), r) + " " +
                          grid.Cells(grid.ColumnIndexByName("Colyzy"), r) + " " +
                          grid.Cells(grid.ColumnIndexByName("Colljzjy"), r));
        return out;
    };
    // Started in February: nothing carried; the addition; February's FA_ZJFP figure is empty,
    // March's is 100.
    common::TTHStringGrid& grid = *ledger->StringGrid;
    EXPECT_THAT(lines(grid), ElementsAre("02上月结转 0 ", "02新增资产 120000 0.00", "02计提折旧 120000 0",
                                     "02本期合计 120000 0", "03计提折旧 120000 100",
                                     "03本期合计 120000 100"));
    ledger->SetBounds(0, 0, 1000, 420);
    testsupport::KeepPicture(*ledger, "fa-report-ywmxz.png");
    const std::vector<std::string> printed = PrintToPdf(*ledger->FormPrint, "fa-report-ywmxz-print");
    for (const char* text : {"固定资产业务明细账", "办公楼", "行政部", "摘要", "新增资产", "本期合计"})
        EXPECT_THAT(printed, Contains(std::string(text))) << text;

    // An unknown code typed in the header is told and keeps the rows; an empty one passes the
    // check and finds no data.
    dialogs_.ClearMessages();
    ledger->ComboEditgddm->SetText("Y9");
    ledger->SpeedItemRefresh->Click();
    EXPECT_THAT(Texts(), ElementsAre("无此固定资产,请重新输入。"));
    EXPECT_EQ(grid.RowCount(), 7);
    dialogs_.ClearMessages();
    ledger->ComboEditgddm->SetText("");
    ledger->SpeedItemRefresh->Click();
    EXPECT_THAT(Texts(), ElementsAre("选择期间内没有数据。"));
    EXPECT_EQ(grid.RowCount(), 2);
    ledger->Close();
    vcl::Application->ProcessMessages();

    // The join of the category detail ledger: Y03's row of February.
    dialogs_.OnModal("FormSelectFlMxzTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormSelectFlMxzTj&>(form);
        dialog.SpinEditmonth->SetText("2");
        dialog.SpinEditEndmonth->SetText("3");
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("NFLMXZ").Click();
    auto* category = Window<TFormGdzcflmxz>(main, "FormGdzcflmxz");
    ASSERT_NE(category, nullptr);
    common::TTHStringGrid& rows = *category->StringGrid;
    int y03 = 0;
    for (int r = 1; r < rows.RowCount(); ++r)
        if (rows.Cells(rows.ColumnIndexByName("ColZcdm"), r) == "Y03") y03 = r;
    ASSERT_GT(y03, 0);
    rows.SetRow(y03);
    category->SpeedItemOption->Click();
    ledger = Window<TFormGdzcYwMxz>(main, "FormGdzcYwMxz");
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->ComboEditgddm->Text(), "Y03");
    EXPECT_EQ(ledger->Labelzcmc->Caption(), "货车");
    EXPECT_EQ(ledger->SpinEditmonth->Text(), "02");
    EXPECT_EQ(ledger->SpinEditendMonth->Text(), "02");
    EXPECT_THAT(lines(*ledger->StringGrid), ElementsAre("02上月结转 0 ", "02新增资产 80000 0.00", "02计提折旧 80000 0",
                                     "02本期合计 80000 0"));
}

// The register from its menu item: the business month's cards, a department's subtree, and
// F9 on a card's row adjusting its month, after which the register shows the new figures.
TEST_F(ReportWindows, DepreciationRegisterAdjustsTheCurrentCard) {
    TMainForm& main = Login();
    Grant("(固资)折旧登记簿_查阅");
    Grant("(固资)折旧登记簿_修改");
    main.MenuItem("NZJDJB").Click();
    auto* report = Window<TFormZjdjb>(main, "FormZjdjb");
    ASSERT_NE(report, nullptr);
    data::TClientDataSet& rows = report->Rows;
    auto codes = [&rows] {
        std::vector<std::string> out;
        for (rows.First(); !rows.Eof(); rows.Next())
            out.push_back(rows.FieldByName("gddm").AsString() + " " +
                          rows.FieldByName("yzj").AsString());
        return out;
    };
    EXPECT_THAT(codes(), ElementsAre("Y01 100", "Y02 200", "Y03 300", "合计 600"));
    report->SetBounds(0, 0, 900, 400);
    testsupport::KeepPicture(*report, "fa-report-zjdjb.png");
    // Wider than a sheet: every printed page starts with the code and the name of each card.
    EXPECT_GT(ExpectOnEveryPage(*report->FormPrint, {"资产代码", "资产名称", "Y01", "Y03", "合计"}), 1);

    report->mwComboTreeDept->SetText("02");  // a typed code gets its name
    report->SpeedItemRefresh->Click();
    EXPECT_EQ(report->mwComboTreeDept->Text(), "02 生产部");
    EXPECT_THAT(codes(), ElementsAre("Y02 200", "Y03 300", "合计 500"));
    report->mwComboTreeDept->SetText("09");
    report->SpeedItemRefresh->Click();
    EXPECT_THAT(Texts(), Contains("该部门不存在,请重新输入。"));

    report->mwComboTreeDept->SetText("所有部门");
    report->SpeedItemRefresh->Click();
    rows.First();
    rows.Next();  // Y02
    dialogs_.OnModal("FormModifyBqzj", [](vcl::TCustomForm& form) {
        auto& adjust = dynamic_cast<TFormModifyBqzj&>(form);
        adjust.EditZJ->SetText("50");
        adjust.BitBtnok->Click();
    });
    report->SimulateKeyDown(vcl::VK_F9);
    EXPECT_THAT(dialogs_.ModalForms(), Contains("FormModifyBqzj"));
    EXPECT_EQ(Scalar("select yzje from FA_Kp where gddm='Y02'"), "250.00");
    EXPECT_THAT(codes(), ElementsAre("Y01 100", "Y02 250", "Y03 300", "合计 650"));
    // On the total row, or away from the business month, F9 does nothing.
    const std::size_t shown = dialogs_.ModalForms().size();
    rows.Last();
    report->SimulateKeyDown(vcl::VK_F9);
    report->SpinEditmonth->SetText("02");
    report->SpeedItemRefresh->Click();
    rows.First();
    report->SimulateKeyDown(vcl::VK_F9);
    EXPECT_EQ(dialogs_.ModalForms().size(), shown);
}

double R2(double x) {
    return std::round(x * 100) / 100;
}

// The forecast of twelve months from April 2001 over forty cards, eight of each method with
// a depreciation formula (2 to 6), in two departments with a sub-department and two
// categories: the run from the menu opens the report, whose card lines carry each card's
// figures as worked out here and whose group lines sum their subtrees.
TEST_F(ReportWindows, ForecastOfFortyCardsOpensItsReport) {
    TMainForm& main = Login();
    Sql("delete FA_Kp\ninsert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0201', '一车间')\n"
        "delete FA_Syzk\ninsert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '11', '在用', '1')\n"
        "delete FA_Gzl\ndelete FA_Gdlb\n"
        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, jtss) values (' ', '01', '房屋', 2, '1')\n"
        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, jtss) values (' ', '02', '机器', 2, '1')");
    std::map<std::string, double> expected;  // accumulated depreciation after twelve months
    std::map<std::string, std::string> department;
    const char* departments[] = {"01", "02", "0201"};
    for (int i = 0; i < 40; ++i) {
        const int method = 2 + i % 5;
        const double k = 1 + i / 5;
        const std::string gddm = "F" + std::to_string(10 + i);
        double yz = 12000 * k, ljzj = 1000 * k, jcz = 480 * k, yzje = 0, yzjl = 0;
        int yjnx = 10, yyyf = 20;
        double after = 0;
        if (method == 2) {
            after = ljzj + 12 * R2(96 * k);
        } else if (method == 3) {
            after = ljzj + 12 * R2(10520 * k / 101);  // the first month's rest over 101 months, kept
        } else if (method == 4) {
            // The rest over the workload left, the month's 100 units included.
            const double perUnit = std::round(10520 * k / (8000 * k + 100) * 10000) / 10000;
            after = ljzj + 12 * R2(100 * perUnit);
        } else if (method == 5) {
            yz = 10000 * k, ljzj = 2000 * k, jcz = 400 * k, yjnx = 5, yyyf = 6;
            after = ljzj;
            for (int y = 6; y < 18; ++y)
                after = R2(after + R2(9600 * k * std::round(2.0 * (5 - y / 12) / 360 * 1e6) / 1e6));
        } else {
            yz = 10000 * k, ljzj = 2000 * k, jcz = 400 * k, yjnx = 5, yyyf = 34, yzje = 300 * k,
            yzjl = 0.03;
            after = ljzj + 2 * yzje + 10 * R2(7000 * k / 24);  // stored twice, then 24 months
        }
        expected[gddm] = after;
        const std::string bmdm = departments[i % 3];
        department[gddm] = bmdm;
        Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, jz, "
            "yjnx, yynx, yyyf, yzje, yzjl, gzzl, ljgzl, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, lrr, "
            "bzpz, ysh, yzx, jsfs, zjfs) values (' ', " + std::to_string(i + 1) + ", '" + gddm +
            "', '0" + std::to_string(1 + i % 2) + "', 'x', '" + gddm + "', " +
            std::to_string(method) + ", " + std::to_string(yz) + ", " + std::to_string(ljzj) +
            ", " + std::to_string(jcz) + ", " + std::to_string(jcz / yz) + ", " +
            std::to_string(yz - ljzj) + ", " + std::to_string(yjnx) + ", 12, " +
            std::to_string(yyyf) + ", " + std::to_string(yzje) + ", " + std::to_string(yzjl) +
            ", " + (method == 4 ? std::to_string(10000 * k) + ", " + std::to_string(2000 * k)
                               : std::string("0, 0")) +
            ", '" + bmdm + "', 'x', '11', '在用', '20000101', '20000101', 'x', '0', '1', '0', '', '')");
        if (method == 4)
            Sql("insert into FA_Gzl (gsdm, gddm, gzdw, kjnd, gzl04) values (' ', '" + gddm +
                "', '小时', '2001', 100)");
    }
    Grant("(固资)折旧预测");
    Session().FiRateDecimals = 4;
    Session().FiMonthRateDecimals = 6;
    Session().GszDeptCodeRule = "2-2";
    dialogs_.OnModal("FormInputYCRQ", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormInputYCRQ&>(form);
        dialog.SpinEdityear->SetText("2002");
        dialog.SpinEditMonth->SetText("3");
        dialog.BitBtn1->Click();
    });
    dialogs_.OnModal("FormForecastCalculate", [](vcl::TCustomForm& form) {
        auto& run = dynamic_cast<TFormForecastCalculate&>(form);
        run.FormActivate();
        testsupport::WaitFor([&] {
            vcl::Application->ProcessMessages();
            return run.ModalResult() != vcl::mrNone;
        });
    });
    main.MenuItem("NZJYC").Click();
    auto* report = Window<TFormForecastReport>(main, "FormForecastReport");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->LabelYCRQ->Caption(), "预测截止日期: 2002 年 03 月");
    data::TClientDataSet& rows = report->Rows;
    ASSERT_TRUE(rows.Active());
    // Grouped by department, not expanded: 01, 02 with its 0201, and the total.
    std::vector<std::string> labels;
    for (rows.First(); !rows.Eof(); rows.Next()) labels.push_back(rows.FieldByName("bmmc").AsString());
    EXPECT_THAT(labels, ElementsAre("01行政部", "02生产部", "  0201一车间", "合计"));

    // Expanded: each card's line under its own department, with its figures.
    report->CheckBoxExpand->Click();
    ASSERT_TRUE(report->CheckBoxExpand->Checked());
    std::map<std::string, double> groupLjzj;
    std::string group;
    int cards = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string label = rows.FieldByName("bmmc").AsString();
        const std::string card = rows.FieldByName("zcmc").AsString();
        if (!label.empty()) {
            group = label;
            groupLjzj[group] = rows.FieldByName("Ljzj").AsFloat();
            continue;
        }
        ++cards;
        ASSERT_EQ(expected.count(card), 1u) << card;
        SCOPED_TRACE(card);
        EXPECT_NEAR(rows.FieldByName("Ljzj").AsFloat(), expected[card], 1e-6) << card;
        EXPECT_EQ(std::string(group, group.find_first_not_of(' '), department[card].size()),
                  department[card]) << card;
    }
    EXPECT_EQ(cards, 40);
    auto sum = [&](const std::string& prefix) {
        double s = 0;
        for (const auto& [gddm, ljzj] : expected)
            if (department[gddm].rfind(prefix, 0) == 0) s += ljzj;
        return s;
    };
    EXPECT_NEAR(groupLjzj["01行政部"], sum("01"), 1e-6);
    EXPECT_NEAR(groupLjzj["02生产部"], sum("02"), 1e-6);  // with its sub-department
    EXPECT_NEAR(groupLjzj["  0201一车间"], sum("0201"), 1e-6);
    EXPECT_NEAR(groupLjzj["合计"], sum(""), 1e-6);
    report->SetBounds(0, 0, 900, 560);
    testsupport::KeepPicture(*report, "fa-report-forecast.png");

    // By category.
    report->SpeedItemLb->Click();
    EXPECT_EQ(report->SpeedItemLb->Caption(), "部门");
    rows.First();
    EXPECT_EQ(rows.FieldByName("zclb").AsString(), "01房屋");
    const std::vector<std::string> page = PrintToPdf(*report->FormPrint, "fa-report-forecast-print");
    for (const char* text : {"预测分析报表", "预测截止日期: 2002 年 03 月", "资产类别", "原值", "合计"})
        EXPECT_THAT(page, Contains(std::string(text))) << text;
    // The books are only read.
    EXPECT_EQ(Scalar("select ljzj from FA_Kp where gddm='F10'"), "1000.00");

    // While the report is open the grids keep no layouts, and the set's own option stays as it
    // was: the program closed meanwhile stores it unchanged.
    struct TRestore {
        bool was = common::GblAutoSaveGridFormat;
        ~TRestore() { common::GblAutoSaveGridFormat = was; }
    } restore;
    EXPECT_TRUE(Session().GblAutoSaveGridFormat);
    EXPECT_FALSE(common::GblAutoSaveGridFormat);
    main.Close();
    vcl::Application->ProcessMessages();
    EXPECT_EQ(ReadSysIniString("OPTIONS", "zw0001.GblAutoSaveGridFormat", ""), "True");
}

}  // namespace
}  // namespace assetdesk::testing
