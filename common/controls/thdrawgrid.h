#pragma once

// The owner-drawn grid of the family: the base grid with the class library's draw-grid
// events, and a cell selection that respects the column definitions (a hidden column cannot
// be selected, a read-only one turns editing off).

#include "common/controls/thcustomgrid.h"

namespace common {

class TTHDrawGrid : public TTHCustomGrid {
public:
    explicit TTHDrawGrid(vcl::TComponent* owner) : TTHCustomGrid(owner) {}

    vcl::TDrawCellEvent OnDrawCell;
    vcl::TGetEditEvent OnGetEditMask;
    vcl::TGetEditEvent OnGetEditText;
    vcl::TSetEditEvent OnSetEditText;
    vcl::TMovedEvent OnColumnMoved;
    vcl::TMovedEvent OnRowMoved;
    // May change the column and row of the move as well as refuse it.
    std::function<void(vcl::TObject* sender, int& col, int& row, bool& canSelect)> OnSelectCell;
    vcl::TNotifyEvent OnTopLeftChanged;

protected:
    void DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) override;
    bool SelectCell(int& col, int& row) override;
    std::string GetEditMask(int col, int row) override;
    std::string GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const std::string& text) override;
    void ColumnMoved(int from, int to) override;
    void RowMoved(int from, int to) override;
    void TopLeftChanged() override;
};

}  // namespace common
