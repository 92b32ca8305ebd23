// The report conditions and the pay-out sheet from the main menu over a real payroll set: the
// dialog's checks and its completed department code, the rights that decide what opens, the
// wage data editor taking the dialog's choice, the sheet's scope, find, sort and reopening,
// the sheet printed with page subtotals, and the run-span dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/print/preview/wpreviewfrm.h"
#include "paydesk/reportforms/formffndcstj.h"
#include "paydesk/reportforms/formgzffb.h"
#include "paydesk/reportforms/formgzffbfind.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reportforms/formselectbm.h"
#include "paydesk/reportforms/reportopeners.h"
#include "paydesk/session/paysession.h"
#include "paydesk/codetrees/ticktree.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/wageforms/formgzbj.h"
#include "paydeskfixture.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/printer.h"
#include "testsupport/childprocess.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Employee {
    const char *zydm, *zyxm, *bmdm, *bmmc, *lxdm;
    double jbgz;
};
const Employee Staff[] = {{"Z01", "张三", "01", "总部", "1", 1000},    {"Z02", "李四", "0101", "财务科", "2", 1100.5},
                          {"Z03", "王五", "0102", "人事科", "1", 1200}, {"Z04", "赵六", "02", "车间", "1", 1300.25},
                          {"Z05", "孙七", "03", "仓库", "2", 1400},    {"Z06", "周八", "04", "门市", "1", 1500}};

// Departments 01 (with 0101 and 0102), 02, 03 and 04, two employee types, and the six
// employees' rows of runs 1 (paid 2001-01-31) and 2 (paid 2001-03-15) of category 01.
class PayoutSheetWindows : public PayDeskFixture {
protected:
    void SetUp() override {
        std::string sql = "delete from PubBmxx\nupdate GL_Ztcs set bmbmfa = '2-2'\nupdate GZ_Ztcs set zglxfj = '1'\n"
                          "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '在编', '1')\n"
                          "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '2', '聘用', '1')\n";
        for (const Employee& e : Staff) {
            sql += std::string("insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '") + e.bmdm + "', '" + e.bmmc + "')\n";
            for (int run = 1; run <= 2; ++run)
                sql += std::string("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz) "
                                   "values (' ', '2001', '01', '普通工资类别', '") + e.bmdm + "', '" + e.bmmc + "', '" + e.lxdm +
                       "', '类型', '" + e.zydm + "', '" + e.zyxm + "', '" + (run == 1 ? "20010131" : "20010315") + "', " +
                       std::to_string(run) + ", " + std::to_string(e.jbgz + run) + ")\n";
        }
        Sql(sql);
    }
    // The dialog of the next opening: `action` runs on it while it is modal.
    void OnConditions(std::function<void(TFormGzFfbTj&)> action) {
        dialogs_.OnModal("FormGzFfbTj", [action](vcl::TCustomForm& f) { action(dynamic_cast<TFormGzFfbTj&>(f)); });
    }
    TFormGzFfb* Sheet(TMainForm& main) { return dynamic_cast<TFormGzFfb*>(main.FindMDIChild("工资发放表")); }
    TFormGzFfb& OpenSheet(TMainForm& main) {
        OnConditions([](TFormGzFfbTj& d) { d.BitBtnOk->Click(); });
        main.MenuItem("NGZFFB").Click();
        TFormGzFfb* sheet = Sheet(main);
        EXPECT_NE(sheet, nullptr) << ::testing::PrintToString(Texts());
        dialogs_.ClearMessages();
        return *sheet;
    }
    // "zydm run" of the sheet's rows in their order; the total row as "合计".
    static std::vector<std::string> Rows(TFormGzFfb& sheet) {
        std::vector<std::string> rows;
        data::TClientDataSet& d = sheet.ClientDataSetGzx;
        for (d.First(); !d.Eof(); d.Next()) {
            const std::string zydm(base::Trim(d.FieldByName("zydm").AsString()));
            rows.push_back(d.FieldByName("a").AsInteger() == 1 ? std::string("合计")
                                                                : zydm + " " + d.FieldByName("ffcs").AsString());
        }
        return rows;
    }
    static vcl::TTreeNode* Node(common::TmwComboTree& box, const std::string& code) {
        for (vcl::TTreeNode* n = box.Items().GetFirstNode(); n; n = n->GetNext())
            if (n->Text().rfind(code + " ", 0) == 0) return n;
        return nullptr;
    }
    // The Space key on a node of the box's drop-down.
    static void Tick(common::TmwComboTree& box, const std::string& code) {
        vcl::TTreeNode* node = Node(box, code);
        ASSERT_NE(node, nullptr) << code;
        box.Tree()->SetSelected(node);
        box.Tree()->SimulateKeyPress(' ');
    }
};

TEST_F(PayoutSheetWindows, TheDialogCompletesACodeAndTheSheetShowsThatDepartment) {
    TMainForm& main = Login(Admin);
    OnConditions([&](TFormGzFfbTj& d) {
        EXPECT_EQ(d.Caption(), "条件-[工资发放表]");
        EXPECT_EQ(d.SpinEditYear->Text(), "2001");
        EXPECT_FALSE(d.SpinEditYear->Enabled());  // one pay year
        EXPECT_EQ(d.SpinEditStartCS->Text(), "2");
        EXPECT_EQ(d.SpinEditEndCS->Text(), "2");
        ASSERT_EQ(d.mwComboTreeDept->Items().Count(), 6);
        EXPECT_EQ(d.mwComboTreeDept->Items().GetFirstNode()->Text(), "01 总部");
        EXPECT_EQ(d.mwComboTreeDept->Items().GetFirstNode()->Count(), 2);
        testsupport::Picture picture = testsupport::GrabPicture(d, "paydesk-payout-conditions.png");
        EXPECT_GT(picture.InkedPixels(), 800);
        d.mwComboTreeDept->SetText("01");
        d.BitBtnOk->Click();
        EXPECT_EQ(d.mwComboTreeDept->Text(), "01 总部");
        EXPECT_EQ(d.Department, (reports::TCodeName{"01", "总部"}));
    });
    main.MenuItem("NGZFFB").Click();
    TFormGzFfb* sheet = Sheet(main);
    ASSERT_NE(sheet, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_EQ(sheet->mwComboTreeDept->Text(), "01 总部");
    EXPECT_EQ(sheet->mwComboTreeSort->Text(), "所有职员类别");
    EXPECT_THAT(Rows(*sheet), ElementsAre("Z01 2", "Z02 2", "Z03 2", "合计"));
    EXPECT_EQ(sheet->LabelRS->Caption(), "人数:3");
    EXPECT_EQ(sheet->LabelYear->Caption(), "年03月15日");
    EXPECT_EQ(sheet->LabelGZLB->Caption(), "工资类别：普通工资类别");
    // The total row sums the amounts and takes the highest run.
    data::TClientDataSet& d = sheet->ClientDataSetGzx;
    d.Last();
    EXPECT_EQ(d.FieldByName("bmdm").AsString(), "合计");
    EXPECT_DOUBLE_EQ(d.FieldByName("jbgz").AsFloat(), 1002 + 1102.5 + 1202);
    EXPECT_EQ(d.FieldByName("ffcs").AsInteger(), 2);
    // The grid shows the item columns, not `a`.
    for (int i = 0; i < sheet->THDBGridGzFfb->Columns().Count(); ++i)
        EXPECT_NE(sheet->THDBGridGzFfb->Columns().Items(i)->FieldName(), "a");

    // Both runs: the head reads the year alone.
    sheet->SpinEditStartCs->SetText("1");
    sheet->RefreshSheet();
    EXPECT_EQ(sheet->LabelYear->Caption(), "年");
    EXPECT_EQ(sheet->LabelRS->Caption(), "人数:6");
    testsupport::Picture picture = testsupport::GrabPicture(*sheet, "paydesk-payout-sheet.png");
    EXPECT_GT(picture.InkedPixels(), 4000);
}

TEST_F(PayoutSheetWindows, TheDialogStaysOnWhatCannotBeShown) {
    TMainForm& main = Login(Admin);
    struct Case {
        const char *department, *type, *year, *start, *end;
        const char* message;
    } cases[] = {
        {"09", "", "2001", "1", "2", "没有这样的部门,请重新输入！"},
        {"0'1", "", "2001", "1", "2", "没有这样的部门,请重新输入！"},
        {"", "7", "2001", "1", "2", "没有这样的职员类别,请重新输入！"},
        {"", "", "200", "1", "2", "对不起，您输入的年度内无数据，\r\n本系统只在2001年内有业务数据!"},
        {"", "", "2001", "2", "1", "对不起，查询的起始发放次数\r\n不能大于结束的发放次数"},
        {"", "", "2001", "3", "3", "对不起，2001年只发了2 次工资，请重新输入!"},
    };
    OnConditions([&](TFormGzFfbTj& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            dialogs_.ClearMessages();
            d.mwComboTreeDept->SetText(c.department);
            d.mwComboTreeSort->SetText(c.type);
            d.SpinEditYear->SetText(c.year);
            d.SpinEditStartCS->SetText(c.start);
            d.SpinEditEndCS->SetText(c.end);
            d.BitBtnOk->Click();
            EXPECT_EQ(d.ModalResult(), vcl::mrNone);
            EXPECT_THAT(Texts(), ElementsAre(c.message));
        }
        // Only digits go into the year box.
        dialogs_.ClearMessages();
        d.SpinEditYear->SetText("2001");
        d.SpinEditYear->SimulateKeyPress('-');
        EXPECT_EQ(d.SpinEditYear->Text(), "2001");
        EXPECT_THAT(Texts(), ElementsAre("请输入数字！"));
        // A run box emptied to 0 reads 1.
        d.SpinEditStartCS->SetText("0");
        EXPECT_EQ(d.SpinEditStartCS->Text(), "1");
        // Leaving a run box checks the span; leaving it for Cancel says nothing.
        dialogs_.ClearMessages();
        d.SpinEditEndCS->SetFocus();
        d.SpinEditEndCS->SetText("5");
        d.BitBtnOk->SetFocus();
        EXPECT_THAT(Texts(), ElementsAre("对不起，2001年只发了2 次工资，请重新输入!"));
        dialogs_.ClearMessages();
        d.SpinEditEndCS->SetFocus();
        d.SpinEditEndCS->SetText("7");
        d.BitBtnCancel->SetFocus();
        EXPECT_THAT(Texts(), ElementsAre());
        d.BitBtnCancel->Click();
    });
    main.MenuItem("NGZFFB").Click();
    EXPECT_EQ(Sheet(main), nullptr);

    // A category without a pay run: the business year, the run boxes at 0 and disabled.
    Session().gvLBDM = "02";
    Session().gvLBMC = "临时工资";
    OnConditions([&](TFormGzFfbTj& d) {
        EXPECT_EQ(d.SpinEditYear->Text(), "2001");
        EXPECT_EQ(d.SpinEditStartCS->Text(), "0");
        EXPECT_FALSE(d.SpinEditStartCS->Enabled());
        EXPECT_FALSE(d.SpinEditEndCS->Enabled());
        dialogs_.ClearMessages();
        d.BitBtnOk->Click();
        EXPECT_THAT(Texts(), ElementsAre("当前工资类别无数据"));
        d.BitBtnCancel->Click();
    });
    main.MenuItem("NGZFFB").Click();
    EXPECT_EQ(Sheet(main), nullptr);
}

// The clerk may edit wages but not view the sheet; the editor takes the dialog's department.
TEST_F(PayoutSheetWindows, TheRightsDecideWhatOpensAndTheEditorTakesTheChoice) {
    TMainForm& main = Login(Clerk);
    main.MenuItem("NGZFFB").Click();
    EXPECT_THAT(Texts(), ElementsAre("对不起，您没有查阅工资发放表的权限。"));
    EXPECT_THAT(dialogs_.ModalForms(), ::testing::Not(Contains("FormGzFfbTj")));

    OnConditions([](TFormGzFfbTj& d) {
        EXPECT_EQ(d.Caption(), "条件-[工资编辑]");
        EXPECT_FALSE(d.SpinEditYear->Enabled());
        EXPECT_FALSE(d.SpinEditStartCS->Enabled());
        EXPECT_FALSE(d.SpinEditEndCS->Enabled());
        d.mwComboTreeDept->SetText("02");
        d.BitBtnOk->Click();
    });
    main.MenuItem("NGZSJBJ").Click();
    auto* editor = dynamic_cast<TFormGZBJ*>(main.FindMDIChild("职员工资编辑表"));
    ASSERT_NE(editor, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_EQ(editor->ComboBoxGZBJBM->Text(), "02 车间");
    EXPECT_EQ(editor->ComboBoxGZBJZYLB->Text(), "所有职员类别");
    EXPECT_EQ(editor->ClientDataSetGZBJ.RecordCount(), 1);
    SetWageEditorChoice({});  // the next editor of this run opens on every department again
}

TEST_F(PayoutSheetWindows, TheSheetFollowsTheTicksFindsSortsAndTakesNewConditions) {
    TMainForm& main = Login(Admin);
    TFormGzFfb& sheet = OpenSheet(main);
    EXPECT_EQ(Rows(sheet).size(), 7u);
    const int columns = sheet.THDBGridGzFfb->Columns().Count();
    EXPECT_GT(columns, 30);

    // The box's department and the ticked ones, each with those below it.
    sheet.mwComboTreeDept->SetText("02 车间");
    Tick(*sheet.mwComboTreeDept, "01");
    Tick(*sheet.mwComboTreeDept, "03");
    EXPECT_TRUE(Ticked(Node(*sheet.mwComboTreeDept, "0101")));
    sheet.RefreshSheet();
    EXPECT_THAT(Rows(sheet), ElementsAre("Z01 2", "Z02 2", "Z03 2", "Z04 2", "Z05 2", "合计"));
    // "所有部门" in the box: the ticks do not narrow the sheet.
    sheet.mwComboTreeDept->SetText("所有部门");
    sheet.RefreshSheet();
    EXPECT_EQ(Rows(sheet).size(), 7u);
    // The employee type narrows it too.
    sheet.mwComboTreeSort->SetText("2");
    sheet.RefreshSheet();
    EXPECT_EQ(sheet.mwComboTreeSort->Text(), "2 聘用");
    EXPECT_THAT(Rows(sheet), ElementsAre("Z02 2", "Z05 2", "合计"));
    sheet.mwComboTreeSort->SetText("所有职员类别");
    sheet.RefreshSheet();

    // Sorted by name descending, the total row stays last.
    sheet.WSort1->ClearSortFields();
    sheet.WSort1->AddSortField("zyxm", true, false);
    sheet.WSort1->ApplySort(false);
    std::vector<std::string> sorted = Rows(sheet);
    EXPECT_EQ(sorted.back(), "合计");
    EXPECT_EQ(sorted.size(), 7u);

    // The find dialog, typed in lower case.
    dialogs_.OnModal("FormGzFfbFind", [](vcl::TCustomForm& f) {
        auto& find = dynamic_cast<TFormGzFfbFind&>(f);
        testsupport::KeepPicture(find, "paydesk-payout-find.png");
        find.BitBtnFind->Click();
        find.Editzybm->SetText("q9");
        find.BitBtnFind->Click();
        find.Editzybm->SetText("z04");
        find.BitBtnFind->Click();
    });
    dialogs_.ClearMessages();
    sheet.SpeedItem("SpeedItemFind").Click();
    EXPECT_THAT(Texts(), ElementsAre("请输入查找的条件！", "没有找到匹配的记录！"));
    EXPECT_EQ(std::string(base::Trim(sheet.ClientDataSetGzx.FieldByName("zydm").AsString())), "Z04");

    // Confirming the dialog again: the open sheet takes the new conditions, once.
    OnConditions([](TFormGzFfbTj& d) {
        d.mwComboTreeDept->SetText("04");
        d.SpinEditStartCS->SetText("1");
        d.SpinEditEndCS->SetText("1");
        d.BitBtnOk->Click();
    });
    main.MenuItem("NGZFFB").Click();
    EXPECT_EQ(Sheet(main), &sheet);
    EXPECT_EQ(sheet.THDBGridGzFfb->Columns().Count(), columns);
    EXPECT_THAT(Rows(sheet), ElementsAre("Z06 1", "合计"));
    EXPECT_EQ(sheet.LabelYear->Caption(), "年01月31日");
    // A span without rows: the total row alone.
    sheet.mwComboTreeDept->SetText("0102");
    sheet.mwComboTreeSort->SetText("2");
    sheet.RefreshSheet();
    EXPECT_EQ(sheet.LabelRS->Caption(), "人数:0");
    EXPECT_THAT(Rows(sheet), ElementsAre("合计"));
}

// The texts drawn on a page of the engine's last run.
std::vector<std::string> PageTexts(common::TFormPrint& engine, int page) {
    std::vector<std::string> texts;
    auto picture = engine.Printer().GetPage(page);
    if (!picture) return texts;
    for (const common::TPageCall& c : picture->Calls())
        if (c.Kind == common::TPageCall::pcTextOut || c.Kind == common::TPageCall::pcTextRect ||
            c.Kind == common::TPageCall::pcDrawText)
            texts.push_back(c.Text);
    return texts;
}

TEST_F(PayoutSheetWindows, PrintedWithPageSubtotalsAndRefusedWithANumberFirst) {
    // 45 more employees of department 02: two pages of 40 rows.
    std::string sql;
    for (int i = 0; i < 45; ++i)
        sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz) "
               "values (' ', '2001', '01', '普通工资类别', '02', '车间', '1', '类型', 'M" + std::to_string(100 + i) +
               "', '职工" + std::to_string(i) + "', '20010315', 2, 100)\n";
    Sql(sql);
    TMainForm& main = Login(Admin);
    TFormGzFfb& sheet = OpenSheet(main);
    ASSERT_EQ(Rows(sheet).size(), 52u);
    vcl::Printer().SetPrinterIndex(static_cast<int>(vcl::Printer().Printers().size()) - 1);
    sheet.FormPrintZb->Printer().SetPreviewFormModal(false);
    ASSERT_TRUE(sheet.PrintSheet(true, false));
    // Row pages of 40 rows, each in column pages: the first column page carries the page
    // subtotal's caption and count, the page holding 基本工资 its sum.
    std::vector<std::vector<std::string>> pages;
    for (int p = 1;; ++p) {
        std::vector<std::string> texts = PageTexts(*sheet.FormPrintZb, p);
        if (texts.empty()) break;
        pages.push_back(texts);
    }
    ASSERT_EQ(pages.size() % 2, 0u);
    const std::size_t across = pages.size() / 2;  // column pages of each row page
    const std::vector<std::string>& first = pages[0];
    const std::vector<std::string>& second = pages[across];
    EXPECT_THAT(first, Contains(HasSubstr("工资发放表")));
    EXPECT_THAT(first, Contains("制表:" + std::string(Admin.Name) + "   打印时间:"));
    EXPECT_THAT(first, Contains("人数:51"));
    // The page subtotal's caption and the page's row count follow each other.
    auto countAfterCaption = [](const std::vector<std::string>& page) {
        auto at = std::find(page.begin(), page.end(), "页小计");
        return at == page.end() || at + 1 == page.end() ? -1 : std::atoi((at + 1)->c_str());
    };
    const int firstRows = countAfterCaption(first);
    EXPECT_GT(firstRows, 30);
    EXPECT_EQ(firstRows + countAfterCaption(second), 51);
    EXPECT_THAT(second, Contains("总计"));
    EXPECT_THAT(second, ::testing::Not(Contains(HasSubstr("合计"))));
    std::vector<std::string> names;
    for (const auto& page : pages)
        for (const std::string& t : page) names.push_back(std::string(base::Trim(t)));
    EXPECT_THAT(names, Contains("张三"));
    EXPECT_THAT(names, Contains("职工44"));
    // 基本工资 sums per page the rows the page holds, worked out from the sheet's rows; the run
    // column is no sum.
    long long firstCents = 0, allCents = 0;
    int row = 0;
    data::TClientDataSet& d = sheet.ClientDataSetGzx;
    for (d.First(); !d.Eof(); d.Next()) {
        if (d.FieldByName("a").AsInteger() == 1) continue;
        const long long cents = std::llround(d.FieldByName("jbgz").AsFloat() * 100);
        allCents += cents;
        if (row++ < firstRows) firstCents += cents;
    }
    auto money = [](long long cents) { return base::FloatToStrF(cents / 100.0, base::ffNumber, 18, 2); };
    std::size_t amounts = 0;
    while (amounts < across && std::find(pages[amounts].begin(), pages[amounts].end(), "基本工资") == pages[amounts].end())
        ++amounts;
    ASSERT_LT(amounts, across);
    EXPECT_THAT(pages[amounts], Contains(money(firstCents)));
    EXPECT_THAT(pages[across + amounts], Contains(money(allCents - firstCents)));
    EXPECT_THAT(pages[across + amounts], Contains(money(allCents)));
    EXPECT_EQ(allCents, 100200 + 110250 + 120200 + 130225 + 140200 + 150200 + 45 * 10000);
    EXPECT_THAT(pages[amounts], ::testing::Not(Contains(std::to_string(2 * firstRows))));
    if (common::TWPreviewFrm* preview = sheet.FormPrintZb->Printer().PreviewForm()) {
        testsupport::KeepPicture(*preview, "paydesk-payout-preview.png");
        vcl::Free(preview);
    }
    testsupport::TempFolder folder;
    const std::string pdf = folder.Path() + "/payout.pdf";
    vcl::Printer().SetOutputFileName(pdf);
    sheet.PrintSheet(false, false);
    vcl::Printer().SetOutputFileName("");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    testsupport::ProgramOutcome out = testsupport::RunProgram(
        {"/usr/bin/pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, folder.Path() + "/page"},
        folder.Path());
    ASSERT_EQ(out.status, 0) << out.err;
    QImage page(QString::fromStdString(folder.Path() + "/page.png"));
    ASSERT_FALSE(page.isNull());
    if (const char* keep = std::getenv("TAVO_SCREENSHOTS")) {
        std::filesystem::copy_file(folder.Path() + "/page.png", std::string(keep) + "/paydesk-payout-page.png",
                                   std::filesystem::copy_options::overwrite_existing);
        // The page of the amounts, to look at their alignment.
        const std::string n = std::to_string(amounts + 1);
        testsupport::RunProgram({"/usr/bin/pdftoppm", "-png", "-r", "60", "-f", n, "-l", n, "-singlefile", pdf,
                                 std::string(keep) + "/paydesk-payout-amounts"},
                                folder.Path());
    }
    int ink = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) ink += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(ink, 3000);

    // A number column moved to the front: the message, and nothing prints.
    common::TTHDBGridColumns& grid = sheet.THDBGridGzFfb->Columns();
    int at = -1;
    for (int i = 0; i < grid.Count(); ++i)
        if (grid.Items(i)->FieldName() == "jbgz") at = i;
    ASSERT_GE(at, 2);
    grid.Items(at)->SetIndex(0);
    dialogs_.ClearMessages();
    EXPECT_FALSE(sheet.PrintSheet(false, false));
    EXPECT_THAT(Texts(), ElementsAre("表的第一列会导致分页小计错误，\r\n请重新设置第一列。"));
    grid.Items(0)->SetIndex(1);
    dialogs_.ClearMessages();
    EXPECT_FALSE(sheet.PrintSheet(false, false));
    EXPECT_THAT(Texts(), ElementsAre("表的第二列会导致分页小计错误，\r\n请重新设置第二列。"));
    grid.Items(1)->SetIndex(at);  // the saved layout keeps the sheet's order
}

TEST_F(PayoutSheetWindows, TheRunSpanDialogChecksAndHandsItsRunsOn) {
    TMainForm& main = Login(Admin);
    (void)main;
    std::string opened;
    RegisterRangeReport("XmBmgyFxb", [&opened](TFormFfndCSTj& d) {
        opened = d.SpinEdityear->Text() + "/" + d.SpinEditStartCs->Text() + "-" + d.SpinEditEndCs->Text();
    });
    dialogs_.OnModal("FormFfndCSTj", [this](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormFfndCSTj&>(f);
        EXPECT_EQ(d.Caption(), "条件--[项目部门工资统计表]");
        EXPECT_EQ(d.SpinEdityear->Text(), "2001");
        EXPECT_FALSE(d.SpinEdityear->Enabled());
        testsupport::Picture picture = testsupport::GrabPicture(d, "paydesk-runspan-conditions.png");
        EXPECT_GT(picture.InkedPixels(), 400);
        dialogs_.ClearMessages();
        d.SpinEditStartCs->SetText("3");
        d.BitBtnOk->Click();
        EXPECT_EQ(d.ModalResult(), vcl::mrNone);
        EXPECT_THAT(Texts(), ElementsAre("对不起，2001年只发了2 次工资，请重新输入!"));
        d.SpinEditStartCs->SetText("1");
        d.BitBtnOk->Click();
    });
    OpenRangeReportConditions("XmBmgyFxb");
    EXPECT_EQ(opened, "2001/1-2");

    // A report taken away says so after the right check.
    RegisterRangeReport("XmBmgyFxb", nullptr);
    dialogs_.ClearMessages();
    OpenRangeReportConditions("XmBmgyFxb");
    EXPECT_THAT(Texts(), ElementsAre("功能尚未提供：项目部门工资统计表"));
}

// The code-tree chooser: nothing ticked does nothing, a ticked department ticks those below,
// the root comes back as one more entry, and a dialog kept alive keeps its ticks.
TEST_F(PayoutSheetWindows, TheCodeTreeChooserHandsTheTickedCodes) {
    Login(Admin);
    const auto node = [](TFormSelect_BM& d, const std::string& text) -> vcl::TTreeNode* {
        for (vcl::TTreeNode* n = d.fcTreeViewDept->Items().GetFirstNode(); n; n = n->GetNext())
            if (n->Text() == text || n->Text().rfind(text + " ", 0) == 0) return n;
        return nullptr;
    };
    dialogs_.OnModal("FormSelect_BM", [&](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormSelect_BM&>(f);
        EXPECT_EQ(d.Caption(), "选择部门");
        EXPECT_FALSE(d.BitBtnHelp->Visible());
        ASSERT_EQ(d.fcTreeViewDept->Items().GetFirstNode()->Text(), "部门目录");
        d.BitBtnOk->Click();
        EXPECT_EQ(d.ModalResult(), vcl::mrNone);
        d.fcTreeViewDept->SimulateSelect(node(d, "01"));
        EXPECT_TRUE(Ticked(node(d, "0102")));
        testsupport::Picture picture = testsupport::GrabPicture(d, "paydesk-codetreechooser.png");
        EXPECT_GT(picture.InkedPixels(), 500);
        d.BitBtnOk->Click();
    });
    TFormSelect_BM* chooser = OpenCodeTreeChooser("BM");
    EXPECT_EQ(chooser->ModalResult(), vcl::mrOk);
    EXPECT_THAT(chooser->ChosenCodes, ElementsAre(reports::TCodeName{"01", "总部"}, reports::TCodeName{"0101", "财务科"},
                                                  reports::TCodeName{"0102", "人事科"}));
    // Kept alive: the ticks stay; the root ticked comes back with its text as the code.
    dialogs_.OnModal("FormSelect_BM", [&](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormSelect_BM&>(f);
        EXPECT_TRUE(d.Loaded);
        EXPECT_TRUE(Ticked(node(d, "01")));
        d.fcTreeViewDept->SimulateSelect(node(d, "01"));  // cleared, the ones below kept
        EXPECT_FALSE(Ticked(node(d, "01")));
        EXPECT_TRUE(Ticked(node(d, "0101")));
        d.fcTreeViewDept->SimulateSelect(node(d, "部门目录"));  // ticks 01 again, and 02 to 04
        d.BitBtnOk->Click();
    });
    EXPECT_EQ(OpenCodeTreeChooser(" BM "), chooser);
    EXPECT_THAT(chooser->ChosenCodes, ElementsAre(reports::TCodeName{"部门目录", ""}, reports::TCodeName{"01", "总部"},
                                                  reports::TCodeName{"0101", "财务科"},
                                                  reports::TCodeName{"0102", "人事科"}, reports::TCodeName{"02", "车间"},
                                                  reports::TCodeName{"03", "仓库"}, reports::TCodeName{"04", "门市"}));
    // The employee types in the same dialog.
    dialogs_.OnModal("FormSelect_BM", [&](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormSelect_BM&>(f);
        EXPECT_EQ(d.Caption(), "选择职员类型");
        EXPECT_EQ(d.fcTreeViewDept->Items().GetFirstNode()->Text(), "职员类型目录");
        d.fcTreeViewDept->SimulateSelect(node(d, "2"));
        d.BitBtnOk->Click();
    });
    OpenCodeTreeChooser("LX");
    EXPECT_THAT(chooser->ChosenCodes, ElementsAre(reports::TCodeName{"2", "聘用"}));
    vcl::Free(chooser);
}

}  // namespace
}  // namespace paydesk::testing
