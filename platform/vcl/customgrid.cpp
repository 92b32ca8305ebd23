/*
 * Keeps a grid's sizes, current cell, selection anchor and scroll position consistent with one
 * another. Cell positions are not stored but summed from the width and height vectors: fixed cells
 * from index zero, scrollable ones from topLeft_. A setter or scroll event changes the fields
 * first, then the scroll bars are worked out again, because they alter the client area, and then a
 * repaint is requested. Cell changes pass through MoveCurrent, which asks SelectCell, and
 * MoveCurrentTo, which can scroll through ClampInView and MoveTopLeft. The in-place editor loads
 * its text from the grid's current cell and offers its keys to the grid before using them. The
 * vectors must hold one entry per column or row before the geometry methods run.
 */
#include "platform/vcl/customgrid.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdint>

#include "platform/base/gbk.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"

// The grid's editor, its sizes and geometry, the current cell and scrolling, and moving
// columns and rows; editing, keys and the mouse are in customgridinput.cpp, painting in
// customgridpaint.cpp.

namespace vcl {

namespace {

// Serves both as the thickness of the bars and as the strip ClientWidth and ClientHeight take off,
// so cells and bars meet without overlap.
constexpr int ScrollBarSize = 16;

// Marked noreturn so that callers can index the vectors straight after their range test.
[[noreturn]] void IndexOutOfRange() {
    throw EInvalidGridOperation("Grid index out of range");
}

}  // namespace

// ---- TInplaceEdit ---------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid* grid)
    : TCustomMaskEdit(grid, NewWidget<QLineEdit>()), grid_(grid) {
    // The cast holds because the constructor itself hands a QLineEdit to the base class.
    static_cast<QLineEdit*>(Widget())->setFrame(false);
    SetTabStop(false);
    SetVisibleFlag(false);
    Widget()->hide();
    SetCursor(crIBeam);
}

// The order matters. The old text is cleared before the mask changes, so the previous cell's text
// never meets the new cell's mask. startText_ is read back from the editor rather than taken from
// GetEditText, so it holds the text as the editor took it, and the modified flag is cleared last
// because SetText comes before it.
void TInplaceEdit::UpdateContents() {
    SetText("");
    SetEditMask(grid_->GetEditMask(grid_->Col(), grid_->Row()));
    SetText(grid_->GetEditText(grid_->Col(), grid_->Row()));
    SetMaxLength(grid_->GetEditLimit());
    startText_ = Text();
    SetModified(false);
}

void TInplaceEdit::Move(const TRect& rect) {
    if (rect.IsEmpty()) {
        Hide();
        return;
    }
    // Placed before it is shown, so that it does not appear at the previous cell first.
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    if (!Visible()) Show();
    // The editor takes the focus only from the grid itself; repositioning it while another control
    // is active leaves the focus there.
    if (grid_->Focused() && CanFocus()) SetFocus();
}

void TInplaceEdit::Hide() {
    if (!Visible()) return;
    // Must be read before SetVisible, since a hidden control no longer holds the focus.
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
            // These keys belong to the grid even while the editor has the focus. The key is zeroed
            // afterwards so that nothing handles it a second time.
            grid_->KeyDown(key, shift);
            key = 0;
            return;
        // Deleting and pasting change the cell: not where the grid forbids it.
        case VK_DELETE:
            if (!grid_->CanEditModify()) key = 0;
            break;
        case VK_INSERT:
            // Shift+Insert is the paste key; Insert with other modifiers, such as Ctrl+Insert for
            // copying, changes nothing in the cell and goes through.
            if (shift == TShiftState{ssShift} && !grid_->CanEditModify()) key = 0;
            break;
        default:
            break;
    }
    TCustomMaskEdit::KeyDown(key, shift);
}

// The grid sees the character first and may change or clear it through the reference; only what is
// left reaches the edit. keyFromEditor_ is set just for that call, and the catch block resets it
// so that an exception cannot leave it standing.
void TInplaceEdit::KeyPress(char& key) {
    grid_->keyFromEditor_ = true;
    try {
        grid_->KeyPress(key);
    } catch (...) {
        grid_->keyFromEditor_ = false;
        throw;
    }
    grid_->keyFromEditor_ = false;
    if (key == '\t' || key == 27) key = 0;
    // A character, Backspace, or the paste and cut keys change the cell.
    const auto c = static_cast<unsigned char>(key);
    // Codes 8, 22 and 24 are Backspace, Ctrl+V and Ctrl+X; Ctrl+C (3) fails the test and still
    // works in a read-only cell. The unsigned copy matters for GBK bytes: 0xB0 is -80 in a signed
    // char and would not count as 32 or more.
    if ((c == 8 || c == 22 || c == 24 || c >= 32) && !grid_->CanEditModify()) key = 0;
    if (key != 0) TCustomMaskEdit::KeyPress(key);
}

bool TInplaceEdit::WantsKey(WORD key, TShiftState shift) const {
    // Without goTabs the editor does not claim Tab, and this answer is final: the base class is
    // not asked.
    if (key == VK_TAB) return grid_->Options().Contains(goTabs);
    if (key == VK_RETURN || key == VK_ESCAPE) return true;
    return TCustomMaskEdit::WantsKey(key, shift);
}

// ---- TCustomGrid: sizes ---------------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
    hbar_ = new TScrollBar(this);
    hbar_->SetParent(this);
    hbar_->SetTabStop(false);
    vbar_ = new TScrollBar(this);
    vbar_->SetKind(sbVertical);
    vbar_->SetParent(this);
    vbar_->SetTabStop(false);
    hbar_->OnScroll = [this](TObject*, TScrollCode code, int& pos) {
        ScrollBarScrolled(hbar_, code, pos);
        // The position is overwritten with the column the grid really shows first, also when the
        // scroll was clamped or ignored. Bar positions count from the first scrollable column:
        // with one fixed column and column 3 first, the bar stands at 2.
        pos = topLeft_.X - fixedCols_;
    };
    vbar_->OnScroll = [this](TObject*, TScrollCode code, int& pos) {
        ScrollBarScrolled(vbar_, code, pos);
        pos = topLeft_.Y - fixedRows_;
    };
    timer_ = new TTimer(this);
    // The timer stays off at first; each tick, once it is enabled, runs one TimedScroll step.
    timer_->SetEnabled(false);
    timer_->SetInterval(60);
    timer_->OnTimer = [this](TObject*) { TimedScroll(); };
    // The geometry code indexes these vectors up to the counts, so they are filled before
    // SetBounds can lead to BoundsChanged and UpdateScrollBars.
    colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
    rowHeights_.assign(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
    tabStops_.assign(static_cast<std::size_t>(colCount_), true);
    SetTabStop(true);
    SetColor(clWindow);
    // Grid lines are not counted here: five columns of 64 give 320, while with their lines they
    // take 325, so the last column does not fit whole at the default size.
    SetBounds(0, 0, colCount_ * defaultColWidth_, rowCount_ * defaultRowHeight_);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::ChangeSize(int newColCount, int newRowCount) {
    // As the class library: a grid of more cells than this is refused before anything grows.
    constexpr std::int64_t MaxCellCount = 0x7FFFFFFF / 8;
    // Multiplied in 64 bits, because 100000 by 100000 would overflow an int before the comparison.
    // The test comes before the first change, so a refused size leaves the grid as it was.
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
    // The lower bound is the first scrollable index, or the last index when everything is fixed.
    // With 3 columns and 3 fixed, the bounds are 2 and 2; without the inner min they would be 3
    // and 2, and std::clamp needs a lower bound no greater than the upper one.
    auto clampCoord = [this](TGridCoord& c) {
        c.X = std::clamp(c.X, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
        c.Y = std::clamp(c.Y, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    };
    clampCoord(current_);
    clampCoord(anchor_);
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    topLeft_.X = std::clamp(topLeft_.X, fixedCols_, std::max(fixedCols_, maxTopLeft.X));
    topLeft_.Y = std::clamp(topLeft_.Y, fixedRows_, std::max(fixedRows_, maxTopLeft.Y));
    // Called once the new counts, cells and scroll position are in place, so an override sees the
    // new grid and gets the old counts as arguments.
    SizeChanged(oldCols, oldRows);
    UpdateScrollBars();
    InvalidateEditor();
    Invalidate();
}

void TCustomGrid::SetColCount(int count) {
    if (count == colCount_) return;
    if (count < 1) count = 1;
    // Shrinking gives up fixed columns rather than failing, so that one scrollable column remains:
    // with 3 fixed columns and a new count of 2, 1 stays fixed.
    if (fixedCols_ >= count) fixedCols_ = count - 1;
    ChangeSize(count, rowCount_);
}

void TCustomGrid::SetRowCount(int count) {
    if (count == rowCount_) return;
    if (count < 1) count = 1;
    if (fixedRows_ >= count) fixedRows_ = count - 1;
    ChangeSize(colCount_, count);
}

// Unlike SetColCount, this refuses a count that leaves no scrollable column. On success the cell,
// anchor and first shown column all jump to the new first scrollable column, without asking
// SelectCell; with row selection the anchor then goes to the last column so that the whole row
// stays selected.
void TCustomGrid::SetFixedCols(int count) {
    if (count == fixedCols_) return;
    if (count < 0 || count >= colCount_)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    fixedCols_ = count;
    current_.X = anchor_.X = topLeft_.X = count;
    if (options_.Contains(goRowSelect)) anchor_.X = colCount_ - 1;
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

// Overwrites widths that were set one by one. There is no early return for an equal value, so
// setting the current default again resets every column to it.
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

// Scroll bars and editor still follow through ColWidthsChanged; the repaint is left to the caller.
void TCustomGrid::StoreColWidth(int col, int width) {
    if (col < 0 || col >= colCount_) IndexOutOfRange();
    if (colWidths_[static_cast<std::size_t>(col)] == width) return;
    colWidths_[static_cast<std::size_t>(col)] = width;
    ColWidthsChanged();
}

// Stores the number alone: no scroll bar, editor or paint update follows, so a caller has to bring
// those up to date itself, for example through RowHeightsChanged.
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
    // Row selection rules out a permanently open editor, so the flag is dropped before the options
    // are stored and tested below.
    if (options.Contains(goRowSelect)) options.Exclude(goAlwaysShowEditor);
    options_ = options;
    if (!editorMode_) {
        if (options_.Contains(goAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor();
    } else if (!options_.Contains(goEditing) || options_.Contains(goRowSelect)) {
        // Editing turned off under an open editor: it closes rather than take more keys.
        HideEditor();
    }
    // Runs after options_ is stored, because MoveCurrentTo reads goRowSelect from it to stretch
    // the anchor to the last column.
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
    // The width depends on whether the other bar is showing, which is why UpdateScrollBars must
    // settle visibility before it places the bars.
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
    // A column takes its width plus one line. A width of -1 with a line of 1 takes no room at all,
    // while a width of 0 still takes the line; the max keeps smaller values from pulling later
    // columns back.
    for (int i = 0; i < fixedCols_; ++i) x += std::max(0, colWidths_[i] + gridLineWidth_);
    return x;
}

int TCustomGrid::FixedHeight() const {
    int y = 0;
    for (int i = 0; i < fixedRows_; ++i) y += std::max(0, rowHeights_[i] + gridLineWidth_);
    return y;
}

// Fixed columns are summed from zero and are not tested against the client width. A scrollable one
// starts after the fixed block and counts only from topLeft_.X: with 64-pixel columns, lines of 1,
// one fixed column and column 3 first, column 4 begins at 65 + 65 = 130. The sum stops once it
// passes the edge, so a far column in a wide grid costs little.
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

// The rectangle leaves out the grid line and is cut at the client edge, so a partly shown cell
// gives a smaller one. A cell scrolled away or without a positive size gives an empty one, which
// makes the editor hide.
TRect TCustomGrid::CellRect(int col, int row) const {
    int x = ColLeft(col), y = RowTop(row);
    if (x < 0 || y < 0) return {};
    int w = colWidths_[col], h = rowHeights_[row];
    if (w <= 0 || h <= 0) return {};
    return Rect(x, y, std::min(x + w, ClientWidth()), std::min(y + h, ClientHeight()));
}

// The line after a cell counts as part of that cell. With 64-pixel columns, lines of 1, one fixed
// column and column 1 first, x = 64 is column 0, x = 65 to 129 is column 1 and x = 130 is column
// 2. Columns that take no room are never hit, as the position does not advance. The two axes are
// searched separately, so one can be -1 while the other is valid.
TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
    TGridCoord c{-1, -1};
    auto find = [](int p, int fixedCount, int first, int count, int fixedExtent, int limit,
                   const std::vector<int>& sizes, int line) {
        if (p < 0 || p >= limit) return -1;
        int pos = 0;
        if (p < fixedExtent) {
            for (int i = 0; i < fixedCount; ++i) {
                pos += std::max(0, sizes[i] + line);
                if (p < pos) return i;
            }
            return -1;
        }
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

int TCustomGrid::LastFullVisibleCol() const {
    int x = FixedWidth(), last = topLeft_.X - 1;
    for (int i = topLeft_.X; i < colCount_; ++i) {
        x += std::max(0, colWidths_[i] + gridLineWidth_);
        // The line after the last column may fall outside the view; only the column itself has to
        // fit. If not even the first one fits, the result is topLeft_.X - 1 and VisibleColCount
        // gives 0.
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
    return std::max(LastFullVisibleCol() - topLeft_.X + 1, 0);
}

int TCustomGrid::VisibleRowCount() const {
    return std::max(LastFullVisibleRow() - topLeft_.Y + 1, 0);
}

// Walks back from the last column, adding widths while they fit beside the fixed block. In a
// client width of 304 with five 64-pixel columns, lines of 1 and one fixed, the room is 239:
// columns 4, 3 and 2 need 194, column 1 would make it 259, so the result is 2.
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

TGridRect TCustomGrid::Selection() const {
    return {std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y),
            std::max(anchor_.X, current_.X), std::max(anchor_.Y, current_.Y)};
}

void TCustomGrid::SetSelection(const TGridRect& rect) {
    // The anchor takes the far corner and the current cell the near one. MoveCurrent is told to
    // leave the anchor alone, yet without goRangeSelect it still pulls it to the current cell, and
    // a single cell is selected.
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
            // For a first column of 64 pixels the line is at 64, so x from 62 to 66 grabs it.
            // Columns without a positive width are passed over, and where two lines are close the
            // lower index wins.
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

void TCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) IndexOutOfRange();
    // SelectCell takes both indices by reference and may redirect the move, so MoveCurrentTo
    // checks the range again. A refusal leaves cell and editor as they were.
    if (!SelectCell(col, row)) return;
    // The editor closes while current_ still names the cell it was opened on.
    if (!options_.Contains(goAlwaysShowEditor)) HideEditor();
    MoveCurrentTo(col, row, moveAnchor, show);
}

void TCustomGrid::MoveCurrentTo(int col, int row, bool moveAnchor, bool show) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) IndexOutOfRange();
    current_ = {col, row};
    // The anchor must be set before current_.X is forced below. In a five-column grid with one
    // fixed column and row selection, the anchor ends at column 4 and the current cell at column
    // 1, so Selection covers the whole scrollable row.
    if (moveAnchor || !options_.Contains(goRangeSelect)) {
        anchor_ = current_;
        if (options_.Contains(goRowSelect)) anchor_.X = colCount_ - 1;
    }
    if (options_.Contains(goRowSelect)) current_.X = fixedCols_;
    if (show) ClampInView();
    Invalidate();
    if (options_.Contains(goAlwaysShowEditor)) UpdateEditor();
}

// Scrolls no further than needed, and not at all along an axis where the current cell is fixed. A
// cell before the view becomes the first one shown; a cell past it becomes the last one that fits.
// Both axes are worked out first, so MoveTopLeft runs at most once.
void TCustomGrid::ClampInView() {
    TGridCoord left = topLeft_;
    if (current_.X >= fixedCols_) {
        if (current_.X < topLeft_.X) {
            left.X = current_.X;
        } else if (current_.X > LastFullVisibleCol()) {
            int room = ClientWidth() - FixedWidth();
            int x = current_.X;
            int used = std::max(0, colWidths_[x] + gridLineWidth_);
            // Adds earlier columns while they still fit. With a room of 239, 64-pixel columns,
            // lines of 1 and column 4 current, 129 and 194 fit and 259 does not, so column 2 comes
            // first. A column wider than the room is itself placed first.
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

// The indices are stored as given, so callers pass scrollable ones. The bars are updated before
// TopLeftChanged because they can change the client area that CellRect uses to place the editor.
void TCustomGrid::MoveTopLeft(int left, int top) {
    if (left == topLeft_.X && top == topLeft_.Y) return;
    topLeft_ = {left, top};
    UpdateScrollBars();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
    // When the current cell has scrolled out, the empty rectangle hides the editor but editorMode_
    // stays set, so it comes back when the cell does.
    if (editorMode_ && editor_) editor_->Move(CellRect(current_.X, current_.Y));
}

void TCustomGrid::UpdateScrollBars() {
    // Nothing to lay out until the constructor has made both bars.
    if (!hbar_ || !vbar_) return;
    // Whether a bar is needed depends on the room the other one leaves, so decide twice.
    for (int pass = 0; pass < 2; ++pass) {
        TGridCoord maxTopLeft = CalcMaxTopLeft();
        // A bar also stays while the grid is scrolled away from its start, even if all cells would
        // now fit, so that the user can scroll back.
        bool h = (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) &&
                 (maxTopLeft.X > fixedCols_ || topLeft_.X > fixedCols_);
        bool v = (scrollBars_ == ssVertical || scrollBars_ == ssBoth) &&
                 (maxTopLeft.Y > fixedRows_ || topLeft_.Y > fixedRows_);
        hbar_->SetVisible(h);
        vbar_->SetVisible(v);
    }
    // With a grid of 320 by 120 and both bars showing, this one lies at 0, 104 and is 304 wide,
    // and the other at 304, 0 and is 104 high, leaving the corner free.
    hbar_->SetBounds(0, Height() - ScrollBarSize, ClientWidth(), ScrollBarSize);
    vbar_->SetBounds(Width() - ScrollBarSize, 0, ScrollBarSize, ClientHeight());
    SyncScrollBars();
}

void TCustomGrid::SyncScrollBars() {
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    // While this is set, ScrollBarScrolled ignores events, so adjusting the bars cannot scroll the
    // grid in turn.
    syncingBars_ = true;
    // The range reaches at least the present position, since SetLeftCol can place the view beyond
    // the last column CalcMaxTopLeft gives.
    hbar_->SetParams(0, 0, std::max(maxTopLeft.X, topLeft_.X) - fixedCols_);
    hbar_->SetPosition(topLeft_.X - fixedCols_);
    hbar_->SetLargeChange(std::max(VisibleColCount(), 1));
    vbar_->SetParams(0, 0, std::max(maxTopLeft.Y, topLeft_.Y) - fixedRows_);
    vbar_->SetPosition(topLeft_.Y - fixedRows_);
    vbar_->SetLargeChange(std::max(VisibleRowCount(), 1));
    syncingBars_ = false;
}

void TCustomGrid::ScrollBarScrolled(TScrollBar* bar, int code, int position) {
    if (syncingBars_) return;
    bool horizontal = bar == hbar_;
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    int first = horizontal ? fixedCols_ : fixedRows_;
    int current = horizontal ? topLeft_.X : topLeft_.Y;
    // Never below first, which keeps the bounds of the clamp further down in order.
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
            // Without goThumbTracking the cells stay still while the thumb is dragged and move on
            // scPosition.
            if (!options_.Contains(goThumbTracking)) return;
            // Positions count from zero at the first scrollable cell: with one fixed column,
            // position 2 means column 3.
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
        // The index counts in the vector with the entry already taken out, which makes it the
        // final place. For colWidths_ of 10, 20, 30, 40, moving 1 to 3 gives 10, 30, 40, 20.
        v.insert(v.begin() + to, value);
    };
    move(colWidths_);
    move(tabStops_);
}

void TCustomGrid::ColumnMoveBookkeeping(int from, int to) {
    // Maps an old column index to its new one. Moving 1 to 3 sends 1 to 3, 2 to 1 and 3 to 2;
    // columns outside that span keep their index.
    auto follow = [from, to](int x) {
        if (x == from) return to;
        if (from < to && x > from && x <= to) return x - 1;
        if (from > to && x >= to && x < from) return x + 1;
        return x;
    };
    current_.X = follow(current_.X);
    anchor_.X = follow(anchor_.X);
    // A negative index means no cell is recorded for the editor and must not be mapped.
    if (inplaceCell_.X >= 0) inplaceCell_.X = follow(inplaceCell_.X);
    Invalidate();
    // The override is told once the cell and anchor have their new indices, and before the bars
    // and editor are laid out again.
    ColumnMoved(from, to);
    ColWidthsChanged();
    InvalidateEditor();
}

void TCustomGrid::MoveColumn(int from, int to) {
    if (from == to) return;
    if (from < 0 || to < 0 || from >= colCount_ || to >= colCount_) IndexOutOfRange();
    // The widths move first, because the bookkeeping lays out scroll bars and editor from them.
    MoveColumnEntries(from, to);
    ColumnMoveBookkeeping(from, to);
}

void TCustomGrid::MoveRow(int from, int to) {
    if (from == to) return;
    if (from < 0 || to < 0 || from >= rowCount_ || to >= rowCount_) IndexOutOfRange();
    int h = rowHeights_[static_cast<std::size_t>(from)];
    rowHeights_.erase(rowHeights_.begin() + from);
    rowHeights_.insert(rowHeights_.begin() + to, h);
    // The same mapping as for columns. Moving row 4 to 2 sends 4 to 2, 2 to 3 and 3 to 4, while
    // row 1 stays, so the current cell and the anchor remain on the rows they were on.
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

}  // namespace vcl
