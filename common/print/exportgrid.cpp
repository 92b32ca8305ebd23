/*
 * Presents three kinds of string grid as one list of export columns plus cells addressed by column
 * and row. AllColumns finds out the grid's kind and gathers the column data, Columns filters that
 * list, and TableFields turns a filtered list into table field definitions. GridColumn keeps a
 * column's index in the grid through the filtering, and Cell expects that index, not a position in
 * the filtered list.
 */
#include "common/print/exportgrid.h"

#include <algorithm>
#include <limits>

#include "common/controls/gridcol.h"
#include "common/controls/thstringgrid.h"
#include "common/controls/wcolumn.h"
#include "common/controls/wstringgrid.h"
#include "common/print/dbffieldname.h"
#include "platform/base/strutils.h"
#include "platform/vcl/grids.h"

namespace common {

namespace {

// Compared exactly, letter case included; a column of this name never leaves Columns.
constexpr const char* kColLock = "ColLock";
// Floating-point fields take the widest number the table format allows.
constexpr int kFloatLength = 20;
constexpr int kTextLength = 100;

}  // namespace

TExportGrid::TExportGrid(vcl::TComponent* grid) : grid_(grid) {}

// The first cast that succeeds decides where captions and widths come from. A null grid or one of
// another kind gives an empty list.
std::vector<TExportColumn> TExportGrid::AllColumns() const {
    std::vector<TExportColumn> columns;
    if (auto* typed = dynamic_cast<TTHStringGrid*>(grid_)) {
        const TGridCols& defs = typed->GridCols();
        // Definitions and grid columns can differ in number; stopping at the smaller keeps both
        // indexes valid.
        for (int c = 0; c < std::min(defs.Count(), typed->ColCount()); ++c) {
            const TGridCol* def = defs.Items(c);
            TExportColumn column;
            column.GridColumn = c;
            column.Header = def->Caption();
            column.Width = def->Width();
            column.ColLock = def->ColName() == kColLock;
            column.Numeric = IsNumberType(def->DataTypePro());
            column.DataDec = def->DataDec();
            column.FieldName = DbfFieldNameFromCaption(base::Trim(def->ColName()));
            columns.push_back(column);
        }
    } else if (auto* wgrid = dynamic_cast<TWStringgrid*>(grid_)) {
        for (int c = 0; c < std::min(wgrid->Columns().Count(), wgrid->ColCount()); ++c) {
            TWColumn* col = wgrid->Columns().GetColumn(c);
            TExportColumn column;
            column.GridColumn = c;
            column.Header = col->Title().Caption();
            column.Width = col->Width();
            column.ColLock = col->ColName() == kColLock;
            // The field name comes from the header cell in row 0, while Header comes from the
            // column's title.
            column.FieldName = DbfFieldNameFromCaption(base::Trim(wgrid->Cells(c, 0)));
            columns.push_back(column);
        }
    } else if (auto* plain = dynamic_cast<vcl::TStringGrid*>(grid_)) {
        for (int c = 0; c < plain->ColCount(); ++c) {
            TExportColumn column;
            column.GridColumn = c;
            column.Header = plain->Cells(c, 0);
            // A plain grid's columns carry the largest width, so an ordinary minWidth in Columns
            // drops none of them.
            column.Width = std::numeric_limits<int>::max();
            column.FieldName = DbfFieldNameFromCaption(base::Trim(column.Header));
            columns.push_back(column);
        }
    }
    return columns;
}

std::vector<TExportColumn> TExportGrid::Columns(int minWidth) const {
    std::vector<TExportColumn> columns = AllColumns();
    // The limit itself is dropped too: with minWidth 2 a column of width 2 goes and one of width 3
    // stays.
    std::erase_if(columns,
                  [&](const TExportColumn& c) { return c.Width <= minWidth || c.ColLock; });
    return columns;
}

// The result runs parallel to `columns`, so field i describes columns[i]. A column without a
// usable name is called after its grid index, for example "Col4", before the names are made
// unique.
std::vector<bde::DbfField> TExportGrid::TableFields(const std::vector<TExportColumn>& columns) {
    std::vector<std::string> names;
    for (const TExportColumn& c : columns)
        names.push_back(c.FieldName.empty() ? "Col" + std::to_string(c.GridColumn) : c.FieldName);
    const std::vector<std::string> unique = UniqueDbfFieldNames(names);
    std::vector<bde::DbfField> fields;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TExportColumn& c = columns[i];
        // Decimals are held to 0..18, which leaves two of the 20 places for the point and a digit
        // before it: a DataDec of 25 becomes 18.
        if (c.Numeric)
            fields.push_back({unique[i], bde::DbfType::Float, kFloatLength,
                              std::clamp(c.DataDec, 0, kFloatLength - 2)});
        else
            fields.push_back({unique[i], bde::DbfType::Character, kTextLength, 0});
    }
    return fields;
}

// Row 0 is the header and is not counted: a grid of 5 rows has 4 data rows, addressed as 1 to 4 in
// Cell.
int TExportGrid::RowCount() const {
    auto* grid = dynamic_cast<vcl::TCellAccess*>(grid_);
    return grid ? std::max(0, grid->RowCount() - 1) : 0;
}

// Columns outside the grid and rows past its end give an empty text.
std::string TExportGrid::Cell(int gridColumn, int row) const {
    auto* grid = dynamic_cast<vcl::TCellAccess*>(grid_);
    if (!grid || gridColumn < 0 || gridColumn >= grid->ColCount() || row >= grid->RowCount())
        return {};
    return grid->Cells(gridColumn, row);
}

}  // namespace common
