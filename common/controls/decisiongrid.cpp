/*
 * Turns the cube's current arrangement into text cells. Refresh sizes the grid from the cube's
 * dimensions and keys, clears it, writes the headings and then asks Text for the figure of each
 * row and column pair. An empty key stands for the total of an axis, so totals go through the same
 * lookup as other cells. Nothing here watches the cube, so Refresh has to be called again after
 * its arrangement changes.
 */
#include "common/controls/decisiongrid.h"

#include <algorithm>
#include <cstdio>

namespace common {

std::string CubeValueText(const TDecisionCube& cube, double value) {
    char text[64];
    // Without summaries the test stops before indexing, and the value takes two decimals: 3 reads
    // "3.00", as a count "3".
    const bool count = !cube.Summaries().empty() &&
                       cube.Summaries()[static_cast<std::size_t>(cube.ActiveSummary())].Kind == TDecisionCube::skCount;
    std::snprintf(text, sizeof text, count ? "%.0f" : "%.2f", value);
    return text;
}

TDecisionGrid::TDecisionGrid(vcl::TComponent* owner) : vcl::TStringGrid(owner) {
    SetDefaultColWidth(100);
    SetDefaultRowHeight(20);
}

void TDecisionGrid::SetCube(TDecisionCube* cube) {
    cube_ = cube;
    Refresh();
}

std::string TDecisionGrid::Text(const TDecisionCube::TKey& row, const TDecisionCube::TKey& column) const {
    // A false result gives an empty text, which keeps a missing figure apart from a figure of
    // zero.
    double value = 0;
    return cube_->Value(row, column, value) ? CubeValueText(*cube_, value) : std::string();
}

void TDecisionGrid::Refresh() {
    if (!cube_) return;
    const TDecisionCube& c = *cube_;
    // An axis without dimensions still gets one heading column or row. Two row dimensions with 5
    // keys and one column dimension with 3 keys give 2 + 3 + 1 = 6 columns and 1 + 5 + 1 = 7 rows.
    const int leadCols = std::max<int>(1, static_cast<int>(c.RowDimensions().size()));
    const int headRows = std::max<int>(1, static_cast<int>(c.ColumnDimensions().size()));
    const bool columnTotal = !c.ColumnDimensions().empty();
    const bool rowTotal = !c.RowDimensions().empty();
    const int dataCols = static_cast<int>(c.ColumnKeys().size()) + (columnTotal ? 1 : 0);
    const int dataRows = static_cast<int>(c.RowKeys().size()) + (rowTotal ? 1 : 0);
    SetColCount(leadCols + std::max(1, dataCols));
    SetRowCount(headRows + std::max(1, dataRows));
    SetFixedCols(leadCols);
    SetFixedRows(headRows);
    // Texts of the previous arrangement would otherwise remain in cells that nothing below writes.
    for (int r = 0; r < RowCount(); ++r)
        for (int col = 0; col < ColCount(); ++col) SetCells(col, r, "");
    const std::string summary =
        c.Summaries().empty() ? std::string() : c.Summaries()[static_cast<std::size_t>(c.ActiveSummary())].Name;
    // The names of the row dimensions over their columns; the column dimensions' names lead
    // their header rows.
    for (std::size_t d = 0; d < c.RowDimensions().size(); ++d)
        SetCells(static_cast<int>(d), headRows - 1, c.Dimensions()[static_cast<std::size_t>(c.RowDimensions()[d])]);
    // With row dimensions present, the last heading row already holds their names, so the last
    // column dimension's name is left out rather than written over the first of them.
    for (std::size_t d = 0; d < c.ColumnDimensions().size(); ++d)
        if (c.RowDimensions().empty() || d + 1 < c.ColumnDimensions().size())
            SetCells(0, static_cast<int>(d), c.Dimensions()[static_cast<std::size_t>(c.ColumnDimensions()[d])]);
    std::vector<TDecisionCube::TKey> columns = c.ColumnKeys();
    if (columnTotal) columns.push_back({});
    std::vector<TDecisionCube::TKey> rows = c.RowKeys();
    if (rowTotal) rows.push_back({});
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const int col = leadCols + static_cast<int>(k);
        // On an axis without dimensions an empty key is no total, so it is headed by the summary's
        // name.
        if (columns[k].empty()) {
            SetCells(col, headRows - 1, columnTotal ? "合计" : summary);
        } else {
            for (std::size_t d = 0; d < columns[k].size(); ++d) SetCells(col, static_cast<int>(d), columns[k][d]);
        }
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int row = headRows + static_cast<int>(k);
        if (rows[k].empty()) {
            SetCells(0, row, rowTotal ? "合计" : summary);
        } else {
            for (std::size_t d = 0; d < rows[k].size(); ++d) SetCells(static_cast<int>(d), row, rows[k][d]);
        }
        for (std::size_t j = 0; j < columns.size(); ++j)
            SetCells(leadCols + static_cast<int>(j), row, Text(rows[k], columns[j]));
    }
}

}  // namespace common
