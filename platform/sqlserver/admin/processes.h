#pragma once

#include <mutex>
#include <string>
#include <vector>

// The sessions of a server and the database each one is in, as sp_who lists them and as the
// statements that need a database to themselves (RESTORE, DROP DATABASE) consult them.
namespace sqlserver {

class ProcessTable {
public:
    struct Process {
        int spid = 0;
        std::string login;
        std::string database;
    };

    void Add(int spid, const std::string& login, const std::string& database);
    void Remove(int spid);
    void SetDatabase(int spid, const std::string& database);
    std::vector<Process> List() const;
    // True when a session other than `spid` is in the database (names compared without case).
    bool InUseByOthers(const std::string& database, int spid) const;

private:
    mutable std::mutex mutex_;
    std::vector<Process> processes_;
};

}  // namespace sqlserver
