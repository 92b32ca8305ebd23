/*
 * Drives TWStringgrid on a form the way a user would, with simulated mouse, keys and typing, and
 * checks cell texts, the current cell, events and drawing. The fixture builds a fresh editable
 * grid for each test; row 0 holds the titles, so data starts at row 1. Drawing is checked through
 * the calls the canvas records during one Paint, not through pixels. Tests that click, press keys
 * or edit call Show first, so that the grid has the focus.
 */
#include "common/controls/wstringgrid.h"

#include <gtest/gtest.h>

#include "common/controls/popuplistbox.h"
#include "common/controls/wgridinplaceedit.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "testsupport/clock.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common {
namespace {

// Holds the form, the grid and the scripted dialogs that also count beeps. The form is the grid's
// owner and parent, so only the form sits in a smart pointer.
class WStringgridTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.reset(new vcl::TForm(nullptr));
        form->SetName("FormEntry");
        form->SetBounds(0, 0, 600, 400);
        grid = new TWStringgrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 560, 360);
        // Added to the grid's own options rather than replacing them; the F2 and Tab tests rely on
        // editing and tab movement being on.
        grid->SetOptions(grid->Options() + vcl::TGridOptions{vcl::goEditing, vcl::goTabs});
    }

    // Writes the texts into one column from row 1 down. The row count becomes the number of texts
    // plus one for the title row, so three texts give four rows.
    void Fill(int col, const std::vector<std::string>& texts) {
        grid->SetRowCount(static_cast<int>(texts.size()) + 1);
        for (std::size_t i = 0; i < texts.size(); ++i)
            grid->SetCells(col, static_cast<int>(i) + 1, texts[i]);
    }

    // Reads back what Fill wrote: the data rows from 1 to the last, without the title.
    std::vector<std::string> Column(int col) {
        std::vector<std::string> out;
        for (int row = 1; row < grid->RowCount(); ++row) out.push_back(grid->Cells(col, row));
        return out;
    }

    // Paints once and returns the canvas calls of that paint alone. Earlier calls are cleared
    // first, and the list is copied before recording is switched off.
    std::vector<vcl::TCanvasCall> PaintCalls() {
        grid->Canvas().SetRecording(true);
        grid->Canvas().ClearCalls();
        grid->Paint();
        auto calls = grid->Canvas().Calls();
        grid->Canvas().SetRecording(false);
        return calls;
    }

    void Show() {
        form->Show();
        grid->SetFocus();
    }

    std::unique_ptr<vcl::TForm, vcl::FreeDeleter> form;
    TWStringgrid* grid = nullptr;
    testsupport::ScriptedDialogs dialogs;
};

// The Columns collection must keep step with the column count when it shrinks as well as when it
// grows.
TEST_F(WStringgridTest, FiveColumnsThatFollowColCount) {
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->Columns().Count(), 5);
    grid->SetColCount(3);
    EXPECT_EQ(grid->Columns().Count(), 3);
    grid->SetColCount(7);
    EXPECT_EQ(grid->Columns().Count(), 7);
    EXPECT_TRUE(grid->ShowLock());
    EXPECT_TRUE(grid->SkipToNextRow());
}

TEST_F(WStringgridTest, SortByColumnKeys) {
    // Each case fills column 1, sorts it and names the expected order. The Chinese case tells GBK
    // order from code point order, which would put 张 before 李 and 王. The number case needs the
    // thousands comma to be read, as 1,234.5 must end up after 12, and text order would not place
    // -3, 1.5 and 12 by value.
    struct Case {
        const char* name;
        TColumnType type;
        bool byKeyOrder;
        std::vector<std::string> cells;
        std::vector<std::string> sorted;
    } cases[] = {
        {"text without regard to case", ctString, true, {"b", "A", "c"}, {"A", "b", "c"}},
        {"text, largest first", ctString, false, {"b", "A", "c"}, {"c", "b", "A"}},
        {"Chinese in GBK order",
         ctString,
         true,
         {"张三", "李四", "王五", "abc"},
         {"abc", "李四", "王五", "张三"}},
        {"numbers by value",
         ctFloat,
         true,
         {"12", "1.5", "1,234.5", "-3"},
         {"-3", "1.5", "12", "1,234.5"}},
        {"integers, empty as 0", ctInteger, true, {"10", "", "2"}, {"", "2", "10"}},
        {"dates", ctDate, true, {"2024-03-01", "2023-12-31"}, {"2023-12-31", "2024-03-01"}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, as all of them run through the same expectation.
        SCOPED_TRACE(c.name);
        Fill(1, c.cells);
        grid->SortByColumn(1, 0, c.byKeyOrder, 2, c.type);
        EXPECT_EQ(Column(1), c.sorted);
    }
}

// The x cannot be converted, so the sort throws, and no row may have moved by then. The text in
// column 2 shows that the rest of the row stayed as well.
TEST_F(WStringgridTest, AnUnreadableIntegerLeavesTheRowsAsTheyWere) {
    Fill(1, {"3", "x", "1"});
    grid->SetCells(2, 1, "keep");
    EXPECT_THROW(grid->SortByColumn(1, 0, true, 0, ctInteger), base::EConvertError);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"3", "x", "1"}));
    EXPECT_EQ(grid->Cells(2, 1), "keep");
}

TEST_F(WStringgridTest, TitleClicksCycleTheSortType) {
    grid->SetTitleButtonSort(true);
    TWColumn* column = grid->Columns().GetColumn(1);
    column->SetDataType(ctFloat);
    Fill(1, {"12", "1.5", "3"});
    Show();
    // The title cell's rectangle gives the click point, its middle, and later the place where the
    // sort mark is drawn.
    vcl::TRect title = grid->CellRect(1, 0);
    int x = (title.Left + title.Right) / 2, y = (title.Top + title.Bottom) / 2;
    int clicks = 0;
    grid->OnTitleButtonClick = [&](vcl::TObject*, int col) {
        EXPECT_EQ(col, 1);
        ++clicks;
    };
    // A title click is a press and a release at the same point, so both are sent.
    grid->SimulateMouseDown(vcl::mbLeft, {}, x, y);
    grid->SimulateMouseUp(vcl::mbLeft, {}, x, y);
    // The first click on an unsorted column gives wstDescend with 1.5 on top; the second gives
    // wstAscend with 12 on top. The values compare as numbers because the column is ctFloat; as
    // text, 12 would stand before 3.
    EXPECT_EQ(column->SortType(), wstDescend);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1.5", "3", "12"}));
    grid->SimulateMouseDown(vcl::mbLeft, {}, x, y);
    grid->SimulateMouseUp(vcl::mbLeft, {}, x, y);
    EXPECT_EQ(column->SortType(), wstAscend);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"12", "3", "1.5"}));
    EXPECT_EQ(clicks, 2);
    bool mark = false;
    // The sort mark is found by its left edge, 14 pixels in from the right edge of the title.
    for (const auto& c : PaintCalls())
        if (c.Name == "Draw" && c.Args[0] == title.Right - 14) mark = true;
    EXPECT_TRUE(mark);
    // Only one column carries a sort mark: setting it on column 2 clears column 1, and turning
    // title sorting off clears column 2 too.
    grid->Columns().GetColumn(2)->SetSortType(wstAscend);
    EXPECT_EQ(column->SortType(), wstNone);
    grid->SetTitleButtonSort(false);
    EXPECT_EQ(grid->Columns().GetColumn(2)->SortType(), wstNone);
}

TEST_F(WStringgridTest, TitleButtonsDrawPressed) {
    grid->SetTitleButton(true);
    Show();
    vcl::TRect r = grid->CellRect(2, 0);
    // Counts the grey lines drawn to the top right corner of title 2. One such line stands for the
    // pressed look and none for the released one, so each count needs a new paint.
    auto pressedLines = [&] {
        int n = 0;
        for (const auto& c : PaintCalls())
            if (c.Name == "LineTo" && c.PenColor == 0x808080 &&
                c.Args == std::vector<int>{r.Right, r.Top})
                ++n;
        return n;
    };
    grid->SimulateMouseDown(vcl::mbLeft, {}, r.Left + 5, r.Top + 5);
    EXPECT_EQ(pressedLines(), 1);
    grid->SimulateMouseUp(vcl::mbLeft, {}, r.Left + 5, r.Top + 5);
    EXPECT_EQ(pressedLines(), 0);
}

// With three rows, cell 4,2 is the last one. Tab there adds row 3, fires OnNewRow once and lands
// in column 1, because column 0 is fixed.
TEST_F(WStringgridTest, TabInTheLastCellAppendsOneRow) {
    grid->SetRowCount(3);
    int newRows = 0;
    grid->OnNewRow = [&](vcl::TObject*) { ++newRows; };
    Show();
    grid->SetCol(4);
    grid->SetRow(2);
    grid->SimulateKeyDown(vcl::VK_TAB);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(newRows, 1);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(WStringgridTest, ArrowsSkipReadOnlyCellsAndWrapRows) {
    grid->SetRowCount(4);
    // Column 1 is closed as a whole and cell 2,2 singly, so the first editable cell of row 2 is in
    // column 3.
    grid->SetColReadOnly(1);
    grid->CellReadOnlyMarks().Add("2,2");
    Show();
    grid->SetCol(4);
    grid->SetRow(1);
    grid->SimulateKeyDown(vcl::VK_RIGHT);  // row end: the next row, past its read-only cells
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 3);
    grid->SimulateKeyDown(vcl::VK_LEFT);  // 2,2 and 1,2 are read-only: back to the row above
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 4);
    grid->SetRowReadOnly(3);
    grid->SetRow(2);
    grid->SimulateKeyDown(vcl::VK_DOWN);  // row 3 read-only: row 4 does not exist; stays
    EXPECT_EQ(grid->Row(), 2);
    grid->SetCol(3);
    grid->SetRow(1);
    grid->SimulateKeyDown(vcl::VK_DOWN);  // 3,2 is editable
    EXPECT_EQ(grid->Row(), 2);
    // GotoCell reports whether the cell can be entered: 3,1 is open, 1,1 lies in the read-only
    // column and 0,1 in the fixed one.
    EXPECT_TRUE(grid->GotoCell(3, 1));
    EXPECT_FALSE(grid->GotoCell(1, 1));
    EXPECT_FALSE(grid->GotoCell(0, 1));
}

// Hiding gives the column width -1, and showing it brings back the 64 it had. The read-only mark
// set beforehand does not survive ShowColumn, so cell 2,1 is editable afterwards.
TEST_F(WStringgridTest, HiddenColumnsAreReadOnlyUntilShown) {
    grid->SetColReadOnly(2);
    grid->HideColumn(2);
    EXPECT_TRUE(grid->IsColumnHidden(2));
    EXPECT_EQ(grid->ColWidths(2), -1);
    EXPECT_TRUE(grid->IsCellReadOnly(2, 1));
    grid->ShowColumn(2);
    EXPECT_EQ(grid->ColWidths(2), 64);
    EXPECT_FALSE(grid->IsCellReadOnly(2, 1));
}

TEST_F(WStringgridTest, CheckBoxColumnTogglesOnClickAndIsNotTyped) {
    TWColumn* column = grid->Columns().GetColumn(2);
    // The check box style closes the column to typing by making it read-only; setting wbsNone
    // below opens it again.
    column->SetButtonStyle(wbsCheckBox);
    EXPECT_TRUE(column->ReadOnly());
    EXPECT_TRUE(grid->IsColReadOnly(2));
    Show();
    vcl::TRect r = grid->CellRect(2, 1);
    int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    std::vector<std::pair<int, int>> clicks;
    grid->OnCellClick = [&](vcl::TObject*, int c, int row) { clicks.push_back({c, row}); };
    // The first click turns the empty cell into 1 and the second turns that into 0. OnCellClick
    // fires both times.
    grid->SimulateMouseDown(vcl::mbLeft, {}, x, y);
    grid->SimulateMouseUp(vcl::mbLeft, {}, x, y);
    EXPECT_EQ(grid->Cells(2, 1), "1");
    grid->SimulateMouseDown(vcl::mbLeft, {}, x, y);
    grid->SimulateMouseUp(vcl::mbLeft, {}, x, y);
    EXPECT_EQ(grid->Cells(2, 1), "0");
    EXPECT_EQ(clicks.size(), 2u);
    bool yes = false;
    grid->SetCells(2, 1, "1");
    for (const auto& c : PaintCalls())
        if (c.Name == "Draw" && c.Args[2] == 19 && c.Args[3] == 16) yes = true;
    EXPECT_TRUE(yes);
    column->SetButtonStyle(wbsNone);
    EXPECT_FALSE(grid->IsColReadOnly(2));
}

TEST_F(WStringgridTest, NumberColumnsFilterKeysAndShowDecimals) {
    TWColumn* column = grid->Columns().GetColumn(1);
    column->SetDataType(ctCurrency);
    column->SetDataDec(2);
    // The cell keeps the text as entered; only the painted text gets two decimals and the
    // thousands comma, 1234.5 becoming 1,234.50.
    grid->SetCells(1, 2, "1234.5");
    bool shown = false;
    for (const auto& c : PaintCalls())
        if (c.Text == "1,234.50") shown = true;
    EXPECT_TRUE(shown);
    EXPECT_EQ(grid->Cells(1, 2), "1234.5");
    Show();
    grid->SetCol(1);
    grid->SetRow(1);
    grid->SimulateKeyDown(vcl::VK_F2);
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    vcl::TInplaceEdit* editor = grid->InplaceEditor();
    editor->SetText("");
    // Beeps are counted from here, so that earlier ones do not enter the difference.
    int beeps = dialogs.Beeps();
    // The 5 would be a third decimal, a is no digit, and the last minus does not stand at the
    // start. These three keys are refused with one beep each, which leaves -12.34.
    editor->SimulateTyping("-12.345a-");
    EXPECT_EQ(editor->Text(), "-12.34");
    EXPECT_EQ(dialogs.Beeps() - beeps, 3);
    grid->Columns().GetColumn(3)->SetDataType(ctInteger);
    grid->SetCol(3);
    grid->SimulateKeyDown(vcl::VK_F2);
    editor->SetText("");
    // An integer column refuses the point but takes the digits around it, so 1.5 ends up as 15.
    editor->SimulateTyping("1.5");
    EXPECT_EQ(editor->Text(), "15");
}

TEST_F(WStringgridTest, DoubleTitleDrawsOneGroupOverItsColumns) {
    grid->SetDoubleTitle(true);
    // A point splits a title into group and column caption, and a semicolon splits it into two
    // separate texts. Columns 1 and 2 share the group 金额, so it must be drawn once and not once
    // per column.
    grid->Columns().GetColumn(1)->Title().SetCaption("金额.借方");
    grid->Columns().GetColumn(2)->Title().SetCaption("金额.贷方");
    grid->Columns().GetColumn(3)->Title().SetCaption("备注;说明");
    int group = 0;
    std::vector<std::string> texts;
    for (const auto& c : PaintCalls())
        if (!c.Text.empty()) {
            texts.push_back(c.Text);
            if (c.Text == "金额") ++group;
        }
    EXPECT_EQ(group, 1);
    for (const char* t : {"借方", "贷方", "备注", "说明"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

TEST_F(WStringgridTest, PickListDropsDownAndSearchesAsTheUserTypes) {
    TWColumn* column = grid->Columns().GetColumn(1);
    column->SetButtonStyle(wbsPicklist);
    // Nine items, more than the list shows at once. Indexes count from 0: Apple is 4, Apricot 5
    // and Banana 6.
    for (const char* item :
         {"北京", "上海", "广州", "深圳", "Apple", "Apricot", "Banana", "Cherry", "Date"})
        column->PickList().push_back(item);
    std::string adjusted;
    // The handler gets the chosen text by reference and may change it before it reaches the cell,
    // which the added mark proves.
    grid->AfterDropDown = [&](vcl::TObject*, std::string& text) {
        adjusted = text;
        text += "!";
    };
    Show();
    grid->SetCol(1);
    grid->SetRow(1);
    grid->SimulateKeyDown(vcl::VK_F2);
    auto* editor = static_cast<TWGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditStyle(), esPickList);
    editor->DropDown();
    ASSERT_TRUE(editor->ListVisible());
    // The open list is at most seven rows high, plus 4 pixels; with three items below it shrinks
    // to three rows.
    EXPECT_EQ(editor->List().Height(), 7 * TPopupListbox::ItemHeight + 4);

    // The clock is fixed so that the three keys count as one quick search. Its unit is the day,
    // hence 3.0 / 86400 for three seconds.
    testsupport::FixedClock clock(45000.0);
    editor->SimulateKeyPress('A');
    editor->SimulateKeyPress('p');
    editor->SimulateKeyPress('r');
    // A and p still match Apple; the r moves the selection on to Apricot at index 5.
    EXPECT_EQ(editor->List().ItemIndex(), 5);
    clock.Set(45000.0 + 3.0 / 86400);
    editor->SimulateKeyPress('b');  // more than two seconds later: a new search
    EXPECT_EQ(editor->List().SearchText(), "b");
    EXPECT_EQ(editor->List().ItemIndex(), 6);
    // Choosing index 2 closes the list, hands 广州 to AfterDropDown and writes the changed text into
    // the cell.
    editor->List().SimulateSelect(2);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(adjusted, "广州");
    EXPECT_EQ(grid->Cells(1, 1), "广州!");

    column->PickList().resize(3);
    editor->DropDown();
    EXPECT_EQ(editor->List().Height(), 3 * TPopupListbox::ItemHeight + 4);
    // DropDown works as a switch: called while the list is open, it closes it.
    editor->DropDown();
    EXPECT_FALSE(editor->ListVisible());
}

TEST_F(WStringgridTest, EllipsisButtonAndCtrlEnter) {
    grid->Columns().GetColumn(1)->SetButtonStyle(wbsEllipsis);
    std::vector<std::pair<int, int>> clicked;
    grid->OnElippsisclicked = [&](vcl::TObject*, int c, int r) { clicked.push_back({c, r}); };
    Show();
    grid->SetCol(1);
    grid->SetRow(2);
    grid->SimulateKeyDown(vcl::VK_F2);
    auto* editor = static_cast<TWGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Button().Visible());
    editor->Button().Click();
    // Ctrl+Enter does the same as the button. Both reach the handler, and the second entry shows
    // that the key reports the current cell 1,2.
    editor->SimulateKeyDown(vcl::VK_RETURN, {vcl::ssCtrl});
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[1], (std::pair<int, int>{1, 2}));
}

TEST_F(WStringgridTest, RowOperations) {
    Fill(1, {"a", "b", "c"});
    // The new rows go in after row 1, so a stays where it is and b moves from row 2 to row 4.
    grid->InsertRows(1, 2);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "", "", "b", "c"}));
    EXPECT_TRUE(grid->IsRowEmpty(2));
    EXPECT_FALSE(grid->IsRowEmpty(1));
    grid->DeleteRows(2, 2);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b", "c"}));
    // Both calls must be ignored: neither may remove the title row or clip the count to what
    // exists, so the grid keeps its four rows.
    grid->DeleteRows(0, 1);  // not a data row
    grid->DeleteRows(2, 5);  // beyond the grid
    EXPECT_EQ(grid->RowCount(), 4);
    grid->ClearRows();
    // One empty data row stays under the titles, so the count never falls to the title row alone.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_TRUE(grid->IsRowEmpty(1));
}

TEST_F(WStringgridTest, TitleDoubleClickFreezesColumns) {
    Show();
    std::vector<int> dbl;
    grid->OnTitleDblClick = [&](vcl::TObject*, int col) { dbl.push_back(col); };
    vcl::TRect r = grid->CellRect(2, 0);
    // A double click on title 2 fixes columns 0 to 2, three in all.
    grid->SimulateMouseDown(vcl::mbLeft, {vcl::ssDouble}, (r.Left + r.Right) / 2, 5);
    EXPECT_EQ(grid->FixedCols(), 3);
    r = grid->CellRect(0, 0);
    // Column 0 is already fixed, so the same gesture first cuts the fixed area to that one column
    // and then, when repeated, to none.
    grid->SimulateMouseDown(vcl::mbLeft, {vcl::ssDouble}, (r.Left + r.Right) / 2, 5);
    EXPECT_EQ(grid->FixedCols(), 1);
    grid->SimulateMouseDown(vcl::mbLeft, {vcl::ssDouble}, (r.Left + r.Right) / 2, 5);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(dbl.size(), 3u);
}

}  // namespace
}  // namespace common
