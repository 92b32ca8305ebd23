/*
 * Runs whole SQL batches through one engine session and checks what a client would receive: row
 * counts, messages and result sets, in the order the statements produced them. Most checks compare
 * that output as a single text, where a column without a name leaves an empty header line. Others
 * read one value, or walk the result object directly. Tables, open transactions and SET options
 * stay in the session from one batch to the next, so the later checks in a test depend on the
 * earlier ones and their order matters. Several tests run one statement shape repeatedly with
 * different literals, to show that each text gets its own answer.
 */
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

using EngineBatch = EngineTest;

// The first run finds no rows, so max(no)+1 is null and the IF replaces it with 1. The second run
// finds 1 and gets 2.
TEST_F(EngineBatch, NumberingAStationsLog) {
    // Day 37256 counted from 1899-12-30 is 2001-12-31 and the half day is noon, which gives the
    // 20011231 and 12:00:00 expected below. Without a fixed clock the stored text would change on
    // each run.
    testsupport::FixedClock clock(37256.5);
    Ok("create table gl_czrz (no int null, station char(4) null, czrq char(8) null, czsj char(8) "
       "null)");
    // The SELECTs that assign to @NewNo return no result set and no count, so the output starts
    // with the count of the INSERT.
    const char* batch =
        "declare @NewNo int select @NewNo=max(no)+1 from gl_czrz where station='S' if @NewNo is "
        "Null select "
        "@NewNo=1 insert into gl_czrz(no, station, czrq, czsj) values (@NewNo, 'S', "
        "convert(char(8),getdate(),112), "
        "convert(char(8),getdate(),108)) select NewNo=@NewNo";
    EXPECT_EQ(Run(batch), "(1 rows affected)\nNewNo\n1\n(1 rows affected)\n");
    EXPECT_EQ(Run(batch), "(1 rows affected)\nNewNo\n2\n(1 rows affected)\n");
    // The station column is char(4), so 'S' comes back padded with three spaces.
    EXPECT_EQ(Run("select * from gl_czrz"),
              "no\tstation\tczrq\tczsj\n1\tS   \t20011231\t12:00:00\n2\tS   "
              "\t20011231\t12:00:00\n(2 rows affected)\n");
}

// A client reads a batch's result sets in their order past its counts and messages: the
// first and the last, and the first row of the first set that has one.
TEST_F(EngineBatch, TheResultSetReaderSkipsCountsMessagesAndEmptySets) {
    Ok("create table t (a int null)");
    // Gives a message, a count and then three result sets, the first of them empty because no row
    // has a = 0. That separates "first set" from "first set with a row".
    const BatchResult r = session_->Execute(
        "print 'start' insert into t values (1) select a from t where a = 0 "
        "select a + 1 as b from t select a + 2 as c from t");
    ASSERT_EQ(r.ResultSets().size(), 3u);
    ASSERT_NE(r.FirstResultSet(), nullptr);
    EXPECT_EQ(r.FirstResultSet()->columns.at(0).name, "a");
    EXPECT_TRUE(r.FirstResultSet()->rows.empty());
    ASSERT_NE(r.LastResultSet(), nullptr);
    EXPECT_EQ(r.LastResultSet()->columns.at(0).name, "c");
    ASSERT_NE(r.FirstRow(), nullptr);
    // The value comes from the second set, where a + 1 is 2, because the first set has no row to
    // give. An int column's value is held as a 64-bit integer.
    EXPECT_EQ(std::get<std::int64_t>(r.FirstRow()->at(0)), 2);

    // A message and an update count are not result sets, so the list is empty and the three
    // accessors return null instead of failing.
    const BatchResult none = session_->Execute("print 'nothing' update t set a = 5");
    EXPECT_TRUE(none.ResultSets().empty());
    EXPECT_EQ(none.FirstResultSet(), nullptr);
    EXPECT_EQ(none.LastResultSet(), nullptr);
    EXPECT_EQ(none.FirstRow(), nullptr);
}

TEST_F(EngineBatch, ControlOfFlow) {
    // @i = 1 appends '1', 2 skips the append through CONTINUE, 3 and 4 append, and 5 leaves the
    // loop before the append, so @s is '134'. @i is still 5 afterwards, hence 'big'. GOTO jumps
    // over one PRINT and RETURN ends the batch before the last one.
    EXPECT_EQ(Run("declare @i int, @s varchar(20) select @i = 0, @s = ''\n"
                  "while @i < 10 begin\n"
                  "  set @i = @i + 1\n"
                  "  if @i = 2 continue\n"
                  "  if @i = 5 break\n"
                  "  select @s = @s + convert(varchar, @i)\n"
                  "end\n"
                  "print @s\n"
                  "if @i > 3 print 'big' else print 'small'\n"
                  "goto skip\n"
                  "print 'not printed'\n"
                  "skip:\n"
                  "print 'done'\n"
                  "return\n"
                  "print 'after return'"),
              "134\nbig\ndone\n");
    // ELSE must take the whole BEGIN...END block: with only its first statement bound to ELSE, a
    // true condition would still run 'select 3'.
    EXPECT_EQ(Run("if exists (select * from sysobjects where name = 'none') select 1 else begin "
                  "select 2 select 3 end"),
              "\n2\n(1 rows affected)\n\n3\n(1 rows affected)\n");
}

TEST_F(EngineBatch, VariablesKeepTheirTypes) {
    // Assignment converts to the declared type: 'ab' is padded to four characters, 1.005 rounds to
    // 1.01 at scale 2, and 'abcdef' is cut to 'abc' without an error.
    EXPECT_EQ(Run("declare @c char(4), @n numeric(6,2), @d datetime, @v varchar(3)\n"
                  "select @c = 'ab', @n = 1.005, @d = '20011231', @v = 'abcdef'\n"
                  "select c = @c + '|', n = @n, d = @d, v = @v"),
              "c\tn\td\tv\nab  |\t1.01\t2001-12-31 00:00:00.000\tabc\n(1 rows affected)\n");
    // An assigning SELECT over several rows runs the assignment for each row, so the last row's
    // value, 2, remains.
    EXPECT_EQ(Run("declare @x int select @x = k from (select 1 k union all select 2) t select @x"),
              "\n2\n(1 rows affected)\n");
    Ok("create table names (n varchar(5) null) insert names values ('a') insert names values ('b') "
       "insert names values ('c')");
    // Each row sees the values the row before it left, so @s grows through 'a,' and 'a,b,' to
    // 'a,b,c,' while @n counts to 3.
    EXPECT_EQ(Run("declare @s varchar(20), @n int select @s = '', @n = 0 "
                  "select @s = @s + n + ',', @n = @n + 1 from names select s = @s, n = @n"),
              "s\tn\na,b,c,\t3\n(1 rows affected)\n");
    // With no matching row the assignment never runs, so @v keeps 5 and does not become null.
    EXPECT_EQ(
        Run("declare @v int select @v = 5 select @v = 1 from names where n = 'none' select @v"),
        "\n5\n(1 rows affected)\n");
    EXPECT_EQ(Run("select @nope"),
              "Msg 137, Level 15, State 2, Line 1\nMust declare the variable '@nope'.\n");
    EXPECT_EQ(Run("declare @a int declare @a int"),
              "Msg 134, Level 15, State 1, Line 1\nThe variable name '@a' has already been "
              "declared. Variable names "
              "must be unique within a query batch or stored procedure.\n");
}

TEST_F(EngineBatch, ErrorsSetAtAtErrorAndTheBatchGoesOn) {
    Ok("create table t (k int not null primary key)");
    // Each statement resets @@error. The first SELECT reads 2627 from the failed insert; the
    // second reads 0, and a @@rowcount of 1, both left by the first SELECT. The error ends only
    // its own statement, and its line number counts from the start of the batch.
    EXPECT_EQ(Run("insert t values (1)\ninsert t values (1)\nselect e = @@error\nselect e = "
                  "@@error, r = @@rowcount"),
              "(1 rows affected)\nMsg 2627, Level 14, State 1, Line 2\nViolation of PRIMARY KEY "
              "constraint "
              "'PK__t__07020F31'. Cannot insert duplicate key in object 't'.\nThe statement has "
              "been terminated.\ne\n2627\n(1 rows "
              "affected)\ne\tr\n0\t1\n"
              "(1 rows affected)\n");
    // The arguments fill %s and %d in order. Severity 16 makes it an error with number 50000,
    // which @@error then returns, and the batch carries on.
    EXPECT_EQ(
        Run("raiserror('Bad %s number %d', 16, 2, 'card', 7) select @@error"),
        "Msg 50000, Level 16, State 2, Line 1\nBad card number 7\n\n50000\n(1 rows affected)\n");
    // Severity 10 is informational, so only the text appears, without the Msg header line.
    EXPECT_EQ(Run("raiserror('just news', 10, 1)"), "just news\n");
    // Unlike a duplicate key, a missing table ends the batch: 'select 2' gives nothing. The first
    // SELECT has already run, so its output stays, which shows that the name is looked up only
    // when its statement is reached.
    EXPECT_EQ(Run("select 1\nselect * from nothere\nselect 2"),
              "\n1\n(1 rows affected)\nMsg 208, Level 16, State 1, Line 2\nInvalid object name "
              "'nothere'.\n");
}

TEST_F(EngineBatch, TransactionsCountAndUndo) {
    Ok("create table t (k int not null primary key)");
    EXPECT_EQ(Run("begin transaction insert t values (1) if @@error != 0 begin rollback "
                  "transaction return end "
                  "Commit transaction Select RES='OK'"),
              "(1 rows affected)\nRES\nOK\n(1 rows affected)\n");
    // The same batch again hits the key stored by the first run. @@error is then not 0, so the
    // batch rolls back and returns before it can select RES.
    EXPECT_EQ(Run("begin transaction insert t values (1) if @@error != 0 begin rollback "
                  "transaction return end "
                  "Commit transaction Select RES='OK'"),
              "Msg 2627, Level 14, State 1, Line 1\nViolation of PRIMARY KEY constraint "
              "'PK__t__07020F31'. Cannot "
              "insert duplicate key in object 't'.\nThe statement has been terminated.\n");
    EXPECT_EQ(Scalar("select @@trancount"), "0");
    // The inner COMMIT only lowers the count from 2 to 1 and makes nothing permanent. ROLLBACK
    // then drops it straight to 0 and undoes the insert of 2, so one row is left.
    EXPECT_EQ(Run("begin tran begin tran insert t values (2) commit select @@trancount rollback "
                  "select @@trancount "
                  "select count(*) from t"),
              "(1 rows affected)\n\n1\n(1 rows affected)\n\n0\n(1 rows affected)\n\n1\n(1 rows "
              "affected)\n");
    // Rolling back to the savepoint undoes only the insert of 4 and leaves the transaction open,
    // so the COMMIT still has something to commit and 3 is kept.
    EXPECT_EQ(Run("begin tran insert t values (3) save tran s1 insert t values (4) rollback tran "
                  "s1 commit "
                  "select k from t"),
              "(1 rows affected)\n(1 rows affected)\nk\n1\n3\n(2 rows affected)\n");
    EXPECT_EQ(Run("commit"),
              "Msg 3902, Level 16, State 1, Line 1\nThe COMMIT TRANSACTION request has no "
              "corresponding BEGIN "
              "TRANSACTION.\n");
    EXPECT_EQ(Run("rollback transaction"),
              "Msg 3903, Level 16, State 1, Line 1\nThe ROLLBACK TRANSACTION request has no "
              "corresponding BEGIN "
              "TRANSACTION.\n");
    // With xact_abort on, the duplicate key ends the batch and rolls back the whole transaction,
    // including the good insert of 5. The message therefore has no "statement has been terminated"
    // line.
    EXPECT_EQ(Run("set xact_abort on begin tran insert t values (5) insert t values (1) select "
                  "'not reached'"),
              "(1 rows affected)\nMsg 2627, Level 14, State 1, Line 1\nViolation of PRIMARY KEY "
              "constraint "
              "'PK__t__07020F31'. Cannot insert duplicate key in object 't'.\n");
    // The option belongs to the session, not the batch, so it has to be switched off before the
    // checks that follow.
    Ok("set xact_abort off");
    // str() pads a number to ten characters, so the two zeros come back as one text of twenty.
    EXPECT_EQ(Scalar("select str(@@trancount) + str(count(*)) from t where k = 5"),
              "         0         0");
    // A transaction outlives its batch; what it defined goes with its rollback.
    Ok("begin tran create table gone (a int null) insert t values (9)");
    EXPECT_EQ(Scalar("select @@trancount"), "1");
    Ok("rollback");
    EXPECT_EQ(Run("select * from gone"),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name 'gone'.\n");
    EXPECT_EQ(Scalar("select count(*) from t where k = 9"), "0");
}

TEST_F(EngineBatch, NoCountAndRowCount) {
    Ok("create table t (k int null) insert t values (1) insert t values (2) insert t values (3)");
    // NOCOUNT removes the count line of the UPDATE, but @@rowcount is still set to 3. The result
    // set keeps its own count line.
    EXPECT_EQ(Run("set nocount on update t set k = k + 1 select @@rowcount set nocount off"),
              "\n3\n(1 rows affected)\n");
    // The update above made the rows 2, 3 and 4, and the limit cuts the SELECT to the first two.
    // The limit lasts in the session until it is set back to 0.
    EXPECT_EQ(Run("set rowcount 2 select k from t set rowcount 0"), "k\n2\n3\n(2 rows affected)\n");
    // The old way to remove one of two equal rows.
    Ok("insert t values (2)");
    // The rows are now 2, 3, 4 and 2. The limit of one applies to each statement separately:
    // DELETE removes a single 2, and UPDATE changes only the 3, the first row above 2 that it
    // meets. That leaves 0, 2 and 4.
    EXPECT_EQ(
        Run("set rowcount 1 delete t where k = 2 update t set k = 0 where k > 2 set rowcount 0 "
            "select k from t order by k"),
        "(1 rows affected)\n(1 rows affected)\nk\n0\n2\n4\n(3 rows affected)\n");
}

TEST_F(EngineBatch, BadInputIsASyntaxErrorAndTheSessionGoesOn) {
    // The cases cover unclosed quotes, comments and brackets, stray keywords, odd bytes and
    // extreme nesting. When the input simply stops, the message names the last token read, as in
    // "near '1'". Balanced brackets 10000 deep give the nesting error 191, while 5000 that never
    // close give a plain syntax error.
    struct Case {
        // A std::string, not a char pointer, because one case has a zero byte in the middle and
        // would otherwise end there.
        std::string batch;
        std::string text;
    } cases[] = {
        {"select 'abc",
         "Msg 105, Level 15, State 1, Line 1\nUnclosed quotation mark before the character string "
         "'abc'.\n"},
        {"select 1 /* open",
         "Msg 113, Level 15, State 1, Line 1\nMissing end comment mark '*/'.\n"},
        {"select (1", "Msg 170, Level 15, State 1, Line 1\nLine 1: Incorrect syntax near '1'.\n"},
        {"begin select 1",
         "Msg 170, Level 15, State 1, Line 1\nLine 1: Incorrect syntax near '1'.\n"},
        {"select 1 end",
         "Msg 156, Level 15, State 1, Line 1\nIncorrect syntax near the keyword 'end'.\n"},
        {"select 1\nselect x from",
         "Msg 156, Level 15, State 1, Line 2\nIncorrect syntax near the keyword 'from'.\n"},
        {"select 1 where 'x",
         "Msg 105, Level 15, State 1, Line 1\nUnclosed quotation mark before the character string "
         "'x'.\n"},
        {"select " + std::string(10000, '(') + "1" + std::string(10000, ')'),
         "Msg 191, Level 15, State 1, Line 1\nSome part of your SQL statement is nested too "
         "deeply. Rewrite the query or "
         "break it up into smaller queries.\n"},
        {std::string("select 1") + '\0' + "x",
         "Msg 170, Level 15, State 1, Line 1\nLine 1: Incorrect syntax near '?'.\n"},
        {"select '\xff\xfe'",
         "Msg 170, Level 15, State 1, Line 1\nLine 1: Incorrect syntax near '?'.\n"},
        {std::string(5000, '('),
         "Msg 170, Level 15, State 1, Line 1\nLine 1: Incorrect syntax near '('.\n"},
        {[] {
             // No brackets here, but 100001 conditions joined by OR must also end in error 191
             // instead of exhausting the stack.
             std::string s = "select 1 where 1 = 0";
             for (int i = 0; i < 100000; ++i) s += " or 1 = 0";
             return s;
         }(),
         "Msg 191, Level 15, State 1, Line 1\nSome part of your SQL statement is nested too "
         "deeply. Rewrite the query "
         "or break it up into smaller queries.\n"},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters identify a failing case, since some batches are many
        // thousands long.
        EXPECT_EQ(Run(c.batch), c.text) << c.batch.substr(0, 40);
        // Run after every case, so a session left unusable is noticed at the batch that caused it.
        EXPECT_EQ(Scalar("select 'still here'"), "still here");
    }
    // A syntax error anywhere stops the whole batch before it runs.
    Ok("create table t (a int null)");
    EXPECT_EQ(Run("insert t values (1)\nselect from"),
              "Msg 156, Level 15, State 1, Line 2\nIncorrect syntax near the keyword 'from'.\n");
    EXPECT_EQ(Scalar("select count(*) from t"), "0");
}

TEST_F(EngineBatch, ALongChainOfConditionsRuns) {
    // A row found by the old values of every one of its columns, as a client's apply does.
    std::string columns, where;
    // Builds "c1 int ..., c2 int ..." and "c1 = 0 and c2 = 0 ..." side by side; only the first
    // item goes without a separator.
    for (int i = 1; i <= 150; ++i) {
        columns += (i > 1 ? ", c" : "c") + std::to_string(i) + " int NOT NULL DEFAULT 0";
        where += (i > 1 ? " and c" : "c") + std::to_string(i) + " = 0";
    }
    // The insert names only c1, so the other 149 columns get 0 from their defaults, as the WHERE
    // text requires.
    Ok("create table t (" + columns + ") insert t (c1) values (0)");
    EXPECT_EQ(Scalar("update t set c1 = 7 where " + where + " select @@rowcount"), "1");
    // Mixed chains keep their grouping: (a or b) and c, a or (b and c).
    EXPECT_EQ(Scalar("select count(*) from t where (c1 = 7 or c2 = 1) and c3 = 1"), "0");
    // AND binds tighter than OR, so c1 = 7 alone is enough and the row counts. Grouping strictly
    // from left to right would require c3 = 1 and give 0.
    EXPECT_EQ(Scalar("select count(*) from t where c1 = 7 or c2 = 1 and c3 = 1"), "1");
}

TEST_F(EngineBatch, RandomTokenSoupNeverBreaksTheSession) {
    Ok("create table t (a int null, b char(4) null) insert t values (1, 'x')");
    // The pieces mix keywords, names and operators with openers that may never close, such as a
    // quote, a bracket or a comment start, so batches break at many different points.
    const char* pieces[] = {
        "select",    "from",    "t",     "where", "a",      "b",      "=",        "(",
        ")",         "'x'",     "1",     "0",     ",",      "+",      "/",        "*",
        "begin",     "end",     "if",    "else",  "while",  "insert", "values",   "update",
        "set",       "delete",  "union", "order", "by",     "group",  "@v",       "declare",
        "int",       "char(2)", "null",  "is",    "not",    "and",    "or",       "like",
        "in",        "exists",  "case",  "when",  "then",   "--",     "/*",       "'",
        "\"",        "[",       "]",     ";",     ".",      "..",     "#t",       "convert",
        "getdate()", "print",   "goto",  "l:",    "return", "commit", "rollback", "tran",
        "break",     "all",     "top",   "into"};
    // A fixed seed gives the same 400 batches on each run, so a failure can be repeated.
    unsigned seed = 12345;
    // Unsigned arithmetic wraps without undefined behaviour. The low 16 bits are dropped because
    // the low bits of such a generator repeat in short cycles.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 400; ++round) {
        std::string batch;
        int n = 1 + static_cast<int>(next() % 14);
        // The space after each piece stops neighbours from joining into one word. Batches have 1
        // to 14 pieces.
        for (int i = 0; i < n; ++i) batch += std::string(pieces[next() % std::size(pieces)]) + " ";
        // The result is ignored, since either an error or success is acceptable; the point is that
        // the call returns.
        session_->Execute(batch);
    }
    // A random 'begin tran' may have left a transaction open, and its rollback also undoes
    // whatever ran inside it.
    Run("while @@trancount > 0 rollback");
    // This relies on the batches from this seed leaving the row alone. "delete" and "t" are both
    // pieces, so another seed or piece list could form a valid batch that removes it.
    EXPECT_EQ(Scalar("select b from t where a = 1"), "x   ");
}

// A number compared with a number keeps its plan whatever digits the next text's literal writes
// (a client's UPDATE ... WHERE of every old value): each text must still find its own rows.
TEST_F(EngineBatch, ComparisonsWithDecimalsOfOtherDigitsFindTheirOwnRows) {
    Ok("create table m (k int not null, n numeric(12,2) not null, f float not null)");
    // Row 3 holds 0.13 in n but 0.125 in f, so a literal of 0.125 must match through f and not
    // through n.
    Ok("insert m values (1, 1.5, 1.5) insert m values (2, 12.25, 12.25) "
       "insert m values (3, 0.13, 0.125) insert m values (4, 123456.5, 123456.5)");
    struct Case {
        const char* literal;
        const char* equalN;  // the k whose n equals it, "" for none
        const char* below;   // how many n are below it
    };
    // A literal must be compared with its own digits, not first rounded to the column's scale:
    // 0.125 cut to two places would become 0.13 and wrongly match row 3. 1.50000 still equals 1.5,
    // because trailing zeros do not change the value.
    const Case cases[] = {
        {"1.5", "1", "1"},       {"12.25", "2", "2"}, {"0.13", "3", "0"},
        {"123456.50", "4", "3"}, {"0.125", "", "0"},  {"99999999.999", "", "4"},
        {"1.50000", "1", "1"},   {"12.2", "", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        const std::string l = c.literal;
        const std::string equal = Run("select k from m where n = " + l);
        // The test on *c.equalN looks at the first character, so an empty string selects the "no
        // rows" output.
        EXPECT_EQ(equal,
                  std::string("k\n") + (*c.equalN ? std::string(c.equalN) + "\n(1 rows affected)\n"
                                                  : "(0 rows affected)\n"));
        EXPECT_EQ(Scalar("select count(*) from m where n < " + l), c.below);
        // Puts the literal on the left of the equals sign and in an UPDATE. Setting k to itself
        // leaves the data unchanged for the next case, while the count still shows whether the row
        // was found.
        EXPECT_EQ(Run("update m set k = k where " + l + " = n and f >= 0"),
                  *c.equalN ? "(1 rows affected)\n" : "(0 rows affected)\n");
    }
    // 0.125 and 12.25 have exact binary forms, so equality with a float column is reliable here.
    EXPECT_EQ(Scalar("select k from m where f = 0.125"), "3");
    EXPECT_EQ(Scalar("select k from m where f = 12.25"), "2");
}

// A number stored by an UPDATE keeps the statement's plan whatever digits the next text's
// literal writes (a client's UPDATE of a row's changed amounts): each text still stores its own
// value, converted from its own literal's type (a text column shows the literal's scale), and
// a literal that does not fit fails only where a row takes it.
TEST_F(EngineBatch, UpdatesStoreDecimalsOfOtherDigitsAsTheirOwnLiteralGives) {
    // One literal goes into four types: n and s round to two places, i drops the fraction, and v
    // keeps the text as written. So 12.345 is stored as 12.35, 12.35, 12 and '12.345'.
    Ok("create table u (k int not null, n numeric(12,2) null, s numeric(5,2) null, "
       "i int null, v varchar(12) null)");
    Ok("insert u values (1, 0, 0, 0, '')");
    struct Case {
        const char* literal;
        const char* stored;  // n, s, i and v after the update, or the message of its failure
    };
    const std::string numericOverflow =
        "Msg 8115, Level 16, State 8, Line 1\nArithmetic overflow error converting numeric to "
        "data type numeric.\nThe statement has been terminated.\n";
    // Halves round away from zero, so -0.005 becomes -0.01 in the numeric columns while the int
    // becomes 0. 999.994 rounds to 999.99, the largest value numeric(5,2) holds; 999.995 would
    // round to 1000.00 and does not fit.
    const Case cases[] = {
        {"1.5", "1.50\t1.50\t1\t1.5"},
        {"12.345", "12.35\t12.35\t12\t12.345"},
        {"-0.005", "-0.01\t-0.01\t0\t-0.005"},
        {"1.50000", "1.50\t1.50\t1\t1.50000"},
        {"999.994", "999.99\t999.99\t999\t999.994"},
        {"999.995", nullptr},     // s overflows once rounded
        {"3000000000", nullptr},  // an integer beyond an int: i overflows
        {"0.1", "0.10\t0.10\t0\t0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        const std::string l = c.literal;
        const std::string update =
            "update u set n = " + l + ", s = " + l + ", i = " + l + ", v = " + l + " where k = 1";
        // A null result marks a literal that must fail. Only the message number is checked,
        // because the rest of the text names the target type, which depends on the column that
        // overflows. The next successful case sets all four columns again, so nothing carries
        // over.
        if (!c.stored) {
            const std::string out = Run(update);
            EXPECT_NE(out.find("Msg 8115"), std::string::npos) << out;
            continue;
        }
        EXPECT_EQ(Run(update), "(1 rows affected)\n");
        EXPECT_EQ(Run("select n, s, i, v from u"),
                  std::string("n\ts\ti\tv\n") + c.stored + "\n(1 rows affected)\n");
    }
    // No row takes the value: nothing is converted, nothing fails.
    EXPECT_EQ(Run("update u set n = 12345678901.5 where k = 2"), "(0 rows affected)\n");
    // numeric(12,2) leaves ten digits before the point and this value has eleven. The same literal
    // passed above, where no row matched.
    EXPECT_EQ(Run("update u set n = 12345678901.5 where k = 1"), numericOverflow);
    // Uses all twelve digits, the longest value that still fits.
    EXPECT_EQ(Run("update u set n = 1234567890.12 where k = 1"), "(1 rows affected)\n");
    EXPECT_EQ(Scalar("select n from u"), "1234567890.12");
}

TEST_F(EngineBatch, StatementShapesWithOtherLiteralsGiveTheirOwnValues) {
    Ok("create table t (k int not null primary key, name char(6) null)");
    // Fills k from 0 to 49 with names 'n0' to 'n49', so each key has a name that shows which row
    // was found.
    for (int i = 0; i < 50; ++i)
        Ok("insert into t (k, name) values (" + std::to_string(i) + ", 'n" + std::to_string(i) +
           "')");
    EXPECT_EQ(Run("select name from t where k = 7"), "name\nn7    \n(1 rows affected)\n");
    // Differs from the query before it only in the literal, so a plan that kept the old value
    // would return n7 again.
    EXPECT_EQ(Run("select name from t where k = 42"), "name\nn42   \n(1 rows affected)\n");
    // Literals that shape the statement (an ORDER BY position, a type's length) are not parameters.
    EXPECT_EQ(Run("select k, name from t where k < 2 order by 1 desc"),
              "k\tname\n1\tn1    \n0\tn0    \n(2 rows affected)\n");
    EXPECT_EQ(Run("select k, name from t where k < 2 order by 2 desc"),
              "k\tname\n1\tn1    \n0\tn0    \n(2 rows affected)\n");
    // The length 2 cuts the padded name to 'n1'. The last check of this test repeats the statement
    // with length 4 and must get 'n1  ', not a result shaped by this one.
    EXPECT_EQ(Run("select convert(char(2), name) + '|' from t where k = 1"),
              "\nn1|\n(1 rows affected)\n");
    Ok("create table i (v int null)");
    // 2147483647 is the largest int and is stored. The next literal is too big for an int, so it
    // is typed as numeric, which is why its message speaks of converting numeric to int.
    EXPECT_EQ(Run("insert i values (2147483647)"), "(1 rows affected)\n");
    EXPECT_EQ(Run("insert i values (9999999999)"),
              "Msg 8115, Level 16, State 8, Line 1\nArithmetic overflow error converting numeric "
              "to data type int.\nThe statement has been terminated.\n");
    // The column's size comes from the literal's own length, so two texts that differ only in the
    // string must report 2 and 6.
    EXPECT_EQ(session_->Execute("select x = 'ab'").items[0].resultSet.columns[0].size, 2);
    EXPECT_EQ(session_->Execute("select x = 'abcdef'").items[0].resultSet.columns[0].size, 6);
    EXPECT_EQ(Run("select convert(char(4), name) + '|' from t where k = 1"),
              "\nn1  |\n(1 rows affected)\n");
}

}  // namespace
}  // namespace sqlserver::testing
