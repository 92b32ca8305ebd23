#include "acctserver/loginguard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace acctserver {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TLoginGuardSettings Quick() {
    TLoginGuardSettings settings;
    settings.Slots = 2;
    settings.SlotWait = 100ms;
    settings.FirstDelay = 100ms;
    settings.MaxDelay = 400ms;
    settings.LockFailures = 3;
    settings.LockTime = 300ms;
    return settings;
}

TEST(LoginGuard, ChecksRunInAFixedPoolAndOneThatFindsNoSlotIsRefused) {
    TLoginGuard guard(Quick());
    std::atomic<int> running = 0, highest = 0;
    auto slow = [&] {
        int now = ++running;
        for (int seen = highest; seen < now && !highest.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(400ms);
        --running;
        return true;
    };
    std::vector<TLoginGuard::TVerdict> verdicts(3);
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&, i] {
            std::this_thread::sleep_for(i == 2 ? 100ms : 0ms);  // the third comes last
            verdicts[i] = guard.Check("peer" + std::to_string(i), "name" + std::to_string(i), slow);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(highest, 2);
    EXPECT_EQ(verdicts[0], TLoginGuard::lvAccepted);
    EXPECT_EQ(verdicts[1], TLoginGuard::lvAccepted);
    EXPECT_EQ(verdicts[2], TLoginGuard::lvBusy);
}

TEST(LoginGuard, FailuresSlowTheNextTriesOfTheirPeerAndTheirName) {
    auto wrong = [] { return false; };
    auto right = [] { return true; };
    struct Case {
        const char* what;
        const char* peer;
        const char* name;
        bool waits;
    } cases[] = {
        {"the same peer, another name", "10.0.0.1", "Li", true},
        {"another peer, the same name", "10.0.0.2", "Wang", true},
        {"another peer and name", "10.0.0.3", "Zhang", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLoginGuard guard(Quick());
        EXPECT_EQ(guard.Check("10.0.0.1", "Wang", wrong), TLoginGuard::lvRefused);
        const auto start = Clock::now();
        EXPECT_EQ(guard.Check(c.peer, c.name, right), TLoginGuard::lvAccepted);
        EXPECT_EQ(Clock::now() - start >= 90ms, c.waits);
    }
    // Every further failure of the peer doubles its wait.
    TLoginGuard guard(Quick());
    EXPECT_EQ(guard.Check("10.0.0.1", "Wang", wrong), TLoginGuard::lvRefused);
    EXPECT_EQ(guard.Check("10.0.0.1", "Li", wrong), TLoginGuard::lvRefused);
    const auto start = Clock::now();
    EXPECT_EQ(guard.Check("10.0.0.1", "Zhang", right), TLoginGuard::lvAccepted);
    EXPECT_GE(Clock::now() - start, 190ms);
}

TEST(LoginGuard, ANameThatFailsTooOftenIsLockedForAWhile) {
    TLoginGuard guard(Quick());
    int checks = 0;
    auto wrong = [&] {
        ++checks;
        return false;
    };
    auto right = [&] {
        ++checks;
        return true;
    };
    EXPECT_EQ(guard.Check("a", "Wang", wrong), TLoginGuard::lvRefused);
    EXPECT_EQ(guard.Check("b", "Wang", wrong), TLoginGuard::lvRefused);
    EXPECT_EQ(guard.Check("c", "Wang", wrong), TLoginGuard::lvLockedNow);
    EXPECT_EQ(checks, 3);
    // The right password is refused too, without a check, while the lock lasts.
    EXPECT_EQ(guard.Check("d", "Wang", right), TLoginGuard::lvLocked);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(guard.Check("d", "Zhang", right), TLoginGuard::lvAccepted);
    std::this_thread::sleep_for(350ms);
    EXPECT_EQ(guard.Check("d", "Wang", right), TLoginGuard::lvAccepted);
    // A success clears the name's failures.
    EXPECT_EQ(guard.Check("e", "Wang", wrong), TLoginGuard::lvRefused);
    EXPECT_EQ(guard.Check("f", "Wang", wrong), TLoginGuard::lvRefused);
    EXPECT_EQ(guard.Check("g", "Wang", right), TLoginGuard::lvAccepted);
    EXPECT_EQ(guard.Check("h", "Wang", wrong), TLoginGuard::lvRefused);
}

}  // namespace
}  // namespace acctserver
