// A restore killed (SIGKILL) at points spread over its whole run, in isql as a child process:
// afterwards a server opened on the folder holds the database as before the restore or as the
// backup holds it, never a part of it, and no copy of the restore is left behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/sqlserver/server.h"
#include "testsupport/childprocess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class RestoreKill : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "restorekill-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        data_ = scratch_ / "data";
        auto server = sqlserver::Server::Create(data_, "secret");
        auto session = server->Login("sa", "secret");
        // Big enough that reading, checking and placing the copy take a while.
        Ok(*session,
           "create database books use books create table rows (k int primary key, t char(200)) "
           "declare @i int select @i = 0 begin tran while @i < 40000 begin "
           "insert rows values (@i, replicate('x', 200)) select @i = @i + 1 end commit tran");
        Ok(*session, "backup database books to disk = '" + Bak() + "' with init");
        Ok(*session,
           "create database older use older create table rows (k int primary key, "
           "t char(200)) insert rows values (1, 'old') use master");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    static void Ok(sqlserver::Session& session, const std::string& batch) {
        sqlserver::BatchResult r = session.Execute(batch);
        ASSERT_FALSE(r.Failed()) << sqlserver::IsqlText(r);
    }
    std::string Bak() const { return (data_ / "backup" / "books.bak").string(); }

    // Starts isql on a restore; it says "ready" on standard error just before the restore.
    std::unique_ptr<testsupport::ChildProcess> StartRestore(const std::string& restore) {
        const fs::path script = scratch_ / "restore.sql";
        std::ofstream(script) << "raiserror('ready', 16, 1)\nGO\n" << restore << "\nGO\n";
        auto child = std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{ISQL_PROGRAM, "-S", data_.string(), "-U", "sa", "-P", "secret",
                                     "-i", script.string()},
            scratch_.string());
        EXPECT_TRUE(child->WaitForError("ready", std::chrono::seconds(30))) << child->Err();
        return child;
    }

    // The rows of the database as a text; "none" when the server has no such database.
    std::string State(const std::string& database) {
        auto server = sqlserver::Server::Open(data_);
        auto session = server->Login("sa", "secret");
        sqlserver::BatchResult r = session->Execute(
            "select count(*) from master..sysdatabases where name = '" + database + "'");
        if (sqlserver::IsqlText(r).find("\n0\n") != std::string::npos) {
            EXPECT_FALSE(fs::exists(data_ / (database + ".db"))) << "a file without a database";
            return "none";
        }
        return sqlserver::IsqlText(
            session->Execute("select count(*), min(t) from " + database + "..rows"));
    }

    // Restores at `points` moments spread over a restore's run and checks the state after each.
    void KillAtPoints(const std::string& database, const std::string& restore,
                      const std::string& before, int points) {
        auto timed = StartRestore(restore);
        const Clock::time_point start = Clock::now();
        timed->Wait();
        ASSERT_NE(timed->Out().find("RESTORE DATABASE successfully processed"), std::string::npos)
            << timed->Out() << timed->Err();
        const auto whole = Clock::now() - start;
        const std::string after = State(database);
        ASSERT_NE(after, before);
        Reset(database);
        ASSERT_EQ(State(database), before);
        for (int point = 0; point < points; ++point) {
            auto child = StartRestore(restore);
            std::this_thread::sleep_for(whole * point / points);
            ::kill(child->Pid(), SIGKILL);
            child->Wait();
            const std::string state = State(database);
            EXPECT_TRUE(state == before || state == after)
                << "killed at point " << point << " of " << points << ": " << state;
            for (const auto& entry : fs::directory_iterator(data_)) {
                const std::string name = entry.path().filename().string();
                EXPECT_EQ(name.find(".restoring"), std::string::npos) << name << " left";
            }
            if (state == after) Reset(database);
        }
    }
    // Puts the database back as it was before the restore.
    void Reset(const std::string& database) {
        auto server = sqlserver::Server::Open(data_);
        auto session = server->Login("sa", "secret");
        if (database == "fresh") {
            Ok(*session, "drop database fresh");
            return;
        }
        Ok(*session,
           "drop database older create database older use older create table rows "
           "(k int primary key, t char(200)) insert rows values (1, 'old') use master");
    }

    fs::path scratch_, data_;
};

TEST_F(RestoreKill, ARestoreToANewNameLeavesTheWholeDatabaseOrNone) {
    KillAtPoints("fresh", "restore database fresh from disk = '" + Bak() + "'", "none", 12);
}

TEST_F(RestoreKill, ARestoreOverADatabaseLeavesTheOldOneOrTheNewOne) {
    const std::string before = State("older");
    KillAtPoints("older", "restore database older from disk = '" + Bak() + "' with replace", before,
                 12);
}

}  // namespace
