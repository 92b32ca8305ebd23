#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "acctserver/database.h"
#include "acctserver/resultrows.h"
#include "platform/bde/sqltext.h"
#include "platform/data/packet.h"

namespace acctserver {

// A query object of a module instance: an SQL text on the instance's database, opened into a
// result that providers hand out in packets. The rows of the result come from the engine as
// it reads them (TResultRows): a large result is never whole on the server.
class TServerQuery {
public:
    explicit TServerQuery(TServerDatabase& database) : database_(database) {}

    const std::string& SQL() const { return sql_; }
    // Setting the text closes the query.
    void SetSQL(std::string sql);
    bool Active() const { return result_.has_value(); }
    // The bytes of a result's rows the query holds in memory before it spools the rest to a
    // temporary file (data::RowSpool); for the next open.
    void SetHeldBytes(std::size_t bytes) { heldBytes_ = bytes; }

    // Runs the text and keeps its first result set. "No SQL statement available" for an empty
    // text; the database's message when it fails.
    void Open();
    void Close();
    // Runs the text as a statement.
    void ExecSQL();

    // Up to `count` rows (-1: all) from where the last fetch ended; opens the query first when
    // it is closed. The packet names the table of the select that produced the rows. A fetch
    // of all the rows left of a large result hands them on spooled (DataPacket::Spooled).
    data::DataPacket Fetch(int count, int& recordsOut);
    // The rows the open result keeps, those fetched among them, until its last row is
    // fetched: then none.
    std::size_t RowsHeld() const;
    // The most bytes of rows the last result opened held in memory at once.
    std::size_t MostHeldBytes() const { return mostHeld_; }

private:
    TServerDatabase& database_;
    std::string sql_;
    std::size_t heldBytes_ = data::RowSpool::DefaultMemoryBytes;
    std::optional<TResultRows> result_;
    std::size_t mostHeld_ = 0;
    std::string tableName_;
};

// A packet value as a T-SQL literal.
using bde::SqlLiteral;

}  // namespace acctserver
