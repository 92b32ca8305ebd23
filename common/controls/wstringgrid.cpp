/*
 * Extends the string grid with per-column settings, read-only marks, row operations, sorting and
 * painted titles. SyncColumns keeps one TWColumn for each grid column, and drawing, key filtering
 * and mouse handling look it up through Column, which returns null out of range. KeyDown holds the
 * current key in lastKey_ while the base class moves the cell, so that SelectCell can pass over
 * read-only cells in that direction with FindEditable. DrawCell draws single cells; PaintTitles
 * then adds double titles, the pressed look, sort arrows and the lock mark on top.
 */
#include "common/controls/wstringgrid.h"

#include <algorithm>
#include <cmath>

#include "common/controls/thcustomgrid.h"
#include "common/controls/wgridinplaceedit.h"
#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/resbitmaps.h"

namespace common {

namespace {

// The key of one cell in cellMarks_. The comma keeps column 1, row 12 ("1,12") apart from column
// 11, row 2 ("11,2").
std::string CellMark(int col, int row) {
    return std::to_string(col) + "," + std::to_string(row);
}

// The number of a float or currency cell as the sort reads it: only the digits and the point
// count, a leading point gets a "0", nothing left reads as 0, and a "-" directly before a
// digit makes it negative.
double SortNumber(const std::string& text) {
    std::string kept;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') kept += c;
    if (kept.empty()) return 0;
    if (kept[0] == '.') kept = "0" + kept;
    double value = 0;
    if (!base::TryStrToFloat(kept, value)) {
        // More than one point makes the conversion fail, and the text is then cut before the
        // second: "1.2.3" has its second point at 3 and reads as 1.2.
        std::size_t second = kept.find('.', kept.find('.') + 1);
        base::TryStrToFloat(kept.substr(0, second), value);
    }
    // The sign may follow other characters: "$-12.5" gives -12.5, while in "- 5" a blank follows
    // the dash and the result stays 5.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '-' && text[i + 1] >= '0' && text[i + 1] <= '9') return -value;
    return value;
}

}  // namespace

TWStringgrid::TWStringgrid(vcl::TComponent* owner)
    : vcl::TStringGrid(owner), columns_(std::make_unique<TWGridColumns>(this)) {
    for (auto [bitmap, name] :
         {std::pair{&desc_, "DESC"}, {&asc_, "ASC"}, {&yes_, "YES"}, {&no_, "NO"}}) {
        *bitmap = std::make_unique<vcl::TBitmap>();
        vcl::LoadResourceBitmap(**bitmap, name);
    }
    // The base constructor set up its columns before columns_ existed, so the matching TWColumn
    // objects are made here.
    SyncColumns();
}

TWStringgrid::~TWStringgrid() {
    // Frees the columns while the grid they refer to is still whole. reset() makes columns_ null
    // first, so a Notification that arrives meanwhile returns early.
    columns_.reset();
}

TWColumn* TWStringgrid::Column(int col) const {
    return col >= 0 && col < columns_->Count() ? columns_->GetColumn(col) : nullptr;
}

void TWStringgrid::SyncColumns() {
    // While the flag is set, ColWidthsChanged ignores width changes; otherwise adding or deleting
    // columns could mark widths as assigned that nobody chose.
    syncingColumns_ = true;
    while (columns_->Count() < ColCount()) columns_->Add();
    while (columns_->Count() > ColCount()) columns_->Delete(columns_->Count() - 1);
    syncingColumns_ = false;
}

void TWStringgrid::SetColCount(int count) {
    vcl::TStringGrid::SetColCount(count);
    SyncColumns();
}

void TWStringgrid::SetDoubleTitle(bool on) {
    doubleTitle_ = on;
    Invalidate();
}

void TWStringgrid::SetTitleButtonSort(bool on) {
    titleButtonSort_ = on;
    // PaintTitles draws an arrow for any column with a sort state, whether or not the option is
    // on, so switching off resets them.
    if (!on)
        for (int i = 0; i < columns_->Count(); ++i) columns_->GetColumn(i)->ResetSortType();
    Invalidate();
}

void TWStringgrid::SetShowLock(bool on) {
    showLock_ = on;
    Invalidate();
}

// ---- Read-only marks ------------------------------------------------------------------------

void TWStringgrid::SetColReadOnly(int col) {
    colMarks_.insert(col);
}

void TWStringgrid::ClearColReadOnly(int col) {
    colMarks_.erase(col);
}

void TWStringgrid::SetRowReadOnly(int row) {
    rowMarks_.insert(row);
}

void TWStringgrid::ClearRowReadOnly(int row) {
    rowMarks_.erase(row);
}

bool TWStringgrid::IsCellReadOnly(int col, int row) const {
    // One mark is enough. Clearing the column's mark therefore does not make a cell editable that
    // is also marked by its row or on its own.
    return colMarks_.count(col) > 0 || rowMarks_.count(row) > 0 ||
           cellMarks_.IndexOf(CellMark(col, row)) >= 0;
}

void TWStringgrid::HideColumn(int col) {
    if (col < 0 || col >= ColCount() || IsColumnHidden(col)) return;
    // The width is kept for ShowColumn. The check above stops a second call from replacing it with
    // -1.
    hidden_[col] = ColWidths(col);
    // A hidden column is marked read-only too, which keeps GotoCell and SelectCell from making one
    // of its cells current.
    SetColReadOnly(col);
    SetColWidths(col, -1);
}

void TWStringgrid::ShowColumn(int col) {
    auto it = hidden_.find(col);
    if (it == hidden_.end()) return;
    // Copied before the erase, which invalidates the iterator.
    int width = it->second;
    hidden_.erase(it);
    ClearColReadOnly(col);
    SetColWidths(col, width);
}

// ---- Rows -----------------------------------------------------------------------------------

bool TWStringgrid::IsRowEmpty(int row) const {
    for (int col = 0; col < ColCount(); ++col)
        if (!Cells(col, row).empty()) return false;
    return true;
}

void TWStringgrid::InsertRows(int row, int n) {
    if (row < 0 || row >= RowCount() || n <= 0) return;
    vcl::TStringGrid::SetRowCount(RowCount() + n);
    // The new rows go below row, which itself stays. Copying runs from the bottom up so that no
    // row is overwritten before it is read: with 6 rows, row 2 and n 2, rows 7, 6 and 5 take 5, 4
    // and 3, and rows 3 and 4 are then blanked.
    for (int r = RowCount() - 1; r > row + n; --r)
        for (int col = 0; col < ColCount(); ++col) SetCells(col, r, Cells(col, r - n));
    for (int r = row + 1; r <= row + n && r < RowCount(); ++r)
        for (int col = 0; col < ColCount(); ++col) SetCells(col, r, "");
}

void TWStringgrid::DeleteRows(int row, int n) {
    // Fixed rows cannot be deleted, and a range that runs past the end is refused as a whole, not
    // shortened.
    if (row < FixedRows() || row >= RowCount() || n <= 0 || row + n > RowCount()) return;
    // Here the copying runs from the top down, because each row is filled from one further below.
    for (int r = row; r + n < RowCount(); ++r)
        for (int col = 0; col < ColCount(); ++col) SetCells(col, r, Cells(col, r + n));
    // The blanking matters when all rows go: with 1 fixed row, 4 rows in all and 3 deleted, the
    // count stops at 2 and the row that remains must be empty.
    for (int r = RowCount() - n; r < RowCount(); ++r)
        for (int col = 0; col < ColCount(); ++col) SetCells(col, r, "");
    // A string grid needs at least one row beyond its fixed rows.
    vcl::TStringGrid::SetRowCount(std::max(RowCount() - n, FixedRows() + 1));
}

void TWStringgrid::ClearRows() {
    for (int col = 0; col < ColCount(); ++col) Cols(col).Clear();
    vcl::TStringGrid::SetRowCount(FixedRows() + 1);
}

bool TWStringgrid::GotoCell(int col, int row) {
    if (col < FixedCols() || col >= ColCount() || row < FixedRows() || row >= RowCount() ||
        IsCellReadOnly(col, row))
        return false;
    // The cell becomes current first and scrolling follows. With 10 visible rows from row 1, going
    // to row 20 sets the top row to 20 - 10 + 1 = 11, so the target is the last visible row; a
    // target above the window gets one row of context over it.
    MoveCurrent(col, row, true, false);
    if (row > TopRow() + VisibleRowCount())
        SetTopRow(std::max(row - VisibleRowCount() + 1, FixedRows()));
    else if (row < TopRow())
        SetTopRow(std::max(row - 1, FixedRows()));
    return true;
}

void TWStringgrid::SortByColumn(int col, int timeCol, bool byKeyOrder, int decimals,
                                TColumnType type) {
    // timeCol is read just for ctDateTime and decimals just for ctFloat and ctCurrency; the other
    // types ignore them.
    if (col < 0 || col >= ColCount()) return;
    struct Row {
        std::vector<std::string> Cells;
        std::string Text;
        double Number = 0;
    };
    std::vector<Row> rows;
    // The keys are built before anything changes, so a cell that cannot be read leaves the
    // grid as it was.
    for (int r = FixedRows(); r < RowCount(); ++r) {
        Row row;
        // The whole row travels with its key, since the grid is emptied before it is refilled.
        for (int c = 0; c < ColCount(); ++c) row.Cells.push_back(Cells(c, r));
        std::string cell(base::Trim(Cells(col, r)));
        switch (type) {
            case ctString:
                // Text keys keep their outer blanks, while the other types read the trimmed cell.
                row.Text = Cells(col, r);
                break;
            case ctInteger:
                row.Number = cell.empty() ? 0 : base::StrToInt64(cell);
                break;
            case ctDate:
                row.Number = std::floor(base::StrToDate(cell));
                break;
            case ctTime:
                row.Number = base::StrToTime(cell);
                break;
            case ctDateTime:
                // A date counts in whole days and a time as a fraction of a day, so day 45000 at
                // noon gives 45000 + 0.5 = 45000.5. The floor removes a time part from the date
                // cell.
                row.Number = std::floor(base::StrToDate(cell)) +
                             base::StrToTime(std::string(base::Trim(Cells(timeCol, r))));
                break;
            case ctFloat:
            case ctCurrency: {
                double scale = std::pow(10.0, decimals);
                // Rounding makes values equal that look equal at this precision: with 2 decimals,
                // 1.234 becomes 123.4, then 123, then 1.23, and ties with 1.231.
                row.Number = std::round(SortNumber(cell) * scale) / scale;
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    auto less = [type](const Row& a, const Row& b) {
        if (type == ctString) return base::AnsiCompareText(a.Text, b.Text) < 0;
        return a.Number < b.Number;
    };
    std::stable_sort(rows.begin(), rows.end(), less);
    // Reversing the stable result also reverses ties, so in descending order rows with equal keys
    // come out opposite to their earlier order.
    if (!byKeyOrder) std::reverse(rows.begin(), rows.end());
    ClearRows();
    // Without data rows the count still keeps one blank row below the fixed ones.
    vcl::TStringGrid::SetRowCount(FixedRows() + std::max(static_cast<int>(rows.size()), 1));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < ColCount(); ++c)
            SetCells(c, FixedRows() + static_cast<int>(i), rows[i].Cells[c]);
    Invalidate();
}

// ---- Keys -----------------------------------------------------------------------------------

bool TWStringgrid::FindEditable(vcl::WORD key, int& col, int& row) const {
    // col and row come in as the first cell to try, so that cell itself can be the result. They
    // change only when the search succeeds.
    int first = FixedCols(), last = ColCount() - 1;
    int firstRow = FixedRows(), lastRow = RowCount() - 1;
    // The width test leaves out hidden columns, whose width is -1.
    auto editable = [this](int c, int r) { return !IsCellReadOnly(c, r) && ColWidths(c) > 0; };
    if (key == vcl::VK_RIGHT) {
        // The first row is searched from col on, later rows from the first unfixed column. Without
        // skipToNextRow_ the search ends with the starting row.
        for (int r = row; r <= (skipToNextRow_ ? lastRow : row); ++r)
            for (int c = r == row ? col : first; c <= last; ++c)
                if (editable(c, r)) {
                    col = c;
                    row = r;
                    return true;
                }
        return false;
    }
    if (key == vcl::VK_LEFT) {
        for (int r = row; r >= (skipToNextRow_ ? firstRow : row); --r)
            for (int c = r == row ? col : last; c >= first; --c)
                if (editable(c, r)) {
                    col = c;
                    row = r;
                    return true;
                }
        return false;
    }
    if (key == vcl::VK_DOWN || key == vcl::VK_UP) {
        int step = key == vcl::VK_DOWN ? 1 : -1;
        int end = skipToNextRow_ ? (step > 0 ? lastRow : firstRow) : row;
        // For up and down, each row is searched outwards from col in both directions, so the cell
        // moves sideways as little as possible.
        for (int r = row;; r += step) {
            int left = -1, right = -1;
            for (int c = col; c >= first; --c)
                if (editable(c, r)) {
                    left = c;
                    break;
                }
            for (int c = col; c <= last; ++c)
                if (editable(c, r)) {
                    right = c;
                    break;
                }
            if (left >= 0 || right >= 0) {
                // The nearer side wins and a tie goes right: from column 4, candidates 2 and 6
                // give 6, while 3 and 6 give 3.
                if (right >= 0 && (left < 0 || right - col <= col - left))
                    col = right;
                else
                    col = left;
                row = r;
                return true;
            }
            // Tested after the row was searched, so that the end row also gets its turn.
            if (r == end) return false;
        }
    }
    return false;
}

bool TWStringgrid::SelectCell(int& col, int& row) {
    // An editable target goes straight to the base class. A read-only one is refused, unless an
    // arrow key led here: then col and row are changed for the caller to the next editable cell in
    // that direction.
    if (!IsCellReadOnly(col, row)) return vcl::TStringGrid::SelectCell(col, row);
    bool arrow = lastKey_ == vcl::VK_RIGHT || lastKey_ == vcl::VK_LEFT || lastKey_ == vcl::VK_UP ||
                 lastKey_ == vcl::VK_DOWN;
    if (!arrow) return false;
    int c = col, r = row;
    if (!FindEditable(lastKey_, c, r)) return false;
    col = c;
    row = r;
    return vcl::TStringGrid::SelectCell(col, row);
}

void TWStringgrid::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    lastKey_ = key;
    // The reset sits in a destructor so that the early returns below and exceptions also clear
    // lastKey_. A key left behind would make a later mouse click on a read-only cell look like an
    // arrow move.
    struct ResetKey {
        vcl::WORD& key;
        ~ResetKey() { key = 0; }
    } reset{lastKey_};
    bool lastCol = Col() == ColCount() - 1, lastRow = Row() == RowCount() - 1;
    if (key == vcl::VK_TAB && !shift.Contains(vcl::ssAlt) && !shift.Contains(vcl::ssShift) &&
        lastCol && lastRow) {
        // Tab in the last cell adds a blank row. It must exist before the base class handles the
        // key below, so that the move has a next row to go to.
        vcl::TStringGrid::SetRowCount(RowCount() + 1);
        for (int c = 0; c < ColCount(); ++c) SetCells(c, RowCount() - 1, "");
        Fire(OnNewRow);
    }
    if (skipToNextRow_ && shift.Empty()) {
        // Right in the last column wraps to the first unfixed column of the next row, or to the
        // next editable cell from there on. SelectCell cannot do this, as it acts on a move
        // already under way.
        if (key == vcl::VK_RIGHT && lastCol && !lastRow) {
            int c = FixedCols(), r = Row() + 1;
            if (!IsCellReadOnly(c, r) || FindEditable(vcl::VK_RIGHT, c, r)) {
                // Calls the handler of TCustomControl and so bypasses the grid's own, which would
                // move the cell as well.
                vcl::TCustomControl::KeyDown(key, shift);
                MoveCurrent(c, r, true, true);
            }
            // The key is used up even when no editable cell was found, so the current cell then
            // stays where it is.
            key = 0;
            return;
        }
        if (key == vcl::VK_LEFT && Col() == FixedCols() && Row() > FixedRows()) {
            int c = ColCount() - 1, r = Row() - 1;
            if (!IsCellReadOnly(c, r) || FindEditable(vcl::VK_LEFT, c, r)) {
                vcl::TCustomControl::KeyDown(key, shift);
                MoveCurrent(c, r, true, true);
            }
            key = 0;
            return;
        }
    }
    if (key == vcl::VK_TAB && shift.Contains(vcl::ssShift)) shift.Exclude(vcl::ssShift);
    vcl::TStringGrid::KeyDown(key, shift);
}

bool TWStringgrid::NumericKeyAllowed(char key) const {
    TWColumn* column = Column(Col());
    if (!column) return true;
    TColumnType type = column->DataType();
    if (type != ctInteger && type != ctFloat && type != ctCurrency) return true;
    unsigned char c = static_cast<unsigned char>(key);
    if (c < 32) return true;
    // The rules are checked against the text being typed, not the stored cell. Without an editor
    // the text counts as empty.
    std::string text = editor_ ? editor_->Text() : std::string();
    int selStart = editor_ ? editor_->SelStart() : 0;
    int selLength = editor_ ? editor_->SelLength() : 0;
    if (key == '-') return text.find('-') == std::string::npos && selStart == 0;
    if (key == '.') {
        if (type == ctInteger) return false;
        return column->DataDec() <= 0 || text.find('.') == std::string::npos;
    }
    if (key >= '0' && key <= '9') {
        std::size_t point = text.find('.');
        // Full means that the allowed decimals are used up: with DataDec 1, "0.5" has 3 - 1 - 1 =
        // 1. A digit is then accepted just when it replaces selected text.
        bool full = column->DataDec() > 0 && point != std::string::npos &&
                    static_cast<int>(text.size() - point - 1) >= column->DataDec();
        return !(full && selLength == 0);
    }
    return false;
}

void TWStringgrid::KeyPress(char& key) {
    vcl::TStringGrid::KeyPress(key);
    // A key that the base class has already used up is 0 by now and must not cause a beep.
    if (key == 0) return;
    if (!NumericKeyAllowed(key)) {
        key = 0;
        vcl::MessageBeep(0);
    }
}

// ---- Mouse ----------------------------------------------------------------------------------

void TWStringgrid::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    vcl::TGridCoord cell = MouseCoord(x, y);
    // Kept for MouseUp, which compares the column of the press with that of the release, and for
    // drawing the pressed title.
    pressCell_ = cell;
    titlePressed_ = titleButton_ && FixedRows() > 0 && cell.Y == 0 && cell.X >= 0;
    if (button == vcl::mbLeft && shift.Contains(vcl::ssDouble) && cell.Y == 0 && cell.X >= 0 &&
        FixedRows() > 0) {
        if (showLock_ && cell.X < ColCount() - 1) {
            // A double click on a title fixes the columns up to and including it: column 2 gives 3
            // fixed columns. Column 0 switches instead, from one fixed column to none and
            // otherwise to one. The last column is left out because one column has to stay
            // scrollable.
            int fixed = cell.X + 1;
            if (cell.X == 0) fixed = FixedCols() == 1 ? 0 : 1;
            SetFixedCols(fixed);
        }
        if (OnTitleDblClick) OnTitleDblClick(this, cell.X);
        return;
    }
    vcl::TStringGrid::MouseDown(button, shift, x, y);
}

void TWStringgrid::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    // Read before the base class ends the mouse action and resets its state; otherwise the end of
    // a column resize would count as a title click.
    vcl::TGridState state = GridState();
    vcl::TStringGrid::MouseUp(button, shift, x, y);
    vcl::TGridCoord cell = MouseCoord(x, y);
    if (titlePressed_) {
        titlePressed_ = false;
        Invalidate();
    }
    if (cell.X < 0 || cell.Y < 0) return;
    TWColumn* column = Column(cell.X);
    if (button == vcl::mbLeft && cell.Y > 0 && column && column->ButtonStyle() == wbsCheckBox) {
        // Any text other than ValueTrue, an empty cell included, counts as off, so the first click
        // turns it on.
        bool on = Cells(cell.X, cell.Y) == column->ValueTrue();
        SetCells(cell.X, cell.Y, on ? column->ValueFalse() : column->ValueTrue());
    }
    if (OnCellClick) OnCellClick(this, cell.X, cell.Y);
    if (button == vcl::mbLeft && cell.Y == 0 && FixedRows() > 0 && cell.X == pressCell_.X &&
        state != vcl::gsColSizing && column) {
        // The first click gives wstDescend, and further clicks alternate. This just records the
        // state for the arrow; no rows are sorted here, and the handler below already sees the new
        // state.
        if (titleButtonSort_)
            column->SetSortType(column->SortType() == wstDescend ? wstAscend : wstDescend);
        if (OnTitleButtonClick) OnTitleButtonClick(this, cell.X);
    }
}

void TWStringgrid::ColumnMoved(int from, int to) {
    vcl::TStringGrid::ColumnMoved(from, to);
    // Moves the settings along with the cells, so that Column(i) goes on describing grid column i.
    if (from < columns_->Count() && to < columns_->Count()) columns_->Move(from, to);
}

void TWStringgrid::ColWidthsChanged() {
    vcl::TStringGrid::ColWidthsChanged();
    if (syncingColumns_ || !columns_ || ComponentState().Contains(vcl::csLoading)) return;
    for (int i = 0; i < columns_->Count() && i < ColCount(); ++i) {
        TWColumn* column = columns_->GetColumn(i);
        // Brings a width changed in the grid back to its column. Columns that already agree are
        // not marked as having an assigned width.
        if (ColWidths(i) != column->Width()) {
            column->width_ = ColWidths(i);
            column->widthAssigned_ = true;
        }
    }
}

void TWStringgrid::Notification(vcl::TComponent* component, vcl::TOperation operation) {
    vcl::TStringGrid::Notification(component, operation);
    if (operation != vcl::opRemove || !columns_) return;
    // One menu can serve several columns, so the loop does not stop at the first match; a pointer
    // left behind would dangle.
    for (int i = 0; i < columns_->Count(); ++i)
        if (static_cast<vcl::TComponent*>(columns_->GetColumn(i)->PopupMenu()) == component)
            columns_->GetColumn(i)->SetPopupMenu(nullptr);
}

vcl::TInplaceEdit* TWStringgrid::CreateEditor() {
    return new TWGridInplaceEdit(this);
}

// ---- Drawing --------------------------------------------------------------------------------

void TWStringgrid::DrawText(vcl::TCanvas& canvas, const vcl::TRect& rect, const std::string& text,
                            vcl::TAlignment alignment, bool fixed) {
    // The height comes from a fixed sample, so the vertical position does not depend on the text.
    int h = canvas.TextHeight("^_^");
    int w = canvas.TextWidth(text);
    int x = rect.Left + (fixed ? 2 : 1);
    if (alignment == vcl::taRightJustify)
        x = rect.Right - 3 - w;
    else if (alignment == vcl::taCenter)
        x = rect.Left + (rect.Width() - w) / 2;
    canvas.TextRect(rect, x, rect.Top + (rect.Height() - h) / 2, text);
}

void TWStringgrid::DrawCheckBox(vcl::TCanvas& canvas, const vcl::TRect& rect,
                                const std::string& text, TWColumn& column) {
    canvas.FillRect(rect);
    // Centres a box of 14 pixels: in a cell 64 wide and 24 high it starts 25 from the left and 5
    // from the top.
    int left = rect.Left + (rect.Width() - 14) / 2, top = rect.Top + (rect.Height() - 14) / 2;
    vcl::TRect box = vcl::Rect(left, top, left + 14, top + 14);
    canvas.Pen().SetColor(0x808080);
    canvas.MoveTo(box.Left, box.Bottom - 1);
    canvas.LineTo(box.Left, box.Top);
    canvas.LineTo(box.Right, box.Top);
    canvas.Pen().SetColor(vcl::clWhite);
    canvas.MoveTo(box.Right - 1, box.Top);
    canvas.LineTo(box.Right - 1, box.Bottom - 1);
    canvas.LineTo(box.Left, box.Bottom - 1);
    // Text that is neither of the two values leaves the box empty.
    if (text == column.ValueTrue())
        canvas.Draw(box.Left, box.Top - 3, *yes_);
    else if (text == column.ValueFalse())
        canvas.Draw(box.Left - 3, box.Top - 3, *no_);
}

void TWStringgrid::DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) {
    vcl::TCanvas& canvas = Canvas();
    // The column settings may still be incomplete during loading, so just the background is
    // filled.
    if (ComponentState().Contains(vcl::csLoading)) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(rect);
        return;
    }
    TWColumn* column = Column(col);
    bool fixed = state.Contains(vcl::gdFixed);
    // The first matching case sets the colours. A cell that is selected and also has the focus
    // gets the highlight only with goDrawFocusSelected or goRowSelect; otherwise it keeps its
    // column's colours.
    if (fixed) {
        canvas.Brush().SetColor(FixedColor());
    } else if (state.Contains(vcl::gdSelected) &&
               (!state.Contains(vcl::gdFocused) || Options().Contains(vcl::goDrawFocusSelected) ||
                Options().Contains(vcl::goRowSelect))) {
        canvas.Brush().SetColor(vcl::clHighlight);
        canvas.Font().SetColor(vcl::clHighlightText);
    } else if (column) {
        canvas.Font().Assign(column->Font());
        canvas.Brush().SetColor(column->Color());
    }
    vcl::TAlignment alignment = column ? column->Alignment() : vcl::taLeftJustify;
    // Runs after the default colours are set, so the handler can replace them. In a single title
    // row the title's own font and colour are applied later and take precedence.
    if (OnGetDrawValues) OnGetDrawValues(this, col, row, state, canvas.Brush(), canvas.Font());
    std::string text =
        row == 0 && column ? column->Title().Caption() : std::string(base::Trim(Cells(col, row)));
    // Formats for display and leaves the cell's text alone: with DataDec 2, "1234.5" is drawn as
    // 1234.50 for ctFloat and with thousands separators for ctCurrency. Text that is no number is
    // drawn as it stands.
    if (!fixed && column && !text.empty() && column->DataDec() > 0) {
        double value = 0;
        if ((column->DataType() == ctFloat || column->DataType() == ctCurrency) &&
            base::TryStrToFloat(text, value))
            text = base::Format(column->DataType() == ctCurrency ? "%.*n" : "%.*f",
                                column->DataDec(), value);
    }
    // With DoubleTitle, row 0 gets no text here, because PaintTitles draws those titles once the
    // cells are done.
    if (row > 0) {
        if (column && column->ButtonStyle() == wbsCheckBox && !fixed)
            DrawCheckBox(canvas, rect, text, *column);
        else
            DrawText(canvas, rect, text, alignment, fixed);
    } else if (!DoubleTitle()) {
        if (FixedRows() > 0 && column) {
            canvas.Font().Assign(column->Title().Font());
            canvas.Brush().SetColor(column->Title().Color());
            alignment = column->Title().Alignment();
        }
        DrawText(canvas, rect, text, alignment, fixed);
    }
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

void TWStringgrid::Paint() {
    // The cells come first, as a group heading spans several of them and would otherwise be
    // painted over.
    vcl::TStringGrid::Paint();
    PaintTitles(Canvas());
}

void TWStringgrid::PaintTitles(vcl::TCanvas& canvas) {
    if (FixedRows() == 0) return;
    auto group = [](const std::string& caption) {
        // The part before the first point names the group: "Address.City" belongs to "Address". A
        // caption without a point has no group.
        std::size_t dot = caption.find('.');
        return dot == std::string::npos ? std::string() : caption.substr(0, dot);
    };
    auto frame = [&canvas](const vcl::TRect& r) {
        canvas.Pen().SetColor(vcl::clWhite);
        canvas.MoveTo(r.Left, r.Bottom - 1);
        canvas.LineTo(r.Left, r.Top);
        canvas.LineTo(r.Right - 1, r.Top);
        canvas.Pen().SetColor(0x808080);
        canvas.LineTo(r.Right - 1, r.Bottom - 1);
        canvas.LineTo(r.Left, r.Bottom - 1);
    };
    // Fixed columns are on screen at all times, the others from LeftCol on; those between are
    // scrolled out.
    auto shown = [this](int col) { return col < FixedCols() || col >= LeftCol(); };
    if (DoubleTitle()) {
        for (int col = 0; col < ColCount(); ++col) {
            if (!shown(col)) continue;
            vcl::TRect r = CellRect(col, 0);
            TWColumn* column = Column(col);
            if (r.IsEmpty() || !column) continue;
            canvas.Brush().SetColor(column->Title().Color());
            canvas.Font().Assign(column->Title().Font());
            std::string caption = column->Title().Caption();
            std::string g = group(caption);
            int middle = r.Top + r.Height() / 2;
            vcl::TRect bottom = vcl::Rect(r.Left, middle, r.Right, r.Bottom);
            // A title without a group takes the full height, and a ";" splits it into an upper and
            // a lower line.
            if (g.empty()) {
                canvas.FillRect(r);
                frame(r);
                std::size_t semi = caption.find(';');
                if (semi == std::string::npos) {
                    DrawText(canvas, r, caption, vcl::taCenter, true);
                } else {
                    DrawText(canvas, vcl::Rect(r.Left, r.Top, r.Right, middle),
                             caption.substr(0, semi), vcl::taCenter, true);
                    DrawText(canvas, bottom, caption.substr(semi + 1), vcl::taCenter, true);
                }
                continue;
            }
            std::string sub = caption.substr(g.size() + 1);
            // Finds the nearest shown column on the left, since a heading has to be drawn again
            // from the first shown column when the group's start is scrolled out.
            int prev = col - 1;
            while (prev >= 0 && !shown(prev)) --prev;
            // With FixedCols 1, LeftCol 3 and columns 2 to 4 in one group, column 3 skips 2 and 1
            // and finds column 0. That is the last fixed column, so column 3 starts a new heading,
            // which runs to column 4.
            bool continues = prev >= 0 && Column(prev) &&
                             group(Column(prev)->Title().Caption()) == g && prev != FixedCols() - 1;
            if (!continues) {
                int last = col;
                // A heading does not run from the fixed columns into the scrolled ones, as their
                // neighbours on screen change.
                int limit = col < FixedCols() ? FixedCols() - 1 : ColCount() - 1;
                while (last + 1 <= limit && Column(last + 1) &&
                       group(Column(last + 1)->Title().Caption()) == g)
                    ++last;
                vcl::TRect lastRect = CellRect(last, 0);
                // A last column beyond the right edge has an empty rectangle, so the heading then
                // runs to the edge of the window.
                int right = lastRect.IsEmpty() ? ClientWidth() : lastRect.Right;
                vcl::TRect top = vcl::Rect(r.Left, r.Top, right, middle);
                canvas.FillRect(top);
                canvas.Pen().SetColor(vcl::clBlack);
                canvas.MoveTo(r.Left, middle);
                canvas.LineTo(right, middle);
                frame(top);
                DrawText(canvas, top, g, vcl::taCenter, true);
            }
            canvas.FillRect(bottom);
            frame(bottom);
            DrawText(canvas, bottom, sub, vcl::taCenter, true);
        }
    }
    // Comes after the double titles, whose frames would cover the pressed look. MouseUp clears the
    // flag and repaints.
    if (titlePressed_) {
        // A title pressed like a button: shadow at top and left, light at bottom and right.
        vcl::TRect r = CellRect(pressCell_.X, 0);
        if (!r.IsEmpty()) {
            canvas.Pen().SetColor(0x808080);
            canvas.MoveTo(r.Left, r.Bottom - 1);
            canvas.LineTo(r.Left, r.Top);
            canvas.LineTo(r.Right, r.Top);
            canvas.Pen().SetColor(vcl::clWhite);
            canvas.MoveTo(r.Right - 1, r.Top + 1);
            canvas.LineTo(r.Right - 1, r.Bottom - 1);
            canvas.LineTo(r.Left, r.Bottom - 1);
        }
    }
    // Arrows are drawn after all title backgrounds, which would otherwise hide them. Columns
    // without a sort state or outside the window get none.
    for (int col = 0; col < ColCount(); ++col) {
        TWColumn* column = Column(col);
        if (!column || !shown(col) || column->SortType() == wstNone) continue;
        vcl::TRect r = CellRect(col, 0);
        if (r.IsEmpty()) continue;
        canvas.Draw(r.Right - 14, r.Bottom - 12, column->SortType() == wstDescend ? *desc_ : *asc_);
    }
    if (showLock_ && FixedCols() > 0) {
        // The mark sits at the right edge of the last fixed column and so shows where the fixed
        // part ends.
        vcl::TRect r = CellRect(FixedCols() - 1, 0);
        if (!r.IsEmpty()) TTHCustomGrid::DrawLockMark(canvas, r.Right - 4, r.Top, vcl::clAqua);
    }
}

}  // namespace common
