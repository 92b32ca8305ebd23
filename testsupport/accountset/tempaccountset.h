#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/accountsetcreation.h"
#include "testsupport/tempfolder.h"

namespace testsupport {

// A server in a temporary folder of its own that holds one general-ledger account set, made by
// setkeeper's creation code: number "0001", name "测试账套", unit "0001" "测试单位", industry
// 工业企业 with the preset accounts, 12 periods of 2001, database zw0001. The creation runs
// once per build of the test program (the set is kept in the temporary folder, so that the
// processes CTest starts for the tests share it); every TempAccountSet copies its files (the folder
// holds the server's master, TavoSys and zw0001) and opens a server of its own on the copy, so
// tests cannot see each other's changes. The paths of platform/base lie in the temporary folder
// meanwhile, and the local server of platform/bde (server name ".") is this one, so that modules
// that connect through bde reach the set.
class TempAccountSet {
public:
    static constexpr const char* SaPassword = "sa-secret";
    static constexpr const char* AdminPassword = "admin-secret";  // operator 1, 系统管理员
    static constexpr const char* Database = "zw0001";

    TempAccountSet();
    ~TempAccountSet();
    TempAccountSet(const TempAccountSet&) = delete;
    TempAccountSet& operator=(const TempAccountSet&) = delete;

    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    sqlserver::Server& Server() { return *server_; }
    // A new sa session, in the account set's database unless another is named.
    std::unique_ptr<sqlserver::Session> Session(const std::string& database = Database);

private:
    TempFolder folder_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<sqlserver::Server> server_;
};

// The folder of the preset files the fixture's account set was made with.
std::string PresetFolder();

// An account set as the fixture's is made: that number and name, the number as unit code, the
// unit name given, supervisor 张会计, industry 工业企业 with preset accounts, 12 periods of
// 2001, the administrator's password TempAccountSet::AdminPassword.
setkeeper::NewAccountSet SampleAccountSet(const std::string& number, const std::string& name,
                                          const std::string& unitName);
// The creation options of the fixture's server: sa's password and the preset folder.
setkeeper::CreationOptions SampleCreationOptions();

// The isql rows of a query's result sets, without their header lines and counts.
std::vector<std::string> Rows(sqlserver::Session& session, std::string_view query);

// A test with a fresh account set and an sa session in it.
class TempAccountSetTest : public ::testing::Test {
protected:
    TempAccountSetTest() : session_(set_.Session()) {}

    // Runs a batch that must not fail and returns its isql text.
    std::string Ok(std::string_view batch);
    // The isql text of a batch, failed or not.
    std::string Run(std::string_view batch);
    // The first value of the first row, as isql shows it.
    std::string Scalar(std::string_view query);
    // The isql rows of a query in the test's session.
    std::vector<std::string> Rows(std::string_view query) {
        return testsupport::Rows(*session_, query);
    }

    TempAccountSet set_;
    std::unique_ptr<sqlserver::Session> session_;
};

}  // namespace testsupport
