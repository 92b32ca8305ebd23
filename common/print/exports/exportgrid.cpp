/*
 * Gives exports one view of a grid, whether its rows come from a data set or from string cells.
 * For a data grid the constructor copies the records into records_, and RowCount and Cell answer
 * from that copy; for the other grids they read the grid itself at each call. AllColumns describes
 * the columns, Columns and TableColumns narrow them down, and TableFields maps them to table
 * fields. Cell takes the grid's own column index, kept in GridColumn, so narrowing does not shift
 * the cells.
 */
#include "common/print/exports/exportgrid.h"

#include <algorithm>
#include <limits>

#include "common/controls/dbgridcolumn.h"
#include "common/controls/gridcol.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "common/controls/wcolumn.h"
#include "common/controls/wstringgrid.h"
#include "common/print/exports/dbffieldname.h"
#include "platform/base/strutils.h"
#include "platform/data/dataset.h"
#include "platform/data/fields.h"
#include "platform/vcl/grids.h"

namespace common {

namespace {

// Matched exactly, letter case included, against the column names of typed string grids and
// TWStringgrid.
constexpr const char* kColLock = "ColLock";
// Floating-point fields take the widest number the table format allows.
constexpr int kFloatLength = 20;
constexpr int kTextLength = 100;

}  // namespace

TExportGrid::TExportGrid(vcl::TComponent* grid) : grid_(grid) {
    auto* dbGrid = dynamic_cast<TTHDBGrid*>(grid);
    if (!dbGrid) return;
    // Set before the data set is checked, so a data grid without an active data set counts as one
    // with no rows rather than being read as a string grid.
    dataGrid_ = true;
    data::TDataSet* dataSet = dbGrid->DataSource() ? dbGrid->DataSource()->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active()) return;
    // The unfiltered list is used on purpose of indexing: each record holds one value per grid
    // column, so GridColumn can index it directly in Cell.
    const std::vector<TExportColumn> columns = AllColumns();
    // Keeps bound controls from following the cursor through the whole data set; EnableControls
    // after the loop must match it.
    dataSet->DisableControls();
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
        std::vector<std::string> record;
        // A column without a field still adds an empty text, which keeps later values at their
        // column's index.
        for (const TExportColumn& c : columns)
            record.push_back(c.Field ? c.Field->AsString() : std::string());
        records_.push_back(std::move(record));
    }
    dataSet->EnableControls();
}

namespace {

// The FoxPro field of a data set's field.
bde::DbfField TableField(const std::string& name, const data::TField& field) {
    // A width of 11 holds the longest 32-bit integer, "-2147483648". Types not listed here become
    // text.
    switch (field.DataType()) {
        case data::ftSmallint:
        case data::ftInteger:
        case data::ftWord:
            return {name, bde::DbfType::Numeric, 11, 0};
        case data::ftFloat:
            return {name, bde::DbfType::Float, kFloatLength, 4};
        case data::ftCurrency:
        case data::ftBCD:
            return {name, bde::DbfType::Numeric, kFloatLength, 4};
        case data::ftBoolean:
            return {name, bde::DbfType::Logical, 1, 0};
        case data::ftDate:
            return {name, bde::DbfType::Date, 8, 0};
        case data::ftMemo:
        case data::ftBlob:
            return {name, bde::DbfType::Memo, 10, 0};
        case data::ftDateTime:
            return {name, bde::DbfType::Character, 19, 0};
        default:
            // Holds the declared size to 1..254: a size of 0 becomes 1 and one of 300 becomes 254.
            return {name, bde::DbfType::Character, std::clamp(field.Size(), 1, 254), 0};
    }
}

}  // namespace

// Called by the constructor too, so it may rely on grid_ but not on records_. The first cast that
// succeeds decides the source; a grid of another kind or null gives an empty list.
std::vector<TExportColumn> TExportGrid::AllColumns() const {
    std::vector<TExportColumn> columns;
    if (auto* dbGrid = dynamic_cast<TTHDBGrid*>(grid_)) {
        for (int c = 0; c < dbGrid->Columns().Count(); ++c) {
            TColumn* col = dbGrid->Columns().Items(c);
            TExportColumn column;
            column.GridColumn = c;
            column.Header = col->Title().Caption();
            column.Width = col->Width();
            column.FieldName = DbfFieldNameFromCaption(base::Trim(col->FieldName()));
            column.ColName = col->FieldName();
            // Without a field name there is nothing to look up. The null Field makes TableColumns
            // leave the column out and the constructor store an empty text for it.
            column.Field = col->FieldName().empty() ? nullptr : col->Field();
            columns.push_back(column);
        }
    } else if (auto* typed = dynamic_cast<TTHStringGrid*>(grid_)) {
        const TGridCols& defs = typed->GridCols();
        // Stops at the smaller count, since column definitions and grid columns can differ in
        // number.
        for (int c = 0; c < std::min(defs.Count(), typed->ColCount()); ++c) {
            const TGridCol* def = defs.Items(c);
            TExportColumn column;
            column.GridColumn = c;
            column.Header = def->Caption();
            column.Width = def->Width();
            column.ColLock = def->ColName() == kColLock;
            column.Numeric = IsNumberType(def->DataTypePro());
            column.DataDec = def->DataDec();
            // FieldName is the form shortened for the table, whereas ColName below keeps the
            // column's name unchanged.
            column.FieldName = DbfFieldNameFromCaption(base::Trim(def->ColName()));
            column.ColName = def->ColName();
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
            // The name is made from the header cell in row 0, not from the title used for Header.
            column.FieldName = DbfFieldNameFromCaption(base::Trim(wgrid->Cells(c, 0)));
            column.ColName = col->ColName();
            columns.push_back(column);
        }
    } else if (auto* plain = dynamic_cast<vcl::TStringGrid*>(grid_)) {
        for (int c = 0; c < plain->ColCount(); ++c) {
            TExportColumn column;
            column.GridColumn = c;
            column.Header = plain->Cells(c, 0);
            // The largest width stands for a plain grid's columns, so the usual width limits drop
            // none of them.
            column.Width = std::numeric_limits<int>::max();
            column.FieldName = DbfFieldNameFromCaption(base::Trim(column.Header));
            columns.push_back(column);
        }
    }
    return columns;
}

std::vector<TExportColumn> TExportGrid::Columns(int minWidth) const {
    std::vector<TExportColumn> columns = AllColumns();
    // A column exactly as wide as minWidth is dropped as well, so Columns(2) starts at width 3.
    std::erase_if(columns,
                  [&](const TExportColumn& c) { return c.Width <= minWidth || c.ColLock; });
    return columns;
}

// The two kinds of grid have different limits. A column of width 2 is dropped for a string grid,
// but for a data grid it keeps its table field, and WriteDbf fills that field with empty values.
std::vector<TExportColumn> TExportGrid::TableColumns() const {
    if (!dataGrid_) return Columns(2);
    std::vector<TExportColumn> columns = Columns(1);
    std::erase_if(columns, [](const TExportColumn& c) { return !c.Field; });
    return columns;
}

// Returns one definition per column in the same order, which WriteDbf relies on when it appends
// values. Unnamed columns are called "Col" and their grid index, and clashes are settled before
// the fields are made.
std::vector<bde::DbfField> TExportGrid::TableFields(const std::vector<TExportColumn>& columns) {
    std::vector<std::string> names;
    for (const TExportColumn& c : columns)
        names.push_back(c.FieldName.empty() ? "Col" + std::to_string(c.GridColumn) : c.FieldName);
    const std::vector<std::string> unique = UniqueDbfFieldNames(names);
    std::vector<bde::DbfField> fields;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TExportColumn& c = columns[i];
        // A data set field decides its own type, so it is asked before Numeric, which serves the
        // typed string grids.
        if (c.Field)
            fields.push_back(TableField(unique[i], *c.Field));
        else if (c.Numeric)
            fields.push_back({unique[i], bde::DbfType::Float, kFloatLength,
                              std::clamp(c.DataDec, 0, kFloatLength - 2)});
        else
            fields.push_back({unique[i], bde::DbfType::Character, kTextLength, 0});
    }
    return fields;
}

// Data grid records have no header row among them, whereas a string grid's row 0 is its header and
// is taken off.
int TExportGrid::RowCount() const {
    if (dataGrid_) return static_cast<int>(records_.size());
    auto* grid = dynamic_cast<vcl::TCellAccess*>(grid_);
    return grid ? std::max(0, grid->RowCount() - 1) : 0;
}

std::string TExportGrid::Cell(int gridColumn, int row) const {
    if (dataGrid_) {
        if (row < 1 || row > RowCount()) return {};
        // Rows count from 1 for both kinds of grid, so row 1 is records_[0] here and the first row
        // below the header in a string grid.
        const std::vector<std::string>& record = records_[static_cast<std::size_t>(row - 1)];
        return gridColumn >= 0 && gridColumn < static_cast<int>(record.size())
                   ? record[static_cast<std::size_t>(gridColumn)]
                   : std::string();
    }
    auto* grid = dynamic_cast<vcl::TCellAccess*>(grid_);
    // A column outside the grid or a row past its end gives an empty text.
    if (!grid || gridColumn < 0 || gridColumn >= grid->ColCount() || row >= grid->RowCount())
        return {};
    return grid->Cells(gridColumn, row);
}

}  // namespace common
