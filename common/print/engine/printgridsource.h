#pragma once

// What the grid print engine reads of the grid it prints: the columns with their
// definitions, the number of data rows, the text of a cell, and where the grid lies on its
// form. Each grid kind the engine prints implements it.

#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

namespace common {

// How the cells of a printed column are formatted and whether they can be summed.
enum TFPDataType { fpString, fpDecimal, fpCurrency, fpOrder };
enum TPAlignment { paLeft, paRight, paCenter };

// One grid column as the engine takes it. A grid kind that keeps hidden columns as empty
// items gives them an empty caption and width 0.
struct TPrintColumn {
    std::string Caption;
    int Width = 0;  // screen pixels
    TPAlignment Alignment = paLeft;
    std::string Key;  // the column's name, or its index as decimal text
    TFPDataType DataType = fpString;
    int DataDec = 0;
};

class TPrintGridSource {
public:
    virtual ~TPrintGridSource() = default;

    // The columns printed on every column page after the first.
    virtual int FixedCols() const = 0;
    // One entry per item the engine builds, in order; entry i reads grid column
    // GridColumn(i).
    virtual std::vector<TPrintColumn> Columns() const = 0;
    virtual int GridColumn(int item) const { return item; }
    // The rows below the caption row(s).
    virtual int DataRowCount() const = 0;
    // The text of a data row (from 1) in a grid column; empty outside the grid.
    virtual std::string CellText(int gridColumn, int row) const = 0;
    // Font size of the grid in points (the engine scales column widths by its own).
    virtual int FontSize() const { return 9; }
    // The grid's rectangle on its form, in screen pixels.
    virtual vcl::TRect BoundsOnForm() const { return {}; }
    // False for a data grid on a closed or empty data set.
    virtual bool HasData() const { return true; }
    // A data grid filtered by a filter text prints all its records.
    virtual bool FilteredByText() const { return false; }
    // A data grid fetches the records its data set has not fetched yet, so that rows and
    // pages are counted right.
    virtual void FetchAllRecords() {}
    // Around a run: a data grid's controls stop following the cursor while rows are read.
    virtual void BeginRun() {}
    virtual void EndRun() {}
};

// A grid source over a table of texts the caller fills: the stand-in grid of programs that
// print a computed table, and of the tools.
class TPrintTable : public TPrintGridSource {
public:
    std::vector<TPrintColumn> Cols;
    std::vector<std::vector<std::string>> Rows;  // data rows, row 1 first
    int Fixed = 0;
    vcl::TRect Bounds;

    int FixedCols() const override { return Fixed; }
    std::vector<TPrintColumn> Columns() const override { return Cols; }
    int DataRowCount() const override { return static_cast<int>(Rows.size()); }
    std::string CellText(int gridColumn, int row) const override;
    vcl::TRect BoundsOnForm() const override { return Bounds; }
};

}  // namespace common
