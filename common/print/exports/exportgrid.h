#pragma once

// What the export reads of a report's grid: the columns each file kind writes, their header
// texts and field definitions, and the data rows. Known are the typed data grid (its data
// set's records, read once from the first to the last, which leaves the data set at its end),
// the typed string grid, the column string grid and any other string grid (whose row 0 holds
// the header).

#include <string>
#include <vector>

#include "platform/bde/dbf.h"

namespace vcl {
class TComponent;
}
namespace data {
class TField;
}

namespace common {

struct TExportColumn {
    int GridColumn = 0;
    std::string Header;
    int Width = 0;  // screen pixels; any other string grid's columns count as wide
    bool ColLock = false;
    bool Numeric = false;  // a typed column of decimals or money
    int DataDec = 0;
    std::string FieldName;                // before it is shortened and made unique
    std::string ColName;                  // the column's own name: its ColName, or its field's
    const data::TField* Field = nullptr;  // a data grid's: the table field takes its type
};

class TExportGrid {
public:
    // A grid of a kind the export does not know has no columns and no rows.
    explicit TExportGrid(vcl::TComponent* grid);

    // The columns of the text kind (wider than 2; a data grid's wider than 1), of HTML (wider
    // than 1) and of the tables.
    std::vector<TExportColumn> TextColumns() const { return Columns(dataGrid_ ? 1 : 2); }
    std::vector<TExportColumn> HtmlColumns() const { return Columns(1); }
    // A data grid's table takes every column wider than 1 that shows a field.
    std::vector<TExportColumn> TableColumns() const;
    // The table's fields for those columns: a data grid's by its fields' types and sizes; a
    // string grid's money and decimals as floating-point numbers, everything else as text of
    // 100.
    static std::vector<bde::DbfField> TableFields(const std::vector<TExportColumn>& columns);

    // The columns wider than `minWidth` pixels, without lock columns.
    std::vector<TExportColumn> ColumnsWiderThan(int minWidth) const { return Columns(minWidth); }

    int RowCount() const;  // data rows, row 1 first
    std::string Cell(int gridColumn, int row) const;

private:
    std::vector<TExportColumn> Columns(int minWidth) const;
    std::vector<TExportColumn> AllColumns() const;

    vcl::TComponent* grid_;
    bool dataGrid_ = false;
    std::vector<std::vector<std::string>> records_;  // a data grid's, by grid column
};

}  // namespace common
