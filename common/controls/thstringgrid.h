#pragma once

// The string grid of the report and entry forms: a text for every cell, addressed by row
// and ColName; numbers read and written through the column's width and decimals; number
// cells shown with the column's decimals and zero shown empty (painting writes the shown text
// back into the cell); row numbers in order-number columns; row colours from a column named
// "TColor"; two-line cells; rows inserted and deleted with the form's consent.

#include <functional>
#include <string>

#include "common/controls/thdrawgrid.h"

namespace common {

// The form may refuse a row being added or deleted by clearing canAddDel.
using TAddDelRowEvent = std::function<void(vcl::TObject* sender, int row, bool& canAddDel)>;

class TTHStringGrid : public TTHDrawGrid, public vcl::TCellAccess {
public:
    explicit TTHStringGrid(vcl::TComponent* owner);

    int ColCount() const override { return TTHDrawGrid::ColCount(); }
    int RowCount() const override { return TTHDrawGrid::RowCount(); }
    std::string Cells(int col, int row) const override { return cells_.Get(col, row); }
    // Repaints the cell and, for the current cell, reloads the editor.
    void SetCells(int col, int row, const std::string& text) override;
    vcl::TObject* Objects(int col, int row) const override { return cells_.Object(col, row); }
    void SetObjects(int col, int row, vcl::TObject* object) override {
        cells_.SetObject(col, row, object);
    }
    vcl::TStringGridStrings Rows(int row) { return vcl::TStringGridStrings(this, true, row); }
    vcl::TStringGridStrings Cols(int col) { return vcl::TStringGridStrings(this, false, col); }

    // The height of every data row.
    int RowsHeight() const { return rowsHeight_; }
    void SetRowsHeight(int height);
    // Stored with the form; the grid does not use it.
    const std::string& FileNameSaved() const { return fileNameSaved_; }
    void SetFileNameSaved(const std::string& name) { fileNameSaved_ = name; }

    // By row (1 to RowCount) and ColName; false for a row or name outside the grid.
    bool SetCellByName(int row, const std::string& name, const std::string& text);
    bool GetCellByName(int row, const std::string& name, std::string& text) const;
    // The value formatted "%*.*f" with the column's DataWidth and DataDec.
    bool SetCellFloatByName(int row, const std::string& name, double value);
    // The number of the cell, rounded to the column's decimals; 0 for a blank or no number.
    bool GetCellFloatByName(int row, const std::string& name, double& value) const;

    // Adds a row (at the end for row <= 0, else moved to that index) and makes it current.
    bool InsertRow(int row);
    // Deletes a row; the last data row stays, emptied, and gives false.
    bool DeleteRow(int row);

    TAddDelRowEvent OnRowAdding;
    TAddDelRowEvent OnRowDeleting;

protected:
    vcl::TColor GetRowColor(int row) override;
    void DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) override;
    std::string GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const std::string& text) override;
    void ColumnMoved(int from, int to) override;
    void RowMoved(int from, int to) override;
    // The default text drawing of one data cell.
    void DrawCellText(int col, int row, const vcl::TRect& rect);

private:
    // The column of a name when row and name are within the grid, else -1.
    int CellColumn(int row, const std::string& name) const;

    vcl::TGridCells cells_;
    int rowsHeight_ = 24;
    std::string fileNameSaved_;
};

}  // namespace common
