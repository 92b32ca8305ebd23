#include "platform/base/passwordhash.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/base/hashmemory.h"

namespace base {
namespace {

TEST(OperatorPassword, VerifiesAgainstTheStoredHash) {
    std::string hash = HashOperatorPassword("口令1");
    EXPECT_NE(hash, HashOperatorPassword("口令1"));  // salted
    EXPECT_TRUE(VerifyOperatorPassword("口令1", hash));
    EXPECT_TRUE(VerifyOperatorPassword("口令1", hash + "   "));  // char column padding
    EXPECT_FALSE(VerifyOperatorPassword("口令2", hash));
    EXPECT_FALSE(VerifyOperatorPassword("", hash));
    EXPECT_FALSE(VerifyOperatorPassword("口令1", ""));
    EXPECT_FALSE(VerifyOperatorPassword("1", "1"));  // a plain stored text is no hash
}

// Checks at once each take memory of their own, and when the last is done all but one block
// of it is given back.
TEST(OperatorPassword, ChecksAtOnceGiveTheirMemoryBack) {
    const std::string hash = HashOperatorPassword("口令1");
    std::vector<std::thread> checks;
    std::vector<char> matched(4, 0);
    for (std::size_t i = 0; i < matched.size(); ++i)
        checks.emplace_back([&, i] { matched[i] = VerifyOperatorPassword(i % 2 ? "口令1" : "x", hash); });
    for (auto& check : checks) check.join();
    EXPECT_EQ((std::vector<char>{0, 1, 0, 1}), matched);
    EXPECT_EQ(0u, PasswordHashMemory().Leased());
    EXPECT_LE(PasswordHashMemory().Idle(), 1u);
}

}  // namespace
}  // namespace base
