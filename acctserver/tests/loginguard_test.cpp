#include "acctserver/loginguard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/passwordhash.h"
#include "testsupport/waitfor.h"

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
            if (i == 2) {  // the third comes while the first two run
                ASSERT_TRUE(testsupport::WaitFor([&] { return running == 2; }));
            }
            verdicts[i] = guard.Check("peer" + std::to_string(i), "name" + std::to_string(i), slow);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(highest, 2);
    EXPECT_EQ(verdicts[0], TLoginGuard::lvAccepted);
    EXPECT_EQ(verdicts[1], TLoginGuard::lvAccepted);
    EXPECT_EQ(verdicts[2], TLoginGuard::lvBusy);
}

// The waits are told by the order in which checks started together come to run.
TEST(LoginGuard, FailuresSlowTheNextTriesOfTheirPeerAndTheirName) {
    auto wrong = [] { return false; };
    struct Try {
        std::string peer, name;
    };
    // Runs the tries at once and returns the order in which their checks ran, by index.
    auto orderOf = [](TLoginGuard& guard, const std::vector<Try>& tries) {
        std::mutex lock;
        std::vector<int> order;
        std::vector<std::thread> threads;
        for (int i = 0; i < static_cast<int>(tries.size()); ++i)
            threads.emplace_back([&, i] {
                guard.Check(tries[i].peer, tries[i].name, [&] {
                    std::lock_guard hold(lock);
                    order.push_back(i);
                    return true;
                });
            });
        for (auto& t : threads) t.join();
        return order;
    };
    {
        TLoginGuard guard(Quick());
        EXPECT_EQ(guard.Check("10.0.0.1", "Wang", wrong), TLoginGuard::lvRefused);
        const std::vector<int> order = orderOf(
            guard, {{"10.0.0.1", "Li"}, {"10.0.0.2", "Wang"}, {"10.0.0.3", "Zhang"}});
        ASSERT_EQ(order.size(), 3u);
        EXPECT_EQ(order[0], 2) << "another peer and name waits for neither";
    }
    {
        // Every further failure of the peer doubles its wait.
        TLoginGuard guard(Quick());
        EXPECT_EQ(guard.Check("10.0.0.1", "Wang", wrong), TLoginGuard::lvRefused);
        EXPECT_EQ(guard.Check("10.0.0.1", "Li", wrong), TLoginGuard::lvRefused);
        EXPECT_EQ(guard.Check("10.0.0.2", "Zhao", wrong), TLoginGuard::lvRefused);
        EXPECT_EQ(orderOf(guard, {{"10.0.0.1", "Zhang"}, {"10.0.0.2", "Sun"}}),
                  (std::vector<int>{1, 0}));
    }
}

// Parallel connections of one peer take turns: they cannot all try at once when the back-off
// ends, and those whose turn does not come in time are refused unchecked.
TEST(LoginGuard, OnePeersChecksTakeTurns) {
    TLoginGuard guard(Quick());
    EXPECT_EQ(guard.Check("10.0.0.1", "Wang", [] { return false; }), TLoginGuard::lvRefused);
    std::atomic<int> running = 0, highest = 0, ran = 0;
    auto wrong = [&] {
        int now = ++running;
        for (int seen = highest; seen < now && !highest.compare_exchange_weak(seen, now);) {
        }
        ++ran;
        std::this_thread::sleep_for(20ms);
        --running;
        return false;
    };
    std::vector<TLoginGuard::TVerdict> verdicts(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(
            [&, i] { verdicts[i] = guard.Check("10.0.0.1", "name" + std::to_string(i), wrong); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(highest, 1);
    const auto busy = std::count(verdicts.begin(), verdicts.end(), TLoginGuard::lvBusy);
    EXPECT_GE(busy, 1);
    EXPECT_EQ(ran + busy, 4);
}

// A name that fails too often from one peer is locked for that peer alone: another station
// still logs in with it, and nobody can keep it shut for everyone by guessing.
TEST(LoginGuard, ANameThatFailsTooOftenIsLockedForItsPeer) {
    TLoginGuardSettings settings = Quick();
    settings.LockTime = 3s;
    TLoginGuard guard(settings);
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
    EXPECT_EQ(guard.Check("a", "Wang", wrong), TLoginGuard::lvRefused);
    EXPECT_EQ(guard.Check("a", "Wang", wrong), TLoginGuard::lvLockedNow);
    EXPECT_EQ(checks, 3);
    // The right password is refused too, without a check, while the lock lasts.
    EXPECT_EQ(guard.Check("a", "Wang", right), TLoginGuard::lvLocked);
    EXPECT_EQ(checks, 3);
    const auto left = guard.LockLeft("a", "Wang");
    EXPECT_GT(left, 0ms);
    EXPECT_LE(left, 3s);
    EXPECT_EQ(guard.LockLeft("b", "Wang"), 0ms);
    const auto locks = guard.Locks();
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].Peer + "/" + locks[0].Name, "a/Wang");
    EXPECT_EQ(guard.Check("b", "Wang", right), TLoginGuard::lvAccepted);
    EXPECT_EQ(guard.Check("a", "Zhang", right), TLoginGuard::lvAccepted);
    EXPECT_EQ(guard.Check("a", "Wang", right), TLoginGuard::lvLocked) << "still locked for a";
    std::this_thread::sleep_for(guard.LockLeft("a", "Wang") + 10ms);
    EXPECT_EQ(guard.Check("a", "Wang", right), TLoginGuard::lvAccepted);
    EXPECT_TRUE(guard.Locks().empty());
    // A success clears the name's failures.
    EXPECT_EQ(guard.Check("a", "Wang", wrong), TLoginGuard::lvRefused);
    EXPECT_EQ(guard.Check("a", "Wang", wrong), TLoginGuard::lvRefused);
    EXPECT_EQ(guard.Check("a", "Wang", right), TLoginGuard::lvAccepted);
    EXPECT_EQ(guard.Check("a", "Wang", wrong), TLoginGuard::lvRefused);
}

// The server's own guard, configured by nothing: five failures in a row lock a name for
// fifteen minutes. Only the waits between tries are shortened here.
TEST(LoginGuard, ByDefaultFiveFailuresLockANameForFifteenMinutes) {
    const TLoginGuardSettings server = OperatorLoginGuard().Settings();
    TLoginGuardSettings settings = server;
    settings.FirstDelay = settings.MaxDelay = 1ms;
    TLoginGuard guard(settings);
    auto wrong = [] { return false; };
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(guard.Check("a", "Wang", wrong), TLoginGuard::lvRefused) << "failure " << i;
    EXPECT_EQ(guard.Check("a", "Wang", wrong), TLoginGuard::lvLockedNow);
    const auto left = guard.LockLeft("a", "Wang");
    EXPECT_GT(left, 15min - 5s);
    EXPECT_LE(left, 15min);
}

// The slots are the machine's: a check for each processor while their hashes' working memory
// stays within the memory given them (256 MiB unless set) and an eighth of the machine's.
TEST(LoginGuard, TheServersSlotsAreSizedFromTheProcessorsAndTheMemory) {
    EXPECT_EQ(TLoginGuardSettings{}.Slots, DefaultLoginCheckSlots());
    EXPECT_EQ(DefaultLoginCheckSlots(), LoginCheckSlotsWithin(256));
    const long long machine =
        static_cast<long long>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    const long long hash = static_cast<long long>(base::OperatorPasswordMemory());
    const long long processors = std::thread::hardware_concurrency();
    ASSERT_EQ(hash, 64LL << 20);
    const struct {
        int memoryMiB;
        long long held;  // checks whose hashes the memory holds
    } cases[] = {{1, 0}, {64, 1}, {127, 1}, {256, 4}, {1'000'000, machine / 8 / hash}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memoryMiB);
        EXPECT_EQ(LoginCheckSlotsWithin(c.memoryMiB),
                  std::max(1LL, std::min({processors, c.held, machine / 8 / hash})));
    }
}

}  // namespace
}  // namespace acctserver
