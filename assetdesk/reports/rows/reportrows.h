#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"

// The rows of a string-grid report as its load builds them: the texts of each row by column
// name, the total row last. The window writes them into the grid through the columns' names,
// so a column the operator moved still gets its own values.
namespace assetdesk {

struct TReportRows {
    std::vector<std::string> columns;             // the ColNames, in the designed order
    std::vector<std::vector<std::string>> cells;  // one text per column and row

    explicit TReportRows(std::vector<std::string> names = {}) : columns(std::move(names)) {}

    bool Empty() const { return cells.empty(); }
    std::size_t Count() const { return cells.size(); }
    // A new row of empty cells; its index.
    std::size_t AddRow();
    // The cell of a named column (names compare without regard to case); an unknown name
    // raises std::out_of_range.
    std::string& At(std::size_t row, const std::string& column);
    const std::string& At(std::size_t row, const std::string& column) const;
    int IndexOf(const std::string& column) const;  // -1 when there is none
};

// A ledger's opening balances could not be read; the windows tell this failure apart from the
// other requests' (it is a connection's, not a statement's).
class EOpeningUnreadable : public base::EDatabaseError {
    using EDatabaseError::EDatabaseError;
};

// A load that ends with a message of its own in place of rows: the box's text, an error box or
// an information box.
class EReportStop : public std::runtime_error {
public:
    EReportStop(const std::string& text, bool error) : std::runtime_error(text), error(error) {}
    bool error;
};

}  // namespace assetdesk
