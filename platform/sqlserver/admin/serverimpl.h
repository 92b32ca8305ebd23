#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sqlserver/admin/processes.h"
#include "platform/sqlserver/catalog/catalogcache.h"
#include "platform/sqlserver/storage/ownerfiles.h"

namespace sqlserver {

// The server's shared state: its data folder and the numbering of sessions.
class ServerImpl {
public:
    // Keeps the folder its owner's, removes the copies killed work left, and makes the default
    // backup folder.
    explicit ServerImpl(std::filesystem::path folder);
    const std::filesystem::path& Folder() const { return folder_; }
    // The folders backups are read from and written to: those the data folder's file
    // "backupfolders" lists (one server path a line), else the data folder's "backup".
    std::vector<std::filesystem::path> BackupFolders() const;
    void SetBackupFolders(const std::vector<std::filesystem::path>& folders);
    // Whether the server path lies inside one of them (links followed, ".." resolved).
    bool InBackupFolders(const std::string& path) const;
    // The same for the backup folders and the data folder: where a device (DISK INIT) may be.
    bool InDataOrBackupFolders(const std::string& path) const;
    std::string MasterFile() const { return (folder_ / "master.db").string(); }
    std::string DatabaseFile(const std::string& name) const;
    // The ## tables, which every session of the server shares.
    std::string GlobalTempFile() const { return (folder_ / "tempdb.db").string(); }
    int NextSpid();
    // Counts the definitions changed by the sessions of this process, so that each session
    // knows at once when its catalogs may be stale.
    std::atomic<long> schemaChanges{0};
    // Counts the changes of logins' rights (grants, roles, owners, users), so that each
    // session reads its rights again.
    std::atomic<long> permissionChanges{0};
    ProcessTable processes;
    // The catalogs of the files as the sessions read them last.
    CatalogCache catalogs;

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
