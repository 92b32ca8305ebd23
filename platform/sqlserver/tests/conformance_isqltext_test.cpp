// The isql text that every conformance case is compared in, and the GO splitting of scripts:
// results built by hand, so that a fault here shows as itself and not as a hundred failing cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sqlserver/server.h"

namespace {

using sqlserver::BatchResult;
using sqlserver::Column;
using sqlserver::Message;
using sqlserver::ResultItem;
using sqlserver::Value;

// The row count field stays 0 here, so the "(n rows affected)" line that the tests expect under a
// result set has to come from the number of rows. The same field carries the count in a RowCount
// item.
ResultItem ResultSetOf(std::vector<Column> columns, std::vector<std::vector<Value>> rows) {
    ResultItem item{ResultItem::Kind::ResultSet, {}, 0, {}};
    item.resultSet.columns = std::move(columns);
    item.resultSet.rows = std::move(rows);
    return item;
}

ResultItem RowCount(std::int64_t n) {
    return {ResultItem::Kind::RowCount, {}, n, {}};
}

// The severity given here is what makes a message an error or a notice in these tests: 16 counts
// as a failure, 0 and 10 do not.
ResultItem MessageOf(int number, int severity, int state, int line, std::string text) {
    return {ResultItem::Kind::Message, {}, 0, Message{number, severity, state, line, text}};
}

// One value of a one-column, one-row result. The column lists name, type and length, then
// precision and scale where the type has them, so {"c", "numeric", 9, 10, 2} is a numeric with two
// decimals. The field what only labels a failed case.
struct ValueCase {
    const char* what;
    Column column;
    Value value;
    const char* shown;
};

// The same C++ type is written differently depending on the column: the double 12.5 under a
// numeric of scale 2 gives "12.50", 12.34 under money gives "12.3400", while a float keeps at most
// 15 significant digits and drops trailing zeros, so 100.0 gives "100".
TEST(IsqlText, TheColumnTypeDecidesHowAValueIsWritten) {
    const ValueCase cases[] = {
        {"int", {"c", "int", 4}, std::int64_t{-42}, "-42"},
        {"bit", {"c", "bit", 1}, std::int64_t{1}, "1"},
        {"numeric with scale 2", {"c", "numeric", 9, 10, 2}, 3.0, "3.00"},
        {"numeric half cent", {"c", "numeric", 9, 10, 2}, 12.5, "12.50"},
        {"negative numeric", {"c", "numeric", 9, 10, 2}, -1.01, "-1.01"},
        {"numeric scale 0", {"c", "numeric", 5, 5, 0}, 7.0, "7"},
        {"wide numeric", {"c", "numeric", 9, 16, 2}, 12345678901.23, "12345678901.23"},
        {"money", {"c", "money", 8, 19, 4}, 12.34, "12.3400"},
        {"smallmoney", {"c", "smallmoney", 4, 10, 4}, -2.5, "-2.5000"},
        {"float tenth", {"c", "float", 8}, 0.1, "0.1"},
        {"float whole", {"c", "float", 8}, 100.0, "100"},
        {"float third", {"c", "float", 8}, 1.0 / 3, "0.333333333333333"},
        {"float small", {"c", "float", 8}, 0.0001, "0.0001"},
        {"float tiny", {"c", "float", 8}, 1e-6, "1e-06"},
        {"float large", {"c", "float", 8}, 1e20, "1e+20"},
        {"float 15 digits", {"c", "float", 8}, 123456789012345.0, "123456789012345"},
        {"real", {"c", "real", 4}, 1.5, "1.5"},
        {"char keeps its padding", {"c", "char", 6}, std::string("ab    "), "ab    "},
        {"Chinese char", {"c", "char", 8}, std::string("张三    "), "张三    "},
        {"varchar", {"c", "varchar", 6}, std::string("a b"), "a b"},
        {"NULL", {"c", "varchar", 6}, std::monostate{}, "NULL"},
        {"NULL int", {"c", "int", 4}, std::monostate{}, "NULL"},
        {"datetime",
         {"c", "datetime", 8},
         std::string("2001-12-31 13:45:10.123"),
         "2001-12-31 13:45:10.123"},
        {"binary", {"c", "varbinary", 4}, std::vector<unsigned char>{0x0a, 0xff}, "0x0AFF"},
    };
    // Each case gets a fresh BatchResult, so the expected text is always the header "c", the value
    // and a count of 1, and a failure points to one value alone.
    for (const ValueCase& c : cases) {
        BatchResult result;
        result.items.push_back(ResultSetOf({c.column}, {{c.value}}));
        EXPECT_EQ(sqlserver::IsqlText(result),
                  std::string("c\n") + c.shown + "\n(1 rows affected)\n")
            << c.what;
    }
}

// Mixes every kind of item in one batch, because their order in the text must be the order in
// which they were added, whatever their kind.
TEST(IsqlText, ItemsInTheirOrderWithErrorsOnTheirOwnStream) {
    BatchResult result;
    result.items.push_back(RowCount(3));
    result.items.push_back(
        ResultSetOf({{"n", "int", 4}, {"", "varchar", 2}},
                    {{std::int64_t{1}, std::string("a")}, {std::int64_t{2}, std::monostate{}}}));
    // Severity 16 puts a "Msg ..." header line before the text and sends both lines to the error
    // stream. The next two messages, of severity 0 and 10, show their text alone and stay with the
    // normal output, even though 50000 is not zero.
    result.items.push_back(MessageOf(208, 16, 1, 2, "Invalid object name 'x'."));
    result.items.push_back(MessageOf(0, 0, 1, 3, "printed"));
    result.items.push_back(MessageOf(50000, 10, 1, 4, "a notice"));
    // An unnamed column without rows still gives its header, which is an empty line, followed by
    // "(0 rows affected)".
    result.items.push_back(ResultSetOf({{"", "int", 4}}, {}));
    result.items.push_back(RowCount(1));

    // The header of the first result set ends in a tab because its second column has no name: the
    // separator is written even when nothing follows it.
    EXPECT_EQ(sqlserver::IsqlText(result),
              "(3 rows affected)\n"
              "n\t\n"
              "1\ta\n"
              "2\tNULL\n"
              "(2 rows affected)\n"
              "Msg 208, Level 16, State 1, Line 2\n"
              "Invalid object name 'x'.\n"
              "printed\n"
              "a notice\n"
              "\n"
              "(0 rows affected)\n"
              "(1 rows affected)\n");
    // The three-argument form splits the same text in two. Both parts keep the order of their
    // items, but the position of the error among the other output is lost.
    std::string out, err;
    sqlserver::IsqlText(result, out, err);
    EXPECT_EQ(out,
              "(3 rows affected)\nn\t\n1\ta\n2\tNULL\n(2 rows affected)\nprinted\na notice\n\n"
              "(0 rows affected)\n(1 rows affected)\n");
    EXPECT_EQ(err, "Msg 208, Level 16, State 1, Line 2\nInvalid object name 'x'.\n");
    EXPECT_TRUE(result.Failed());
}

// Failed() must go by severity and not by the mere presence of a message or a nonzero number: 3621
// with severity 0 leaves the batch successful.
TEST(IsqlText, InformationalMessagesDoNotFailABatch) {
    BatchResult result;
    result.items.push_back(MessageOf(0, 0, 1, 1, "printed"));
    result.items.push_back(MessageOf(50000, 10, 1, 2, "a notice"));
    result.items.push_back(MessageOf(3621, 0, 1, 3, "The statement has been terminated."));
    EXPECT_FALSE(result.Failed());
    EXPECT_EQ(sqlserver::IsqlText(result),
              "printed\na notice\nThe statement has been terminated.\n");
}

// The batches of a script with blanks and line ends trimmed away, which is all a runner
// depends on.
std::vector<std::string> TrimmedBatches(const std::string& script) {
    std::vector<std::string> batches;
    for (std::string batch : sqlserver::SplitBatches(script)) {
        const auto first = batch.find_first_not_of(" \t\r\n");
        const auto last = batch.find_last_not_of(" \t\r\n");
        // A batch of nothing but blanks must be caught first, since substr throws when its start
        // is npos. Otherwise the length includes both ends: for " ab\n", first is 1 and last is 2,
        // which gives 2 characters.
        batches.push_back(first == std::string::npos ? "" : batch.substr(first, last - first + 1));
    }
    return batches;
}

// The separator may be in any letter case, have blanks or tabs around it and end in CR LF. A GO on
// the last line ends its batch without adding an empty one after it.
TEST(SplitBatches, SplitsAtLinesThatHoldOnlyGo) {
    using Batches = std::vector<std::string>;
    EXPECT_EQ(TrimmedBatches("select 1\nGO\nselect 2\n"), (Batches{"select 1", "select 2"}));
    EXPECT_EQ(TrimmedBatches("select 1\ngo\nselect 2"), (Batches{"select 1", "select 2"}));
    EXPECT_EQ(TrimmedBatches("select 1\n  Go  \nselect 2\nGO"), (Batches{"select 1", "select 2"}));
    EXPECT_EQ(TrimmedBatches("select 1\r\nGO\r\nselect 2\r\n"), (Batches{"select 1", "select 2"}));
    EXPECT_EQ(TrimmedBatches("select 1\n\tGO\t\nselect 2"), (Batches{"select 1", "select 2"}));
    EXPECT_EQ(TrimmedBatches("select 1"), (Batches{"select 1"}));
}

// Words that begin with go, a quoted GO and a go at the end of a statement all stay in the batch.
// So does "GO;", because the semicolon means that the line holds more than the word.
TEST(SplitBatches, GoInsideALineIsNoSeparator) {
    using Batches = std::vector<std::string>;
    EXPECT_EQ(TrimmedBatches("goto done\ndone:\nselect 'GO'\nselect 1 go\n"),
              (Batches{"goto done\ndone:\nselect 'GO'\nselect 1 go"}));
    EXPECT_EQ(TrimmedBatches("print 'a'\nGO;\nprint 'b'"), (Batches{"print 'a'\nGO;\nprint 'b'"}));
}

TEST(SplitBatches, LinesOfABatchCountFromItsOwnStart) {
    // Calls SplitBatches directly, since TrimmedBatches would remove the very blank line that this
    // test looks for.
    const std::vector<std::string> batches =
        sqlserver::SplitBatches("select 1\nGO\n\nselect 2\nselect 3\n");
    // Stops the test here on a wrong count, because batches[1] is read next.
    ASSERT_EQ(batches.size(), 2u);
    // The second batch keeps its leading blank line: an error in "select 3" is on its line 3.
    EXPECT_EQ(batches[1].substr(0, 1), "\n");
}

}  // namespace
