#include "platform/sqlserver/tests/engine_fixture.h"

#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/storage/connection.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace sqlserver::testing {
namespace {

using EngineServer = EngineTest;

TEST_F(EngineServer, LoginChecksNameAndPassword) {
    try {
        server_->Login("sa", "wrong");
        FAIL() << "logged in with a wrong password";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.Error().number, 18456);
        EXPECT_EQ(e.Error().text, "Login failed for user 'sa'.");
    }
    EXPECT_THROW(server_->Login("nobody", "secret"), base::EDatabaseError);
    EXPECT_EQ(
        Scalar("select count(*) from master..syslogins where name = 'sa' and password <> 'secret'"),
        "1");
    EXPECT_THROW(Server::Create(folder_, "again"), SqlError);
    auto reopened = Server::Open(folder_);
    EXPECT_EQ(IsqlText(reopened->Login("SA", "secret")->Execute("select suser_name()")),
              "\nSA\n(1 rows affected)\n");
}

// 100 sessions of one server whose first use of a database falls at one moment all succeed: a
// busy file is waited for, not failed.
TEST_F(EngineServer, ConcurrentFirstAttachesAllSucceed) {
    Ok("create database TavoSys");
    Ok("create table TavoSys..accounts (k int) insert TavoSys..accounts values (1)");
    // With no session on it the file has no write-ahead log and shared memory: the first
    // attaches make them at once.
    session_.reset();
    auto verified = server_->Verify("sa", "secret");
    constexpr int kSessions = 100;
    std::vector<std::unique_ptr<Session>> sessions;
    for (int i = 0; i < kSessions; ++i) sessions.push_back(server_->Login(*verified));
    std::atomic<int> waiting{kSessions};
    std::vector<std::string> answers(kSessions);
    std::vector<std::thread> threads;
    for (int i = 0; i < kSessions; ++i)
        threads.emplace_back([&, i] {
            --waiting;
            while (waiting > 0) std::this_thread::yield();
            for (const char* query : {"select count(*) from TavoSys..sysobjects where name = "
                                      "'accounts'",
                                      "select k from TavoSys..accounts"})
                answers[i] += IsqlText(sessions[i]->Execute(query));
        });
    for (auto& t : threads) t.join();
    for (int i = 0; i < kSessions; ++i)
        EXPECT_EQ(answers[i], "\n1\n(1 rows affected)\nk\n1\n(1 rows affected)\n") << i;
}

// A session's first use of a database that another program holds locked at that moment: the
// use waits for the file instead of failing, and whatever happened, the session's later uses of
// the database work once the file is free.
TEST_F(EngineServer, AFirstUseOfABusyDatabaseWaitsAndNeverBreaksTheSession) {
    Ok("create database TavoSys");
    Ok("create table TavoSys..accounts (k int) insert TavoSys..accounts values (1)");
    session_.reset();
    auto reader = server_->Login("sa", "secret");
    for (int holdMs : {300, 12000}) {
        SCOPED_TRACE(holdMs);
        auto holder = std::make_unique<Connection>();
        holder->Attach((folder_ / "tavosys.db").string(), "held");
        holder->Exec("PRAGMA held.locking_mode = EXCLUSIVE");
        holder->Exec("BEGIN EXCLUSIVE");
        holder->Exec("DELETE FROM held.syscomments WHERE 1 = 0");
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            holder->Exec("COMMIT");
            holder.reset();
        });
        const std::string first = IsqlText(reader->Execute("select k from TavoSys..accounts"));
        release.join();
        if (holdMs < 1000)
            EXPECT_EQ(first, "k\n1\n(1 rows affected)\n") << "waited for the file";
        else
            EXPECT_NE(first.find("Msg "), std::string::npos) << "held past the lock timeout";
        EXPECT_EQ(IsqlText(reader->Execute("select k from TavoSys..accounts")),
                  "k\n1\n(1 rows affected)\n")
            << "after a first use that gave: " << first;
        reader->Execute("use master");
        reader = server_->Login("sa", "secret");
    }
}

// Clients coming and going while others make their first reads of the system database, as the
// application server's clients do at login: every read succeeds. (An ending session once closed
// a descriptor of a running one, whose number the next file opened took: reads failed with
// "disk I/O error" and "unable to open database file".)
TEST_F(EngineServer, SessionsComingAndGoingBreakNoReadsOfOthers) {
    Ok("create database TavoSys");
    Ok("create table TavoSys..TavoGL (zth char(12)) insert TavoSys..TavoGL values ('0001')");
    session_.reset();
    auto verified = server_->Verify("sa", "secret");
    constexpr int kClients = 40, kLogins = 15;
    std::atomic<int> failures{0};
    std::mutex lock;
    std::string firstFailure;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&] {
            // A client keeps its session on the system database and opens and closes others.
            std::unique_ptr<Session> system;
            for (int i = 0; i < kLogins; ++i) {
                std::string answer;
                try {
                    if (!system) system = server_->Login(*verified, "TavoSys");
                    auto session = server_->Login(*verified, i % 2 ? "TavoSys" : "master");
                    for (Session* s : {session.get(), system.get()})
                        answer += IsqlText(s->Execute(
                            "select count(*) from TavoSys..sysobjects where name = 'TavoGL' "
                            "select zth from TavoSys..TavoGL"));
                    if (i % 5 == 4) system.reset();
                } catch (const SqlError& e) {
                    answer = e.Error().text;
                }
                const std::string once =
                    "\n1\n(1 rows affected)\nzth\n0001        \n(1 rows affected)\n";
                if (answer == once + once) continue;
                ++failures;
                std::lock_guard guard(lock);
                if (firstFailure.empty()) firstFailure = answer;
            }
        });
    for (auto& t : clients) t.join();
    EXPECT_EQ(failures, 0) << firstFailure;
}

// The login table of a server made by an earlier version, whose hashes the engine made itself,
// still lets its logins in.
TEST_F(EngineServer, AHashStoredByAnEarlierVersionStillOpens) {
    Ok("exec sp_addlogin 'older', 'x'");
    {
        // No statement writes the login table: the earlier version's row is put in place below.
        Connection master;
        RegisterBuiltins(master, nullptr);
        master.Attach((folder_ / "master.db").string(), "master");
        master.Exec(
            "UPDATE master.syslogins SET password = "
            "'$argon2id$v=19$m=65536,t=2,p=1$lR8W0jLERaZKVSUC5jGORg$6/"
            "WpaV0Y29ZsOcH3gQ96uLVKiROVC4VOcnC7/Nk3vSI' WHERE name = 'older'");
    }
    EXPECT_NO_THROW(server_->Login("older", "old-secret"));
    EXPECT_THROW(server_->Login("older", "x"), SqlError);
}

TEST_F(EngineServer, AVerifiedLoginOpensSessionsUntilItsPasswordChanges) {
    EXPECT_THROW(server_->Verify("sa", "wrong"), SqlError);
    auto verified = server_->Verify("sa", "secret");
    EXPECT_EQ(IsqlText(server_->Login(*verified, "master")->Execute("select suser_name()")),
              "\nsa\n(1 rows affected)\n");
    // It belongs to the server object that checked it.
    EXPECT_THROW(Server::Open(folder_)->Login(*verified), SqlError);
    Ok("exec sp_password 'secret', 'changed', 'sa'");
    try {
        server_->Login(*verified);
        FAIL() << "a changed password left the verified login usable";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.Error().number, 18456);
    }
}

// A session that ends releases its own lock of its database's use file and no other
// descriptor: those opened after the first session ended (taking the lowest numbers free, a
// wrongly closed one among them) must survive the ends of the others.
TEST_F(EngineServer, AnEndingSessionClosesOnlyItsOwnDescriptors) {
    Ok("create database zw");
    std::vector<std::unique_ptr<Session>> sessions;
    for (int i = 0; i < 3; ++i) sessions.push_back(server_->Login("sa", "secret", "zw"));
    sessions.erase(sessions.begin());
    std::vector<int> sentinels;
    for (int i = 0; i < 64; ++i) sentinels.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
    sessions.clear();
    for (int fd : sentinels) {
        EXPECT_NE(fcntl(fd, F_GETFD), -1) << "a session closed descriptor " << fd;
        close(fd);
    }
}

TEST_F(EngineServer, SessionsSeeEachOthersCommittedWork) {
    Ok("create table t (a int null)");
    auto other = server_->Login("sa", "secret");
    Ok("begin tran insert t values (1)");
    // Logging in takes no lock that the open transaction holds.
    EXPECT_EQ(IsqlText(server_->Login("sa", "secret")->Execute("select count(*) from t")),
              "\n0\n(1 rows affected)\n");
    std::thread writer([&] { EXPECT_FALSE(other->Execute("insert t values (2)").Failed()); });
    // The other session's write waits for this transaction instead of failing.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Ok("commit");
    writer.join();
    // A session that will not wait says so at once.
    Ok("begin tran insert t values (3)");
    EXPECT_EQ(IsqlText(other->Execute("set lock_timeout 0 insert t values (4)")),
              "Msg 1222, Level 16, State 1, Line 1\nLock request time out period exceeded.\n");
    Ok("rollback");
    EXPECT_EQ(IsqlText(other->Execute("select count(*) from t")), "\n2\n(1 rows affected)\n");
    // A definition made by one session is known to the other at once.
    Ok("alter table t add b int null");
    EXPECT_FALSE(other->Execute("update t set b = a").Failed());
    EXPECT_EQ(Scalar("select sum(b) from t"), "3");
}

TEST_F(EngineServer, TwoProcessesOnOneDataFolder) {
    Ok("create table t (a int null)");
    pid_t pid = fork();
    if (pid == 0) {
        int code = 1;
        try {
            auto server = Server::Open(folder_);
            auto session = server->Login("sa", "secret");
            bool ok = true;
            for (int i = 0; i < 50; ++i)
                ok = ok && !session->Execute("insert t values (1)").Failed();
            code = ok ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
    for (int i = 0; i < 50; ++i) Ok("insert t values (2)");
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Scalar("select count(*) from t"), "100");
}

TEST_F(EngineServer, CancelStopsARunningBatch) {
    std::atomic<bool> done{false};
    // Cancels until the batch has ended, whenever it started.
    std::thread canceller([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            session_->Cancel();
        }
    });
    session_->Execute("declare @i int set @i = 0 while 1 = 1 set @i = @i + 1");
    done = true;
    canceller.join();
    EXPECT_EQ(Scalar("select 'usable'"), "usable");
}

}  // namespace
}  // namespace sqlserver::testing
