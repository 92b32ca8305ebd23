#include "platform/sqlserver/admin/processes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "platform/sqlserver/catalog/catalog.h"

namespace sqlserver {

ProcessTable::~ProcessTable() {
    for (const auto& p : processes_)
        if (p.useLock >= 0) close(p.useLock);
}

std::string ProcessTable::UseFile(const std::string& database) const {
    return (folder_ / (CatalogKey(database) + ".inuse")).string();
}

// A shared lock on the database's use file, or -1 when the file cannot be had (a server without
// a folder, a read-only folder): the sessions of this process are then all that is seen.
int ProcessTable::LockUse(const std::string& database) const {
    if (folder_.empty() || database.empty()) return -1;
    int fd = open(UseFile(database).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_SH) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void ProcessTable::Add(int spid, const std::string& login, const std::string& database) {
    int useLock = LockUse(database);
    std::lock_guard lock(mutex_);
    processes_.push_back(Process{spid, login, database, useLock});
}

void ProcessTable::Remove(int spid) {
    std::lock_guard lock(mutex_);
    // Partitioned, not removed: the entries after `gone` must be the removed ones themselves,
    // whose locks are to be closed, not leftovers that share descriptors with kept entries.
    auto gone = std::stable_partition(processes_.begin(), processes_.end(),
                                      [&](const Process& p) { return p.spid != spid; });
    for (auto it = gone; it != processes_.end(); ++it)
        if (it->useLock >= 0) close(it->useLock);
    processes_.erase(gone, processes_.end());
}

void ProcessTable::SetDatabase(int spid, const std::string& database) {
    int useLock = LockUse(database);
    std::lock_guard lock(mutex_);
    for (auto& p : processes_) {
        if (p.spid != spid) continue;
        if (p.useLock >= 0) close(p.useLock);
        p.database = database;
        p.useLock = useLock;
        return;
    }
    if (useLock >= 0) close(useLock);
}

std::vector<ProcessTable::Process> ProcessTable::List() const {
    std::lock_guard lock(mutex_);
    return processes_;
}

bool ProcessTable::InUseByOthers(const std::string& database, int spid) const {
    std::lock_guard lock(mutex_);
    std::string key = CatalogKey(database);
    if (std::any_of(processes_.begin(), processes_.end(), [&](const Process& p) {
            return p.spid != spid && CatalogKey(p.database) == key;
        }))
        return true;
    // No other session of this process is there; an exclusive lock on the use file then fails
    // only for the sessions of other processes (or for the caller's own, when it is there).
    if (folder_.empty()) return false;
    int fd = open(UseFile(database).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool inUse = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return inUse;
}

}  // namespace sqlserver
