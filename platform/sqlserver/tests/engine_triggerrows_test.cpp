// What a trigger's firing leaves in the session's tempdb: its inserted and deleted rows and the
// rows the storage captured for it are given up when the triggers are done, and the pages a
// large firing filled go back, read through the storage's own page counts; a trigger that would
// return at once is not fired, and the storage keeps no rows for it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sqlserver/admin/serverimpl.h"
#include "platform/sqlserver/exec/session.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/server.h"

namespace sqlserver {
namespace {

// An sa session (with the storage's own view of its tempdb) over a server of its own.
class OwnServerSession : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/engine_triggerrows_XXXXXX";
        folder_ = mkdtemp(pattern);
        Server::Create(folder_, "secret");
        session_ =
            std::make_unique<SessionImpl>(std::make_shared<ServerImpl>(folder_), "sa", "master");
    }
    void TearDown() override {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    void Ok(const std::string& batch) {
        BatchResult r = session_->Execute(batch);
        ASSERT_FALSE(r.Failed()) << batch << "\n" << IsqlText(r);
    }

    std::filesystem::path folder_;
    std::unique_ptr<SessionImpl> session_;
};

// A wide table of 10,000 rows (each copy of them about 4 MB, a thousand pages) and a trigger
// that logs what it saw of an update's rows.
class TriggerRowsInTempdb : public OwnServerSession {
protected:
    void SetUp() override {
        OwnServerSession::SetUp();
        Ok("create table d (n int)");
        for (int n = 0; n < 10; ++n) Ok("insert d values (" + std::to_string(n) + ")");
        Ok("create table wide (k int primary key, v int, pad char(400))");
        Ok("insert wide select a.n * 1000 + b.n * 100 + c.n * 10 + e.n, 0, 'x' "
           "from d a, d b, d c, d e");
        Ok("create table seen (rows_seen int, changed int)");
        Ok("create trigger tr_wide on wide for update as\n"
           "  insert seen select count(*), sum(case when i.v <> dl.v then 1 else 0 end)\n"
           "  from inserted i join deleted dl on i.k = dl.k");
    }
    std::string Seen() {
        std::string text = IsqlText(session_->Execute("select rows_seen, changed from seen"));
        Ok("delete seen");
        return text;
    }
    std::int64_t TempPages(const std::string& count) {
        return IntegerOf(session_->Storage().Rows("PRAGMA temp." + count).at(0).at(0));
    }
};

TEST_F(TriggerRowsInTempdb, ALargeFiringLeavesTheTempdbAsSmallAsASmallOne) {
    Ok("update wide set v = v + 1 where k < 3");
    EXPECT_EQ(Seen(), "rows_seen\tchanged\n3\t3\n(1 rows affected)\n");
    const std::int64_t small = TempPages("page_count");

    // Alone, within a transaction, and again: each firing sees its own rows only.
    for (const char* update :
         {"update wide set v = v + 1", "begin tran update wide set v = v + 1 where k >= 100 commit",
          "update wide set v = v + 1 where k % 2 = 0"}) {
        Ok(update);
        EXPECT_LE(TempPages("page_count"), small + 16) << update;
        EXPECT_LE(TempPages("freelist_count"), 16) << update;
    }
    EXPECT_EQ(Seen(),
              "rows_seen\tchanged\n10000\t10000\n9900\t9900\n5000\t5000\n(3 rows affected)\n");

    // The rows are gone from the trigger's tables, not only from the pages' count.
    Ok("update wide set v = v where k = 7");
    EXPECT_EQ(Seen(), "rows_seen\tchanged\n1\t0\n(1 rows affected)\n");
}

// A table of three cards whose trigger each case writes.
class TriggersThatReturnAtOnce : public OwnServerSession {
protected:
    void SetUp() override {
        OwnServerSession::SetUp();
        Ok("create table log_t (what varchar(20))");
    }
    std::string Run(const std::string& batch) { return IsqlText(session_->Execute(batch)); }
    // The cards anew, their trigger made after their rows.
    void Cards(const std::string& body) {
        Ok("if object_id('card') is not null drop table card");
        Ok("create table card (k int primary key, mark char(1) default '0', v int)");
        Ok("insert card (k, v) values (1, 10) insert card (k, v) values (2, 20) "
           "insert card (k, v) values (3, 30)");
        Ok("create trigger tr_card on card for insert, update, delete as\n" + body);
    }
    // What the triggers logged since the last look.
    std::string Log() {
        std::string seen;
        for (const auto& item : session_->Execute("select what from log_t").items)
            for (const auto& row : item.resultSet.rows) seen += TextOf(row[0]) + ";";
        Ok("delete log_t");
        return seen;
    }
    // The storage's triggers that keep a statement's rows for the server's, and the rows kept.
    std::int64_t Count(const std::string& sql) {
        return IntegerOf(session_->Storage().Rows(sql).at(0).at(0));
    }
    std::int64_t CaptureTriggers() {
        return Count("SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger' AND "
                     "name LIKE 'ss$_$%'");
    }
    std::int64_t KeptRows() {
        std::int64_t rows = 0;
        for (const auto& row : session_->Storage().Rows(
                 "SELECT name FROM temp.sqlite_master WHERE type = 'table' AND "
                 "(name LIKE 'ss$new$%' OR name LIKE 'ss$old$%')"))
            rows += Count("SELECT count(*) FROM temp." + QuoteName(TextOf(row[0])));
        return rows;
    }
};

// A trigger that returns before it does anything for the statement is not fired, and the
// storage keeps no rows for it; one that may act, or fail, fires as it did.
TEST_F(TriggersThatReturnAtOnce, FireOnlyWhereTheirBodyCanAct) {
    const std::string audit =
        "set nocount on\ndeclare @n int, @s varchar(10)\nif not update(mark) return\n"
        "insert log_t values ('fired')";
    const std::string fired = "fired;";
    struct Case {
        std::string body, statement, output, log;
        bool fires;
    } cases[] = {
        {audit, "update card set v = v + 1", "(3 rows affected)\n", "", false},
        {audit, "update card set mark = '1' where k = 1", "(1 rows affected)\n", fired, true},
        {audit, "update card set v = 1, mark = mark", "(3 rows affected)\n", fired, true},
        {audit, "insert card (k, v) values (9, 9)", "(1 rows affected)\n", fired, true},
        // UPDATE() names no column in a DELETE's triggers.
        {audit, "delete card where k = 2", "(1 rows affected)\n", "", false},
        // The trigger's own row counts come before the statement's.
        {"if not (update(mark) or update(v)) return\ninsert log_t values ('fired')",
         "update card set v = v + 1", "(1 rows affected)\n(3 rows affected)\n", fired, true},
        {"if update(mark) return\ninsert log_t values ('fired')", "update card set v = v + 1",
         "(1 rows affected)\n(3 rows affected)\n", fired, true},
        {"insert log_t values ('before')\nif not update(mark) return", "update card set v = 0",
         "(1 rows affected)\n(3 rows affected)\n", "before;", true},
        {"if not update(mark) begin insert log_t values ('inside') return end",
         "update card set v = 0", "(1 rows affected)\n(3 rows affected)\n", "inside;", true},
        {"declare @x nosuchtype\nif not update(mark) return", "update card set v = 0",
         "Msg 2715, Level 16, State 1, Line 2\nColumn or parameter #1: Cannot find data type "
         "nosuchtype.\n",
         "", true},
    };
    for (const Case& c : cases) {
        Cards(c.body);
        EXPECT_EQ(Run(c.statement), c.output) << c.body << "\n" << c.statement;
        EXPECT_EQ(Log(), c.log) << c.body << "\n" << c.statement;
        EXPECT_EQ(CaptureTriggers() > 0, c.fires) << c.body << "\n" << c.statement;
    }
}

// Once a firing made the storage's triggers, a statement whose triggers return at once keeps
// no rows, and the next firing sees its own rows only.
TEST_F(TriggersThatReturnAtOnce, AStatementThatFiresNothingKeepsNoRows) {
    Cards("if not update(mark) return\n"
          "insert log_t select 'saw ' + convert(varchar, count(*)) from inserted");
    Ok("update card set mark = '1' where k = 1");
    EXPECT_EQ(Log(), "saw 1;");
    // The trigger acts for every INSERT, an UPDATE of mark and no DELETE.
    ASSERT_EQ(CaptureTriggers(), 2);
    Ok("update card set v = v + 1");
    Ok("delete card where k = 3");
    EXPECT_EQ(KeptRows(), 0);
    Ok("update card set mark = '0' where k = 2");
    EXPECT_EQ(Log(), "saw 1;");
    EXPECT_EQ(Run("set nocount on select k, mark, v from card"),
              "k\tmark\tv\n1\t1\t11\n2\t0\t21\n(2 rows affected)\n");
}

// Once a firing made the storage's triggers, a statement whose triggers would return at once
// runs none of them: the storage's own statement for it holds no trigger program, not even the
// check of whether its rows are kept. One that may fire holds it.
TEST_F(TriggersThatReturnAtOnce, AStatementThatFiresNothingRunsNoTriggerOfTheStorage) {
    const std::string audit = "if not update(mark) return\ninsert log_t values ('fired')";
    const std::string insert = "insert card (k, v) values (8, 8)";
    struct Case {
        std::string body, firing;
        std::string statement;  // as the storage runs it
        bool program;
    } cases[] = {
        {audit, insert, "UPDATE master.card SET v = v + 1", false},
        {audit, insert, "UPDATE master.card SET MARK = '1', v = 0", true},
        {audit, insert, "DELETE FROM master.card WHERE k = 3", false},
        {audit, insert, "INSERT INTO master.card (k, v) VALUES (9, 9)", true},
        {"if not (update(mark) or update(v)) return\ninsert log_t values ('fired')", insert,
         "UPDATE master.card SET v = 0", true},
        {"if not update(nosuchcolumn) return\ninsert log_t values ('fired')", insert,
         "UPDATE master.card SET mark = '1', v = 0", false},
        // UPDATE() is what the trigger tests, but not alone: it may act for any UPDATE.
        {"if not update(mark) and @@rowcount > 0 return\ninsert log_t values ('fired')", insert,
         "UPDATE master.card SET v = 0", true},
        {"if update(mark) return\ninsert log_t values ('fired')", "update card set v = 1",
         "UPDATE master.card SET mark = '1'", true},
        {"if update(mark) return\ninsert log_t values ('fired')", "update card set v = 1",
         "INSERT INTO master.card (k, v) VALUES (9, 9)", false},
        {"insert log_t values ('fired')", insert, "DELETE FROM master.card WHERE k = 3", true},
    };
    for (const Case& c : cases) {
        Cards(c.body);
        Ok(c.firing);
        ASSERT_EQ(Log(), "fired;") << c.body;
        std::int64_t programs = 0;
        for (const auto& row : session_->Storage().Rows("EXPLAIN " + c.statement))
            programs += TextOf(row.at(1)) == "Program";
        EXPECT_EQ(programs > 0, c.program) << c.body << "\n" << c.statement;
    }
}

}  // namespace
}  // namespace sqlserver
