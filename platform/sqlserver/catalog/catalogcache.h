#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/sqlserver/catalog/catalog.h"

namespace sqlserver {

// The catalogs the sessions of one server read last, one per database file, so that a session
// opening a file whose definitions are as another session read them copies that reading
// instead of reading the system tables again. A reading is found by its file, the file's
// schema version and the count of definitions this process changed (ServerImpl's
// schemaChanges) when it was read: a file dropped and made again, or a definition changed by
// this process, finds nothing. Another process may change a definition that leaves the schema
// version as it was (a procedure is rows of the system tables): a reading serves for a moment
// (Lifetime) after it was made, so that every session opened after that moment reads such a
// change, as one opened before the cache was did. The tables of a copy are the reading's own,
// shared read-only (a catalog replaces a table it reads again, never changes it). Readings made
// inside a transaction must not be kept: they may hold definitions that are rolled back. Safe from
// any thread.
class CatalogCache {
public:
    static constexpr std::chrono::milliseconds Lifetime{500};

    // Copies the reading of `file` at `version` and `generation` into `catalog`; false when
    // there is none.
    bool CopyInto(const std::string& file, int version, long generation,
                  DatabaseCatalog& catalog) const;
    // Keeps `catalog` as the reading of `file` at its loaded version and `generation`, in place
    // of the file's reading before.
    void Keep(const std::string& file, long generation, const DatabaseCatalog& catalog);

private:
    struct Reading {
        int version = -1;
        long generation = 0;
        std::chrono::steady_clock::time_point madeAt;
        std::shared_ptr<const DatabaseCatalog> catalog;
    };
    // The file's name with its device and inode, so that a file put in its place is another.
    static std::string Key(const std::string& file);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Reading> readings_;
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_CATALOG
#error "catalog/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
