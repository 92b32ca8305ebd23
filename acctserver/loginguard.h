#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace acctserver {

struct TLoginGuardSettings {
    int Slots = 4;  // password checks that run at once
    // A check that has waited this long for a slot is refused.
    std::chrono::milliseconds SlotWait = std::chrono::seconds(5);
    // The wait before the next try after a failure, doubled with every further failure of
    // the same peer or name up to MaxDelay.
    std::chrono::milliseconds FirstDelay = std::chrono::milliseconds(250);
    std::chrono::milliseconds MaxDelay = std::chrono::seconds(8);
    // Failures of one name in a row that lock it, and for how long.
    int LockFailures = 5;
    std::chrono::milliseconds LockTime = std::chrono::minutes(15);
};

// The gate of the operators' password checks. Each check hashes with tens of megabytes, and
// anyone who reaches the listener may ask for one, so the checks run in a small fixed pool,
// a peer or name that failed waits longer before each further try, and a name that failed
// too often in a row is locked for a while: its checks are refused without hashing, also
// with the right password. A success clears the failures of its name. Safe from any thread.
class TLoginGuard {
public:
    enum TVerdict {
        lvAccepted,
        lvRefused,    // the check failed
        lvLockedNow,  // the check failed, and the name is locked from now on
        lvLocked,     // the name is locked; nothing was checked
        lvBusy,       // no slot came free in time; nothing was checked
    };

    explicit TLoginGuard(TLoginGuardSettings settings = {}) : settings_(settings) {}
    // New settings start afresh: the failures counted so far and the locks are forgotten.
    void SetSettings(TLoginGuardSettings settings);
    TLoginGuardSettings Settings() const;

    // Runs `check` (true when the password matches) for the name, asked from the peer, once
    // the back-off allows it and a slot is free.
    TVerdict Check(const std::string& peer, const std::string& name,
                   const std::function<bool()>& check);

private:
    struct TFailures {
        int Count = 0;
        std::chrono::steady_clock::time_point NextTry{};
        std::chrono::steady_clock::time_point LockedUntil{};
        std::chrono::steady_clock::time_point Last{};
    };
    void Fail(TFailures& failures, std::chrono::steady_clock::time_point now);
    void Forget(std::chrono::steady_clock::time_point now);

    mutable std::mutex lock_;
    std::condition_variable slotFree_;
    TLoginGuardSettings settings_;
    int busy_ = 0;
    std::map<std::string, TFailures> peers_;
    std::map<std::string, TFailures> names_;
};

// The guard of the server's operator logins.
TLoginGuard& OperatorLoginGuard();

}  // namespace acctserver
