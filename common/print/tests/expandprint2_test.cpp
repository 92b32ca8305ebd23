/*
 * Tests the export of a report's grid to text, HTML, DBF and XLS files, and the dialog that drives
 * it. The Export fixture builds a small report with a fixed date; each test then calls
 * ExportToFiles directly or runs Execute with a handler that plays the user in the modal dialog.
 * Results are compared with golden files and also read back by other means, so an error shared by
 * writer and golden file can still show. ContinuousOutput adds two condition lists and checks the
 * order and the naming of the combinations. The separator and field name rules are tested alone,
 * without a form.
 */
#include "common/print/exports/expandprint2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/controls/dbgridcolumn.h"
#include "common/controls/gridcol.h"
#include "common/controls/gridlayout.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "common/print/exports/dbffieldname.h"
#include "common/print/exports/formexpandprint2.h"
#include "common/print/tests/printfixture.h"
#include "platform/base/datetime.h"
#include "platform/base/gbk.h"
#include "platform/bde/dbf.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/clock.h"
#include "testsupport/vcl/press.h"

namespace common {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF and GBK bytes as they are on disk. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// TAVO_TESTS_DIR is a macro that has to come from the build; the golden files are read from the
// source tree, while the exports go to the temporary folder.
const fs::path kGolden = fs::path(TAVO_TESTS_DIR) / "golden";

// A report of three assets: a locked order column, 编号, 名称 (one empty), a hidden 备注,
// 原值 (money), 数量 (three decimals), 购入日期; a title, a normal text, the closing line's
// items and a footer text below the grid.
class Export : public testing::PrintFixture {
protected:
    // The global flag is cleared before the base fixture starts, and TearDown sets it to true
    // again, so later tests in the same process do not inherit the change.
    void SetUp() override {
        GblAutoSaveGridFormat = false;
        PrintFixture::SetUp();
        form->SetCaption("固定资产清单");
        // A day that is no machine's today: a footer dated by the system clock shows.
        clock = std::make_unique<testsupport::FixedClock>(base::EncodeDate(1999, 2, 28));
        grid = new TTHStringGrid(form.get());
        grid->SetName("Grid1");
        grid->SetParent(form.get());
        // The grid spans 60 to 360 from the top. The items at 10 and 40 therefore lie above it and
        // those at 400 below it, which decides whether their texts come before or after the rows
        // in the expected files.
        grid->SetBounds(20, 60, 600, 300);
        grid->SetColCount(7);
        grid->SetRowCount(4);
        grid->SetFixedCols(0);
        grid->SetFixedRows(1);
        struct Def {
            const char* Name;
            const char* Caption;
            TTHDataTypePro Type;
            int Dec;
            int Width;
        };
        // The two columns that must not be exported are ColLock and the one with width -1, which
        // makes it hidden. The other five give the five fields the tests count.
        const Def defs[] = {
            {"ColLock", "锁", dpString, 0, 20},       {"bh", "编号", dpString, 0, 60},
            {"mc", "名称", dpString, 0, 120},         {"bz", "备注", dpString, 0, -1},
            {"yz", "原值", dpCurrency, 2, 80},        {"sl", "数量", dpDecimal, 3, 60},
            {"gdzcgrrq", "购入日期", dpString, 0, 80}};
        // The caption is set both on the column and in row 0 of the cells, the grid's fixed row.
        for (int i = 0; i < 7; ++i) {
            TGridCol* col = grid->GridCols().Items(i);
            col->SetColName(defs[i].Name);
            col->SetCaption(defs[i].Caption);
            col->SetDataTypePro(defs[i].Type);
            col->SetDataWidth(14);
            col->SetDataDec(defs[i].Dec);
            grid->SetColWidths(i, defs[i].Width);
            grid->SetCells(i, 0, defs[i].Caption);
        }
        // The amounts carry thousands separators on purpose: the text export must keep 12,000.00
        // as shown, while the table must hold the number 12000. The empty name in the second row
        // tests blank cells.
        const char* rows[3][7] = {
            {"L", "0001", "电脑", "内部", "12,000.00", "2.000", "2001-03-15"},
            {"L", "0002", "", "", "3,500.50", "1.500", "2002-11-02"},
            {"L", "0003", "激光打印机", "", "-800.25", "10.000", "2003-01-31"}};
        // Row 0 holds the captions, so record r goes to grid row r + 1.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 7; ++c) grid->SetCells(c, r + 1, rows[r][c]);
        engine->SetGrid(grid);
        engine->GridTop = 60;
        AddItem(ptTitle, "资产清单").Top = 10;
        AddItem(ptNormal, "单位：元").Top = 40;
        AddItem(ptCompany, "第一车间").Top = 400;
        AddItem(ptPrintMan, "制表：张").Top = 400;
        AddItem(ptCheckMan, "审核：李").Top = 400;
        exporter = new TExpandPrint2(form.get());
        exporter->SetName("ExpandPrint1");
        exporter->ASprint = engine;
    }
    void TearDown() override {
        PrintFixture::TearDown();
        // The fixed date stays in force until the base fixture has been taken down.
        clock.reset();
        GblAutoSaveGridFormat = true;
    }
    // Everything is exported below one folder, which lets a test clear it or list it as a whole.
    std::string Out(const std::string& name) const { return TempPath() + "/out/" + name; }

    std::unique_ptr<testsupport::FixedClock> clock;
    TTHStringGrid* grid = nullptr;
    TExpandPrint2* exporter = nullptr;
};

// Set TAVO_WRITE_GOLDEN=1 to write the golden files anew from what the export writes.
TEST_F(Export, EachKindWritesItsGoldenFileByteForByte) {
    // Written is the file the export must report and create; Golden is the file it must equal. The
    // last case compares an .xls file with the DBF golden file, because that kind writes the same
    // table under another extension. It is named sheet so that it does not touch assets.dbf.
    struct Case {
        int Kind;
        const char* Name;
        const char* Separator;
        const char* Written;
        const char* Golden;
    } cases[] = {
        {ekText, "assets", ",(逗号)", "assets.txt", "assets.txt"},
        {ekText, "assets-tab", "tab", "assets-tab.txt", "assets-tab.txt"},
        {ekHtml, "assets", "", "assets.htm", "assets.htm"},
        {ekDbf, "assets", "", "assets.dbf", "assets.dbf"},
        {ekXls, "sheet", "", "sheet.xls", "assets.dbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Written);
        EXPECT_EQ(exporter->ExportToFiles(c.Kind, Out(c.Name), c.Separator), Out(c.Written));
        const std::string written = ReadFile(Out(c.Written));
        // The variable only has to be present; its value is not looked at. The XLS case is still
        // compared in this mode, against the DBF golden file that the case before it has just
        // written, so the DBF case must stay ahead of it.
        if (std::getenv("TAVO_WRITE_GOLDEN") && c.Kind != ekXls) {
            std::ofstream(kGolden / c.Golden, std::ios::binary) << written;
            continue;
        }
        EXPECT_EQ(written, ReadFile(kGolden / c.Golden));
    }
    EXPECT_FALSE(fs::exists(Out("sheet.dbf"))) << "the table was renamed";
}

TEST_F(Export, TheTableReadsBackWithItsTypesWidthsDecimalsAndTexts) {
    ASSERT_FALSE(exporter->ExportToFiles(ekDbf, Out("assets")).empty());
    const bde::DbfTable table(Out("assets.dbf"));
    // Expected structure: text columns become C fields of 100 bytes, whatever the data width of 14
    // set on the columns, and number columns become F fields of 20 with the column's own decimals.
    // The names are the column names in capitals.
    struct Field {
        const char* Name;
        char Type;
        int Length, Decimals;
    } fields[] = {{"BH", 'C', 100, 0},
                  {"MC", 'C', 100, 0},
                  {"YZ", 'F', 20, 2},
                  {"SL", 'F', 20, 3},
                  {"GDZCGRRQ", 'C', 100, 0}};
    ASSERT_EQ(table.FieldCount(), 5) << "the locked and the hidden column are left out";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.Field(i).Name, fields[i].Name);
        EXPECT_EQ(table.Field(i).Type, fields[i].Type);
        EXPECT_EQ(table.Field(i).Length, fields[i].Length);
        EXPECT_EQ(table.Field(i).Decimals, fields[i].Decimals);
    }
    // The header date must be the fixture's fixed day, which proves that the export asks the
    // replaceable clock and not the system.
    EXPECT_EQ(table.Header().UpdateYear, 1999);
    EXPECT_EQ(table.Header().UpdateMonth, 2);
    EXPECT_EQ(table.Header().UpdateDay, 28);
    ASSERT_EQ(table.RecordCount(), 3u);
    EXPECT_EQ(table.ReadRecord(0).AsString("MC"), "电脑");
    // The cell read 12,000.00, so the separator must have been removed before the number was
    // stored.
    EXPECT_DOUBLE_EQ(table.ReadRecord(0).AsFloat("YZ"), 12000.0);
    // An empty cell has to arrive as a blank field, and the record itself must still be there.
    EXPECT_TRUE(table.ReadRecord(1).IsBlank("MC"));
    EXPECT_DOUBLE_EQ(table.ReadRecord(1).AsFloat("SL"), 1.5);
    EXPECT_EQ(table.ReadRecord(2).AsString("MC"), "激光打印机");
    EXPECT_DOUBLE_EQ(table.ReadRecord(2).AsFloat("YZ"), -800.25);
    EXPECT_EQ(table.ReadRecord(2).AsString("GDZCGRRQ"), "2003-01-31");
}

// An independent reader: Debian's python3-dbf.
TEST_F(Export, TheTableReadsBackInAnotherProgramsReader) {
    // Takes the first interpreter that can import the dbf module. The full path is tried first,
    // since a python3 found through the search path may be another installation without the
    // module.
    const char* python = nullptr;
    for (const char* candidate : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(candidate) + " -c 'import dbf' 2>/dev/null").c_str()) == 0) {
            python = candidate;
            break;
        }
    if (!python) GTEST_SKIP() << "python3 with the dbf module (python3-dbf) is not installed";
    // The ".xls" file is the table; the reader wants the table's own extension.
    ASSERT_FALSE(exporter->ExportToFiles(ekXls, Out("assets")).empty());
    fs::copy_file(Out("assets.xls"), TempPath() + "/copy.dbf");
    const std::string script = TempPath() + "/read.py";
    // Prints the field structure on one line, then each record with its values trimmed and joined
    // by a bar. The code page cp936 is GBK, the encoding of the exported texts.
    std::ofstream(script) << "import dbf, sys\n"
                             "t = dbf.Table(sys.argv[1], codepage='cp936')\n"
                             "t.open()\n"
                             "print(';'.join(t.structure()))\n"
                             "for r in t:\n"
                             "    print('|'.join(str(v).strip() for v in r))\n";
    const std::string listing = TempPath() + "/listing.txt";
    ASSERT_EQ(std::system((std::string(python) + " " + script + " " + TempPath() + "/copy.dbf >" +
                           listing + " 2>/dev/null")
                              .c_str()),
              0);
    // This reader shows names in small letters and numbers as floats, so 2.000 appears as 2.0 and
    // 3,500.50 as 3500.5.
    EXPECT_EQ(ReadFile(listing),
              "bh C(100);mc C(100);yz F(20,2);sl F(20,3);gdzcgrrq C(100)\n"
              "0001|电脑|12000.0|2.0|2001-03-15\n"
              "0002||3500.5|1.5|2002-11-02\n"
              "0003|激光打印机|-800.25|10.0|2003-01-31\n");
}

// The text and HTML files read back by readers of their own, not the writer's: the text line
// by line and field by field (GBK, CR LF, each field ended by the separator), the HTML by
// python3's HTML parser, cell by cell.
TEST_F(Export, TheTextAndHtmlFilesReadBackFieldByField) {
    ASSERT_FALSE(exporter->ExportToFiles(ekText, Out("assets"), "tab").empty());
    const std::string text = ReadFile(Out("assets.txt"));
    std::vector<std::vector<std::string>> lines;
    // Walks the raw bytes from one CR LF to the next. After the last line the position equals the
    // size and the loop ends, so the closing CR LF adds no empty line to the result.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line without CR LF";
        // Cutting before the conversion is exact, because the second byte of a GBK character is
        // 0x40 or higher and can be neither CR nor LF.
        const std::string line = base::GbkToUtf8(text.substr(at, end - at));
        std::vector<std::string> fields;
        std::size_t from = 0;
        // Collects the text before each tab and moves on past it. A line of a, tab, b, tab yields
        // a and b here, and the push after the loop adds the empty rest.
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        fields.push_back(line.substr(from));  // after the last separator: "" for a record
        lines.push_back(fields);
        at = end + 2;
    }
    // The whole file in order: an empty line, the title and the normal text each with three
    // trailing blanks, the captions, the records, and two closing lines. In the first of these
    // each item is followed by four blanks; the second runs the items together and ends with the
    // fixed date.
    const std::vector<std::vector<std::string>> expected = {
        {""},
        {"资产清单   "},
        {"单位：元   "},
        {"编号", "名称", "原值", "数量", "购入日期", ""},
        {"0001", "电脑", "12,000.00", "2.000", "2001-03-15", ""},
        {"0002", "", "3,500.50", "1.500", "2002-11-02", ""},
        {"0003", "激光打印机", "-800.25", "10.000", "2003-01-31", ""},
        {"第一车间    制表：张    审核：李    "},
        {"第一车间制表：张审核：李1999-02-28"},
    };
    EXPECT_EQ(lines, expected);

    ASSERT_FALSE(exporter->ExportToFiles(ekHtml, Out("assets")).empty());
    const std::string script = TempPath() + "/cells.py";
    // Cell texts are collected by row and printed after parsing, but text outside a cell is
    // printed as soon as it is met. The listing therefore shows all outside text first, even the
    // lines that stand below the table in the page.
    std::ofstream(script) << "import sys\n"
                             "from html.parser import HTMLParser\n"
                             "class Cells(HTMLParser):\n"
                             "    def __init__(self):\n"
                             "        super().__init__()\n"
                             "        self.rows, self.cell = [], None\n"
                             "    def handle_starttag(self, tag, attrs):\n"
                             "        if tag == 'tr': self.rows.append([])\n"
                             "        if tag in ('td', 'th'): self.cell = ''\n"
                             "    def handle_endtag(self, tag):\n"
                             "        if tag in ('td', 'th'):\n"
                             "            self.rows[-1].append(self.cell.strip())\n"
                             "            self.cell = None\n"
                             "    def handle_data(self, data):\n"
                             "        if self.cell is not None: self.cell += data\n"
                             "        else:\n"
                             "            for line in data.splitlines():\n"
                             "                if line.strip(): print('text:' + line.strip())\n"
                             "p = Cells()\n"
                             "p.feed(open(sys.argv[1], encoding='gbk').read())\n"
                             "p.close()\n"
                             "for r in p.rows: print('|'.join(r))\n";
    const std::string listing = TempPath() + "/cells.txt";
    // Errors go into the listing too, so a failing script shows its message in the test output.
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + Out("assets.htm") + " >" +
                           listing + " 2>&1")
                              .c_str()),
              0)
        << ReadFile(listing);
    EXPECT_EQ(ReadFile(listing),
              "text:固定资产清单\n"
              "text:资产清单\n"
              "text:单位：元\n"
              "text:第一车间    制表：张    审核：李\n"
              "text:第一车间制表：张审核：李1999-02-28\n"
              "编号|名称|原值|数量|购入日期\n"
              "0001|电脑|12,000.00|2.000|2001-03-15\n"
              "0002||3,500.50|1.500|2002-11-02\n"
              "0003|激光打印机|-800.25|10.000|2003-01-31\n");
}

// The typed name is kept when its last part has an extension, even one that does not belong to the
// kind, as report.csv for text. Otherwise the kind's own is added. A blank name or an unknown kind
// must return an empty string.
TEST_F(Export, FileNamesKeepTheirExtensionOrGetTheKinds) {
    struct Case {
        int Kind;
        const char* Name;
        const char* Written;  // "" nothing
    } cases[] = {
        {ekText, "report", "report.txt"},
        {ekText, "report.csv", "report.csv"},
        {ekDbf, "report", "report.dbf"},
        {ekHtml, "report", "report.htm"},
        {ekXls, "report", "report.xls"},
        {ekXls, "report.xls", "report.xls"},
        // A point in a folder's name is no extension.
        {ekText, "a.b/report", "a.b/report.txt"},
        {ekHtml, "a.b/c/report.v2", "a.b/c/report.v2"},
        {ekText, "   ", ""},
        {-1, "report", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The blank name is passed without the folder in front, since the folder would make it a
        // proper path.
        const bool blank = std::string(c.Name) == "   ";
        const std::string expected = *c.Written ? Out(c.Written) : "";
        EXPECT_EQ(exporter->ExportToFiles(c.Kind, blank ? c.Name : Out(c.Name)), expected);
        if (!expected.empty()) {
            EXPECT_TRUE(fs::is_regular_file(expected));
        }
    }
    // Would exist if the point in the folder name a.b had been taken for the start of an extension
    // and the path cut there.
    EXPECT_FALSE(fs::exists(Out("a")));
    // Without a print component there is no report to export: the result is empty and no file
    // appears.
    exporter->ASprint = nullptr;
    EXPECT_EQ(exporter->ExportToFiles(ekText, Out("none")), "");
    EXPECT_FALSE(fs::exists(Out("none.txt")));
}

// Same export with a grid bound to a data set: values come from the records, and the table's field
// types and lengths follow the data set's field definitions.
TEST_F(Export, ADataGridExportsItsRecordsWithTheFieldsTypes) {
    data::TClientDataSet dataSet;
    dataSet.FieldDefs().Add("dm", data::ftString, 10);
    dataSet.FieldDefs().Add("mc", data::ftString, 20);
    dataSet.FieldDefs().Add("je", data::ftFloat);
    dataSet.FieldDefs().Add("rq", data::ftDate);
    dataSet.CreateDataSet();
    const std::tuple<const char*, const char*, double, int> records[] = {{"01", "房屋", 1000.5, 15},
                                                                         {"02", "", -2.25, 31}};
    for (const auto& [dm, mc, je, day] : records) {
        dataSet.Append();
        dataSet.FieldByName("dm").SetAsString(dm);
        dataSet.FieldByName("mc").SetAsString(mc);
        dataSet.FieldByName("je").SetAsFloat(je);
        dataSet.FieldByName("rq").SetAsDateTime(base::EncodeDate(2001, 3, day));
        dataSet.Post();
    }
    dataSet.First();
    data::TDataSource source;
    source.SetDataSet(&dataSet);
    auto* dbGrid = new TTHDBGrid(form.get());
    dbGrid->SetName("DBGrid1");
    dbGrid->SetParent(form.get());
    // The first element spells out the tuple type and the braced ones after it take the same type.
    // The amount column is only 2 wide, for the check on blank values below.
    for (auto [field, caption, width] : {std::tuple{"dm", "代码", 60},
                                         {"mc", "名称", 90},
                                         {"je", "金额", 2},
                                         {"rq", "日期", 80}}) {
        TColumn* column = dbGrid->Columns().Add();
        column->Title().SetCaption(caption);
        column->SetFieldName(field);
        column->SetWidth(width);
    }
    dbGrid->RebuildColumnDefinitions();
    dbGrid->SetDataSource(&source);
    // Replaces the fixture's string grid as the grid to export; the title and the other items
    // stay.
    engine->SetGrid(dbGrid);

    ASSERT_FALSE(exporter->ExportToFiles(ekText, Out("db"), "|").empty());
    // Converted before searching, so that the UTF-8 literals match and a bar byte inside a
    // two-byte GBK character is not mistaken for a separator.
    const std::string text = base::GbkToUtf8(ReadFile(Out("db.txt")));
    EXPECT_NE(text.find("资产清单    \r\n单位：元    \r\n"), std::string::npos) << "four blanks";
    // Two bars in a row after 02 are the empty name. The amounts are written as plain numbers,
    // without the thousands separators seen in the string grid.
    EXPECT_NE(text.find("代码|名称|金额|日期|\r\n01|房屋|1000.5|2001-03-15|\r\n02||-2.25|"),
              std::string::npos)
        << text;
    EXPECT_TRUE(dataSet.Eof()) << "the data set is left at its end";

    // The text export has left the data set at its end and nothing here moves it back, so the two
    // records found below show that an export starts from the first record by itself.
    ASSERT_FALSE(exporter->ExportToFiles(ekDbf, Out("db")).empty());
    const bde::DbfTable table(Out("db.dbf"));
    ASSERT_EQ(table.FieldCount(), 4);
    EXPECT_EQ(table.Field(0).Type, 'C');
    // The length is the 10 given in the field definition, not the 100 used for text columns of a
    // string grid.
    EXPECT_EQ(table.Field(0).Length, 10);
    EXPECT_EQ(table.Field(2).Type, 'F');
    EXPECT_EQ(table.Field(3).Type, 'D');
    ASSERT_EQ(table.RecordCount(), 2u);
    EXPECT_EQ(table.ReadRecord(0).AsString("MC"), "房屋");
    EXPECT_TRUE(table.ReadRecord(0).IsBlank("JE")) << "a column 2 wide gets no values";
    // A D field holds the date as eight digits, so 2001-03-31 reads back as 20010331, while the
    // text file shows it with dashes.
    EXPECT_EQ(table.ReadRecord(1).AsString("RQ"), "20010331");
}

// A text beginning with tab, in the spellings tested, gives the tab character, and one beginning
// with space, or an empty one, gives a blank. For other texts the first character counts, so the
// explanation in brackets after a comma is ignored.
TEST(ExportSeparator, TheBoxsTextChoosesTheCharacter) {
    const std::pair<const char*, char> cases[] = {
        {"", ' '},      {",(逗号)", ','},      {".(点)", '.'}, {"Tab", '\t'}, {"tab", '\t'},
        {"TABS", '\t'}, {"Space (空格)", ' '}, {"space", ' '}, {";", ';'},    {"|x", '|'},
    };
    for (const auto& [text, separator] : cases)
        EXPECT_EQ(TExpandPrint2::SeparatorOf(text), separator) << text;
}

// Chinese characters turn into the first letters of their pinyin, while Latin letters and digits
// stay as they are, including their case. A name over ten bytes keeps its first eight and last
// two: zjje_of_the_year becomes zjje_of_ plus ar. The two ten-character captions and the one after
// them run through the initials from A to Z; I, U and V are missing because no pinyin syllable
// starts with them.
TEST(DbfFieldNames, CaptionsBecomeInitialsCutToTenBytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"固定资产原值", "GDZCYZ"},
        {"固定资产编号名称规格型号", "GDZCBHMCXH"},  // 12 initials: the first 8 and the last 2
        {"zjje", "zjje"},
        {"zjje_of_the_year", "zjje_of_ar"},
        {"原值2", "YZ2"},
        {"啊芭擦搭蛾发噶哈击喀", "ABCDEFGHJK"},
        {"拉妈拿哦啪期然撒塌挖", "LMNOPQRSTW"},
        {"昔压匝座", "XYZZ"},
        {"", ""},
    };
    for (const auto& [caption, name] : cases) EXPECT_EQ(DbfFieldNameFromCaption(caption), name);
}

// Names are compared without regard to case, yet the written case is kept. The number replaces the
// end of a name that is already ten bytes long, and is appended to a shorter one. In the second
// list the repeated YZ takes YZ1 first, so the real YZ1 that follows has to become YZ11.
TEST(DbfFieldNames, NamesThatCollideGetANumber) {
    EXPECT_EQ(UniqueDbfFieldNames({"GDZCBHMCXH", "gdzcbhmcxh", "GDZCBHMCXH", "YZ"}),
              (std::vector<std::string>{"GDZCBHMCXH", "gdzcbhmcx1", "GDZCBHMCX2", "YZ"}));
    EXPECT_EQ(UniqueDbfFieldNames({"YZ", "YZ", "YZ1"}),
              (std::vector<std::string>{"YZ", "YZ1", "YZ11"}));
}

TEST_F(Export, ColumnsWhoseNamesCollideAllReachTheTable) {
    // The caption-like name shortens to YZ and the next column is called yz, as the amount column
    // already is. That makes three columns with one name, numbered in column order.
    grid->GridCols().Items(1)->SetColName("原值");
    grid->GridCols().Items(2)->SetColName("yz");
    ASSERT_FALSE(exporter->ExportToFiles(ekDbf, Out("twins")).empty());
    const bde::DbfTable table(Out("twins.dbf"));
    ASSERT_EQ(table.FieldCount(), 5);
    EXPECT_EQ(table.Field(0).Name, "YZ");
    EXPECT_EQ(table.Field(1).Name, "YZ1");
    EXPECT_EQ(table.Field(2).Name, "YZ2");
    // The value of the second column under its new name: the data must follow the renamed field
    // and not the first YZ.
    EXPECT_EQ(table.ReadRecord(0).AsString("YZ1"), "电脑");
}

TEST_F(Export, TheDialogWritesTheChosenKindToTheTypedName) {
    // The handler only runs once Execute opens the form of this name, so all the user's steps are
    // set up before the call at the end.
    dialogs.OnModal("FormExpandPrint2", [&](vcl::TCustomForm& f) {
        auto& dialog = dynamic_cast<TFormExpandPrint2&>(f);
        EXPECT_EQ(dialog.ComboBoxFileStyle->ItemIndex(), ekText);
        EXPECT_TRUE(dialog.ComboBoxFGF->Enabled());
        dialog.ComboBoxFileStyle->SimulateSelect(ekHtml);
        EXPECT_FALSE(dialog.ComboBoxFGF->Enabled()) << "the separator serves the text kind";
        // Has to be registered before the button is clicked, because the click opens the file
        // dialog. Returning true stands for confirming it.
        dialogs.OnDialog([&](vcl::TCommonDialog& d) {
            dynamic_cast<vcl::TOpenDialog&>(d).SetFileName(Out("fromdialog"));
            return true;
        });
        dialog.FilenameEditFileName->SimulateButtonClick();
        EXPECT_EQ(dialog.FilenameEditFileName->Text(), Out("fromdialog"));
        // Optional: saves a picture of the form when the variable names a folder, and has no
        // effect on the checks.
        if (const char* shots = std::getenv("TAVO_SCREENSHOTS"))
            vcl::GrabToPng(f, std::string(shots) + "/formexpandprint2.png");
        dialog.BitBtnOut->Click();
    });
    int begun = 0, ended = 0;
    exporter->OnBeginPrint = [&](vcl::TObject*) { ++begun; };
    exporter->OnEndPrint = [&](vcl::TObject*) { ++ended; };
    exporter->Execute();
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    // The name was typed without an extension, so the chosen kind must have added .htm. The
    // content must equal the golden file of the direct export, which shows that both ways give the
    // same result.
    EXPECT_EQ(ReadFile(Out("fromdialog.htm")), ReadFile(kGolden / "assets.htm"));
}

// Continuous output over two condition lists: the report rebuilds its rows at every change of
// the inner list, and one file is written per combination from the start the dialog was told,
// named by the lists' codes; to the printer, the report's print runs per combination with
// the page numbers counted on, and the outer list goes back to its item.
class ContinuousOutput : public Export {
protected:
    // Runs after the base set-up because the lists need the form, and the grid and the exporter
    // must exist when they are used below.
    void SetUp() override {
        Export::SetUp();
        for (auto [list, items] : {std::pair{&outer, std::vector<std::string>{"01 一车间", "02 二车间"}},
                                   std::pair{&inner, std::vector<std::string>{"A", "B 乙", "C"}}}) {
            *list = new vcl::TComboBox(form.get());
            (*list)->SetParent(form.get());
            for (const std::string& item : items) (*list)->Items().Add(item);
            (*list)->SetItemIndex(0);
        }
        // Connected after the lists have been filled and set, so the set-up itself leaves no entry
        // in conditions. Each change notes the combination and writes it into the name cell of the
        // first record, which marks the exported file with the combination it was made for.
        inner->OnChange = [this](vcl::TObject*) {
            conditions.push_back(outer->Text() + "/" + inner->Text());
            grid->SetCells(2, 1, outer->Text() + "/" + inner->Text());
        };
        exporter->ACombobox1 = outer;
        exporter->ACombobox2 = inner;
    }
    vcl::TComboBox* outer = nullptr;
    vcl::TComboBox* inner = nullptr;
    std::vector<std::string> conditions;
};

// Two outer items with three inner ones give six files when starting from the beginning. Starting
// from the current item, 01 with B, gives five: only the first outer item begins in the middle,
// and 02 starts again at A. A file name uses an item's text up to the first blank, so 01 一车间 gives
// 01.
TEST_F(ContinuousOutput, FilesPerCombinationFromTheStartChosen) {
    struct Case {
        int from;  // RadioGroupDYFW
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {0, {"01-A", "01-B", "01-C", "02-A", "02-B", "02-C"}},
        {1, {"01-B", "01-C", "02-A", "02-B", "02-C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Removes the files of the previous case, which would otherwise be counted in the listing.
        // The folder goes as well, so the export has to create it again.
        fs::remove_all(Out(""));
        conditions.clear();
        outer->SetItemIndex(0);
        inner->SetItemIndex(1);  // the current item: 01 一车间 / B 乙
        dialogs.OnModal("FormExpandPrint2", [&](vcl::TCustomForm& f) {
            auto& dialog = dynamic_cast<TFormExpandPrint2&>(f);
            EXPECT_TRUE(dialog.CheckBoxLXDY->Visible());
            EXPECT_FALSE(dialog.CheckBoxLXDY->Checked());
            EXPECT_TRUE(dialog.CheckBoxPrintToFile->Checked());
            EXPECT_FALSE(dialog.SpinEditPageNumber->Enabled());
            EXPECT_FALSE(dialog.CheckBoxEmpty->Visible());
            // Choice 0 starts with the first combination, choice 1 with the one currently selected
            // in the lists.
            dialog.RadioGroupDYFW->SetItemIndex(c.from);
            dialog.FilenameEditFileName->SetText(Out("rows"));
            dialog.BitBtnOut->Click();
            // The gauge ends at the number of files written, so its position counts combinations
            // and not percent.
            EXPECT_EQ(dialog.GaugeProcess->Position(), static_cast<int>(c.files.size()));
        });
        exporter->Execute();
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(Out("")))
            written.push_back(entry.path().stem().string());
        // A directory is listed in no fixed order. The expected names are already in sorted order,
        // so sorting the found ones is enough.
        std::sort(written.begin(), written.end());
        std::vector<std::string> expected;
        for (const std::string& f : c.files) expected.push_back("rows-" + f);
        EXPECT_EQ(written, expected);
        // The inner list must report one change per file, including the first combination. The
        // assertion also stops the test before front() is called on an empty vector.
        ASSERT_EQ(conditions.size(), c.files.size());
        EXPECT_EQ(conditions.front(), c.from == 0 ? "01 一车间/A" : "01 一车间/B 乙");
        // Each file holds the rows its combination rebuilt.
        EXPECT_NE(base::GbkToUtf8(ReadFile(Out("rows-02-C.txt"))).find("02 二车间/C"),
                  std::string::npos);
    }
}

TEST_F(ContinuousOutput, PrintingRunsTheReportsPrintPerCombination) {
    std::vector<std::string> printed;
    // Stands in for the report's own print and only records what it would see: the combination,
    // the start page, and a plus sign if the total page count is switched on.
    exporter->OnPrint = [&](vcl::TObject*) {
        printed.push_back(outer->Text() + "/" + inner->Text() + "@" +
                          std::to_string(engine->StartPage) +
                          (engine->PrintTotalPage ? "+" : ""));
    };
    // Both lists stand on their second item. Starting from there leaves 02 with B and 02 with C,
    // as there is no further outer item.
    outer->SetItemIndex(1);
    inner->SetItemIndex(1);
    dialogs.OnModal("FormExpandPrint2", [&](vcl::TCustomForm& f) {
        auto& dialog = dynamic_cast<TFormExpandPrint2&>(f);
        // Clearing this box turns the output from files to the printer. Together with the next one
        // it must bring up the print button and hide the export button, which is checked before
        // going on.
        testsupport::Press(dialog.CheckBoxPrintToFile);
        EXPECT_FALSE(dialog.CheckBoxPrintToFile->Checked());
        testsupport::Press(dialog.CheckBoxLXDY);
        EXPECT_TRUE(dialog.CheckBoxLXDY->Checked());
        EXPECT_TRUE(dialog.BitBtnPrint->Visible());
        EXPECT_FALSE(dialog.BitBtnOut->Visible());
        // The page number field is enabled by this box, so it is ticked before the value is set.
        testsupport::Press(dialog.CheckBoxPageNumber);
        EXPECT_TRUE(dialog.CheckBoxPageNumber->Checked());
        EXPECT_TRUE(dialog.SpinEditPageNumber->Enabled());
        dialog.SpinEditPageNumber->SetValue(5);
        dialog.RadioGroupDYFW->SetItemIndex(1);
        dialog.BitBtnPrint->Click();
    });
    exporter->Execute();
    // Both calls start at page 5, as the recorder prints no pages that could be counted on.
    // Neither entry has a plus sign, so the total page count is off while the combinations are
    // printed.
    EXPECT_EQ(printed, (std::vector<std::string>{"02 二车间/B 乙@5", "02 二车间/C@5"}));
    EXPECT_EQ(outer->Text(), "02 二车间");  // the outer list back at its item
    EXPECT_EQ(engine->StartPage, 5);
    // True again after the run, although both calls saw it false: the setting is switched off for
    // the run only.
    EXPECT_TRUE(engine->PrintTotalPage);
}

}  // namespace
}  // namespace common
