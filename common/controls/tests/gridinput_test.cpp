// The grid driven as a user drives it: keys into the grid and its editor, the mouse at pixel
// positions of cells and header lines.

#include <gtest/gtest.h>

#include "common/controls/inplaceedit.h"
#include "gridfixture.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common::testing {
namespace {

// Fixture for tests that send keys and mouse events to `grid`. Events go through the Simulate
// calls on the grid, its editor, its scroll bars or its timer, so no test waits for real input or
// real time.
class GridInputTest : public GridFormTest {
protected:
    // Layout saving is switched off after the base SetUp has run, so a form destroyed at the end
    // of a test leaves no layout file that a later test could load.
    void SetUp() override {
        GridFormTest::SetUp();
        GblAutoSaveGridFormat = false;
    }

    // Asks the grid again on each call, because the grid may have no editor yet. The result can be
    // null, or an editor that exists but is hidden, so callers check both.
    vcl::TInplaceEdit* Editor() { return grid->InplaceEditor(); }

    // Opens the editor on a cell with F2 and types into it.
    void TypeInto(int col, int row, const std::string& text) {
        // The cell must be current before F2 is sent, because F2 opens the editor on the current
        // cell. Column and row are set through the grid's normal selection, so a hidden or
        // read-only target can end up elsewhere.
        grid->SetCol(col);
        grid->SetRow(row);
        grid->SimulateKeyDown(vcl::VK_F2);
        // The null check comes first because the next lines dereference the editor. ASSERT macros
        // return from the function they stand in, which is why this helper returns void.
        ASSERT_NE(Editor(), nullptr);
        ASSERT_TRUE(Editor()->Visible());
        // Clearing the text first makes the result depend on the typed keys alone, whatever the
        // cell held. Passing an empty string therefore just opens an empty editor, which the load
        // button tests use.
        Editor()->SetText("");
        Editor()->SimulateTyping(text);
    }

    testsupport::ScriptedDialogs dialogs;
};

TEST_F(GridInputTest, NumberAndCodeColumnsFilterTypedKeys) {
    Define({{"ColBh"},
            {"ColJe", "", dpDecimal, 15, 2},
            {"ColSl", "", dpDecimal, 15, 0},
            {"ColDm", "", dpCode},
            {"ColMc"}});
    ShowFocused();
    // `col` is the index in the Define list above, `text` is what the editor must hold afterwards
    // and `beeps` is the number of refused keys. For example "1.2.3" in column 1 gives "1.23": the
    // second point is refused with one beep and the 3 after it is still taken. In column 2,
    // defined with 0 decimals, the point of "3.5" is refused and "35" remains. The code column
    // turns "ab-1" into "AB-1" without a beep.
    struct Case {
        int col;
        const char* typed;
        const char* text;
        int beeps;
    } cases[] = {
        // Each full-width character's lead byte is refused with a beep; its trail byte
        // becomes the ordinary digit or point.
        {1, "1２。5", "12.5", 2}, {1, "1.2.3", "1.23", 1}, {1, "-1-2", "-12", 1},
        {1, "1a 2", "12", 2},     {2, "3.5", "35", 1},     {3, "ab-1", "AB-1", 0},
        {3, "a b", "AB", 1},      {3, "代码", "", 4},      {4, "固定 资产", "固定 资产", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The beep counter runs on through the whole test, so each case compares the difference
        // and not the total.
        int before = dialogs.Beeps();
        TypeInto(c.col, 1, c.typed);
        EXPECT_EQ(Editor()->Text(), c.text);
        EXPECT_EQ(dialogs.Beeps() - before, c.beeps);
        // Closing the editor hands its text to the cell and lets the next case open it afresh with
        // F2.
        grid->HideEditor();
    }
    // The last case was typed in column 4, row 1, so this checks that HideEditor stored the text
    // in the cell, space and Chinese characters included.
    EXPECT_EQ(grid->Cells(4, 1), "固定 资产");
}

TEST_F(GridInputTest, EscRestoresTheCellAndTheFormDoesNotSeeIt) {
    Define({{"ColBh"}, {"ColMc"}});
    // This stored cell text is what Esc must bring back; typing in the editor does not change it
    // until the editor closes.
    grid->SetCells(1, 1, "原来");
    std::vector<vcl::WORD> seen;
    // Records the keys that reach the grid's OnKeyDown handler, so that the test can tell whether
    // Esc got that far.
    grid->OnKeyDown = [&](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) { seen.push_back(key); };
    ShowFocused();
    TypeInto(1, 1, "新的");
    EXPECT_EQ(Editor()->Text(), "新的");
    // Esc goes to the editor, where the focus is during editing. It takes back the typed text but
    // leaves the editor open.
    Editor()->SimulateKeyDown(vcl::VK_ESCAPE);
    EXPECT_EQ(Editor()->Text(), "原来");
    EXPECT_TRUE(Editor()->Visible());
    // Only Esc is counted, because TypeInto sends F2 to the grid itself and the list may hold
    // other keys.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), vcl::VK_ESCAPE), 0);
}

TEST_F(GridInputTest, EditingEventsAndTextHandBack) {
    Define({{"ColBh"}, {"ColMc"}, {"ColBz"}});
    int editing = 0, edited = 0;
    grid->OnEditing = [&](vcl::TObject* s) {
        // The sender handed to the form is the grid, not the editor inside it.
        EXPECT_EQ(s, grid);
        ++editing;
    };
    grid->OnEdited = [&](vcl::TObject*) { ++edited; };
    ShowFocused();
    TypeInto(1, 1, "abc");
    // Opening the editor and typing three characters count as one start of editing, not one per
    // key.
    EXPECT_EQ(editing, 1);
    grid->SimulateKeyDown(vcl::VK_RIGHT);  // a move hides the editor: the text goes back
    EXPECT_EQ(grid->Cells(1, 1), "abc");
    // The exact number of OnEdited calls is left open; the test only needs one by now and, further
    // down, a rise from `before`.
    EXPECT_GE(edited, 1);
    int before = edited;
    grid->SimulateKeyDown(vcl::VK_DOWN);  // no editor open: OnEdited fires all the same
    EXPECT_GT(edited, before);
}

TEST_F(GridInputTest, EnterWithAutoNextMovesOnAndWrapsToTheNextRow) {
    Define({{"ColBh"}, {"ColA"}, {"ColB"}, {"ColC"}}, 4);
    // With AutoNext on, Enter moves to the next column and, after the last one, to the first
    // scrollable column of the next row.
    grid->SetAutoNext(true);
    ShowFocused();
    grid->SetCol(2);
    grid->SetRow(1);
    grid->SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_EQ(grid->Col(), 3);
    // Column 3 is the last, so the move wraps to row 2. It lands on column 1 and not 0, because
    // column 0 is fixed.
    grid->SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    // The grid was defined with 4 rows, 0 to 3 including the header, so row 3 has no row below to
    // wrap to.
    grid->SetRow(3);
    grid->SetCol(3);
    grid->SimulateKeyDown(vcl::VK_RETURN);  // the last row stays
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 3);

    // ColC is already last, so hiding it leaves the other indexes as they were; column 2 becomes
    // the last visible one.
    grid->HideColumn("ColC");
    grid->SetCol(2);
    grid->SetRow(1);
    // Once the grid has an editor, Enter outside editing mode opens it; the next Enter moves.
    grid->SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->Row(), 1);
    grid->SimulateKeyDown(vcl::VK_RETURN);  // the next column is hidden: next row
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(GridInputTest, TabEndsTheRowAtHiddenColumnsAndMovesSkipReadOnly) {
    Define({{"ColBh"}, {"ColA"}, {"ColRo"}, {"ColB"}, {"ColX"}}, 4);
    // Index 2 is ColRo and index 4 is ColX. The hidden column was already last, so the indexes
    // used below still match the Define list.
    grid->GridCols().Items(2)->SetReadOnly(true);
    grid->HideColumn("ColX");
    // A grid handles Tab as a cell move only with goTabs; without it Tab belongs to the form's
    // focus order.
    grid->SetOptions(grid->Options() + vcl::TGridOptions{vcl::goTabs});
    ShowFocused();
    grid->SetRow(1);
    grid->SetCol(1);
    grid->SimulateKeyDown(vcl::VK_RIGHT);  // onto the read-only column: lands after it
    EXPECT_EQ(grid->Col(), 3);
    // From column 3 the next is 4, which is hidden, so Tab goes to the first scrollable column of
    // row 2 instead of stopping there.
    grid->SimulateKeyDown(vcl::VK_TAB);  // the hidden column ends the row
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);

    // The roles are swapped for the move to the left: column 2 can be selected again and column 1,
    // the first after the fixed one, cannot.
    grid->GridCols().Items(2)->SetReadOnly(false);
    grid->GridCols().Items(1)->SetReadOnly(true);
    grid->SetCol(2);
    grid->SimulateKeyDown(vcl::VK_LEFT);  // the read-only first scrollable column: no move
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridInputTest, SelectingCellsFollowsTheDefinitions) {
    Define({{"ColBh"}, {"ColA"}, {"ColRo"}, {"ColB"}, {"ColX"}});
    grid->GridCols().Items(2)->SetReadOnly(true);
    grid->HideColumn("ColX");
    ShowFocused();
    // The pixel positions are taken after the column is hidden, and stay valid because nothing
    // below changes widths or order. `b` is used again for the last click.
    vcl::TPoint ro = CellCenter(2, 1), b = CellCenter(3, 1);
    // A click on the read-only column in the same row lands on the column after it.
    grid->SimulateMouseDown(vcl::mbLeft, {}, ro.X, ro.Y);
    grid->SimulateMouseUp(vcl::mbLeft, {}, ro.X, ro.Y);
    EXPECT_EQ(grid->Col(), 3);
    // Standing on a read-only column (here reached by a move to another row) turns editing
    // off until an editable column is selected.
    grid->GridCols().Items(3)->SetReadOnly(true);
    // The current cell is already in column 3, so this click changes only the row. That is how the
    // selection comes to rest on a read-only column instead of skipping it.
    vcl::TPoint below = CellCenter(3, 2);
    grid->SimulateMouseDown(vcl::mbLeft, {}, below.X, below.Y);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_FALSE(grid->Options().Contains(vcl::goEditing));
    grid->GridCols().Items(3)->SetReadOnly(false);
    // Clearing the read-only flag is followed by a new selection in the same column, and that
    // selection brings goEditing back.
    grid->SimulateMouseDown(vcl::mbLeft, {}, b.X, b.Y);
    EXPECT_TRUE(grid->Options().Contains(vcl::goEditing));
    grid->SetCol(4);  // the hidden column cannot be selected
    EXPECT_EQ(grid->Col(), 3);
    // The handler gets the target column by reference and can replace it. Here each move asked for
    // ends in column 1.
    grid->OnSelectCell = [](vcl::TObject*, int& col, int&, bool&) { col = 1; };
    grid->SimulateKeyDown(vcl::VK_HOME);
    // From column 1 this key would normally leave the column; the handler sends it back, so Col
    // stays 1.
    grid->SimulateKeyDown(vcl::VK_RIGHT);
    EXPECT_EQ(grid->Col(), 1);  // the form redirected the move
}

TEST_F(GridInputTest, MoveCurrentClampsAndRefusesNegatives) {
    Define({{"ColBh"}, {"ColA"}, {"ColB"}}, 4);
    // Too large an index is clamped to the last column, here 2 of columns 0 to 2, while a negative
    // one raises an exception.
    grid->SetCol(99);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_THROW(grid->SetRow(-1), vcl::EInvalidGridOperation);
    // EXPECT_THROW checks only the type, so the call is repeated to read the message.
    try {
        grid->SetRow(-1);
    } catch (const vcl::EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message(), "Grid index out of range");
    }
    // Widths are not clamped: index 9 in a grid of three columns raises the same exception as a
    // negative row.
    EXPECT_THROW(grid->SetColWidths(9, 10), vcl::EInvalidGridOperation);
}

TEST_F(GridInputTest, ColumnSizedAndMovedWithTheMouse) {
    Define({{"ColBh"}, {"ColA"}, {"ColB"}, {"ColC"}});
    // Dragging a header line needs goColSizing and dragging a header cell needs goColMoving, so
    // both are switched on here.
    grid->SetOptions(grid->Options() + vcl::TGridOptions{vcl::goColSizing, vcl::goColMoving});
    ShowFocused();
    // The right edge of ColA's header cell is the line to grab. Pulling it 30 pixels takes the
    // width from 64 to 94.
    vcl::TRect a = grid->CellRect(1, 0);
    grid->SimulateMouseDown(vcl::mbLeft, {}, a.Right, 20);
    grid->SimulateMouseMove({vcl::ssLeft}, a.Right + 30, 20);
    grid->SimulateMouseUp(vcl::mbLeft, {}, a.Right + 30, 20);
    EXPECT_EQ(grid->ColWidths(1), 94);
    // The definition must follow the grid's own width, since both hold a copy of it.
    EXPECT_EQ(grid->GridCols().Items(1)->Width(), 94);

    // These positions are read after the sizing, because the wider ColA has pushed the columns
    // behind it to the right.
    vcl::TPoint from = CellCenter(1, 0), to = CellCenter(3, 0);
    grid->SimulateMouseDown(vcl::mbLeft, {}, from.X, from.Y);
    grid->SimulateMouseMove({vcl::ssLeft}, to.X, to.Y);
    grid->SimulateMouseUp(vcl::mbLeft, {}, to.X, to.Y);
    // ColA moves from index 1 to 3 and takes its width of 94 along, while ColB and ColC each shift
    // one place to the left.
    EXPECT_EQ(grid->GridCols().Items(3)->ColName(), "ColA");
    EXPECT_EQ(grid->ColWidths(3), 94);
    EXPECT_EQ(grid->GridCols().Items(1)->ColName(), "ColB");
}

TEST_F(GridInputTest, HeaderDoubleClickFixesAndReleasesColumns) {
    Define({{"ColBh"}, {"ColA"}, {"ColB"}, {"ColC"}, {"ColD"}, {"ColE"}});
    // `asked` starts at -1, which is no column index, so a handler that was not called shows up in
    // the test.
    int dblClicks = 0, asked = -1;
    grid->OnDblClick = [&](vcl::TObject*) { ++dblClicks; };
    grid->OnHeaderDblClick = [&](vcl::TObject*, int col, bool& canLock) {
        asked = col;
        // The handler gives its consent through this reference; a handler that leaves it alone, as
        // the last one here does, gets no fixing.
        canLock = true;
    };
    ShowFocused();
    vcl::TPoint c = CellCenter(3, 0);
    grid->SimulateMouseDown(vcl::mbLeft, {vcl::ssDouble}, c.X, c.Y);
    grid->SimulateMouseUp(vcl::mbLeft, {}, c.X, c.Y);
    EXPECT_EQ(asked, 3);
    // Fixing from the header of column 3 makes columns 0 to 3 fixed, four in all, and ColC is
    // moved to index 1, ahead of ColA and ColB.
    EXPECT_EQ(grid->FixedCols(), 4);
    EXPECT_EQ(grid->GridCols().Items(1)->ColName(), "ColC");
    EXPECT_EQ(dblClicks, 0);

    // The order has changed, so the position is computed again: header 1 now belongs to ColC. A
    // double click on an already fixed column releases it.
    c = CellCenter(1, 0);
    grid->SimulateMouseDown(vcl::mbLeft, {vcl::ssDouble}, c.X, c.Y);
    EXPECT_EQ(grid->FixedCols(), 3);
    // ColC leaves the fixed block and becomes the first column after it, at index 3 behind ColBh,
    // ColA and ColB.
    EXPECT_EQ(grid->GridCols().Items(3)->ColName(), "ColC");

    grid->OnHeaderDblClick = [&](vcl::TObject*, int, bool&) {};
    c = CellCenter(4, 0);
    grid->SimulateMouseDown(vcl::mbLeft, {vcl::ssDouble}, c.X, c.Y);
    EXPECT_EQ(grid->FixedCols(), 3);
}

TEST_F(GridInputTest, FixingNeedsAtLeastTwoColumnsAfterTheFixedOnes) {
    Define({{"ColBh"}, {"ColA"}, {"ColB"}});
    grid->FixColumn("ColA");
    EXPECT_EQ(grid->FixedCols(), 2);
    // With columns 0 and 1 fixed only ColB is left to scroll, fewer than the two needed, so the
    // call changes nothing.
    grid->FixColumn("ColB");
    EXPECT_EQ(grid->FixedCols(), 2);
    // Column 0 now answers to the empty name, yet asking to unfix that name must not release it;
    // the count stays 2.
    grid->GridCols().Items(0)->SetColName("");
    grid->UnfixColumn("");
    EXPECT_EQ(grid->FixedCols(), 2);
}

TEST_F(GridInputTest, LockedColumnsStayAtTheLeftWhileScrolling) {
    // ColBh sits at index 0 and "Col" plus i at index i + 1, thirteen columns in all. The
    // expectations below rely on this shift by one.
    std::vector<ColumnSpec> columns = {{"ColBh"}};
    for (int i = 0; i < 12; ++i) columns.push_back({("Col" + std::to_string(i)).c_str()});
    Define(columns);
    grid->SetLockCount(2);
    EXPECT_EQ(grid->LockCount(), 2);
    grid->SetLockCount(12);  // too many: ignored
    EXPECT_EQ(grid->LockCount(), 2);
    ShowFocused();
    // Scrolling by one column reorders the definitions to keep Col0 and Col1 in view. LeftCol goes
    // to 2, the locked pair moves to indexes 2 and 3, and Col2 goes to index 1, out of sight. Code
    // that holds a column index across a scroll would point at another column.
    grid->HorzScrollBar()->SimulateScroll(vcl::scLineDown);
    EXPECT_EQ(grid->LeftCol(), 2);
    EXPECT_EQ(grid->GridCols().Items(2)->ColName(), "Col0");
    EXPECT_EQ(grid->GridCols().Items(3)->ColName(), "Col1");
    EXPECT_EQ(grid->GridCols().Items(1)->ColName(), "Col2");
    // Scrolling back must restore the original order exactly, which the loop checks for the first
    // four names.
    grid->HorzScrollBar()->SimulateScroll(vcl::scLineUp);
    EXPECT_EQ(grid->LeftCol(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grid->GridCols().Items(i + 1)->ColName(), "Col" + std::to_string(i));

    // Left from the column right after the block, while scrolled, first scrolls back a
    // column, which brings the column before the block back behind it; the move lands there.
    grid->HorzScrollBar()->SimulateScroll(vcl::scLineDown);
    grid->SetRow(1);
    // LeftCol is 2 and the locked block takes two columns, so index 4 is the first one behind it,
    // which is Col3.
    grid->SetCol(grid->LeftCol() + 2);
    EXPECT_EQ(grid->GridCols().Items(grid->Col())->ColName(), "Col3");
    grid->SimulateKeyDown(vcl::VK_LEFT);
    EXPECT_EQ(grid->LeftCol(), 1);
    EXPECT_EQ(grid->GridCols().Items(grid->Col())->ColName(), "Col2");
    EXPECT_EQ(grid->Col(), 3);
    // A locked column cannot be moved by the user.
    grid->MoveColumn(1, 5);
    EXPECT_EQ(grid->GridCols().Items(1)->ColName(), "Col0");
}

TEST_F(GridInputTest, MouseSelectionBeyondTheCellsScrollsOnTheClock) {
    // Sixty rows are more than the window shows, so that there is something to scroll to.
    Define({{"ColBh"}, {"ColA"}, {"ColB"}}, 60);
    ShowFocused();
    vcl::TPoint c = CellCenter(1, 2);
    grid->SimulateMouseDown(vcl::mbLeft, {}, c.X, c.Y);
    // The press alone starts the timer. It runs while the button is held, and the release at the
    // end stops it.
    EXPECT_TRUE(grid->ScrollTimer()->Enabled());
    EXPECT_EQ(grid->ScrollTimer()->Interval(), 60u);
    grid->SimulateMouseMove({vcl::ssLeft}, c.X, grid->ClientHeight() + 10);
    // Both start values are read after the mouse has left the cells, so that only the ticks count
    // in the difference.
    int top = grid->TopRow();
    int row = grid->Row();
    // The ticks are fired by hand, so the test does not depend on the clock. Each one moves the
    // selection down a row, 20 in all.
    for (int i = 0; i < 20; ++i) grid->ScrollTimer()->Tick();
    EXPECT_EQ(grid->Row(), row + 20);
    EXPECT_GT(grid->TopRow(), top);
    EXPECT_EQ(grid->Selection().Top, 2);  // the anchor stays where the press was
    grid->SimulateMouseUp(vcl::mbLeft, {}, c.X, grid->ClientHeight() + 10);
    EXPECT_FALSE(grid->ScrollTimer()->Enabled());
}

TEST_F(GridInputTest, ThumbTrackingFollowsTheThumbOnlyWhenAsked) {
    Define({{"ColBh"}, {"ColA"}, {"ColB"}}, 200);
    ShowFocused();
    vcl::TScrollBar* bar = grid->VertScrollBar();
    ASSERT_TRUE(bar->Visible());
    // Without goThumbTracking a dragged thumb leaves the rows alone until it is released, which
    // scPosition stands for.
    bar->SimulateScroll(vcl::scTrack, 50);
    EXPECT_EQ(grid->TopRow(), 1);
    bar->SimulateScroll(vcl::scPosition, 50);
    // The bar counts from 0 and the first scrollable row is 1, so position 50 shows row 51 at the
    // top.
    EXPECT_EQ(grid->TopRow(), 51);
    grid->SetOptions(grid->Options() + vcl::TGridOptions{vcl::goThumbTracking});
    bar->SimulateScroll(vcl::scTrack, 10);
    EXPECT_EQ(grid->TopRow(), 11);
    // A page is as many rows as are visible, counted from the current top row 11.
    bar->SimulateScroll(vcl::scPageDown);
    EXPECT_EQ(grid->TopRow(), 11 + grid->VisibleRowCount());
}

TEST_F(GridInputTest, RightClickShowsTheColumnsMenu) {
    Define({{"ColBh"}, {"ColA"}, {"ColB"}});
    // The menu is a local variable and is destroyed before the fixture's form and grid, while a
    // column still refers to it.
    vcl::TPopupMenu menu(form.get());
    int popups = 0;
    menu.OnPopup = [&](vcl::TObject*) { ++popups; };
    grid->GridCols().Items(2)->SetPopupMenu(&menu);
    ShowFocused();
    vcl::TPoint b = CellCenter(2, 1), a = CellCenter(1, 1), f = CellCenter(0, 1);
    grid->SimulateMouseDown(vcl::mbRight, {}, a.X, a.Y);
    EXPECT_EQ(popups, 0);
    grid->SimulateMouseDown(vcl::mbRight, {}, b.X, b.Y);
    EXPECT_EQ(popups, 1);
    // A handler of a shared menu finds the grid it was opened on through PopupComponent.
    EXPECT_EQ(menu.PopupComponent(), grid);
    // Column 0 is fixed; even with a menu of its own a right click there opens none, so the count
    // stays 1.
    grid->GridCols().Items(0)->SetPopupMenu(&menu);
    grid->SimulateMouseDown(vcl::mbRight, {}, f.X, f.Y);
    EXPECT_EQ(popups, 1);

    // A menu destroyed before the grid leaves the definitions; a right click then shows none.
    auto* shortLived = new vcl::TPopupMenu(form.get());
    grid->GridCols().Items(1)->SetPopupMenu(shortLived);
    vcl::Free(shortLived);
    // The definition drops its reference when the menu is freed, so no dangling pointer is left
    // for the click below.
    EXPECT_EQ(grid->GridCols().Items(1)->PopupMenu(), nullptr);
    EXPECT_NO_THROW(grid->SimulateMouseDown(vcl::mbRight, {}, a.X, a.Y));
}

TEST_F(GridInputTest, LoadButtonAndF2) {
    Define({{"ColBh"}, {"ColDm"}, {"ColMc"}});
    grid->GridCols().Items(1)->SetLoadButton(true);
    std::vector<vcl::TObject*> clicks;
    grid->OnLoadButtonClick = [&](vcl::TObject* s) { clicks.push_back(s); };
    ShowFocused();
    TypeInto(1, 1, "");
    EXPECT_TRUE(grid->LoadButton().Visible());
    vcl::TRect cell = grid->CellRect(1, 1);
    // In a row of normal height the button takes 20 pixels at the right of the cell, and the
    // editor is that much narrower.
    EXPECT_EQ(Editor()->Width(), cell.Width() - 20);
    // F2 opened the editor from the grid; pressed again inside it, F2 works as a click on the load
    // button.
    Editor()->SimulateKeyDown(vcl::VK_F2);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], grid);
    grid->LoadButton().Click();
    EXPECT_EQ(clicks.size(), 2u);
    TypeInto(2, 1, "");
    EXPECT_FALSE(grid->LoadButton().Visible());
    // Column 2 has no load button, so F2 in its editor raises no event and the count stays 2.
    Editor()->SimulateKeyDown(vcl::VK_F2);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(GridInputTest, EditorKeysLayoutAndInputMethod) {
    Define({{"ColBh"}, {"ColMc"}, {"ColBz"}});
    grid->SetRowsHeight(44);
    TGridCol* memo = grid->GridCols().Items(2);
    memo->SetAutoEnter(true);
    memo->SetLoadButton(true);
    grid->GridCols().Items(1)->SetImeMode(vcl::imOpen);
    ShowFocused();
    TypeInto(1, 1, "固定 资产 卡片");
    // The grid creates the editor as the project's own class, whose extra members are used here.
    // The pointer is kept for the whole test, since the same editor serves the other cells.
    auto* editor = static_cast<TInplaceEdit*>(Editor());
    EXPECT_EQ(editor->ImeMode(), vcl::imOpen);
    // Three words of two characters and two spaces make 8. The caret and the selection count
    // characters, not bytes.
    const int characters = 8;
    editor->SetSelStart(characters);
    editor->SimulateKeyDown(vcl::VK_LEFT, {vcl::ssCtrl});
    EXPECT_EQ(grid->Col(), 1);  // the caret moves inside the text; the cell stays
    // Position 2 is before the first space. Ctrl+Right takes the caret to 8, past the second space
    // to the end of the text.
    editor->SetSelStart(2);
    editor->SimulateKeyDown(vcl::VK_RIGHT, {vcl::ssCtrl});
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(editor->SelStart(), characters);
    // With the editor always shown, Enter selects the whole text each time.
    grid->SetOptions(grid->Options() + vcl::TGridOptions{vcl::goAlwaysShowEditor});
    for (int i = 0; i < 2; ++i) {
        // The selection is cleared before each round, so a full selection afterwards can come only
        // from that Enter.
        editor->SetSelLength(0);
        editor->SimulateKeyPress('\r');
        EXPECT_TRUE(editor->Visible());
        EXPECT_EQ(editor->SelLength(), characters);
    }
    grid->SetOptions(grid->Options() - vcl::TGridOptions{vcl::goAlwaysShowEditor});
    // An AutoEnter column with a load button in a tall row: the button sits below the text.
    TypeInto(2, 1, "");
    vcl::TRect cell = grid->CellRect(2, 1);
    EXPECT_EQ(Editor()->Width(), cell.Width());
    // A row of 44 pixels has room for a strip of 16 below the text, so here the editor keeps the
    // cell's full width and gives up height.
    EXPECT_EQ(Editor()->Height(), cell.Height() - 16);
    EXPECT_EQ(grid->LoadButton().Height(), 16);
    EXPECT_EQ(editor->ImeMode(), vcl::imOpen);  // a column that does not care keeps the mode
    grid->HideEditor();
    // A row of 20 pixels is too low for that strip, so the button goes back to the right side and
    // takes 20 pixels of width.
    grid->SetRowsHeight(20);
    TypeInto(2, 1, "");
    cell = grid->CellRect(2, 1);
    EXPECT_EQ(Editor()->Width(), cell.Width() - 20);
}

TEST_F(GridInputTest, ReadOnlyGridOpensNoEditor) {
    Define({{"ColBh"}, {"ColMc"}});
    grid->SetReadOnly(true);
    // Read-only works by taking goEditing out of the options, and switching it off puts the option
    // back.
    EXPECT_FALSE(grid->Options().Contains(vcl::goEditing));
    ShowFocused();
    grid->SimulateKeyDown(vcl::VK_F2);
    // Both outcomes are accepted: the grid may never create an editor, or may keep one hidden.
    EXPECT_TRUE(Editor() == nullptr || !Editor()->Visible());
    grid->SimulateTyping("x");
    EXPECT_EQ(grid->Cells(1, 1), "");
    grid->SetReadOnly(false);
    EXPECT_TRUE(grid->Options().Contains(vcl::goEditing));
}

TEST_F(GridInputTest, EditMaskThatDoesNotParseStillEdits) {
    Define({{"ColBh"}, {"ColRq"}});
    // The mask ends in a single backslash, which in a mask makes the next character literal, but
    // no character follows.
    grid->GridCols().Items(1)->SetEditMask("!99\\");
    ShowFocused();
    EXPECT_NO_THROW(TypeInto(1, 1, "12"));
    grid->HideEditor();
}

}  // namespace
}  // namespace common::testing
