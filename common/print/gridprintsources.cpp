/*
 * Presents string grids to the print engine as columns, data rows and cell texts, with row 0 as
 * the header. MakeGridPrintSource picks the source that suits the grid, and each call reads the
 * grid anew, so changed widths or texts show at once. The plain source lists every grid column,
 * hidden ones included, whereas the typed one may leave hidden columns out; positions in its
 * Columns() must therefore go through GridColumn before CellText is asked.
 */
#include "common/print/gridprintsources.h"

#include "common/controls/gridcol.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"

namespace common {

namespace {

// Anything but right or centre prints on the left.
TPAlignment PrintAlignment(vcl::TAlignment a) {
    return a == vcl::taRightJustify ? paRight : a == vcl::taCenter ? paCenter : paLeft;
}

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

// Adds up the offsets of the control and its parents, stopping before the form, whose own place on
// the screen must not count. A grid at 10, 20 in a panel at 5, 30 yields 15, 50.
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

std::vector<TPrintColumn> TStringGridPrintSource::Columns() const {
    std::vector<TPrintColumn> columns;
    for (int c = 0; c < grid_.ColCount(); ++c) {
        TPrintColumn column;
        column.Key = std::to_string(c);
        // A hidden column keeps its entry, without caption or set width, so that an index in the
        // result is still the grid's column number.
        if (grid_.ColWidths(c) > 0) {
            column.Caption = grid_.Cells(c, 0);
            column.Width = grid_.ColWidths(c);
        }
        columns.push_back(column);
    }
    return columns;
}

int TStringGridPrintSource::DataRowCount() const {
    // The header row does not count: a grid of 5 rows has 4 data rows, numbered 1 to 4.
    return grid_.RowCount() - 1;
}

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

// With widths 40, 0 and 60, a grid with fixed rows yields 0 and 2, and one without yields 0, 1 and
// 2. Columns() and GridColumn both build on this list, which keeps their positions in agreement.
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
        // There may be fewer definitions than columns; a column beyond them keeps the default key
        // and type.
        const TGridCol* def = c < definitions.Count() ? definitions.Items(c) : nullptr;
        TPrintColumn column;
        if (def) {
            column.Key = def->ColName();
            column.DataType = PrintType(def->DataTypePro());
            column.DataDec = def->DataDec();
        }
        // Without fixed rows the caption comes from row 0 and a hidden column stays blank, as in
        // the plain source. With them, caption and alignment come from the definition, and the
        // width is above 0 because hidden columns were already dropped.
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

// Maps a position in Columns() to the grid's column: for the columns 0 and 2, item 1 gives 2. Any
// other item gives -1, which CellText answers with an empty text.
int TTHStringGridPrintSource::GridColumn(int item) const {
    const std::vector<int> columns = GridColumns();
    return item >= 0 && item < static_cast<int>(columns.size())
               ? columns[static_cast<std::size_t>(item)]
               : -1;
}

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

std::unique_ptr<TPrintGridSource> MakeGridPrintSource(vcl::TComponent* grid) {
    // The typed grid is tried first, so that a grid matching both casts gets the source that knows
    // its column definitions. Other components yield null, which the caller has to expect.
    if (auto* typed = dynamic_cast<TTHStringGrid*>(grid))
        return std::make_unique<TTHStringGridPrintSource>(*typed);
    if (auto* plain = dynamic_cast<vcl::TStringGrid*>(grid))
        return std::make_unique<TStringGridPrintSource>(*plain);
    return nullptr;
}

}  // namespace common
