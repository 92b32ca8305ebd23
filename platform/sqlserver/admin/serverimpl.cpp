#include "platform/sqlserver/admin/serverimpl.h"

#include "platform/sqlserver/catalog/catalog.h"

namespace sqlserver {

std::string ServerImpl::DatabaseFile(const std::string& name) const {
    return (folder_ / (CatalogKey(name) + ".db")).string();
}

int ServerImpl::NextSpid() {
    std::lock_guard lock(mutex_);
    return nextSpid_++;
}

}  // namespace sqlserver
