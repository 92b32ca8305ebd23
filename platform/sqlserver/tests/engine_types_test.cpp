/*
 * Runs SQL batches against the engine and compares what comes back with the answers expected of
 * the server. The larger tests are tables of cases: an expression is put into a select, Scalar
 * returns its value as text, and that text is compared, so scale and padding count too. Where
 * messages and row counts matter, Run gives the whole printed output of a batch. Later batches of
 * a test rely on the tables and SET options left by the earlier ones.
 */
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

using EngineTypes = EngineTest;

// Lengths and positions count GBK bytes, two to a Chinese character, and half a character is
// dropped. In '中文abc', 中 is bytes 1 and 2 and 文 is 3 and 4: a substring from 2 for 3 bytes loses
// the second half of 中 and gives 文. Integer division cuts toward zero, so -7/2 is -3.
TEST_F(EngineTypes, ExpressionsAndFunctionsGiveTheServersValues) {
    struct Case {
        const char* expr;
        // Compared as text, so the scale is part of the answer: round(2.675, 2) keeps three
        // decimals, 2.680, while the conversion to numeric(10,2) gives 2.68.
        const char* value;
    } cases[] = {
        {"7/2", "3"},
        {"-7/2", "-3"},
        {"7/2.0", "3.500000"},
        {"7 % 3", "1"},
        {"12.50", "12.50"},
        {"1.5e3", "1500"},
        {"'ab' + 'cd'", "abcd"},
        {"'x' + null", "x"},
        {"'12' + 1", "13"},
        {"convert(int, ' ')", "0"},
        {"convert(numeric(10,2), 2.675)", "2.68"},
        {"convert(numeric(10,2), -2.675)", "-2.68"},
        {"round(2.675, 2)", "2.680"},
        {"round(1234, -2)", "1200"},
        {"convert(money, 12.34567)", "12.3457"},
        {"convert(varchar(10), 12.5)", "12.5"},
        {"convert(char(3), 'abcdef')", "abc"},
        {"'x' + convert(varchar, 1.5e0) + convert(varchar, 12.34) + convert(varchar, $1.5)",
         "x1.512.341.50"},
        {"convert(char(2), 123)", "* "},
        {"convert(varchar(12), 1e7)", "1e+007"},
        {"cast(3.7 as int)", "3"},
        {"str(3.14159, 8, 2)", "    3.14"},
        {"str(123456, 3)", "***"},
        {"len('ab  ')", "2"},
        {"len('中文')", "4"},
        {"datalength('中文 ')", "5"},
        {"substring('中文abc', 3, 3)", "文a"},
        {"substring('中文abc', 2, 3)", "文"},
        {"left('中文abc', 3)", "中"},
        {"right('abc', 5)", "abc"},
        {"charindex('文', '中文')", "3"},
        {"charindex('C', 'abc')", "3"},
        {"patindex('%[0-9]%', 'ab3')", "3"},
        {"replace('aXbx', 'x', '-')", "a-b-"},
        {"stuff('abcdef', 2, 3, 'Z')", "aZef"},
        {"upper('abc') + lower('DEF')", "ABCdef"},
        {"ltrim('  x') + rtrim('y  ') + '|'", "xy|"},
        {"replicate('ab', 3)", "ababab"},
        {"reverse('中ab')", "ba中"},
        {"ascii('A')", "65"},
        {"char(66)", "B"},
        {"unicode('中')", "20013"},
        {"soundex('Robert')", "R163"},
        {"abs(-3)", "3"},
        {"floor(-2.5)", "-3"},
        {"ceiling(2.1)", "3"},
        {"power(2, 10)", "1024"},
        {"sqrt(16)", "4"},
        {"sign(-5)", "-1"},
        {"isnull(null, 'z')", "z"},
        {"coalesce(null, null, 3)", "3"},
        {"nullif(1, 1)", "NULL"},
        {"case 'A' when 'a' then 'same' else 'other' end", "same"},
        {"case when 1 > 2 then 'yes' end", "NULL"},
        {"isnumeric('12.5')", "1"},
        {"isnumeric('abc')", "0"},
        {"isdate('2001-02-30')", "0"},
        {"5 & 3", "1"},
        {"5 | 3", "7"},
        {"5 ^ 3", "6"},
        {"~0", "-1"},
        {"substring(@@version, 23, 4)", "7.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scalar(std::string("select ") + c.expr), c.value) << c.expr;
}

// CHARINDEX counts GBK bytes from 1 and matches whole characters only, without case, over
// texts as a table stores them and as literals; ASCII and Chinese texts alike.
TEST_F(EngineTypes, CharIndexCountsGbkBytesOfWholeCharacters) {
    // 固定资产 takes 8 of the 12 bytes of s, so the padding begins at byte 9, where the search for a
    // blank finds it. Row 3 has a null s for the null results.
    Ok("create table #t (id int primary key, s char(12) null, v varchar(20) null)\n"
       "insert #t values (1, '固定资产', '中文')\n"
       "insert #t values (2, 'abcABC', 'a中b中')\n"
       "insert #t values (3, null, 'xyz')");
    // In row 2, v has a at byte 1, 中 at 2 and 3, b at 4 and 中 again at 5. A search from 2 finds
    // the first 中; one from 3 starts inside it and goes on to 5. A null, zero or negative start
    // searches from the first byte.
    struct Case {
        const char* call;
        int id;
        const char* value;
    } cases[] = {
        {"charindex('C', s)", 2, "3"},
        {"charindex('bc', s, 3)", 2, "5"},
        {"charindex('abc', s, 2)", 2, "4"},
        {"charindex('abc', s, 0)", 2, "1"},
        {"charindex('abc', s, -5)", 2, "1"},
        {"charindex('c', s, null)", 2, "3"},
        {"charindex('c', s, 13)", 2, "0"},
        {"charindex('d', s)", 2, "0"},
        {"charindex('', s)", 2, "0"},
        {"charindex('资产', s)", 1, "5"},
        {"charindex('定', s, 2)", 1, "3"},
        {"charindex('定', s, 4)", 1, "0"},
        {"charindex(' ', s)", 1, "9"},
        {"charindex('形', v)", 1, "0"},  // its GBK bytes are the end of 中 and the start of 文
        {"charindex('文', v)", 1, "3"},
        {"charindex('B', v)", 2, "4"},
        {"charindex('中', v, 2)", 2, "2"},
        {"charindex('中', v, 3)", 2, "5"},
        {"charindex('中b', v)", 2, "2"},
        {"charindex('a', s)", 3, "NULL"},
        {"charindex(null, v)", 3, "NULL"},
        {"charindex(s, v)", 3, "NULL"},
        {"charindex(v, 'axyzb')", 3, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scalar(std::string("select ") + c.call + " from #t where id = " +
                         std::to_string(c.id)),
                  c.value)
            << c.call << " on row " << c.id;
}

// Without a style '12/31/2001' is read month first; style 103 reads '03/02/2001' day first, as 3
// February. A datetime moves in steps of 1/300 second, so .002 lands on the first step and shows
// as .003. A month added to 31 January stops at 28 February, and datediff counts boundaries
// crossed: 1 January to 31 December is 11 months.
TEST_F(EngineTypes, DatesConvertInTheServersStyles) {
    struct Case {
        const char* expr;
        const char* value;
    } cases[] = {
        {"convert(datetime, '20011231')", "2001-12-31 00:00:00.000"},
        {"convert(datetime, '2001-12-31 13:45:10.5')", "2001-12-31 13:45:10.500"},
        {"convert(datetime, '12/31/2001')", "2001-12-31 00:00:00.000"},
        {"convert(datetime, 'Dec 31 2001 1:45PM')", "2001-12-31 13:45:00.000"},
        {"convert(datetime, '')", "1900-01-01 00:00:00.000"},
        {"convert(char(8), convert(datetime, '2001-12-31 13:45:10'), 112)", "20011231"},
        {"convert(char(8), convert(datetime, '2001-12-31 13:45:10'), 108)", "13:45:10"},
        {"convert(varchar(30), convert(datetime, '2001-12-31 13:45:10'), 100)",
         "Dec 31 2001  1:45PM"},
        {"convert(varchar(30), convert(datetime, '2001-02-03'), 101)", "02/03/2001"},
        {"convert(varchar(30), convert(datetime, '2001-02-03'), 1)", "02/03/01"},
        {"convert(varchar(30), convert(datetime, '2001-02-03'), 103)", "03/02/2001"},
        {"convert(varchar(30), convert(datetime, '2001-02-03'), 111)", "2001/02/03"},
        {"convert(varchar(30), convert(datetime, '2001-02-03 04:05:06'), 120)",
         "2001-02-03 04:05:06"},
        {"convert(datetime, '03/02/2001', 103)", "2001-02-03 00:00:00.000"},
        {"dateadd(day, 1, '20011231')", "2002-01-01 00:00:00.000"},
        {"dateadd(month, 1, '20010131')", "2001-02-28 00:00:00.000"},
        {"datediff(month, '20010101', '20011231')", "11"},
        {"datediff(day, '20011231', '20020101')", "1"},
        {"datepart(dw, '20010203')", "7"},
        {"datename(month, '20010203')", "February"},
        {"year('20010203') * 100 + month('20010203')", "200102"},
        {"convert(datetime, '2001-01-01 00:00:00.002')", "2001-01-01 00:00:00.003"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scalar(std::string("select ") + c.expr), c.value) << c.expr;
}

TEST_F(EngineTypes, GetdateReadsTheSuitesClock) {
    // The clock has to be fixed before the batch runs, as getdate() is read during it. The .5 is
    // half a day, so style 108 must print noon to the second.
    testsupport::FixedClock clock(37256.5);  // 2001-12-31 12:00
    EXPECT_EQ(
        Scalar("select convert(char(8), getdate(), 112) + ' ' + convert(char(8), getdate(), 108)"),
        "20011231 12:00:00");
}

// The full message is compared, state included, because it differs by error: 245 comes with state
// 1, 8114 with 5, 8115 with 8. numeric(3,1) leaves two digits before the point, so 123.4 overflows
// it.
TEST_F(EngineTypes, ConversionAndArithmeticErrors) {
    struct Case {
        const char* batch;
        const char* error;
    } cases[] = {
        {"select 1/0", "Msg 8134, Level 16, State 1, Line 1\nDivide by zero error encountered.\n"},
        {"select 'abc' + 1",
         "Msg 245, Level 16, State 1, Line 1\nSyntax error converting the varchar value 'abc' to a "
         "column of data type "
         "int.\n"},
        {"select convert(float, 'abc')",
         "Msg 8114, Level 16, State 5, Line 1\nError converting data type varchar to float.\n"},
        {"select convert(numeric(5,2), 'x')",
         "Msg 8114, Level 16, State 5, Line 1\nError converting data type varchar to numeric.\n"},
        {"select convert(numeric(3,1), 123.4)",
         "Msg 8115, Level 16, State 8, Line 1\nArithmetic overflow error converting numeric to "
         "data type numeric.\n"},
        {"select convert(datetime, 'nonsense')",
         "Msg 241, Level 16, State 1, Line 1\nSyntax error converting datetime from character "
         "string.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.batch), c.error) << c.batch;
}

TEST_F(EngineTypes, ConversionErrorEndsTheBatchDivisionByZeroOnlyTheStatement) {
    // The blank line after the message is the header of the second select's unnamed column: the
    // batch went on.
    EXPECT_EQ(Run("select 1/0\nselect 'after'"),
              "Msg 8134, Level 16, State 1, Line 1\nDivide by zero error encountered.\n\nafter\n(1 "
              "rows affected)\n");
    // Here the output ends with the message, so the second select did not run.
    EXPECT_EQ(Run("select convert(int, 'x')\nselect 'after'"),
              "Msg 245, Level 16, State 1, Line 1\nSyntax error converting the varchar value 'x' "
              "to a column of data "
              "type int.\n");
}

TEST_F(EngineTypes, ColumnsStoreAsTheirTypesSay) {
    Ok("create table t (c char(8) null, v varchar(4) null, n numeric(6,2) null, m money null, i "
       "tinyint null, "
       "d datetime null, b bit null)");
    // 中文字符 is 8 GBK bytes and just fills char(8), 1.005 rounds to 1.01 in numeric(6,2), 255 is the
    // largest tinyint, and a nonzero number such as 5 is stored in a bit as 1.
    Ok("insert t (c, v, n, m, i, d, b) values ('中文字符', 'ab', 1.005, 2, 255, '2001-12-31', 5)");
    EXPECT_EQ(Run("select * from t"),
              "c\tv\tn\tm\ti\td\tb\n中文字符\tab\t1.01\t2.0000\t255\t2001-12-31 "
              "00:00:00.000\t1\n(1 rows affected)\n");
    // Five characters are 10 bytes, too many for char(8); with ansi_warnings on that is an error.
    EXPECT_EQ(Run("set ansi_warnings on insert t (c) values ('中文字符五')"),
              "Msg 8152, Level 16, State 9, Line 1\nString or binary data would be truncated.\nThe "
              "statement has been terminated.\n");
    // Only blanks lie beyond the four characters of v, so there is no error.
    EXPECT_EQ(Run("insert t (v) values ('abcd   ')"), "(1 rows affected)\n");
    EXPECT_EQ(Run("insert t (i) values (256)"),
              "Msg 220, Level 16, State 1, Line 1\nArithmetic overflow error for data type "
              "tinyint, value = 256.\nThe statement has been terminated.\n");
    // numeric(6,2) has four digits before the point, up to 9999.99, and 10000 needs five. The
    // message names int, the type of the literal.
    EXPECT_EQ(Run("insert t (n) values (10000)"),
              "Msg 8115, Level 16, State 8, Line 1\nArithmetic overflow error converting int to "
              "data type numeric.\nThe statement has been terminated.\n");
    // A number into a char column is its text; a blank into an int column is 0.
    Ok("create table u (c char(4) null, i int null)");
    Ok("insert u values (12, ' ')");
    // The appended bar makes the padding to four bytes visible. The header starts with a tab
    // because the first column has no name.
    EXPECT_EQ(Run("select c + '|', i from u"), "\ti\n12  |\t0\n(1 rows affected)\n");
    // Execute is called directly for the column types and typed values, which the printed text
    // does not show. The condition leaves out the row that was given v alone.
    BatchResult r = session_->Execute("select c, n, m, d from t where c is not null");
    ASSERT_EQ(r.items.size(), 1u);
    const auto& cols = r.items[0].resultSet.columns;
    EXPECT_EQ(cols[0].typeName, "char");
    EXPECT_EQ(cols[0].size, 8);
    EXPECT_EQ(cols[1].typeName, "numeric");
    EXPECT_EQ(cols[1].precision, 6);
    EXPECT_EQ(cols[1].scale, 2);
    EXPECT_EQ(cols[2].typeName, "money");
    EXPECT_EQ(cols[3].typeName, "datetime");
    EXPECT_EQ(std::get<std::string>(r.items[0].resultSet.rows[0][0]), "中文字符");
    EXPECT_DOUBLE_EQ(std::get<double>(r.items[0].resultSet.rows[0][1]), 1.01);
}

// Trailing blanks do not count for =, and LIKE ignores those of the text but not those of the
// pattern: 'abc   ' matches '%c', 'abc' does not match 'abc '. By Unicode code point 中 comes
// before 国; the order expected here is the reverse, as in GBK.
TEST_F(EngineTypes, TextsCompareWithoutCaseAndTrailingBlanks) {
    struct Case {
        const char* condition;
        bool holds;
    } cases[] = {
        {"'' = ' '", true},
        {"'abc' = 'ABC  '", true},
        {"'abc' < 'ABD'", true},
        {"'a' <> 'A'", false},
        {"'b' between 'A' and 'C'", true},
        {"'B' in ('a', 'b')", true},
        {"'中' < '国'", false},
        {"'啊' < '吧'", true},
        {"'abc' like 'A%'", true},
        {"'abc   ' like '%c'", true},
        {"'abc' like 'abc '", false},
        {"'a1' like 'a[0-9]'", true},
        {"'ab' like 'a[^b]'", false},
        {"'a_b' like 'a\\_b' escape '\\'", true},
        {"'axb' like 'a\\_b' escape '\\'", false},
        {"'0101123' like '0101[0-9][0-9][0-9]'", true},
    };
    // A condition cannot be selected by itself, so a CASE turns it into 1 or 0.
    for (const auto& c : cases)
        EXPECT_EQ(Scalar(std::string("select case when ") + c.condition + " then 1 else 0 end"),
                  c.holds ? "1" : "0")
            << c.condition;
}

TEST_F(EngineTypes, NullComparisonsFollowAnsiNulls) {
    Ok("create table t (a int null) insert t values (1) insert t values (null)");
    // With ansi_nulls off, = null matches the null row and <> null the other one, so both count 1
    // of the two rows.
    EXPECT_EQ(Scalar("select count(*) from t where a = null"), "1");
    EXPECT_EQ(Scalar("declare @v int select count(*) from t where a = @v"), "1");
    EXPECT_EQ(Scalar("declare @v int set @v = 1 select count(*) from t where a = @v"), "1");
    EXPECT_EQ(Scalar("select count(*) from t where a <> null"), "1");
    // From here on a comparison with null is unknown, and WHERE keeps no row for it.
    Ok("set ansi_nulls on");
    EXPECT_EQ(Scalar("select count(*) from t where a = null"), "0");
}

// The seed, the increment and the last value issued are the database's: another server on the
// folder goes on from them, and a restore brings back those of the backup.
TEST_F(EngineTypes, IdentityGoesOnFromWhatTheDatabaseFileHolds) {
    Ok("create database zw0001");
    // The first rows take the seeds, 100 and 10, so the next values due are 110 and 9.
    Ok("use zw0001 create table up (id int identity(100, 10), s char(1)) "
       "create table down (id int identity(10, -1), s char(1)) "
       "insert up (s) values ('a') insert down (s) values ('a') use master");
    // Issues one identity in each table, shows both and deletes the rows again. The deletes keep
    // the join at one row on the next run and do not give the numbers back.
    const std::string next =
        "insert zw0001..up (s) values ('n') insert zw0001..down (s) values ('n') "
        "select u.id up, d.id down from zw0001..up u, zw0001..down d "
        "where u.s = 'n' and d.s = 'n' delete zw0001..up where s = 'n' "
        "delete zw0001..down where s = 'n'";
    // The two inserts print their counts before the result; those of the select and the two
    // deletes follow it.
    auto expect = [](const char* up, const char* down) {
        return std::string("(1 rows affected)\n(1 rows affected)\nup\tdown\n") + up + "\t" + down +
               "\n(1 rows affected)\n(1 rows affected)\n(1 rows affected)\n";
    };
    {
        auto other = Server::Open(folder_);
        auto session = other->Login("sa", "secret");
        EXPECT_EQ(IsqlText(session->Execute(next)), expect("110", "9"));
    }
    // The first server has to go on from the numbers the other one issued; a count kept in its own
    // memory would give 110 and 9 again.
    EXPECT_EQ(Ok(next), expect("120", "8"));
    const std::string bak = (folder_ / "backup" / "zw.bak").string();
    // The backup holds 120 and 8 as the last values issued.
    Ok("backup database zw0001 to disk = '" + bak + "' with init");
    EXPECT_EQ(Ok(next), expect("130", "7"));
    Ok("restore database zw0001 from disk = '" + bak + "' with replace");
    // The restore takes 130 and 7 back too, so they are issued a second time instead of 140 and 6.
    EXPECT_EQ(Ok(next), expect("130", "7"));
}

}  // namespace
}  // namespace sqlserver::testing
