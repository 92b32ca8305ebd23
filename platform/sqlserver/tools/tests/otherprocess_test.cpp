// The server beside another process on its folder, isql as a child process: a database this
// process made keeps the storage's locks on its file for as long as it has it open, a creation
// killed (SIGKILL) at any point leaves the database whole or not there at all, and rights
// changed in the other process reach the sessions here.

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
#include "testsupport/waitfor.h"

namespace {

namespace fs = std::filesystem;

class OtherProcess : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "createdatabase-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        data_ = scratch_ / "data";
        sqlserver::Server::Create(data_, "secret");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    static void Ok(sqlserver::Session& session, const std::string& batch) {
        sqlserver::BatchResult r = session.Execute(batch);
        ASSERT_FALSE(r.Failed()) << sqlserver::IsqlText(r);
    }
    // isql run to its end on a query in a database.
    testsupport::ProgramOutcome Isql(const std::string& database, const std::string& query) {
        return testsupport::RunProgram({ISQL_PROGRAM, "-S", data_.string(), "-U", "sa", "-P",
                                        "secret", "-d", database, "-Q", query},
                                       scratch_.string());
    }

    fs::path scratch_, data_;
};

// The other isql ends as the last one on the file unless the locks of this process tell it
// otherwise; it then folds the write-ahead file into the database and removes it, and the rows
// this process commits afterwards go where no other process reads them.
TEST_F(OtherProcess, ACreatedDatabaseKeepsTheLocksOfItsFile) {
    auto server = sqlserver::Server::Open(data_);
    auto session = server->Login("sa", "secret");
    Ok(*session, "create database zw");
    Ok(*session, "use zw create table t (a int null) insert t values (1)");
    const testsupport::ProgramOutcome writer = Isql("zw", "insert t values (2) insert t values (2)");
    ASSERT_EQ(writer.status, 0) << writer.out << writer.err;
    for (int i = 0; i < 20; ++i) Ok(*session, "insert t values (3)");
    const testsupport::ProgramOutcome reader = Isql("zw", "select count(*) from t");
    EXPECT_NE(reader.out.find("\n23\n"), std::string::npos)
        << "another process lost the rows committed here: " << reader.out << reader.err;
}

// Killed at points spread over a run of creations: every database the server lists opens with
// its system tables, and no file of a database the server does not list is left.
TEST_F(OtherProcess, AKilledCreationLeavesTheDatabaseWholeOrNone) {
    const fs::path script = scratch_ / "create.sql";
    {
        std::ofstream out(script);
        out << "raiserror('ready', 16, 1)\nGO\n";
        for (int i = 0; i < 40; ++i) out << "create database k" << i << "\nGO\n";
    }
    const std::vector<std::string> args{ISQL_PROGRAM, "-S", data_.string(), "-U",    "sa",
                                        "-P",         "secret", "-i", script.string()};
    auto timed = std::make_unique<testsupport::ChildProcess>(args, scratch_.string());
    ASSERT_TRUE(timed->WaitForError("ready", std::chrono::seconds(30))) << timed->Err();
    const auto start = std::chrono::steady_clock::now();
    timed->Wait();
    const auto whole = std::chrono::steady_clock::now() - start;
    constexpr int points = 30;
    for (int point = 0; point < points; ++point) {
        {
            auto server = sqlserver::Server::Open(data_);
            auto session = server->Login("sa", "secret");
            for (int i = 0; i < 40; ++i)
                session->Execute("if db_id('k" + std::to_string(i) + "') is not null drop database k" +
                                 std::to_string(i));
        }
        auto child = std::make_unique<testsupport::ChildProcess>(args, scratch_.string());
        ASSERT_TRUE(child->WaitForError("ready", std::chrono::seconds(30))) << child->Err();
        std::this_thread::sleep_for(whole * (point + 1) / (points + 1));
        ::kill(child->Pid(), SIGKILL);
        child->Wait();
        auto server = sqlserver::Server::Open(data_);
        auto session = server->Login("sa", "secret");
        for (int i = 0; i < 40; ++i) {
            const std::string name = "k" + std::to_string(i);
            const std::string listed = sqlserver::IsqlText(session->Execute(
                "select count(*) from master..sysdatabases where name = '" + name + "'"));
            if (listed.find("\n0\n") != std::string::npos) {
                EXPECT_FALSE(fs::exists(data_ / (name + ".db")))
                    << "killed at point " << point << ": a file without a database: " << name;
                continue;
            }
            const sqlserver::BatchResult r =
                session->Execute("select count(*) from " + name + "..sysobjects");
            EXPECT_FALSE(r.Failed()) << "killed at point " << point << ": " << name << " "
                                     << sqlserver::IsqlText(r);
        }
    }
}

// A grant taken, a role given and a column denied in isql reach a session of this process that
// is open all the while, at its first statement after the moment the server takes to look at
// the files again, as a definition would.
TEST_F(OtherProcess, RightsChangedInAnotherProcessReachTheOpenSessions) {
    auto server = sqlserver::Server::Open(data_);
    {
        auto sa = server->Login("sa", "secret");
        Ok(*sa, "create database zw exec sp_addlogin 'op', 'pw-op', 'zw'");
        Ok(*sa, "use zw create table t (a int null, b int null) insert t values (1, 2) "
                "exec sp_adduser 'op' grant select on t to op");
    }
    auto op = server->Login("op", "pw-op", "zw");
    auto error = [&](const char* batch) {
        for (const auto& item : op->Execute(batch).items)
            if (item.kind == sqlserver::ResultItem::Kind::Message && item.message.IsError())
                return item.message.number;
        return 0;
    };
    ASSERT_EQ(error("select a from t"), 0);
    struct Change {
        const char* batch;
        const char* then;
        int error;
    };
    for (const Change& c : {Change{"revoke select on t from op", "select a from t", 229},
                            Change{"exec sp_addrolemember 'db_datareader', 'op'", "select a from t", 0},
                            Change{"deny select (b) on t to public", "select b from t", 230},
                            Change{"exec sp_droprolemember 'db_datareader', 'op'", "select a from t",
                                   229}}) {
        const testsupport::ProgramOutcome changed = Isql("zw", c.batch);
        ASSERT_EQ(changed.status, 0) << c.batch << changed.out << changed.err;
        // The other process's change reaches the session within a moment.
        EXPECT_TRUE(testsupport::WaitFor([&] { return error(c.then) == c.error; }))
            << "after " << c.batch << ": " << error(c.then);
    }
}

}  // namespace
