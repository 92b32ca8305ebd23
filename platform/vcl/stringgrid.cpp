/*
 * Keeps the texts and objects of a grid's cells in nested sparse maps, row first and then column,
 * and connects that store to drawing, editing and moving. Writes from the program pass through
 * SetCells and those of the editor through SetEditText; both compare with the stored text first
 * and invalidate only a cell that changed. Row and column lists hold no texts: they turn an index
 * into a cell position and call the grid. Lookups share one remembered row pointer, which must be
 * dropped whenever row nodes are destroyed.
 */
#include "platform/vcl/stringgrid.h"

#include <algorithm>

#include "platform/vcl/canvas.h"
#include "platform/vcl/controls_qt.h"

namespace vcl {

// ---- TGridCells -----------------------------------------------------------------------------

const TGridCells::Row* TGridCells::FindRow(int row) const {
    // The pointer test comes first because key starts at 0: without it, row 0 would count as
    // remembered before any search. A miss is not remembered, so a row created later is still
    // found.
    if (last_.row && last_.key == row) return last_.row;
    auto r = rows_.find(row);
    if (r == rows_.end()) return nullptr;
    last_.key = row;
    last_.row = &r->second;
    return last_.row;
}

std::string TGridCells::Get(int col, int row) const {
    const Row* r = FindRow(row);
    if (!r) return {};
    auto c = r->find(col);
    return c == r->end() ? std::string() : c->second.Text;
}

// An empty text is stored as absence: the cell is erased unless it carries an object, in which
// case only its text is cleared. The row stays even when its last cell goes, which keeps last_
// valid.
void TGridCells::Set(int col, int row, const std::string& text) {
    if (text.empty()) {
        auto r = rows_.find(row);
        if (r == rows_.end()) return;
        auto c = r->second.find(col);
        if (c == r->second.end()) return;
        if (!c->second.Object)
            r->second.erase(c);
        else
            c->second.Text.clear();
        return;
    }
    // A grid is filled row by row: the row written or read last is found without a search.
    Row* r;
    if (last_.row && last_.key == row) {
        r = const_cast<Row*>(last_.row);  // a row of rows_, which is not const here
    } else {
        r = &rows_[row];
        last_.key = row;
        last_.row = r;
    }
    (*r)[col].Text = text;
}

TObject* TGridCells::Object(int col, int row) const {
    const Row* r = FindRow(row);
    if (!r) return nullptr;
    auto c = r->find(col);
    return c == r->end() ? nullptr : c->second.Object;
}

void TGridCells::SetObject(int col, int row, TObject* object) {
    // Creates the row and cell if missing, so an object can sit in a cell without text. Inserting
    // into a std::map moves no other row, so last_ needs no reset.
    rows_[row][col].Object = object;
}

namespace {

// Moves the entry at `from` to `to` in a sparse map, shifting the keys between.
template <typename Map>
void MoveKey(Map& map, int from, int to) {
    if (from == to) return;
    Map moved;
    // With from 1 and to 3, key 1 becomes 3, 2 becomes 1 and 3 becomes 2; with from 3 and to 1, 3
    // becomes 1, 1 becomes 2 and 2 becomes 3. Keys outside the range stay, so no two entries
    // collide.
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
    // Only the contents of each row are swapped; the Row objects keep their addresses, so last_
    // survives.
    for (auto& [row, cells] : rows_) MoveKey(cells, from, to);
}

void TGridCells::MoveRow(int from, int to) {
    MoveKey(rows_, from, to);
    // MoveKey built new map nodes and destroyed the old ones, so the remembered pointer would
    // dangle.
    last_.row = nullptr;
}

void TGridCells::ClearRow(int row) {
    rows_.erase(row);
    last_.row = nullptr;
}

void TGridCells::ClearCol(int col) {
    for (auto& [row, cells] : rows_) cells.erase(col);
}

// ---- TStringGridStrings ---------------------------------------------------------------------

int TStringGridStrings::Count() const {
    return isRow_ ? grid_->ColCount() : grid_->RowCount();
}

std::string TStringGridStrings::Strings(int index) const {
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

void TStringGridStrings::Insert(int, const std::string&) {
    throw EInvalidGridOperation("Grid index out of range");
}

void TStringGridStrings::Delete(int) {
    throw EInvalidGridOperation("Grid index out of range");
}

void TStringGridStrings::Clear() {
    // Count stays the same throughout, since only texts are emptied; objects attached to the cells
    // remain.
    for (int i = 0; i < Count(); ++i) SetStrings(i, "");
}

// ---- TStringGrid ----------------------------------------------------------------------------

void TStringGrid::SetCells(int col, int row, const std::string& text) {
    if (cells_.Get(col, row) == text) return;
    cells_.Set(col, row, text);
    InvalidateCell(col, row);
    // The editor is refreshed only while it is visible and the written cell is the current one; a
    // write to another cell leaves it alone.
    if (editor_ && editor_->Visible() && col == Col() && row == Row() && inplaceCell_ == current_)
        editor_->UpdateContents();
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (DefaultDrawing()) Canvas().TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    TDrawGrid::DrawCell(col, row, rect, state);
}

std::string TStringGrid::GetEditText(int col, int row) {
    std::string text = Cells(col, row);
    // The handler gets a local copy, so what it does to that string affects the returned text and
    // not the stored cell.
    if (OnGetEditText) OnGetEditText(this, col, row, text);
    return text;
}

void TStringGrid::SetEditText(int col, int row, const std::string& text) {
    if (cells_.Get(col, row) != text) {
        // Writes to the store directly rather than through SetCells, so text coming from the
        // editor does not trigger UpdateContents on it. The inherited method below runs even when
        // the text is unchanged.
        cells_.Set(col, row, text);
        InvalidateCell(col, row);
    }
    TDrawGrid::SetEditText(col, row, text);
}

void TStringGrid::ColumnMoved(int from, int to) {
    cells_.MoveCol(from, to);
    TDrawGrid::ColumnMoved(from, to);
}

void TStringGrid::RowMoved(int from, int to) {
    cells_.MoveRow(from, to);
    TDrawGrid::RowMoved(from, to);
}

}  // namespace vcl
