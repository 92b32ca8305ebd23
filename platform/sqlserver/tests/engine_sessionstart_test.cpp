#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

// A session starts from the catalogs other sessions read and from a copy of tempdb's system
// tables; what it knows must still be what the files hold when it opens.
using SessionStart = EngineTest;

// Each change, made by the fixture's session, is known to every session opened after it, also
// when sessions opened in between had the catalogs read before the change.
TEST_F(SessionStart, ANewSessionKnowsEveryDefinitionMadeBeforeIt) {
    struct Case {
        const char* change;
        const char* query;  // in a session opened after the change
        const char* answer;
    } cases[] = {
        {"create table t1 (a int null) insert t1 values (4)", "select a from t1",
         "a\n4\n(1 rows affected)\n"},
        {"create procedure p1 as select 7 seven", "exec p1", "seven\n7\n(1 rows affected)\n"},
        {"alter table t1 add b int null", "select b from t1", "b\nNULL\n(1 rows affected)\n"},
        {"drop procedure p1", "exec p1",
         "Msg 2812, Level 16, State 62, Line 1\nCould not find stored procedure 'p1'.\n"},
        {"drop table t1", "select a from t1",
         "Msg 208, Level 16, State 1, Line 1\nInvalid object name 't1'.\n"},
        {"begin tran create table r (a int null) rollback", "select a from r",
         "Msg 208, Level 16, State 1, Line 1\nInvalid object name 'r'.\n"},
        {"create database d2 create table d2..x (a int null)", "select a from d2..x",
         "a\n(0 rows affected)\n"},
        {"drop database d2 create database d2 create table d2..y (c int null)",
         "select a from d2..x",
         "Msg 208, Level 16, State 1, Line 1\nInvalid object name 'd2..x'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        auto before = server_->Login("sa", "secret");  // reads the catalogs as they were
        before->Execute("select count(*) from d2..sysobjects");
        Run(c.change);
        EXPECT_EQ(IsqlText(server_->Login("sa", "secret")->Execute(c.query)), c.answer);
    }
}

// A procedure is rows of the system tables: another process that makes one leaves the
// storage's schema version alone, and a session opened a moment later knows it.
TEST_F(SessionStart, AProcedureAnotherProcessMadeIsKnownToSessionsOpenedAMomentLater) {
    Ok("create table t (a int null)");
    server_->Login("sa", "secret")->Execute("select count(*) from t");
    pid_t pid = fork();
    if (pid == 0) {
        int code = 1;
        try {
            auto session = Server::Open(folder_)->Login("sa", "secret");
            code = session->Execute("create procedure made_elsewhere as select 5 five").Failed()
                       ? 2
                       : 0;
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    auto later = server_->Login("sa", "secret");
    EXPECT_EQ(IsqlText(later->Execute("exec made_elsewhere")), "five\n5\n(1 rows affected)\n");
    EXPECT_EQ(IsqlText(later->Execute(
                  "select case when object_id('made_elsewhere') is null then 0 else 1 end known")),
              "known\n1\n(1 rows affected)\n");
}

// Every session has tempdb's system tables of its own: its # tables are its own, and the
// system tables of two sessions hold the same objects apart from them.
TEST_F(SessionStart, EachSessionHasATempdbOfItsOwn) {
    auto other = server_->Login("sa", "secret");
    const char* systemObjects = "select count(*) from tempdb..sysobjects where type = 'S'";
    const std::string count = Scalar(systemObjects);
    EXPECT_NE(count, "0");
    Ok("create table #mine (a int null) insert #mine values (1)");
    EXPECT_EQ(IsqlText(other->Execute("select a from #mine")),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name '#mine'.\n");
    EXPECT_FALSE(other->Execute("create table #mine (b varchar(5) null)").Failed());
    EXPECT_EQ(IsqlText(other->Execute("insert #mine values ('x') select b from #mine")),
              "(1 rows affected)\nb\nx\n(1 rows affected)\n");
    EXPECT_EQ(Scalar("select a from #mine"), "1");
    EXPECT_EQ(IsqlText(server_->Login("sa", "secret")->Execute(systemObjects)),
              "\n" + count + "\n(1 rows affected)\n");
}

// Sessions opened on many threads at once all open, and each reads what the files hold.
TEST_F(SessionStart, SessionsOpenedOnManyThreadsAtOnceAllWork) {
    Ok("create database TavoSys create table TavoSys..sets (n int null)");
    Ok("insert TavoSys..sets values (1) insert TavoSys..sets values (2)");
    auto verified = server_->Verify("sa", "secret");
    constexpr int kThreads = 24;
    std::atomic<int> waiting{kThreads};
    std::vector<std::string> answers(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            --waiting;
            while (waiting > 0) std::this_thread::yield();
            try {
                for (const char* database : {"TavoSys", "master", "TavoSys"})
                    answers[i] += IsqlText(server_->Login(*verified, database)
                                               ->Execute("select sum(n) from TavoSys..sets"));
            } catch (const std::exception& e) {
                answers[i] = e.what();
            }
        });
    for (auto& t : threads) t.join();
    const std::string one = "\n3\n(1 rows affected)\n";
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(answers[i], one + one + one) << "thread " << i;
}

}  // namespace
}  // namespace sqlserver::testing
