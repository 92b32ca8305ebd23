/*
 * Runs Transact-SQL batches that fire table triggers and compares the text a client gets, row
 * counts and messages included, in the order it arrives. The fixture's trigger writes both its own
 * table and a log, so one statement leaves traces in its output, in the stamp column and in the
 * log. Other tests add tables of their own for rollback, errors, nesting and re-entry. Several
 * then read @@ROWCOUNT, @@ERROR, @@TRANCOUNT or @@NESTLEVEL to check the state a firing leaves
 * behind.
 */
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

// A table whose trigger stamps the rows a statement wrote and logs what it saw.
class EngineTriggers : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A row's stamp starts at 0 and gains 1 with each firing that has the row in inserted, so
        // it counts firings; a trigger that fired itself through its own UPDATE of t would push it
        // higher.
        Ok("create table t (k int primary key, v int, stamp int default 0)");
        Ok("create table log_t (n int, what varchar(20))");
        Ok("create trigger tr_t on t for insert, update as\n"
           "  print 'trigger'\n"
           "  update t set stamp = stamp + 1 where k in (select k from inserted)\n"
           "  insert log_t select count(*), case when update(v) then 'v' else 'not v' end "
           "from inserted");
    }
    std::string Log() { return Run("select n, what from log_t"); }
};

TEST_F(EngineTriggers, RunsOnceAfterTheStatementAndDoesNotFireItself) {
    // The trigger's output comes before the statement's: its PRINT, 2 rows for its UPDATE, 1 for
    // its log INSERT, then 2 for the INSERT that fired it.
    EXPECT_EQ(Run("insert t (k, v) select 1, 10 union all select 2, 20"),
              "trigger\n(2 rows affected)\n(1 rows affected)\n(2 rows affected)\n");
    Ok("update t set v = v + 1 where k = 2");
    Ok("update t set k = k");
    // Row 1 was stamped by the INSERT and by the UPDATE of every row, giving 2; row 2 was also in
    // the UPDATE between them, giving 3.
    EXPECT_EQ(Run("select k, v, stamp from t"),
              "k\tv\tstamp\n1\t10\t2\n2\t21\t3\n(2 rows affected)\n");
    // UPDATE(v) holds for the INSERT and for the UPDATE that assigns v. Setting k to itself still
    // fires the trigger for both rows, but logs 'not v'.
    EXPECT_EQ(Log(), "n\twhat\n2\tv\n1\tv\n2\tnot v\n(3 rows affected)\n");
    // @@ROWCOUNT tells the statement's rows, not those of the trigger's last statement.
    EXPECT_EQ(Run("set nocount on update t set v = v select @@rowcount rc"),
              "trigger\nrc\n2\n(1 rows affected)\n");
}

TEST_F(EngineTriggers, StatementThatFailsFiresNothing) {
    Ok("insert t (k, v) values (1, 10)");
    // Key 1 is taken, so the primary key refuses the row; the log keeps just the entry of the
    // first INSERT.
    EXPECT_TRUE(session_->Execute("insert t (k, v) values (1, 11)").Failed());
    EXPECT_EQ(Scalar("select count(*) from log_t"), "1");
}

TEST_F(EngineTriggers, WorkOfTheTriggerBelongsToTheTransaction) {
    Ok("begin tran insert t (k, v) values (1, 1) rollback");
    // The two counts are joined as text, so "00" means that both the row and the trigger's log
    // entry were rolled back.
    EXPECT_EQ(Scalar("select count(*) from log_t") + Scalar("select count(*) from t"), "00");
    // @@TRANCOUNT is still 1 after the firing: the trigger neither leaves a level open nor closes
    // the batch's own.
    EXPECT_EQ(Run("set nocount on begin tran insert t (k, v) values (1, 1) select @@trancount tc "
                  "commit"),
              "trigger\ntc\n1\n(1 rows affected)\n");
    EXPECT_EQ(Scalar("select count(*) from log_t"), "1");
}

TEST_F(EngineTriggers, RollbackInATriggerUndoesTheStatementAndEndsTheBatch) {
    Ok("create table guarded (k int)");
    Ok("create trigger tr_guard on guarded for delete as\n"
       "  if exists (select * from deleted where k < 0) begin\n"
       "    rollback transaction\n"
       "    print 'refused'\n"
       "  end");
    Ok("insert guarded values (1) insert guarded values (-1)");
    // The first DELETE passes the guard and reports its row. The second meets the row -1: the
    // trigger still runs on to its PRINT after rolling back, but neither that DELETE's count nor
    // the batch's last PRINT appears.
    EXPECT_EQ(Run("begin tran delete guarded where k = 1 delete guarded print 'not reached'"),
              "(1 rows affected)\nrefused\n");
    // The rollback reaches back to the batch's BEGIN TRAN, so the row with k = 1, deleted by a
    // statement the guard let through, is back too.
    EXPECT_EQ(Run("select count(*) n, @@trancount tc from guarded"),
              "n\ttc\n2\t0\n(1 rows affected)\n");
}

// An error a trigger reports is the statement's: @@ERROR after it tells the batch, which can
// then take its work back instead of committing what its client is told failed.
TEST_F(EngineTriggers, AnErrorRaisedInATriggerIsLeftInErrorForTheBatch) {
    Ok("create table checked (k int)");
    Ok("create trigger tr_check on checked for insert as\n"
       "  if exists (select * from inserted where k < 0)\n"
       "    raiserror ('负数不能保存', 16, 1)\n"
       "  select @@rowcount as rows_in_trigger");
    EXPECT_EQ(Run("set nocount on begin tran insert checked values (-1)\n"
                  "if @@error <> 0 begin rollback select 'taken back' r end\n"
                  "else begin commit select 'kept' r end"),
              "Msg 50000, Level 16, State 1, Line 3\n负数不能保存\nrows_in_trigger\n1\n"
              "(1 rows affected)\nr\ntaken back\n(1 rows affected)\n");
    EXPECT_EQ(Scalar("select count(*) from checked"), "0");
    EXPECT_EQ(Run("set nocount on insert checked values (1) select @@error e"),
              "rows_in_trigger\n1\n(1 rows affected)\ne\n0\n(1 rows affected)\n");
}

TEST_F(EngineTriggers, TableRebuildKeepsItsTriggers) {
    Ok("insert t (k, v) values (1, 10)");
    Ok("alter table t alter column v numeric(8,2)");
    Ok("alter table t add w int null");
    // The trigger must survive both a change of column type and an added column: stamp goes from 1
    // to 2, and v keeps its value in the new type.
    EXPECT_EQ(Run("set nocount on update t set w = 5 select k, v, stamp, w from t"),
              "trigger\nk\tv\tstamp\tw\n1\t10.00\t2\t5\n(1 rows affected)\n");
    Ok("create table dropcol (k int, gone int, v int)");
    Ok("create trigger tr_dropcol on dropcol for insert as insert log_t select sum(v), 'dropcol' "
       "from inserted");
    Ok("alter table dropcol drop column gone");
    // With the middle column gone, the 7 belongs to v, and the trigger's inserted rows must follow
    // the new layout for sum(v) to find it.
    Ok("insert dropcol values (1, 7)");
    EXPECT_EQ(Scalar("select n from log_t where what = 'dropcol'"), "7");
}

TEST_F(EngineTriggers, DroppedTriggersAndTablesTakeTheirDefinitions) {
    EXPECT_EQ(Run("select name, type, sysstat & 0xf s from sysobjects where parent_obj = "
                  "object_id('t') and type = 'TR'"),
              "name\ttype\ts\ntr_t\tTR\t8\n(1 rows affected)\n");
    // The table's instrig column holds the id of its INSERT trigger, so the difference is 0; after
    // the drop the column itself must read 0.
    EXPECT_EQ(Scalar("select instrig - object_id('tr_t') from sysobjects where name = 't'"), "0");
    Ok("drop trigger tr_t");
    Ok("insert t (k, v) values (3, 3)");
    EXPECT_EQ(Scalar("select count(*) from log_t"), "0");
    EXPECT_EQ(Scalar("select instrig from sysobjects where name = 't'"), "0");
    EXPECT_EQ(
        Run("drop trigger tr_t"),
        "Msg 3701, Level 11, State 5, Line 1\nCannot drop the trigger 'tr_t', because it does "
        "not exist in the system catalog.\n");
    Ok("create trigger tr_again on t for delete as print 'x'");
    Ok("drop table t");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'tr_again'"), "0");
}

TEST_F(EngineTriggers, TriggersOfTablesATriggerWritesFireInTurn) {
    Ok("create table audit (n int)");
    Ok("create trigger tr_log on log_t for insert as insert audit select n * 100 from inserted");
    // The INSERT into t makes tr_t log one row with n = 1, which fires tr_log and puts 1 * 100
    // into audit. Back in the batch the nesting level is 0 again.
    EXPECT_EQ(Run("set nocount on insert t (k, v) values (1, 1) select n from audit select "
                  "@@nestlevel lvl"),
              "trigger\nn\n100\n(1 rows affected)\nlvl\n0\n(1 rows affected)\n");
}

// Two tables whose triggers write each other nest a level a row while the row's number is below
// the limit: 32 levels run, the 33rd fails with Msg 217, ends the batch and takes the statement's
// work with it.
TEST_F(EngineTriggers, TriggersNestTo32LevelsAndFailBeyond) {
    Ok("create table a (n int) create table b (n int) create table lim (n int)");
    Ok("create trigger tr_a on a for insert as\n"
       "  if (select n from inserted) < (select n from lim) insert b select n + 1 from inserted");
    Ok("create trigger tr_b on b for insert as\n"
       "  if (select n from inserted) < (select n from lim) insert a select n + 1 from inserted");
    Ok("insert lim values (32)");
    // Row n fires its trigger at level n. Row 32 fails the test 32 < 32 and ends the chain with 32
    // rows, the odd numbers in a and the even ones in b.
    Ok("insert a values (1)");
    EXPECT_EQ(Scalar("select (select count(*) from a) + (select count(*) from b)"), "32");
    EXPECT_EQ(Scalar("select max(n) from b"), "32");
    Ok("delete a delete b update lim set n = 33");
    // Now the trigger at level 32 inserts row 33, whose own trigger would need level 33.
    const std::string failed = Run("set nocount on insert a values (1) select 'after'");
    EXPECT_EQ(failed.substr(0, failed.find(',')), "Msg 217") << failed;
    // Comparing everything after the message's first line also proves that 'after' was never
    // selected.
    EXPECT_EQ(failed.substr(failed.find('\n') + 1),
              "Maximum stored procedure, function, trigger, or view nesting level exceeded "
              "(limit 32).\n");
    EXPECT_EQ(Scalar("select (select count(*) from a) + (select count(*) from b)"), "0");
}

// A trigger that would return at once still counts a level: fired past the limit it fails.
TEST_F(EngineTriggers, ATriggerThatReturnsAtOnceFailsBeyondTheNestingLimit) {
    Ok("create table a (n int) create table c (n int) create table b (n int, z int) "
       "create table lim (n int)");
    // The two triggers pass the row back and forth as long as its number is below the limit; the
    // last one updates b instead, which adds one more level for tr_b.
    for (const char* pair : {"a on a for insert as\n  if (select n from inserted) < (select n from "
                             "lim) insert c select n + 1 from inserted",
                             "c on c for insert as\n  if (select n from inserted) < (select n from "
                             "lim) insert a select n + 1 from inserted"})
        Ok(std::string("create trigger tr_") + pair + "\n  else update b set n = n");
    // The UPDATE of b names n alone, so this trigger always returns at its test of z.
    Ok("create trigger tr_b on b for update as\nif not update(z) return\nprint 'never'");
    Ok("insert b values (0, 0) insert lim values (31)");
    // Row 31 ends the chain at level 31 and tr_b takes level 32, which is still allowed. Table c
    // holds the even numbers from 2 to 30, which makes 15.
    EXPECT_EQ(Run("set nocount on insert a values (1) select count(*) from c"),
              "\n15\n(1 rows affected)\n");
    // One row more puts tr_b at level 33, and the failure takes back the whole chain.
    Ok("delete a delete c update lim set n = 32");
    const std::string failed = Run("set nocount on insert a values (1)");
    EXPECT_EQ(failed.substr(0, failed.find(',')), "Msg 217") << failed;
    EXPECT_EQ(Scalar("select (select count(*) from a) + (select count(*) from c)"), "0");
}

// A trigger fired again through the other table's trigger while it runs sees its own rows, and
// the firing it ran within still sees its rows after it.
TEST_F(EngineTriggers, ATriggerFiredWithinItselfLeavesTheOuterFiringItsRows) {
    Ok("create table a (n int) create table b (n int) create table seen (who char(1), n int)");
    Ok("create trigger tr_a on a for insert as\n"
       "  if exists (select * from inserted where n < 3) insert b select n + 1 from inserted\n"
       "  insert seen select 'a', n from inserted");
    Ok("create trigger tr_b on b for insert as\n"
       "  if exists (select * from inserted where n < 3) insert a select n + 1 from inserted\n"
       "  insert seen select 'b', n from inserted");
    // Row 1 in a leads to 2 in b and then 3 in a, where the chain stops. The firings log from the
    // inside out, 3, 2, 1, so the outer tr_a reads inserted after the inner one has finished and
    // must still find its 1.
    Ok("insert a values (1)");
    EXPECT_EQ(Run("select who, n from seen order by who, n"),
              "who\tn\na\t1\na\t3\nb\t2\n(3 rows affected)\n");
}

TEST_F(EngineTriggers, DefinitionErrors) {
    Ok("create view v as select k from t");
    EXPECT_EQ(
        Run("create trigger tr_v on v for insert as print 'x'"),
        "Msg 8197, Level 16, State 1, Line 1\nObject 'v' does not exist or is invalid for this "
        "operation.\n");
    EXPECT_EQ(Run("create trigger tr_none on nosuch for insert as print 'x'"),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name 'nosuch'.\n");
    EXPECT_EQ(Run("create trigger tr_t on t for delete as print 'x'"),
              "Msg 2714, Level 16, State 6, Line 1\nThere is already an object named 'tr_t' in the "
              "database.\n");
    // ALTER replaces the events as well as the body: the trigger leaves the table's insert and
    // update columns and appears in deltrig alone.
    Ok("alter trigger tr_t on t for delete as print 'deleting'");
    EXPECT_EQ(Run("select instrig, updtrig, deltrig - object_id('tr_t') d from sysobjects where "
                  "name = 't'"),
              "instrig\tupdtrig\td\n0\t0\t0\n(1 rows affected)\n");
    // The INSERT now prints nothing from a trigger, while the DELETE shows the new body's message
    // before its count.
    EXPECT_EQ(Run("insert t (k, v) values (9, 9) delete t"),
              "(1 rows affected)\ndeleting\n(1 rows affected)\n");
}

}  // namespace
}  // namespace sqlserver::testing
