#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sqlserver/server.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/tempfolder.h"

namespace testsupport {

// The account set of TempAssetPayrollSet with the funds, cashier and fiscal-indicator modules
// added by setkeeper's module creation (started 2026-01-01). Made once per test program and
// copied for every fixture.
class TempAllModulesSet {
public:
    TempAllModulesSet();
    ~TempAllModulesSet();
    TempAllModulesSet(const TempAllModulesSet&) = delete;
    TempAllModulesSet& operator=(const TempAllModulesSet&) = delete;

    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    // A new sa session, in the account set's database unless another is named.
    std::unique_ptr<sqlserver::Session> Session(
        const std::string& database = TempAccountSet::Database);

private:
    TempFolder folder_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<sqlserver::Server> server_;
};

}  // namespace testsupport
