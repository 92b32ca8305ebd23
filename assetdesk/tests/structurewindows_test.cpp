/*
 * Drives the asset report windows end to end over one small seeded set of cards and compares what
 * they show with figures that can be worked out by hand. A test seeds the tables and signs in
 * through Login, grants a right where it needs one, queues the answer to a modal dialog before the
 * menu click that raises it, and then reads the window's grid or dataset. Many tests also save a
 * picture and search the text of the printed PDF. The expectations share Login's four cards and
 * three March charges, so a changed amount, date or department there moves figures in many tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "assetdesk/reports/forms/formcodereporttj.h"
#include "assetdesk/reports/forms/formgdzcaddylb.h"
#include "assetdesk/reports/forms/formgdzcbmfilter.h"
#include "assetdesk/reports/forms/formgdzcbmgcylb.h"
#include "assetdesk/reports/forms/formgdzcbmzjtjb.h"
#include "assetdesk/reports/forms/formgdzcjzgcfxb.h"
#include "assetdesk/reports/forms/formgdzclbgcylb.h"
#include "assetdesk/reports/forms/formgdzclbgcylbtj.h"
#include "assetdesk/reports/forms/formgdzclbhzb.h"
#include "assetdesk/reports/forms/formgdzcljzjzjqktjb.h"
#include "assetdesk/reports/forms/formgdzcljpjb.h"
#include "assetdesk/reports/forms/formgdzcljpjbtj.h"
#include "assetdesk/reports/forms/formgdzcmxylb.h"
#include "assetdesk/reports/forms/formgdzcysdata.h"
#include "assetdesk/reports/forms/formgdzcyzmxb.h"
#include "assetdesk/reports/forms/formgdzcsybmgcylb.h"
#include "assetdesk/reports/forms/formgdzcsyzkylb.h"
#include "assetdesk/reports/forms/formgdzczjtimetjb.h"
#include "assetdesk/reports/forms/formgdzczjbdb.h"
#include "assetdesk/reports/forms/formgdzczjwctjb.h"
#include "assetdesk/reports/forms/formjtlbtjb_y.h"
#include "assetdesk/reports/forms/formlbtjb_y.h"
#include "assetdesk/reports/forms/formgdzczxtjb.h"
#include "assetdesk/reports/forms/formgdzczxtjbtj.h"
#include "assetdesk/reports/forms/formzjmxb2.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/tests/assetdeskfixture.h"
#include "assetdesk/tests/reportwindowhelpers.h"
#include "assetdesk/tests/printedpages.h"
#include "common/tests/filterdialogscript.h"
#include "common/controls/mwcombotree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/controls/thstringgrid.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/pictures.h"

namespace assetdesk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The structure reports from their menu items over four cards of March 2001: 办公楼 (Y01,
// 行政部, category 01, 120000 with 24000 depreciated), 车床 (Y02) and 货车 (Y03) of 生产部 in
// category 02 (50000 and 80000, 8000 depreciated), and 电脑 (Y04) started only in April.
class StructureWindows : public AssetDeskFixture {
protected:
    // Hides the base class's Login and calls it last, so the tables already hold these rows when
    // the main form comes up. Tests add their own rows with Sql afterwards, before opening the
    // window that reads them.
    TMainForm& Login() {
        // Old rows go first, then the codes the cards refer to are written. Only departments of
        // the company ' ' are cleared, so rows under another gsdm stay. FA_rq is set to 1 March
        // 2001, the year and month the windows are later expected to open on.
        Sql("delete FA_Kp\ndelete FA_Bdd\ndelete FA_Zjfp\ndelete PubBmxx where gsdm=' '\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '行政部')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '02', '生产部')\n"
            "update FA_rq set rq='20010301', zjpz='0'\ndelete FA_Gdlb\ndelete FA_Syzk\n"
            "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '1', '使用', '1')\n"
            "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '1001', '在用', '1')\n"
            "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, jtss) values (' ', '01', '类01', 2, "
            "'1')\n"
            "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, jtss) values (' ', '02', '类02', 2, "
            "'1')");
        // ksrq is written as the entry date too, and the net value is worked out from the two
        // amounts. Y04's date in April separates the lists that stop at March from those that take
        // the whole year or every card.
        const struct {
            const char *gddm, *gdmc, *bmdm, *bmmc, *lbdm, *ksrq;
            double yz, ljzj;
        } cards[] = {{"Y01", "办公楼", "01", "行政部", "01", "20010201", 120000, 24000},
                     {"Y02", "车床", "02", "生产部", "02", "20010201", 50000, 0},
                     {"Y03", "货车", "02", "生产部", "02", "20010215", 80000, 8000},
                     {"Y04", "电脑", "01", "行政部", "02", "20010405", 9000, 0}};
        // Numbers the cards 1 to 4 in the order of the array. Reordering the array changes the
        // charges below, which are computed from this number.
        int kpbh = 0;
        // The constants count in later figures: yjnx 10 with yyyf 2 fits the 118 months expected
        // as still to be charged (10 * 12 - 2). ysh '1' and yzx '0' are the starting state that
        // single tests change for audits and write-offs.
        for (const auto& c : cards)
            Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
                "jz, yjnx, yynx, yyyf, bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, ksrq, lrrq, lrr, "
                "bzpz, ysh, yzx) values (' ', " +
                std::to_string(++kpbh) + ", '" + c.gddm + "', '" + c.lbdm + "', '类" + c.lbdm +
                "', '" + c.gdmc + "', 2, " + std::to_string(c.yz) + ", " + std::to_string(c.ljzj) +
                ", 0, 0, " + std::to_string(c.yz - c.ljzj) + ", 10, 2, 2, '" + c.bmdm + "', '" +
                c.bmmc + "', '" + c.bmdm + "', '" + c.bmmc + "', '1001', '在用', '" + c.ksrq +
                "', '" + c.ksrq + "', '李', '2', '1', '0')");
        // Must follow the loop, as it reads the cards back. The March charges become 100 for Y01,
        // 200 for Y02 and 300 for Y03, so category 02 and 生产部 each come to 500 and the whole to
        // 600.
        Sql("insert into FA_Zjfp (gsdm, gddm, kjnd, zj03, zjl03) select ' ', gddm, '2001', "
            "kpbh * 100, 0.01 from FA_Kp where gddm<>'Y04'");
        return AssetDeskFixture::Login(Admin);
    }
    // Looks the right up by its full name and switches on its flag in the session the program
    // itself uses. The tests call it after Login and before the menu click; the flag stays on for
    // the later steps of the same test.
    static void Grant(const char* right) {
        Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex(right))] = true;
    }
};

// One string-grid report: its menu item, right, dialog and what its grid holds.
struct TGridCase {
    // Component name of the menu item, also used as the trace label that tells which case failed.
    const char* item;
    const char* right;
    // Form name under which the answer is queued; it has to be the condition dialog's name, not
    // the report window's.
    const char* dialog;
    const char* window;
    // Stem of the saved files: "lbhz" gives fa-report-lbhz-dialog.png, fa-report-lbhz.png and the
    // print fa-report-lbhz-print.
    const char* picture;
    // Fills in conditions only. The loop presses OK itself, so an answer must not close the
    // dialog.
    std::function<void(vcl::TCustomForm&)> answer;  // before OK
    // Column name with its complete expected cells from top to bottom. Blank cells of heading and
    // total rows have to be listed too, because whole vectors are compared.
    std::vector<std::pair<const char*, std::vector<std::string>>> columns;
    // Fragments that may stand anywhere in the printed text; their order and position are not
    // checked.
    std::vector<const char*> printed;  // texts the PDF shows
};

// Answer for a dialog that is confirmed with the conditions it opens with.
void Ok(vcl::TCustomForm&) {}

// Runs the same course for six reports: right, dialog, grid, picture, print and log. What differs
// between them is held in the case table, so another report of this kind needs only another entry.
TEST_F(StructureWindows, EachReportFromItsMenuItemShowsPrintsAndReadsBackItsFigures) {
    TMainForm& main = Login();
    // The shares follow from the seeded cards. Category 01 holds 120000 of 250000, which is 48,
    // and category 02 holds 130000, which is 52. Depreciation against value is 24000 / 120000 = 20
    // for category 01, 8000 / 130000 = 6.153846 for category 02 and 32000 / 250000 = 12.8
    // together. The net values are 96000 and 122000, together 218000. Y04 counts in none of them,
    // so the quantity ends at 3.
    const std::vector<TGridCase> cases = {
        {"N43",
         "(固资)固定资产类别汇总统计表",
         "FormGdzcLbHZbTj",
         "FormGdzcLbHZb",
         "lbhz",
         Ok,
         {{"ColLbmc", {"类01", "类02", "总计"}},
          {"Colqmyz", {"120000", "130000", "250000"}},
          {"ColZzzbl", {"48", "52", "100"}},
          {"colljzj", {"24000", "8000", "32000"}},
          {"colyzj", {"100", "500", "600"}}},
         {"固定资产类别汇总统计表", "类别名称", "120,000.00", "250,000.00", "600.00"}},
        {"NLBGC",
         "(固资)类别构成一览表_查询",
         "FormGdzcLbgcYlbTj",
         "FormGdzcLbgcYlb",
         "lbgc",
         Ok,
         {{"ColLbmc", {"  01 类01", "", "        合计", "  02 类02", "", "        合计", "总计"}},
          {"ColBmmc", {"", "01 行政部", "", "", "02 生产部", "", ""}},
          {"Colsl", {"", "1", "1", "", "2", "2", "3"}},
          {"Colqmyz", {"", "120000", "120000", "", "130000", "130000", "250000"}},
          {"ColZzzbl", {"", "48", "48", "", "52", "52", "100"}}},
         {"固定资产类别构成一览表", "01 行政部", "130,000.00", "250,000.00"}},
        {"NBMGC",
         "(固资)部门构成一览表_查询",
         "FormGdzcBmgcYlbTj",
         "FormGdzcBmgcYlb",
         "bmgc",
         [](vcl::TCustomForm& f) {
             // Narrowing to one department removes the other one and the grand total from the
             // grid, but not from the base of the last share: the category is 100 of its
             // department, yet 130000 / 250000 = 52 of the whole.
             dynamic_cast<TFormCodeReportTj&>(f).ComboEditBmdm->SetText("02");
         },
         {{"Colbmmc", {"  02 生产部", "", "        合计"}},
          {"Colzclb", {"", "02 类02", ""}},
          {"Colsl", {"", "2", "2"}},
          {"Colyz", {"", "130000", "130000"}},
          {"ColZbmbl", {"", "100", ""}},
          {"ColZZcBl", {"", "52", "52"}}},
         {"固定资产部门构成一览表", "部门名称：", "02 生产部", "130,000.00", "52.000"}},
        {"N23",
         "(固资)固定资产使用部门构成一览表",
         "FormGdzcSYBmgcYlbTj",
         "FormGdzcSYBmgcYlb",
         "sybmgc",
         Ok,
         {{"Colbmmc",
           {"  01 行政部", "", "        合计", "  02 生产部", "", "        合计", "总计"}},
          {"Colyz", {"", "120000", "120000", "", "130000", "130000", "250000"}}},
         {"固定资产使用部门构成一览表", "使用部门名称", "250,000.00"}},
        {"NJZGCFX",
         "(固资)价值构成分析表_查询",
         "FormGdzcJzgcFxbTj",
         "FormGdzcJzgcFxb",
         "jzgc",
         Ok,
         {{"colzclb", {"01类01", "02类02", "合计"}},
          {"Colsl", {"1", "2", "3"}},
          {"colqmyz", {"120000", "130000", "250000"}},
          {"colqmljzjbl", {"20", "6.153846", "12.8"}},
          {"colqmjzsz", {"96000", "122000", "218000"}}},
         {"固定资产价值构成分析表", "218,000.00", "12.800"}},
        {"Nsyzkylb",
         "(固资)使用状况一览表_查询",
         "FormGdzcSyzkYlbTj",
         "FormGdzcSyzkYlb",
         "syzk",
         Ok,
         {{"colsyzk", {"1使用", "  1001在用", "合计"}},
          {"colyzsz", {"250000", "250000", "250000"}},
          {"colyzzzz", {"100", "100", "100"}},
          {"Colljzjzzz", {"12.8", "12.8", "12.8"}}},
         {"固定资产使用状况一览表", "1001在用", "250,000.00"}},
    };
    // The cases share one main form and one session. A failed ASSERT leaves the whole test, so the
    // cases after it do not run.
    for (const TGridCase& c : cases) {
        SCOPED_TRACE(c.item);
        Grant(c.right);
        // Queued before the menu click because the dialog runs inside that click. Holding the case
        // by reference is sound here, as the dialog is answered while this pass of the loop is
        // still running.
        dialogs_.OnModal(c.dialog, [&c](vcl::TCustomForm& form) {
            // The cast to a reference throws if the form is not of this class, so a wrong dialog
            // fails at once instead of being read through a null pointer.
            auto& dialog = dynamic_cast<TFormReportTj&>(form);
            // The year and month are proposed from the seeded date, with the month padded to two
            // digits.
            EXPECT_EQ(dialog.SpinEditYear->Text(), "2001");
            EXPECT_EQ(dialog.SpinEditmonth->Text(), "03");
            testsupport::KeepPicture(dialog, std::string("fa-report-") + c.picture + "-dialog.png");
            c.answer(form);
            // Ends the dialog, which lets the menu click below go on to the report window.
            dialog.BitBtnOk->Click();
        });
        main.MenuItem(c.item).Click();
        // The windows are handled through their common base, which is enough to reach the grid,
        // the caption and the printing.
        auto* report = Window<TFormReportBase>(main, c.window);
        ASSERT_NE(report, nullptr);
        // Comparing the whole column also checks the number of rows and their order, not just the
        // figures.
        for (const auto& [column, cells] : c.columns)
            EXPECT_EQ(Column(*report->StringGrid, column), cells) << column;
        // A fixed size keeps the picture independent of the size the window opens with.
        report->SetBounds(0, 0, 1000, 400);
        testsupport::KeepPicture(*report, std::string("fa-report-") + c.picture + ".png");
        // Returns the text of the printed pages, so the report's formatting is checked here: the
        // grid's 250000 has to appear as 250,000.00.
        const std::string pdf = Printed(*report, std::string("fa-report-") + c.picture + "-print");
        for (const char* text : c.printed) EXPECT_THAT(pdf, HasSubstr(text));
        EXPECT_THAT(pdf, HasSubstr("打印人:系统管理员"));
        // The dialog and the window each log their own text.
        const std::string title = report->Caption();
        // The caption was copied beforehand, so nothing needs the window after this point. Closing
        // it also leaves the main form free for the next case.
        report->Close();
        // The log is not emptied between cases and holds entries of earlier ones, hence a superset
        // rather than equality. rtrim takes off the padding that would spoil the comparison.
        EXPECT_THAT(
            Rows("select rtrim(cznr) from GL_Czrz"),
            ::testing::IsSupersetOf({"选择" + title + "的查询条件。", "查询" + title + "。"}));
    }
}

// Separates a request that fails from one that finds nothing. Both leave an empty grid, so the
// message is the only thing that tells the operator which of the two happened.
TEST_F(StructureWindows, AFailedRequestIsToldAsTheDatabasesFault) {
    TMainForm& main = Login();
    Grant("(固资)使用状况一览表_查询");
    // Without the procedure the report's request cannot succeed. It is dropped only after Login,
    // so signing in is not affected.
    Sql("drop procedure FA_RestKPdata");
    dialogs_.OnModal("FormGdzcSyzkYlbTj", [](vcl::TCustomForm& form) {
        // Return pressed in the month box confirms the dialog, so this test covers the keyboard
        // way as well as the failure.
        dynamic_cast<TFormReportTj&>(form).SpinEditmonth->SimulateKeyDown(vcl::VK_RETURN);  // OK
    });
    main.MenuItem("Nsyzkylb").Click();
    auto* report = Window<TFormGdzcSyzkYlb>(main, "FormGdzcSyzkYlb");
    ASSERT_NE(report, nullptr);
    EXPECT_THAT(Texts(), Contains("后台数据库出错！"));
    EXPECT_THAT(Texts(), ::testing::Not(Contains("数据库表中没有数据。")));
    // The two rows are the header and one blank row; an empty grid does not shrink to the header
    // alone.
    EXPECT_EQ(report->StringGrid->RowCount(), 2);
    report->Close();
}

// Takes the category report first through its dialog and then through the boxes in its own header,
// to show that a refresh reads the latter and not the conditions first given.
TEST_F(StructureWindows, TheStructureWindowsRefreshFromTheirOwnConditions) {
    TMainForm& main = Login();
    Grant("(固资)类别构成一览表_查询");
    dialogs_.OnModal("FormGdzcLbgcYlbTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGdzcLbgcYlbTj&>(form);
        dialog.ComboEditLbdm->SetText("9'9");  // no such category: the dialog stays
        dialog.BitBtnOk->Click();
        // The refused OK returns with the result still mrNone, so the same dialog can be corrected
        // and confirmed a second time within one answer.
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
        dialog.ComboEditLbdm->SetText("02");
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("NLBGC").Click();
    auto* report = Window<TFormGdzcLbgcYlb>(main, "FormGdzcLbgcYlb");
    ASSERT_NE(report, nullptr);
    // The bare code typed in the dialog reaches the window completed with the category's name.
    EXPECT_EQ(report->ComboEditLbmc->Text(), "02 类02");
    // The label shares the line of the first department.
    EXPECT_EQ(Column(*report->StringGrid, "ColLbmc"),
              (std::vector<std::string>{"  02 类02", "        合计"}));
    // Category 02 has cards in 生产部 alone, so that department is 100 of its category. The total row
    // leaves the share blank.
    EXPECT_EQ(Column(*report->StringGrid, "ColZlbbl"), (std::vector<std::string>{"100", ""}));
    report->ComboEditLbmc->SetText("01");
    report->SpinEditmonth->SetText("02");  // February: only the cards started then
    // Neither changed box acts by itself here; the new category and month are taken up together by
    // this click.
    report->SpeedItemRefresh->Click();
    // Y01 started on 1 February, so it is already in the February figures. With one category and
    // one department, the department's row and the total show the same 120000.
    EXPECT_EQ(Column(*report->StringGrid, "Colqmyz"),
              (std::vector<std::string>{"120000", "120000"}));
    report->Close();
}

// Checks the averages by department, then by category, over a range of a single month so that the
// mean has just two ends: the month's opening and its closing.
TEST_F(StructureWindows, CumulativeAveragesFromTheirDialog) {
    TMainForm& main = Login();
    Grant("(固资)固定资产累计平均统计表");
    dialogs_.OnModal("FormGDZCLJPJBTJ", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGDZCLJPJBTJ&>(form);
        EXPECT_EQ(dialog.Caption(), "固定资产累计平均表条件");
        // The department mode is the default, which is why the first grid lists department names
        // although the dialog's mode is not touched.
        EXPECT_TRUE(dialog.RadioButtonBM->Checked());
        EXPECT_EQ(dialog.SpinEditYear->Value(), 2001);
        testsupport::KeepPicture(dialog, "fa-report-ljpj-dialog.png");
        // Start and end are both set, so the expected figures do not depend on the months the
        // dialog proposes.
        dialog.SpinEditStartMonth->SetValue(3);
        dialog.SpinEditEndMonth->SetValue(3);
        dialog.Button1->Click();
    });
    main.MenuItem("N").Click();
    auto* report = Window<TFormGDZCLJPJB>(main, "FormGDZCLJPJB");
    ASSERT_NE(report, nullptr);
    common::TTHStringGrid& grid = *report->StringGrid;
    EXPECT_EQ(Column(grid, "Colxm"), (std::vector<std::string>{"行政部", "生产部", "合计"}));
    // These cells hold formatted text with separators and two decimals, unlike the plain figures
    // in the grids above. Each average equals the full value, because no card's value changes
    // during March.
    EXPECT_EQ(Column(grid, "Colpjyz"),
              (std::vector<std::string>{"120,000.00", "130,000.00", "250,000.00"}));
    // The month opens without its depreciation and closes with it: 行政部 (24000 − 100 +
    // 24000) / 2.
    EXPECT_EQ(Column(grid, "Colpjljzj"),
              (std::vector<std::string>{"23,950.00", "7,750.00", "31,700.00"}));
    report->SetBounds(0, 0, 900, 360);
    testsupport::KeepPicture(*report, "fa-report-ljpj.png");
    // The other mode empties the grid until the next refresh.
    report->RadioButtonLB->Click();
    // Header and one blank row: figures gathered by department must not stay on view under the
    // category mode.
    EXPECT_EQ(grid.RowCount(), 2);
    report->SpeedItemRefresh->Click();
    EXPECT_EQ(Column(grid, "Colxm"), (std::vector<std::string>{"类01", "类02", "合计"}));
    // Printed after the switch, so the headings expected in the PDF are those of the category
    // mode.
    const std::string pdf = Printed(*report, "fa-report-ljpj-print");
    for (const char* text : {"固定资产累计平均统计表", "类别平均", "类别名称", "250,000.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    report->Close();
}

// Steps through the ways of narrowing the list: a department tree, an asset typed as code and
// name, input that cannot be used, and finally no condition at all.
TEST_F(StructureWindows, DepreciationTimeNarrowsByTreesOrAnAssetAndTellsAnUnparsedAsset) {
    TMainForm& main = Login();
    Grant("(固资)固定资产计提时间统计表");
    main.MenuItem("N21").Click();
    auto* report = Window<TFormGdzcZJTimeTJB>(main, "FormGdzcZJTimeTJB");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->LabelYear->Caption(), "期间:2001年03月");
    EXPECT_EQ(report->mwComboTreeLB->Text(), "所有类别");
    // All four cards are listed, Y04 among them, although it starts only in April. This list is
    // not cut off at the month in its caption.
    EXPECT_EQ(report->Rows.RecordCount(), 4);
    report->mwComboTreeBM->SetText("02 生产部");
    report->SpeedItemRefresh->Click();
    // Y02 and Y03, the two cards of 生产部.
    EXPECT_EQ(report->Rows.RecordCount(), 2);
    // A typed asset without its name narrows nothing: it is told, the list stays.
    report->ComboEditgddm->SetText("Y01");
    report->SpeedItemRefresh->Click();
    // The message names the text it could not use, so the operator sees which entry was meant.
    EXPECT_THAT(Texts(), Contains(HasSubstr("Y01")));
    EXPECT_EQ(report->Rows.RecordCount(), 2);
    // A code, a blank and a name form a usable asset. The department box still says 生产部 while Y01
    // belongs to 行政部, so the one row found shows that the asset takes precedence over the trees.
    report->ComboEditgddm->SetText("Y01 办公楼");
    report->SpeedItemRefresh->Click();
    ASSERT_EQ(report->Rows.RecordCount(), 1);
    EXPECT_EQ(report->CurrentCell("gddm"), "Y01");
    // Months still to be charged: a life of 10 years less the 2 months used, 10 * 12 - 2 = 118.
    EXPECT_EQ(report->CurrentCell("sn"), "118");
    // The apostrophes have to count as part of the code looked for. No card has such a code, so
    // the expected outcome is the message for an empty result.
    report->ComboEditgddm->SetText("Y01' or gsdm<>'x 办公楼");
    report->SpeedItemRefresh->Click();
    EXPECT_THAT(Texts(), Contains("选择期间内没有数据。"));
    // Both conditions are lifted before printing. The PDF is expected to show 电脑, a card of 行政部
    // that the department condition would keep out.
    report->ComboEditgddm->SetText("");
    report->mwComboTreeBM->SetText("所有部门");
    report->SpeedItemRefresh->Click();
    report->SetBounds(0, 0, 1000, 400);
    testsupport::KeepPicture(*report, "fa-report-zjtime.png");
    const std::string pdf = Printed(*report, "fa-report-zjtime-print");
    for (const char* text :
         {"固定资产折旧时间统计表", "剩余计提月份", "电脑", "120,000.00", "期间:2001年03月"})
        EXPECT_THAT(pdf, HasSubstr(text));
    report->Close();
}

// The two modes look at different evidence: one at the change records of the month, the other at
// the months used on the card. The data gives each mode a card that the other must not list.
TEST_F(StructureWindows, FullyDepreciatedListsEachCardOnceInBothModes) {
    TMainForm& main = Login();
    // Y01 gets two records of the same kind in one month, to be shown as one row. Y03 gets no
    // record but 120 months used, the whole of its 10 years.
    Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 11, 'Y01', 'F', '2', '1', '折旧提完(系统)', '20010301', 'x', '0', '1')\n"
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 12, 'Y01', 'F', '2', '1', '折旧提完(系统)', '20010315', 'x', '0', '1')\n"
        "update FA_Kp set yyyf=120 where gddm='Y03'");
    Grant("(固资)固定资产完成折旧计提情况统计表");
    main.MenuItem("N25").Click();
    auto* report = Window<TFormGdzcZJWCTJB>(main, "FormGdzcZJWCTJB");
    ASSERT_NE(report, nullptr);
    // One row for two records, and no Y03: in this mode the months used on the card do not count.
    ASSERT_EQ(report->Rows.RecordCount(), 1);
    EXPECT_EQ(report->CurrentCell("gddm"), "Y01");
    report->SetBounds(0, 0, 900, 360);
    testsupport::KeepPicture(*report, "fa-report-zjwc.png");
    // Switches the mode. The year box goes with it, since the second list is not bound to a
    // period, but the rows change only at the refresh below.
    report->SpeedItem3->Click();
    EXPECT_EQ(report->SpeedItem3->Caption(), "全部");
    EXPECT_FALSE(report->SpinEditYear->Visible());
    report->SpeedItemRefresh->Click();
    ASSERT_EQ(report->Rows.RecordCount(), 1);
    // Now Y03 alone. Y01 still has its records, but with 2 of 120 months used it does not qualify.
    EXPECT_EQ(report->CurrentCell("gddm"), "Y03");
    const std::string pdf = Printed(*report, "fa-report-zjwc-print");
    for (const char* text : {"固定资产折旧计提完成情况统计表", "货车", "80,000.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    report->Close();
}

// The yearly category statistics from the menu: 刷新 fills one row per first-level category and
// the total from the cards of the books; 展开 opens 02 into 0201 once, 合并 closes it, a
// category without lower ones says so and the total row opens nothing; printed and read back.
TEST_F(StructureWindows, TheYearlyCategoryStatisticsFillExpandCollapseAndPrint) {
    TMainForm& main = Login();
    // Puts 车床 one level below 02, so that 02 has something to open. Its first-level row must still
    // include that card.
    Sql("insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, jtss) values (' ', '0201', '车床类', 2, '1')\n"
        "update FA_Kp set lbdm='0201', lbmc='车床类' where gddm='Y02'");
    Grant("(固资)公司汇总分类折旧表_查询");
    Grant("(固资)集团公司类别统计表_查询");
    // The books start with March 2001: the cards of February are the opening.
    Session().FszStartDate = "20010301";
    main.MenuItem("N59").Click();
    auto* report = Window<TFormLBTJB_Y>(main, "FormLBTJB_Y");
    ASSERT_NE(report, nullptr) << ::testing::PrintToString(Texts());
    report->SpinEditYear->SetText("2001");
    report->SpeedItemRefresh->Click();
    // A message here would mean that the refresh was refused, and the figures below would then
    // fail for a reason they do not show.
    ASSERT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    common::TTHStringGrid& grid = *report->StringGrid;
    // Cells takes the column first, then the row, and row 0 is the header. Blank or unreadable
    // text counts as 0, so this helper cannot tell an empty cell from a zero.
    const auto cell = [&](int row, const char* column) {
        return base::StrToFloatDef(base::Trimmed(grid.Cells(grid.ColumnIndexByName(column), row)), 0);
    };
    // Header, two first-level categories and the total; 0201 does not show until its parent is
    // opened.
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(Column(grid, "lbdm"), (std::vector<std::string>{"01", "02", "    合计"}));
    // March's cards and depreciation (each card's number x 100): Y04 comes only in April.
    EXPECT_NEAR(cell(1, "nmyz"), 120000, 0.005);
    // 50000 from 0201 and 80000 from 02 itself, which shows that the lower category is gathered
    // into its parent.
    EXPECT_NEAR(cell(2, "nmyz"), 130000, 0.005);
    EXPECT_NEAR(cell(1, "ZJ"), 100, 0.005);
    // The charges of Y02 and Y03, 200 + 300.
    EXPECT_NEAR(cell(2, "ZJ"), 500, 0.005);
    EXPECT_NEAR(cell(1, "nmljzj"), 24000, 0.005);
    EXPECT_NEAR(cell(2, "nmljzj"), 8000, 0.005);
    // The rule of the table, checked on the total row too: opening plus increases less decreases
    // gives the closing figure, both for the value and for the accumulated depreciation.
    for (int r = 1; r <= 3; ++r) {
        EXPECT_NEAR(cell(r, "ncyz") + cell(r, "YZZJ") - cell(r, "YZJS"), cell(r, "nmyz"), 0.005) << r;
        EXPECT_NEAR(cell(r, "ncljzj") + cell(r, "LJZJZJ") - cell(r, "LJZJJS"), cell(r, "nmljzj"), 0.005) << r;
    }
    // Holds while the table is closed and row 3 is the total. Once 02 is opened, row 3 is 0201 and
    // the total moves to row 4.
    for (const char* column : {"ncyz", "nmyz", "ZJ", "nmljzj", "nmjz"})
        EXPECT_NEAR(cell(3, column), cell(1, column) + cell(2, column), 0.005) << column;

    // Opening and closing act on the grid's current row, so the row is set before the click.
    grid.SetRow(2);
    report->SpeedItemLBOpen->Click();
    // The second click on a category already open must add nothing; otherwise 0201 would stand
    // there twice.
    report->SpeedItemLBOpen->Click();
    EXPECT_EQ(Column(grid, "lbdm"), (std::vector<std::string>{"01", "02", "0201", "    合计"}));
    EXPECT_NEAR(cell(3, "nmyz"), 50000, 0.005);
    // 120000 + 130000. Adding the opened row as well would count the 50000 of 车床 twice and give
    // 300000.
    EXPECT_NEAR(cell(4, "nmyz"), 250000, 0.005) << "the total keeps the first level's";
    testsupport::KeepPicture(*report, "fa-report-yearly-category.png");
    const std::string printed = Printed(*report, "fa-report-yearly-category-print");
    for (const char* seen : {"固定资产类别年统计表", "期间：", "车床类", "合计"})
        EXPECT_THAT(printed, HasSubstr(seen));
    // The row is set back to the parent, because closing also starts from the current row.
    grid.SetRow(2);
    report->NExec_Comp->Click();
    EXPECT_EQ(Column(grid, "lbdm"), (std::vector<std::string>{"01", "02", "    合计"}));
    grid.SetRow(1);
    // Earlier messages are cleared because the check below demands exactly one.
    dialogs_.ClearMessages();
    report->SpeedItemLBOpen->Click();
    EXPECT_THAT(Texts(), ElementsAre("选择的类别没有下级类别，不能展开"));
    grid.SetRow(3);
    // On the total row the click leaves the number of rows as it was.
    report->SpeedItemLBOpen->Click();
    EXPECT_EQ(grid.RowCount(), 4);
    report->SpinEditYear->SetText("2999");
    report->SpeedItemRefresh->Click();
    EXPECT_THAT(Texts(), Contains("选择的期间年度在当前业务年度之后，没有数据。"));
    // The year is judged before the grid is emptied, so a refusal costs the operator nothing
    // already on screen.
    EXPECT_EQ(grid.RowCount(), 4) << "a refused year keeps the rows";
    report->Close();

    // The group's window over the one company: the same figures, the month in its own box.
    OpenGroupCategoryYearStatistics();
    auto* group = Window<TFormJTLBTJB_Y>(main, "FormJTLBTJB_Y");
    ASSERT_NE(group, nullptr);
    group->SpinEditYear->SetText("2001");
    group->SpinEditMonth->SetText("03");
    group->SpeedItemRefresh->Click();
    // The window starts with the first level only, again without 0201.
    EXPECT_EQ(Column(*group->StringGrid, "lbdm"), (std::vector<std::string>{"01", "02", "    合计"}));
    EXPECT_EQ(group->LabelTitle->Caption(), "固定资产类别年度统计表");
    testsupport::KeepPicture(*group, "fa-report-group-yearly-category.png");
    group->Close();
}

// The list keeps a filter of its own that hides cards without value, while its total row is made
// from all the cards found. The test follows both through a filter of the operator's, its undoing
// and a new refresh.
TEST_F(StructureWindows, CardDetailListFillsOnItsRefreshHidesCardsOfNoValueAndTotalsThem) {
    TMainForm& main = Login();
    // Y03 loses its value but keeps its 8000 of depreciation, so a total that left it out could be
    // recognised. Both cards move to 0201 and are reached from 02 only through the sub-codes.
    Sql("update FA_Kp set yz=0 where gddm='Y03'\n"
        "update FA_Kp set lbdm='0201' where gddm in ('Y02', 'Y03')\n"
        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, jtss) values (' ', '0201', '车床类', 2, '1')");
    main.MenuItem("N_MXYLB").Click();
    auto* report = Window<TFormGDZCMXYLB>(main, "FormGdzcMxylb");
    ASSERT_NE(report, nullptr);
    // The window opens without a query; rows come only with a refresh that has a condition.
    EXPECT_EQ(report->Rows.Active(), false);
    EXPECT_EQ(report->SpinEditYear->Text(), "2001");
    EXPECT_GE(report->DBGrid->Columns().Count(), 3);
    report->SpeedItemRefresh->Click();
    // Refused without a department or a category, and the operator is asked for one.
    EXPECT_THAT(Texts(), Contains("请选择要查询的部门或类别"));
    report->ComboEditLb->SetText("02");
    report->SpeedItemRefresh->Click();
    EXPECT_EQ(report->ComboEditLb->Text(), "02 类02");
    // Y04 starts in April; Y03 of no value is hidden but counted in the sums, not in the number.
    ASSERT_EQ(report->Rows.RecordCount(), 2);
    report->Rows.First();
    EXPECT_EQ(report->Rows.FieldByName("gddm").AsString(), "Y02");
    report->Rows.Last();
    // The total is a record of the dataset itself, which is why the record count is 2 for one
    // visible card.
    EXPECT_EQ(report->Rows.FieldByName("gddm").AsString(), "  合计");
    EXPECT_DOUBLE_EQ(report->Rows.FieldByName("yz").AsFloat(), 50000);
    // All of this is Y03's, as Y02 has no depreciation: the hidden card does go into the amounts.
    // The quantity below it stays at 1.
    EXPECT_DOUBLE_EQ(report->Rows.FieldByName("ljzj").AsFloat(), 8000);
    EXPECT_DOUBLE_EQ(report->Rows.FieldByName("gdsl").AsFloat(), 1);
    // Nothing to undo yet: the list's own filter does not count as one of the operator's.
    EXPECT_FALSE(report->SpeedItemUndo->Enabled());
    // The normal state is set before the bounds so that they decide the size of the picture.
    report->SetWindowState(vcl::wsNormal);
    report->SetBounds(0, 0, 1000, 360);
    testsupport::KeepPicture(*report, "fa-report-mxylb.png");
    const std::string pdf = Printed(*report, "fa-report-mxylb-print");
    for (const char* text : {"固定资产卡片明细一览表", "固定资产名称", "车床", "50,000.00", "类02"})
        EXPECT_THAT(pdf, HasSubstr(text));
    // A filter of the operator's replaces the list's own; undone, every card shows.
    common::testing::AnswerFilterWithLike(dialogs_, "固定资产名称", "车");
    report->NExec_Filter->Click();
    // 车床 and 货车 both contain the character. The hidden Y03 appears because the list's own filter
    // is gone, and the total row drops out because its name does not match.
    EXPECT_EQ(report->Rows.RecordCount(), 2);
    ASSERT_TRUE(report->SpeedItemUndo->Enabled());
    report->SpeedItemUndo->Click();
    // Y02, Y03 and the total. Undoing removes the filter altogether and does not bring the list's
    // own one back.
    EXPECT_EQ(report->Rows.RecordCount(), 3);
    // The toolbar button and the popup entry have to be switched together.
    EXPECT_FALSE(report->NPop_Undo->Enabled());
    // Without the sub-codes a parent code holds only its own cards.
    report->CheckBoxXS->SetChecked(false);
    report->SpeedItemRefresh->Click();
    // The one card directly under 02 is Y04, which starts in April, so nothing is left for March.
    EXPECT_THAT(Texts(), Contains("选择期间内没有数据。"));
    EXPECT_EQ(report->Rows.RecordCount(), 0);
    report->CheckBoxXS->SetChecked(true);
    report->SpeedItemRefresh->Click();
    // Down from 3 to 2 with the sub-codes back: each refresh puts the list's own filter in force
    // again.
    EXPECT_EQ(report->Rows.RecordCount(), 2);
    report->Close();
}

// A range without write-offs is refused in the dialog and in the window alike, but the dialog
// stays open while the window shows an empty list.
TEST_F(StructureWindows, WriteOffStatisticsFromTheirDialogListTheRangesWriteOffs) {
    TMainForm& main = Login();
    // A write-off takes both parts, the flag and date on the card and the change record. The
    // record alone carries the reason and the name that are later expected in the print.
    Sql("update FA_Kp set yzx='1', zxrq='20010310' where gddm='Y03'\n"
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh, "
        "sxr) values (' ', 21, 'Y03', '2', '80000', '0', '报废', '20010310', '王', '0', '1', "
        "'赵')");
    Grant("(固资)固定资产注销情况统计表");
    dialogs_.OnModal("FormGdzcZXTjbTj", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGdzcZXTjbTj&>(form);
        EXPECT_EQ(dialog.Caption(), "条件--[固定资产注销情况统计表]");
        dialog.SpinEditmonth->SetText("1");
        dialog.SpinEditEndMonth->SetText("2");
        dialog.BitBtnOk->Click();
        // January and February hold no write-off, so OK is refused and the dialog stays for the
        // end month to be corrected.
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
        dialog.SpinEditEndMonth->SetText("3");
        dialog.ComboEditLbdm->SetText("02");
        testsupport::KeepPicture(dialog, "fa-report-zx-dialog.png");
        dialog.BitBtnOk->Click();
    });
    main.MenuItem("N24").Click();
    // Left by the first OK in the dialog; the second one found Y03.
    EXPECT_THAT(Texts(), Contains("选择期间内没有已注销的固定资产"));
    auto* report = Window<TFormGdzcZXTJB>(main, "FormGdzcZXTJB");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->ComboEditLbmc->Text(), "02 类02");
    // Typed as 3 in the dialog and shown padded in the window.
    EXPECT_EQ(report->SpinEditendmonth->Text(), "03");
    ASSERT_EQ(report->Rows.RecordCount(), 1);
    EXPECT_EQ(report->CurrentCell("gddm"), "Y03");
    EXPECT_EQ(report->CurrentCell("sxr"), "赵");
    // The value before the write-off, although the change record ends at 0.
    EXPECT_DOUBLE_EQ(report->Rows.FieldByName("yz").AsFloat(), 80000);
    report->SetBounds(0, 0, 1000, 360);
    testsupport::KeepPicture(*report, "fa-report-zx.png");
    const std::string pdf = Printed(*report, "fa-report-zx-print");
    for (const char* text : {"固定资产注销情况统计表", "货车", "80,000.00", "报废", "赵"})
        EXPECT_THAT(pdf, HasSubstr(text));
    // The header's own conditions: another category has no write-off.
    report->ComboEditLbmc->SetText("01");
    report->SpeedItemRefresh->Click();
    EXPECT_EQ(report->Rows.RecordCount(), 0);
    const std::vector<std::string> told = Texts();
    // One message from the dialog and one from this refresh. Nothing cleared the messages in
    // between, so the count covers the whole test.
    EXPECT_EQ(std::count(told.begin(), told.end(), "选择期间内没有已注销的固定资产"), 2);
    report->Close();
}

// The grid is filled by choosing in the department box. The test goes through no choice, every
// department, a single one, and the choice being dropped.
TEST_F(StructureWindows, AccrualDetailByCategoryFillsOnTheDepartmentBoxsChoice) {
    TMainForm& main = Login();
    // A department of another company, put there so that the box can be seen to leave it out.
    Sql("insert into PubBmxx (gsdm, bmdm, bmmc) values ('X', '09', '他司部门')");
    main.MenuItem("N30").Click();
    auto* report = Window<TFormZJMXB2>(main, "FormZJMXB2");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Caption(), "固定资产折旧计提明细表（二）");
    // The company's departments only.
    EXPECT_EQ(report->ComboBoxBM->Items().ToVector(),
              (std::vector<std::string>{"所有部门", "01 行政部", "02 生产部"}));
    report->SpeedItemRefresh->Click();
    // With no department chosen the refresh leaves the one blank row of an empty grid.
    EXPECT_EQ(Column(*report->StringGrid, "colzcmc"), std::vector<std::string>{""});
    // Index 0 is the entry for all departments, and choosing it fills the grid without a refresh.
    report->ComboBoxBM->SimulateSelect(0);
    common::TTHStringGrid& grid = *report->StringGrid;
    EXPECT_EQ(Column(grid, "colzcmc"),
              (std::vector<std::string>{"01 类01", "   办公楼", "02 类02", "   车床", "   货车"}));
    EXPECT_EQ(Column(grid, "colyz"),
              (std::vector<std::string>{"120000", "120000", "130000", "50000", "80000"}));
    // Each category row carries the sum of the cards below it: 200 + 300 = 500 for 02.
    EXPECT_EQ(Column(grid, "colbqzj"),
              (std::vector<std::string>{"100", "100", "500", "200", "300"}));
    // Tells the two kinds of row apart: category rows have an l before the category code, card
    // rows a g before the asset code.
    EXPECT_EQ(Column(grid, "collbdm"),
              (std::vector<std::string>{"l01", "gY01", "l02", "gY02", "gY03"}));
    report->SetBounds(0, 0, 1000, 360);
    testsupport::KeepPicture(*report, "fa-report-zjmxb2.png");
    const std::string pdf = Printed(*report, "fa-report-zjmxb2-print");
    for (const char* text : {"固定资产折旧计提明细表(二)", "本年累计折旧", "货车", "130,000.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    report->ComboBoxBM->SimulateSelect(1);
    // Category 02 keeps its heading row although the chosen department has no card in it.
    EXPECT_EQ(Column(grid, "colzcmc"),
              (std::vector<std::string>{"01 类01", "   办公楼", "02 类02"}));
    report->NShowDetail->Click();
    EXPECT_TRUE(report->NShowDetail->Checked());
    // Switching the detail option drops the chosen department, so the box stands at no selection.
    EXPECT_EQ(report->ComboBoxBM->ItemIndex(), -1);
    report->Close();
}

// Four change records feed two windows: the value window counts Z and J, the depreciation window
// L. Neither may pick up the other's records.
TEST_F(StructureWindows, ValueAndDepreciationChangeStatisticsFromTheirMenuItems) {
    TMainForm& main = Login();
    // Writes one change record with its figures before and after. The date decides the month it
    // falls in, and ysh is '1' as on the seeded cards.
    auto change = [this](int number, const char* gddm, const char* kind, const char* before,
                         const char* after, const char* reason, const char* date) {
        Sql(std::string("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, "
                        "jsr, bzpz, ysh) values (' ', ") +
            std::to_string(number) + ", '" + gddm + "', '" + kind + "', '" + before + "', '" +
            after + "', '" + reason + "', '" + date + "', 'x', '0', '1')");
    };
    // Value up by 1000, value down by 500, depreciation up by 300, and a system record taking 8000
    // off. The last must not show up as a decrease.
    change(31, "Y01", "Z", "120000", "121000", "扩建", "20010305");
    change(32, "Y03", "J", "80000", "79500", "拆除", "20010306");
    change(33, "Y02", "L", "0", "300", "补提", "20010307");
    change(34, "Y03", "L", "8000", "0", "资产减少(系统)", "20010308");
    main.MenuItem("N33").Click();
    auto* value = Window<TFormGDZCYZZJQKTJB>(main, "FormGDZCYZZJQKTJB");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Caption(), "固定资产增减情况统计表");
    EXPECT_EQ(Column(*value->StringGrid, "ColZjfs"),
              (std::vector<std::string>{"原值增加变动", "原值减少变动", "合计"}));
    // Increases and decreases have columns of their own, and a kind that has no amount in a column
    // leaves it blank instead of showing 0.
    EXPECT_EQ(Column(*value->StringGrid, "ColZje"),
              (std::vector<std::string>{"1000", "", "1000"}));
    EXPECT_EQ(Column(*value->StringGrid, "ColJse"), (std::vector<std::string>{"", "500", "500"}));
    value->SetBounds(0, 0, 900, 360);
    testsupport::KeepPicture(*value, "fa-report-yzzjqk.png");
    std::string pdf = Printed(*value, "fa-report-yzzjqk-print");
    for (const char* text : {"固定资产原值增减情况统计表", "原值增减方式", "扩建", "1,000.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    // A range outside the business period is refused; February holds nothing.
    value->SpinEditmonth->SetText("02");
    value->SpinEditEndMonth->SetText("02");
    value->SpeedItemRefresh->Click();
    EXPECT_THAT(Texts(), Contains("选择期间内没有数据。"));
    // The March rows are gone: an empty result clears the grid down to its blank row.
    EXPECT_EQ(Column(*value->StringGrid, "ColZjfs"), std::vector<std::string>{""});
    value->Close();

    main.MenuItem("N44").Click();
    auto* depreciation = Window<TFormGDZCLJZJZJQKTJB>(main, "FormGDZCLJZJZJQKTJB");
    ASSERT_NE(depreciation, nullptr);
    // The system's record of a reduction is no movement; the month's charge is of the business
    // date's day.
    EXPECT_EQ(Column(*depreciation->StringGrid, "ColZjfs"),
              (std::vector<std::string>{"累计折旧增加变动", "月折旧", "      月合计", "合计"}));
    // 300 is the recorded movement and 600 the month's charges of the three cards, 100 + 200 +
    // 300. Together they make the 900 of the month and of the whole range.
    EXPECT_EQ(Column(*depreciation->StringGrid, "ColZje"),
              (std::vector<std::string>{"300", "600", "900", "900"}));
    // The movement shows the day of its record, 20010307. For the charge, substr(6, 2) takes the
    // last two digits of a date written yyyymmdd, so the test holds for whatever business date the
    // session has.
    EXPECT_EQ(Column(*depreciation->StringGrid, "ColDay"),
              (std::vector<std::string>{"07", Session().GszBusinessDate.substr(6, 2), "", ""}));
    depreciation->SetBounds(0, 0, 900, 360);
    testsupport::KeepPicture(*depreciation, "fa-report-ljzjzjqk.png");
    pdf = Printed(*depreciation, "fa-report-ljzjzjqk-print");
    for (const char* text : {"固定资产累计折旧增减情况统计表", "本月计提折旧", "900.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    depreciation->Close();
}

// Checks the charges by department for the year, and that a year outside the allowed ones leaves
// the figures standing.
TEST_F(StructureWindows, DepartmentDepreciationFromItsMenuItemAndItsYearsRefusal) {
    TMainForm& main = Login();
    // The March charge must name its department, so the name is copied over from the card into
    // bmmc03. Each department also gets its row in FA_Bmzj.
    Sql("update FA_Zjfp set bmmc03=(select bmmc from FA_Kp k where k.gddm=FA_Zjfp.gddm)\n"
        "delete FA_Bmzj\n"
        "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '01', '5101')\n"
        "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '02', '5102')");
    main.MenuItem("N34").Click();
    auto* report = Window<TFormGDZCBMZJTJB>(main, "FormGDZCBMZJTJB");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Caption(), "固定资产部门折旧统计表");
    common::TTHStringGrid& grid = *report->StringGrid;
    // In the order the month's request gives the names charged.
    EXPECT_EQ(Column(grid, "ColBMmc"), (std::vector<std::string>{"生产部", "行政部", "总计"}));
    // The codes belong to the names beside them, so they follow the same order; the total has
    // none.
    EXPECT_EQ(Column(grid, "ColBMdm"), (std::vector<std::string>{"02", "01", ""}));
    EXPECT_EQ(Column(grid, "coly3"), (std::vector<std::string>{"500", "100", "600"}));
    // March is the one month with charges, so the year's sum equals its column.
    EXPECT_EQ(Column(grid, "colcom"), (std::vector<std::string>{"500", "100", "600"}));
    report->SetBounds(0, 0, 1000, 360);
    testsupport::KeepPicture(*report, "fa-report-bmzj.png");
    const std::string pdf = Printed(*report, "fa-report-bmzj-print");
    for (const char* text : {"固定资产部门折旧情况统计表", "三月折旧", "生产部", "600.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    report->SpinEditYear->SetText("1999");
    report->SpeedItemRefresh->Click();
    EXPECT_THAT(Texts(), Contains(HasSubstr("可以选择的会计年度")));
    // The refused year does not touch the rows already shown.
    EXPECT_EQ(Column(grid, "colcom"), (std::vector<std::string>{"500", "100", "600"}));
    report->Close();
}

// Compares the state at the end of two neighbouring years. It therefore goes beyond the books'
// month and takes in Y04, which the March reports leave out.
TEST_F(StructureWindows, ChangeTableFromItsMenuItemComparesTheYearsEnds) {
    TMainForm& main = Login();
    main.MenuItem("N49").Click();
    auto* report = Window<TFormGDZCZJBDB>(main, "FormGDZCZJBDB");
    ASSERT_NE(report, nullptr);
    // The company box stays hidden here, and the print must leave out the company line as well.
    EXPECT_FALSE(report->ComboEditGsdm->Visible());
    common::TTHStringGrid& grid = *report->StringGrid;
    // Nothing at the end of 2000; Y04 of April is in the year's end.
    EXPECT_EQ(Column(grid, "lbmc"), (std::vector<std::string>{"类01", "类02", "合计"}));
    EXPECT_EQ(Column(grid, "snjz"), (std::vector<std::string>{"0", "0", "0"}));
    // 139000 is 50000 + 80000 + 9000. With nothing at the end of 2000, the increase and the
    // closing balance are the same.
    EXPECT_EQ(Column(grid, "bnzj"), (std::vector<std::string>{"120000", "139000", "259000"}));
    EXPECT_EQ(Column(grid, "bnjc"), (std::vector<std::string>{"120000", "139000", "259000"}));
    report->SetBounds(0, 0, 900, 360);
    testsupport::KeepPicture(*report, "fa-report-zjbdb.png");
    const std::string pdf = Printed(*report, "fa-report-zjbdb-print");
    for (const char* text : {"固定资产增减变动表", "本年结存", "类02", "259,000.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    EXPECT_THAT(pdf, ::testing::Not(HasSubstr("公司：")));
    // Without cards at either end the grid ends without a total.
    report->SpinEditYear->SetText("1999");
    report->SpeedItemRefresh->Click();
    EXPECT_EQ(Column(grid, "lbmc"), std::vector<std::string>{""});
    report->Close();
}

// The list shows cards as they were when audited, so a later change to a card must not reach it.
TEST_F(StructureWindows, OriginalDataListShowsTheMonthsAuditedCopies) {
    TMainForm& main = Login();
    // The order counts: the audit flag goes off and on again first, and only then does Y03's value
    // become 1. The 80000 expected below is the value from before that change.
    Sql("update FA_Kp set ysh='0'\nupdate FA_Kp set ysh='1'\nupdate FA_Kp set yz=1 where gddm='Y03'");
    // The main window keeps the command hidden; its opener still shows the list.
    OpenOriginalDataList();
    auto* report = Window<TFormGDZCYSData>(main, "FormGdzcYSData");
    ASSERT_NE(report, nullptr);
    report->ComboEditLb->SetText("02");
    report->SpinEditmonth->SetText("02");
    report->SpeedItemRefresh->Click();
    // Y04 is entered in April; Y03's copy keeps its value as audited.
    ASSERT_EQ(report->Rows.RecordCount(), 2);
    // The last record is a card, so this list has no total row.
    report->Rows.Last();
    EXPECT_EQ(report->Rows.FieldByName("gddm").AsString(), "Y03");
    EXPECT_DOUBLE_EQ(report->Rows.FieldByName("yz").AsFloat(), 80000);
    // The filter has to know exactly as many columns as the grid shows.
    EXPECT_EQ(report->DBGrid->Columns().Count(), report->Filter->GridCols().Count());
    report->SetWindowState(vcl::wsNormal);
    report->SetBounds(0, 0, 1000, 360);
    testsupport::KeepPicture(*report, "fa-report-ysdata.png");
    const std::string pdf = Printed(*report, "fa-report-ysdata-print");
    for (const char* text : {"固定资产原始资料一览表", "车床", "80,000.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    // Shown again: the same columns, not twice over.
    const int columns = report->Filter->GridCols().Count();
    // The window is still open and the same pointer is read afterwards, so this second call must
    // not build its columns again.
    OpenOriginalDataList();
    EXPECT_EQ(report->Filter->GridCols().Count(), columns);
    report->SpinEditmonth->SetText("03");
    report->SpeedItemRefresh->Click();
    // No card of category 02 was entered in March, so the list is empty although February had two.
    EXPECT_THAT(Texts(), Contains("选择期间内没有数据。"));
    report->Close();
}

// The grid has a column for each department, so choosing departments changes its shape as well as
// its figures.
TEST_F(StructureWindows, CategoryDepartmentValuesFromItsMenuItemAndItsDepartmentFilter) {
    TMainForm& main = Login();
    // A department of another company must not get a column.
    Sql("insert into PubBmxx (gsdm, bmdm, bmmc) values ('X', '09', '他司部门')");
    main.MenuItem("N61").Click();
    auto* report = Window<TFormGDZCYZMXB>(main, "FormGDZCYZMXB");
    ASSERT_NE(report, nullptr);
    common::TTHStringGrid& grid = *report->StringGrid;
    // Reads the headings from left to right; their number shows how many department columns were
    // built.
    auto captions = [&grid] {
        std::vector<std::string> out;
        for (int c = 0; c < grid.ColCount(); ++c) out.push_back(grid.GridCols().Items(c)->Caption());
        return out;
    };
    // The company's departments only; every card is entered by the end of 2001.
    EXPECT_EQ(captions(), (std::vector<std::string>{"固定资产类别", "01 行政部", "02 生产部",
                                                    "小计", "合计"}));
    EXPECT_EQ(Column(grid, "Colgsmc"),
              (std::vector<std::string>{"01 类01", "02 类02", "        总计"}));
    // The column of the second department, 生产部. It has no card in category 01, and the cell shows
    // 0 rather than a blank.
    EXPECT_EQ(Column(grid, "col2"), (std::vector<std::string>{"0", "130000", "130000"}));
    // 139000 includes the 9000 of Y04, which is entered within the year.
    EXPECT_EQ(Column(grid, "colhj"), (std::vector<std::string>{"120000", "139000", "259000"}));
    report->SetBounds(0, 0, 900, 360);
    testsupport::KeepPicture(*report, "fa-report-yzmxb.png");
    const std::string pdf = Printed(*report, "fa-report-yzmxb-print");
    for (const char* text : {"固定资产类别部门原值明细表", "生产部", "259,000.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    report->SpeedItemFilter->Click();
    // No dialog answer is queued: the click comes back with the window still open, and LastFilter
    // gives access to it.
    TFormGDZCBMFilter* filter = report->LastFilter;
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->ListViewSelected->Items().Count(), 2);
    testsupport::KeepPicture(*filter, "fa-report-bmfilter.png");
    // Moves both departments out, so that one can be brought back by itself.
    filter->ButtonAllLeft->Click();
    EXPECT_EQ(filter->ListViewUnSelected->Items().Count(), 2);
    // The first click selects the list's first item; the second moves it.
    filter->ButtonRight->Click();
    // Nothing has moved yet; the first click only made the selection.
    EXPECT_EQ(filter->ListViewSelected->Items().Count(), 0);
    filter->ButtonRight->Click();
    ASSERT_EQ(filter->ListViewSelected->Items().Count(), 1);
    // "<<" moved them from the last to the first: 02 leads.
    EXPECT_EQ(filter->ListViewSelected->Items()[0]->Caption(), "02");
    filter->BitBtnOk->Click();
    // OK hands the codes to the report, but the grid does not follow until the refresh.
    EXPECT_EQ(report->ChosenDepartments, std::vector<std::string>{"02"});
    report->SpeedItemRefresh->Click();
    EXPECT_EQ(captions(), (std::vector<std::string>{"固定资产类别", "02 生产部", "小计", "合计"}));
    // Both categories remain as rows. 01 falls to 0, and the total is that of the chosen
    // department.
    EXPECT_EQ(Column(grid, "colhj"), (std::vector<std::string>{"0", "130000", "130000"}));
    // Nothing chosen: every department again.
    report->SpeedItemFilter->Click();
    report->LastFilter->ButtonAllLeft->Click();
    report->LastFilter->BitBtnOk->Click();
    report->SpeedItemRefresh->Click();
    // Category, two departments and the two sum columns.
    EXPECT_EQ(grid.ColCount(), 5);
    report->Close();
}

// The two windows divide the cards entered in a month between them: those that had started in an
// earlier month are opening cards, the others are additions.
TEST_F(StructureWindows, CardInputListsFromTheirMenuItemsListTheMonthsEntries) {
    TMainForm& main = Login();
    // Y02, started in February, is entered in March: an opening card of March.
    Sql("update FA_Kp set lrrq='20010305' where gddm='Y02'");
    main.MenuItem("N41").Click();
    auto* opening = Window<TFormGDZCInput>(main, "FormGDZCInput");
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->mwComboTreeDept->Text(), "所有部门");
    ASSERT_EQ(opening->Rows.RecordCount(), 1);
    EXPECT_EQ(opening->CurrentCell("gddm"), "Y02");
    EXPECT_EQ(opening->CurrentCell("zkmc"), "在用");
    EXPECT_TRUE(opening->SpeedItemPreview->Enabled());
    EXPECT_FALSE(opening->SpeedItemUndo->Enabled());
    opening->SetBounds(0, 0, 1000, 360);
    testsupport::KeepPicture(*opening, "fa-report-input.png");
    std::string pdf = Printed(*opening, "fa-report-input-print");
    for (const char* text : {"固定资产原始卡片录入一览表", "车床", "50,000.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    opening->Close();

    main.MenuItem("N42").Click();
    // Y02 is the one card entered in March and belongs to the other list, so this window opens
    // empty and says so.
    EXPECT_THAT(Texts(), Contains("本期间没有新增资产"));
    auto* added = Window<TFormGDZCAddYLB>(main, "FormGDZCAddYLB");
    ASSERT_NE(added, nullptr);
    // There is nothing to preview while the list is empty; the opening list above, with a row in
    // it, had the item enabled.
    EXPECT_FALSE(added->SpeedItemPreview->Enabled());
    added->SpinEditmonth->SetText("02");
    // Both conditions are set before the refresh. February alone would also bring Y01, a card of
    // 行政部.
    added->mwComboTreeDept->SetText("02 生产部");
    added->SpeedItemRefresh->Click();
    // Y02 counts among the opening cards; the department is taken exactly.
    ASSERT_EQ(added->Rows.RecordCount(), 1);
    // Y03 was entered and started in the same month, February, so it counts as an addition.
    EXPECT_EQ(added->CurrentCell("gddm"), "Y03");
    added->SetBounds(0, 0, 1000, 360);
    testsupport::KeepPicture(*added, "fa-report-addylb.png");
    pdf = Printed(*added, "fa-report-addylb-print");
    for (const char* text : {"固定资产新增卡片录入一览表", "货车", "80,000.00"})
        EXPECT_THAT(pdf, HasSubstr(text));
    added->Close();
}

}  // namespace
}  // namespace assetdesk::testing
