#pragma once

// The grid kinds the print engine reads, each behind a TPrintGridSource: the class library's
// string grid and the typed string grid of the report forms. A data grid, the column-
// collection string grid and the payroll's pivot grid join when they are built.

#include <memory>
#include <vector>

#include "common/print/printgridsource.h"

namespace vcl {
class TComponent;
class TStringGrid;
class TControl;
}  // namespace vcl

namespace common {

class TTHStringGrid;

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

// The source for a grid component of a kind the engine reads; nullptr for any other.
std::unique_ptr<TPrintGridSource> MakeGridPrintSource(vcl::TComponent* grid);

}  // namespace common
