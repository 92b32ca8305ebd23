// The pay slips opened from the main menu over a pay run of six employees in nested
// departments and two employee types: the condition dialog's code checks, the selections
// the view's boxes make, the total row, each item shown once, the filter, and the slips
// printed into a preview and a PDF in the layout file's style.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <set>

#include "common/controls/formpfilter.h"
#include "common/print/preview/wpreviewfrm.h"
#include "common/print/records/printfolder.h"
#include "common/print/tests/printfixture.h"
#include "common/tests/filterdialogscript.h"
#include "paydesk/reportforms/formgzffbfind.h"
#include "paydesk/reportforms/formgzt.h"
#include "paydesk/reportforms/formgztconfig.h"
#include "paydesk/reportforms/formgzttj.h"
#include "paydesk/reports/paysliplayout.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/strutils.h"
#include "platform/vcl/printer.h"
#include "testsupport/childprocess.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;

// One row of test data. Row writes jbgz and jj as given and stores their sum in both yfhj and
// sfhj, so the expected totals can be worked out from these two amounts alone.
struct TEmployee {
    const char *code, *name, *department, *type;
    double jbgz, jj;
};
// Listed in code order, which is also the order the tests expect from Codes. Department 01 has an
// employee of its own beside the two in 0101 below it, and type 2 occurs only in Z03 and Z05, so
// department 03 with type 2 selects nobody.
const TEmployee Employees[] = {
    {"Z01", "张三", "01", "1", 1000.50, 200},   {"Z02", "李四", "0101", "1", 2345.67, 300},
    {"Z03", "王五", "0101", "2", 888.88, 0},    {"Z04", "赵六", "02", "1", 1500, 150.25},
    {"Z05", "欧阳明月", "02", "2", 999.99, 100}, {"Z06", "孙八", "03", "1", 13000, 0},
};

// Each test starts with the program running, the main window shown, no messages pending and no
// layout file on disk. Tests get the view through Open, or through View after driving the dialog
// themselves.
class PaySlips : public PayDeskFixture {
protected:
    // The payroll rows go in before the program starts, so the first dialog already sees them. The
    // scheme 2-2-2 suits the two-digit levels of the codes, which puts 0101 below 01.
    void SetUp() override {
        std::string sql =
            "delete from GZ_GZ where ffnd = '2001'\n"
            "delete from PubBmxx\n"
            "delete from GZ_Zylx\n"
            "update GL_Ztcs set bmbmfa = '2-2-2'\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '在编', '1')\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '2', '聘用', '1')\n";
        for (const char* code : {"01", "0101", "02", "03"})
            sql += std::string("insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '") + code + "', '部门" + code + "')\n";
        // Run 2 of category 01 is the open run that the dialog offers, so all six employees belong
        // to what the view shows by default.
        for (const TEmployee& e : Employees) sql += Row(e, 2, "01");
        // Neither another run nor another category shows.
        sql += Row({"Z91", "别人", "01", "1", 1, 1}, 1, "01") + Row({"Z92", "临时", "01", "1", 1, 1}, 2, "02");
        Sql(sql);
        // The answer has to be in place before Start, because the login dialog is modal and is
        // answered from this script.
        ScriptLogin(Admin);
        // A fatal failure here makes the test framework skip the test body, so no test goes on
        // without a main window.
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->Show();
        // Drops the messages of the start, so that a later check for an exact list of texts sees
        // only what the test itself caused.
        dialogs_.ClearMessages();
        // The name depends on the session's gvDbName, so it is worked out after the login.
        // Removing a leftover file makes the slips print in the defaults until a test saves a
        // layout; a file that is not there is no error.
        layoutFile_ = reports::PaySlipLayoutFileName(common::PrintFolder(), Session().gvDbName);
        std::filesystem::remove(layoutFile_);
    }
    void TearDown() override { std::filesystem::remove(layoutFile_); }
    // Builds one insert statement for the batch. For Z01 the sums yfhj and sfhj become 1000.50 +
    // 200 = 1200.50. The texts are put between quotes as they are, so a name or code must not
    // contain a quote. The pay date and the category name stay the same whatever run or category
    // is passed.
    static std::string Row(const TEmployee& e, int run, const std::string& category) {
        return std::string("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, "
                           "jbgz, jj, yfhj, sfhj) values (' ', '2001', '") +
               category + "', '普通工资类别', '" + e.department + "', '部门" + e.department + "', '" + e.type +
               "', '类型', '" + e.code + "', '" + e.name + "', '20010315', " + std::to_string(run) + ", " +
               std::to_string(e.jbgz) + ", " + std::to_string(e.jj) + ", " + std::to_string(e.jbgz + e.jj) + ", " +
               std::to_string(e.jbgz + e.jj) + ")\n";
    }
    // Opens the view through the dialog with the boxes' texts typed.
    TFormGzt* Open(const std::string& department = {}, const std::string& type = {}) {
        // Registered before the menu click, since the click runs the dialog and returns only once
        // it has closed. Boxes left empty select every department and every type.
        dialogs_.OnModal("FormGzTtj", [department, type](vcl::TCustomForm& form) {
            auto& dialog = dynamic_cast<TFormGzTtj&>(form);
            dialog.mwComboTreeDept->SetText(department);
            dialog.mwComboTreeSort->SetText(type);
            dialog.BitBtnOk->Click();
        });
        app_->MainForm()->MenuItem("NGZT").Click();
        return View();
    }
    // Null when no such child window is open, which is how callers notice that the view did not
    // come up.
    TFormGzt* View() { return dynamic_cast<TFormGzt*>(app_->MainForm()->FindMDIChild("FormGzt")); }
    // The employees' codes of the slip rows and the total row's net pay.
    static std::vector<std::string> Codes(TFormGzt& view, double* total = nullptr) {
        std::vector<std::string> codes;
        data::TClientDataSet& rows = view.ClientDataSetGzT;
        // Walks the view's own dataset and leaves it past the last row, so a test that checks the
        // current record must not call this in between.
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // The field a is 1 on the total row, which is checked and left out of the codes.
            // Without such a row, *total keeps the caller's value.
            if (rows.FieldByName("a").AsInteger() == 1) {
                if (total) *total = rows.FieldByName("sfhj").AsFloat();
                EXPECT_EQ(std::string(base::Trim(rows.FieldByName("bmdm").AsString())), "合计");
                continue;
            }
            codes.push_back(std::string(base::Trim(rows.FieldByName("zydm").AsString())));
        }
        return codes;
    }
    // The texts drawn on a page the printer stored; none for a page it did not store.
    static std::vector<std::string> PageTexts(common::TWPrinter& printer, int page) {
        auto picture = printer.GetPage(page);
        return picture ? common::testing::PageTexts(*picture) : std::vector<std::string>();
    }

    // Path of the layout file, set at the end of SetUp and used by both SetUp and TearDown to
    // remove it.
    std::string layoutFile_;
};

TEST_F(PaySlips, TheDialogChecksItsCodesBeforeTheViewOpens) {
    // Counts runs of the handler below. Its checks would simply not happen if the dialog never
    // appeared, and the test asserts afterwards that it ran exactly once.
    int step = 0;
    dialogs_.OnModal("FormGzTtj", [&](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGzTtj&>(form);
        EXPECT_EQ(dialog.SpinEditFFCS->Value(), 2);  // the open run
        EXPECT_EQ(dialog.SpinEditFFCS->MaxValue(), 2);
        // The count takes in nested nodes: 01, 0101, 02 and 03 make 4.
        EXPECT_EQ(dialog.mwComboTreeDept->Items().Count(), 4);
        EXPECT_EQ(dialog.mwComboTreeSort->Items().Count(), 2);
        testsupport::KeepPicture(dialog, "paydesk-payslips-dialog.png");
        // Only digits are typed in.
        dialog.mwComboTreeDept->Edit()->SimulateTyping("0x1");
        // The x is rejected with a single message while 0 and 1 go in, which leaves "01".
        EXPECT_EQ(dialog.mwComboTreeDept->Text(), "01");
        EXPECT_THAT(Texts(), ElementsAre("请输入数字！"));
        dialogs_.ClearMessages();
        // A code not found is refused; a code alone is looked up; code and name are taken as typed.
        dialog.mwComboTreeDept->SetText("09");
        dialog.BitBtnOk->Click();
        EXPECT_THAT(Texts(), ElementsAre("没有这样的部门,请重新输入！"));
        // A refused OK leaves the dialog open, so the following tries work on the same dialog and
        // the texts already in its boxes.
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
        dialogs_.ClearMessages();
        dialog.mwComboTreeDept->SetText("01");
        dialog.mwComboTreeSort->SetText("7");
        dialog.BitBtnOk->Click();
        EXPECT_THAT(Texts(), ElementsAre("没有这样的职员类别,请重新输入！"));
        // The department was accepted and completed with its name by the same click that refused
        // type 7, and it keeps that text for the next try.
        EXPECT_EQ(dialog.mwComboTreeDept->Text(), "01 部门01");
        dialogs_.ClearMessages();
        // The name typed here differs from the stored one of type 1. It is kept as typed, and the
        // view still selects by the code in front of it.
        dialog.mwComboTreeSort->SetText("1 随便");
        dialog.BitBtnOk->Click();
        EXPECT_EQ(dialog.mwComboTreeSort->Text(), "1 随便");
        EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
        ++step;
    });
    app_->MainForm()->MenuItem("NGZT").Click();
    EXPECT_EQ(step, 1);
    TFormGzt* view = View();
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_EQ(view->mwComboTreeDept->Text(), "01 部门01");
    EXPECT_EQ(view->mwComboTreeSort->Text(), "1 随便");
    EXPECT_THAT(Codes(*view), ElementsAre("Z01", "Z02"));  // 01 and its 0101, type 1
    EXPECT_EQ(view->LabelFFCs->Caption(), "2001年03月15日第2次");

    // Without an open run the dialog is not shown.
    Sql("delete from GZ_Month where lbdm = '01' and jzcs = 2");
    // No dialog answer is scripted for this click, as the message is expected in place of the
    // dialog.
    dialogs_.ClearMessages();
    app_->MainForm()->MenuItem("NGZT").Click();
    EXPECT_THAT(Texts(), ElementsAre("本年没有未结账的工资数据"));
}

TEST_F(PaySlips, TheBoxesSelectByCodePrefixAndTheTotalRowAddsUp) {
    TFormGzt* view = Open();
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Texts());
    // The department matches as a prefix: 01 takes Z01 and also Z02 and Z03 from 0101, while 0101
    // leaves out Z01. Both boxes narrow together, so 02 with type 1 leaves Z04 alone.
    const struct {
        const char *department, *type;
        std::vector<std::string> codes;
    } cases[] = {
        {"", "", {"Z01", "Z02", "Z03", "Z04", "Z05", "Z06"}},
        {"01", "", {"Z01", "Z02", "Z03"}},
        {"0101", "", {"Z02", "Z03"}},
        {"", "2", {"Z03", "Z05"}},
        {"02", "1", {"Z04"}},
        {"03", "2", {}},
    };
    for (const auto& c : cases) {
        view->mwComboTreeDept->SetText(c.department);
        view->mwComboTreeSort->SetText(c.type);
        view->SpeedItem("refresh").Click();
        // The total starts at -1, so a missing total row fails the comparison below instead of
        // passing as zero. For 02 with type 1 the expected sum is 1500 + 150.25 = 1650.25.
        double total = -1, expected = 0;
        EXPECT_EQ(Codes(*view, &total), c.codes) << c.department << "/" << c.type;
        for (const TEmployee& e : Employees)
            if (std::find(c.codes.begin(), c.codes.end(), e.code) != c.codes.end()) expected += e.jbgz + e.jj;
        // For the empty selection only the list of codes is compared, not the total.
        if (!c.codes.empty()) {
            EXPECT_NEAR(total, expected, 0.001) << c.department << "/" << c.type;
        }
    }
    EXPECT_THAT(Texts(), ElementsAre());

    // Opening again reloads the view for the new choice, every item shown once.
    const int columns = view->THDBGridGzFfT_Show->Columns().Count();
    EXPECT_GE(columns, 30);
    // The same window is reused, so the pointer taken earlier stays valid. An unchanged column
    // count shows that reloading did not append the columns a second time.
    EXPECT_EQ(Open("02"), view);
    EXPECT_EQ(view->THDBGridGzFfT_Show->Columns().Count(), columns);
    EXPECT_THAT(Codes(*view), ElementsAre("Z04", "Z05"));
    // A set drops duplicates, so it is as large as the column count only if no caption occurs
    // twice.
    std::set<std::string> captions;
    for (int c = 0; c < columns; ++c) captions.insert(view->THDBGridGzFfT_Show->Columns().Items(c)->Title().Caption());
    EXPECT_EQ(static_cast<int>(captions.size()), columns);
}

TEST_F(PaySlips, TheFilterNarrowsTheRowsItsUndoComesBackAndTheFindMoves) {
    TFormGzt* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->SpeedItem("SpeedItemFilter").Enabled());
    EXPECT_FALSE(view->SpeedItem("SpeedItemUndo").Enabled());
    // Scripts the filter dialog that the next click opens; matching department code 02 leaves Z04
    // and Z05.
    common::testing::AnswerFilterWithLike(dialogs_, "部门代码", "02");
    view->SpeedItem("SpeedItemFilter").Click();
    EXPECT_THAT(Codes(*view), ElementsAre("Z04", "Z05"));
    EXPECT_TRUE(view->SpeedItem("SpeedItemUndo").Enabled());
    EXPECT_TRUE(view->MenuItem("PopUndo").Enabled());

    // The filtered grid prints only its employees; the total row is no slip.
    view->WPrinterZB->SetPreviewFormModal(false);
    view->SpeedItem("SpeedItemPreview").Click();
    std::vector<std::string> texts = PageTexts(*view->WPrinterZB, 1);
    EXPECT_THAT(texts, Contains("赵六"));
    EXPECT_THAT(texts, Contains("欧阳明月"));
    EXPECT_THAT(texts, Not(Contains("张三")));
    EXPECT_THAT(texts, Not(Contains("合计")));
    // The preview is not modal and outlives the click, so the test frees it itself.
    if (common::TWPreviewFrm* preview = view->WPrinterZB->PreviewForm()) vcl::Free(preview);

    view->MenuItem("MExec_FilterUndo").Click();
    EXPECT_EQ(Codes(*view).size(), 6u);
    // 查找 moves to the first employee whose code begins with the text typed.
    dialogs_.OnModal("FormGzFfbFind", [](vcl::TCustomForm& form) {
        auto& find = dynamic_cast<TFormGzFfbFind&>(form);
        find.Editzybm->SimulateTyping("z05");
        find.BitBtnFind->Click();
    });
    view->SpeedItem("SpeedItemFind").Click();
    // Codes had left the dataset past its end, so the position checked here comes from the find.
    EXPECT_EQ(std::string(base::Trim(view->ClientDataSetGzT.FieldByName("zydm").AsString())), "Z05");
    EXPECT_FALSE(view->SpeedItem("SpeedItemUndo").Enabled());
    testsupport::KeepPicture(*view, "paydesk-payslips-view.png");
}

TEST_F(PaySlips, TheSlipsPrintInTheLayoutOfTheFile) {
    TFormGzt* view = Open();
    ASSERT_NE(view, nullptr);
    // The layout dialog offers the grid's captions.
    dialogs_.OnModal("FormGZTConfig", [](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormGZTConfig&>(form);
        std::vector<std::string> items;
        for (int i = 0; i < dialog.ListBox1->Items().Count(); ++i) items.push_back(dialog.ListBox1->Items()[i]);
        EXPECT_THAT(items, Contains("职员姓名"));
        EXPECT_THAT(items, Contains("实发合计"));
        // Ticks a page per department; the button after it saves the layout, which the check for
        // the file confirms.
        dialog.CheckBoxPageByBM->Click();
        dialog.Button1->Click();
    });
    view->MenuItem("N2").Click();
    ASSERT_TRUE(std::filesystem::exists(layoutFile_));

    // A page per department, headed by its head count.
    view->WPrinterZB->SetPreviewFormModal(false);
    view->SpeedItem("SpeedItemPreview").Click();
    EXPECT_THAT(Texts(), ElementsAre());
    // Department 0101 gets a page apart from its parent 01, giving 01, 0101, 02 and 03. Page 1
    // therefore holds Z01 but not Z02.
    EXPECT_EQ(view->WPrinterZB->PageCount(), 4);
    ASSERT_TRUE(view->ClientDataSetBMFZXX.Active());
    EXPECT_EQ(view->ClientDataSetBMFZXX.RecordCount(), 4);
    std::vector<std::string> first = PageTexts(*view->WPrinterZB, 1);
    EXPECT_THAT(first, Contains("张三"));
    EXPECT_THAT(first, Not(Contains("李四")));
    if (common::TWPreviewFrm* preview = view->WPrinterZB->PreviewForm()) vcl::Free(preview);

    // A damaged file is refused with a message and the slips print in the defaults, one page.
    std::filesystem::resize_file(layoutFile_, 100);
    view->SpeedItem("SpeedItemPreview").Click();
    // Must stop the test on failure, because the next line indexes the first message.
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_THAT(Texts()[0], ::testing::HasSubstr("已损坏"));
    EXPECT_LT(view->WPrinterZB->PageCount(), 4);
    EXPECT_THAT(PageTexts(*view->WPrinterZB, 1), ::testing::IsSupersetOf({"张三", "李四"}));
    if (common::TWPreviewFrm* preview = view->WPrinterZB->PreviewForm()) vcl::Free(preview);

    // Cancelling the setup of 打印(&P) prints nothing.
    std::filesystem::remove(layoutFile_);
    dialogs_.OnModal("FormPageSet", [](vcl::TCustomForm& form) { form.SetModalResult(vcl::mrCancel); });
    testsupport::TempFolder out;
    const std::string pdf = out.Path() + "/slips.pdf";
    vcl::Printer().SetPrinterIndex(static_cast<int>(vcl::Printer().Printers().size()) - 1);
    // Set before the cancelled print, so that anything printed would leave a file at this path and
    // its absence proves that nothing was.
    vcl::Printer().SetOutputFileName(pdf);
    view->MenuItem("MFile_Print").Click();
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // The strip printed to a PDF: Chinese names and amounts on the page.
    view->SpeedItem("SpeedItemPrint").Click();
    // Resets the shared printer object, which would otherwise keep a path inside this test's
    // temporary folder.
    vcl::Printer().SetOutputFileName({});
    ASSERT_TRUE(std::filesystem::exists(pdf));
    testsupport::ProgramOutcome text = testsupport::RunProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"}, out.Path());
    ASSERT_EQ(text.status, 0) << text.err;
    // The last two amounts are sums, 1000.50 + 200 and 2345.67 + 300, so finding them shows that
    // the totals reach the paper and not just the single items.
    for (const char* seen : {"张三", "李四", "13000.00", "1200.50", "2645.67"}) EXPECT_THAT(text.out, ::testing::HasSubstr(seen));
    testsupport::ProgramOutcome png = testsupport::RunProgram(
        {"/usr/bin/pdftoppm", "-png", "-r", "70", "-singlefile", pdf, out.Path() + "/slips"}, out.Path());
    ASSERT_EQ(png.status, 0) << png.err;
    QImage page(QString::fromStdString(out.Path() + "/slips.png"));
    ASSERT_FALSE(page.isNull());
    // The picture is kept only when the environment variable names a folder; overwriting lets
    // repeated runs reuse it.
    if (const char* keep = std::getenv("TAVO_SCREENSHOTS"))
        std::filesystem::copy_file(out.Path() + "/slips.png", std::string(keep) + "/paydesk-payslips-pdf.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace paydesk::testing
