#pragma once

#include <string>

// The server's own backup and restore of a whole account set's database.
namespace setkeeper {

// Where a native backup goes: a disk file (SQL Server 7.0 only) or a backup device.
struct NativeBackupPlace {
    bool toFile = true;
    std::string name;  // the file as the server sees it, or the device's name
};

// The batch that backs the database up, for the server version text ("7.00" or "6.50"): on
// 7.00 BACKUP ... WITH INIT to a file or device, below it DUMP DATABASE to the device. Names
// enter as quoted identifiers, file names as quoted literals.
std::string NativeBackupBatch(const std::string& version, const std::string& database,
                              const NativeBackupPlace& place);
// The batch that restores it over the existing database: RESTORE ... WITH REPLACE on 7.00,
// LOAD DATABASE from the device below it.
std::string NativeRestoreBatch(const std::string& version, const std::string& database,
                               const NativeBackupPlace& place);

}  // namespace setkeeper
