// The class library's grid model, its named pictures and painting into bitmaps.

#include "platform/vcl/grids.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/paintto.h"
#include "platform/vcl/resbitmaps.h"

namespace vcl {
namespace {

TEST(GridCellsTest, OnlyWrittenCellsAreKeptAndMovesShiftThem) {
    TGridCells cells;
    cells.Set(1, 100000, "far");
    cells.Set(2, 3, "x");
    EXPECT_EQ(cells.Get(1, 100000), "far");
    EXPECT_EQ(cells.Get(5, 5), "");
    cells.MoveRow(100000, 0);
    EXPECT_EQ(cells.Get(1, 0), "far");
    EXPECT_EQ(cells.Get(2, 4), "x");  // the rows between moved down by one
    cells.MoveCol(2, 0);
    EXPECT_EQ(cells.Get(0, 4), "x");
    EXPECT_EQ(cells.Get(2, 0), "far");
    cells.Set(0, 4, "");
    EXPECT_EQ(cells.Get(0, 4), "");
}

// Reading keeps the row it found last; every change that removes or moves rows, and a copy of
// the cells, must read afresh.
TEST(GridCellsTest, TheRowReadLastFollowsEveryChange) {
    TGridCells cells;
    cells.Set(0, 7, "a");
    cells.Set(1, 7, "b");
    EXPECT_EQ(cells.Get(0, 7), "a");
    EXPECT_EQ(cells.Get(1, 7), "b");
    cells.ClearRow(7);
    EXPECT_EQ(cells.Get(1, 7), "");
    cells.Set(2, 7, "c");
    EXPECT_EQ(cells.Get(2, 7), "c");
    cells.Set(0, 8, "d");
    EXPECT_EQ(cells.Get(2, 7), "c");
    cells.MoveRow(8, 7);  // row 8 to 7, row 7 down to 8
    EXPECT_EQ(cells.Get(0, 7), "d");
    EXPECT_EQ(cells.Get(2, 7), "");
    EXPECT_EQ(cells.Get(2, 8), "c");
    TGridCells copy = cells;
    cells.Clear();
    EXPECT_EQ(cells.Get(2, 8), "");
    EXPECT_EQ(copy.Get(2, 8), "c");
    copy.Set(2, 8, "e");
    EXPECT_EQ(copy.Get(2, 8), "e");
    cells = copy;
    copy.ClearRow(8);
    EXPECT_EQ(cells.Get(2, 8), "e");
    EXPECT_EQ(copy.Get(2, 8), "");
}

TEST(StringGridTest, GeometryAndIndexErrors) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* grid = new TStringGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 300, 200);
    grid->SetColCount(10);
    grid->SetRowCount(1000);
    EXPECT_EQ(grid->CellRect(1, 1), Rect(65, 25, 129, 49));
    EXPECT_EQ(grid->MouseCoord(70, 30), (TGridCoord{1, 1}));
    EXPECT_EQ(grid->MouseCoord(-1, 30).X, -1);
    EXPECT_TRUE(grid->CellRect(9, 1).IsEmpty());  // scrolled out of view
    grid->SetRow(500);
    EXPECT_GE(grid->TopRow(), 493);
    EXPECT_TRUE(grid->VertScrollBar()->Visible());
    try {
        grid->SetFixedRows(1000);
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message(), "Fixed row count must be less than row count");
    }
    EXPECT_THROW(grid->RowHeights(1000), EInvalidGridOperation);
    grid->SetCells(3, 2, "a");
    grid->Rows(2).SetStrings(4, "b");
    EXPECT_EQ(grid->Cols(4)[2], "b");
    EXPECT_THROW(grid->Rows(2).Delete(0), EInvalidGridOperation);
    try {
        grid->SetRowCount(100000000);
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message(), "Grid too large for operation");
    }
    EXPECT_EQ(grid->RowCount(), 1000);
}

TEST(ResourceBitmapTest, NamedPicturesAndUnknownNames) {
    struct Case {
        const char* name;
        int width, height;
    } cases[] = {{"3DOT", 12, 6}, {"DOT3", 12, 6}, {"ASC", 12, 10},    {"DESC", 12, 10},
                 {"YES", 19, 16}, {"NO", 19, 17},  {"DETAIL", 12, 12}, {"THDBGARROW", 10, 10}};
    for (const Case& c : cases) {
        TBitmap b;
        LoadResourceBitmap(b, c.name);
        EXPECT_EQ(b.Width(), c.width) << c.name;
        EXPECT_EQ(b.Height(), c.height) << c.name;
        EXPECT_TRUE(b.Transparent());
    }
    TBitmap b;
    try {
        LoadResourceBitmap(b, "NOSUCH");
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NOSUCH not found");
    }
}

TEST(PaintToTest, ADrawGridPaintsItsCellsIntoABitmap) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* grid = new TDrawGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 200, 120);
    int drawn = 0;
    grid->OnDrawCell = [&](TObject*, int, int, const TRect& r, TGridDrawState) {
        ++drawn;
        grid->Canvas().Brush().SetColor(clRed);
        grid->Canvas().FillRect(r);
    };
    form.Show();
    TBitmap bitmap;
    PaintTo(*grid, bitmap, false);
    EXPECT_EQ(bitmap.Width(), 200);
    EXPECT_GT(drawn, 4);
    TRect r = grid->CellRect(1, 1);
    EXPECT_EQ(bitmap.Canvas().Pixels(r.Left + 2, r.Top + 2), clRed);
}

// A grid whose window turns its editing off while the cell editor is open: the editor closes
// and the keys typed afterwards change no cell, whether the editor was opened with F2 or is
// always shown.
TEST(StringGridTest, AGridMadeReadOnlyTakesNoTypingInItsCellEditor) {
    for (const bool alwaysShown : {false, true}) {
        SCOPED_TRACE(alwaysShown ? "always shown" : "opened with F2");
        TForm form(nullptr);
        form.SetBounds(0, 0, 400, 300);
        auto* grid = new TStringGrid(&form);
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 300, 200);
        grid->SetColCount(3);
        grid->SetRowCount(3);
        grid->SetCells(1, 1, "原来");
        TGridOptions options = grid->Options();
        options.Include(goEditing);
        if (alwaysShown) options.Include(goAlwaysShowEditor);
        grid->SetOptions(options);
        form.Show();
        grid->SetFocus();
        if (!alwaysShown) grid->SimulateKeyDown(VK_F2);
        ASSERT_NE(grid->InplaceEditor(), nullptr);
        ASSERT_TRUE(grid->InplaceEditor()->Visible());

        options.Exclude(goEditing);
        grid->SetOptions(options);
        EXPECT_FALSE(grid->InplaceEditor()->Visible());
        EXPECT_FALSE(grid->EditorMode());
        // The keys go where the focus is, as the user's do.
        const auto focused = [&form]() -> TWinControl& {
            TWinControl* control = form.ActiveControl();
            EXPECT_NE(control, nullptr);
            return *control;
        };
        focused().SimulateKeyDown(VK_F2);
        focused().SimulateTyping("x");
        focused().SimulateKeyDown(VK_RETURN);
        focused().SimulateKeyDown(VK_DOWN);
        EXPECT_FALSE(grid->InplaceEditor()->Visible());
        EXPECT_EQ(grid->Cells(1, 1), "原来");
        EXPECT_EQ(grid->Cells(1, 2), "");
    }
}

// A grid that answers whether its current cell may be changed, as a data-aware grid does for a
// read-only field, data set or column.
class TLockableGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    bool Locked = false;

protected:
    bool CanEditModify() const override { return !Locked; }
};

// The cell editor of a grid whose cell may not be changed takes no typing, deleting or erasing;
// the same keys change the cell of a grid that allows it.
TEST(StringGridTest, TheCellEditorTakesNoKeysWhereTheGridForbidsChanges) {
    struct Case {
        const char* name;
        std::function<void(TWinControl&)> keys;
        const char* changed;  // the cell after the keys where changes are allowed (F2 selects it all)
    } cases[] = {
        {"typing", [](TWinControl& c) { c.SimulateTyping("x"); }, "x"},
        {"backspace", [](TWinControl& c) { c.SimulateKeyDown(VK_BACK); }, ""},
        {"delete", [](TWinControl& c) {
             c.SimulateKeyDown(VK_HOME);
             c.SimulateKeyDown(VK_DELETE);
         }, "来"},
    };
    for (const Case& c : cases)
        for (const bool locked : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (locked ? ", locked" : ", open"));
            TForm form(nullptr);
            form.SetBounds(0, 0, 400, 300);
            auto* grid = new TLockableGrid(&form);
            grid->Locked = locked;
            grid->SetParent(&form);
            grid->SetBounds(0, 0, 300, 200);
            grid->SetColCount(3);
            grid->SetRowCount(3);
            grid->SetCells(1, 1, "原来");
            TGridOptions options = grid->Options();
            options.Include(goEditing);
            grid->SetOptions(options);
            form.Show();
            grid->SetFocus();
            grid->SimulateKeyDown(VK_F2);
            ASSERT_NE(grid->InplaceEditor(), nullptr);
            ASSERT_TRUE(grid->InplaceEditor()->Visible());
            ASSERT_EQ(form.ActiveControl(), grid->InplaceEditor());
            c.keys(*form.ActiveControl());
            form.ActiveControl()->SimulateKeyDown(VK_RETURN);
            EXPECT_EQ(grid->Cells(1, 1), locked ? "原来" : c.changed);
        }
}

}  // namespace
}  // namespace vcl
