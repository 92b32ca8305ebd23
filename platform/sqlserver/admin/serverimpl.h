#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/sqlserver/admin/processes.h"
#include "platform/sqlserver/storage/ownerfiles.h"

namespace sqlserver {

// The server's shared state: its data folder and the numbering of sessions.
class ServerImpl {
public:
    explicit ServerImpl(std::filesystem::path folder) : folder_(std::move(folder)) {
        KeepToOwner(folder_);
        RemoveLeftOverTemporaries(folder_);
        processes.SetFolder(folder_);
    }
    const std::filesystem::path& Folder() const { return folder_; }
    std::string MasterFile() const { return (folder_ / "master.db").string(); }
    std::string DatabaseFile(const std::string& name) const;
    // The ## tables, which every session of the server shares.
    std::string GlobalTempFile() const { return (folder_ / "tempdb.db").string(); }
    int NextSpid();
    // Counts the definitions changed by the sessions of this process, so that each session
    // knows at once when its catalogs may be stale.
    std::atomic<long> schemaChanges{0};
    ProcessTable processes;

private:
    std::filesystem::path folder_;
    std::mutex mutex_;
    int nextSpid_ = 51;
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_ADMIN
#error "admin/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
