// Batches that are not T-SQL: each gives a syntax error as the server reports it, runs nothing
// (the insert in front of every batch stays undone), and leaves the session as usable as before.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/server.h"
#include "platform/sqlserver/tests/conformance/scratch_server.h"

namespace {

using sqlserver::ResultItem;
using sqlserver::testing::SaPassword;
using sqlserver::testing::ScratchServer;

// Every case runs after this line, so that its own text starts on line 2.
constexpr const char* Prefix = "insert t values (1)\n";

// One batch and the first error expected from it. The name also becomes part of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct Malformed {
    std::string name;
    std::string text;    // what follows the prefix
    int number;          // the first error's number; 0 where any syntax-level error will do
    std::string prefix;  // how the first error's text starts; "" where any text will do
};

// GoogleTest finds this overload when it prints a parameter. Without it, output could carry raw
// bytes or a text of 20000 parentheses.
void PrintTo(const Malformed& m, std::ostream* os) {
    *os << m.name;
}

// Repeat("(", 3) gives "(((", and a count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

std::vector<Malformed> Cases() {
    // At 200 characters this is over the 128 that an identifier may have. The error quotes only
    // the first 128, which is why the expected text cuts the name with substr.
    const std::string longName(200, 'a');
    // Texts with a NUL inside are built with an explicit length, because a string made from a
    // plain literal would end at the NUL: "select 1", the NUL and " from t" are 8 + 1 + 7 = 16
    // characters.
    return {
        {"UnterminatedString", "select 'abc", 105,
         "Unclosed quotation mark before the character string 'abc'."},
        {"UnterminatedStringOverLines", "select 'abc\nfrom t", 105,
         "Unclosed quotation mark before the character string 'abc"},
        {"UnterminatedDoubleQuotedString", "select \"abc", 105, "Unclosed quotation mark"},
        {"LoneQuote", "'", 105, "Unclosed quotation mark before the character string ''."},
        {"UnterminatedComment", "select 1 /* abc", 113, "Missing end comment mark '*/'."},
        {"UnterminatedNestedComment", "/* a /* b */ select 1", 113,
         "Missing end comment mark '*/'."},
        {"OpenParenthesis", "select (1", 170, "Line 2: Incorrect syntax near '1'."},
        {"CloseParenthesis", "select 1)", 170, "Line 2: Incorrect syntax near ')'."},
        {"OpenParenthesisInWhere", "select n from t where (n = 1", 170,
         "Line 2: Incorrect syntax near '1'."},
        {"OpenValuesList", "insert t values (1", 170, "Line 2: Incorrect syntax near '1'."},
        {"DanglingOperator", "select 1 +", 170, "Line 2: Incorrect syntax near '+'."},
        {"CreateTableWithoutName", "create table (n int)", 170,
         "Line 2: Incorrect syntax near '('."},
        {"CaseWithoutEnd", "select case when 1 = 1 then 1", 170,
         "Line 2: Incorrect syntax near '1'."},
        {"BeginWithoutEnd", "begin\nselect 1", 170, "Line 3: Incorrect syntax near '1'."},
        {"EndWithoutBegin", "select 1\nend", 156, "Incorrect syntax near the keyword 'end'."},
        {"ElseWithoutIf", "else select 1", 156, "Incorrect syntax near the keyword 'else'."},
        {"TenThousandNestedParentheses", "select " + Repeat("(", 10000) + "1" + Repeat(")", 10000),
         191,
         "Some part of your SQL statement is nested too deeply. Rewrite the query or break it "
         "up into smaller queries."},
        {"TenThousandOpenParentheses", "select " + Repeat("(", 10000) + "1", 0, ""},
        {"TenThousandNestedJoinedTables",
         "select * from " + Repeat("(", 10000) + "a cross join b" + Repeat(")", 10000), 191,
         "Some part of your SQL statement is nested too deeply."},
        {"TenThousandOpenParenthesesBeforeADerivedTable",
         "select * from " + Repeat("(", 10000) + "select 1 a", 0, ""},
        {"TenThousandNestedSubqueries",
         "select " + Repeat("(select ", 10000) + "1" + Repeat(")", 10000), 191,
         "Some part of your SQL statement is nested too deeply."},
        {"NulInsideStatement", std::string("select 1\0 from t", 16), 0, ""},
        {"NulAlone", std::string("\0", 1), 0, ""},
        {"InvalidUtf8Token", "select \xff\xfe", 0, ""},
        {"InvalidUtf8InIdentifier", "select n\xc3 from t", 0, ""},
        {"InvalidUtf8InLiteral", "select 'a\xff'", 0, ""},
        {"TruncatedUtf8AtEnd", "select 'ab\xe5\xbc", 0, ""},
        {"LongTableName", "select * from " + longName, 103,
         "The identifier that starts with '" + longName.substr(0, 128) + "' is too long."},
        {"LongBracketedName", "select [" + std::string(300, 'b') + "]", 103,
         "The identifier that starts with '"},
        {"LongVariableName", "declare @" + std::string(200, 'v') + " int", 103,
         "The identifier that starts with '"},
        {"LoneSelect", "select", 156, "Incorrect syntax near the keyword 'select'."},
        {"LoneFrom", "from", 156, "Incorrect syntax near the keyword 'from'."},
        {"LoneWhere", "where", 156, "Incorrect syntax near the keyword 'where'."},
        {"LoneInsert", "insert", 156, "Incorrect syntax near the keyword 'insert'."},
        {"LoneUpdate", "update", 156, "Incorrect syntax near the keyword 'update'."},
        {"LoneDelete", "delete", 156, "Incorrect syntax near the keyword 'delete'."},
        {"LoneIf", "if", 156, "Incorrect syntax near the keyword 'if'."},
        {"KeywordAfterFrom", "select * from where", 156,
         "Incorrect syntax near the keyword 'where'."},
        // A text literal where a name belongs: a statement names it as written, the
        // administration statements by its value.
        {"TextWhereATableBelongs", "select * from 'abc'", 170,
         "Line 2: Incorrect syntax near 'abc'."},
        {"NationalTextWhereATableBelongs", "select * from N'abc'", 170,
         "Line 2: Incorrect syntax near 'N'abc''."},
        {"TextWhereADatabaseBelongs", "restore database 'abc' from disk = 'x'", 170,
         "Line 2: Incorrect syntax near 'abc'."},
        {"NationalTextWhereADatabaseBelongs", "restore database N'abc' from disk = 'x'", 170,
         "Line 2: Incorrect syntax near 'abc'."},
    };
}

class MalformedBatch : public ::testing::TestWithParam<Malformed> {
protected:
    // GoogleTest calls this once before the first case, so all cases share one server and one
    // database. Creating a server for each case would repeat that work for every entry of Cases().
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<ScratchServer>();
        auto admin = scratch_->server->Login("sa", SaPassword);
        admin->Execute("create database malformed");
    }
    // Resetting here, after the last case, destroys the server before its folder, since members go
    // in reverse order of declaration. The sessions are gone by then, as each belongs to a fixture
    // object of a single case.
    static void TearDownTestSuite() { scratch_.reset(); }

    void SetUp() override {
        session_ = scratch_->server->Login("sa", SaPassword, "malformed");
        // The database outlives a case but its table must not: dropping and making t again gives
        // each case an empty table, which the count of 0 at the end of the test relies on.
        session_->Execute("if object_id('t') is not null drop table t\ncreate table t (n int)");
    }

    static inline std::unique_ptr<ScratchServer> scratch_;
    std::unique_ptr<sqlserver::Session> session_;
};

// Applies the same checks to each entry of Cases(): the batch fails, nothing but messages comes
// back, the first error is the expected one, and the session still works.
TEST_P(MalformedBatch, IsASyntaxErrorThatRunsNothing) {
    const Malformed& m = GetParam();
    // The text is appended as a std::string, so a NUL inside it reaches Execute along with
    // everything after it.
    const sqlserver::BatchResult result = session_->Execute(Prefix + m.text);
    const std::string shown = sqlserver::IsqlText(result);
    ASSERT_TRUE(result.Failed()) << shown;
    // Points into result.items, so it is valid only as long as result is kept unchanged.
    const sqlserver::Message* first = nullptr;
    bool ran = false;
    for (const ResultItem& item : result.items) {
        // A row count or a result set proves that a statement ran. The insert of the prefix alone
        // would leave a row count if the batch were executed up to the error.
        ran = ran || item.kind != ResultItem::Kind::Message;
        if (!first && item.kind == ResultItem::Kind::Message && item.message.IsError())
            first = &item.message;
    }
    EXPECT_FALSE(ran) << "something ran:\n" << shown;
    // Has to stop the test, as the checks below read through the pointer.
    ASSERT_NE(first, nullptr);
    // Severity 15 is required even of the cases that leave number and text open, so these must
    // still fail as syntax errors and not in some other way.
    EXPECT_EQ(first->severity, 15) << shown;
    if (m.number) {
        EXPECT_EQ(first->number, m.number) << shown;
    }
    if (!m.prefix.empty()) {
        // Compares only as many characters as the expected start has. A shorter message gives a
        // shorter substr and simply differs, without throwing.
        EXPECT_EQ(first->text.substr(0, m.prefix.size()), m.prefix) << shown;
    }

    // The count of 0 shows that the insert in front left no row, and @@trancount of 0 that the
    // failed batch left no transaction open.
    EXPECT_EQ(sqlserver::IsqlText(session_->Execute("select count(*) n, @@trancount tc from t")),
              "n\ttc\n0\t0\n(1 rows affected)\n");
    EXPECT_EQ(sqlserver::IsqlText(session_->Execute("select 1 a")), "a\n1\n(1 rows affected)\n");
}

// Cases() is evaluated when the tests are registered, and every entry becomes a test of its own
// that can be run by name.
INSTANTIATE_TEST_SUITE_P(Sql, MalformedBatch, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                             return info.param.name;
                         });

}  // namespace
