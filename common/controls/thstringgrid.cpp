/*
 * Keeps a text for each cell of a drawn grid and gives access to it by position or by column name.
 * Callers write through SetCells, which repaints the cell and refreshes an open editor, while
 * typing arrives through SetEditText. Moving a column or row moves the stored texts first and then
 * lets the base class follow. Painting is not purely reading: DrawCellText brings number cells to
 * their column's decimals and stores the result back.
 */
#include "common/controls/thstringgrid.h"

#include <cmath>

#include "common/controls/gridnumbers.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/canvas.h"

namespace common {

TTHStringGrid::TTHStringGrid(vcl::TComponent* owner) : TTHDrawGrid(owner) {
    EnsureColumnDefinitions();
    SetColumnsManaged(0);
}

void TTHStringGrid::SetCells(int col, int row, const std::string& text) {
    if (cells_.Get(col, row) == text) return;
    cells_.Set(col, row, text);
    InvalidateCell(col, row);
    // An editor open on this very cell would otherwise go on showing the old text.
    if (editor_ && editor_->Visible() && col == Col() && row == Row() && inplaceCell_ == current_)
        editor_->UpdateContents();
}

// Row 0 keeps its own height. The heights are stored one by one and the grid is told once at the
// end.
void TTHStringGrid::SetRowsHeight(int height) {
    if (height == rowsHeight_) return;
    rowsHeight_ = height;
    for (int row = 1; row < RowCount(); ++row) StoreRowHeight(row, height);
    RowHeightsChanged();
    Invalidate();
}

// Gives -1 for row 0 and for a name without a column inside the grid; the by-name methods turn
// that into false.
int TTHStringGrid::CellColumn(int row, const std::string& name) const {
    if (row < 1 || row > RowCount()) return -1;
    int col = ColumnIndexByName(name);
    return col >= 0 && col < ColCount() ? col : -1;
}

bool TTHStringGrid::SetCellByName(int row, const std::string& name, const std::string& text) {
    int col = CellColumn(row, name);
    if (col < 0) return false;
    SetCells(col, row, text);
    return true;
}

bool TTHStringGrid::GetCellByName(int row, const std::string& name, std::string& text) const {
    text.clear();
    int col = CellColumn(row, name);
    if (col < 0) return false;
    text = Cells(col, row);
    return true;
}

bool TTHStringGrid::SetCellFloatByName(int row, const std::string& name, double value) {
    int col = CellColumn(row, name);
    if (col < 0) return false;
    const TGridCol* def = GridCols().Items(col);
    // Pads to the column's width: 3.5 with width 8 and two decimals is stored as "3.50" behind
    // four spaces.
    SetCells(col, row, base::Format("%*.*f", def->DataWidth(), def->DataDec(), value));
    return true;
}

// False means there is no such cell; an empty cell gives true with value 0.
bool TTHStringGrid::GetCellFloatByName(int row, const std::string& name, double& value) const {
    value = 0;
    int col = CellColumn(row, name);
    if (col < 0) return false;
    std::string text = Cells(col, row);
    NormalizeNumberText(col, text);
    text = std::string(base::Trim(text));
    if (text.empty()) return true;
    int decimals = GridCols().Items(col)->DataDec();
    // Going through text rounds to the column's decimals, so 1.239 with two decimals comes back as
    // 1.24.
    value = ReadNumber(base::Format("%.*f", decimals, ReadNumber(text)));
    return true;
}

// The handler may refuse. The row is added at the bottom and then moved up: with 5 rows, inserting
// at 2 makes row 5 and moves it to 2. Row 0, a negative row or one past the end leaves the new row
// at the bottom.
bool TTHStringGrid::InsertRow(int row) {
    bool can = true;
    if (OnRowAdding) OnRowAdding(this, row, can);
    if (!can) return false;
    SetRowCount(RowCount() + 1);
    SetRowHeights(RowCount() - 1, rowsHeight_);
    if (row > 0 && row < RowCount() - 1) {
        MoveRow(RowCount() - 1, row);
        MoveCurrent(Col(), row, true, true);
    } else {
        MoveCurrent(Col(), RowCount() - 1, true, true);
    }
    return true;
}

// The texts are cleared before the count is looked at, so in a grid of two rows or fewer the row
// is emptied but stays, and the result is false.
bool TTHStringGrid::DeleteRow(int row) {
    bool can = true;
    if (OnRowDeleting) OnRowDeleting(this, row, can);
    if (!can || row < 0 || row >= RowCount()) return false;
    for (int col = 0; col < ColCount(); ++col) SetCells(col, row, "");
    if (RowCount() <= 2) return false;
    // The current cell leaves the row before it goes: to the next row, or from the last row to the
    // one above, unless that one is fixed.
    if (row == Row()) {
        int target = row == RowCount() - 1 ? row - 1 : row + 1;
        if (target >= FixedRows()) MoveCurrent(Col(), target, true, true);
    }
    // Only the bottom row can be dropped by lowering the count, so the emptied row is moved there
    // first.
    if (row != RowCount() - 1) MoveRow(row, RowCount() - 1);
    SetRowCount(RowCount() - 1);
    return true;
}

// A row can carry its own colour as text in the column named "TColor". Without that column, or
// with a blank or unreadable text, the grid's colour holds.
vcl::TColor TTHStringGrid::GetRowColor(int row) {
    vcl::TColor color = Color();
    int col = ColumnIndexByName("TColor");
    if (col < 0) return color;
    std::string text(base::Trim(Cells(col, row)));
    if (text.empty()) return color;
    try {
        return vcl::StringToColor(text);
    } catch (const base::EConvertError&) {
        return color;
    }
}

std::string TTHStringGrid::GetEditText(int col, int row) {
    std::string text = Cells(col, row);
    if (OnGetEditText) OnGetEditText(this, col, row, text);
    return text;
}

void TTHStringGrid::SetEditText(int col, int row, const std::string& text) {
    // Writes to the store directly, since SetCells would push the text back into the editor being
    // typed in.
    if (cells_.Get(col, row) != text) {
        cells_.Set(col, row, text);
        InvalidateCell(col, row);
    }
    TTHDrawGrid::SetEditText(col, row, text);
}

void TTHStringGrid::ColumnMoved(int from, int to) {
    cells_.MoveCol(from, to);
    TTHDrawGrid::ColumnMoved(from, to);
}

void TTHStringGrid::RowMoved(int from, int to) {
    cells_.MoveRow(from, to);
    TTHDrawGrid::RowMoved(from, to);
}

void TTHStringGrid::DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) {
    // With fixed rows, nothing is painted here for row 0.
    if (row == 0 && FixedRows() > 0) return;
    if (DefaultDrawing()) DrawCellText(col, row, rect);
    TTHDrawGrid::DrawCell(col, row, rect, state);
}

void TTHStringGrid::DrawCellText(int col, int row, const vcl::TRect& rect) {
    vcl::TCanvas& canvas = Canvas();
    TGridCol* def = ColDef(col);
    std::string s = Cells(col, row);
    TTHDataTypePro type = def ? def->DataTypePro() : dpString;
    // A cell painted before holds its normal text already; it is shown without reading it.
    bool normal = def && IsNumberType(type) && IsNormalNumber(s, def->DataDec());
    if (normal) {
        if (col == Col() && row == Row()) def->SetCurValue(s);
    } else if (def && IsNumberType(type)) {
        NormalizeNumberText(col, s);
        if (!base::Trim(s).empty()) {
            double value = 0;
            // A lone "-" or unreadable text counts as 0, and zero is stored and shown as an empty
            // cell. With two decimals "3.456" becomes "3.46".
            if (std::string(base::Trim(s)) != "-" &&
                !base::TryStrToFloat(std::string(base::Trim(s)), value))
                value = 0;
            s = base::Format("%.*f", def->DataDec(), value);
            if (ReadNumber(s) == 0) s.clear();
        }
        // Stored without SetCells, which would invalidate the cell again in the middle of its
        // painting.
        if (s != Cells(col, row)) cells_.Set(col, row, s);
        if (col == Col() && row == Row()) def->SetCurValue(s);
    }
    // From here on only the painted text changes; row numbers and thousands separators never reach
    // the stored cell.
    if (type == dpOrderNo) s = std::to_string(row);
    if (type == dpCurrency && !s.empty()) {
        if (normal || IsNormalNumber(s, def->DataDec())) {
            s = WithThousands(s);
        } else {
            double value = 0;
            base::TryStrToFloat(s, value);
            s = FormatNumber(value, def->DataDec(), true);
        }
    }
    if (s.empty()) return;  // the background is all an empty cell shows
    vcl::TAlignment alignment = def ? def->Alignment() : vcl::taLeftJustify;
    int x = rect.Left + 2;
    if (alignment == vcl::taRightJustify)
        x = rect.Right - 2 - canvas.TextWidth(s);
    else if (alignment == vcl::taCenter)
        x = rect.Left + (rect.Width() - canvas.TextWidth(s)) / 2;
    // Only a column with AutoEnter that is not decimal gets two lines.
    if (!def || !def->AutoEnter() || type == dpDecimal) {
        int textHeight = CellTextHeight() > 0 ? CellTextHeight() : canvas.TextHeight("Wg");
        int y = rect.Top + 2 + (RowsHeight() - textHeight) / 2;
        // The cell's background is filled already; the text goes on it.
        canvas.Brush().SetStyle(vcl::bsClear);
        canvas.TextRect(rect, x, y, s);
        // The solid brush is put back for whatever is painted next.
        canvas.Brush().SetStyle(vcl::bsSolid);
        return;
    }
    // Two lines: as many characters as fit the cell's width on the first (a double-byte
    // character takes two places), the rest, or what follows a line feed, on the second.
    int charWidth = std::max(canvas.TextWidth("3"), 1);
    // A cell 70 wide with digits 7 wide has 9 places, enough for four double-byte characters and
    // one narrow one.
    int fit = rect.Width() / charWidth - 1;
    std::size_t i = 0;
    int places = 0;
    std::size_t breakAt = s.size();
    while (i < s.size()) {
        if (s[i] == '\n') {
            breakAt = i;
            break;
        }
        // Steps over whole UTF-8 sequences, so the break never falls inside a character.
        std::size_t len = base::Utf8SequenceLength(static_cast<unsigned char>(s[i]));
        int width2 = len > 1 ? 2 : 1;
        if (places + width2 > fit) {
            breakAt = i;
            break;
        }
        places += width2;
        i += len;
    }
    std::string line1 = s.substr(0, breakAt), line2 = s.substr(breakAt);
    int h = canvas.TextHeight("Wg");
    int middle = rect.Top + rect.Height() / 2;
    // Each line is clipped to its half. In a cell 40 high from 0 with text 12 high, the first line
    // starts at 4 and the second at 21.
    canvas.TextRect(vcl::Rect(rect.Left, rect.Top, rect.Right, middle), rect.Left + 1,
                    rect.Top + (middle - rect.Top - h) / 2, line1);
    canvas.TextRect(vcl::Rect(rect.Left, middle + 1, rect.Right, rect.Bottom), rect.Left + 1,
                    middle + 1, line2);
}

}  // namespace common
