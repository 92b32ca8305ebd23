/*
 * Tests a string grid and the helpers that turn number texts into plain, rounded or grouped form.
 * The grid tests use the grid from the fixture, usually redefining its columns first, then write
 * cells and read them back or paint the grid and search the recorded canvas calls. Painting can
 * rewrite stored cell texts, so whether a check stands before or after it matters. The number
 * tests need no grid and run tables of texts through the helpers.
 */
#include "common/controls/thstringgrid.h"

#include <gtest/gtest.h>

#include "common/controls/gridnumbers.h"
#include "gridfixture.h"

namespace common::testing {
namespace {

using StringGridTest = GridFormTest;

TEST_F(StringGridTest, NewGridHasTwoDefaultDefinitions) {
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->HeaderHeight(), 50);
    EXPECT_TRUE(grid->Options().Contains(vcl::goEditing));
    ASSERT_EQ(grid->GridCols().Count(), 2);
    EXPECT_EQ(grid->GridCols().Items(0)->ColName(), "A0");
    EXPECT_EQ(grid->GridCols().Items(1)->Caption(), "A1");

    // Asking for one column leaves the count at two, while growing to five adds a definition per
    // new column, named after its index.
    grid->SetColCount(1);
    EXPECT_EQ(grid->ColCount(), 2);
    grid->SetColCount(5);
    ASSERT_EQ(grid->GridCols().Count(), 5);
    for (int i = 2; i < 5; ++i) {
        const TGridCol* col = grid->GridCols().Items(i);
        EXPECT_EQ(col->ColName(), "A" + std::to_string(i));
        EXPECT_EQ(col->Alignment(), vcl::taCenter);
        EXPECT_EQ(col->Width(), 64);
        EXPECT_EQ(col->DataWidth(), 6);
    }
}

TEST_F(StringGridTest, FixedColsOutsideTheGridIsIgnored) {
    // Indexes start at 0, so a value equal to the column count is the first one too large; the old
    // setting stays.
    grid->SetFixedCols(grid->ColCount());
    EXPECT_EQ(grid->FixedCols(), 1);
    grid->SetFixedCols(-1);
    EXPECT_EQ(grid->FixedCols(), 1);
}

TEST_F(StringGridTest, ColumnIndexByNameIgnoresCase) {
    Define({{"ColBh"}, {"ColZje"}});
    EXPECT_EQ(grid->ColumnIndexByName("colzje"), 1);
    EXPECT_EQ(grid->ColumnIndexByName(""), -1);
    EXPECT_EQ(grid->ColumnIndexByName("ColNone"), -1);
}

struct NumberCase {
    const char* text;
    int decimals;
    const char* normalized;
};

// The result is all digits scaled by the number of characters after the point, then rounded.
// "1,234.567" gives 1234567 over 1000, so 1234.57; "(12.5)" gives 125 over 100, because the
// closing bracket counts as a place. The trailing blank of " 1 234.5 " does not count, or the
// value would be 123.45. Without digits only a leading minus is left.
TEST(GridNumbersTest, NormalizeNumberReadsEveryDigitAndTheDecimalsAfterThePoint) {
    const NumberCase cases[] = {
        {"12", 2, "12.00"},
        {"12", 0, "12"},
        {"1,234.567", 2, "1234.57"},
        {"(12.5)", 2, "1.25"},  // every character after the point is a decimal place
        {"12-3", 2, "-3.00"},   // what stands before the sign is dropped
        {" 1 234.5 ", 1, "1234.5"},
        {"-0.5", 2, "-0.50"},
        {"1.5E-3", 3, "0.015"},  // a minus after E is no sign: digits 153, four places
        {"   ", 2, "   "},       // a blank text stays as it is
        {"-", 2, "-"},
        {"abc", 2, ""},
        {"-abc", 2, "-"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NormalizeNumber(c.text, c.decimals), c.normalized);
    }
}

// A normal text has exactly the asked number of decimals, no separators, blanks or needless
// leading zeros, and is not zero: "0.05" passes but "0.00" does not.
TEST(GridNumbersTest, NormalTextsAreRecognisedAndGetThousands) {
    struct Case {
        const char* text;
        int decimals;
        bool normal;
        // Compared only when the text is normal, so the other rows leave it empty.
        const char* thousands;
    } cases[] = {
        {"1234.50", 2, true, "1,234.50"},
        {"-1234567.5", 1, true, "-1,234,567.5"},
        {"12", 0, true, "12"},
        {"0.05", 2, true, "0.05"},
        {"0.00", 2, false, ""},
        {"1234.5", 2, false, ""},
        {"01.50", 2, false, ""},
        {"1,234.50", 2, false, ""},
        {" 12.00", 2, false, ""},
        {"-", 2, false, ""},
        {"", 0, false, ""},
        {"123456", 0, true, "123,456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNormalNumber(c.text, c.decimals), c.normal);
        // A normal text reads as it is written.
        if (c.normal) {
            EXPECT_EQ(NormalizeNumber(c.text, c.decimals), c.text);
            EXPECT_EQ(WithThousands(c.text), c.thousands);
            // Grouping the text directly must agree with the longer way through the numeric value.
            EXPECT_EQ(WithThousands(c.text), FormatNumber(ReadNumber(c.text), c.decimals, true));
        }
    }
}

TEST(GridNumbersTest, AHugeDigitTextGivesNoNumberInsteadOfOverflowing) {
    // Ten thousand nines lie far beyond the range of a double, which ends near 1.8e308.
    std::string digits(10000, '9');
    EXPECT_EQ(NormalizeNumber(digits, 2), "");
    EXPECT_EQ(ReadNumber(digits), 0);
}

TEST_F(StringGridTest, GetCellFloatByNameRoundsToTheColumnsDecimals) {
    // The last number of a definition is its decimals, so "2.6" in ColSl reads as 3 while ColJe
    // rounds 1234.567 to 1234.57.
    Define(
        {{"ColBh"}, {"ColJe", "", dpDecimal, 15, 2}, {"ColSl", "", dpDecimal, 15, 0}, {"ColMc"}});
    struct Case {
        const char* column;
        const char* text;
        double value;
    } cases[] = {
        {"ColJe", "12", 12},
        {"ColSl", "12", 12},
        {"ColJe", "1,234.567", 1234.57},
        {"ColJe", "(12.5)", 1.25},
        {"ColJe", "12-3", -3},
        {"ColJe", "", 0},
        {"ColJe", "abc", 0},
        {"ColSl", "2.6", 3},
        {"ColMc", "7.5", 8},  // a text column has no decimals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        ASSERT_TRUE(grid->SetCellByName(1, c.column, c.text));
        double value = -1;
        // The result only tells whether row and column were found: an empty text or "abc" still
        // returns true, with the value 0.
        EXPECT_TRUE(grid->GetCellFloatByName(1, c.column, value));
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    double value = -1;
    // Row 0 is refused, and the value is set to 0 rather than left at -1.
    EXPECT_FALSE(grid->GetCellFloatByName(0, "ColJe", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(grid->GetCellFloatByName(1, "ColNone", value));
}

TEST_F(StringGridTest, CellsByNameCheckRowAndName) {
    Define({{"ColBh"}, {"ColMc"}});
    EXPECT_TRUE(grid->SetCellByName(1, "colmc", "固定资产"));
    std::string text = "x";
    EXPECT_TRUE(grid->GetCellByName(1, "ColMc", text));
    EXPECT_EQ(text, "固定资产");
    EXPECT_FALSE(grid->SetCellByName(0, "ColMc", "x"));
    // With n rows, writing by name accepts rows 1 to n and refuses 0 and n + 1.
    EXPECT_FALSE(grid->SetCellByName(grid->RowCount() + 1, "ColMc", "x"));
    // A failed read empties the output text instead of leaving the earlier content in it.
    EXPECT_FALSE(grid->GetCellByName(1, "ColNone", text));
    EXPECT_EQ(text, "");
    // The row just past the last one is accepted and keeps the text for when the grid grows.
    EXPECT_TRUE(grid->SetCellByName(grid->RowCount(), "ColMc", "later"));
    grid->SetRowCount(grid->RowCount() + 1);
    EXPECT_EQ(grid->Cells(1, grid->RowCount() - 1), "later");
    // A cell of 10,000 characters is kept and painted without trouble.
    std::string longText(10000, 'x');
    EXPECT_TRUE(grid->SetCellByName(2, "ColMc", longText));
    EXPECT_NO_THROW(PaintCalls());
    EXPECT_EQ(grid->Cells(1, 2), longText);
}

TEST_F(StringGridTest, SetCellFloatPadsAndPaintingNormalises) {
    Define({{"ColBh"}, {"ColJe", "", dpDecimal, 15, 2}, {"ColYz", "", dpCurrency, 15, 2}});
    ASSERT_TRUE(grid->SetCellFloatByName(1, "ColJe", 1234.5));
    ASSERT_TRUE(grid->SetCellFloatByName(1, "ColYz", 1234.5));
    // Eight blanks and the seven characters of 1234.50 fill the column's width of 15. Cells takes
    // the column first, whereas the calls by name take the row first.
    EXPECT_EQ(grid->Cells(1, 1), "        1234.50");
    grid->SetCellByName(2, "ColJe", "0.00");
    grid->SetCellByName(3, "ColJe", "-");
    grid->SetCellByName(2, "ColYz", "abc");
    // Painting has to come before the checks below, because it writes the normalised text back:
    // the padding goes, and zero, a lone minus and "abc" become empty cells.
    auto calls = PaintCalls();
    EXPECT_EQ(grid->Cells(1, 1), "1234.50");
    EXPECT_NE(FindText(calls, "1234.50"), nullptr);
    // Thousands separators appear only on the canvas, and only for the dpCurrency column.
    EXPECT_NE(FindText(calls, "1,234.50"), nullptr);
    EXPECT_EQ(grid->Cells(2, 1), "1234.50");  // the currency cell keeps its plain text
    EXPECT_EQ(grid->Cells(1, 2), "");
    EXPECT_EQ(grid->Cells(1, 3), "");
    EXPECT_EQ(grid->Cells(2, 2), "");
}

TEST_F(StringGridTest, OrderNumberColumnShowsTheRowNumber) {
    // The 4 counts the header row, so the data rows are numbered 1 to 3.
    Define({{"ColXh", "序号", dpOrderNo}, {"ColMc"}}, 4);
    grid->SetFixedCols(0);
    grid->SetCells(0, 1, "x");
    auto texts = Texts(PaintCalls());
    for (const char* n : {"1", "2", "3"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), n), texts.end()) << n;
    // The stored "x" is not painted; the row number takes its place.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "x"), texts.end());
}

TEST_F(StringGridTest, ACentredTextWiderThanItsCellShowsItsMiddle) {
    Define({{"ColBh"}, {"ColMc"}});
    grid->GridCols().Items(1)->SetAlignment(vcl::taCenter);
    grid->SetColWidths(1, 30);
    grid->SetCells(1, 1, "一个很长很长很长的资产名称");
    auto calls = PaintCalls();
    const vcl::TCanvasCall* text = FindText(calls, "一个很长很长很长的资产名称");
    ASSERT_NE(text, nullptr);
    // The argument positions below hold for TextRect: the rectangle's edges come first, then the
    // text's starting point. A text 100 wide centred in a cell 30 wide, for example, starts 35 to
    // the left of it.
    ASSERT_EQ(text->Name, "TextRect");
    vcl::TRect cell = grid->CellRect(1, 1);
    EXPECT_LT(text->Args[4], cell.Left);  // starts left of the cell, clipped to it
    EXPECT_EQ(text->Args[0], cell.Left);
    EXPECT_EQ(text->Args[2], cell.Right);
}

TEST_F(StringGridTest, TColorColumnColoursItsRow) {
    Define({{"ColBh"}, {"ColMc"}, {"TColor"}});
    grid->SetCellByName(1, "ColMc", "黄");
    grid->SetCellByName(1, "TColor", "clYellow");
    grid->SetCellByName(2, "ColMc", "白");
    // A text that names no colour leaves the row in the grid's own colour.
    grid->SetCellByName(2, "TColor", "no colour");
    // The column still colours its row while hidden.
    grid->HideColumn("TColor");
    auto calls = PaintCalls();
    const vcl::TCanvasCall* yellow = FindText(calls, "黄");
    const vcl::TCanvasCall* plain = FindText(calls, "白");
    ASSERT_NE(yellow, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(yellow->BrushColor, vcl::clYellow);
    EXPECT_EQ(plain->BrushColor, grid->Color());
}

TEST_F(StringGridTest, InsertAndDeleteRows) {
    Define({{"ColBh"}, {"ColMc"}}, 3);
    grid->SetRowsHeight(30);
    grid->SetCells(1, 1, "one");
    grid->SetCells(1, 2, "two");
    // Row 0 means append: the new row becomes the last one, is selected and takes the common
    // height of 30.
    EXPECT_TRUE(grid->InsertRow(0));
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->RowHeights(3), 30);
    // Any other row number inserts in front of that row, so "two" moves from row 2 to row 3.
    EXPECT_TRUE(grid->InsertRow(2));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(1, 2), "");
    EXPECT_EQ(grid->Cells(1, 3), "two");

    int asked = -1;
    // The handler decides through its last parameter; here it refuses row 1 only, so the deletion
    // of row 3 goes through.
    grid->OnRowDeleting = [&](vcl::TObject*, int row, bool& can) {
        asked = row;
        can = row != 1;
    };
    EXPECT_FALSE(grid->DeleteRow(1));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(grid->Cells(1, 1), "one");
    EXPECT_TRUE(grid->DeleteRow(3));
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_FALSE(grid->DeleteRow(9));
    grid->OnRowAdding = [](vcl::TObject*, int, bool& can) { can = false; };
    EXPECT_FALSE(grid->InsertRow(0));
    EXPECT_EQ(grid->RowCount(), 4);
}

TEST_F(StringGridTest, DeletingTheOnlyDataRowEmptiesIt) {
    Define({{"ColBh"}, {"ColMc"}}, 2);
    grid->SetCells(1, 1, "only");
    // Two rows are the header and one data row. The row stays and the call returns false, yet its
    // cells are emptied, so false does not mean that nothing changed.
    EXPECT_FALSE(grid->DeleteRow(1));
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(1, 1), "");
}

TEST_F(StringGridTest, RowStringsReadAndClearARow) {
    Define({{"ColBh"}, {"ColMc"}});
    grid->SetCells(0, 1, "01");
    grid->SetCells(1, 1, "现金");
    // The returned object works on the grid itself, indexed by column: clearing it empties the
    // cells of row 1.
    vcl::TStringGridStrings row = grid->Rows(1);
    EXPECT_EQ(row.Count(), 2);
    EXPECT_EQ(row[1], "现金");
    row.Clear();
    EXPECT_EQ(grid->Cells(0, 1), "");
    EXPECT_EQ(grid->Cells(1, 1), "");
}

}  // namespace
}  // namespace common::testing
