// Pay slips drawn from a grid's columns: the slips of the rows with an employee code, numbers
// blank at zero and with two decimals otherwise, titles without their ";", a page per
// department under its header, the sealed label's outer line, and a printed page looked at.

#include "paydesk/wageforms/payslipprint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "common/print/preview/wpagepicture.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/data/clientdataset.h"
#include "platform/data/fields.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/printer.h"
#include "testsupport/childprocess.h"
#include "testsupport/tempfolder.h"

namespace paydesk {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Returns the strings of the page's text calls in the order they were drawn, dropping calls of
// other kinds. The tests match whole strings, so "0.00" is not found inside "1230.00".
std::vector<std::string> Texts(const common::TWPagePicture& page) {
    std::vector<std::string> texts;
    for (const common::TPageCall& c : page.Calls())
        if (c.Kind == common::TPageCall::pcTextOut) texts.push_back(c.Text);
    return texts;
}

// Gives each test a grid over slip rows, a head count table, a printer and a strip layout. A test
// adds rows with Add, changes layout_ where it needs to, runs Preview and then reads the drawn
// texts back from the printer's pages. Both datasets have their fields but slips_ starts without
// rows, so a test decides which slips exist.
class PaySlips : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        // Picks the last printer of the list, whose index is the count less one: with three
        // printers that is index 2.
        vcl::Printer().SetPrinterIndex(static_cast<int>(vcl::Printer().Printers().size()) - 1);
        form_ = new vcl::TForm(nullptr);
        for (auto [name, size] : {std::pair{"zydm", 20}, {"zyxm", 20}, {"BMDM", 12}, {"BMMC", 30},
                                  {"FFDate", 8}})
            slips_.FieldDefs().Add(name, data::ftString, size);
        slips_.FieldDefs().Add("jbgz", data::ftFloat, 0);
        slips_.FieldDefs().Add("yfhj", data::ftFloat, 0);
        slips_.CreateDataSet();
        counts_.FieldDefs().Add("bmdm", data::ftString, 12);
        counts_.FieldDefs().Add("RS", data::ftInteger, 0);
        counts_.CreateDataSet();
        // Head counts are rows of their own, keyed by bmdm. The department header takes its number
        // from here, so a new department code used in a test needs a row here too.
        for (auto [bmdm, rs] : {std::pair{"01", 2}, std::pair{"02", 1}}) {
            counts_.Append();
            counts_.FieldByName("bmdm").SetAsString(bmdm);
            counts_.FieldByName("RS").SetAsInteger(rs);
            counts_.Post();
        }
        grid_ = new common::TTHDBGrid(form_);
        grid_->SetParent(form_);
        source_.SetDataSet(&slips_);
        grid_->SetDataSource(&source_);
        // Describes one grid column: the field it shows, its caption, its width in pixels and how
        // its value is formatted.
        struct Col {
            const char* field;
            const char* title;
            int width;
            common::TTHDataTypePro type;
        };
        // The columns cover the cases the tests look for: a plain text, two amounts, a caption
        // holding ";" and a column 3 pixels wide, which falls under the printing limit of 5.
        for (const Col& c : {Col{"zyxm", "职员姓名", 80, common::dpString},
                             Col{"jbgz", "基本工资", 80, common::dpCurrency},
                             Col{"yfhj", "应发;合计", 80, common::dpCurrency},
                             Col{"BMDM", "隐藏", 3, common::dpString}}) {
            common::TColumn* column = grid_->Columns().Add();
            column->SetFieldName(c.field);
            column->Title().SetCaption(c.title);
            column->SetWidth(c.width);
            column->SetDataTypePro(c.type);
            // Only amounts get decimals, so 1234.5 in a currency column prints as "1234.50".
            column->SetDataDec(c.type == common::dpCurrency ? 2 : 0);
        }
        printer_ = std::make_unique<common::TWPrinter>(nullptr);
        // A modal preview would hold the test inside the print call until someone closed the
        // window, so the preview is opened non-modal and TearDown frees it.
        printer_->SetPreviewFormModal(false);
        // The defaults print strips without a page break per department. Tests of the other modes
        // overwrite just the fields they need before calling Preview.
        layout_.Style = 0;
        layout_.AutoWrap = true;
        layout_.PrintBorder = true;
        layout_.PrintCutLine = true;
        layout_.ItemFontSize = 10;
        layout_.SlipSpacing = 5;
        layout_.PageByDepartment = 'N';
        layout_.ColumnWidthMode = 'Y';
    }
    void TearDown() override {
        // The preview form is reached through the printer, so it has to be freed before the
        // printer is reset. The grid then lets go of its data source before the form that owns it
        // is deleted.
        if (common::TWPreviewFrm* preview = printer_->PreviewForm()) vcl::Free(preview);
        printer_.reset();
        grid_->SetDataSource(nullptr);
        delete form_;
    }
    // An empty zydm makes a row that must not print. The department name follows from the code,
    // "01" giving 行政部 and any other code 生产部, and every row carries the same pay date, which the
    // department header shows as 2001 年02 月15 日.
    void Add(const char* zydm, const char* zyxm, const char* bmdm, double jbgz, double yfhj) {
        slips_.Append();
        slips_.FieldByName("zydm").SetAsString(zydm);
        slips_.FieldByName("zyxm").SetAsString(zyxm);
        slips_.FieldByName("BMDM").SetAsString(bmdm);
        slips_.FieldByName("BMMC").SetAsString(std::string(bmdm) == "01" ? "行政部" : "生产部");
        slips_.FieldByName("FFDate").SetAsString("20010215");
        slips_.FieldByName("jbgz").SetAsFloat(jbgz);
        slips_.FieldByName("yfhj").SetAsFloat(yfhj);
        slips_.Post();
    }
    // The output has to be chosen before printing, since PrintPaySlips leaves that choice to its
    // caller.
    void Preview() {
        printer_->SetOutPut(common::opPreview);
        PrintPaySlips(*grid_, slips_, counts_, *printer_, layout_);
    }

    // The form owns the grid, so grid_ is a plain pointer that is dead once form_ is deleted.
    vcl::TForm* form_ = nullptr;
    common::TTHDBGrid* grid_ = nullptr;
    data::TClientDataSet slips_, counts_;
    data::TDataSource source_;
    std::unique_ptr<common::TWPrinter> printer_;
    reports::TPaySlipLayout layout_;
};

// Three rows are added but the middle one has no employee code, so two slips are expected. Each
// amount column has one zero among the printed rows, which lets the test check both forms of a
// number.
TEST_F(PaySlips, StripsOfTheRowsWithAnEmployeeCode) {
    Add("A1", "张三", "01", 1234.5, 0);
    Add("", "无代码", "01", 9, 9);
    Add("A2", "李四", "02", 0, 88);
    Preview();
    // Stops the test here if the page is missing, because the next line dereferences it. Pages are
    // numbered from 1.
    ASSERT_EQ(printer_->PageCount(), 1);
    std::vector<std::string> texts = Texts(*printer_->GetPage(1));
    EXPECT_THAT(texts, Contains("1234.50"));
    EXPECT_THAT(texts, Contains("88.00"));
    // The caption is 应发;合计 in the grid and must reach the page without its ";".
    EXPECT_THAT(texts, Contains("应发合计"));
    EXPECT_THAT(texts, Not(Contains("无代码")));
    EXPECT_THAT(texts, Not(Contains("隐藏")));  // narrower than 5 pixels
    EXPECT_THAT(texts, Not(Contains("0.00")));   // a zero is an empty cell
    // Each slip repeats the column titles, so the title count equals the number of slips.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "职员姓名"), 2);
    // Without rows nothing is drawn: no run is begun.
    slips_.EmptyDataSet();
    // A fresh printer starts without pages, so the count below cannot come from the run before.
    printer_ = std::make_unique<common::TWPrinter>(nullptr);
    Preview();
    EXPECT_EQ(printer_->PageCount(), 0);
}

TEST_F(PaySlips, APagePerDepartmentUnderItsHeader) {
    // The rows are added grouped by department: two of "01", then one of "02", which gives two
    // pages.
    Add("A1", "张三", "01", 100, 100);
    Add("A2", "王五", "01", 200, 200);
    Add("B1", "李四", "02", 300, 300);
    layout_.PageByDepartment = 'Y';
    Preview();
    ASSERT_EQ(printer_->PageCount(), 2);
    std::vector<std::string> first = Texts(*printer_->GetPage(1));
    EXPECT_THAT(first, Contains("部门名称:  行政部"));
    EXPECT_THAT(first, Contains("部门人数:  2"));
    EXPECT_THAT(first, Contains("发放时间:  2001 年02 月15 日"));
    // The employee of "02" must not appear on the page of "01", which shows that the break falls
    // between the departments.
    EXPECT_THAT(first, Not(Contains("李四")));
    EXPECT_THAT(Texts(*printer_->GetPage(2)), Contains("部门人数:  1"));
}

TEST_F(PaySlips, SealedLabelsPrintOuterItemsOnTheirLine) {
    Add("A1", "张三", "01", 1000, 1000);
    layout_.Style = 1;
    layout_.LabelWidth = 150;
    layout_.LabelHeight = 60;
    layout_.OuterItemsTop = 5;
    // The sealed part lies inside the label: it starts at 15 and is 30 high, so it ends at 45 of
    // 60, with the outer line at 5 above it.
    layout_.SealedTop = 15;
    layout_.SealedHeight = 30;
    layout_.SealedLeft = 10;
    layout_.SealedFontSize = 10;
    layout_.SealedOuterFrame = true;
    layout_.Title = "工资条";
    layout_.SealedItems[0] = "基本工资";
    // Items are chosen by the grid's caption as it stands, including the ";" that printing
    // removes.
    layout_.SealedItems[1] = "应发;合计";
    layout_.OuterItems[0] = "职员姓名";
    // Read before the run, so that the check at the end compares against the margin the caller had
    // set.
    const int left = printer_->Page().LeftMargin;
    Preview();
    std::vector<std::string> texts = Texts(*printer_->GetPage(1));
    // An outer item is drawn as two texts, its title with a colon and a blank, then its value, so
    // each is looked for separately.
    EXPECT_THAT(texts, Contains("职员姓名: "));
    EXPECT_THAT(texts, Contains("张三"));
    EXPECT_THAT(texts, Contains("工资条"));
    EXPECT_THAT(texts, Contains("1000.00"));
    EXPECT_EQ(printer_->Page().LeftMargin, left);  // the margins come back
}

// The strip printed to a PDF and rendered: the page carries ink where the slips are.
TEST_F(PaySlips, APrintedPageRendered) {
    Add("A1", "张三", "01", 1234.5, 1300);
    Add("A2", "李四", "02", 2000, 2100);
    const std::string pdf = TempPath() + "/slips.pdf";
    // The file name belongs to the printer shared by the whole process. It is set before the run
    // and cleared right after it, so later printing does not go to this file.
    vcl::Printer().SetOutputFileName(pdf);
    printer_->SetOutPut(common::opPrinter);
    PrintPaySlips(*grid_, slips_, counts_, *printer_, layout_);
    vcl::Printer().SetOutputFileName({});
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // With -singlefile, pdftoppm writes one picture and adds just ".png" to the given root,
    // without a page number, hence slips.png below.
    testsupport::ProgramOutcome out = testsupport::RunProgram(
        {"/usr/bin/pdftoppm", "-png", "-r", "60", "-singlefile", pdf, TempPath() + "/slips"}, TempPath());
    ASSERT_EQ(out.status, 0) << out.err;
    const std::string png = TempPath() + "/slips.png";
    QImage page(QString::fromStdString(png));
    ASSERT_FALSE(page.isNull());
    // Setting the variable to a folder keeps a copy of the picture for looking at. Overwriting is
    // allowed because copy_file would otherwise throw on a second run.
    if (const char* keep = std::getenv("TAVO_SCREENSHOTS"))
        std::filesystem::copy_file(png, std::string(keep) + "/paydesk-payslips.png",
                                   std::filesystem::copy_options::overwrite_existing);
    // Ink in the top fifth (the two slips), none in the bottom half.
    int top = 0, bottom = 0;
    // Pixels darker than mid-grey count as ink. In a picture 700 high, rows from 351 on count as
    // bottom and all rows above them as top.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) (y < page.height() / 5 ? top : y > page.height() / 2 ? bottom : top) += 1;
    EXPECT_GT(top, 300);
    EXPECT_EQ(bottom, 0);
}

}  // namespace
}  // namespace paydesk
