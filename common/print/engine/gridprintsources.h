#pragma once

// The grid kinds the print engine reads, each behind a TPrintGridSource: the class library's
// string grid, the typed string grid of the report forms, the column string grid and the
// typed data grid.

#include <memory>
#include <vector>

#include "common/print/engine/printgridsource.h"

namespace vcl {
class TComponent;
class TStringGrid;
class TControl;
}  // namespace vcl

namespace common {

class TTHStringGrid;
class TTHDBGrid;
class TWStringgrid;

// The grid's rectangle in its form's coordinates.
vcl::TRect ControlBoundsOnForm(const vcl::TControl& control);

// Every grid column gives an item (a hidden one an empty item of width 0), captioned by its
// cell of row 0 and keyed by its index.
class TStringGridPrintSource : public TPrintGridSource {
public:
    explicit TStringGridPrintSource(vcl::TStringGrid& grid) : grid_(grid) {}
    int FixedCols() const override;
    std::vector<TPrintColumn> Columns() const override;
    int DataRowCount() const override;
    std::string CellText(int gridColumn, int row) const override;
    int FontSize() const override;
    vcl::TRect BoundsOnForm() const override;

private:
    vcl::TStringGrid& grid_;
};

// Typed columns: with no fixed row every column gives an item captioned by row 0; with fixed
// rows only the shown columns do, captioned and aligned by their definitions. The key is the
// definition's ColName; an order-number column prints the row number.
class TTHStringGridPrintSource : public TPrintGridSource {
public:
    explicit TTHStringGridPrintSource(TTHStringGrid& grid) : grid_(grid) {}
    int FixedCols() const override;
    std::vector<TPrintColumn> Columns() const override;
    int GridColumn(int item) const override;
    int DataRowCount() const override;
    std::string CellText(int gridColumn, int row) const override;
    int FontSize() const override;
    vcl::TRect BoundsOnForm() const override;

private:
    std::vector<int> GridColumns() const;
    TTHStringGrid& grid_;
};

// The column string grid: its shown columns, captioned by their titles and keyed by ColName;
// float columns print as decimals, currency columns with thousands separators.
class TWStringgridPrintSource : public TPrintGridSource {
public:
    explicit TWStringgridPrintSource(TWStringgrid& grid) : grid_(grid) {}
    int FixedCols() const override;
    std::vector<TPrintColumn> Columns() const override;
    int GridColumn(int item) const override;
    int DataRowCount() const override;
    std::string CellText(int gridColumn, int row) const override;
    int FontSize() const override;
    vcl::TRect BoundsOnForm() const override;

private:
    std::vector<int> GridColumns() const;
    TWStringgrid& grid_;
};

// The typed data grid: its shown columns, captioned by their titles; row n is record n of
// the data set, read by moving the cursor from where it is. A closed or empty data set has
// nothing to print; a filter text prints every record.
class TTHDBGridPrintSource : public TPrintGridSource {
public:
    explicit TTHDBGridPrintSource(TTHDBGrid& grid) : grid_(grid) {}
    int FixedCols() const override;
    std::vector<TPrintColumn> Columns() const override;
    int GridColumn(int item) const override;
    int DataRowCount() const override;
    std::string CellText(int gridColumn, int row) const override;
    int FontSize() const override;
    vcl::TRect BoundsOnForm() const override;
    bool HasData() const override;
    bool FilteredByText() const override;
    void FetchAllRecords() override;
    void BeginRun() override;
    void EndRun() override;

private:
    std::vector<int> GridColumns() const;
    TTHDBGrid& grid_;
};

// The source for a grid component of a kind the engine reads; nullptr for any other.
std::unique_ptr<TPrintGridSource> MakeGridPrintSource(vcl::TComponent* grid);

}  // namespace common
