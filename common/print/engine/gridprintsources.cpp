/*
 * Presents four kinds of grid to the print engine through one interface, TPrintGridSource.
 * MakeGridPrintSource picks the adapter; Columns then describes what to print, GridColumn turns a
 * position in that list into a grid column, and CellText reads one cell. Rows count from 1,
 * because row 0 of the string grids holds headings. The adapters for string grids read cells
 * directly, while the one for data grids moves the dataset's cursor to the wanted record. BeginRun
 * and EndRun keep bound controls from following that cursor.
 */
#include "common/print/engine/gridprintsources.h"

#include <algorithm>

#include "common/controls/dbgridcolumn.h"
#include "common/controls/gridcol.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "common/controls/wcolumn.h"
#include "common/controls/wstringgrid.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/data/fields.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"

namespace common {

namespace {

// Alignments other than right and centre print as left.
TPAlignment PrintAlignment(vcl::TAlignment a) {
    return a == vcl::taRightJustify ? paRight : a == vcl::taCenter ? paCenter : paLeft;
}

// Types without a case of their own print as plain strings.
TFPDataType PrintType(TTHDataTypePro type) {
    switch (type) {
        case dpDecimal:
            return fpDecimal;
        case dpOrderNo:
            return fpOrder;
        case dpCurrency:
            return fpCurrency;
        default:
            return fpString;
    }
}

}  // namespace

// Adds up the offsets of the control and its parents, stopping before the form, whose own position
// does not count. A grid at 10, 20 in a panel at 5, 30 gives 15, 50. The walk also ends at a
// control without a parent.
vcl::TRect ControlBoundsOnForm(const vcl::TControl& control) {
    int left = 0, top = 0;
    for (const vcl::TControl* c = &control; c && !dynamic_cast<const vcl::TCustomForm*>(c);
         c = c->Parent()) {
        left += c->Left();
        top += c->Top();
    }
    return vcl::Bounds(left, top, control.Width(), control.Height());
}

int TStringGridPrintSource::FixedCols() const {
    return grid_.FixedCols();
}

// Hidden columns keep an entry with only the key filled in, so a position in the result equals the
// grid column number.
std::vector<TPrintColumn> TStringGridPrintSource::Columns() const {
    std::vector<TPrintColumn> columns;
    for (int c = 0; c < grid_.ColCount(); ++c) {
        TPrintColumn column;
        column.Key = std::to_string(c);
        if (grid_.ColWidths(c) > 0) {
            column.Caption = grid_.Cells(c, 0);
            column.Width = grid_.ColWidths(c);
        }
        columns.push_back(column);
    }
    return columns;
}

// Row 0 is the heading row, so a grid of 11 rows has 10 rows of data.
int TStringGridPrintSource::DataRowCount() const {
    return grid_.RowCount() - 1;
}

// A column outside the grid or a row past its end gives an empty text. The row is the grid's own
// row number, so 1 is the first row of data.
std::string TStringGridPrintSource::CellText(int gridColumn, int row) const {
    if (gridColumn < 0 || gridColumn >= grid_.ColCount() || row >= grid_.RowCount()) return {};
    return grid_.Cells(gridColumn, row);
}

int TStringGridPrintSource::FontSize() const {
    return grid_.Font().Size();
}

vcl::TRect TStringGridPrintSource::BoundsOnForm() const {
    return ControlBoundsOnForm(grid_);
}

int TTHStringGridPrintSource::FixedCols() const {
    return grid_.FixedCols();
}

// Defines the order that Columns and GridColumn both rely on, so the two must keep using it. With
// fixed rows, hidden columns are left out: widths 50, 0, 60 give columns 0 and 2. Without fixed
// rows, each column stays in the list.
std::vector<int> TTHStringGridPrintSource::GridColumns() const {
    std::vector<int> columns;
    for (int c = 0; c < grid_.ColCount(); ++c)
        if (grid_.FixedRows() == 0 || grid_.ColWidths(c) > 0) columns.push_back(c);
    return columns;
}

std::vector<TPrintColumn> TTHStringGridPrintSource::Columns() const {
    std::vector<TPrintColumn> columns;
    const TGridCols& definitions = grid_.GridCols();
    for (int c : GridColumns()) {
        // There may be fewer definitions than grid columns. A column beyond them has an empty key
        // and the default type.
        const TGridCol* def = c < definitions.Count() ? definitions.Items(c) : nullptr;
        TPrintColumn column;
        if (def) {
            column.Key = def->ColName();
            column.DataType = PrintType(def->DataTypePro());
            column.DataDec = def->DataDec();
        }
        // Without fixed rows, the caption is read from row 0 of the cells, and a hidden column
        // keeps its place with no caption. With fixed rows, caption and alignment come from the
        // definition.
        if (grid_.FixedRows() == 0) {
            if (grid_.ColWidths(c) > 0) {
                column.Caption = grid_.Cells(c, 0);
                column.Width = grid_.ColWidths(c);
            }
        } else {
            column.Width = grid_.ColWidths(c);
            if (def) {
                column.Caption = def->Caption();
                column.Alignment = PrintAlignment(def->Alignment());
            }
        }
        columns.push_back(column);
    }
    return columns;
}

// With columns 0 and 2 visible, item 1 gives grid column 2. A position outside the list gives -1,
// for which CellText returns an empty text. The list is built anew on each call and so follows the
// current widths.
int TTHStringGridPrintSource::GridColumn(int item) const {
    const std::vector<int> columns = GridColumns();
    return item >= 0 && item < static_cast<int>(columns.size())
               ? columns[static_cast<std::size_t>(item)]
               : -1;
}

// Row 0 is left out even when the grid has no fixed rows, because Columns takes the captions from
// it.
int TTHStringGridPrintSource::DataRowCount() const {
    return grid_.RowCount() - 1;
}

std::string TTHStringGridPrintSource::CellText(int gridColumn, int row) const {
    if (gridColumn < 0 || gridColumn >= grid_.ColCount() || row >= grid_.RowCount()) return {};
    return grid_.Cells(gridColumn, row);
}

int TTHStringGridPrintSource::FontSize() const {
    return grid_.Font().Size();
}

vcl::TRect TTHStringGridPrintSource::BoundsOnForm() const {
    return ControlBoundsOnForm(grid_);
}

// ---- The column string grid ----------------------------------------------------------------

int TWStringgridPrintSource::FixedCols() const {
    return grid_.FixedCols();
}

// The numbers are positions in the grid's Columns(), and CellText uses them as cell column numbers
// too. Columns of zero width are left out.
std::vector<int> TWStringgridPrintSource::GridColumns() const {
    std::vector<int> columns;
    for (int c = 0; c < grid_.Columns().Count(); ++c)
        if (grid_.Columns().GetColumn(c)->Width() > 0) columns.push_back(c);
    return columns;
}

std::vector<TPrintColumn> TWStringgridPrintSource::Columns() const {
    std::vector<TPrintColumn> columns;
    for (int c : GridColumns()) {
        TWColumn* col = grid_.Columns().GetColumn(c);
        TPrintColumn column;
        column.Caption = col->Title().Caption();
        column.Width = col->Width();
        column.Alignment = PrintAlignment(col->Alignment());
        column.Key = col->ColName();
        // Only float and currency columns get a numeric print type; the others print as strings.
        column.DataType = col->DataType() == ctFloat      ? fpDecimal
                          : col->DataType() == ctCurrency ? fpCurrency
                                                          : fpString;
        column.DataDec = col->DataDec();
        columns.push_back(column);
    }
    return columns;
}

// Inverse of the order in GridColumns: when column 0 is hidden, item 0 gives grid column 1.
// Positions outside the list give -1.
int TWStringgridPrintSource::GridColumn(int item) const {
    const std::vector<int> columns = GridColumns();
    return item >= 0 && item < static_cast<int>(columns.size())
               ? columns[static_cast<std::size_t>(item)]
               : -1;
}

int TWStringgridPrintSource::DataRowCount() const {
    return grid_.RowCount() - 1;
}

std::string TWStringgridPrintSource::CellText(int gridColumn, int row) const {
    if (gridColumn < 0 || gridColumn >= grid_.ColCount() || row >= grid_.RowCount()) return {};
    return grid_.Cells(gridColumn, row);
}

int TWStringgridPrintSource::FontSize() const {
    return grid_.Font().Size();
}

vcl::TRect TWStringgridPrintSource::BoundsOnForm() const {
    return ControlBoundsOnForm(grid_);
}

// ---- The data grid ---------------------------------------------------------------------------

namespace {

// Null when the grid has no data source or the source has no dataset. Callers must test the
// result.
data::TDataSet* GridDataSet(const TTHDBGrid& grid) {
    data::TDataSource* source = grid.DataSource();
    return source ? source->DataSet() : nullptr;
}

}  // namespace

// The row indicator counts as a fixed column of the grid but is not printed. Two fixed columns
// with an offset of 1 leave one, and the result never falls below 0.
int TTHDBGridPrintSource::FixedCols() const {
    return std::max(0, grid_.FixedCols() - grid_.IndicatorOffset());
}

std::vector<int> TTHDBGridPrintSource::GridColumns() const {
    std::vector<int> columns;
    for (int c = 0; c < grid_.Columns().Count(); ++c)
        if (grid_.Columns().Items(c)->Width() > 0) columns.push_back(c);
    return columns;
}

std::vector<TPrintColumn> TTHDBGridPrintSource::Columns() const {
    std::vector<TPrintColumn> columns;
    const TGridCols& definitions = grid_.GridCols();
    for (int c : GridColumns()) {
        TColumn* col = grid_.Columns().Items(c);
        TPrintColumn column;
        column.Caption = col->Title().Caption();
        column.Width = col->Width();
        column.Alignment = PrintAlignment(col->Alignment());
        // Definitions are matched to columns by position. Where there is none, the column number
        // serves as the key.
        column.Key = c < definitions.Count() ? definitions.Items(c)->ColName() : std::to_string(c);
        column.DataType = col->DataTypePro() == dpOrderNo ? fpOrder : PrintType(col->DataTypePro());
        column.DataDec = col->DataDec();
        columns.push_back(column);
    }
    return columns;
}

int TTHDBGridPrintSource::GridColumn(int item) const {
    const std::vector<int> columns = GridColumns();
    return item >= 0 && item < static_cast<int>(columns.size())
               ? columns[static_cast<std::size_t>(item)]
               : -1;
}

// A missing or closed dataset counts as no rows.
int TTHDBGridPrintSource::DataRowCount() const {
    data::TDataSet* set = GridDataSet(grid_);
    return set && set->Active() ? set->RecordCount() : 0;
}

// Reads a record by moving the dataset's cursor, and leaves the cursor there. Reading rows in
// rising order therefore costs one short step each.
std::string TTHDBGridPrintSource::CellText(int gridColumn, int row) const {
    data::TDataSet* set = GridDataSet(grid_);
    if (!set || !set->Active() || gridColumn < 0 || gridColumn >= grid_.Columns().Count())
        return {};
    // Without a usable record number the move starts at the first record, and row 1 needs no
    // further step. Otherwise the move is relative: from record 3, row 5 is 2 forward and row 1 is
    // 2 back.
    if (set->RecNo() < 0) {
        set->First();
        set->MoveBy(row - 1);
    } else {
        set->MoveBy(row - set->RecNo());
    }
    // Moving past the end stops at the last record. With 10 records, row 12 ends on record 10, and
    // the mismatch gives an empty text instead of printing the last record again.
    if (set->Eof() && set->RecNo() != row) return {};
    data::TField* field = grid_.Columns().Items(gridColumn)->Field();
    return field ? field->DisplayText() : std::string();
}

int TTHDBGridPrintSource::FontSize() const {
    return grid_.Font().Size();
}

vcl::TRect TTHDBGridPrintSource::BoundsOnForm() const {
    return ControlBoundsOnForm(grid_);
}

bool TTHDBGridPrintSource::HasData() const {
    data::TDataSet* set = GridDataSet(grid_);
    return set && set->Active() && set->RecordCount() > 0;
}

// Needs both the switch and a filter text; a dataset that is switched to filtered with an empty
// text gives false.
bool TTHDBGridPrintSource::FilteredByText() const {
    data::TDataSet* set = GridDataSet(grid_);
    return set && set->Filtered() && !set->Filter().empty();
}

// A client dataset with a positive packet size loads its records piece by piece, so the remaining
// packets are fetched until none brings more records. Other datasets and closed ones are left
// alone.
void TTHDBGridPrintSource::FetchAllRecords() {
    auto* set = dynamic_cast<data::TClientDataSet*>(GridDataSet(grid_));
    if (!set || !set->Active() || set->PacketRecords() <= 0) return;
    while (set->GetNextPacket() > 0) {
    }
}

// Keeps bound controls from redrawing while CellText moves the cursor. Disabling is counted by the
// dataset, so each BeginRun needs its EndRun.
void TTHDBGridPrintSource::BeginRun() {
    if (data::TDataSet* set = GridDataSet(grid_)) set->DisableControls();
}

// Looks the dataset up again, so the grid must still be bound to the same one as in BeginRun.
void TTHDBGridPrintSource::EndRun() {
    if (data::TDataSet* set = GridDataSet(grid_)) set->EnableControls();
}

// The plain string grid is tested last, because the cast also succeeds for grids derived from it,
// and they would lose their own column handling. A null pointer or another kind of component gives
// null, which the caller must test for.
std::unique_ptr<TPrintGridSource> MakeGridPrintSource(vcl::TComponent* grid) {
    if (auto* db = dynamic_cast<TTHDBGrid*>(grid))
        return std::make_unique<TTHDBGridPrintSource>(*db);
    if (auto* columned = dynamic_cast<TWStringgrid*>(grid))
        return std::make_unique<TWStringgridPrintSource>(*columned);
    if (auto* typed = dynamic_cast<TTHStringGrid*>(grid))
        return std::make_unique<TTHStringGridPrintSource>(*typed);
    if (auto* plain = dynamic_cast<vcl::TStringGrid*>(grid))
        return std::make_unique<TStringGridPrintSource>(*plain);
    return nullptr;
}

}  // namespace common
