#pragma once

#include <string>
#include <vector>

#include "platform/data/variant.h"

// The two channels through which the card services reach the account set: a select whose
// rows come back, and a statement that returns none. Transactions are statements like any
// other ("Begin Transaction", "Commit Transaction", "Rollback Transaction") on the one
// connection of the client.
namespace assetdesk {

struct TQueryRows {
    std::vector<std::string> columns;
    std::vector<std::vector<data::Variant>> rows;

    bool Empty() const { return rows.empty(); }
    // The index of a column (named without regard to case); raises base::EDatabaseError for a
    // column the query has not.
    std::size_t Column(const std::string& column) const;
    // The value of a column (named without regard to case) in a row; raises
    // base::EDatabaseError for a column the query has not.
    const data::Variant& Value(std::size_t row, const std::string& column) const;
};

class ICardDatabase {
public:
    virtual ~ICardDatabase() = default;
    // Every failure raises base::EDatabaseError with the server's message.
    virtual TQueryRows Select(const std::string& sql) = 0;
    virtual void Execute(const std::string& sql) = 0;
};

}  // namespace assetdesk
