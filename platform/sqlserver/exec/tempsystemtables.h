#pragma once

#include <cstdint>
#include <mutex>

#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/storage/connection.h"

namespace sqlserver {

// The system tables of a session's tempdb, made once for the process and copied into each new
// session's tempdb as one image, with their catalog: every session's start finds them as a
// session that made them itself would, without running their definitions again. Safe from any
// thread.
class TempSystemTables {
public:
    static TempSystemTables& Shared();

    // Gives the connection's empty temp schema the system tables; `catalog` (tempdb's) becomes
    // their reading, at the schema's version.
    void CopyInto(Connection& connection, DatabaseCatalog& catalog);

private:
    TempSystemTables();

    std::mutex mutex_;
    Connection model_;
    DatabaseCatalog catalog_{"tempdb", "temp"};
};

// A trigger's firing whose rows filled this many pages of the tempdb or more (4 MiB) is large:
// when its transaction has given them back, so does the process's heap (base::GiveBackFreeHeap).
inline constexpr std::int64_t kLargeFiringPages = 1024;
std::int64_t TempPages(Connection& connection);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
