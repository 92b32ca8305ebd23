/*
 * Holds pay rows as a table of variants beside a list of changed flags, where a row and its flag
 * share one index and Add grows both. Access by name resolves the column first and then uses
 * access by index, whose at() raises std::out_of_range for a bad row or column, and so for a
 * released row.
 */
#include "paydesk/wages/wagerows.h"

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace paydesk::wages {

TWageRows::TWageRows(std::vector<TWageColumn> columns) : columns_(std::move(columns)) {}

int TWageRows::ColumnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (base::SameText(columns_[i].name, name)) return static_cast<int>(i);
    return -1;
}

int TWageRows::Required(const std::string& column) const {
    int index = ColumnIndex(column);
    if (index < 0) throw base::EDatabaseError("Field '" + column + "' not found");
    return index;
}

void TWageRows::Add(std::vector<data::Variant> values) {
    // A short row is padded and a long one cut, so that each row starts with one value per column.
    values.resize(columns_.size());
    rows_.push_back(std::move(values));
    changed_.push_back(false);
}

const data::Variant& TWageRows::Value(std::size_t row, int column) const {
    return rows_.at(row).at(static_cast<std::size_t>(column));
}

const data::Variant& TWageRows::Value(std::size_t row, const std::string& column) const {
    return Value(row, Required(column));
}

void TWageRows::SetValue(std::size_t row, int column, data::Variant value) {
    rows_.at(row).at(static_cast<std::size_t>(column)) = std::move(value);
    // Set even when the new value equals the old one.
    changed_.at(row) = true;
}

void TWageRows::SetValue(std::size_t row, const std::string& column, data::Variant value) {
    SetValue(row, Required(column), std::move(value));
}

void TWageRows::ClearChanged() { changed_.assign(changed_.size(), false); }

std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace paydesk::wages
