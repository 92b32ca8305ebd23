// The payroll export over a data grid (with a hidden and a narrow column) and a string grid:
// the names it writes, the separators of the text, the HTML table's cells, the table's fields
// named by the columns, the closing line's date, and its dialog's refusals.

#include "common/print/exports/hfexpandprint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/controls/dbgridcolumn.h"
#include "common/controls/gridcol.h"
#include "common/controls/gridlayout.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "common/print/exports/formhfexpandprint.h"
#include "common/print/tests/printfixture.h"
#include "platform/base/datetime.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/dbf.h"
#include "platform/data/clientdataset.h"
#include "testsupport/clock.h"
#include "testsupport/vcl/pictures.h"

namespace common {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Read in binary so that each \r\n reaches the checks as written, then turned from GBK into UTF-8,
// the encoding of the literals the tests compare with.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return base::GbkToUtf8(s.str());
}

// The department items of a wage category in a data grid: a hidden company column first, a
// narrow item code, one department without a name.
class HFExport : public testing::PrintFixture {
protected:
    // The form owns the grid and the exporter, while the dataset and its source belong to the
    // fixture. Positions sort the texts: with the grid's top at 60, tops of 10 and 40 make heading
    // lines and tops of 400 make the closing line.
    void SetUp() override {
        GblAutoSaveGridFormat = false;
        PrintFixture::SetUp();
        form->SetCaption("部门工资项信息");
        // A fixed day keeps the closing line predictable, and it differs from the 2000-01-01 of
        // the date item below, so a test can tell which of the two was written.
        clock = std::make_unique<testsupport::FixedClock>(base::EncodeDate(1999, 2, 28));
        for (const char* field : {"gsdm", "bmdm", "bmmc", "gzdm", "name"})
            dataSet.FieldDefs().Add(field, data::ftString, 20);
        dataSet.CreateDataSet();
        const char* rows[][5] = {{" ", "01", "办公室", "1", "基本工资"}, {" ", "0101", "", "2", "奖金"}};
        for (const auto& row : rows) {
            dataSet.Append();
            int i = 0;
            for (const char* field : {"gsdm", "bmdm", "bmmc", "gzdm", "name"}) dataSet.FieldByName(field).SetAsString(row[i++]);
            dataSet.Post();
        }
        dataSet.First();
        source.SetDataSet(&dataSet);
        grid = new TTHDBGrid(form.get());
        grid->SetName("THDBGridJtgs_Show");
        grid->SetParent(form.get());
        // A width of -1 marks the hidden column and 2 pixels the narrow one, which the text and
        // HTML keep and the tables drop.
        for (auto [field, caption, width] : {std::tuple{"gsdm", "公司", -1}, {"bmdm", "部门代码", 80}, {"bmmc", "部门名称", 120},
                                             {"gzdm", "工资项代码", 2}, {"name", "工资项名称", 120}}) {
            TColumn* column = grid->Columns().Add();
            column->Title().SetCaption(caption);
            column->SetFieldName(field);
            column->SetWidth(width);
        }
        grid->RebuildColumnDefinitions();
        grid->SetDataSource(&source);
        engine->SetGrid(grid);
        engine->GridTop = 60;
        AddItem(ptTitle, "部门工资项信息").Top = 10;
        AddItem(ptNormal, "类别：普通工资").Top = 40;
        AddItem(ptCompany, "单位:测试单位").Top = 400;
        AddItem(ptPrintMan, "打印人:张").Top = 400;
        AddItem(ptDate, "2000-01-01").Top = 20;  // above the grid: no footer text
        exporter = new THFExpandPrint(form.get());
        exporter->SetName("HFExpandPrint1");
        exporter->ASprint = engine;
    }
    // The base class goes first: it destroys the form, and with it the grid and exporter, while
    // the data source and dataset they are tied to still exist. The switch is global, so it is set
    // back for later tests.
    void TearDown() override {
        PrintFixture::TearDown();
        clock.reset();
        GblAutoSaveGridFormat = true;
    }
    std::string Out(const std::string& name) const { return TempPath() + "/out/" + name; }

    std::unique_ptr<testsupport::FixedClock> clock;
    data::TClientDataSet dataSet;
    data::TDataSource source;
    TTHDBGrid* grid = nullptr;
    THFExpandPrint* exporter = nullptr;
};

// FileNameOf compares the ending without regard to case and appends the kind's own extension to
// anything else, so items.TXT stays and items.csv becomes items.csv.txt. Surrounding blanks and
// quotes are taken off.
TEST_F(HFExport, TheKindsExtensionIsAddedUnlessTheNameEndsInIt) {
    const struct {
        int kind;
        const char *typed, *written;
    } cases[] = {
        {hkText, "items", "items.txt"},       {hkText, "items.TXT", "items.TXT"}, {hkText, "items.csv", "items.csv.txt"},
        {hkDbf, "items.Dbf", "items.Dbf"},    {hkHtml, "items", "items.htm"},     {hkHtml, "items.html", "items.html.htm"},
        {hkXls, "sheet", "sheet.xls"},        {hkText, "\"quoted\"", "quoted.txt"}, {hkText, "  padded  ", "padded.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(THFExpandPrint::FileNameOf(c.kind, c.typed), c.written) << c.typed;
    // Written where the name says, the folders made; nothing without an engine, a kind or a name.
    EXPECT_EQ(exporter->ExportFile(hkXls, Out("deep/er/sheet")), Out("deep/er/sheet.xls"));
    EXPECT_TRUE(fs::is_regular_file(Out("deep/er/sheet.xls")));
    EXPECT_FALSE(fs::exists(Out("deep/er/sheet.dbf")));
    // A refusal comes back as an empty path, not as an exception. A name of blanks counts as no
    // name.
    EXPECT_EQ(exporter->ExportFile(-1, Out("none")), "");
    EXPECT_EQ(exporter->ExportFile(hkText, "   "), "");
    exporter->ASprint = nullptr;
    EXPECT_EQ(exporter->ExportFile(hkText, Out("none")), "");
    EXPECT_FALSE(fs::exists(Out("none.txt")));
}

// The box text may carry a description after the separator, as in ", (逗号)"; the words Tab and
// Space stand for their characters, and an empty box gives a blank.
TEST_F(HFExport, TheTextTakesTheSeparatorOfTheBoxAndTodaysDate) {
    const std::pair<const char*, const char*> cases[] = {
        {", (逗号)", ","}, {",(逗号)", ","}, {"Tab", "\t"}, {"Space (空格)", " "}, {".(点)", "."}, {"", " "}};
    for (const auto& [box, separator] : cases) {
        // Every turn overwrites the same file and needs the rows from the start again, although
        // the export before it left the dataset at its end.
        const std::string text = ReadText(exporter->ExportFile(hkText, Out("items"), box));
        // Each cell is followed by the separator, the last one included, so with a comma the
        // second row reads "0101,,2,奖金,": the two commas together are the missing department name.
        const std::string s = separator;
        // The hidden column is left out, the narrow one (2 pixels) kept.
        EXPECT_THAT(text, HasSubstr("部门代码" + s + "部门名称" + s + "工资项代码" + s + "工资项名称" + s + "\r\n" + "01" + s +
                                    "办公室" + s + "1" + s + "基本工资" + s + "\r\n0101" + s + s + "2" + s + "奖金" + s + "\r\n"))
            << box;
    }
    const std::string text = ReadText(Out("items.txt"));
    EXPECT_TRUE(text.starts_with("\r\n部门工资项信息    \r\n类别：普通工资    \r\n")) << text;
    // The date item's own text gives way to today's date.
    EXPECT_TRUE(text.ends_with("单位:测试单位打印人:张1999-02-28\r\n")) << text;
    EXPECT_THAT(text, ::testing::Not(HasSubstr("2000-01-01")));
    EXPECT_TRUE(dataSet.Eof()) << "the rows are read from the first to the last";
}

// Unlike the dBase table, the page keeps the column of 2 pixels. An empty cell is filled with a
// full-width blank, since browsers may draw no border round a cell with nothing in it.
TEST_F(HFExport, TheHtmlTableKeepsEveryHeaderAndFramesBlankCells) {
    const std::string html = ReadText(exporter->ExportFile(hkHtml, Out("items")));
    EXPECT_THAT(html, HasSubstr("<TITLE>部门工资项信息</TITLE>"));
    EXPECT_THAT(html, HasSubstr("<tr>\r\n<th>部门代码</th>\r\n<th>部门名称</th>\r\n<th>工资项代码</th>\r\n<th>工资项名称</th>\r\n</tr>"));
    EXPECT_THAT(html, HasSubstr("<tr>\r\n<td>0101</td>\r\n<td>　</td>\r\n<td>2</td>\r\n<td>奖金</td>\r\n</tr>"));
    EXPECT_THAT(html, ::testing::Not(HasSubstr("公司")));
}

// hkDbf and hkXls are checked alike because both outputs open as dBase tables. Fields take the
// column's field name, not its caption, and the names are compared without regard to case.
TEST_F(HFExport, TheTableNamesItsTextFieldsByTheColumns) {
    for (int kind : {hkDbf, hkXls}) {
        const bde::DbfTable table(exporter->ExportFile(kind, Out("items")));
        // Not the hidden company, nor the item code of 2 pixels.
        ASSERT_EQ(table.FieldCount(), 3) << kind;
        const char* names[] = {"bmdm", "bmmc", "name"};
        for (int f = 0; f < 3; ++f) {
            EXPECT_TRUE(base::SameText(table.Field(f).Name, names[f])) << table.Field(f).Name;
            EXPECT_EQ(table.Field(f).Type, 'C');
            EXPECT_EQ(table.Field(f).Length, 50);
        }
        ASSERT_EQ(table.RecordCount(), 2u);
        EXPECT_EQ(table.ReadRecord(0).AsString("BMMC"), "办公室");
        EXPECT_EQ(table.ReadRecord(1).AsString("BMDM"), "0101");
        EXPECT_EQ(table.ReadRecord(1).AsString("NAME"), "奖金");
    }
}

// The lock column is left out although it is 20 pixels wide, the last column for its 2 pixels, so
// two of the four remain. Fields are named by the grid's column names here.
TEST_F(HFExport, AStringGridsTableSkipsTheLockColumnAndWidensFormulas) {
    auto* strings = new TTHStringGrid(form.get());
    strings->SetName("Grid1");
    strings->SetParent(form.get());
    strings->SetColCount(4);
    strings->SetRowCount(2);
    strings->SetFixedCols(0);
    const std::tuple<const char*, const char*, int, const char*> defs[] = {
        {"ColLock", "锁", 20, "L"}, {"ColXMMC", "项目", 80, "应发合计"}, {"ColXMGS", "公式", 200, "基本工资+奖金"}, {"ColBZ", "备注", 2, "x"}};
    for (int c = 0; c < 4; ++c) {
        const auto& [name, caption, width, cell] = defs[c];
        strings->GridCols().Items(c)->SetColName(name);
        strings->GridCols().Items(c)->SetCaption(caption);
        strings->SetColWidths(c, width);
        strings->SetCells(c, 1, cell);
    }
    engine->SetGrid(strings);
    const bde::DbfTable table(exporter->ExportFile(hkDbf, Out("formulas")));
    ASSERT_EQ(table.FieldCount(), 2);
    EXPECT_TRUE(base::SameText(table.Field(0).Name, "ColXMMC")) << table.Field(0).Name;
    EXPECT_EQ(table.Field(0).Length, 50);
    EXPECT_TRUE(base::SameText(table.Field(1).Name, "ColXMGS")) << table.Field(1).Name;
    // 254 bytes is the longest character field of a dBase III table; the formula column gets that
    // room instead of the 50 of the other one.
    EXPECT_EQ(table.Field(1).Length, 254);
    EXPECT_EQ(table.ReadRecord(0).AsString("ColXMGS"), "基本工资+奖金");
}

// Each case runs the same exporter through its dialog. A success closes the dialog with mrOk and
// no message. A refusal shows one message and leaves ModalResult at mrNone, so the test has to
// cancel for Execute to return.
TEST_F(HFExport, TheDialogWritesOrSaysWhyNot) {
    fs::create_directories(Out("taken.txt"));  // a folder where the file would go
    const struct {
        int kind;
        std::string name;
        const char* message;  // nullptr: written and closed
    } cases[] = {
        {hkKyv, Out("report"), "ToKyv.dll"},
        {hkText, Out("taken"), "taken.txt"},
        {hkHtml, Out("page"), nullptr},
    };
    for (const auto& c : cases) {
        dialogs.ClearMessages();
        bool shown = false;
        // Registered before Execute, since the handler plays the user while the modal dialog is
        // open inside that call. It captures this turn's locals by reference, so each turn
        // registers its own.
        dialogs.OnModal("FormHFExpandPrint", [&](vcl::TCustomForm& form) {
            auto& dialog = dynamic_cast<TFormHFExpandPrint&>(form);
            // The dialog opens on entry 0 again even after the first turn chose hkKyv. The
            // separator box follows the kind and is enabled for text alone.
            EXPECT_EQ(dialog.ComboBoxFileStyle->ItemIndex(), 0);
            EXPECT_TRUE(dialog.ComboBoxFGF->Enabled());
            if (c.kind == hkKyv) testsupport::KeepPicture(dialog, "common-hfexpandprint-dialog.png");
            dialog.ComboBoxFileStyle->SimulateSelect(c.kind);
            EXPECT_EQ(dialog.ComboBoxFGF->Enabled(), c.kind == hkText);
            dialog.FilenameEditFileName->SetText(c.name);
            dialog.BitBtnOut->Click();
            shown = true;
            EXPECT_EQ(dialog.ModalResult(), c.message ? vcl::mrNone : vcl::mrOk) << c.name;
            if (c.message) dialog.BitBtnCancel->Click();
        });
        int begun = 0, ended = 0;
        // Both events come once whether the file was written or refused. The callbacks refer to
        // this turn's counters and are replaced on the next turn, so the exporter must not run
        // again after the loop.
        exporter->OnBeginPrint = [&](vcl::TObject*) { ++begun; };
        exporter->OnEndPrint = [&](vcl::TObject*) { ++ended; };
        exporter->Execute();
        EXPECT_TRUE(shown);
        EXPECT_EQ(begun, 1);
        EXPECT_EQ(ended, 1);
        if (c.message) {
            ASSERT_EQ(dialogs.Messages().size(), 1u) << c.name;
            EXPECT_THAT(dialogs.Messages()[0].Text, HasSubstr(c.message));
        } else {
            EXPECT_TRUE(dialogs.Messages().empty());
            EXPECT_TRUE(fs::is_regular_file(Out("page.htm")));
        }
    }
    EXPECT_FALSE(fs::exists(Out("report.kyv")));
}

}  // namespace
}  // namespace common
