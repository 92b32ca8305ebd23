#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/bde/database.h"
#include "platform/bde/errors.h"
#include "platform/bde/session.h"
#include "platform/sqlserver/server.h"
#include "testsupport/tempfolder.h"

namespace bdetest {

constexpr const char* SaPassword = "s3cret";

// A fresh local server in a temporary data folder, set as the local data folder of the
// process for the length of the test.
class LocalServerTest : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        dataFolder_ = TempPath() + "/sql";
        sqlserver::Server::Create(dataFolder_, SaPassword);
        bde::TSession::SetLocalDataFolder(dataFolder_);
    }
    void TearDown() override { bde::TSession::SetLocalDataFolder({}); }

    const std::string& DataFolder() const { return dataFolder_; }

    // A database component of the default session under `name`, with the parameters of a
    // login as sa; not yet connected.
    static std::unique_ptr<bde::TDatabase> MakeDatabase(const std::string& name,
                                                        const std::string& database = "master") {
        auto db = std::make_unique<bde::TDatabase>();
        db->SetDatabaseName(name);
        db->SetDriverName("MSSQL");
        db->SetLoginPrompt(false);
        db->Params().Add("SERVER NAME=.");
        db->Params().Add("DATABASE NAME=" + database);
        db->Params().Add("USER NAME=sa");
        db->Params().Add(std::string("PASSWORD=") + SaPassword);
        return db;
    }

private:
    std::string dataFolder_;
};

}  // namespace bdetest
