// A LIKE whose pattern starts with literal text reads the column's range under the collation,
// both of its ends worked out under it, and tests the pattern on each row of the range where
// the range is not the whole test: the rows are those the pattern gives over every row, which a
// LIKE on an expression of the column (no range at all) reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

class EngineLikePrefix : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Texts unequal under the collation (case and trailing blanks aside): the keys of a
        // varchar and of a char column, and a column with NULLs and an index of its own.
        const std::vector<std::string> codes = {
            "a",    "ab",  "abc", "ABD",  "ab_c",       "ab%c",     "ab[c",  "ab c",
            "ab!c", "abz", "ac",  "b",    "a~",         "a~b",      "a]",    "`a",
            "a`",   "a{",  "a[",  "0101", "0101000100", "0101x",    "0102",  "中国",
            "中文", "中",  "丁",  "齄",   "齄a",        "固定资产", "z\x7f", "z\x7fz"};
        Ok("create table lv (code varchar(20) not null primary key, n int)\n"
           "create table lc (code char(12) not null primary key, n int)\n"
           "create table ln (n int primary key, code varchar(20) null)\n"
           "create index ln_code on ln (code)");
        std::string rows;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const std::string n = std::to_string(i);
            rows += "insert lv values ('" + codes[i] + "', " + n + ") insert lc values ('" +
                    codes[i] + "', " + n + ") insert ln values (" + n + ", " +
                    (i % 4 == 3 ? std::string("null") : "'" + codes[i] + "'") + ")\n";
        }
        Ok(rows);
    }
    // The numbers of the rows a condition gives, in order.
    std::string Rows(const std::string& table, const std::string& condition) {
        return Run("set nocount on select n from " + table + " where " + condition + " order by n");
    }
};

TEST_F(EngineLikePrefix, GivesTheRowsOfAScanOfEveryRow) {
    const std::vector<std::string> patterns = {
        // a prefix alone, in either case, with wildcards after it
        "'ab%'", "'AB%'", "'aB%c'", "'ab_'", "'ab_%'", "'ab%%'", "'0101%'", "'0101000100'",
        "'0101[0-9]%'", "'a'",
        // wildcards as text: in brackets, and by an ESCAPE character
        "'ab[_]%'", "'ab[%]%'", "'ab[[]%'", "'a[[]%'", "'ab!_%' escape '!'", "'ab!%%' escape '!'",
        "'ab!!%' escape '!'", "'ab!c%' escape '!'", "'a]%'", "'a~%' escape '~'",
        // trailing blanks of the pattern, which a char value's padding may match
        "'ab %'", "'ab  %'", "'ab '", "'a '", "'ab c%'",
        // the last character with no ASCII key above it, or none at all
        "'a~%'", "'a`%'", "'a{%'", "'z\x7f%'", "'z%'", "'a\xEF\xBF\xBF%'", "'😀%'",
        // Chinese, and the last GBK character
        "'中%'", "'中_'", "'中国%'", "'固定%'", "'齄%'", "'丁%'",
        // no literal prefix, and no pattern
        "'%'", "''", "'%b%'", "'_b%'", "'[a]b%'", "null"};
    for (const char* table : {"lv", "lc", "ln"}) {
        for (const std::string& pattern : patterns) {
            SCOPED_TRACE(std::string(table) + " like " + pattern);
            const std::string ranged = Rows(table, "code like " + pattern);
            EXPECT_EQ(ranged, Rows(table, "isnull(code, null) like " + pattern));
            EXPECT_EQ(Rows(table, "code not like " + pattern),
                      Rows(table, "isnull(code, null) not like " + pattern));
        }
    }
    // What the scan gives is what the rules give.
    EXPECT_EQ(Rows("lv", "code like 'ab%'"), "n\n1\n2\n3\n4\n5\n6\n7\n8\n9\n(9 rows affected)\n");
    EXPECT_EQ(Rows("lc", "code like 'ab %'"), "n\n1\n7\n(2 rows affected)\n");
    EXPECT_EQ(Rows("lv", "code like 'ab %'"), "n\n7\n(1 rows affected)\n");
    EXPECT_EQ(Rows("lv", "code like 'ab!_%' escape '!'"), "n\n4\n(1 rows affected)\n");
    EXPECT_EQ(Rows("ln", "code like 'ab%'"), "n\n1\n2\n4\n5\n6\n8\n9\n(7 rows affected)\n");
    EXPECT_EQ(Rows("lv", "code like '中%'"), "n\n23\n24\n25\n(3 rows affected)\n");
}

}  // namespace
}  // namespace sqlserver::testing
