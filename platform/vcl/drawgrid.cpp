/*
 * Hands each overridable step of the grid to the event for it, so a form can fill and steer the
 * grid without deriving a class. With no handler set, a cell stays undrawn, edit masks and edit
 * texts come back empty, and the remaining calls pass without effect.
 */
#include "platform/vcl/drawgrid.h"

#include <algorithm>

namespace vcl {

// ---- TDrawGrid ------------------------------------------------------------------------------

void TDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

bool TDrawGrid::SelectCell(int& col, int& row) {
    // Allowed unless a handler clears it, so a grid without a handler accepts the selection.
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
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

}  // namespace vcl
