#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/bde/database.h"

namespace setkeeper {

// What a text backup holds and whose it is.
struct TextBackupScope {
    std::string year;           // four digits
    int period = -1;            // -1: the whole year; 0: the opening balances; 1 to 13
    bool businessOnly = false;  // 仅含业务及汇总数据: without the code tables
    std::string setNo;          // as listed, with its "*" mark
    std::string setName;
    std::string database;
    // The backup names no set, so that any set (a new one made to take it) restores it: the
    // header's set number is "@" and the bare number, its database "*" and the name, which
    // the restore takes as any set's while they still say where the backup came from.
    bool anySet = false;

    // The year, or the year followed by the two-digit period.
    std::string PeriodKey() const;
    // The set number and the database as the header names them.
    std::string HeaderSetNo() const;
    std::string HeaderDatabase() const;
};

// Writes the text backup of one year or one period of the account set a connection is
// pointed at. The file is written beside its target and takes the target's name only when
// whole, so a target never holds a partial backup.
class TTextBackupWriter {
public:
    TTextBackupWriter(bde::TDatabase& database, TextBackupScope scope);

    // Asked for a table that cannot be read: true skips it, false ends the backup.
    std::function<bool(const std::string& table)> OnMissingTable;
    // Told after each table: the tables done and the number of tables.
    std::function<void(int done, int total)> OnProgress;
    // Asked after each row: true ends the backup there.
    std::function<bool()> StopRequested;

    // Writes the file; false when the backup was ended (by a stop or a missing table), and
    // then the target is left as it was. An EInOutError when the file cannot be written.
    bool Write(const std::string& target);

private:
    bool DumpTable(std::string& out, const std::string& table, const std::string& condition,
                   const std::vector<std::string>& columns);

    bde::TDatabase& database_;
    TextBackupScope scope_;
};

}  // namespace setkeeper
