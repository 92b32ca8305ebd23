/*
 * Finds a result's columns by name with a linear search, repeated for each value read.
 */
#include "assetdesk/cards/carddatabase.h"

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

std::size_t TQueryRows::Column(const std::string& column) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (base::SameText(columns[i], column)) return i;
    throw base::EDatabaseError("Field '" + column + "' not found");
}

// A row past the end raises std::out_of_range, not base::EDatabaseError.
const data::Variant& TQueryRows::Value(std::size_t row, const std::string& column) const {
    return rows.at(row).at(Column(column));
}

}  // namespace assetdesk
