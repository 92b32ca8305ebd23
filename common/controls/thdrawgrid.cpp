/*
 * Hands the grid core's drawing, selection, editing and moving calls to the form's event handlers,
 * and sets up editing for the column selected.
 */
#include "common/controls/thdrawgrid.h"

#include "common/controls/inplaceedit.h"

namespace common {

void TTHDrawGrid::DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) {
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

bool TTHDrawGrid::SelectCell(int& col, int& row) {
    // Tested before the handler runs, as OnSelectCell may change col; the definition below is then
    // that of the changed column.
    if (ColWidths(col) <= 0) return false;
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, col, row, can);
    if (TGridCol* def = ColDef(col)) {
        SetColumnEditing(!def->ReadOnly());
        auto* editor = static_cast<TInplaceEdit*>(InplaceEditor());
        // The input method is set only when its name differs, so moving between columns that share
        // one does not set it again.
        if (editor && editor->ImeName() != def->ImeName()) {
            editor->SetImeMode(def->ImeMode());
            editor->SetImeName(def->ImeName());
        }
    }
    return can;
}

std::string TTHDrawGrid::GetEditMask(int col, int row) {
    // The core's mask is the starting value, which the handler may replace or leave.
    std::string mask = TTHCustomGrid::GetEditMask(col, row);
    if (OnGetEditMask) OnGetEditMask(this, col, row, mask);
    return mask;
}

std::string TTHDrawGrid::GetEditText(int col, int row) {
    std::string text;
    if (OnGetEditText) OnGetEditText(this, col, row, text);
    return text;
}

void TTHDrawGrid::SetEditText(int col, int row, const std::string& text) {
    if (OnSetEditText) OnSetEditText(this, col, row, text);
}

void TTHDrawGrid::ColumnMoved(int from, int to) {
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void TTHDrawGrid::RowMoved(int from, int to) {
    if (OnRowMoved) OnRowMoved(this, from, to);
}

void TTHDrawGrid::TopLeftChanged() {
    TTHCustomGrid::TopLeftChanged();
    Fire(OnTopLeftChanged);
}

}  // namespace common
