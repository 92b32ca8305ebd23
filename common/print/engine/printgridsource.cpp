/*
 * Looks up a cell in the caller's table, where row 1 is Rows[0]; a row may be shorter than the
 * others, and the cells it lacks read as empty.
 */
#include "common/print/engine/printgridsource.h"

namespace common {

std::string TPrintTable::CellText(int gridColumn, int row) const {
    if (row < 1 || row > static_cast<int>(Rows.size()) || gridColumn < 0) return {};
    const auto& cells = Rows[static_cast<std::size_t>(row - 1)];
    return gridColumn < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(gridColumn)]
                                                       : std::string();
}

}  // namespace common
