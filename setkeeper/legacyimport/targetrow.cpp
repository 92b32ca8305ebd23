/*
 * Builds the insert and update statements for one target row. Text and Number add a column with
 * its finished literal and, beside it, the plain value, so the two vectors stay parallel; Value
 * searches the first and answers from the second. Columns appear in the order they were given.
 */
#include "setkeeper/legacyimport/targetrow.h"

#include <charconv>

#include "platform/base/strutils.h"

namespace setkeeper::legacyimport {

std::string NumberLiteral(double value) {
    char text[32];
    // Gives the shortest text that reads back as the same double, with a point whatever the
    // locale. No terminator is written, so the end comes from the result.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string TrimmedText(const sqlserver::Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? std::string(base::TrimBlanks(*text)) : std::string();
}

TTargetRow& TTargetRow::Text(const std::string& column, const std::string& value) {
    values_.emplace_back(column, base::QuotedStr(value));
    texts_.push_back(value);
    return *this;
}

TTargetRow& TTargetRow::Number(const std::string& column, double value) {
    values_.emplace_back(column, NumberLiteral(value));
    texts_.push_back(values_.back().second);
    return *this;
}

std::string TTargetRow::Value(const std::string& column) const {
    // The first entry wins when a column was given twice.
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (base::SameText(values_[i].first, column)) return texts_[i];
    return {};
}

std::string TTargetRow::InsertText() const {
    std::string columns, literals;
    for (const auto& [column, literal] : values_) {
        if (!columns.empty()) {
            columns += ", ";
            literals += ", ";
        }
        columns += column;
        literals += literal;
    }
    return "insert " + table_ + " (" + columns + ") values (" + literals + ")";
}

std::string TTargetRow::UpdateText(const std::string& where) const {
    std::string assignments;
    for (const auto& [column, literal] : values_)
        assignments += (assignments.empty() ? "" : ", ") + column + " = " + literal;
    // Column names and the condition go in as they are; just the values have been made literals.
    return "update " + table_ + " set " + assignments + " where " + where;
}

}  // namespace setkeeper::legacyimport
