/*
 * Exercises T-SQL cursors through whole batches and compares the isql text, covering when the
 * query is evaluated, scrolling, updates through the cursor, misuse and lifetime. Every test
 * starts from the same three rows, (1, 10), (2, 20) and (3, 30), so the expected keys and sums
 * follow from these. @@fetch_status is the main witness: 0 for a row, -1 for a position outside
 * the set, -2 for a row deleted since the open.
 */
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

class EngineCursors : public EngineTest {
protected:
    // The base SetUp has to come first, as Ok needs the session it creates.
    void SetUp() override {
        EngineTest::SetUp();
        Ok("set nocount on create table t (k int, v int)\n"
           "insert t values (1, 10) insert t values (2, 20) insert t values (3, 30)");
    }
};

TEST_F(EngineCursors, VariablesOfTheQueryAreReadWhenTheCursorOpens) {
    // @min is 2 at the declare and 1 at the open. Three rows starting at k = 1 show that the value
    // at the open counts; the value at the declare would give two rows starting at 2.
    EXPECT_EQ(Run("declare @min int, @k int set @min = 2\n"
                  "declare c cursor for select k from t where k >= @min order by k\n"
                  "set @min = 1\n"
                  "open c select @@cursor_rows r\n"
                  "fetch next from c into @k select @k k, @@fetch_status f\n"
                  "close c deallocate c"),
              "r\n3\n(1 rows affected)\nk\tf\n1\t0\n(1 rows affected)\n");
}

TEST_F(EngineCursors, ScrollingPastTheEndsAndRowsDeletedSinceOpen) {
    // The set keeps its three places after k = 3 is deleted. LAST lands on the gap (-2), ABSOLUTE
    // -2 counts the gap and reaches k = 2, and RELATIVE 5 runs past the end (-1). PRIOR then steps
    // back onto the gap, leaving @k at its old 2. ABSOLUTE 0 stands before the first row, so NEXT
    // reads k = 1.
    EXPECT_EQ(Run("set nocount on declare @k int, @v int\n"
                  "declare c scroll cursor for select k, v from t order by k\n"
                  "open c\n"
                  "fetch first from c\n"
                  "delete t where k = 3\n"
                  "fetch last from c into @k, @v select @@fetch_status f\n"
                  "fetch absolute -2 from c into @k, @v select @k k, @@fetch_status f\n"
                  "fetch relative 5 from c into @k, @v select @@fetch_status f\n"
                  "fetch prior from c into @k, @v select @k k, @@fetch_status f\n"
                  "fetch absolute 0 from c into @k, @v select @@fetch_status f\n"
                  "fetch next from c into @k, @v select @k k"),
              "k\tv\n1\t10\n(1 rows affected)\n"
              "f\n-2\n(1 rows affected)\n"
              "k\tf\n2\t0\n(1 rows affected)\n"
              "f\n-1\n(1 rows affected)\n"
              "k\tf\n2\t-2\n(1 rows affected)\n"
              "f\n-1\n(1 rows affected)\n"
              "k\n1\n(1 rows affected)\n");
}

TEST_F(EngineCursors, CurrentRowIsUpdatedAndDeleted) {
    // The first fetch turns v of row 1 into 10 + 1 = 11 and the second deletes row 2. FOR UPDATE
    // OF v limits the columns to update, but does not stop the delete.
    EXPECT_EQ(Run("set nocount on declare @k int\n"
                  "declare c cursor for select k from t order by k for update of v\n"
                  "open c\n"
                  "fetch c into @k update t set v = v + @k where current of c\n"
                  "fetch c into @k delete t where current of c\n"
                  "close c deallocate c\n"
                  "select k, v from t order by k"),
              "k\tv\n1\t11\n3\t30\n(2 rows affected)\n");
}

TEST_F(EngineCursors, MisuseIsAnError) {
    struct Case {
        const char* batch;
        const char* expected;
    } cases[] = {
        {"declare c cursor for select k from t fetch c",
         "Msg 16917, Level 16, State 1, Line 1\nCursor is not open.\n"},
        {"declare c cursor for select k from t open c open c",
         "Msg 16905, Level 16, State 1, Line 1\nThe cursor is already open.\n"},
        {"declare c cursor for select k from t declare c cursor for select v from t",
         "Msg 16915, Level 16, State 1, Line 1\nA cursor with the name 'c' already exists.\n"},
        {"declare c cursor for select k from t open c fetch last from c",
         "Msg 16911, Level 16, State 1, Line 1\nfetch: The fetch type LAST cannot be used with "
         "forward only cursors.\n"},
        {"declare @k int declare c cursor for select k, v from t open c fetch c into @k",
         "Msg 16924, Level 16, State 1, Line 1\nCursorfetch: The number of variables declared in "
         "the "
         "INTO list must match that of selected columns.\n"},
        {"declare c cursor for select k from t for read only open c fetch c "
         "update t set v = 0 where current of c",
         "k\n1\n(1 rows affected)\nMsg 16929, Level 16, State 1, Line 1\nThe cursor is READ "
         "ONLY.\n"},
        {"declare c cursor for select k from t open c update t set v = 0 where current of c",
         "Msg 16930, Level 16, State 1, Line 1\nThe requested row is not in the fetch buffer.\n"},
        {"fetch nosuch",
         "Msg 16916, Level 16, State 1, Line 1\nA cursor with the name 'nosuch' does "
         "not exist.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        EXPECT_EQ(Run(c.batch), c.expected);
        // Clears the name for the next case, whose declare would otherwise meet a leftover c and
        // fail with 16915. The result is ignored because the last case declares no cursor.
        Run("deallocate c");
    }
    // Still 10 + 20 + 30, so neither refused update set any v to 0.
    EXPECT_EQ(Scalar("select sum(v) from t"), "60");
}

TEST_F(EngineCursors, LocalCursorsEndWithTheirBatchOrProcedureGlobalOnesStay) {
    Ok("declare g cursor global for select k from t open g");
    Ok("declare l cursor local for select k from t open l");
    Ok("create procedure p_walk as\n"
       "  declare @k int, @sum int set @sum = 0\n"
       "  declare w cursor local for select k from t\n"
       "  open w fetch w into @k\n"
       "  while @@fetch_status = 0 begin set @sum = @sum + @k fetch w into @k end\n"
       "  select @sum total");
    // p_walk neither closes nor deallocates w, so the second call can declare it again only
    // because the first one's cursor ended with the procedure. Each call sums 1 + 2 + 3.
    EXPECT_EQ(Run("exec p_walk exec p_walk"),
              "total\n6\n(1 rows affected)\ntotal\n6\n(1 rows affected)\n");
    // g was opened in an earlier batch and never fetched from, so it is still open and gives its
    // first row.
    EXPECT_EQ(Run("fetch g"), "k\n1\n(1 rows affected)\n");
    EXPECT_EQ(Run("fetch l"),
              "Msg 16916, Level 16, State 1, Line 1\nA cursor with the name 'l' does not exist.\n");
}

TEST_F(EngineCursors, ProcedureUpdatesEveryRowThroughItsCursor) {
    Ok("create procedure p_bump as\n"
       "  declare @k int\n"
       "  declare c cursor for select k from t for update\n"
       "  open c\n"
       "  fetch next from c into @k\n"
       "  while @@fetch_status = 0\n"
       "  begin\n"
       "    update t set v = v + @k where current of c\n"
       "    fetch next from c into @k\n"
       "  end\n"
       "  close c\n"
       "  deallocate c");
    // The rows become 11, 22 and 33, which add up to 66. A row skipped or visited twice would
    // change the sum. NOCOUNT keeps the procedure's updates from adding count lines to the text.
    EXPECT_EQ(Run("set nocount on exec p_bump select sum(v) s from t"),
              "s\n66\n(1 rows affected)\n");
}

}  // namespace
}  // namespace sqlserver::testing
