#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace acctserver {

// The memory that the password checks running at once hold by default, in MiB: four checks,
// which a small server spares during a burst of logins.
inline constexpr int DefaultLoginCheckMemoryMiB = 256;

// The password checks that run at once: one for each processor, as far as `memoryMiB` and an
// eighth of the machine's memory hold their hashes' working memory; one at least.
int LoginCheckSlotsWithin(int memoryMiB);
// The slots within the default memory.
int DefaultLoginCheckSlots();

struct TLoginGuardSettings {
    int Slots = DefaultLoginCheckSlots();  // password checks that run at once
    // A check that has waited this long for a slot is refused. Many operators logging in at
    // once queue for the slots (each check takes the processor for tens of milliseconds): the
    // wait leaves a check its turn within the listener's login timeout (30 s) rather than
    // refusing it early.
    std::chrono::milliseconds SlotWait = std::chrono::seconds(20);
    // The wait before the next try after a failure, doubled with every further failure of
    // the same peer or name up to MaxDelay.
    std::chrono::milliseconds FirstDelay = std::chrono::milliseconds(250);
    std::chrono::milliseconds MaxDelay = std::chrono::seconds(8);
    // Failures in a row of one name from one peer that lock the name for that peer, and for
    // how long.
    int LockFailures = 5;
    std::chrono::milliseconds LockTime = std::chrono::minutes(15);
};

// The gate of the operators' password checks. Each check hashes with tens of megabytes, and
// anyone who reaches the listener may ask for one, so the checks run in a pool of slots sized
// from the machine,
// one peer's checks run one after another, a peer or name that failed waits longer before
// each further try, and a name that failed too often in a row from one peer is locked for that
// peer for a while: its checks from there are refused without hashing, also with the right
// password. The lock holds for the peer that failed only, so that nobody can shut a name out
// from the other stations by guessing; a guesser gets LockFailures tries per LockTime from
// each address, each after a growing wait. A success clears the failures of its name and of
// the name from that peer. Safe from any thread.
class TLoginGuard {
public:
    enum TVerdict {
        lvAccepted,
        lvRefused,    // the check failed
        lvLockedNow,  // the check failed, and the name is locked for the peer from now on
        lvLocked,     // the name is locked for the peer; nothing was checked
        lvBusy,       // no turn or slot came in time; nothing was checked
    };
    // A lock in force: the peer it holds for, the name and the time left.
    struct TLock {
        std::string Peer, Name;
        std::chrono::milliseconds Left{};
    };

    explicit TLoginGuard(TLoginGuardSettings settings = {}) : settings_(settings) {}
    // New settings start afresh: the failures counted so far and the locks are forgotten.
    void SetSettings(TLoginGuardSettings settings);
    TLoginGuardSettings Settings() const;

    // Runs `check` (true when the password matches) for the name, asked from the peer, once
    // the peer's turn has come, the back-off allows it and a slot is free.
    TVerdict Check(const std::string& peer, const std::string& name,
                   const std::function<bool()>& check);
    // How long the name stays locked for the peer; zero when it is not.
    std::chrono::milliseconds LockLeft(const std::string& peer, const std::string& name) const;
    // The locks in force, by peer and name.
    std::vector<TLock> Locks() const;

private:
    using Clock = std::chrono::steady_clock;
    struct TFailures {
        int Count = 0;
        Clock::time_point NextTry{};
        Clock::time_point LockedUntil{};
        Clock::time_point Last{};
        int Users = 0;      // checks waiting for their turn or running; kept while any
        bool Busy = false;  // a check of the peer runs
    };
    using TPair = std::pair<std::string, std::string>;  // peer, name
    void Fail(TFailures& failures, Clock::time_point now);
    void Forget(Clock::time_point now);
    bool IsLocked(const TPair& pair, Clock::time_point now) const;
    // Waits for the peer's turn and its and the name's back-off; false when it did not come
    // by the deadline or the name became locked for the peer meanwhile (`locked`).
    bool AwaitTurn(std::unique_lock<std::mutex>& guard, TFailures& peer, const TPair& pair,
                   bool& locked);

    mutable std::mutex lock_;
    std::condition_variable slotFree_, turnFree_;
    TLoginGuardSettings settings_;
    int busy_ = 0;
    std::map<std::string, TFailures> peers_;
    std::map<std::string, TFailures> names_;
    std::map<TPair, TFailures> pairs_;
};

// The guard's settings from the server's: the slots (or, unset, the memory that sizes them),
// the failures that lock a name and for how long; each unset one keeps its default.
TLoginGuardSettings ConfiguredLoginGuardSettings();

// The guard of the server's operator logins, with the configured settings.
TLoginGuard& OperatorLoginGuard();

}  // namespace acctserver
