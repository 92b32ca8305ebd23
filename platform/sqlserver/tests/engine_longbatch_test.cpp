// A batch of a megabyte or more whose statements stand on their own is parsed and run a run of
// its tokens at a time, so that its memory is a run's. It must answer exactly as the same
// batch read whole: the batch with a label at its end, which never runs in parts, is the
// reference. The tokens in runs must be Tokenize's, and a statement cut off at a run's end is
// left for the next run.

#include <string>
#include <vector>

#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/parser.h"
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

// A long batch: many INSERTs of rows of t (k int primary key, name varchar(20)), wrapped in
// what each case adds before and after them.
std::string LongBatch(const std::string& head, int rows, const std::string& tail) {
    std::string text = head;
    for (int k = 1; k <= rows; ++k)
        text += "insert into t (k, name) values (" + std::to_string(k) + ", 'name " +
                std::to_string(k) + "')\n";
    return text + tail;
}

class EngineLongBatch : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Ok("create table t (k int not null primary key, name varchar(20) not null)");
    }
    // The isql text of the batch in parts and read whole, each on a table of its own, and what
    // the table holds after it.
    struct Runs {
        std::string parts, whole, partsRows, wholeRows;
    };
    Runs Both(const std::string& text) {
        Runs r;
        r.parts = Run(text);
        r.partsRows = Run("select count(*), sum(k) from t");
        Ok("truncate table t");
        r.whole = Run(text + "\nthe_end:\n");
        r.wholeRows = Run("select count(*), sum(k) from t");
        return r;
    }
};

TEST_F(EngineLongBatch, RunsAsTheWholeBatchWould) {
    // An IN list longer than a run: its statement takes a longer run.
    std::string longList = "0";
    for (int k = 1; k < 40000; ++k) longList += "," + std::to_string(k);
    struct Case {
        const char* what;
        std::string head, tail;
    };
    const std::vector<Case> cases = {
        {"a variable set before the rows, read after them",
         "declare @n int\nselect @n = 7\n", "select @n * 2, count(*) from t\n"},
        {"a transaction around the rows, rolled back", "begin transaction\n",
         "select count(*) from t\nrollback transaction\nselect @@trancount\n"},
        {"a duplicate key among the rows: its error, the rest go on", "",
         "insert into t (k, name) values (5, 'again')\nselect @@error\n"
         "insert into t (k, name) values (30001, 'last')\n"},
        {"a statement longer than a run", "",
         "select count(*) from t where k in (" + longList + ")\n"},
        {"RETURN ends the batch", "", "return\ninsert into t (k, name) values (30001, 'no')\n"},
        {"NOCOUNT on for the rows", "set nocount on\n", "set nocount off\nselect count(*) from t\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Runs r = Both(LongBatch(c.head, 30000, c.tail));
        EXPECT_EQ(r.parts, r.whole);
        EXPECT_EQ(r.partsRows, r.wholeRows);
        Ok("truncate table t");
    }
    // Each row is counted, and the last error is the duplicate's, on its own line.
    const std::string text = LongBatch("", 30000, "insert into t (k, name) values (5, 'again')\n");
    const std::string out = Run(text);
    EXPECT_NE(out.find("Msg 2627"), std::string::npos);
    EXPECT_NE(out.find("Line 30001"), std::string::npos);
    EXPECT_EQ(Scalar("select count(*) from t"), "30000");
}

TEST_F(EngineLongBatch, ASyntaxErrorAtTheEndRunsNoneOfIt) {
    const std::string out = Run(LongBatch("", 30000, "insert into t (k, name) values (30001, \n"));
    EXPECT_EQ(out, "Msg 170, Level 15, State 1, Line 30001\nLine 30001: Incorrect syntax near ','.\n");
    EXPECT_EQ(Scalar("select count(*) from t"), "0");
}

TEST_F(EngineLongBatch, ADefinitionOrALabelReadsTheBatchWhole) {
    // CREATE PROCEDURE must be its batch's first statement, read in runs or whole.
    const std::string out = Run(LongBatch("", 30000, "create procedure p as select 1\n"));
    EXPECT_NE(out.find("'CREATE PROCEDURE' must be the first statement in a query batch."),
              std::string::npos)
        << out;
    EXPECT_EQ(Scalar("select count(*) from t"), "0");
    // A GOTO to a label thousands of statements before it.
    Ok(LongBatch("declare @i int\nselect @i = 0\nagain:\nselect @i = @i + 1\n", 30000,
                 "if @i < 2 begin truncate table t goto again end\n"));
    EXPECT_EQ(Scalar("select count(*) from t"), "30000");
}

TEST(LongBatchTokens, RunsGiveTokenizesTokensAndWholeStatements) {
    std::string text;
    for (int k = 0; k < 3000; ++k)
        text += "update t set name = 'x''" + std::to_string(k) + "' where k = " +
                std::to_string(k) + (k % 7 ? "\n" : " ; ");
    const std::vector<Token> whole = Tokenize(text, false);
    std::vector<Token> inRuns;
    std::vector<StmtPtr> statements;
    bool first = true;
    TokenizeInRuns(text, false, 100, [&](const std::vector<Token>& tokens, bool last) {
        const std::size_t taken = ParseRun(text, tokens, first, last, statements);
        first = false;
        // A run's statements end where a statement of the batch ends: an UPDATE's last token
        // is its WHERE's literal, or the run took none.
        EXPECT_TRUE(taken == 0 || tokens[taken - 1].slot >= 0 || tokens[taken - 1].text == ";");
        inRuns.insert(inRuns.end(), tokens.begin(), tokens.begin() + static_cast<long>(taken));
        if (last) inRuns.push_back(tokens.back());
        return taken;
    });
    EXPECT_EQ(statements.size(), 3000u);
    ASSERT_EQ(inRuns.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inRuns[i].text, whole[i].text);
        EXPECT_EQ(inRuns[i].line, whole[i].line);
        EXPECT_EQ(inRuns[i].offset, whole[i].offset);
        EXPECT_EQ(inRuns[i].slot, whole[i].slot);
    }
}

}  // namespace
}  // namespace sqlserver::testing
