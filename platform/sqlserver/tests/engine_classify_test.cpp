/*
 * Checks how ClassifyBatch sorts the statements of a batch from the text alone. There is no server
 * or session here, so the tables named need not exist.
 */
#include <gtest/gtest.h>

#include "platform/sqlserver/server.h"

namespace sqlserver {
namespace {

using C = StatementClass;

TEST(ClassifyBatch, ReadsEachStatementWithoutRunningIt) {
    struct Case {
        const char* Batch;
        // One class per statement, in order: "select 1; delete t" gives Query then Other, and an
        // empty batch gives an empty list. A select that assigns variables or writes INTO a table
        // counts as Other.
        std::vector<C> Classes;
    } cases[] = {
        {"select a, sum(b) from t where c = 'x;y' group by a", {C::Query}},
        {"select a from t union all select a from u order by 1", {C::Query}},
        {"select 1 -- ; delete t", {C::Query}},
        {"select 1; delete t", {C::Query, C::Other}},
        {"select 1 /* */ delete t", {C::Query, C::Other}},
        {"select a into copy from t", {C::Other}},
        {"select a into x from t union select b from u", {C::Other}},
        {"declare @v int select @v = a from t", {C::Other, C::Other}},
        {"exec sp_who", {C::Other}},
        {"insert t values (1)", {C::Other}},
        {"update t set a = 1", {C::Other}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyBatch(c.Batch), c.Classes) << c.Batch;
}

TEST(ClassifyBatch, ASyntaxErrorIsTheServersMessage) {
    try {
        ClassifyBatch("select from where");
        FAIL() << "parsed";
    } catch (const SqlError& e) {
        // 156 is the error for bad syntax near a keyword, here the "from" standing where the
        // select list should be.
        EXPECT_EQ(e.Error().number, 156);
    }
    EXPECT_THROW(ClassifyBatch("select 'open"), SqlError);
    // INTO stands only in the first query of a union.
    EXPECT_THROW(ClassifyBatch("select a from t union select b into x from u"), SqlError);
}

}  // namespace
}  // namespace sqlserver
