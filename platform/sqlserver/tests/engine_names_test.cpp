/*
 * Runs SQL batches on the fixture's engine and compares their isql text or single value, to pin
 * how names, quotes and comments are read, which line an error reports and how EXEC runs a text.
 * Tables and SET options last from one call to the next within a test, so the calls' order
 * matters.
 */
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

using EngineNames = EngineTest;

TEST_F(EngineNames, IdentifiersLiteralsAndComments) {
    Ok("create table [order list] (no int null, date char(8) null, name varchar(10) null, state "
       "char(1) null, "
       "type int null)");
    // Headings keep the SELECT's spelling, so column no shows as NO, and 0x0F is stored in the int
    // column as 15.
    EXPECT_EQ(Run("insert [order list] (no, date, name, state, type) values (1, \"20011231\", "
                  "N'名称', 'A', 0x0F);\n"
                  "select NO, Date, [name], state, type from [ORDER LIST] -- a comment\n"
                  "/* a /* nested */ comment */ where name = '名称'"),
              "(1 rows affected)\nNO\tDate\tname\tstate\ttype\n1\t20011231\t名称\tA\t15\n(1 rows "
              "affected)\n");
    EXPECT_EQ(Scalar("select 'it''s'"), "it's");
    EXPECT_EQ(Scalar("select \"say \"\"hi\"\"\""), "say \"hi\"");
    // The option decides what "name" means: the column, giving 名称, while on, and the plain text
    // name once off.
    Ok("set quoted_identifier on");
    EXPECT_EQ(Scalar("select \"name\" from \"order list\""), "名称");
    Ok("set quoted_identifier off");
    EXPECT_EQ(Scalar("select \"name\" from [order list]"), "name");
}

TEST_F(EngineNames, ErrorsNameTheLineOfTheirStatement) {
    EXPECT_EQ(Run("select 1\n\nselect * from nothere"),
              "\n1\n(1 rows affected)\nMsg 208, Level 16, State 1, Line 3\nInvalid object name "
              "'nothere'.\n");
    // Unlike the missing table above, a syntax error stops the whole batch, so the first SELECT
    // prints nothing.
    EXPECT_EQ(Run("select 1\nselect 1 +\n"),
              "Msg 170, Level 15, State 1, Line 2\nLine 2: Incorrect syntax near '+'.\n");
}

TEST_F(EngineNames, DynamicTextRunsAsABatchOfItsOwn) {
    Ok("create table t (a int null)");
    EXPECT_EQ(Run("declare @t varchar(30) select @t = 't' exec ('insert ' + @t + ' values (5)') "
                  "select a from t"),
              "(1 rows affected)\na\n5\n(1 rows affected)\n");
    EXPECT_EQ(
        Run("exec sp_nothere"),
        "Msg 2812, Level 16, State 62, Line 1\nCould not find stored procedure 'sp_nothere'.\n");
    EXPECT_EQ(Run("waitfor delay '00:00:00.05' select 'waited'"), "\nwaited\n(1 rows affected)\n");
}

}  // namespace
}  // namespace sqlserver::testing
