#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sqlserver/storage/connection.h"

namespace sqlserver {
namespace {

// Parameters numbered ?N reach the storage by their number wherever and however often they
// stand, and quoted texts, names and comments that hold a ? are left as they are.
TEST(StorageConnection, ParametersBindByTheirNumber) {
    struct Case {
        std::string sql;
        std::vector<Value> params;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"select ?1 || ?2", {std::string("a"), std::string("b")}, "ab"},
        {"select ?2 || ?1", {std::string("a"), std::string("b")}, "ba"},
        {"select ?1 || ?2 || ?1", {std::string("a"), std::string("b")}, "aba"},
        {"select ?3 || ?1", {std::string("a"), std::string("unused"), std::string("c")}, "ca"},
        {"select '?1' || ?1", {std::string("x")}, "?1x"},
        {"select 'it''s ?2' || ?1", {std::string("x")}, "it's ?2x"},
        {"select \"?1\" || ?1 from (select 'n' as \"?1\")", {std::string("x")}, "nx"},
        {"select [?1] || ?1 from (select 'n' as [?1])", {std::string("x")}, "nx"},
        {"select /* ?2 */ ?1 -- ?2\n || ?2", {std::string("x"), std::string("y")}, "xy"},
        {"select ?1 || ?", {std::string("x"), std::string("y")}, "xy"},
    };
    Connection connection;
    for (const Case& c : cases) {
        std::vector<std::vector<Value>> rows = connection.Rows(c.sql, c.params);
        ASSERT_EQ(rows.size(), 1u) << c.sql;
        EXPECT_EQ(std::get<std::string>(rows[0][0]), c.expected) << c.sql;
    }
    EXPECT_THROW(connection.Rows("select ?1", {std::int64_t{1}, std::int64_t{2}}), StorageError);
}

// Past its bound the statement cache lets the least recently used go, not every statement: a
// statement used all along stays made through a long run of new ones, an old one is made again.
TEST(StorageConnection, StatementCacheDropsTheLeastRecentlyUsed) {
    Connection connection;
    const std::string old = "select 'old'";
    const std::string recent = "select 'recent'";
    connection.Prepare(old);
    const long generation = connection.Generation();
    for (std::size_t i = 0; i < 3 * Connection::kCacheCapacity; ++i) {
        connection.Prepare("select " + std::to_string(i));
        if (i % 100 == 0) connection.Prepare(recent);
        connection.TrimCache();
        ASSERT_LE(connection.CachedStatements(), Connection::kCacheCapacity) << i;
    }
    EXPECT_GE(connection.CachedStatements(), Connection::kTrimmedCache);
    EXPECT_NE(connection.Generation(), generation);

    const std::int64_t made = connection.StatementsMade();
    connection.Prepare(recent);
    connection.Prepare("select " + std::to_string(3 * Connection::kCacheCapacity - 1));
    EXPECT_EQ(connection.StatementsMade(), made);
    EXPECT_EQ(std::get<std::string>(connection.Rows(old).at(0).at(0)), "old");
    EXPECT_EQ(connection.StatementsMade(), made + 1);
}

}  // namespace
}  // namespace sqlserver
