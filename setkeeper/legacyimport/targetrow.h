#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/sqlserver/value.h"

// One row for a target table of the account set, column by column; every value goes into the
// statement as a quoted literal or a number, never as statement text of its own.
namespace setkeeper::legacyimport {

class TTargetRow {
public:
    explicit TTargetRow(std::string table) : table_(std::move(table)) {}

    const std::string& Table() const { return table_; }
    TTargetRow& Text(const std::string& column, const std::string& value);
    // A number with every digit it has (quantities and rates keep their decimals).
    TTargetRow& Number(const std::string& column, double value);

    // The value given for a column ("" when none), as text.
    std::string Value(const std::string& column) const;
    std::string InsertText() const;
    // An update of the rows chosen by `where` (a condition of the caller's own text).
    std::string UpdateText(const std::string& where) const;

private:
    std::string table_;
    std::vector<std::pair<std::string, std::string>> values_;  // column, literal
    std::vector<std::string> texts_;                            // the values as given
};

// The literal of a number with all its digits: 12.5, 0.125, 3.
std::string NumberLiteral(double value);

// A text value the target answered, without its blanks at either end; "" for a null or a
// value of another kind.
std::string TrimmedText(const sqlserver::Value& value);

}  // namespace setkeeper::legacyimport
