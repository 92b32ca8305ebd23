#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "acctserver/database.h"
#include "platform/bde/sqltext.h"
#include "platform/data/packet.h"

namespace acctserver {

// A query object of a module instance: an SQL text on the instance's database, opened into a
// result that providers hand out in packets.
class TServerQuery {
public:
    explicit TServerQuery(TServerDatabase& database) : database_(database) {}

    const std::string& SQL() const { return sql_; }
    // Setting the text closes the query.
    void SetSQL(std::string sql);
    bool Active() const { return result_.has_value(); }

    // Runs the text and keeps its first result set. "No SQL statement available" for an empty
    // text; the database's message when it fails.
    void Open();
    void Close();
    // Runs the text as a statement.
    void ExecSQL();

    // Up to `count` rows (-1: all) from where the last fetch ended; opens the query first when
    // it is closed. The packet names the table of the select that produced the rows.
    data::DataPacket Fetch(int count, int& recordsOut);
    // The rows the open result keeps, those fetched among them, until its last row is
    // fetched: then none.
    std::size_t RowsHeld() const;

private:
    TServerDatabase& database_;
    std::string sql_;
    std::optional<sqlserver::ResultSet> result_;
    std::string tableName_;
    std::size_t position_ = 0;
};

// Up to `count` rows (-1: all) of a result from `position` on, which moves past them; the
// packet's fields are the result's columns. The rows fetched give their values up to the
// packet and are gone from the result: a result is read once, front to back, and once its
// last row is fetched it holds no rows and its position is back at 0.
data::DataPacket FetchRows(sqlserver::ResultSet& rows, std::size_t& position, int count,
                           int& recordsOut);
// The packet field of a result column.
data::PacketField PacketFieldOf(const sqlserver::Column& column);
// A packet value as a T-SQL literal.
using bde::SqlLiteral;

}  // namespace acctserver
