/*
 * Builds the Transact-SQL text for a whole-database backup and for its restore. Both functions
 * pick the syntax from the server version, quote the names and return the batch without running
 * it.
 */
#include "setkeeper/nativebackup.h"

#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

namespace {

std::string Source(const NativeBackupPlace& place) {
    return place.toFile ? "DISK = " + bde::QuotedStr(place.name) : QuotedName(place.name);
}

}  // namespace

std::string NativeBackupBatch(const std::string& version, const std::string& database,
                              const NativeBackupPlace& place) {
    std::string name = QuotedName(database);
    // The versions are compared as text: "6.50" sorts below "7.00" and takes the DUMP branch,
    // which ignores toFile and reads the name as a device.
    if (version >= "7.00")
        return "use master\nBACKUP DATABASE " + name + " TO " + Source(place) + " WITH INIT";
    return "use master\nDUMP DATABASE " + name + " TO " + QuotedName(place.name);
}

std::string NativeRestoreBatch(const std::string& version, const std::string& database,
                               const NativeBackupPlace& place) {
    std::string name = QuotedName(database);
    if (version >= "7.00")
        return "RESTORE DATABASE " + name + " FROM " + Source(place) + " WITH REPLACE";
    return "LOAD DATABASE " + name + " FROM " + QuotedName(place.name);
}

}  // namespace setkeeper
