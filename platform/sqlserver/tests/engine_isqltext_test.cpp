/*
 * Checks the text IsqlText makes of BatchResults built by hand, and how SplitBatches cuts a
 * script, without a server or session. Set and Msg wrap rows and messages in ResultItems, which a
 * test lists in the order the text must keep. Expected strings are compared whole, so tabs,
 * padding and the closing newline count.
 */
#include <gtest/gtest.h>

#include "platform/sqlserver/server.h"

namespace sqlserver {
namespace {

// The item's own count stays 0, so the "(2 rows affected)" expected after two rows has to come
// from the rows themselves.
ResultItem Set(std::vector<Column> columns, std::vector<std::vector<Value>> rows) {
    ResultItem item{ResultItem::Kind::ResultSet, {}, 0, {}};
    item.resultSet.columns = std::move(columns);
    item.resultSet.rows = std::move(rows);
    return item;
}

ResultItem Msg(int number, int severity, int line, std::string text) {
    ResultItem item{ResultItem::Kind::Message, {}, 0, {}};
    item.message = Message{number, severity, 1, line, std::move(text)};
    return item;
}

TEST(IsqlText, ValuesFollowTheirColumnTypes) {
    // A column's last number is its scale: 3.0 at scale 2 gives "3.00", and 2.5 at scale 0 gives
    // "3", where rounding half to even would give "2". Floats show at most 15 significant digits,
    // and 0.00001 stays plain where printf's %.15g would give 1e-05.
    struct Case {
        Column column;
        Value value;
        const char* text;
    } cases[] = {
        {{"n", "numeric", 9, 10, 2}, 3.0, "3.00"},
        {{"n", "numeric", 9, 10, 2}, 12.5, "12.50"},
        {{"n", "decimal", 5, 5, 0}, 2.5, "3"},
        {{"m", "money", 8, 19, 4}, 12.34, "12.3400"},
        {{"f", "float", 8, 15, 0}, 0.1, "0.1"},
        {{"f", "float", 8, 15, 0}, 1.5, "1.5"},
        {{"f", "float", 8, 15, 0}, 100.0, "100"},
        {{"f", "float", 8, 15, 0}, 1e20, "1e+20"},
        {{"f", "float", 8, 15, 0}, 0.00001, "0.00001"},
        {{"f", "float", 8, 15, 0}, 1.5e-7, "1.5e-07"},
        {{"f", "float", 8, 15, 0}, 1.0 / 3.0, "0.333333333333333"},
        {{"f", "float", 8, 15, 0}, 123456789012345.0, "123456789012345"},
        {{"i", "int", 4, 10, 0}, std::int64_t{-42}, "-42"},
        {{"b", "bit", 1, 1, 0}, std::int64_t{1}, "1"},
        {{"c", "char", 5, 0, 0}, std::string("ab   "), "ab   "},
        {{"d", "datetime", 8, 23, 3},
         std::string("2001-12-31 00:00:00.000"),
         "2001-12-31 00:00:00.000"},
        {{"x", "varbinary", 2, 0, 0}, std::vector<unsigned char>{0x0A, 0xFF}, "0x0AFF"},
        {{"z", "int", 4, 10, 0}, std::monostate{}, "NULL"},
    };
    for (const auto& c : cases) {
        BatchResult r{{Set({c.column}, {{c.value}})}};
        EXPECT_EQ(IsqlText(r), c.column.name + "\n" + c.text + "\n(1 rows affected)\n") << c.text;
    }
}

TEST(IsqlText, ItemsInOrderWithErrorsOnTheirOwnStream) {
    BatchResult r{{Set({{"a", "int", 4, 10, 0}, {"b", "varchar", 3, 0, 0}},
                       {{std::int64_t{1}, std::string("x")}, {std::int64_t{2}, std::monostate{}}}),
                   ResultItem{ResultItem::Kind::RowCount, {}, 3, {}}, Msg(0, 0, 2, "hello"),
                   Msg(208, 16, 3, "Invalid object name 'x'.")}};
    EXPECT_EQ(IsqlText(r),
              "a\tb\n1\tx\n2\tNULL\n(2 rows affected)\n(3 rows affected)\nhello\n"
              "Msg 208, Level 16, State 1, Line 3\nInvalid object name 'x'.\n");
    // The two-stream form moves only the severity 16 message to err; the severity 0 one stays in
    // out, as bare text without a header.
    std::string out, err;
    IsqlText(r, out, err);
    EXPECT_EQ(out, "a\tb\n1\tx\n2\tNULL\n(2 rows affected)\n(3 rows affected)\nhello\n");
    EXPECT_EQ(err, "Msg 208, Level 16, State 1, Line 3\nInvalid object name 'x'.\n");
    EXPECT_TRUE(r.Failed());
    EXPECT_FALSE(BatchResult{{Msg(0, 0, 1, "just a print")}}.Failed());
}

TEST(SplitBatches, SplitsAtLinesHoldingOnlyGo) {
    // The two GO lines in a row leave no empty batch between them. The line with 'GO' in quotes
    // holds other text too, so it does not split, while "go\r" does.
    auto batches = SplitBatches("select 1\nGO\n  go  \nselect 2\nselect 'GO'\ngo\r\nselect 3");
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0], "select 1\n");
    EXPECT_EQ(batches[1], "select 2\nselect 'GO'\n");
    EXPECT_EQ(batches[2], "select 3");
    EXPECT_TRUE(SplitBatches("go\n\n").empty());
}

}  // namespace
}  // namespace sqlserver
