#include "platform/sqlserver/admin/processes.h"

#include <algorithm>

#include "platform/sqlserver/catalog/catalog.h"

namespace sqlserver {

void ProcessTable::Add(int spid, const std::string& login, const std::string& database) {
    std::lock_guard lock(mutex_);
    processes_.push_back(Process{spid, login, database});
}

void ProcessTable::Remove(int spid) {
    std::lock_guard lock(mutex_);
    processes_.erase(std::remove_if(processes_.begin(), processes_.end(),
                                    [&](const Process& p) { return p.spid == spid; }),
                     processes_.end());
}

void ProcessTable::SetDatabase(int spid, const std::string& database) {
    std::lock_guard lock(mutex_);
    for (auto& p : processes_)
        if (p.spid == spid) p.database = database;
}

std::vector<ProcessTable::Process> ProcessTable::List() const {
    std::lock_guard lock(mutex_);
    return processes_;
}

bool ProcessTable::InUseByOthers(const std::string& database, int spid) const {
    std::lock_guard lock(mutex_);
    std::string key = CatalogKey(database);
    return std::any_of(processes_.begin(), processes_.end(), [&](const Process& p) {
        return p.spid != spid && CatalogKey(p.database) == key;
    });
}

}  // namespace sqlserver
