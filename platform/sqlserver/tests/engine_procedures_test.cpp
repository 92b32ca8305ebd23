/*
 * Runs T-SQL batches against the engine and compares the whole text a client would see, from
 * headers and rows to counts and messages, to pin how stored procedures are defined, called,
 * listed in the catalog and made to fail. The fixture creates the procedure p_args before each
 * test, and a test adds whatever other objects it needs. Statements inside a test build on one
 * another: later batches use tables, procedures and the current database left by earlier ones, so
 * their order matters. Most checks go through the text of a batch, while the last test calls a
 * procedure directly from C++ and inspects the returned values.
 */
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

// Gives tests a procedure whose parameters differ on purpose: @a is required, @b has a default,
// and @c is an output that may be left out.
class EngineProcedures : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The select comes before the assignment, so the result set shows the value of @c that
        // came in, while the caller's variable shows the value that went out. Status 7 cannot be
        // mistaken for the usual 0.
        Ok("create procedure p_args @a int, @b varchar(10) = 'dflt', @c int = null output as\n"
           "  select @a a, @b b, @c c\n"
           "  set @c = @a * 2\n"
           "  return 7");
    }
};

// Traces @x through the calls. It starts NULL, so the second call shows NULL and leaves 1 * 2 = 2.
// Set to 5, it goes in as 5 and comes back as 3 * 2 = 6. The last call passes it without the word
// output, so the procedure's own 8 is dropped and @x stays 6.
TEST_F(EngineProcedures, ArgumentsByPositionAndNameWithDefaultsOutputAndStatus) {
    EXPECT_EQ(Run("set nocount on declare @x int, @r int\n"
                  "exec p_args 1\n"
                  "exec p_args 1, default, @x output\n"
                  "select @x x\n"
                  "set @x = 5\n"
                  "exec @r = p_args @b = 'named', @a = 3, @c = @x output\n"
                  "select @x x, @r r\n"
                  "exec p_args 4, @c = @x\n"
                  "select @x unchanged"),
              "a\tb\tc\n1\tdflt\tNULL\n(1 rows affected)\n"
              "a\tb\tc\n1\tdflt\tNULL\n(1 rows affected)\n"
              "x\n2\n(1 rows affected)\n"
              "a\tb\tc\n3\tnamed\t5\n(1 rows affected)\n"
              "x\tr\n6\t7\n(1 rows affected)\n"
              "a\tb\tc\n4\tdflt\t6\n(1 rows affected)\n"
              "unchanged\n6\n(1 rows affected)\n");
}

// A rejected call must not stop its batch: the select after it still runs and finds the error's
// number in @@error.
TEST_F(EngineProcedures, WrongCallsEndTheStatementOnly) {
    // The number must agree with the one inside the message, and the message must end in a
    // newline, because the expected result set is appended straight to it.
    struct Case {
        const char* call;
        int number;
        const char* message;
    } cases[] = {
        {"exec p_args 1, 'two', 3, 4", 8144,
         "Msg 8144, Level 16, State 2, Line 1\nProcedure p_args has too many arguments "
         "specified.\n"},
        {"exec p_args @a = 1, 'pos'", 119,
         "Msg 119, Level 15, State 1, Line 1\nMust pass parameter number 2 and subsequent "
         "parameters "
         "as '@name = value'. After the form '@name = value' has been used, all subsequent "
         "parameters must be passed in the form '@name = value'.\n"},
        {"exec p_args @zz = 1", 8145,
         "Msg 8145, Level 16, State 2, Line 1\n@zz is not a parameter for procedure p_args.\n"},
        {"exec p_args @b = 'x'", 201,
         "Msg 201, Level 16, State 4, Line 0\nProcedure 'p_args' expects parameter '@a', which was "
         "not supplied.\n"},
        {"exec p_args 1, @a = 2", 8143,
         "Msg 8143, Level 16, State 1, Line 1\nParameter '@a' was supplied multiple times.\n"},
        {"declare @x int exec p_args @x output", 8162,
         "Msg 8162, Level 16, State 2, Line 1\nFormal parameter '@a' was defined as OUTPUT but the "
         "actual parameter not declared OUTPUT.\n"},
        {"exec p_missing 1", 2812,
         "Msg 2812, Level 16, State 62, Line 1\nCould not find stored procedure 'p_missing'.\n"},
    };
    // The select has to follow the call directly, since @@error is replaced by the next statement.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(
            Run(std::string(c.call) + "\nselect @@error e"),
            std::string(c.message) + "e\n" + std::to_string(c.number) + "\n(1 rows affected)\n");
    }
}

TEST_F(EngineProcedures, DefinitionsAndTheirErrors) {
    EXPECT_EQ(
        Run("create procedure p_args as select 1"),
        "Msg 2714, Level 16, State 6, Line 1\nThere is already an object named 'p_args' in the "
        "database.\n");
    // The expected text holds no result for the leading select, so the batch is refused before any
    // of it runs.
    EXPECT_EQ(
        Run("select 1 x\ncreate procedure p_late as select 1"),
        "Msg 111, Level 15, State 1, Line 2\n'CREATE PROCEDURE' must be the first statement in a "
        "query batch.\n");
    EXPECT_EQ(Run("create procedure p_bad @a nosuchtype as select 1"),
              "Msg 2715, Level 16, State 1, Line 1\nColumn or parameter #1: Cannot find data type "
              "nosuchtype.\n");
    EXPECT_EQ(
        Run("drop procedure p_nothere"),
        "Msg 3701, Level 11, State 5, Line 1\nCannot drop the procedure 'p_nothere', because it "
        "does not exist in the system catalog.\n");
    // A body that does not parse leaves no procedure behind.
    EXPECT_EQ(Run("create procedure p_syntax as select from"),
              "Msg 156, Level 15, State 1, Line 1\nIncorrect syntax near the keyword 'from'.\n");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'p_syntax'"), "0");

    // Alter replaces the parameter list as well as the body, and the new definition is in force
    // for the next call: 2 * 10 = 20.
    Ok("alter procedure p_args @a int as select @a * 10 altered");
    EXPECT_EQ(Run("exec p_args 2"), "altered\n20\n(1 rows affected)\n");
    Ok("drop procedure p_args");
    // Joins two counts as text, so "00" means both are zero. The second looks at parameters of any
    // procedure, so rows left behind by the failed p_bad would show up here too.
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'p_args'") +
                  Scalar("select count(*) from syscolumns where name like '@%'"),
              "00");
}

// A call without a number reaches number 1, so p_num and p_num;1 give the same result.
TEST_F(EngineProcedures, NumberedProceduresShareOneName) {
    Ok("create procedure p_num as select 'one' n");
    Ok("create procedure p_num;2 @x int as select 'two' n, @x x");
    EXPECT_EQ(
        Run("exec p_num exec p_num;2 5 exec p_num;1"),
        "n\none\n(1 rows affected)\nn\tx\ntwo\t5\n(1 rows affected)\nn\none\n(1 rows affected)\n");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'p_num'"), "1");
    // The number column tells which procedure of the group owns a parameter. Number 1 has none, so
    // a single row comes back.
    EXPECT_EQ(Run("select name, number from syscolumns where id = object_id('p_num')"),
              "name\tnumber\n@x\t2\n(1 rows affected)\n");
}

// A procedure created without a number is stored under number 1. Parameters are ordered by colid,
// which follows their declaration.
TEST_F(EngineProcedures, CatalogHoldsTextTypeAndParameters) {
    EXPECT_EQ(Run("select o.type, o.sysstat & 0xf s, c.number from sysobjects o, syscomments c "
                  "where o.name = 'p_args' and c.id = o.id"),
              "type\ts\tnumber\nP \t4\t1\n(1 rows affected)\n");
    // What a client reads to learn how to call the procedure.
    EXPECT_EQ(Run("select c.name, t.name, c.isoutparam, c.length from syscolumns c, systypes t "
                  "where c.id = object_id('p_args') and t.xusertype = c.xtype order by c.colid"),
              "name\tname\tisoutparam\tlength\n@a\tint\t0\t4\n@b\tvarchar\t0\t10\n@c\tint\t1\t4\n"
              "(3 rows affected)\n");
}

TEST_F(EngineProcedures, ErrorsInsideKeepTheCallerGoingUnlessTheyEndTheBatch) {
    Ok("create table t (k int primary key)");
    Ok("create procedure p_dup as\n"
       "  insert t values (1)\n"
       "  insert t values (1)\n"
       "  print 'inside after the error'");
    // The key's constraint was not named in the create table, so its generated name is read from
    // the catalog. @@error is 0 in the caller because the print after the failed insert succeeded.
    // Nocount silences the inserts, but the count under a result set remains.
    EXPECT_EQ(Run("set nocount on exec p_dup select @@error e, count(*) n from t"),
              "Msg 2627, Level 14, State 1, Line 3\nViolation of PRIMARY KEY constraint "
              "'" +
                  Scalar("select name from sysobjects where type = 'K'") +
                  "'. Cannot insert duplicate key in object 't'.\nThe statement has been "
                  "terminated.\ninside after the error\n"
                  "e\tn\n0\t1\n(1 rows affected)\n");
    // A failed conversion ends the whole batch, unlike the duplicate key above: neither the print
    // in the procedure nor the caller's print appears.
    Ok("create procedure p_conv as select convert(int, 'abc') print 'not reached'");
    EXPECT_EQ(
        Run("exec p_conv print 'nor this'"),
        "Msg 245, Level 16, State 1, Line 1\nSyntax error converting the varchar value 'abc' to "
        "a column of data type int.\n");
    // After a call that ended the batch deep down, the session starts again at level 0.
    EXPECT_EQ(Scalar("select @@nestlevel"), "0");
}

TEST_F(EngineProcedures, TemporaryTablesOfACallGoWhenItReturns) {
    // #caller does not exist yet when this is created; the name is resolved when the procedure
    // runs. A nested call sees its caller's temporary tables, so the row 1 + 1 = 2 lands in the
    // table made by p_outer.
    Ok("create procedure p_inner as create table #mine (n int) insert #mine values (1) "
       "insert #caller select n + 1 from #mine");
    Ok("create procedure p_outer as create table #caller (n int) exec p_inner "
       "select n from #caller");
    EXPECT_EQ(Run("set nocount on exec p_outer"), "n\n2\n(1 rows affected)\n");
    // The table belonged to the call of p_outer, so the session that made the call cannot see it
    // afterwards.
    EXPECT_EQ(Run("select * from #caller"),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name '#caller'.\n");
    // A name may be used again by the next call.
    EXPECT_EQ(Run("set nocount on exec p_outer"), "n\n2\n(1 rows affected)\n");
}

TEST_F(EngineProcedures, ProcedureNamedByAVariableAndDynamicText) {
    Ok("create table t (n int)");
    // The char(6) parameter pads '5' with blanks, which the conversion to int has to accept. The
    // char(30) result is padded too, hence the rtrim in the caller.
    Ok("create procedure glsp_check @code char(6), @result char(30) output as\n"
       "  if exists (select * from t where n = convert(int, @code)) select @result = 't'");
    EXPECT_EQ(Run("set nocount on insert t values (5)\n"
                  "declare @proc varchar(30), @result char(30), @col varchar(10)\n"
                  "select @proc = 'glsp' + '_check', @result = ''\n"
                  "if exists (select * from sysobjects where name = @proc and type = 'P')\n"
                  "  exec @proc '5', @result output\n"
                  "select rtrim(@result) checkresult\n"
                  "set @col = 'n'\n"
                  "exec ('select ' + @col + ' * 2 doubled from t')"),
              "checkresult\nt\n(1 rows affected)\ndoubled\n10\n(1 rows affected)\n");
}

TEST_F(EngineProcedures, InsertExecTakesEveryResultSetAndChecksTheColumns) {
    Ok("create table t (n int, s char(3), d datetime null)");
    Ok("create procedure p_rows as select 1, 'a', '20240131' select 2, 'b', null");
    // Both result sets feed one insert, which reports a single count of 2. Values are converted to
    // the column types: 'a' is padded to three characters and '20240131' becomes a datetime.
    EXPECT_EQ(Run("insert t exec p_rows select n, s, d from t order by n"),
              "(2 rows affected)\nn\ts\td\n1\ta  \t2024-01-31 00:00:00.000\n2\tb  \tNULL\n"
              "(2 rows affected)\n");
    // The column list makes two values enough. The count has no column name, so its header is an
    // empty line.
    EXPECT_EQ(Run("insert t (n, s) exec ('select 3, ''c''') select count(*) from t"),
              "(1 rows affected)\n\n3\n(1 rows affected)\n");
    // The procedure returns three columns for a list of one, which is an error.
    EXPECT_EQ(Run("insert t (n) exec p_rows"),
              "Msg 213, Level 16, State 4, Line 1\nInsert Error: Column name or number of supplied "
              "values does not match table definition.\n");
}

TEST_F(EngineProcedures, DefinitionsAreSeenByAnotherServerOnTheFolder) {
    auto other = Server::Open(folder_);
    auto session = other->Login("sa", "secret");
    EXPECT_EQ(
        IsqlText(session->Execute("declare @c int exec p_args 3, @c = @c output select @c c")),
        "a\tb\tc\n3\tdflt\tNULL\n(1 rows affected)\nc\n6\n(1 rows affected)\n");
    // The second server has already run the old p_args, yet its open session must pick up a change
    // made through the first one: 1 + 100 = 101.
    Ok("alter procedure p_args @a int as select @a + 100 v");
    EXPECT_EQ(IsqlText(session->Execute("exec p_args 1")), "v\n101\n(1 rows affected)\n");
}

TEST_F(EngineProcedures, RunsInItsOwnDatabaseAndKeepsItsSetOptions) {
    Ok("create database other");
    Ok("use other create table t (n int) insert t values (42)");
    // Create procedure must begin a batch, and the text given to exec counts as a batch of its
    // own, so it can follow the use.
    Ok("use other exec ('create procedure p_here as set nocount on select n from t')");
    Ok("use master");
    // Called from master, the procedure still reads t in its own database. Its nocount ends with
    // the call, so the caller's insert reports its count again.
    EXPECT_EQ(Run("create table #after (n int) exec other..p_here insert #after select 1"),
              "n\n42\n(1 rows affected)\n(1 rows affected)\n");
}

TEST_F(EngineProcedures, SystemProceduresOfMasterRunInTheCallersDatabase) {
    Ok("create procedure sp_count_here as select count(*) n from sysobjects where name = 'here'");
    Ok("create database other");
    Ok("use other create table here (n int)");
    // The same procedure counts 1 in the database that holds the table and 0 in master, because
    // sysobjects is looked up where the caller is.
    EXPECT_EQ(Run("use other exec sp_count_here with recompile use master exec sp_count_here"),
              "n\n1\n(1 rows affected)\nn\n0\n(1 rows affected)\n");
}

TEST_F(EngineProcedures, LinesOfAProcedureCountFromTheStartOfItsBatch) {
    Ok("-- what the procedure does\n\ncreate procedure p_line as\nselect 1 one\nselect 1/0 x");
    EXPECT_EQ(
        Run("exec p_line"),
        "one\n1\n(1 rows affected)\nMsg 8134, Level 16, State 1, Line 5\nDivide by zero error "
        "encountered.\n");
}

TEST_F(EngineProcedures, CallFromCxxReturnsOutputsAndStatus) {
    // An empty name passes the argument by position. @c goes in as 9, which the select shows, and
    // comes back as 4 * 2 = 8.
    ProcedureResult r = session_->CallProcedure(
        "p_args", {{"", std::int64_t{4}, false}, {"@c", std::int64_t{9}, true}});
    EXPECT_EQ(IsqlText(r.result), "a\tb\tc\n4\tdflt\t9\n(1 rows affected)\n");
    EXPECT_EQ(r.returnStatus, 7);
    // Stops the test here if the size is wrong, since the lines below index into the vector.
    ASSERT_EQ(r.arguments.size(), 2u);
    EXPECT_EQ(r.arguments[1].value, Value{std::int64_t{8}});
    EXPECT_EQ(r.arguments[0].value, Value{std::int64_t{4}});

    // Texts are converted to the parameters' types; names may go without '@'.
    r = session_->CallProcedure(
        "dbo.p_args", {{"b", std::string("txt"), false}, {"a", std::string("12"), false}});
    EXPECT_EQ(IsqlText(r.result), "a\tb\tc\n12\ttxt\tNULL\n(1 rows affected)\n");

    // An unknown procedure is reported through the result, in the same words as in a batch.
    r = session_->CallProcedure("p_none", {});
    EXPECT_TRUE(r.result.Failed());
    EXPECT_EQ(IsqlText(r.result),
              "Msg 2812, Level 16, State 62, Line 1\nCould not find stored procedure 'p_none'.\n");
}

}  // namespace
}  // namespace sqlserver::testing
