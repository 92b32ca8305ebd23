#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sqlserver/server.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/tempfolder.h"

namespace testsupport {

// Copies the files of a data folder into another, made when missing.
void CopyFiles(const std::filesystem::path& from, const std::filesystem::path& to);

// The account set of TempAccountSet with the fixed-asset module (enterprise, started
// 2001-01-01, category scheme 2-1-1-2) and the payroll module added by setkeeper's module
// creation. Made once per test program and copied for every fixture, as TempAccountSet is.
class TempAssetPayrollSet {
public:
    static constexpr const char* StartDate = "20010101";

    TempAssetPayrollSet();
    ~TempAssetPayrollSet();
    TempAssetPayrollSet(const TempAssetPayrollSet&) = delete;
    TempAssetPayrollSet& operator=(const TempAssetPayrollSet&) = delete;

    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    sqlserver::Server& Server() { return *server_; }
    // A new sa session, in the account set's database unless another is named.
    std::unique_ptr<sqlserver::Session> Session(
        const std::string& database = TempAccountSet::Database);

private:
    TempFolder folder_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<sqlserver::Server> server_;
};

// A test with a fresh account set with fixed assets and payroll, and an sa session in it; Ok,
// Run and Scalar work on that session.
class TempAssetPayrollSetTest : public TempAccountSetTest {
protected:
    TempAssetPayrollSetTest() { session_ = modules_.Session(); }

    TempAssetPayrollSet modules_;
};

}  // namespace testsupport
