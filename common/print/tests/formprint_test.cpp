/*
 * Checks how the print engine splits a grid into pages and what it draws on them: rows, wide and
 * fixed columns, page numbers, sums, the header band, footer texts and cell formats. Most tests
 * fill the fixture's table, adjust the engine, call Preview() and then search the stored pages for
 * texts or drawing calls. Options on columns have to be set after the grid source is known,
 * because that step builds the column items. Two tests at the end of the chain of rules, row count
 * and cell format, use a bare engine and print nothing.
 */
#include "common/print/engine/formprint.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/print/tests/printfixture.h"

namespace common {
namespace {

using testing::HasText;
using testing::PageTexts;

class Pagination : public testing::PrintFixture {};

// One run of the table-driven test below. PageCount is what the whole report would take and Stored
// what is left after the page range, so the two differ just where a range is given.
struct PaginationCase {
    const char* Name;
    int Rows;
    int RowsPerPage;          // the rows-per-page setting: header + data + sum rows
    std::vector<int> Widths;  // screen pixels
    int Fixed;
    // With both at 0 the whole report prints; a last page past the end is cut to the real one.
    int FirstPage, LastPage;                // the page range, 0 open
    int PageCount;                          // TFormPrint::PageCount
    int Stored;                             // pages the preview receives
    std::vector<std::string> FirstPageHas;  // texts the first stored page shows
    std::vector<std::string> FirstPageLacks;
};

TEST_F(Pagination, RowsAndColumnPagesOfARun) {
    // With 61 rows a page one is the header and 60 hold data, so 10000 rows give 166.7, rounded up
    // to 167 pages. For the range 2 to 3 of 200 rows the report has 4 pages and 2 are stored, the
    // first showing rows 61 to 120. A column wider than the paper still gets a page to itself
    // instead of being dropped.
    const PaginationCase cases[] = {
        // A run without rows leaves its one opened page blank.
        {"no rows", 0, 61, {80, 80}, 0, 0, 0, 1, 1, {}, {"C0"}},
        {"one row", 1, 61, {80, 80}, 0, 0, 0, 1, 1, {"C0", "C1", "1", "2.00"}, {}},
        {"one short of a page", 59, 61, {80, 80}, 0, 0, 0, 1, 1, {"59"}, {}},
        {"a full page", 60, 61, {80, 80}, 0, 0, 0, 1, 1, {"60", "120.00"}, {}},
        {"one row over", 61, 61, {80, 80}, 0, 0, 0, 2, 2, {"60"}, {"61"}},
        {"ten thousand rows", 10000, 61, {80, 80}, 0, 0, 0, 167, 167, {"1", "60"}, {"61"}},
        // 300 screen pixels take 1913 printer pixels of the 3464 between the margins: one
        // column a page, a fixed column repeated on the pages after the first.
        {"columns wider than a page", 10, 61, {300, 300, 300}, 0, 0, 0, 3, 3, {"C0"}, {"C1"}},
        {"fixed column repeated", 10, 61, {300, 300, 300}, 1, 0, 0, 3, 3, {"C0"}, {"C1"}},
        {"one column wider than the page", 5, 61, {600, 40}, 0, 0, 0, 2, 2, {"C0"}, {"C1"}},
        {"page range", 200, 61, {80, 80}, 0, 2, 3, 4, 2, {"61", "120"}, {"1", "121"}},
        {"range past the end", 61, 61, {80, 80}, 0, 2, 9, 2, 1, {"61"}, {"60"}},
    };
    // All cases share one engine, so each sets every option again, including the range, or the
    // values of the case before would carry over.
    for (const PaginationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Fill(c.Rows, c.Widths);
        table.Fixed = c.Fixed;
        // Fill has already handed the table over, so it is set again for the changed number of
        // fixed columns to take effect.
        engine->SetGridSource(&table);
        engine->RowsPerPage = c.RowsPerPage;
        engine->PrinterSettings.FirstPage = c.FirstPage;
        engine->PrinterSettings.LastPage = c.LastPage;
        // The count is asked for before Preview(), so it has to be right without any page having
        // been drawn.
        EXPECT_EQ(engine->PageCount(), c.PageCount);
        engine->Preview();
        EXPECT_EQ(StoredPages(), c.Stored);
        if (c.Stored == 0) continue;
        const TWPagePicture first = Page(1);
        // HasText has to match a whole text and not a part: the page range case expects "61" and
        // rules out "1" on the same page.
        for (const std::string& t : c.FirstPageHas) EXPECT_TRUE(HasText(first, t)) << t;
        for (const std::string& t : c.FirstPageLacks) EXPECT_FALSE(HasText(first, t)) << t;
    }
}

// A figure wider than its column prints whole in a smaller font, its first digit inside the
// cell; figures that fit keep the column's font.
TEST_F(Pagination, AFigureTooWideForItsColumnPrintsWhole) {
    Fill(2, {80, 40});
    table.Rows[0][1] = "222222222";
    table.Rows[1][1] = "7";
    engine->SetGridSource(&table);
    engine->Preview();
    ASSERT_EQ(StoredPages(), 1);
    // Held in a variable because the pointers returned by the search below point into its list of
    // calls.
    const TWPagePicture page = Page(1);
    auto drawn = [&](const std::string& text) -> const TPageCall* {
        // Matches the start of the text only, so decimals added by the column's format do not
        // matter.
        for (const TPageCall& c : page.Calls())
            if (c.Kind == TPageCall::pcTextRect && c.Text.find(text) == 0) return &c;
        return nullptr;
    };
    const TPageCall* wide = drawn("222222222");
    const TPageCall* narrow = drawn("7");
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(narrow, nullptr);
    // Args[4] is where the text starts and Args[0] the left edge of its cell. A right-aligned
    // figure that is too wide would start left of the edge and lose its leading digits.
    EXPECT_GE(wide->Args[4], wide->Args[0]) << "the first digit starts inside the cell";
    // Font heights may be negative, so their sizes are compared without the sign.
    EXPECT_LT(std::abs(wide->FontHeight), std::abs(narrow->FontHeight));
}

// The fixed column fits beside one column of 300 pixels but not beside two, which alone need 3826
// of the 3464 printer pixels. That makes three column pages for each of the three row pages.
TEST_F(Pagination, EveryPageRepeatsTheHeaderAndCarriesItsNumber) {
    Fill(130, {80, 300, 300, 300});
    table.Fixed = 1;
    engine->SetGridSource(&table);
    engine->RowsPerPage = 61;
    AddItem(ptPageNumber);
    engine->Preview();
    ASSERT_EQ(StoredPages(), 9);  // three row pages of three column pages
    // The column pages of one row page come before the next rows. Stored page 6 is therefore 2-3,
    // the second block of rows with the third wide column, and page 9 ends with row 130.
    const char* numbers[] = {"第 1-1 页 共 9页", "第 1-2 页 共 9页", "第 1-3 页 共 9页",
                             "第 2-1 页 共 9页", "第 2-2 页 共 9页", "第 2-3 页 共 9页",
                             "第 3-1 页 共 9页", "第 3-2 页 共 9页", "第 3-3 页 共 9页"};
    for (int n = 1; n <= 9; ++n) {
        const TWPagePicture page = Page(n);
        EXPECT_TRUE(HasText(page, numbers[n - 1])) << n;
        EXPECT_TRUE(HasText(page, "C0")) << "fixed column's header on page " << n;
    }
    EXPECT_TRUE(HasText(Page(1), "C1"));
    EXPECT_TRUE(HasText(Page(2), "C2"));
    EXPECT_FALSE(HasText(Page(2), "C1"));
    EXPECT_TRUE(HasText(Page(6), "C3"));
    EXPECT_TRUE(HasText(Page(9), "130"));
}

TEST_F(Pagination, StartPageAndSinglePageNumbers) {
    Fill(130, {80, 80});
    engine->RowsPerPage = 61;
    // Moves the printed numbers only: the three pages are still stored as 1 to 3 but carry 5 to 7.
    engine->StartPage = 5;
    engine->PrintTotalPage = false;
    AddItem(ptPageNumber);
    engine->Preview();
    ASSERT_EQ(StoredPages(), 3);
    EXPECT_TRUE(HasText(Page(1), "第 5 页"));
    EXPECT_TRUE(HasText(Page(3), "第 7 页"));
}

TEST_F(Pagination, SumsPerPageAndToDate) {
    Fill(130, {80, 80});
    engine->RowsPerPage = 62;  // header, 60 data rows, the page subtotal
    engine->SumRowCountBottom = 1;
    engine->PrintSum = true;
    engine->ColumnItems().Items(0).FootValueType = vtStaticText;
    engine->ColumnItems().Items(0).FootText = "本页小计";
    engine->ColumnItems().Items(1).FootValueType = vtSum;
    engine->SetGridSource(&table);  // the choices carry over by caption
    // The number in brackets is the column index, and the function name is accepted in either
    // case. sump gives the page's sum in digits without the decimals, and sumpu writes it out in
    // Chinese capitals.
    AddItem(ptNormal, "合计:[sump(1)]");
    AddItem(ptNormal, "大写:[SUMPU(1)]").Top = 20;
    AddItem(ptNormal, "[sump(1)] [sumpu(1)]").Top = 40;  // the second function stays
    engine->Preview();
    ASSERT_EQ(StoredPages(), 3);
    // Column 1 holds 2 × r: rows 1-60 sum to 3660, 61-120 to 10860, 121-130 to 2510.
    EXPECT_TRUE(HasText(Page(1), "本页小计"));
    EXPECT_TRUE(HasText(Page(1), "3660.00"));
    EXPECT_TRUE(HasText(Page(1), "合计:3660"));
    EXPECT_TRUE(HasText(Page(1), "大写:叁仟陆佰陆拾元整"));
    EXPECT_TRUE(HasText(Page(1), "3660 [sumpu(1)]"));
    EXPECT_TRUE(HasText(Page(2), "10860.00"));
    // The grand total belongs on the last page alone. It is 2 × (1 + ... + 130) = 17030 and stands
    // beside that page's own subtotal of 2510.
    EXPECT_FALSE(HasText(Page(2), "总计"));
    const TWPagePicture last = Page(3);
    EXPECT_TRUE(HasText(last, "2510.00"));
    EXPECT_TRUE(HasText(last, "总计"));
    EXPECT_TRUE(HasText(last, "17030.00"));
    EXPECT_TRUE(HasText(last, "大写:贰仟伍佰壹拾元整"));
}

TEST_F(Pagination, TotalsOfAPageRangeCoverThePrintedPagesOnly) {
    Fill(130, {80, 80});
    engine->RowsPerPage = 62;
    engine->SumRowCountBottom = 1;
    engine->PrintSum = true;
    engine->ColumnItems().Items(1).FootValueType = vtSum;
    // The last page stays open, so page 3 with rows 121 to 130 is the only one printed. Its
    // subtotal and the grand total are then the same 2510.
    engine->PrinterSettings.FirstPage = 3;
    engine->Preview();
    ASSERT_EQ(StoredPages(), 1);
    EXPECT_TRUE(HasText(Page(1), "2510.00"));
    EXPECT_FALSE(HasText(Page(1), "17030.00"));
}

TEST_F(Pagination, CountColumnsAndEventsCanChangeWhatIsSummed) {
    Fill(10, {80, 80});
    engine->RowsPerPage = 20;
    engine->SumRowCountBottom = 1;
    engine->ColumnItems().Items(0).FootValueType = vtCount;
    engine->ColumnItems().Items(1).FootValueType = vtSum;
    // Asked for each cell before it is added, with rows counted from 1. Counting from 0 would keep
    // the even rows and give 60 instead of 50. The count in column 0 is left alone and stays 10.
    engine->BeforeSUM = [](vcl::TObject*, bool& sum, int col, int row, const std::string&) {
        if (col == 1 && row % 2 == 0) sum = false;  // odd rows only: 2+6+10+14+18
    };
    // Receives the finished text of a sum cell by reference, so the change shows on paper without
    // touching the sum itself.
    engine->BeforeWriteSumBottom = [](vcl::TObject*, std::string& value, int col, int,
                                      const std::string&) {
        if (col == 0) value = "共" + value + "行";
    };
    engine->Preview();
    ASSERT_EQ(StoredPages(), 1);
    EXPECT_TRUE(HasText(Page(1), "共10行"));
    EXPECT_TRUE(HasText(Page(1), "50.00"));
}

TEST_F(Pagination, TwoLineHeaderBand) {
    // A dot in a caption sets a group title above its columns, and a semicolon breaks the caption
    // into two lines within one column. Either makes the header two rows high.
    table.Cols = {{"收入.工资", 80, paRight, "gz", fpCurrency, 2},
                  {"收入.奖金", 80, paRight, "jj", fpCurrency, 2},
                  {"扣款", 80, paRight, "kk", fpCurrency, 2},
                  {"数量;单位", 60, paLeft, "sl", fpString, 0}};
    for (int r = 1; r <= 61; ++r) table.Rows.push_back({"1234.5", "0", "-7", "3"});
    engine->SetGridSource(&table);
    engine->RowsPerPage = 61;
    engine->Preview();
    // The second header row takes a data row: 59 rows a page.
    ASSERT_EQ(StoredPages(), 2);
    const TWPagePicture page = Page(1);
    const std::vector<std::string> texts = PageTexts(page);
    // Neighbouring columns with the same group share one title cell, so the word is drawn once.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "收入"), 1);
    for (const char* t : {"工资", "奖金", "扣款", "数量", "单位", "1,234.50", "-7.00"})
        EXPECT_TRUE(HasText(page, t)) << t;
    EXPECT_FALSE(HasText(page, "0.00")) << "zero amounts stay empty";
    // Page 1 holds 59 rows and page 2 the remaining 2, hence 57 rows of four texts fewer. The zero
    // amount still counts as a text, an empty one.
    EXPECT_EQ(PageTexts(Page(2)).size(), texts.size() - 57 * 4);

    // The line under 收入 spans its two columns only; the one between them starts below it.
    TFormPrint& e = *engine;
    // Rebuilds the expected positions from the default margins, 31.7 mm left and 25.4 mm top. An
    // 80 pixel column takes 86 screen pixels plus one printer pixel, the same rule that makes 300
    // pixels 1913.
    const int left = e.Printer().MmToDeviceX(31.7);
    const int top = e.Printer().MmToDeviceY(25.4);
    const int rowHeight = e.Printer().ScreenToDeviceY(12 + 6) + 1;
    const int column = e.Printer().ScreenToDeviceX(86) + 1;
    bool groupLine = false, sharedVertical = false;
    const auto& calls = page.Calls();
    // A line is recorded as a MoveTo directly followed by a LineTo, so each call is read together
    // with the one before it, starting from the second.
    for (std::size_t i = 1; i < calls.size(); ++i) {
        if (calls[i].Kind != TPageCall::pcLineTo || calls[i - 1].Kind != TPageCall::pcMoveTo)
            continue;
        const auto& from = calls[i - 1].Args;
        const auto& to = calls[i].Args;
        if (from[1] == top + rowHeight && to[1] == top + rowHeight && from[0] == left &&
            to[0] == left + 2 * column)
            groupLine = true;
        if (from[0] == to[0] && from[0] == left + column - 1 && from[1] == top + rowHeight)
            sharedVertical = true;
    }
    EXPECT_TRUE(groupLine);
    EXPECT_TRUE(sharedVertical);
}

TEST(FormPrintRowCount, TooFewRowsAreRaisedToOneDataRow) {
    TFormPrint engine(nullptr);
    engine.AutoPosition = false;
    // Header, top sum row and bottom sum row use up all 3 rows and leave none for data. The count
    // is raised to 4, so that one data row fits and the page split can move forward.
    engine.PrintRowCount = 3;
    engine.SumRowCountTop = 1;
    engine.SumRowCountBottom = 1;
    engine.EnsureDataRow();
    EXPECT_EQ(engine.PrintRowCount, 4);
    EXPECT_EQ(engine.DataRowsPerPage(), 1);
}

TEST(FormPrintFormatCell, FormatsByTheColumnsType) {
    TFormPrint engine(nullptr);
    engine.AutoPosition = false;
    TColumnItem& dec = engine.ColumnItems().Add();
    dec.DataType = fpDecimal;
    dec.DataDec = 3;
    TColumnItem& cur = engine.ColumnItems().Add();
    cur.DataType = fpCurrency;
    // With -1 no number of decimals is given, and a currency column then shows two.
    cur.DataDec = -1;
    engine.ColumnItems().Add();
    EXPECT_EQ(engine.FormatCell("1234.5", 0), "1234.500");
    EXPECT_EQ(engine.FormatCell("1234.5", 1), "1,234.50");
    // Zero prints as empty until ShowZero is set, and a blank cell comes back unchanged instead of
    // being converted. A column without a type passes any text through, but text in a number
    // column throws.
    EXPECT_EQ(engine.FormatCell("0", 0), "");
    EXPECT_EQ(engine.FormatCell("  ", 1), "  ");
    EXPECT_EQ(engine.FormatCell("abc", 2), "abc");
    engine.ShowZero = true;
    EXPECT_EQ(engine.FormatCell("0", 1), "0.00");
    EXPECT_THROW(engine.FormatCell("abc", 0), base::EConvertError);
}

TEST_F(Pagination, ColumnsFromTheGridKeepTheUsersChoicesByCaption) {
    Fill(3, {80, 80, 80});
    engine->ColumnItems().Items(1).Print = false;
    engine->ColumnItems().Items(2).FootValueType = vtSum;
    // Items are matched by caption, so columns 1 and 2 keep their choices when the source is set
    // again, while the renamed column 0 comes in as a new one.
    table.Cols[0].Caption = "new";
    engine->SetGridSource(&table);
    ASSERT_EQ(engine->ColumnItems().Count(), 3);
    EXPECT_FALSE(engine->ColumnItems().Items(1).Print);
    EXPECT_EQ(engine->ColumnItems().Items(2).FootValueType, vtSum);
    EXPECT_EQ(engine->ColumnItems().Items(0).Caption, "new");
    engine->RowsPerPage = 20;
    engine->Preview();
    EXPECT_FALSE(HasText(Page(1), "C1"));
}

TEST_F(Pagination, FooterLineAndMark) {
    Fill(3, {80, 80});
    engine->RowsPerPage = 20;
    AddItem(ptDate, "日期:");
    AddItem(ptCompany, "单位:测试公司");
    AddItem(ptPrintMan, "打印人:张三");
    AddItem(ptTitle, "固定资产明细表");
    engine->Preview();
    const TWPagePicture page = Page(1);
    std::vector<std::string> footer;
    // Only the footer texts contain a colon, which keeps the title and the cells out. The part
    // before the colon is enough to show the order.
    for (const std::string& t : PageTexts(page))
        if (t.find(':') != std::string::npos) footer.push_back(t.substr(0, t.find(':')));
    // The footer has a fixed order of company, printing person and date, whatever order the items
    // were added in.
    EXPECT_EQ(footer, (std::vector<std::string>{"单位", "打印人", "日期"}));
    EXPECT_TRUE(HasText(page, "固定资产明细表"));
    EXPECT_TRUE(HasText(page, "Tavo软件"));
    bool mark = false;
    // The mark consists of a text and a picture; StretchDraw is the call that paints the picture.
    for (const TPageCall& c : page.Calls()) mark |= c.Kind == TPageCall::pcStretchDraw;
    EXPECT_TRUE(mark);
}

}  // namespace
}  // namespace common
