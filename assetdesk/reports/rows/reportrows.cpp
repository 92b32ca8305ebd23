/*
 * Stores report cells as text, addressed by row index and column name. A row gets its width from
 * the columns when it is added, so the columns must be complete before the first AddRow.
 */
#include "assetdesk/reports/rows/reportrows.h"

#include <stdexcept>

#include "platform/base/strutils.h"

namespace assetdesk {

std::size_t TReportRows::AddRow() {
    cells.emplace_back(columns.size());
    return cells.size() - 1;
}

int TReportRows::IndexOf(const std::string& column) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (base::SameText(columns[i], column)) return static_cast<int>(i);
    return -1;
}

// Searches the columns on each call. A row index past the end also raises std::out_of_range,
// through at().
std::string& TReportRows::At(std::size_t row, const std::string& column) {
    const int index = IndexOf(column);
    if (index < 0) throw std::out_of_range("no report column " + column);
    return cells.at(row).at(static_cast<std::size_t>(index));
}

const std::string& TReportRows::At(std::size_t row, const std::string& column) const {
    const int index = IndexOf(column);
    if (index < 0) throw std::out_of_range("no report column " + column);
    return cells.at(row).at(static_cast<std::size_t>(index));
}

}  // namespace assetdesk
