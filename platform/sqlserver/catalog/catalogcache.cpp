/*
 * Lets sessions hand one another catalogs already read, through a map guarded by a mutex. Keep
 * stores a copy of its own, and CopyInto hands it out while version, generation and age still fit.
 * A file without a key is neither stored nor found.
 */
#include "platform/sqlserver/catalog/catalogcache.h"

#include <sys/stat.h>

namespace sqlserver {

std::string CatalogCache::Key(const std::string& file) {
    struct stat info {};
    // An unnamed file, or one stat cannot reach, gets the empty key.
    if (file.empty() || stat(file.c_str(), &info) != 0) return {};
    return file + "\n" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

bool CatalogCache::CopyInto(const std::string& file, int version, long generation,
                            DatabaseCatalog& catalog) const {
    const std::string key = Key(file);
    if (key.empty()) return false;
    std::shared_ptr<const DatabaseCatalog> reading;
    {
        std::lock_guard guard(mutex_);
        auto it = readings_.find(key);
        if (it == readings_.end() || it->second.version != version ||
            it->second.generation != generation ||
            std::chrono::steady_clock::now() - it->second.madeAt >= Lifetime)
            return false;
        // Holding the pointer keeps this reading alive if Keep replaces it meanwhile, so the
        // copying can run outside the lock.
        reading = it->second.catalog;
    }
    catalog.CopyContents(*reading);
    return true;
}

void CatalogCache::Keep(const std::string& file, long generation, const DatabaseCatalog& catalog) {
    const std::string key = Key(file);
    if (key.empty()) return;
    auto reading = std::make_shared<DatabaseCatalog>(catalog.Name(), catalog.Schema());
    reading->CopyContents(catalog);
    std::lock_guard guard(mutex_);
    readings_[key] = Reading{catalog.LoadedVersion(), generation, std::chrono::steady_clock::now(),
                             std::move(reading)};
}

}  // namespace sqlserver
