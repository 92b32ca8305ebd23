#include "platform/base/passwordhash.h"

#include <gtest/gtest.h>

#include <chrono>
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

// Every check costs one hash's work: a stored value that is no hash, as for a name that does
// not exist, is checked against a stand-in hash and refused, whatever the password.
TEST(OperatorPassword, AStoredValueThatIsNoHashCostsACheckAndNeverMatches) {
    const std::string hash = HashOperatorPassword("口令1");
    struct Case {
        const char* What;
        std::string Password, Stored;
        bool Matches;
    };
    const Case cases[] = {
        {"right password", "口令1", hash, true},
        {"wrong password", "口令2", hash, false},
        {"nothing stored", "口令1", "", false},
        {"blanks stored", "", "    ", false},
        {"plain text stored", "1", "1", false},
        {"another kind of hash", "口令1", "$argon2i$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaA",
         false},
        {"longer than any hash", "口令1", hash + std::string(200, 'A'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::uint64_t before = OperatorPasswordChecks();
        EXPECT_EQ(VerifyOperatorPassword(c.Password, c.Stored), c.Matches);
        EXPECT_EQ(OperatorPasswordChecks() - before, 1u);
    }
}

// A stored hash text decides no cost: one that asks for more memory, passes or lanes than the
// suite's own hashes is refused at the cost of a usual check, never computed as it asks.
TEST(OperatorPassword, AStoredHashAskingForMoreWorkIsRefusedAtTheUsualCost) {
    const std::string hash = HashOperatorPassword("口令1");
    const std::size_t at = hash.find("$m=");
    const std::size_t end = hash.find('$', at + 1);
    ASSERT_NE(end, std::string::npos);
    auto timed = [](const std::string& stored) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(VerifyOperatorPassword("口令1", stored));
        return std::chrono::steady_clock::now() - start;
    };
    const auto usual = timed(hash.substr(0, at) + "$m=65536,t=2,p=1" + hash.substr(end) + "x");
    for (const char* planted : {"$m=4194304,t=1,p=1", "$m=65536,t=400,p=1", "$m=65536,t=2,p=64"}) {
        SCOPED_TRACE(planted);
        const std::uint64_t before = OperatorPasswordChecks();
        const auto took = timed(hash.substr(0, at) + planted + hash.substr(end));
        EXPECT_EQ(OperatorPasswordChecks() - before, 1u);
        EXPECT_LT(took, usual * 5 + std::chrono::milliseconds(500));
    }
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
