/*
 * Runs T-SQL batches through one engine session and compares the printed result, headers, rows,
 * counts and messages alike, with the text expected of the server. The fixture seeds a small
 * table, FA_KP, and each test adds its own tables to it. Run gives a batch's whole output as text,
 * Scalar a single value, and Ok serves for steps whose output is not compared. Statements inside a
 * test build on the rows and session options left by those before them, so their order matters.
 * Several tests create a table t and leave it there, so they count on starting from a fresh
 * database.
 */
#include <algorithm>

#include "platform/sqlserver/storage/connection.h"
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

class EngineStatements : public EngineTest {
protected:
    // The base SetUp must come first: the Ok calls below need the session it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        Ok("create table FA_KP (gddm char(10) not null primary key, mc varchar(20) null, yz money "
           "null, lb int null)");
        // Rows go in out of key order on purpose, so a plain select that returns them by gddm
        // shows the key at work and not the order of insertion. The lb values 2, 1, 1 and NULL
        // give the tests a group of two, a single row and a NULL; yz adds up to 36.5. The
        // eight-digit key '01011234' sorts between '0101002' and '0102001'. Changing a value here
        // changes expected texts throughout the file.
        Ok("insert FA_KP values ('0102001', '丙', 1, 2) insert FA_KP values ('0101002', '乙', "
           "20.5, 1) "
           "insert FA_KP values ('0101001', '甲', 10, 1) insert FA_KP values ('01011234', 'x', 5, "
           "null)");
    }
};

// Several answers rest on rounding and NULL rules. TOP 26 PERCENT of four rows is 1.04 rows and is
// rounded up to 2. avg(lb) skips the NULL and divides as integers: (2 + 1 + 1) / 3 gives 1. In the
// left join, lb + 1 is 3 for one row and NULL for another, so neither finds a partner and both
// keep a NULL mc.
TEST_F(EngineStatements, SelectForms) {
    // The LIKE pattern with three digit classes accepts '0101001' although char(10) pads it with
    // blanks, and refuses '01011234' for its extra digit. UNION removes duplicates only up to its
    // own place in the chain: 'a' union 'b' gives two rows, and the UNION ALL after it adds a
    // second 'a'. 'a' and 'A  ' count as one value, since case and trailing blanks do not matter
    // in comparison.
    struct Case {
        const char* query;
        // The whole printed output: a header line, tab-separated rows and the count. A column
        // without a name prints an empty header, so four unnamed aggregates give a line of three
        // tabs. Where mc is sorted, 甲 comes before 乙 although its code point is higher, so the
        // order is the collation's.
        const char* text;
    } cases[] = {
        {"select gddm from FA_KP",
         "gddm\n0101001   \n0101002   \n01011234  \n0102001   \n(4 rows affected)\n"},
        {"select gddm from FA_KP where gddm like '0101[0-9][0-9][0-9]' order by gddm",
         "gddm\n0101001   \n0101002   \n(2 rows affected)\n"},
        {"select Code = gddm, mc AS name, yz money from FA_KP where lb = 2",
         "Code\tname\tmoney\n0102001   \t丙\t1.0000\n(1 rows affected)\n"},
        {"select top 2 mc from FA_KP order by yz desc", "mc\n乙\n甲\n(2 rows affected)\n"},
        {"select top 50 percent mc from FA_KP order by yz desc", "mc\n乙\n甲\n(2 rows affected)\n"},
        {"select top 26 percent mc from FA_KP where yz > 0 order by yz desc",
         "mc\n乙\n甲\n(2 rows affected)\n"},
        {"select distinct lb from FA_KP order by lb", "lb\nNULL\n1\n2\n(3 rows affected)\n"},
        {"select lb, count(*) n, sum(yz) s from FA_KP group by lb having count(*) > 1",
         "lb\tn\ts\n1\t2\t30.5000\n(1 rows affected)\n"},
        {"select a.mc from FA_KP a, FA_KP b where a.gddm = b.gddm and b.lb = 2",
         "mc\n丙\n(1 rows affected)\n"},
        {"select a.gddm, b.mc from FA_KP a left join FA_KP b on b.lb = a.lb + 1 order by 1",
         "gddm\tmc\n0101001   \t丙\n0101002   \t丙\n01011234  \tNULL\n0102001   \tNULL\n(4 rows "
         "affected)\n"},
        {"select x.n from (select count(*) n from FA_KP) x", "n\n4\n(1 rows affected)\n"},
        {"select convert(char(4), gddm) g, count(*) n, isnull(sum(yz), 0) s from FA_KP a group by "
         "convert(char(4), gddm) "
         "order by g",
         "g\tn\ts\n0101\t3\t35.5000\n0102\t1\t1.0000\n(2 rows affected)\n"},
        {"select a.lb, (select count(*) from FA_KP b where b.lb = a.lb) c from FA_KP a where a.lb "
         "= 2 group by a.lb",
         "lb\tc\n2\t1\n(1 rows affected)\n"},
        {"select mc from FA_KP where yz = (select max(yz) from FA_KP)",
         "mc\n乙\n(1 rows affected)\n"},
        {"select mc from FA_KP where lb in (select lb from FA_KP where mc = '丙')",
         "mc\n丙\n(1 rows affected)\n"},
        {"select mc from FA_KP where yz > all (select yz from FA_KP where lb = 1)",
         "mc\n(0 rows affected)\n"},
        {"select mc from FA_KP where yz >= any (select yz from FA_KP where lb = 1) order by mc",
         "mc\n甲\n乙\n(2 rows affected)\n"},
        {"select count(distinct lb), avg(lb), min(mc), max(gddm) from FA_KP",
         "\t\t\t\n2\t1\tx\t0102001   \n(1 rows affected)\n"},
        {"select 'a' x union select 'b' union all select 'a' order by x",
         "x\na\na\nb\n(3 rows affected)\n"},
        {"select count(*) from (select 'a' x union select 'A  ') u", "\n1\n(1 rows affected)\n"},
        {"(select 1 n) union (select 2) order by n desc", "n\n2\n1\n(2 rows affected)\n"},
    };
    // The query is added to the failure message because the cases share this one line; EXPECT lets
    // the remaining cases run after a mismatch.
    for (const auto& c : cases) EXPECT_EQ(Run(c.query), c.text) << c.query;
}

// Only a SELECT statement's own select list makes a table with INTO; written anywhere else it
// is an error, as the server gives, not a clause left out.
TEST_F(EngineStatements, IntoOnlyInTheStatementsOwnSelect) {
    Ok("create table t (k int) insert t values (1)");
    // The four places are a derived table, a scalar subquery, an IN subquery and the select that
    // feeds an INSERT. The error is the same syntax error for each.
    for (const char* batch : {
             "select * from (select k into made from t) x",
             "select (select k into made from t)",
             "select k from t where k in (select k into made from t)",
             "insert t select k into made from t",
         })
        EXPECT_EQ(Run(batch),
                  "Msg 156, Level 15, State 1, Line 1\nIncorrect syntax near the keyword "
                  "'into'.\n")
            << batch;
    // A later branch of a UNION is still part of the statement, so it gets an error of its own,
    // 196, and not the syntax error above.
    EXPECT_EQ(Run("select k from t union select k into made from t"),
              "Msg 196, Level 16, State 1, Line 1\nSELECT INTO must be the first query in a "
              "statement containing a UNION, INTERSECT or EXCEPT operator.\n");
    // None of the refused batches may have left a table behind. This has to run before the next
    // lines, which do create tables with that prefix.
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name like 'made%'"), "0");
    // INTO in the first branch takes the rows of the whole union. Both branches give the same
    // value 1, and UNION keeps one of them, hence one row.
    EXPECT_EQ(Run("select k into made from t union select k from t"), "(1 rows affected)\n");
    // Parentheses around the whole select do not make it a subquery. The name differs because made
    // exists by now.
    EXPECT_EQ(Run("(select k into made2 from t)"), "(1 rows affected)\n");
}

TEST_F(EngineStatements, ASubqueryValueComesFromOneRow) {
    // The key picks one row, whose lb is 2, and that row is also the only one with lb 2.
    EXPECT_EQ(Run("select mc from FA_KP where lb = (select lb from FA_KP where gddm = '0102001')"),
              "mc\n丙\n(1 rows affected)\n");
    // An aggregate without GROUP BY gives one row for each outer row, so a correlated count is a
    // valid value: both rows with lb 1 see a count of 2.
    EXPECT_EQ(Run("select gddm, (select count(*) from FA_KP b where b.lb = a.lb) n from FA_KP a "
                  "where a.lb = 1"),
              "gddm\tn\n0101001   \t2\n0101002   \t2\n(2 rows affected)\n");
    // What counts is how many rows come back, not the limit written: TOP 3 would allow three, but
    // only one row has lb 2.
    EXPECT_EQ(Scalar("select (select top 3 gddm from FA_KP where lb = 2 order by gddm)"),
              "0102001   ");
    // Two rows have lb 1. Their values are equal, yet the subquery is still refused: the rule is
    // about rows, not distinct values.
    EXPECT_EQ(Run("select mc from FA_KP where lb = (select lb from FA_KP where lb = 1)"),
              "Msg 512, Level 16, State 1, Line 1\nSubquery returned more than 1 value. This is "
              "not permitted when "
              "the subquery follows =, !=, <, <= , >, >= or when the subquery is used as an "
              "expression.\n");
}

TEST_F(EngineStatements, LongUnionOrderedByItsAlias) {
    std::string query = "select 1 x";
    // Each step adds one more UNION, so the chain has 2000 branches. The values all differ, so
    // removing duplicates must drop none of them.
    for (int i = 2; i <= 2000; ++i) query += " union select " + std::to_string(i);
    query += " order by x desc";
    // Execute is called directly to look at the values themselves and not their printed form.
    BatchResult r = session_->Execute(query);
    // The ASSERT lines stop the test before items[0] and rows.front() are read from a result that
    // lacks them.
    ASSERT_FALSE(r.Failed()) << IsqlText(r);
    ASSERT_EQ(r.items.size(), 1u);
    const auto& rows = r.items[0].resultSet.rows;
    ASSERT_EQ(rows.size(), 2000u);
    // Reading the cell as std::int64_t also requires the value to come back as an integer. The
    // descending order puts the last branch's 2000 first.
    EXPECT_EQ(std::get<std::int64_t>(rows.front()[0]), 2000);
    EXPECT_EQ(std::get<std::int64_t>(rows.back()[0]), 1);
}

// A long IN list of literals answers as a short one does (its cost grows with its length; the
// engine's benchmark times 100,000 items).
TEST_F(EngineStatements, LongInListsOfLiterals) {
    // The three rows cover the three outcomes against a list of 0 to 99999: 5 is in it, 100001 is
    // not, and NULL is neither.
    Ok("create table t (k int null, name varchar(10))\n"
       "insert t values (5, 'e') insert t values (100001, 'f') insert t values (null, 'g')");
    std::string numbers, names;
    // Builds 0,1,2 and so on beside 'n0','n1','n2'; the first item gets no comma before it.
    for (int i = 0; i < 100000; ++i) {
        numbers += (i ? "," : "") + std::to_string(i);
        names += std::string(i ? "," : "") + "'n" + std::to_string(i) + "'";
    }
    EXPECT_EQ(Scalar("select count(*) from t where k in (" + numbers + ")"), "1");
    // Only 100001 counts. NULL NOT IN a list is unknown and not true, so this count and the one
    // above add up to 2 for three rows.
    EXPECT_EQ(Scalar("select count(*) from t where k not in (" + numbers + ")"), "1");
    // 'E  ' finds the stored 'e', as case and trailing blanks do not matter, so the long list must
    // compare by the collation and not by bytes. The generated names match no row.
    EXPECT_EQ(Scalar("select count(*) from t where name in ('E  '," + names + ")"), "1");
}

// Chains of a thousand terms and more, as payroll formulas and report conditions make them:
// added literals and money columns, concatenated texts, ORs and ANDs all run.
TEST_F(EngineStatements, LongChainsOfOneOperatorRun) {
    Ok("create table t (k int, m money, s varchar(10)) insert t values (1, $1.25, 'ab')");
    const int n = 1200;
    // Each string starts with one term and the loop adds n - 1 more. The OR chain tests k against
    // 0 to 1199 and so holds for k = 1 at its second term; the AND chain adds k <> 2 to k <> 1200,
    // all true for k = 1, so every term has to hold.
    std::string literals = "1", money = "m", texts = "s", ors = "k = 0", ands = "k = 1";
    for (int i = 1; i < n; ++i) {
        literals += " + 1";
        money += " + m";
        texts += " + s";
        ors += " or k = " + std::to_string(i);
        ands += " and k <> " + std::to_string(i + 1);
    }
    EXPECT_EQ(Scalar("select " + literals), std::to_string(n));
    // 1200 times 1.25 is 1500, printed with the four decimals of money.
    EXPECT_EQ(Scalar("select " + money + " from t"), "1500.0000");
    // The joined text is 2400 characters long, far beyond the varchar(10) of the column it is
    // built from.
    EXPECT_EQ(Scalar("select len(" + texts + ") from t"), std::to_string(2 * n));
    EXPECT_EQ(Scalar("select count(*) from t where " + ors), "1");
    EXPECT_EQ(Scalar("select count(*) from t where " + ands), "1");
    EXPECT_EQ(Scalar("select case when " + ors + " then 'yes' else 'no' end from t"), "yes");

    // A long chain runs as the short one does: each partial sum checked, NULL from a NULL on,
    // a NULL text kept or dropped as the session's option says.
    auto longer = [](const std::string& first, const std::string& rest) {
        // Appends sixty copies of one step to the start. With an empty start it gives just the
        // tail that lengthens a short expression.
        std::string chain = first;
        for (int i = 0; i < 60; ++i) chain += rest;
        return chain;
    };
    // Each pair is compared with each other and not with a fixed text, so the long form must give
    // the same value or the same error as the short one. The added steps change nothing: + 0 keeps
    // a sum, and what follows a NULL stays NULL. In the fourth pair the NULL comes last, after 61
    // copies of k, and still decides the result.
    for (const auto& [shortForm, longForm] : std::vector<std::pair<std::string, std::string>>{
             {"select 2147483647 + 1", "select 2147483647 + 1" + longer("", " + 0")},
             {"select 1e308 + 1e308", "select 1e308 + 1e308" + longer("", " + 0e0")},
             {"select 1 + null", "select 1 + null" + longer("", " + 1")},
             {"select k + null from t", "select k" + longer("", " + k") + " + null from t"},
             {"set concat_null_yields_null on select 'ab' + null",
              "set concat_null_yields_null on select 'ab' + null" + longer("", " + 'c'")},
         })
        EXPECT_EQ(Run(longForm), Run(shortForm)) << shortForm;
    // The last pair above turned the option on for this session, so it is turned off here
    // explicitly. The NULL is then dropped as an empty text would be, leaving the 'a' and sixty
    // 'b's.
    EXPECT_EQ(Scalar("set concat_null_yields_null off select 'a' + null" + longer("", " + 'b'")),
              "a" + std::string(60, 'b'));
    // An integer column joins a float sum: 1.5 plus sixty times 1.
    EXPECT_EQ(Scalar("select 1.5e0" + longer("", " + k") + " from t"), "61.5");
}

// Products, quotients, remainders and bitwise operators in a chain of hundreds run too, each
// step as the short chain works it: a product checked for its type, a quotient's division by
// zero, NULL from a NULL on, an integer quotient cut, the steps in the order written.
TEST_F(EngineStatements, LongChainsOfProductsAndQuotientsRunStepByStep) {
    Ok("create table t (k int, f float, m money) insert t values (2, 0.5, $7.50)");
    auto repeated = [](const std::string& step, int times) {
        std::string chain;
        for (int i = 0; i < times; ++i) chain += step;
        return chain;
    };
    // Sixty multiplications by 1 lengthen a chain without changing its value or its integer type.
    const std::string ones = repeated(" * 1", 60);
    // Worked left to right, the value moves between 4 and 2 and ends at 2 after 600 operators.
    // Gathering the products first would overflow int.
    EXPECT_EQ(Scalar("select k" + repeated(" * k / k", 300) + " from t"), "2");
    // Doubling 150 times and halving as often is exact in a float, since only the exponent
    // changes, so 0.5 comes back without rounding.
    EXPECT_EQ(Scalar("select f" + repeated(" * 2e0", 150) + repeated(" / 2e0", 150) + " from t"),
              "0.5");
    // From 7 the pair of steps gives 7 % 4 * 3 = 9, then 9 % 4 * 3 = 3, then 9 again. An even
    // number of rounds, 150 here, ends on 3.
    EXPECT_EQ(Scalar("select 7" + repeated(" % 4 * 3", 150)), "3");
    // The three bitwise operators rank equally and run left to right: 6 | 1 is 7, 7 & 3 is 3, 3 ^
    // 5 is 6. Each round returns to 6; another precedence would not keep this cycle.
    EXPECT_EQ(Scalar("select 6" + repeated(" | 1 & 3 ^ 5", 100)), "6");
    // Here the order of steps decides the outcome. 65536 * 65536 leaves the int range before the
    // division by zero is reached, and 7 / 2 * 2 is 6 because the quotient is cut to 3 first. The
    // float operand in the last pair must meet & the same way in both forms.
    for (const auto& [shortForm, longForm] : std::vector<std::pair<std::string, std::string>>{
             {"select 2147483647 * 2", "select 2147483647" + ones + " * 2"},
             {"select 65536 * 65536 / 0", "select 65536" + ones + " * 65536 / 0"},
             {"select 1 / 0", "select 1" + ones + " / 0"},
             {"select 7 % 0", "select 7" + ones + " % 0"},
             {"select 1e308 * 10e0", "select 1e308" + repeated(" * 1e0", 60) + " * 10e0"},
             {"select k * null / 0 from t", "select k" + ones + " * null / 0 from t"},
             {"select 7 / 2 * 2", "select 7" + ones + " / 2 * 2"},
             {"select -7 / 2 % 3", "select -7" + ones + " / 2 % 3"},
             {"select m / 4 from t", "select m" + ones + " / 4 from t"},
             {"select 2.5e0 * 3 % 2", "select 2.5e0" + ones + " * 3 % 2"},
             {"select 6 ^ 3", "select 6" + repeated(" | 0", 60) + " ^ 3"},
             {"select 5.7e0 & 3", "select 5.7e0" + repeated(" * 1e0", 60) + " & 3"},
         })
        EXPECT_EQ(Run(longForm), Run(shortForm)) << shortForm;
}

TEST_F(EngineStatements, InsertUpdateDeleteForms) {
    Ok("create table GZ_MONTH (jzDate char(8) null, jzcs char(1) null, n int null)");
    Ok("insert GZ_MONTH values ('x', '0', 1)");
    // In the select list, jzDate='20011231' names a column and does not compare. The statement
    // reads the table it writes to, and one affected row shows that it does not pick up its own
    // new row.
    EXPECT_EQ(Run("insert into GZ_MONTH (jzDate, jzcs, n) select jzDate='20011231', jzcs='1', n "
                  "from GZ_MONTH"),
              "(1 rows affected)\n");
    // Columns left out of the list, jzDate and jzcs, become NULL, as the next select shows.
    EXPECT_EQ(Run("insert GZ_MONTH (n) select lb from FA_KP where lb = 2"), "(1 rows affected)\n");
    EXPECT_EQ(
        Run("select * from GZ_MONTH"),
        "jzDate\tjzcs\tn\nx       \t0\t1\n20011231\t1\t1\nNULL\tNULL\t2\n(3 rows affected)\n");
    EXPECT_EQ(Run("update FA_KP set yz = yz * 2, mc = 'y' where lb = 1"), "(2 rows affected)\n");
    // The target is the alias a, and the value comes from another row of the same table: the row
    // with NULL lb takes 丙 from '0102001'.
    EXPECT_EQ(Run("update a set a.mc = b.mc from FA_KP a, FA_KP b where b.gddm = '0102001' and "
                  "a.lb is null"),
              "(1 rows affected)\n");
    // The target is not listed in FROM, and its columns are reached through the table name. Only
    // the copied row of GZ_MONTH has jzcs '1', with n = 1, so both rows with lb 1 become 9.
    EXPECT_EQ(Run("update FA_KP set lb = 9 from GZ_MONTH g where g.n = FA_KP.lb and g.jzcs = '1'"),
              "(2 rows affected)\n");
    EXPECT_EQ(Run("select gddm, mc, yz, lb from FA_KP"),
              "gddm\tmc\tyz\tlb\n0101001   \ty\t20.0000\t9\n0101002   \ty\t41.0000\t9\n01011234  "
              "\t丙\t5.0000\tNULL\n"
              "0102001   \t丙\t1.0000\t2\n(4 rows affected)\n");
    // The target is given by table name while FROM knows it as a. At this point lb holds 9, 9,
    // NULL and 2, and n holds 1, 1 and 2, so only '0102001' finds a partner.
    EXPECT_EQ(Run("delete FA_KP from FA_KP a, GZ_MONTH b where a.lb = b.n"), "(1 rows affected)\n");
    // '01011234' fits the pattern too, but its lb is NULL, so it stays and is the one row the next
    // delete removes.
    EXPECT_EQ(Run("Delete FA_KP where gddm like '0101%' and lb = 9"), "(2 rows affected)\n");
    EXPECT_EQ(Run("delete from FA_KP"), "(1 rows affected)\n");
    // TRUNCATE prints no count, so the output begins with the empty header of the select.
    EXPECT_EQ(Run("truncate table GZ_MONTH select count(*) from GZ_MONTH"),
              "\n0\n(1 rows affected)\n");
}

TEST_F(EngineStatements, UpdateSetsVariablesRowByRow) {
    Ok("create table seqs (k int not null primary key, seq int null)");
    Ok("insert seqs values (1, 0) insert seqs values (2, 0) insert seqs values (3, 0)");
    // The variable carries over from row to row: @n goes 11, 12, 13 in key order, and seq = @n
    // takes the value just assigned. In the second update @last = seq = expression gives both the
    // same result, 13 * 2 = 26.
    EXPECT_EQ(Run("declare @n int, @last int select @n = 10 update seqs set @n = @n + 1, seq = @n "
                  "update seqs set @last = seq = seq * 2 where k = 3 select @n, @last"),
              "(3 rows affected)\n(1 rows affected)\n\t\n13\t26\n(1 rows affected)\n");
    EXPECT_EQ(Run("select seq from seqs"), "seq\n11\n12\n26\n(3 rows affected)\n");
    // Columns read in SET expressions are the row's values before the update.
    EXPECT_EQ(Run("declare @m int update seqs set seq = seq + 1, @m = seq where k = 1 select @m"),
              "(1 rows affected)\n\n11\n(1 rows affected)\n");
}

TEST_F(EngineStatements, InsertChecksColumnsAndNulls) {
    Ok("create table nn (a int not null, b char(2) not null default 'z', c int null)");
    // b is left out and takes its default, padded to 'z ' by char(2); c has no default but allows
    // NULL.
    EXPECT_EQ(Run("insert nn (a) values (1) select * from nn"),
              "(1 rows affected)\na\tb\tc\n1\tz \tNULL\n(1 rows affected)\n");
    EXPECT_EQ(
        Run("insert nn (c) values (1)"),
        "Msg 515, Level 16, State 2, Line 1\nCannot insert the value NULL into column 'a', table "
        "'master.dbo.nn'; column does not allow nulls. INSERT fails.\nThe statement has been "
        "terminated.\n");
    EXPECT_EQ(
        Run("update nn set a = null"),
        "Msg 515, Level 16, State 2, Line 1\nCannot insert the value NULL into column 'a', table "
        "'master.dbo.nn'; column does not allow nulls. UPDATE fails.\nThe statement has been "
        "terminated.\n");
    // Without a column list the values must cover all three columns; defaults do not fill the gap.
    EXPECT_EQ(Run("insert nn values (1, 'a')"),
              "Msg 213, Level 16, State 4, Line 1\nInsert Error: Column name or number of supplied "
              "values does not "
              "match table definition.\n");
    EXPECT_EQ(Run("insert nn (a, x) values (1, 2)"),
              "Msg 207, Level 16, State 3, Line 1\nInvalid column name 'x'.\n");
    // DEFAULT as a value gives b its 'z', so the first insert goes in. DEFAULT VALUES then gives
    // NULL to a, which has no default; the count of the first insert stays in the output.
    EXPECT_EQ(Run("insert nn values (2, default, 3) insert nn default values"),
              "(1 rows affected)\nMsg 515, Level 16, State 2, Line 1\nCannot insert the value NULL "
              "into column 'a', "
              "table 'master.dbo.nn'; column does not allow nulls. INSERT fails.\nThe statement "
              "has been terminated.\n");
}

// An INSERT of many rows converts its literals once, when its parameters are bound; one that
// does not convert leaves the rows to the storage, whose first error is the statement's. The
// statement's shape serves other digits and other failures alike.
TEST_F(EngineStatements, RowsOfLiteralsMeetTheirErrorsInTheStoragesOrder) {
    Ok("create table v (k int not null primary key, n int not null, d numeric(9,3) null)");
    const std::string notInt = "Msg 245, Level 16, State 1, Line 1\nSyntax error converting the "
                               "varchar value '%' to a column of data type int.\n";
    // Works on a copy, so the pattern can be used again. replace returns a reference to the local
    // m, but the lambda's deduced return type is a plain string, so the caller gets a copy.
    auto notIntOf = [&](const char* text) {
        std::string m = notInt;
        return m.replace(m.find('%'), 1, text);
    };
    // The cases run in order on one table. A failed insert leaves no row, which is why keys 1 and
    // 2 are free again for the fourth case. In the second case the NULL in row one is reported and
    // not the 'x' in row two; in the third the 'x' is reported although key 1 is repeated as well.
    const struct {
        const char* batch;
        std::string text;
    } cases[] = {
        {"insert v values (1, '2', 1.5), (2, 'x', 2)", notIntOf("x")},
        {"insert v values (1, null, 1.5), (2, 'x', 2)",
         "Msg 515, Level 16, State 2, Line 1\nCannot insert the value NULL into column 'n', table "
         "'master.dbo.v'; column does not allow nulls. INSERT fails.\nThe statement has been "
         "terminated.\n"},
        {"insert v values (1, '2', 1.5), (1, 'x', 2)", notIntOf("x")},
        {"insert v values (1, '2', 1.5), (2, '3', 22.25)", "(2 rows affected)\n"},
        {"insert v values (3, '4', 333.125), (4, '5', 0.5)", "(2 rows affected)\n"},
        {"insert v values (5, '6', 1.25), (6, 'y', 2.5)", notIntOf("y")},
        {"insert v values (5, '6', 1.25), (6, '7', 2.5)", "(2 rows affected)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.batch), c.text) << c.batch;
    // Only the three successful inserts left rows, two each. Every d is shown with the three
    // decimals of its column, whatever the literal had.
    EXPECT_EQ(Run("select * from v"),
              "k\tn\td\n1\t2\t1.500\n2\t3\t22.250\n3\t4\t333.125\n4\t5\t0.500\n5\t6\t1.250\n6\t7\t"
              "2.500\n(6 rows affected)\n");
}

TEST_F(EngineStatements, UniquenessIsCheckedAtTheEndOfTheStatement) {
    Ok("create table k (k int not null, v int null, constraint PK_k primary key (k))");
    Ok("insert k values (1, 1) insert k values (2, 2) insert k values (3, 3)");
    EXPECT_EQ(Run("update k set k = k - 1"), "(3 rows affected)\n");
    // The keys are 0, 1 and 2 here. Moving 0 to 1 first would meet the old 1, so a check after
    // each row would refuse a statement whose final keys, 1, 2 and 3, are unique.
    EXPECT_EQ(Run("update k set k = k + 1"), "(3 rows affected)\n");
    // Rows 2 and 3 both become 5, a duplicate that is still there at the end. The next select
    // shows that no part of the update remains.
    EXPECT_EQ(Run("update k set k = 5 where k > 1"),
              "Msg 2627, Level 14, State 1, Line 1\nViolation of PRIMARY KEY constraint 'PK_k'. "
              "Cannot insert duplicate "
              "key in object 'k'.\nThe statement has been terminated.\n");
    EXPECT_EQ(Run("select k from k"), "k\n1\n2\n3\n(3 rows affected)\n");
    EXPECT_EQ(Run("insert k values (2, 0)"),
              "Msg 2627, Level 14, State 1, Line 1\nViolation of PRIMARY KEY constraint 'PK_k'. "
              "Cannot insert duplicate "
              "key in object 'k'.\nThe statement has been terminated.\n");
    Ok("create unique index ix_v on k (v)");
    // Key 7 is free, but v = 1 is taken. A unique index has its own message, 2601, apart from the
    // 2627 of a constraint.
    EXPECT_EQ(Run("insert k values (7, 1)"),
              "Msg 2601, Level 14, State 3, Line 1\nCannot insert duplicate key row in object 'k' "
              "with unique index "
              "'ix_v'.\nThe statement has been terminated.\n");
}

TEST_F(EngineStatements, RowsComeInClusteredKeyOrderElseInsertionOrder) {
    // b rises with insertion, 1, 2, 3, while a comes as 3, 1, 2. Ordering by b therefore looks the
    // same as insertion order, and only ordering by a changes the output.
    Ok("create table h (a int not null, b int not null) insert h values (3, 1) insert h values (1, "
       "2) "
       "insert h values (2, 3)");
    EXPECT_EQ(Run("select a from h"), "a\n3\n1\n2\n(3 rows affected)\n");
    Ok("create clustered index ci on h (b)");
    EXPECT_EQ(Run("select a from h"), "a\n3\n1\n2\n(3 rows affected)\n");
    // The index on b has to go first, as a table can have only one clustered index.
    Ok("drop index h.ci alter table h add constraint PK_h primary key clustered (a)");
    EXPECT_EQ(Run("select a from h"), "a\n1\n2\n3\n(3 rows affected)\n");
}

// A whole table's rows are read in the order the storage keeps them where their keys come in
// the clustered key's order, and through the key where they do not: the answer is the key's
// order either way. Each case makes table t, changes it, and reads it twice in one session
// (the second reading runs the plan the first made).
TEST_F(EngineStatements, RowsWithoutOrderComeInTheKeysOrderHoweverStored) {
    const struct {
        const char* make;
        const char* query;
        // Holds the header and the rows only; the count line is worked out in the loop.
        const char* rows;
    } cases[] = {
        {"create table t (k char(8) not null primary key, v int null) insert t values ('a1', 1) "
         "insert t values ('a2', 2) insert t values ('b1', 3)",
         "select k, v from t", "k\tv\na1      \t1\na2      \t2\nb1      \t3\n"},
        // The last row's key comes first.
        {"create table t (k char(8) not null primary key, v int null) insert t values ('a2', 1) "
         "insert t values ('b1', 2) insert t values ('a1', 3)",
         "select k, v from t", "k\tv\na1      \t3\na2      \t1\nb1      \t2\n"},
        // In order by their bytes, not under the collation.
        {"create table t (k varchar(8) not null primary key, v int null) insert t values ('B', 1) "
         "insert t values ('a', 2)",
         "select k, v from t", "k\tv\na\t2\nB\t1\n"},
        // Keys the collation finds equal stay in the order they came.
        {"create table t (k varchar(8) not null, v int null) create clustered index ci on t (k) "
         "insert t values ('b', 1) insert t values ('B ', 2) insert t values ('a', 3) "
         "insert t values ('b', 4)",
         "select v from t", "v\n3\n1\n2\n4\n"},
        // The key is not in the select list.
        {"create table t (k char(4) not null primary key, v int null) insert t values ('2', 1) "
         "insert t values ('1', 2)",
         "select v from t", "v\n2\n1\n"},
        {"create table t (a int not null, b char(2) not null, v int null, primary key (a, b)) "
         "insert t values (1, 'b', 1) insert t values (2, 'a', 2) insert t values (1, 'c', 3) "
         "insert t values (1, 'a', 4)",
         "select * from t", "a\tb\tv\n1\ta \t4\n1\tb \t1\n1\tc \t3\n2\ta \t2\n"},
        {"create table t (k int null, v int null) create clustered index ci on t (k) "
         "insert t values (1, 1) insert t values (null, 2) insert t values (1, 3)",
         "select v from t", "v\n2\n1\n3\n"},
        {"create table t (k numeric(9,2) not null primary key, v int null) "
         "insert t values (2.25, 1) insert t values (10.5, 2) insert t values (-3, 3)",
         "select v from t", "v\n3\n1\n2\n"},
        {"create table t (k datetime not null primary key, v int null) "
         "insert t values ('2001-02-03', 1) insert t values ('2001-10-01', 2) "
         "insert t values ('2001-09-30', 3)",
         "select v from t", "v\n1\n3\n2\n"},
        // A key changed after the rows were stored.
        {"create table t (k char(4) not null primary key, v int null) insert t values ('1', 1) "
         "insert t values ('2', 2) insert t values ('3', 3) update t set k = '0' where v = 3",
         "select k, v from t", "k\tv\n0   \t3\n1   \t1\n2   \t2\n"},
        // SET ROWCOUNT takes the first rows by the key.
        {"create table t (k char(4) not null primary key, v int null) insert t values ('3', 1) "
         "insert t values ('1', 2) insert t values ('2', 3)",
         "set rowcount 2 select v from t set rowcount 0", "v\n2\n3\n"},
    };
    for (const auto& c : cases) {
        Ok(c.make);
        const std::string rows = c.rows;
        // Counts line ends and takes off the header: "v\n2\n1\n" has three, so two rows are
        // expected.
        const std::string count =
            "(" + std::to_string(std::count(rows.begin(), rows.end(), '\n') - 1) +
            " rows affected)\n";
        for (int reading = 0; reading < 2; ++reading)
            EXPECT_EQ(Run(c.query), rows + count) << c.make << " / " << reading;
        // Each case creates t anew, so it must be gone before the next one. For the same reason
        // the SET ROWCOUNT case resets the limit itself, or it would cut the results of later
        // queries.
        Ok("drop table t");
    }
}

// The plan of a reading whose keys came in order meets a row stored out of order later; an
// error is met at the row the key's order meets first.
TEST_F(EngineStatements, AReadingInTheStoragesOrderChecksEveryTime) {
    Ok("create table t (k char(4) not null primary key, v varchar(4) null) "
       "insert t values ('2', '1') insert t values ('3', 'y')");
    EXPECT_EQ(Run("select v from t"), "v\n1\ny\n(2 rows affected)\n");
    // The new row is stored last but its key sorts first, so a stored order found good for the
    // earlier reading no longer holds.
    Ok("insert t values ('1', 'x')");
    EXPECT_EQ(Run("select v from t"), "v\nx\n1\ny\n(3 rows affected)\n");
    // Neither 'x' nor 'y' converts. Reading in stored order would meet 'y' first; the key's order
    // has to report 'x'.
    EXPECT_EQ(Run("select convert(int, v) from t"),
              "Msg 245, Level 16, State 1, Line 1\nSyntax error converting the varchar value 'x' "
              "to a column of data type int.\n");
}

TEST_F(EngineStatements, SelectIntoThenKeyedByAlter) {
    // The script can be run again: it drops the table if it is there, then makes and keys it anew.
    // The name is spelled FA_TempKP and FA_TempKp, so it also needs names to match whatever their
    // case.
    const char* script =
        "if exists (select * from sysobjects where id = object_id('FA_TempKP') and sysstat & 0xf = "
        "3) drop table "
        "FA_TempKP\n"
        "select * into FA_TempKp from FA_KP where gddm like '0101%'\n"
        "alter table FA_TempKp add constraint PK_FA_TempKp primary key clustered (gddm)\n"
        "select gddm, mc from FA_TempKP";
    EXPECT_EQ(Run(script),
              "(3 rows affected)\ngddm\tmc\n0101001   \t甲\n0101002   \t乙\n01011234  \tx\n(3 rows "
              "affected)\n");
    // The second run takes the drop branch. Without it SELECT INTO would meet the table left by
    // the first run.
    EXPECT_EQ(Run(script),
              "(3 rows affected)\ngddm\tmc\n0101001   \t甲\n0101002   \t乙\n01011234  \tx\n(3 rows "
              "affected)\n");
    // The numbers follow the ORDER BY of the select, not the key: '0102001' sorts last and so gets
    // 1.
    EXPECT_EQ(
        Run("select xh = identity(int, 1, 1), gddm into #numbered from FA_KP order by gddm desc "
            "select * from #numbered"),
        "(4 rows affected)\nxh\tgddm\n1\t0102001   \n2\t01011234  \n3\t0101002   \n4\t0101001   \n"
        "(4 rows affected)\n");
    EXPECT_EQ(Run("select identity(int, 1, 1) from FA_KP"),
              "Msg 177, Level 15, State 1, Line 1\nThe IDENTITY function can only be used when the "
              "SELECT statement "
              "has an INTO clause.\n");
    // A column made by INTO needs a name, which the aggregates get here; the unnamed count(*)
    // below is refused for lack of one. #sums is read in a later batch, so it lives on in the
    // session.
    Ok("select n = count(*), total = sum(yz) into #sums from FA_KP");
    EXPECT_EQ(Run("select * from #sums"), "n\ttotal\n4\t36.5000\n(1 rows affected)\n");
    EXPECT_EQ(Run("select count(*) into #bad from FA_KP"),
              "Msg 1038, Level 15, State 1, Line 1\nCannot use empty object or column names. Use a "
              "single space if "
              "necessary.\n");
}

TEST_F(EngineStatements, AlterTableKeepsTheData) {
    Ok("create table Gz_Gz (a int not null, b varchar(10) null, constraint PK_Gz primary key (a))");
    Ok("insert Gz_Gz values (1, 'one') insert Gz_Gz values (2, 'two')");
    // Adds the column only if the catalog does not list it yet, and selects 2 when it did so or 1
    // when it did not. The two runs below must give 2 and then 1. The default in double quotes is
    // read as a text, and the existing rows receive it padded to eight blanks.
    const char* addF =
        "if exists (select col.name from syscolumns Col,sysobjects Obj where obj.name='Gz_Gz' and "
        "col.id=obj.id and "
        "col.name='F') select 1 else begin alter table Gz_Gz ADD F char(8) not null default \" \" "
        "select 2 end";
    EXPECT_EQ(Run(addF), "\n2\n(1 rows affected)\n");
    EXPECT_EQ(Run(addF), "\n1\n(1 rows affected)\n");
    EXPECT_EQ(Run("select a, '[' + F + ']' f from Gz_Gz"),
              "a\tf\n1\t[        ]\n2\t[        ]\n(2 rows affected)\n");
    Ok("alter table Gz_Gz add zw char(24) NULL, n numeric(10,2) not null default 0");
    Ok("alter table Gz_Gz alter column b varchar(20) null");
    Ok("alter table Gz_Gz drop column zw");
    EXPECT_EQ(Run("select a, b, n from Gz_Gz"),
              "a\tb\tn\n1\tone\t0.00\n2\ttwo\t0.00\n(2 rows affected)\n");
    // After zw is dropped, n takes its place with colid 4, so the numbers have no gap. The new
    // length of b, 20, shows here too.
    EXPECT_EQ(Run("select name, colid, length from syscolumns where id = object_id('Gz_Gz') order "
                  "by colid"),
              "name\tcolid\tlength\na\t1\t4\nb\t2\t20\nF\t3\t8\nn\t4\t9\n(4 rows affected)\n");
    // The primary key must outlast the added, altered and dropped columns.
    EXPECT_EQ(Run("insert Gz_Gz (a, b) values (1, 'dup')"),
              "Msg 2627, Level 14, State 1, Line 1\nViolation of PRIMARY KEY constraint 'PK_Gz'. "
              "Cannot insert "
              "duplicate key in object 'Gz_Gz'.\nThe statement has been terminated.\n");
    // 'one' and 'two' do not fit in two characters, so the change is refused and not cut to size.
    EXPECT_EQ(Run("alter table Gz_Gz alter column b char(2) null"),
              "Msg 8152, Level 16, State 9, Line 1\nString or binary data would be truncated.\nThe "
              "statement has been terminated.\n");
    EXPECT_EQ(Run("alter table Gz_Gz add c int not null"),
              "Msg 4901, Level 16, State 1, Line 1\nALTER TABLE only allows columns to be added "
              "that can contain "
              "nulls or have a DEFAULT definition specified.\n");
    // With neither NULL nor a default stated the column allows NULL, so it can be added to a table
    // with rows, and both get NULL.
    EXPECT_EQ(Run("alter table Gz_Gz add q int"), "");
    EXPECT_EQ(Run("select count(*) from Gz_Gz where q is null"), "\n2\n(1 rows affected)\n");
}

TEST_F(EngineStatements, ViewsDefaultsAndIdentity) {
    Ok("create view v_kp as select gddm, mc, 'k' kind from FA_KP where lb = 1");
    EXPECT_EQ(Run("select mc, kind from v_kp order by mc"),
              "mc\tkind\n甲\tk\n乙\tk\n(2 rows affected)\n");
    // The catalog keeps the statement's text as it was written.
    EXPECT_EQ(Run("select text from syscomments where id = object_id('v_kp')"),
              "text\ncreate view v_kp as select gddm, mc, 'k' kind from FA_KP where lb = 1\n(1 "
              "rows affected)\n");
    Ok("create table t (id int identity(10, 1), name varchar(10) null, d char(8) not null default "
       "'19000101')");
    // The seed 10 is the first value given out, so the second insert leaves 11 in @@identity.
    EXPECT_EQ(Run("insert t (name) values ('a') insert t (name) values ('b') select @@identity"),
              "(1 rows affected)\n(1 rows affected)\n\n11\n(1 rows affected)\n");
    EXPECT_EQ(Run("select * from t"),
              "id\tname\td\n10\ta\t19000101\n11\tb\t19000101\n(2 rows affected)\n");
    // An insert into a table without an identity column sets @@identity to NULL; the 11 from
    // before does not linger.
    EXPECT_EQ(Scalar("insert FA_KP (gddm) values ('x') select @@identity"), "NULL");
    EXPECT_EQ(Run("insert t (id, name) values (5, 'x')"),
              "Msg 544, Level 16, State 1, Line 1\nCannot insert explicit value for identity "
              "column in table 't' when "
              "IDENTITY_INSERT is set to OFF.\n");
    // The option alone is not enough: an explicit identity value also needs a column list. The
    // option stays on after the error, which is why the next line turns it off.
    EXPECT_EQ(Run("set identity_insert t on insert t values (6, 'y', '20010101')"),
              "Msg 8101, Level 16, State 1, Line 1\nAn explicit value for the identity column in "
              "table 't' can "
              "only be specified when a column list is used and IDENTITY_INSERT is ON.\n");
    Ok("set identity_insert t off");
    EXPECT_EQ(Run("set identity_insert t on insert t (id, name) values (5, 'x') set "
                  "identity_insert t off "
                  "select id from t where name = 'x'"),
              "(1 rows affected)\nid\n5\n(1 rows affected)\n");
    EXPECT_EQ(Run("drop view v_kp select * from v_kp"),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name 'v_kp'.\n");
}

TEST_F(EngineStatements, CheckConstraintsRefuseRowsThatBreakThem) {
    Ok("create table ck (a int null check (a > 0), b char(2) null, constraint CK_ck_b check (b in "
       "('x', 'y')))");
    // The unnamed check gets a generated name, and that name is part of the expected text. The
    // error ends only its own statement, so the first row stays.
    EXPECT_EQ(Run("insert ck values (1, 'x') insert ck values (0, 'x')"),
              "(1 rows affected)\nMsg 547, Level 16, State 1, Line 1\nINSERT statement conflicted "
              "with COLUMN CHECK "
              "constraint 'CK__ck__07020F51'. The conflict occurred in database 'master', table "
              "'ck', column 'a'.\nThe statement has been terminated.\n");
    EXPECT_EQ(Run("update ck set b = 'z'"),
              "Msg 547, Level 16, State 1, Line 1\nUPDATE statement conflicted with TABLE CHECK "
              "constraint 'CK_ck_b'. "
              "The conflict occurred in database 'master', table 'ck'.\nThe statement has been "
              "terminated.\n");
    // A check refuses a row only when it is false. With NULL both conditions are unknown, so the
    // row goes in.
    EXPECT_EQ(Run("insert ck values (null, null)"), "(1 rows affected)\n");
    Ok("alter table ck alter column b char(4) null");
    // Changing the type of b must not lose the check on it.
    EXPECT_TRUE(session_->Execute("update ck set b = 'z'").Failed());
    // Adding a check tests the rows already there: a = 1 breaks a > 5, while the NULL row passes.
    EXPECT_EQ(Run("alter table ck add constraint CK_a2 check (a > 5)"),
              "Msg 547, Level 16, State 1, Line 1\nALTER TABLE statement conflicted with TABLE "
              "CHECK constraint 'CK_a2'. "
              "The conflict occurred in database 'master', table 'ck'.\nThe statement has been "
              "terminated.\n");
    Ok("alter table ck drop constraint CK_ck_b");
    // Both rows change now, which shows that the check is gone and that the refused CK_a2 was not
    // kept.
    EXPECT_EQ(Run("update ck set b = 'z'"), "(2 rows affected)\n");
}

// Database files made before constraint errors were raised by an engine function hold storage
// triggers that carry the error as encoded text: it still reaches the batch whole.
TEST_F(EngineStatements, ConstraintTriggersOfOlderFilesStillGiveTheirError) {
    Ok("create table old_ck (n int null)");
    {
        // A second connection writes the trigger straight into the database file, past the engine.
        // The inner block closes it before the engine runs its next batch.
        Connection storage;
        storage.Attach((folder_ / "master.db").string(), "m");
        // The literal is split after \x01 because a hex escape takes in every hex digit that
        // follows, and the 5, 4 and 7 would become part of it. The doubled quotes are SQL's way to
        // put a quote inside a text.
        storage.Exec(
            "CREATE TRIGGER m.old_ck_check BEFORE INSERT ON old_ck WHEN NEW.n < 0 BEGIN SELECT "
            "RAISE(ABORT, '\x01"
            "547|16|S|INSERT statement conflicted with COLUMN CHECK "
            "constraint ''CK_old''.'); END");
    }
    // The first row does not meet the trigger's condition and stays. The message must come out
    // without its encoding, and the batch goes on to the count.
    EXPECT_EQ(Run("insert old_ck values (1) insert old_ck values (-1) select count(*) n from "
                  "old_ck"),
              "(1 rows affected)\nMsg 547, Level 16, State 1, Line 1\nINSERT statement "
              "conflicted with COLUMN CHECK constraint 'CK_old'.\nThe statement has been "
              "terminated.\nn\n1\n(1 rows affected)\n");
}

TEST_F(EngineStatements, ForeignKeysKeepReferencesWhole) {
    Ok("create table lb (lbdm char(4) not null primary key, lbmc varchar(10) null)");
    Ok("create table kp (id int not null, lbdm char(4) null references lb (lbdm))");
    // A NULL reference points to nothing and needs no matching row in lb.
    Ok("insert lb values ('01', 'a') insert kp values (1, '01') insert kp values (2, null)");
    EXPECT_EQ(Run("insert kp values (3, '02')"),
              "Msg 547, Level 16, State 1, Line 1\nINSERT statement conflicted with COLUMN FOREIGN "
              "KEY constraint "
              "'FK__kp__07020F71'. The conflict occurred in database 'master', table 'lb', column "
              "'lbdm'.\nThe statement has been terminated.\n");
    // The same constraint guards the other side: '01' is still used by kp, so its row cannot go.
    // The message now names kp, the table that refers.
    EXPECT_EQ(Run("delete lb"),
              "Msg 547, Level 16, State 1, Line 1\nDELETE statement conflicted with COLUMN "
              "REFERENCE constraint "
              "'FK__kp__07020F71'. The conflict occurred in database 'master', table 'kp', column "
              "'lbdm'.\nThe statement has been terminated.\n");
    EXPECT_EQ(Run("truncate table lb"),
              "Msg 4712, Level 16, State 1, Line 1\nCannot truncate table 'lb' because it is being "
              "referenced by a "
              "FOREIGN KEY constraint.\n");
    EXPECT_EQ(Run("drop table lb"),
              "Msg 3726, Level 16, State 1, Line 1\nCould not drop object 'lb' because it is "
              "referenced by a FOREIGN "
              "KEY constraint.\n");
    // Altering another column of the referenced table must leave the reference in force, as the
    // refused delete shows; the lines after it check the same from the referring side.
    Ok("alter table lb alter column lbmc varchar(20) null");
    EXPECT_TRUE(session_->Execute("delete lb").Failed());
    // With id gone, a row of kp is a single value, so the insert below fails for its reference and
    // not for its number of values.
    Ok("alter table kp drop column id");
    EXPECT_TRUE(session_->Execute("insert kp values ('09')").Failed());
    Ok("alter table kp drop constraint FK__kp__07020F71");
    // With the constraint dropped both statements pass and leave '01' and '09' in kp without a
    // partner, which sets up the next failure.
    EXPECT_EQ(Run("insert kp values ('09') delete lb"), "(1 rows affected)\n(1 rows affected)\n");
    // Adding a foreign key checks the rows already in kp. Without a column list it refers to the
    // primary key of lb.
    EXPECT_EQ(
        Run("alter table kp add constraint FK_kp_lb foreign key (lbdm) references lb"),
        "Msg 547, Level 16, State 1, Line 1\nALTER TABLE statement conflicted with COLUMN FOREIGN "
        "KEY constraint "
        "'FK_kp_lb'. The conflict occurred in database 'master', table 'lb', column 'lbdm'.\nThe "
        "statement has been terminated.\n");
    // Once the referencing table is gone, the referenced one may go too.
    Ok("delete kp where lbdm is not null alter table kp add constraint FK_kp_lb foreign key (lbdm) "
       "references lb");
    // lb is empty by now and kp holds only a NULL, yet the constraint alone is enough to refuse
    // the drop.
    EXPECT_TRUE(session_->Execute("drop table lb").Failed());
    Ok("drop table kp drop table lb");
}

TEST_F(EngineStatements, NamedDefaultsAndRulesAreKept) {
    Ok("create default df_zero as 0");
    Ok("create rule r_positive as @value > 0");
    EXPECT_EQ(Run("select name, type, sysstat & 0xf from sysobjects where name in ('df_zero', "
                  "'r_positive') order by name"),
              "name\ttype\t\ndf_zero\tD \t6\nr_positive\tR \t7\n(2 rows affected)\n");
    // A rule's source is kept in syscomments word for word, as a view's is.
    EXPECT_EQ(Scalar("select text from syscomments where id = object_id('r_positive')"),
              "create rule r_positive as @value > 0");
    Ok("drop rule r_positive drop default df_zero");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name in ('df_zero', 'r_positive')"),
              "0");
    // The drop above removed the rule, so a second drop must report it missing and call it a rule,
    // not a table.
    EXPECT_EQ(Run("drop rule r_positive"),
              "Msg 3701, Level 11, State 5, Line 1\nCannot drop the rule 'r_positive', because it "
              "does not exist in the "
              "system catalog.\n");
}

TEST_F(EngineStatements, DefinitionErrors) {
    // Each batch is refused whole, so the cases do not disturb one another; x is used twice
    // because neither create makes it. The last case and the one with GROUP BY lb show the same
    // mistake, a bare mc beside an aggregate, whose error is 8120 with a GROUP BY clause and 8118
    // without one.
    struct Case {
        const char* batch;
        const char* text;
    } cases[] = {
        {"create table FA_KP (a int)",
         "Msg 2714, Level 16, State 6, Line 1\nThere is already an object named 'FA_KP' in the "
         "database.\n"},
        {"drop table nothere",
         "Msg 3701, Level 11, State 5, Line 1\nCannot drop the table 'nothere', because it does "
         "not exist in the system catalog.\n"},
        {"create table x (a int, a int)",
         "Msg 2705, Level 16, State 1, Line 1\nColumn names in each table must be unique. Column "
         "name 'a' in table 'x' specified more than once.\n"},
        {"create table x (a nosuchtype)",
         "Msg 2715, Level 16, State 1, Line 1\nColumn or parameter #1: Cannot find data type "
         "nosuchtype.\n"},
        {"alter table FA_KP add constraint PK2 primary key (mc)",
         "Msg 8111, Level 16, State 1, Line 1\nCannot define PRIMARY KEY constraint on nullable "
         "column in table 'FA_KP'.\n"},
        {"create index i1 on FA_KP (nocol)",
         "Msg 207, Level 16, State 3, Line 1\nInvalid column name 'nocol'.\n"},
        {"select * from nothere",
         "Msg 208, Level 16, State 1, Line 1\nInvalid object name 'nothere'.\n"},
        {"select nocol from FA_KP",
         "Msg 207, Level 16, State 3, Line 1\nInvalid column name 'nocol'.\n"},
        {"select mc from FA_KP a, FA_KP b",
         "Msg 209, Level 16, State 1, Line 1\nAmbiguous column name 'mc'.\n"},
        {"select lb, mc, count(*) from FA_KP group by lb",
         "Msg 8120, Level 16, State 1, Line 1\nColumn 'FA_KP.mc' is invalid in the select list "
         "because it is not "
         "contained in either an aggregate function or the GROUP BY clause.\n"},
        {"select distinct mc from FA_KP order by yz",
         "Msg 145, Level 15, State 1, Line 1\nORDER BY items must appear in the select list if "
         "SELECT DISTINCT is "
         "specified.\n"},
        {"select mc, count(*) from FA_KP",
         "Msg 8118, Level 16, State 1, Line 1\nColumn 'FA_KP.mc' is invalid in the select list "
         "because it is not "
         "contained in an aggregate function and there is no GROUP BY clause.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.batch), c.text) << c.batch;
}

}  // namespace
}  // namespace sqlserver::testing
