#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/exchange/qvdfile.h"

namespace data {
class TDataSet;
}

// The rows of a checked exchange file against the receiving account set: every value by the
// type and width of its column before anything is applied, and the insert of a row with its
// values as quoted literals.
namespace common::exchange {

// What a column of the receiving table takes.
struct TQvdColumnKind {
    bool Numeric = false;
    bool Whole = false;  // a whole number only
    int TextSize = 0;    // the longest text in GBK bytes; 0 for any
};

// The kinds of the block's fields in the receiving table, from the table's (empty) structure;
// nullopt for a field the table lacks.
std::vector<std::optional<TQvdColumnKind>> QvdColumnKinds(const data::TDataSet& structure,
                                                          const TQvdTable& table);

// Checks every value of a block by the kind of its column: numbers in number columns, texts
// within their width. With `company` every row's gsdm is that company (both trimmed), so the
// rows of another company's file never replace this one's. EQvdError names table, row and
// column.
void CheckQvdValues(const TQvdTable& table, const std::vector<std::optional<TQvdColumnKind>>& kinds,
                    const std::string* company);

// The insert of one row of a block; with `company` its gsdm is that code. An empty value is an
// empty text, and NULL in a number column; every value a quoted literal.
std::string QvdInsertStatement(const TQvdTable& table,
                               const std::vector<std::optional<TQvdColumnKind>>& kinds,
                               const std::vector<std::string>& row, const std::string* company);

}  // namespace common::exchange
