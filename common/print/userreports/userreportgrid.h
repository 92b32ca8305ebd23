#pragma once

// The report runner's grid: one typed column per data column of the definition (hidden ones
// kept but not shown), the query's rows, and a bottom row "合计" with the totals of the
// columns marked for totals.

#include <vector>

#include "common/print/userreports/userreportsql.h"
#include "platform/data/dataset.h"

namespace common {

class TTHStringGrid;

// Lays out the grid's columns from the definition and their formats.
void BuildReportGrid(TTHStringGrid& grid, const std::vector<TReportColumn>& columns);

// Fills the data rows from the query's rows that pass its filter, by column name, and adds the
// totals row: every total column whose last value reads as a number is summed over those rows
// (an empty value counts 0); money columns are summed exactly, as amounts. "合计" stands in the
// first column of that row. Without any such column there is no totals row; without rows the grid
// keeps one empty data row.
void FillReportGrid(TTHStringGrid& grid, const std::vector<TReportColumn>& columns,
                    data::TDataSet& rows);

}  // namespace common
