// The session's cache of batches keeps a bounded count of shapes, dropping the one least
// recently used, and still finds a shape it keeps however many others come and go.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/exec/batchcache.h"

namespace sqlserver {
namespace {

const std::vector<LiteralText> kNoLiterals;

CachedBatch* KeepNew(BatchCache& cache, const std::string& shape) {
    return cache.Keep(shape, std::make_unique<CachedBatch>());
}

TEST(BatchCache, HoldsItsCountAndDropsTheLeastRecentlyUsed) {
    BatchCache cache(3);
    CachedBatch* reused = KeepNew(cache, "reused");
    KeepNew(cache, "a");
    KeepNew(cache, "b");
    // A client that sends ever new shapes, with one it sends again between them.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(cache.Find("reused", kNoLiterals), reused) << i;
        KeepNew(cache, "new " + std::to_string(i));
        EXPECT_EQ(cache.Size(), 3u);
    }
    EXPECT_EQ(cache.Find("a", kNoLiterals), nullptr);
    EXPECT_EQ(cache.Find("new 97", kNoLiterals), nullptr);
    EXPECT_NE(cache.Find("new 98", kNoLiterals), nullptr);
    EXPECT_NE(cache.Find("new 99", kNoLiterals), nullptr);
    // The one found last is not the one dropped next, even when it was found as the last.
    KeepNew(cache, "after");
    EXPECT_EQ(cache.Find("reused", kNoLiterals), nullptr);
    EXPECT_NE(cache.Find("new 99", kNoLiterals), nullptr);
}

TEST(BatchCache, KeepingAShapeAgainReplacesItsBatch) {
    BatchCache cache(2);
    KeepNew(cache, "x");
    CachedBatch* second = KeepNew(cache, "x");
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Find("x", kNoLiterals), second);
}

TEST(BatchCache, AShapeWithOtherStructuralLiteralsIsNotFound) {
    BatchCache cache;
    auto batch = std::make_unique<CachedBatch>();
    batch->structural = {{0, "ANSI_NULLS"}};
    CachedBatch* kept = cache.Keep("set ?", std::move(batch));
    std::vector<LiteralText> literals(1);
    literals[0].text = "ANSI_NULLS";
    EXPECT_EQ(cache.Find("set ?", literals), kept);
    literals[0].text = "NOCOUNT";
    EXPECT_EQ(cache.Find("set ?", literals), nullptr);
}

}  // namespace
}  // namespace sqlserver
