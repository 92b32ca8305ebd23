// The statistics the storage plans by: when a table is analysed (see Connection::IndexMade).

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/sqlserver/storage/connection.h"

namespace sqlserver {
namespace {

// The fewest changed rows that make a table's statistics worth looking at: soon for a table
// never analysed, which the planner takes for a million rows beside the tables it knows.
constexpr std::int64_t kChangesWorthALook = 1000;
constexpr std::int64_t kChangesWorthAFirstLook = 100;

std::string TableName(const std::string& schema, const std::string& table) {
    return QuoteName(schema) + "." + QuoteName(table);
}

}  // namespace

// The rows the table held when it was last analysed (the first number of its statistics),
// -1 when it never was.
std::int64_t Connection::AnalysedRows(const std::string& schema, const std::string& table) {
    try {
        for (const auto& row : Rows("SELECT stat FROM " + QuoteName(schema) +
                                        ".sqlite_stat1 WHERE tbl = ?1 COLLATE NOCASE",
                                    {table}))
            if (const auto* stat = std::get_if<std::string>(&row[0]))
                return std::strtoll(stat->c_str(), nullptr, 10);
    } catch (const StorageError&) {
        // The file holds no statistics yet.
    }
    return -1;
}

std::int64_t Connection::RowCount(const std::string& schema, const std::string& table) {
    const auto rows = Rows("SELECT count(*) FROM " + TableName(schema, table));
    const auto* n = rows.empty() ? nullptr : std::get_if<std::int64_t>(&rows[0][0]);
    return n ? *n : 0;
}

// Statistics are the planner's help, never a statement's condition: an analysis that cannot
// have its table at once (another session writes the file) is left for a later change.
void Connection::Analyse(const std::string& schema, const std::string& table) {
    sqlite3_busy_timeout(db_, 0);
    char* err = nullptr;
    sqlite3_exec(db_, ("ANALYZE " + TableName(schema, table)).c_str(), nullptr, nullptr, &err);
    sqlite3_free(err);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

void Connection::IndexMade(const std::string& schema, const std::string& table) {
    const std::int64_t now = RowCount(schema, table);
    if (now > 0) Analyse(schema, table);
    changes_[schema + "." + table] = {0, now, now > 0};
}

void Connection::RowsChanged(const std::string& schema, const std::string& table,
                             std::int64_t rows) {
    TableChanges& c = changes_[schema + "." + table];
    c.rows += rows;
    if (c.rows < std::max(c.due, c.analysed ? kChangesWorthALook : kChangesWorthAFirstLook))
        return;
    // An emptied table is looked at again when it next holds rows: a work table emptied and
    // filled again for every batch is analysed with a batch's rows in it.
    const std::int64_t now = RowCount(schema, table);
    if (now == 0) return;
    const std::int64_t analysed = AnalysedRows(schema, table);
    if (analysed < 0 || now >= 2 * analysed || 2 * now <= analysed) Analyse(schema, table);
    c.analysed = true;
    c.due = now;
    c.rows = 0;
}

}  // namespace sqlserver
