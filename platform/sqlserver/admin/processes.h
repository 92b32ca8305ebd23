#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

// The sessions of a server and the database each one is in, as sp_who lists them and as the
// statements that need a database to themselves (RESTORE, DROP DATABASE) consult them.
//
// Other processes may serve the same data folder (the application server and the administration
// tool do), so a session also holds a shared lock on a use file of its database in the data
// folder ("<name>.inuse"); a database is in use elsewhere when that lock cannot be taken
// exclusively.
namespace sqlserver {

class ProcessTable {
public:
    ~ProcessTable();
    void SetFolder(const std::filesystem::path& folder) { folder_ = folder; }

    struct Process {
        int spid = 0;
        std::string login;
        std::string database;
        int useLock = -1;  // the shared lock on the database's use file
    };

    void Add(int spid, const std::string& login, const std::string& database);
    void Remove(int spid);
    void SetDatabase(int spid, const std::string& database);
    std::vector<Process> List() const;
    // True when a session other than `spid`, of this process or another, is in the database
    // (names compared without case).
    bool InUseByOthers(const std::string& database, int spid) const;

private:
    int LockUse(const std::string& database) const;
    std::string UseFile(const std::string& database) const;

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::vector<Process> processes_;
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_ADMIN
#error "admin/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
