/*
 * Lays out, paints, scrolls and edits a grid of cells whose first columns and rows stay fixed
 * while the rest scroll, and stores the cell texts for the string variety. Geometry is worked out
 * afresh from the column widths, row heights, topLeft_ and the visible bars. Keys, mouse and
 * program calls that select another cell meet in MoveCurrent, which asks SelectCell, closes or
 * reloads the editor and can scroll the cell into view. One in-place editor serves the whole grid:
 * inplaceCell_ remembers which cell its text belongs to, so that the text can be handed to
 * SetEditText before the editor goes elsewhere. A mouse press sets gridState_, which decides what
 * moving, painting, the timer and the release do.
 */
#include "platform/vcl/grids.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdint>

#include "platform/base/gbk.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"

namespace vcl {

namespace {

// Thickness of both bars in pixels. ClientWidth and ClientHeight take it off the cell area and
// UpdateScrollBars places the bars with it, so they have to use the same value.
constexpr int ScrollBarSize = 16;

[[noreturn]] void IndexOutOfRange() {
    throw EInvalidGridOperation("Grid index out of range");
}

// Tells whether a byte can begin a two-byte GBK character, that is, lies in 0x81 to 0xFE. The cast
// matters where char is signed: 0xD6 would otherwise compare as -42 and fail the test.
bool IsLeadByte(char ch) {
    return static_cast<unsigned char>(ch) >= 0x81 && static_cast<unsigned char>(ch) != 0xFF;
}

}  // namespace

// ---- TInplaceEdit ---------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid* grid)
    : TCustomMaskEdit(grid, NewWidget<QLineEdit>()), grid_(grid) {
    static_cast<QLineEdit*>(Widget())->setFrame(false);
    SetTabStop(false);
    // The flag and the Qt widget are both set to hidden, because Move calls Show only while
    // Visible() is false.
    SetVisibleFlag(false);
    Widget()->hide();
    SetCursor(crIBeam);
}

// Loads the grid's current cell. The old text is cleared before the mask changes, so that text of
// the previous cell does not meet the new cell's mask, and the new text is set after the mask so
// that it is taken in under it.
void TInplaceEdit::UpdateContents() {
    SetText("");
    SetEditMask(grid_->GetEditMask(grid_->Col(), grid_->Row()));
    SetText(grid_->GetEditText(grid_->Col(), grid_->Row()));
    SetMaxLength(grid_->GetEditLimit());
    // Read back through Text() rather than kept from GetEditText, so that it is the text as the
    // editor returns it. The modified flag is cleared last, so that loading does not count as a
    // change by the user.
    startText_ = Text();
    SetModified(false);
}

// Puts the editor over a cell rectangle. An empty rectangle, which CellRect gives for a cell
// scrolled out of view, hides the editor but leaves the grid's editorMode_ set, so TopLeftChanged
// shows it again when the cell scrolls back.
void TInplaceEdit::Move(const TRect& rect) {
    if (rect.IsEmpty()) {
        Hide();
        return;
    }
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    if (!Visible()) Show();
    // Focus passes to the editor only when the grid itself holds it; moving the editor does not
    // take focus from another control.
    if (grid_->Focused() && CanFocus()) SetFocus();
}

void TInplaceEdit::Hide() {
    if (!Visible()) return;
    // Read before hiding, as a hidden control no longer holds the focus. Handing it back to the
    // grid keeps the keyboard working there.
    bool hadFocus = Focused();
    SetVisible(false);
    if (hadFocus && grid_->CanFocus()) grid_->SetFocus();
}

void TInplaceEdit::KeyDown(WORD& key, TShiftState shift) {
    switch (key) {
        case VK_TAB:
        case VK_ESCAPE:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN:
            // These keys move the current cell or concern the grid as a whole, so the grid handles
            // them and the key is zeroed to keep the edit control from acting on it too. Left,
            // Right, Home and End are not listed and move the caret in the text.
            grid_->KeyDown(key, shift);
            key = 0;
            return;
        default:
            break;
    }
    TCustomMaskEdit::KeyDown(key, shift);
}

void TInplaceEdit::KeyPress(char& key) {
    // Tells TCustomGrid::KeyPress that the character is already on its way into the editor.
    // Without the flag the grid would type it through TypeIntoEditor and zero the key. It is
    // cleared on an exception too, or later characters typed into the grid itself would be
    // ignored.
    grid_->keyFromEditor_ = true;
    try {
        grid_->KeyPress(key);
    } catch (...) {
        grid_->keyFromEditor_ = false;
        throw;
    }
    grid_->keyFromEditor_ = false;
    // Tab and Escape (27) have done their work in KeyDown and must not end up as characters in the
    // text. Return is usually zeroed before this, in ToggleEditorOnReturn.
    if (key == '\t' || key == 27) key = 0;
    if (key != 0) TCustomMaskEdit::KeyPress(key);
}

bool TInplaceEdit::WantsKey(WORD key, TShiftState shift) const {
    // Tab belongs to the grid only under goTabs; otherwise the editor does not claim it. Return
    // and Escape are claimed because they act on the editor itself.
    if (key == VK_TAB) return grid_->Options().Contains(goTabs);
    if (key == VK_RETURN || key == VK_ESCAPE) return true;
    return TCustomMaskEdit::WantsKey(key, shift);
}

// ---- TCustomGrid: sizes ---------------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
    // While the first bar is being set up the second does not exist yet; the null tests in
    // ClientWidth, ClientHeight and UpdateScrollBars cover that time.
    hbar_ = new TScrollBar(this);
    hbar_->SetParent(this);
    hbar_->SetTabStop(false);
    vbar_ = new TScrollBar(this);
    vbar_->SetKind(sbVertical);
    vbar_->SetParent(this);
    vbar_->SetTabStop(false);
    hbar_->OnScroll = [this](TObject*, TScrollCode code, int& pos) {
        ScrollBarScrolled(hbar_, code, pos);
        // Writes back the offset the grid really has, which differs from the requested one when
        // the move was limited or when tracking is ignored for lack of goThumbTracking. Offset 0
        // stands for the first column that is not fixed.
        pos = topLeft_.X - fixedCols_;
    };
    vbar_->OnScroll = [this](TObject*, TScrollCode code, int& pos) {
        ScrollBarScrolled(vbar_, code, pos);
        pos = topLeft_.Y - fixedRows_;
    };
    timer_ = new TTimer(this);
    // The timer runs only while a selection is being dragged: StartMousePress enables it, MouseUp
    // disables it. At 60 ms a tick the selection grows by at most one column and one row each
    // time.
    timer_->SetEnabled(false);
    timer_->SetInterval(60);
    timer_->OnTimer = [this](TObject*) { TimedScroll(); };
    // The layout code indexes these vectors by column and row without checks, so they get one
    // entry per column and row before the grid takes its size below.
    colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
    rowHeights_.assign(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
    tabStops_.assign(static_cast<std::size_t>(colCount_), true);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, colCount_ * defaultColWidth_, rowCount_ * defaultRowHeight_);
}

TCustomGrid::~TCustomGrid() = default;

// Changes both counts together. The vectors are resized first, then the fixed counts, then the
// cell positions, because each step is limited by the one before and CalcMaxTopLeft reads them
// all. New columns and rows take the default sizes; existing ones keep theirs.
void TCustomGrid::ChangeSize(int newColCount, int newRowCount) {
    // As the class library: a grid of more cells than this is refused before anything grows.
    constexpr std::int64_t MaxCellCount = 0x7FFFFFFF / 8;
    // Multiplied in 64 bits, since the product of two ints can overflow. The limit is 268,435,455
    // cells, so 20,000 by 20,000 (400,000,000) is refused.
    if (static_cast<std::int64_t>(newColCount) * newRowCount > MaxCellCount)
        throw EInvalidGridOperation("Grid too large for operation");
    int oldCols = colCount_, oldRows = rowCount_;
    colWidths_.resize(static_cast<std::size_t>(newColCount), defaultColWidth_);
    tabStops_.resize(static_cast<std::size_t>(newColCount), true);
    rowHeights_.resize(static_cast<std::size_t>(newRowCount), defaultRowHeight_);
    colCount_ = newColCount;
    rowCount_ = newRowCount;
    if (fixedCols_ > colCount_) fixedCols_ = colCount_;
    if (fixedRows_ > rowCount_) fixedRows_ = rowCount_;
    auto clampCoord = [this](TGridCoord& c) {
        // The lower bound is cut to the last column because all columns may be fixed here. With 3
        // columns, all fixed, the plain bounds would be 3 and 2, and std::clamp requires the lower
        // not to exceed the upper.
        c.X = std::clamp(c.X, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
        c.Y = std::clamp(c.Y, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    };
    clampCoord(current_);
    clampCoord(anchor_);
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    topLeft_.X = std::clamp(topLeft_.X, fixedCols_, std::max(fixedCols_, maxTopLeft.X));
    topLeft_.Y = std::clamp(topLeft_.Y, fixedRows_, std::max(fixedRows_, maxTopLeft.Y));
    // Called once counts, current cell and scroll position agree again, so an override finds a
    // consistent grid.
    SizeChanged(oldCols, oldRows);
    UpdateScrollBars();
    InvalidateEditor();
    Invalidate();
}

void TCustomGrid::SetColCount(int count) {
    if (count == colCount_) return;
    if (count < 1) count = 1;
    // Keeps at least one column that is not fixed: shrinking to 2 columns with 3 fixed leaves 1
    // fixed. SetRowCount does the same for rows.
    if (fixedCols_ >= count) fixedCols_ = count - 1;
    ChangeSize(count, rowCount_);
}

void TCustomGrid::SetRowCount(int count) {
    if (count == rowCount_) return;
    if (count < 1) count = 1;
    if (fixedRows_ >= count) fixedRows_ = count - 1;
    ChangeSize(colCount_, count);
}

// Sets the number of fixed columns, which must leave at least one scrolling column. The current
// cell, the anchor and the scroll position all go to the first scrolling column, since their old
// places may now be fixed.
void TCustomGrid::SetFixedCols(int count) {
    if (count == fixedCols_) return;
    if (count < 0 || count >= colCount_)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    fixedCols_ = count;
    current_.X = anchor_.X = topLeft_.X = count;
    // A row selection runs from the first scrolling column, held by current_, to the last column,
    // held by anchor_.
    if (options_.Contains(goRowSelect)) anchor_.X = colCount_ - 1;
    // current_ has already moved, but the text still reaches the right cell because HideEditor
    // stores it under inplaceCell_.
    HideEditor();
    UpdateScrollBars();
    Invalidate();
}

void TCustomGrid::SetFixedRows(int count) {
    if (count == fixedRows_) return;
    if (count < 0 || count >= rowCount_)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    fixedRows_ = count;
    current_.Y = anchor_.Y = topLeft_.Y = count;
    HideEditor();
    UpdateScrollBars();
    Invalidate();
}

// Overwrites the width of every column, including those set one by one, and becomes the width of
// columns added later.
void TCustomGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = width;
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    ColWidthsChanged();
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int height) {
    defaultRowHeight_ = height;
    std::fill(rowHeights_.begin(), rowHeights_.end(), height);
    RowHeightsChanged();
    Invalidate();
}

void TCustomGrid::SetGridLineWidth(int width) {
    if (width == gridLineWidth_) return;
    gridLineWidth_ = std::max(width, 0);
    // The line width is part of the room each cell takes, so the number of cells that fit changes
    // with it.
    UpdateScrollBars();
    Invalidate();
}

int TCustomGrid::ColWidths(int col) const {
    if (col < 0 || col >= colCount_) IndexOutOfRange();
    return colWidths_[static_cast<std::size_t>(col)];
}

void TCustomGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= colCount_) IndexOutOfRange();
    if (colWidths_[static_cast<std::size_t>(col)] == width) return;
    colWidths_[static_cast<std::size_t>(col)] = width;
    ColWidthsChanged();
    Invalidate();
}

// Sets a width as SetColWidths does but asks for no repaint itself; the bars and the editor's
// place are still brought up to date.
void TCustomGrid::StoreColWidth(int col, int width) {
    if (col < 0 || col >= colCount_) IndexOutOfRange();
    if (colWidths_[static_cast<std::size_t>(col)] == width) return;
    colWidths_[static_cast<std::size_t>(col)] = width;
    ColWidthsChanged();
}

// Only stores the height. Bars, editor and screen stay as they are until the caller sees to them,
// for instance through RowHeightsChanged and Invalidate.
void TCustomGrid::StoreRowHeight(int row, int height) {
    if (row < 0 || row >= rowCount_) IndexOutOfRange();
    rowHeights_[static_cast<std::size_t>(row)] = height;
}

int TCustomGrid::RowHeights(int row) const {
    if (row < 0 || row >= rowCount_) IndexOutOfRange();
    return rowHeights_[static_cast<std::size_t>(row)];
}

void TCustomGrid::SetRowHeights(int row, int height) {
    if (row < 0 || row >= rowCount_) IndexOutOfRange();
    if (rowHeights_[static_cast<std::size_t>(row)] == height) return;
    rowHeights_[static_cast<std::size_t>(row)] = height;
    RowHeightsChanged();
    Invalidate();
}

bool TCustomGrid::TabStops(int col) const {
    if (col < 0 || col >= colCount_) IndexOutOfRange();
    return tabStops_[static_cast<std::size_t>(col)];
}

void TCustomGrid::SetTabStops(int col, bool on) {
    if (col < 0 || col >= colCount_) IndexOutOfRange();
    tabStops_[static_cast<std::size_t>(col)] = on;
}

void TCustomGrid::SetOptions(TGridOptions options) {
    if (options == options_) return;
    // A grid that selects whole rows has no cell editor (CanEditShow refuses it), so goRowSelect
    // overrides goAlwaysShowEditor.
    if (options.Contains(goRowSelect)) options.Exclude(goAlwaysShowEditor);
    options_ = options;
    if (!editorMode_) {
        if (options_.Contains(goAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor();
    }
    // Moving to the first scrolling column with the anchor makes MoveCurrentTo stretch the
    // selection over the whole row. The view is left where it is.
    if (options_.Contains(goRowSelect)) MoveCurrent(fixedCols_, current_.Y, true, false);
    Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    UpdateScrollBars();
}

void TCustomGrid::SetFixedColor(TColor color) {
    if (color == fixedColor_) return;
    fixedColor_ = color;
    Invalidate();
}

void TCustomGrid::ColWidthsChanged() {
    UpdateScrollBars();
    InvalidateEditor();
}

void TCustomGrid::RowHeightsChanged() {
    UpdateScrollBars();
    InvalidateEditor();
}

// ---- TCustomGrid: geometry ------------------------------------------------------------------

int TCustomGrid::ClientWidth() const {
    // Room left for cells once a visible bar is taken off. The result thus depends on the bars'
    // visibility, which UpdateScrollBars in turn decides from this width.
    int w = Width();
    if (vbar_ && vbar_->Visible()) w -= ScrollBarSize;
    return std::max(w, 0);
}

int TCustomGrid::ClientHeight() const {
    int h = Height();
    if (hbar_ && hbar_->Visible()) h -= ScrollBarSize;
    return std::max(h, 0);
}

int TCustomGrid::FixedWidth() const {
    int x = 0;
    // A column takes its width plus one grid line. The lower limit of 0 lets a negative width hide
    // a column completely: -1 with a 1-pixel line takes no room, while width 0 still takes the
    // pixel of its line.
    for (int i = 0; i < fixedCols_; ++i) x += std::max(0, colWidths_[i] + gridLineWidth_);
    return x;
}

int TCustomGrid::FixedHeight() const {
    int y = 0;
    for (int i = 0; i < fixedRows_; ++i) y += std::max(0, rowHeights_[i] + gridLineWidth_);
    return y;
}

// Gives the x position of a column's left edge, or -1 when the column does not exist or is out of
// view. Fixed columns are counted from 0, the others from topLeft_.X behind the fixed ones. With
// one fixed column, widths of 64, a 1-pixel line and topLeft_.X at 3, column 5 starts at 65 + 65 +
// 65 = 195.
int TCustomGrid::ColLeft(int col) const {
    if (col < 0 || col >= colCount_) return -1;
    if (col < fixedCols_) {
        int x = 0;
        for (int i = 0; i < col; ++i) x += std::max(0, colWidths_[i] + gridLineWidth_);
        return x;
    }
    if (col < topLeft_.X) return -1;
    int x = FixedWidth();
    int limit = ClientWidth();
    for (int i = topLeft_.X; i < col; ++i) {
        x += std::max(0, colWidths_[i] + gridLineWidth_);
        // Stops as soon as the edge is passed, so the cost depends on the columns in view and not
        // on the size of the grid.
        if (x > limit) return -1;
    }
    return x <= limit ? x : -1;
}

int TCustomGrid::RowTop(int row) const {
    if (row < 0 || row >= rowCount_) return -1;
    if (row < fixedRows_) {
        int y = 0;
        for (int i = 0; i < row; ++i) y += std::max(0, rowHeights_[i] + gridLineWidth_);
        return y;
    }
    if (row < topLeft_.Y) return -1;
    int y = FixedHeight();
    int limit = ClientHeight();
    for (int i = topLeft_.Y; i < row; ++i) {
        y += std::max(0, rowHeights_[i] + gridLineWidth_);
        if (y > limit) return -1;
    }
    return y <= limit ? y : -1;
}

// Gives the x position where the last visible column ends, at most the client width. Paint fills
// what lies to the right of it and ends the horizontal lines there.
int TCustomGrid::GridRight() const {
    int x = FixedWidth();
    for (int i = topLeft_.X; i < colCount_ && x < ClientWidth(); ++i)
        x += std::max(0, colWidths_[i] + gridLineWidth_);
    return std::min(x, ClientWidth());
}

int TCustomGrid::GridBottom() const {
    int y = FixedHeight();
    for (int i = topLeft_.Y; i < rowCount_ && y < ClientHeight(); ++i)
        y += std::max(0, rowHeights_[i] + gridLineWidth_);
    return std::min(y, ClientHeight());
}

// Gives the cell's area without its grid lines, cut off at the client edge. The result is empty
// when the cell is out of view or its column or row has no positive size; callers test for that
// with IsEmpty.
TRect TCustomGrid::CellRect(int col, int row) const {
    int x = ColLeft(col), y = RowTop(row);
    if (x < 0 || y < 0) return {};
    int w = colWidths_[col], h = rowHeights_[row];
    if (w <= 0 || h <= 0) return {};
    return Rect(x, y, std::min(x + w, ClientWidth()), std::min(y + h, ClientHeight()));
}

// Finds the cell under a point; X and Y are found separately, and each is -1 where no column or
// row lies. Callers can therefore pass 0 for the coordinate they do not need.
TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
    TGridCoord c{-1, -1};
    auto find = [](int p, int fixedCount, int first, int count, int fixedExtent, int limit,
                   const std::vector<int>& sizes, int line) {
        if (p < 0 || p >= limit) return -1;
        int pos = 0;
        if (p < fixedExtent) {
            for (int i = 0; i < fixedCount; ++i) {
                pos += std::max(0, sizes[i] + line);
                // The line behind a cell counts as part of it: with width 64 and a 1-pixel line,
                // pixels 0 to 64 are column 0 and pixel 65 begins column 1. A hidden column adds
                // nothing to pos and so is never hit.
                if (p < pos) return i;
            }
            return -1;
        }
        // Behind the fixed part the count restarts at the first column or row scrolled into view,
        // the same walk as in ColLeft and RowTop.
        pos = fixedExtent;
        for (int i = first; i < count && pos <= limit; ++i) {
            pos += std::max(0, sizes[i] + line);
            if (p < pos) return i;
        }
        return -1;
    };
    c.X = find(x, fixedCols_, topLeft_.X, colCount_, FixedWidth(), ClientWidth(), colWidths_,
               gridLineWidth_);
    c.Y = find(y, fixedRows_, topLeft_.Y, rowCount_, FixedHeight(), ClientHeight(), rowHeights_,
               gridLineWidth_);
    return c;
}

// Gives the last scrolling column that fits whole, or topLeft_.X - 1 when not even the first one
// does.
int TCustomGrid::LastFullVisibleCol() const {
    int x = FixedWidth(), last = topLeft_.X - 1;
    for (int i = topLeft_.X; i < colCount_; ++i) {
        x += std::max(0, colWidths_[i] + gridLineWidth_);
        // The line behind the last column may be cut off. Three columns of 64 with 1-pixel lines
        // and no fixed ones end at 195, yet fit a width of 194.
        if (x - gridLineWidth_ > ClientWidth()) break;
        last = i;
    }
    return last;
}

int TCustomGrid::LastFullVisibleRow() const {
    int y = FixedHeight(), last = topLeft_.Y - 1;
    for (int i = topLeft_.Y; i < rowCount_; ++i) {
        y += std::max(0, rowHeights_[i] + gridLineWidth_);
        if (y - gridLineWidth_ > ClientHeight()) break;
        last = i;
    }
    return last;
}

int TCustomGrid::VisibleColCount() const {
    // Gives 0 when the first scrolling column is cut off, so code that pages by this count raises
    // it to at least 1 to keep moving.
    return std::max(LastFullVisibleCol() - topLeft_.X + 1, 0);
}

int TCustomGrid::VisibleRowCount() const {
    return std::max(LastFullVisibleRow() - topLeft_.Y + 1, 0);
}

// Finds the scroll position at which the last column and row just come fully into view, by adding
// up sizes from the end. With room for 200 pixels and ten columns of 64 plus a 1-pixel line,
// columns 9, 8 and 7 need 194 and column 6 would make it 259, so X is 7.
TGridCoord TCustomGrid::CalcMaxTopLeft() const {
    TGridCoord r{fixedCols_, fixedRows_};
    int room = ClientWidth() - FixedWidth();
    int used = 0;
    for (int i = colCount_ - 1; i >= fixedCols_; --i) {
        used += std::max(0, colWidths_[i] + gridLineWidth_);
        if (used - gridLineWidth_ > room) break;
        r.X = i;
    }
    room = ClientHeight() - FixedHeight();
    used = 0;
    for (int i = rowCount_ - 1; i >= fixedRows_; --i) {
        used += std::max(0, rowHeights_[i] + gridLineWidth_);
        if (used - gridLineWidth_ > room) break;
        r.Y = i;
    }
    r.X = std::max(r.X, fixedCols_);
    r.Y = std::max(r.Y, fixedRows_);
    return r;
}

// Orders the two corners, since the current cell can lie on any side of the anchor: anchor (5, 2)
// and current (3, 4) give columns 3 to 5 and rows 2 to 4.
TGridRect TCustomGrid::Selection() const {
    return {std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y),
            std::max(anchor_.X, current_.X), std::max(anchor_.Y, current_.Y)};
}

void TCustomGrid::SetSelection(const TGridRect& rect) {
    // The anchor takes the far corner and the current cell the near one. Without goRangeSelect,
    // MoveCurrentTo pulls the anchor to the current cell and a single cell stays selected.
    anchor_ = {rect.Right, rect.Bottom};
    MoveCurrent(rect.Left, rect.Top, false, true);
}

TGridState TCustomGrid::CalcSizingState(int x, int y, int& index) const {
    index = -1;
    // Sizing lines lie in the fixed rows for columns and in the fixed columns for rows; a
    // press within two pixels of a line grabs it.
    if (options_.Contains(goColSizing) && y >= 0 && y < FixedHeight()) {
        for (int col = 0; col < colCount_; ++col) {
            int left = ColLeft(col);
            if (left < 0) continue;
            int line = left + colWidths_[col];
            // The line lies at the column's right edge: a column at 65 with width 64 is grabbed
            // from x 127 to 131. Columns without a positive width are left out, as their line
            // would coincide with a neighbour's.
            if (colWidths_[col] > 0 && x >= line - 2 && x <= line + 2) {
                index = col;
                return gsColSizing;
            }
        }
    }
    if (options_.Contains(goRowSizing) && x >= 0 && x < FixedWidth()) {
        for (int row = 0; row < rowCount_; ++row) {
            int top = RowTop(row);
            if (top < 0) continue;
            int line = top + rowHeights_[row];
            if (rowHeights_[row] > 0 && y >= line - 2 && y <= line + 2) {
                index = row;
                return gsRowSizing;
            }
        }
    }
    return gsNormal;
}

// ---- TCustomGrid: current cell and scrolling ------------------------------------------------

void TCustomGrid::SetCol(int col) {
    if (col == current_.X) return;
    MoveCurrent(col, current_.Y, true, true);
}

void TCustomGrid::SetRow(int row) {
    if (row == current_.Y) return;
    MoveCurrent(current_.X, row, true, true);
}

void TCustomGrid::SetLeftCol(int col) {
    if (col == topLeft_.X) return;
    MoveTopLeft(col, topLeft_.Y);
}

void TCustomGrid::SetTopRow(int row) {
    if (row == topLeft_.Y) return;
    MoveTopLeft(topLeft_.X, row);
}

// Moves the current cell if SelectCell agrees. moveAnchor starts a new selection, while false
// extends the present one from the anchor; show scrolls the cell into view.
void TCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) IndexOutOfRange();
    // SelectCell takes column and row by reference and may change them, which is why MoveCurrentTo
    // checks the range again.
    if (!SelectCell(col, row)) return;
    // Stores the edited text while leaving the cell. Under goAlwaysShowEditor the editor stays
    // open, and UpdateEditor stores the old text and loads the new cell at the end of
    // MoveCurrentTo.
    if (!options_.Contains(goAlwaysShowEditor)) HideEditor();
    MoveCurrentTo(col, row, moveAnchor, show);
}

void TCustomGrid::MoveCurrentTo(int col, int row, bool moveAnchor, bool show) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) IndexOutOfRange();
    current_ = {col, row};
    if (moveAnchor || !options_.Contains(goRangeSelect)) {
        anchor_ = current_;
        if (options_.Contains(goRowSelect)) anchor_.X = colCount_ - 1;
    }
    // Set after the anchor, so that a row selection keeps its two ends at the first scrolling and
    // the last column whichever column was asked for.
    if (options_.Contains(goRowSelect)) current_.X = fixedCols_;
    if (show) ClampInView();
    Invalidate();
    if (options_.Contains(goAlwaysShowEditor)) UpdateEditor();
}

// Scrolls no further than needed to show the current cell whole. A fixed column or row is in view
// already and causes no scrolling in its direction.
void TCustomGrid::ClampInView() {
    TGridCoord left = topLeft_;
    if (current_.X >= fixedCols_) {
        if (current_.X < topLeft_.X) {
            left.X = current_.X;
        } else if (current_.X > LastFullVisibleCol()) {
            // Walks back from the current column while the columns before it still fit. With room
            // for 200 and columns of 64 plus a 1-pixel line, current column 9 gives 64, 129, then
            // 194 for column 7, and 259 is too much, so 7 becomes the left column. A column wider
            // than the room becomes the left column itself.
            int room = ClientWidth() - FixedWidth();
            int x = current_.X;
            int used = std::max(0, colWidths_[x] + gridLineWidth_);
            while (x - 1 >= fixedCols_ &&
                   used + std::max(0, colWidths_[x - 1] + gridLineWidth_) - gridLineWidth_ <=
                       room) {
                --x;
                used += std::max(0, colWidths_[x] + gridLineWidth_);
            }
            left.X = x;
        }
    }
    if (current_.Y >= fixedRows_) {
        if (current_.Y < topLeft_.Y) {
            left.Y = current_.Y;
        } else if (current_.Y > LastFullVisibleRow()) {
            int room = ClientHeight() - FixedHeight();
            int y = current_.Y;
            int used = std::max(0, rowHeights_[y] + gridLineWidth_);
            while (y - 1 >= fixedRows_ &&
                   used + std::max(0, rowHeights_[y - 1] + gridLineWidth_) - gridLineWidth_ <=
                       room) {
                --y;
                used += std::max(0, rowHeights_[y] + gridLineWidth_);
            }
            left.Y = y;
        }
    }
    if (!(left == topLeft_)) MoveTopLeft(left.X, left.Y);
}

// Takes the position as given; KeyDown and ScrollBarScrolled limit it before the call.
// TopLeftChanged comes last, so that overrides see the new position with the bars already in step.
void TCustomGrid::MoveTopLeft(int left, int top) {
    if (left == topLeft_.X && top == topLeft_.Y) return;
    topLeft_ = {left, top};
    UpdateScrollBars();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
    if (editorMode_ && editor_) editor_->Move(CellRect(current_.X, current_.Y));
}

// Shows or hides both bars, places them and passes on their ranges. For example, in a grid 200
// wide with columns taking 190 and too many rows, the first pass shows the vertical bar, and the
// second finds 184 pixels left and shows the horizontal one too.
void TCustomGrid::UpdateScrollBars() {
    if (!hbar_ || !vbar_) return;
    // Whether a bar is needed depends on the room the other one leaves, so decide twice.
    for (int pass = 0; pass < 2; ++pass) {
        TGridCoord maxTopLeft = CalcMaxTopLeft();
        // A grid that is scrolled keeps its bar even when all columns would now fit, so that the
        // user can scroll back.
        bool h = (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) &&
                 (maxTopLeft.X > fixedCols_ || topLeft_.X > fixedCols_);
        bool v = (scrollBars_ == ssVertical || scrollBars_ == ssBoth) &&
                 (maxTopLeft.Y > fixedRows_ || topLeft_.Y > fixedRows_);
        hbar_->SetVisible(h);
        vbar_->SetVisible(v);
    }
    hbar_->SetBounds(0, Height() - ScrollBarSize, ClientWidth(), ScrollBarSize);
    vbar_->SetBounds(Width() - ScrollBarSize, 0, ScrollBarSize, ClientHeight());
    SyncScrollBars();
}

void TCustomGrid::SyncScrollBars() {
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    // Keeps ScrollBarScrolled from taking the changes made to the bars here for scrolling by the
    // user.
    syncingBars_ = true;
    // The range reaches at least the present position, since topLeft_ can lie past the computed
    // maximum: SetLeftCol and SetTopRow do not limit it.
    hbar_->SetParams(0, 0, std::max(maxTopLeft.X, topLeft_.X) - fixedCols_);
    hbar_->SetPosition(topLeft_.X - fixedCols_);
    hbar_->SetLargeChange(std::max(VisibleColCount(), 1));
    vbar_->SetParams(0, 0, std::max(maxTopLeft.Y, topLeft_.Y) - fixedRows_);
    vbar_->SetPosition(topLeft_.Y - fixedRows_);
    vbar_->SetLargeChange(std::max(VisibleRowCount(), 1));
    syncingBars_ = false;
}

// Turns a scroll code into a new left column or top row. Bar positions start at 0 for the first
// scrolling column, so with 2 fixed columns position 3 means column 5.
void TCustomGrid::ScrollBarScrolled(TScrollBar* bar, int code, int position) {
    if (syncingBars_) return;
    bool horizontal = bar == hbar_;
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    int first = horizontal ? fixedCols_ : fixedRows_;
    int current = horizontal ? topLeft_.X : topLeft_.Y;
    int last = std::max(horizontal ? maxTopLeft.X : maxTopLeft.Y, first);
    int page = std::max(horizontal ? VisibleColCount() : VisibleRowCount(), 1);
    int target = current;
    switch (code) {
        case scLineUp:
            target = current - 1;
            break;
        case scLineDown:
            target = current + 1;
            break;
        case scPageUp:
            target = current - page;
            break;
        case scPageDown:
            target = current + page;
            break;
        case scTrack:
            // Without goThumbTracking the cells stay put while the thumb is dragged, and the move
            // follows with scPosition.
            if (!options_.Contains(goThumbTracking)) return;
            target = first + position;
            break;
        case scPosition:
            target = first + position;
            break;
        case scTop:
            target = first;
            break;
        case scBottom:
            target = last;
            break;
        default:
            return;
    }
    target = std::clamp(target, first, last);
    if (target == current) return;
    if (horizontal)
        MoveTopLeft(target, topLeft_.Y);
    else
        MoveTopLeft(topLeft_.X, target);
}

void TCustomGrid::BoundsChanged() {
    TCustomControl::BoundsChanged();
    UpdateScrollBars();
}

// ---- TCustomGrid: moving columns and rows ---------------------------------------------------

void TCustomGrid::MoveColumnEntries(int from, int to) {
    auto move = [from, to](auto& v) {
        auto value = v[static_cast<std::size_t>(from)];
        v.erase(v.begin() + from);
        v.insert(v.begin() + to, value);
    };
    move(colWidths_);
    move(tabStops_);
}

// Keeps the current cell, the anchor and the edited cell on the columns they were on before the
// move. With column 1 moved to 3, column 3 becomes 2, column 2 becomes 1, and the others stay.
void TCustomGrid::ColumnMoveBookkeeping(int from, int to) {
    auto follow = [from, to](int x) {
        if (x == from) return to;
        if (from < to && x > from && x <= to) return x - 1;
        if (from > to && x >= to && x < from) return x + 1;
        return x;
    };
    current_.X = follow(current_.X);
    anchor_.X = follow(anchor_.X);
    // Text still in the editor is later stored under inplaceCell_, so it has to follow its column.
    // -1 means that no cell is being edited and stays as it is.
    if (inplaceCell_.X >= 0) inplaceCell_.X = follow(inplaceCell_.X);
    Invalidate();
    // Widths and positions are already in the new order when ColumnMoved runs; TStringGrid moves
    // its texts there.
    ColumnMoved(from, to);
    ColWidthsChanged();
    InvalidateEditor();
}

void TCustomGrid::MoveColumn(int from, int to) {
    if (from == to) return;
    if (from < 0 || to < 0 || from >= colCount_ || to >= colCount_) IndexOutOfRange();
    MoveColumnEntries(from, to);
    ColumnMoveBookkeeping(from, to);
}

void TCustomGrid::MoveRow(int from, int to) {
    if (from == to) return;
    if (from < 0 || to < 0 || from >= rowCount_ || to >= rowCount_) IndexOutOfRange();
    int h = rowHeights_[static_cast<std::size_t>(from)];
    rowHeights_.erase(rowHeights_.begin() + from);
    rowHeights_.insert(rowHeights_.begin() + to, h);
    auto follow = [from, to](int y) {
        if (y == from) return to;
        if (from < to && y > from && y <= to) return y - 1;
        if (from > to && y >= to && y < from) return y + 1;
        return y;
    };
    current_.Y = follow(current_.Y);
    anchor_.Y = follow(anchor_.Y);
    Invalidate();
    RowMoved(from, to);
    RowHeightsChanged();
}

// ---- TCustomGrid: editing -------------------------------------------------------------------

bool TCustomGrid::CanEditShow() const {
    if (!options_.Contains(goEditing) || options_.Contains(goRowSelect) || !editorMode_)
        return false;
    if (ComponentState().Contains(csDesigning)) return false;
    if (options_.Contains(goAlwaysShowEditor)) return true;
    if (Focused() || (editor_ && editor_->Focused())) return true;
    TCustomForm* form = GetParentForm(this);
    return form && (form->ActiveControl() == this || (editor_ && form->ActiveControl() == editor_));
}

void TCustomGrid::SetEditorMode(bool on) {
    if (on)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor() {
    // Set before UpdateEditor, as CanEditShow demands it. It stays set when the editor cannot
    // appear yet, so a later UpdateEditor can still show it.
    editorMode_ = true;
    UpdateEditor();
}

// Ends editing and stores the text. The range test covers a grid that has shrunk since the cell
// was loaded. Resetting inplaceCell_ makes the next UpdateEditor load the text afresh, even for
// the same cell.
void TCustomGrid::HideEditor() {
    editorMode_ = false;
    if (editor_ && editor_->Visible()) {
        if (inplaceCell_.X >= 0 && inplaceCell_.Y >= 0 && inplaceCell_.X < colCount_ &&
            inplaceCell_.Y < rowCount_)
            SetEditText(inplaceCell_.X, inplaceCell_.Y, editor_->Text());
        inplaceCell_ = {-1, -1};
        editor_->Hide();
    }
}

// Brings the editor to the current cell, creating it on first use. If the cell has not changed,
// its text is left alone and just the position is renewed, so that typed text is not lost.
void TCustomGrid::UpdateEditor() {
    if (!CanEditShow()) return;
    auto load = [this] {
        inplaceCell_ = current_;
        editor_->UpdateContents();
        editor_->SelectAll();
    };
    if (!editor_) {
        editor_ = CreateEditor();
        editor_->SetParent(this);
        load();
    } else if (!(current_ == inplaceCell_)) {
        // Stores the text of the cell being left before load() overwrites it.
        if (editor_->Visible() && inplaceCell_.X >= 0 && inplaceCell_.X < colCount_ &&
            inplaceCell_.Y >= 0 && inplaceCell_.Y < rowCount_)
            SetEditText(inplaceCell_.X, inplaceCell_.Y, editor_->Text());
        load();
    }
    // Asked again because loading and storing run event handlers, which may have ended editing or
    // changed the options.
    if (CanEditShow()) editor_->Move(CellRect(current_.X, current_.Y));
}

void TCustomGrid::InvalidateEditor() {
    if (editorMode_ && editor_ && editor_->Visible())
        editor_->Move(CellRect(current_.X, current_.Y));
}

// Ignores the cell and repaints the whole grid.
void TCustomGrid::InvalidateCell(int, int) {
    Invalidate();
}

// Enters a character typed while the grid has the focus. If the editor has to be opened, its text
// is cleared first, so that typing replaces the cell's contents; in an open editor the character
// replaces the selection.
void TCustomGrid::TypeIntoEditor(char ch) {
    if (!options_.Contains(goEditing) || options_.Contains(goRowSelect)) return;
    if (!editorMode_ || !editor_ || !editor_->Visible()) {
        editorMode_ = true;
        UpdateEditor();
        if (!editor_ || !editor_->Visible()) return;
        editor_->SetText("");
    }
    std::string typed;
    // GBK characters arrive as two calls, one byte each. 0xD6 is kept and returns; 0xD0 then
    // completes 中, which goes in as UTF-8. The waiting byte is tested before IsLeadByte, because a
    // second byte such as 0xD0 is in the lead range too. A pair that cannot be converted is
    // dropped.
    if (pendingLead_ != 0) {
        std::string gbk{pendingLead_, ch};
        pendingLead_ = 0;
        try {
            typed = base::GbkToUtf8(gbk);
        } catch (const base::EConvertError&) {
            return;
        }
    } else if (IsLeadByte(ch)) {
        pendingLead_ = ch;
        return;
    } else {
        typed = std::string(1, ch);
    }
    editor_->SetSelText(typed);
}

// ---- TCustomGrid: keys ----------------------------------------------------------------------

bool TCustomGrid::WantsKey(WORD key, TShiftState) const {
    switch (key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return true;
        case VK_TAB:
            // Tab and Return are claimed only while the grid has a use for them, and Escape only
            // in editor mode.
            return options_.Contains(goTabs);
        case VK_RETURN:
            return options_.Contains(goEditing);
        case VK_ESCAPE:
            return editorMode_;
        default:
            return false;
    }
}

// Works out the wished position and scroll offset without regard to the edges, then limits both
// once at the end. Page Down from row 5 by 10 in a grid of 12 rows gives 15, which becomes 11.
void TCustomGrid::KeyDown(WORD& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // The inherited call can use up the key by zeroing it.
    if (key == 0) return;
    if (!CanGridAcceptKey(key, shift)) {
        key = 0;
        return;
    }
    int pageWidth = std::max(VisibleColCount(), 1);
    int pageHeight = std::max(VisibleRowCount(), 1);
    bool rowSelect = options_.Contains(goRowSelect);
    TGridCoord newTopLeft = topLeft_, newCurrent = current_;
    if (shift.Contains(ssCtrl)) {
        switch (key) {
            case VK_UP:
                // Ctrl with Up or Down scrolls by a row and leaves the current cell where it is.
                --newTopLeft.Y;
                break;
            case VK_DOWN:
                ++newTopLeft.Y;
                break;
            case VK_LEFT:
                if (!rowSelect) {
                    newCurrent.X -= pageWidth;
                    newTopLeft.X -= pageWidth;
                }
                break;
            case VK_RIGHT:
                if (!rowSelect) {
                    newCurrent.X += pageWidth;
                    newTopLeft.X += pageWidth;
                }
                break;
            case VK_PRIOR:
                newCurrent.Y = topLeft_.Y;
                break;
            case VK_NEXT:
                newCurrent.Y = LastFullVisibleRow();
                break;
            case VK_HOME:
                newCurrent = {fixedCols_, fixedRows_};
                break;
            case VK_END:
                newCurrent = {colCount_ - 1, rowCount_ - 1};
                break;
            default:
                break;
        }
    } else {
        switch (key) {
            case VK_UP:
                --newCurrent.Y;
                break;
            case VK_DOWN:
                ++newCurrent.Y;
                break;
            case VK_LEFT:
                // With whole rows selected the column is pinned to the first scrolling one, so
                // Left and Right step through the rows instead.
                if (rowSelect)
                    --newCurrent.Y;
                else
                    --newCurrent.X;
                break;
            case VK_RIGHT:
                if (rowSelect)
                    ++newCurrent.Y;
                else
                    ++newCurrent.X;
                break;
            case VK_NEXT:
                // Moving the view by the same amount as the cell keeps the cell at the same height
                // on the screen, except near the ends.
                newCurrent.Y += pageHeight;
                newTopLeft.Y += pageHeight;
                break;
            case VK_PRIOR:
                newCurrent.Y -= pageHeight;
                newTopLeft.Y -= pageHeight;
                break;
            case VK_HOME:
                if (rowSelect)
                    newCurrent.Y = fixedRows_;
                else
                    newCurrent.X = fixedCols_;
                break;
            case VK_END:
                if (rowSelect)
                    newCurrent.Y = rowCount_ - 1;
                else
                    newCurrent.X = colCount_ - 1;
                break;
            case VK_TAB:
                if (!shift.Contains(ssAlt)) {
                    bool back = shift.Contains(ssShift);
                    do {
                        if (back) {
                            --newCurrent.X;
                            if (newCurrent.X < fixedCols_) {
                                newCurrent.X = colCount_ - 1;
                                --newCurrent.Y;
                                if (newCurrent.Y < fixedRows_) newCurrent.Y = rowCount_ - 1;
                            }
                            back = false;
                        } else {
                            ++newCurrent.X;
                            // Past the end of the row Tab goes on in the next one, and after the
                            // last row at the first scrolling row.
                            if (newCurrent.X >= colCount_ || ColumnEndsRow(newCurrent.X)) {
                                newCurrent.X = fixedCols_;
                                ++newCurrent.Y;
                                if (newCurrent.Y >= rowCount_) newCurrent.Y = fixedRows_;
                            }
                        }
                    } while (!(tabStops_[newCurrent.X] || newCurrent.X == current_.X));
                    shift.Exclude(ssShift);
                }
                break;
            case VK_F2:
                SetEditorMode(true);
                break;
            default:
                break;
        }
    }
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    newTopLeft.X = std::clamp(newTopLeft.X, fixedCols_, std::max(fixedCols_, maxTopLeft.X));
    newTopLeft.Y = std::clamp(newTopLeft.Y, fixedRows_, std::max(fixedRows_, maxTopLeft.Y));
    // The view moves before the cell, so that MoveCurrent scrolls only if the cell is still out of
    // view.
    if (!(newTopLeft == topLeft_)) MoveTopLeft(newTopLeft.X, newTopLeft.Y);
    newCurrent.X = std::clamp(newCurrent.X, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    newCurrent.Y = std::clamp(newCurrent.Y, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    // Shift extends the selection from the anchor. Tab starts a new selection even with Shift,
    // which there only gives the direction.
    if (!(newCurrent == current_))
        MoveCurrent(newCurrent.X, newCurrent.Y, !shift.Contains(ssShift) || key == VK_TAB, true);
}

// Return opens or closes the editor and is used up; closing stores the text. Under
// goAlwaysShowEditor the editor has to stay open, so the key is left for others.
bool TCustomGrid::ToggleEditorOnReturn(char& key) {
    if (options_.Contains(goAlwaysShowEditor) || key != '\r') return false;
    if (editorMode_)
        HideEditor();
    else
        ShowEditor();
    key = 0;
    return true;
}

void TCustomGrid::KeyPress(char& key) {
    TCustomControl::KeyPress(key);
    if (key == 0) return;
    if (ToggleEditorOnReturn(key)) return;
    // A character typed into the grid itself opens the editor and goes into it.
    unsigned char c = static_cast<unsigned char>(key);
    // Tested as unsigned, since GBK bytes above 127 are negative in a signed char. Backspace (8)
    // is used up without opening the editor, and characters coming from the editor are left alone
    // so that it can insert them.
    if ((c >= 32 || c == 8) && !keyFromEditor_) {
        if (c != 8 && CanEditAcceptKey(key)) TypeIntoEditor(key);
        key = 0;
    }
}

// ---- TCustomGrid: mouse ---------------------------------------------------------------------

bool TCustomGrid::TakeFocus() {
    if (Focused() || (editor_ && editor_->Focused())) return true;
    if (!CanFocus()) return false;
    try {
        SetFocus();
    } catch (const base::EInvalidOperation&) {
        return false;
    }
    return true;
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (TakeFocus() && button == mbLeft && !shift.Contains(ssDouble)) StartMousePress(shift, x, y);
    // Called after the press has been handled, so that it sees the new current cell.
    TCustomControl::MouseDown(button, shift, x, y);
}

// Decides what a press begins. The sizing lines are tested first because they lie inside the fixed
// cells, which would otherwise start a move. A press on the current cell opens the editor; on
// another cell it starts a selection.
void TCustomGrid::StartMousePress(TShiftState shift, int x, int y) {
    mousePos_ = Point(x, y);
    int index = -1;
    TGridState sizing = CalcSizingState(x, y, index);
    if (sizing != gsNormal) {
        gridState_ = sizing;
        sizingIndex_ = index;
        sizingPos_ = sizing == gsColSizing ? x : y;
        Invalidate();
        return;
    }
    TGridCoord cell = MouseCoord(x, y);
    if (cell.X < 0 || cell.Y < 0) return;
    if (cell.Y < fixedRows_ && cell.X >= fixedCols_ && options_.Contains(goColMoving)) {
        gridState_ = gsColMoving;
        moveIndex_ = movePos_ = cell.X;
        return;
    }
    if (cell.X < fixedCols_ && cell.Y >= fixedRows_ && options_.Contains(goRowMoving)) {
        gridState_ = gsRowMoving;
        moveIndex_ = movePos_ = cell.Y;
        return;
    }
    if (cell.X < fixedCols_ || cell.Y < fixedRows_) return;
    if (options_.Contains(goEditing) && cell == current_) {
        ShowEditor();
        return;
    }
    MoveCurrent(cell.X, cell.Y, !shift.Contains(ssShift), true);
    UpdateEditor();
    gridState_ = gsSelecting;
    timer_->SetEnabled(true);
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    mousePos_ = Point(x, y);
    switch (gridState_) {
        case gsSelecting: {
            TGridCoord cell = MouseCoord(x, y);
            if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && !(cell == current_))
                MoveCurrent(cell.X, cell.Y, false, false);
            break;
        }
        case gsColSizing:
            sizingPos_ = x;
            Invalidate();
            break;
        case gsRowSizing:
            sizingPos_ = y;
            Invalidate();
            break;
        case gsColMoving: {
            TGridCoord cell = MouseCoord(x, 0);
            // Outside the scrolling columns the last valid target stays, so a release there still
            // moves the column to it.
            if (cell.X >= fixedCols_) movePos_ = cell.X;
            Invalidate();
            break;
        }
        case gsRowMoving: {
            TGridCoord cell = MouseCoord(0, y);
            if (cell.Y >= fixedRows_) movePos_ = cell.Y;
            Invalidate();
            break;
        }
        default:
            break;
    }
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // The state is reset before anything is carried out, so that handlers and repaints started
    // below no longer find a drag under way.
    TGridState state = gridState_;
    gridState_ = gsNormal;
    timer_->SetEnabled(false);
    switch (state) {
        case gsColSizing: {
            int left = ColLeft(sizingIndex_);
            // The new width runs from the column's left edge to the mouse: released at 150, a
            // column starting at 65 becomes 85 wide. At least 1 pixel stays, so that the line can
            // be grabbed again.
            if (left >= 0) SetColWidths(sizingIndex_, std::max(x - left, 1));
            break;
        }
        case gsRowSizing: {
            int top = RowTop(sizingIndex_);
            if (top >= 0) SetRowHeights(sizingIndex_, std::max(y - top, 1));
            break;
        }
        case gsColMoving:
            if (movePos_ >= 0 && movePos_ != moveIndex_) MoveColumn(moveIndex_, movePos_);
            break;
        case gsRowMoving:
            if (movePos_ >= 0 && movePos_ != moveIndex_) MoveRow(moveIndex_, movePos_);
            break;
        default:
            break;
    }
    Invalidate();
    TCustomControl::MouseUp(button, shift, x, y);
}

// Extends the selection while the mouse is held outside the scrolling cells, one step per tick in
// each direction it lies, and scrolls along. Limiting the target ends the movement at the edges of
// the grid.
void TCustomGrid::TimedScroll() {
    if (gridState_ != gsSelecting) {
        timer_->SetEnabled(false);
        return;
    }
    TGridCoord target = current_;
    if (mousePos_.X >= ClientWidth()) ++target.X;
    if (mousePos_.X < FixedWidth()) --target.X;
    if (mousePos_.Y >= ClientHeight()) ++target.Y;
    if (mousePos_.Y < FixedHeight()) --target.Y;
    target.X = std::clamp(target.X, fixedCols_, colCount_ - 1);
    target.Y = std::clamp(target.Y, fixedRows_, rowCount_ - 1);
    if (!(target == current_)) MoveCurrent(target.X, target.Y, false, true);
}

// ---- TCustomGrid: painting ------------------------------------------------------------------

void TCustomGrid::DrawDragLine(TCanvas& canvas) {
    if (gridState_ != gsColSizing && gridState_ != gsRowSizing && gridState_ != gsColMoving) return;
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(gridState_ == gsColMoving ? 3 : 1);
    // Inverts what is on the screen, so the line shows on light and dark cells alike. Paint draws
    // it last over freshly painted cells, so no old line has to be removed; the mode is put back
    // for later drawing.
    canvas.Pen().SetMode(pmNot);
    if (gridState_ == gsColSizing) {
        canvas.MoveTo(sizingPos_, 0);
        canvas.LineTo(sizingPos_, ClientHeight());
    } else if (gridState_ == gsRowSizing) {
        canvas.MoveTo(0, sizingPos_);
        canvas.LineTo(ClientWidth(), sizingPos_);
    } else {
        int x = ColLeft(movePos_);
        if (x >= 0) {
            canvas.MoveTo(x, 0);
            canvas.LineTo(x, ClientHeight());
        }
    }
    canvas.Pen().SetMode(pmCopy);
    canvas.Pen().SetWidth(1);
}

void TCustomGrid::Paint() {
    TCanvas& canvas = Canvas();
    int right = GridRight(), bottom = GridBottom();
    TGridRect sel = Selection();
    // Paints the visible cells of a range, skipping rows and columns scrolled away and stopping at
    // the first one past the edge.
    auto paintArea = [&](int col0, int col1, int row0, int row1) {
        for (int row = row0; row < row1; ++row) {
            if (row >= fixedRows_ && row < topLeft_.Y) continue;
            int top = RowTop(row);
            if (top < 0) {
                if (row >= topLeft_.Y) break;
                continue;
            }
            for (int col = col0; col < col1; ++col) {
                if (col >= fixedCols_ && col < topLeft_.X) continue;
                TRect r = CellRect(col, row);
                if (r.IsEmpty()) {
                    // An empty rectangle has two causes: past the right edge ColLeft is negative
                    // and the row is finished, while a hidden column is merely skipped.
                    if (col >= topLeft_.X && ColLeft(col) < 0) break;
                    continue;
                }
                TGridDrawState state;
                bool fixed = col < fixedCols_ || row < fixedRows_;
                if (fixed) state.Include(gdFixed);
                if (!fixed && col >= sel.Left && col <= sel.Right && row >= sel.Top &&
                    row <= sel.Bottom)
                    state.Include(gdSelected);
                if (col == current_.X && row == current_.Y && Focused()) state.Include(gdFocused);
                // Font and brush are set anew for each cell, since DrawCell may run a handler that
                // changes them on the shared canvas.
                canvas.Font().Assign(Font());
                // The focused cell keeps the normal colours and shows the focus rectangle instead,
                // unless goDrawFocusSelected or goRowSelect asks for the highlight there too.
                if (state.Contains(gdSelected) &&
                    (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) ||
                     options_.Contains(goRowSelect))) {
                    canvas.Brush().SetColor(clHighlight);
                    canvas.Font().SetColor(clHighlightText);
                } else {
                    canvas.Brush().SetColor(fixed ? fixedColor_ : Color());
                }
                // With default drawing off, the background, like the focus rectangle, is left to
                // DrawCell.
                if (defaultDrawing_) canvas.FillRect(r);
                DrawCell(col, row, r, state);
                if (state.Contains(gdFocused) && !options_.Contains(goRowSelect) && defaultDrawing_)
                    canvas.DrawFocusRect(r);
            }
        }
    };
    paintArea(0, colCount_, 0, rowCount_);
    if (gridLineWidth_ > 0) {
        canvas.Pen().SetWidth(gridLineWidth_);
        canvas.Pen().SetStyle(psSolid);
        for (int col = 0; col < colCount_; ++col) {
            int left = ColLeft(col);
            if (left < 0) continue;
            // The line lies just past the cell's own area, in the room ColLeft reserves for it. A
            // negative width counts as 0 here.
            int x = left + std::max(colWidths_[col], 0);
            bool fixedLine = col < fixedCols_;
            canvas.Pen().SetColor(fixedLine ? clBlack : clSilver);
            if (options_.Contains(fixedLine ? goFixedVertLine : goVertLine)) {
                canvas.MoveTo(x, 0);
                canvas.LineTo(x, bottom);
            }
        }
        for (int row = 0; row < rowCount_; ++row) {
            int top = RowTop(row);
            if (top < 0) continue;
            int y = top + std::max(rowHeights_[row], 0);
            bool fixedLine = row < fixedRows_;
            canvas.Pen().SetColor(fixedLine ? clBlack : clSilver);
            if (options_.Contains(fixedLine ? goFixedHorzLine : goHorzLine)) {
                canvas.MoveTo(0, y);
                canvas.LineTo(right, y);
            }
        }
    }
    canvas.Brush().SetColor(Color());
    // Clears the area that no cell covers. The strip on the right has the full height and the one
    // below ends at `right`, so they do not overlap.
    if (right < ClientWidth()) canvas.FillRect(Rect(right, 0, ClientWidth(), ClientHeight()));
    if (bottom < ClientHeight()) canvas.FillRect(Rect(0, bottom, right, ClientHeight()));
    DrawDragLine(canvas);
}

// ---- TDrawGrid ------------------------------------------------------------------------------

void TDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

// Allows every cell unless the handler clears the flag.
bool TDrawGrid::SelectCell(int& col, int& row) {
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, col, row, can);
    return can;
}

std::string TDrawGrid::GetEditMask(int col, int row) {
    std::string mask;
    if (OnGetEditMask) OnGetEditMask(this, col, row, mask);
    return mask;
}

std::string TDrawGrid::GetEditText(int col, int row) {
    std::string text;
    if (OnGetEditText) OnGetEditText(this, col, row, text);
    return text;
}

void TDrawGrid::SetEditText(int col, int row, const std::string& text) {
    if (OnSetEditText) OnSetEditText(this, col, row, text);
}

void TDrawGrid::ColumnMoved(int from, int to) {
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void TDrawGrid::RowMoved(int from, int to) {
    if (OnRowMoved) OnRowMoved(this, from, to);
}

void TDrawGrid::TopLeftChanged() {
    // The editor is moved first, so that the handler finds it in its new place.
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// ---- TGridCells -----------------------------------------------------------------------------

std::string TGridCells::Get(int col, int row) const {
    auto r = rows_.find(row);
    if (r == rows_.end()) return {};
    auto c = r->second.find(col);
    return c == r->second.end() ? std::string() : c->second.Text;
}

void TGridCells::Set(int col, int row, const std::string& text) {
    if (text.empty()) {
        auto r = rows_.find(row);
        if (r == rows_.end()) return;
        auto c = r->second.find(col);
        if (c == r->second.end()) return;
        // Empty text removes the entry to keep the store sparse, unless an object is attached,
        // which must outlive the text.
        if (!c->second.Object)
            r->second.erase(c);
        else
            c->second.Text.clear();
        return;
    }
    rows_[row][col].Text = text;
}

TObject* TGridCells::Object(int col, int row) const {
    auto r = rows_.find(row);
    if (r == rows_.end()) return nullptr;
    auto c = r->second.find(col);
    return c == r->second.end() ? nullptr : c->second.Object;
}

// Stores the pointer only; nothing here deletes the object, not even when ClearRow or ClearCol
// drops its entry.
void TGridCells::SetObject(int col, int row, TObject* object) {
    rows_[row][col].Object = object;
}

namespace {

// Moves the entry at `from` to `to` in a sparse map, shifting the keys between.
template <typename Map>
void MoveKey(Map& map, int from, int to) {
    if (from == to) return;
    Map moved;
    for (auto& [key, value] : map) {
        int k = key;
        if (k == from)
            k = to;
        else if (from < to && k > from && k <= to)
            --k;
        else if (from > to && k >= to && k < from)
            ++k;
        moved.emplace(k, std::move(value));
    }
    map.swap(moved);
}

}  // namespace

void TGridCells::MoveCol(int from, int to) {
    for (auto& [row, cells] : rows_) MoveKey(cells, from, to);
}

void TGridCells::MoveRow(int from, int to) {
    MoveKey(rows_, from, to);
}

void TGridCells::ClearRow(int row) {
    rows_.erase(row);
}

void TGridCells::ClearCol(int col) {
    for (auto& [row, cells] : rows_) cells.erase(col);
}

// ---- TStringGridStrings ---------------------------------------------------------------------

int TStringGridStrings::Count() const {
    // A row has as many strings as the grid has columns, and the other way round; fixed cells
    // count too.
    return isRow_ ? grid_->ColCount() : grid_->RowCount();
}

std::string TStringGridStrings::Strings(int index) const {
    // index_ is the row or column shown, index runs along it. The texts are read from the grid and
    // not copied here.
    return isRow_ ? grid_->Cells(index, index_) : grid_->Cells(index_, index);
}

void TStringGridStrings::SetStrings(int index, const std::string& text) {
    if (isRow_)
        grid_->SetCells(index, index_, text);
    else
        grid_->SetCells(index_, index, text);
}

TObject* TStringGridStrings::Objects(int index) const {
    return isRow_ ? grid_->Objects(index, index_) : grid_->Objects(index_, index);
}

void TStringGridStrings::SetObjects(int index, TObject* object) {
    if (isRow_)
        grid_->SetObjects(index, index_, object);
    else
        grid_->SetObjects(index_, index, object);
}

// The number of strings is given by the grid's size, so single entries can be neither inserted nor
// deleted.
void TStringGridStrings::Insert(int, const std::string&) {
    throw EInvalidGridOperation("Grid index out of range");
}

void TStringGridStrings::Delete(int) {
    throw EInvalidGridOperation("Grid index out of range");
}

void TStringGridStrings::Clear() {
    // Blanks the texts one by one; attached objects stay.
    for (int i = 0; i < Count(); ++i) SetStrings(i, "");
}

// ---- TStringGrid ----------------------------------------------------------------------------

void TStringGrid::SetCells(int col, int row, const std::string& text) {
    if (cells_.Get(col, row) == text) return;
    cells_.Set(col, row, text);
    InvalidateCell(col, row);
    // If the cell is open in the editor, the editor is reloaded, which replaces what the user has
    // typed. Otherwise the old text would later be stored over the new one.
    if (editor_ && editor_->Visible() && col == Col() && row == Row() && inplaceCell_ == current_)
        editor_->UpdateContents();
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    // Colours come from the brush and font Paint has set. The handler runs afterwards and can draw
    // over the text.
    if (DefaultDrawing()) Canvas().TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    TDrawGrid::DrawCell(col, row, rect, state);
}

std::string TStringGrid::GetEditText(int col, int row) {
    // The handler starts from the stored text and can change what the editor shows without
    // changing the cell.
    std::string text = Cells(col, row);
    if (OnGetEditText) OnGetEditText(this, col, row, text);
    return text;
}

void TStringGrid::SetEditText(int col, int row, const std::string& text) {
    if (cells_.Get(col, row) != text) {
        // Writes to the store directly. SetCells could reload the editor, whose text is just being
        // stored. The handler below runs even when the text is unchanged.
        cells_.Set(col, row, text);
        InvalidateCell(col, row);
    }
    TDrawGrid::SetEditText(col, row, text);
}

void TStringGrid::ColumnMoved(int from, int to) {
    // The texts move before the handler is told, so that it reads the cells in their new order.
    cells_.MoveCol(from, to);
    TDrawGrid::ColumnMoved(from, to);
}

void TStringGrid::RowMoved(int from, int to) {
    cells_.MoveRow(from, to);
    TDrawGrid::RowMoved(from, to);
}

}  // namespace vcl
