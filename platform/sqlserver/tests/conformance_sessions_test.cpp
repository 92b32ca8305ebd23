// Several sessions on one data folder: in one process, in two servers opened on the same
// folder, and in two processes. Each sees what the others committed; a write waits for another
// session's transaction instead of failing; temporary tables keep to their session; logins
// are checked; a running batch can be cancelled from another thread.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/base/passwordhash.h"
#include "platform/sqlserver/server.h"
#include "platform/sqlserver/tests/conformance/scratch_server.h"

namespace {

using sqlserver::IsqlText;
using sqlserver::testing::SaPassword;
using sqlserver::testing::ScratchServer;

// Each test gets a new server with a database zw0001 and an empty table t. Sessions made inside a
// test are local to it and so end before scratch_ does.
class Sessions : public ::testing::Test {
protected:
    // The admin session names no database because zw0001 does not exist yet. The ASSERTs end SetUp
    // early on failure, and GoogleTest then skips the test body.
    void SetUp() override {
        auto admin = scratch_.server->Login("sa", SaPassword);
        ASSERT_FALSE(admin->Execute("create database zw0001").Failed());
        auto session = Login();
        ASSERT_EQ(IsqlText(session->Execute("create table t (n int)")), "");
    }

    // Without an argument the session belongs to the fixture's own server. Tests that open a
    // second server on the folder pass it here to get a session there.
    std::unique_ptr<sqlserver::Session> Login(sqlserver::Server* server = nullptr) {
        return (server ? server : scratch_.server.get())->Login("sa", SaPassword, "zw0001");
    }

    // Returns the whole isql text and not a number, so that an error message shows up in the
    // comparison with CountIs. The table may be qualified, as in "zw0001..t".
    static std::string Count(sqlserver::Session& session, const std::string& table = "t") {
        return IsqlText(session.Execute("select count(*) c from " + table));
    }
    static std::string CountIs(int n) {
        return "c\n" + std::to_string(n) + "\n(1 rows affected)\n";
    }

    ScratchServer scratch_;
};

// Covers a statement that commits by itself, a transaction that spans two batches, and one that is
// rolled back.
TEST_F(Sessions, SeeEachOthersCommittedWork) {
    auto a = Login(), b = Login();
    EXPECT_EQ(IsqlText(a->Execute("insert t values (1)")), "(1 rows affected)\n");
    EXPECT_EQ(Count(*b), CountIs(1));

    // The transaction stays open when the batch ends and is committed by a later batch of the same
    // session. Session b counts only after that commit; a count before it is not part of this
    // test.
    EXPECT_EQ(IsqlText(a->Execute("begin tran insert t values (2) insert t values (3)")),
              "(1 rows affected)\n(1 rows affected)\n");
    EXPECT_EQ(IsqlText(a->Execute("commit")), "");
    EXPECT_EQ(Count(*b), CountIs(3));

    // The delete reports its one row although the rollback undoes it, so only the count from the
    // other session shows that the row is back.
    EXPECT_EQ(IsqlText(b->Execute("begin tran delete t where n = 1 rollback")),
              "(1 rows affected)\n");
    EXPECT_EQ(Count(*a), CountIs(3));
}

TEST_F(Sessions, AWriteWaitsForAnotherSessionsTransaction) {
    auto a = Login(), b = Login();
    ASSERT_EQ(IsqlText(a->Execute("begin tran insert t values (1)")), "(1 rows affected)\n");
    // Written by the writer thread and read only after join(), which is why it needs no lock.
    std::string waited;
    std::thread writer([&] { waited = IsqlText(b->Execute("insert t values (2)")); });
    // Gives the writer time to reach its insert while the transaction of a is still open. If the
    // thread were slower than this, the insert would run after the commit and the test would pass
    // without any waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(IsqlText(a->Execute("commit")), "");
    writer.join();
    // The second insert must end with its normal count and no error, and both rows must be there
    // afterwards.
    EXPECT_EQ(waited, "(1 rows affected)\n");
    EXPECT_EQ(Count(*a), CountIs(2));
}

// Checks both directions: a table made through the second server is readable through the first,
// and a row written through the first is counted through the second. The Chinese text also has to
// come back unchanged.
TEST_F(Sessions, TwoServersOnOneFolderShareTheDatabases) {
    auto other = sqlserver::Server::Open(scratch_.dataFolder);
    auto a = Login(), b = Login(other.get());
    EXPECT_EQ(IsqlText(b->Execute("create table u (s varchar(8)) insert u values ('工资')")),
              "(1 rows affected)\n");
    EXPECT_EQ(IsqlText(a->Execute("select s from u")), "s\n工资\n(1 rows affected)\n");
    EXPECT_EQ(IsqlText(a->Execute("insert t values (1)")), "(1 rows affected)\n");
    EXPECT_EQ(Count(*b), CountIs(1));
}

// A statement planned against a table that a session of another server dropped, or dropped
// and made anew without its columns, is planned again from the storage's catalog: it fails as
// a statement naming an unknown table or column does, never with the storage's own text.
TEST_F(Sessions, APlanOutlivesNoTableDroppedByAnotherServer) {
    auto other = sqlserver::Server::Open(scratch_.dataFolder);
    auto a = Login(), b = Login(other.get());
    ASSERT_EQ(IsqlText(a->Execute("create table x (n int) insert x values (1)")),
              "(1 rows affected)\n");
    const std::string query = "select n from x";
    // This first run is what gives session a something to keep for the query. The later runs use
    // exactly the same text.
    ASSERT_EQ(IsqlText(a->Execute(query)), "n\n1\n(1 rows affected)\n");

    ASSERT_EQ(IsqlText(b->Execute("drop table x")), "");
    EXPECT_EQ(IsqlText(a->Execute(query)),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name 'x'.\n");

    // Makes the table again and runs the query once more, so that the next step starts from a
    // query that has just worked and not from one that failed.
    ASSERT_EQ(IsqlText(a->Execute("create table x (n int) insert x values (1)")),
              "(1 rows affected)\n");
    ASSERT_EQ(IsqlText(a->Execute(query)), "n\n1\n(1 rows affected)\n");
    // The new x has the same name but no column n, so checking only that the table exists would
    // not be enough: the query must now fail with 207 and not with 208.
    ASSERT_EQ(IsqlText(b->Execute("drop table x create table x (m varchar(4), k int) "
                                  "insert x values ('a', 2)")),
              "(1 rows affected)\n");
    EXPECT_EQ(IsqlText(a->Execute(query)),
              "Msg 207, Level 16, State 3, Line 1\nInvalid column name 'n'.\n");
    // The session is not stuck on the old shape of the table: a query for the new columns works at
    // once.
    EXPECT_EQ(IsqlText(a->Execute("select m, k from x")), "m\tk\na\t2\n(1 rows affected)\n");
}

// The child process opens the folder for itself and answers through its exit status.
template <typename Work>
int InChildProcess(Work work) {
    // The child gets a copy of the whole test process, including the fixture, but only the thread
    // that called fork() runs in it.
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 3;
        try {
            status = work() ? 0 : 1;
        } catch (...) {
            // Exit status 0 means that work returned true, 1 that it returned false and 2 that it
            // threw. No exception may leave this block, or the child would unwind into its copy of
            // the test.
            status = 2;
        }
        // Ends the child without running destructors or exit handlers. Returning from here would
        // continue the test a second time and let the copied fixture delete the folder that the
        // parent still uses.
        _exit(status);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus the signal's number, so a crash with signal 11 is
    // reported as 139 and cannot be mistaken for the statuses 0 to 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(Sessions, TwoProcessesSeeEachOthersCommittedWork) {
    const auto folder = scratch_.dataFolder;
    // This session is open before either child starts and stays open throughout, so it must notice
    // rows that were committed after it logged in.
    auto mine = Login();
    EXPECT_EQ(InChildProcess([&] {
                  auto server = sqlserver::Server::Open(folder);
                  auto session = server->Login("sa", SaPassword, "zw0001");
                  return IsqlText(session->Execute("insert t values (7)")) == "(1 rows affected)\n";
              }),
              0);
    EXPECT_EQ(IsqlText(mine->Execute("select n from t")), "n\n7\n(1 rows affected)\n");

    // Now the other way round: the parent commits the change from 7 to 8, and a new child has to
    // read the 8 from the folder.
    EXPECT_EQ(IsqlText(mine->Execute("update t set n = 8")), "(1 rows affected)\n");
    EXPECT_EQ(InChildProcess([&] {
                  auto server = sqlserver::Server::Open(folder);
                  auto session = server->Login("sa", SaPassword, "zw0001");
                  return IsqlText(session->Execute("select n from t")) ==
                         "n\n8\n(1 rows affected)\n";
              }),
              0);
}

TEST_F(Sessions, TemporaryTablesKeepToTheirSessionGlobalOnesToTheServer) {
    auto a = Login(), b = Login();
    EXPECT_EQ(IsqlText(a->Execute("create table #mine (n int) insert #mine values (1)")),
              "(1 rows affected)\n");
    EXPECT_EQ(IsqlText(b->Execute("select n from #mine")),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name '#mine'.\n");
    // Both sessions now have a #mine, with different columns. The select from a that follows must
    // still find its own n, which shows that the second table neither replaced nor clashed with
    // the first.
    EXPECT_EQ(IsqlText(b->Execute("create table #mine (s char(2)) insert #mine values ('b')")),
              "(1 rows affected)\n");
    EXPECT_EQ(IsqlText(a->Execute("select n from #mine")), "n\n1\n(1 rows affected)\n");

    EXPECT_EQ(IsqlText(a->Execute("create table ##shared (n int) insert ##shared values (5)")),
              "(1 rows affected)\n");
    EXPECT_EQ(IsqlText(b->Execute("select n from ##shared")), "n\n5\n(1 rows affected)\n");
    // Destroying the session object is what ends the session, and ##shared goes with it even
    // though b has used the table.
    a.reset();  // the session that made ##shared ends
    EXPECT_EQ(IsqlText(b->Execute("select n from ##shared")),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name '##shared'.\n");
}

// Shows the batch and its isql text on failure, but lets the test go on.
void ExpectSucceeds(sqlserver::Session& session, const std::string& batch) {
    const sqlserver::BatchResult result = session.Execute(batch);
    EXPECT_FALSE(result.Failed()) << batch << "\n" << IsqlText(result);
}

// Both failures look alike from outside: error 18456 with severity 14 and only the login's name in
// the text, whether the login is unknown or the password is wrong.
void ExpectLoginFails(sqlserver::Server& server, const std::string& login,
                      const std::string& password) {
    try {
        server.Login(login, password);
        // Reached only if Login did not throw. An exception other than SqlError is not caught here
        // and fails the test by itself.
        ADD_FAILURE() << login << " logged in with password '" << password << "'";
    } catch (const sqlserver::SqlError& e) {
        EXPECT_EQ(e.Error().number, 18456);
        EXPECT_EQ(e.Error().severity, 14);
        EXPECT_EQ(e.Error().text, "Login failed for user '" + login + "'.");
    }
}

// A login that does not exist costs one password check as a wrong password does and fails with
// the same message, so that neither the answer nor its time tells which logins exist.
TEST_F(Sessions, AnUnknownLoginCostsACheckAndFailsAsAWrongPassword) {
    auto admin = scratch_.server->Login("sa", SaPassword);
    ExpectSucceeds(*admin, "exec sp_addlogin 'zw', 'first', 'zw0001'");
    using Attempt = std::function<void(sqlserver::Server&, const std::string&)>;
    // Login and Verify take the same arguments, so both can go through one loop: two ways of
    // checking times two logins gives four attempts.
    const std::pair<const char*, Attempt> attempts[] = {
        {"Login", [](sqlserver::Server& s, const std::string& login) { s.Login(login, "wrong"); }},
        {"Verify",
         [](sqlserver::Server& s, const std::string& login) { s.Verify(login, "wrong"); }},
    };
    for (const auto& [how, attempt] : attempts)
        for (const std::string login : {"zw", "nosuch"}) {
            SCOPED_TRACE(std::string(how) + " " + login);
            // The counter runs on across attempts, so only the difference is compared. It must be
            // exactly 1: 0 would mean that an unknown login was refused without a check, 2 that
            // one attempt was charged twice.
            const std::uint64_t before = base::OperatorPasswordChecks();
            try {
                attempt(*scratch_.server, login);
                ADD_FAILURE() << "logged in";
            } catch (const sqlserver::SqlError& e) {
                const sqlserver::Message& m = e.Error();
                // State and line are compared as well, since a difference in any field would let
                // the caller tell the two kinds of failure apart.
                EXPECT_EQ(std::make_tuple(m.number, m.severity, m.state, m.line),
                          std::make_tuple(18456, 14, 1, 1));
                EXPECT_EQ(m.text, "Login failed for user '" + login + "'.");
            }
            EXPECT_EQ(base::OperatorPasswordChecks() - before, 1u);
        }
}

TEST_F(Sessions, LoginsAreCheckedAndKeepTheirDefaultDatabase) {
    auto admin = scratch_.server->Login("sa", SaPassword);
    ExpectSucceeds(*admin, "exec sp_addlogin 'zw', 'first', 'zw0001'");
    ExpectSucceeds(*admin, "use zw0001 exec sp_adduser 'zw'");
    ExpectLoginFails(*scratch_.server, "sa", "wrong");
    ExpectLoginFails(*scratch_.server, "nosuch", SaPassword);
    // The password is 'first', so this attempt shows that passwords are compared with regard to
    // letter case.
    ExpectLoginFails(*scratch_.server, "zw", "First");

    // No database is named here, so the session starts in the one that sp_addlogin was given.
    auto zw = scratch_.server->Login("zw", "first");
    EXPECT_EQ(zw->CurrentDatabase(), "zw0001");
    EXPECT_EQ(IsqlText(zw->Execute("select suser_name() who")), "who\nzw\n(1 rows affected)\n");

    // The change must count for the next login: the old password is refused from now on, and the
    // default database stays as it was.
    ExpectSucceeds(*admin, "exec sp_password 'first', 'second', 'zw'");
    ExpectLoginFails(*scratch_.server, "zw", "first");
    EXPECT_EQ(scratch_.server->Login("zw", "second")->CurrentDatabase(), "zw0001");

    // A reopened server knows the same logins.
    auto reopened = sqlserver::Server::Open(scratch_.dataFolder);
    EXPECT_NO_THROW(reopened->Login("zw", "second"));
    ExpectLoginFails(*reopened, "sa", "wrong");
}

// A session runs a batch it has run before from what it kept of it, the table its INSERT
// writes and that table's triggers among it; what another session defines in between counts.
TEST_F(Sessions, ABatchRunAgainFollowsWhatAnotherSessionDefined) {
    // Sessions a and b share one server, while c belongs to a second server on the same folder.
    // Definitions made by b and by c therefore reach a in different ways, and both are tested.
    auto a = Login(), b = Login();
    auto other = sqlserver::Server::Open(scratch_.dataFolder);
    auto c = Login(other.get());
    ASSERT_EQ(IsqlText(b->Execute("create table log (n int)")), "");
    // Always runs in session a, with a text that differs only in the number. That number also
    // tells in the checks below which insert a row came from.
    auto insert = [&](int n) {
        return IsqlText(a->Execute("insert t (n) values (" + std::to_string(n) + ")"));
    };
    EXPECT_EQ(insert(1), "(1 rows affected)\n");

    ASSERT_EQ(IsqlText(b->Execute("create trigger t_log on t for insert as "
                                  "insert log select n * 10 from inserted")),
              "");
    // Two counts are expected, one from the insert itself and one from the insert that the trigger
    // makes. The trigger writes 2 * 10, so log holds 20 and nothing for the first insert.
    EXPECT_EQ(insert(2), "(1 rows affected)\n(1 rows affected)\n") << "the trigger did not fire";
    EXPECT_EQ(IsqlText(a->Execute("select n from log")), "n\n20\n(1 rows affected)\n");
    ASSERT_EQ(IsqlText(b->Execute("drop trigger t_log")), "");
    EXPECT_EQ(insert(3), "(1 rows affected)\n");
    // Still the one row from before: the insert of 3 added nothing to log.
    EXPECT_EQ(Count(*a, "log"), CountIs(1)) << "the dropped trigger fired";

    // Another server on the folder: its definitions reach the session within a moment.
    ASSERT_EQ(IsqlText(c->Execute("create trigger t_log2 on t for insert as "
                                  "insert log select n from inserted")),
              "");
    // A change made through another server is not noticed at once, so the insert has to wait. With
    // a shorter pause it could still run without the new trigger.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(insert(4), "(1 rows affected)\n(1 rows affected)\n");
    EXPECT_EQ(Count(*a, "log"), CountIs(2)) << "the other server's trigger did not fire";

    // The table made again with other columns: the INSERT writes the new one.
    ASSERT_EQ(IsqlText(b->Execute("drop table t create table t (m int not null default 7, n int)")),
              "");
    // The new t has m in front of n. The insert names only n, so m must take its default of 7, and
    // the row has to read 7, 5 and not have the 5 in the wrong column.
    EXPECT_EQ(insert(5), "(1 rows affected)\n");
    EXPECT_EQ(IsqlText(a->Execute("select m, n from t")), "m\tn\n7\t5\n(1 rows affected)\n");
    // The trigger went away with the old table, so log keeps the two rows it had.
    EXPECT_EQ(Count(*a, "log"), CountIs(2)) << "the old table's trigger fired";
    ASSERT_EQ(IsqlText(b->Execute("drop table t")), "");
    EXPECT_EQ(insert(6), "Msg 208, Level 16, State 1, Line 1\nInvalid object name 't'.\n");

    // After USE the same text writes the other database's table.
    auto admin = scratch_.server->Login("sa", SaPassword);
    ASSERT_FALSE(admin->Execute("create database zw0002").Failed());
    // Session b makes a t in each database and ends up in zw0002 itself. Session a is still in
    // zw0001, so the next insert goes there.
    ASSERT_EQ(IsqlText(b->Execute("create table t (n int) use zw0002 create table t (n int)")), "");
    EXPECT_EQ(insert(7), "(1 rows affected)\n");
    ASSERT_EQ(IsqlText(a->Execute("use zw0002")), "");
    EXPECT_EQ(insert(8), "(1 rows affected)\n");
    // By now a is in zw0002, so both tables are named with their database. One row in each shows
    // that insert 7 and insert 8 went to different tables.
    EXPECT_EQ(Count(*a, "zw0001..t"), CountIs(1));
    EXPECT_EQ(Count(*a, "zw0002..t"), CountIs(1));
}

// A USE that fails must leave the session where it was: after the error for 'nosuch' the current
// database is still master.
TEST_F(Sessions, UseChangesTheCurrentDatabase) {
    auto session = Login();
    EXPECT_EQ(session->CurrentDatabase(), "zw0001");
    EXPECT_EQ(IsqlText(session->Execute("use master")), "");
    EXPECT_EQ(session->CurrentDatabase(), "master");
    EXPECT_EQ(IsqlText(session->Execute("use nosuch")),
              "Msg 911, Level 16, State 1, Line 1\n"
              "Could not locate entry in sysdatabases for database 'nosuch'. No entry found with "
              "that name. Make sure that the name is entered correctly.\n");
    EXPECT_EQ(session->CurrentDatabase(), "master");
}

TEST_F(Sessions, ARunningBatchCanBeCancelledFromAnotherThread) {
    auto session = Login();
    // Read by the canceller and written by this thread, so it has to be atomic.
    std::atomic<bool> done = false;
    std::thread canceller([&] {
        // Cancels again and again, since a single call could come before the batch has started and
        // then have nothing to stop.
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            session->Cancel();
        }
    });
    // The three statements are one batch. The cancel has to interrupt the wait of an hour, and the
    // insert after it must not run.
    session->Execute("insert t values (1)\nwaitfor delay '01:00:00'\ninsert t values (2)");
    done = true;
    // Joining before the session is used again makes sure that no late Cancel() hits the queries
    // below.
    canceller.join();
    // One row means that the first insert survived the cancel and the second never ran.
    EXPECT_EQ(Count(*session), CountIs(1));
    EXPECT_EQ(IsqlText(session->Execute("select 1 a")), "a\n1\n(1 rows affected)\n");
}

}  // namespace
