/*
 * Decides when a password check may run and what its outcome costs the next one. Check tests for a
 * lock, waits in AwaitTurn for the peer's turn and the back-off, takes a slot, and runs the
 * callback with the mutex released. The outcome then either erases failure entries or lengthens
 * the next wait and perhaps sets a lock. One mutex covers the three tables, and two condition
 * variables wake the waiters for turns and for slots. Threads keep references to peer entries
 * across their waits, so an entry with Users above zero must not be erased.
 */
#include "acctserver/loginguard.h"

#include <unistd.h>

#include <algorithm>
#include <thread>

#include "acctserver/serversettings.h"
#include "platform/base/passwordhash.h"

namespace acctserver {

namespace {

// Entries kept at most in each table; beyond that the oldest unlocked ones go, so that many
// names or peers cannot grow the tables without end.
constexpr std::size_t MaxEntries = 4096;

template <class Table>
void Restart(Table& table) {
    // An entry a check holds stays, with nothing counted.
    std::erase_if(table, [](const auto& entry) { return entry.second.Users == 0; });
    for (auto& [key, failures] : table) {
        // Users and Busy belong to checks still under way, which will count them down in endTurn,
        // so they outlive the reset.
        const int users = failures.Users;
        const bool busy = failures.Busy;
        failures = {};
        failures.Users = users;
        failures.Busy = busy;
    }
}

// Drops idle, unlocked entries whose last failure is older than lockTime, then, while the table is
// still too large, the one with the oldest Last, scanning the whole table for each.
template <class Table, class Time, class Duration>
void ForgetIn(Table& table, Time now, Duration lockTime) {
    std::erase_if(table, [&](const auto& entry) {
        const auto& f = entry.second;
        return f.Users == 0 && f.LockedUntil <= now && now - f.Last > lockTime;
    });
    while (table.size() > MaxEntries) {
        auto oldest = table.end();
        for (auto it = table.begin(); it != table.end(); ++it)
            if (it->second.Users == 0 && it->second.LockedUntil <= now &&
                (oldest == table.end() || it->second.Last < oldest->second.Last))
                oldest = it;
        // What is left is in use or locked, so the table stays over the limit rather than lose a
        // lock.
        if (oldest == table.end()) break;
        table.erase(oldest);
    }
}

}  // namespace

// Takes the smaller of the processor count and the number of hashes that fit the memory. If a hash
// took 64 MiB, 256 MiB on a machine with 8 processors and 16 GiB would give min(8, 4) = 4.
int LoginCheckSlotsWithin(int memoryMiB) {
    const long long processors = std::max(1u, std::thread::hardware_concurrency());
    const long long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // When sysconf cannot tell a value, the machine counts as 0 bytes and the result falls to one
    // slot.
    const long long machine = pages > 0 && pageSize > 0 ? pages * pageSize : 0;
    const long long memory = std::min(machine / 8, static_cast<long long>(memoryMiB) << 20);
    const long long held =
        memory / static_cast<long long>(std::max<std::size_t>(1, base::OperatorPasswordMemory()));
    return static_cast<int>(std::max(1LL, std::min(processors, held)));
}

int DefaultLoginCheckSlots() { return LoginCheckSlotsWithin(DefaultLoginCheckMemoryMiB); }

void TLoginGuard::SetSettings(TLoginGuardSettings settings) {
    std::lock_guard guard(lock_);
    settings_ = settings;
    Restart(peers_);
    Restart(names_);
    Restart(pairs_);
    // Both kinds of waiters wake to test again, since the slot count may have grown and the
    // back-offs are gone.
    slotFree_.notify_all();
    turnFree_.notify_all();
}

TLoginGuardSettings TLoginGuard::Settings() const {
    std::lock_guard guard(lock_);
    return settings_;
}

void TLoginGuard::Fail(TFailures& failures, Clock::time_point now) {
    ++failures.Count;
    failures.Last = now;
    auto delay = settings_.FirstDelay;
    // With 250 ms and 8 s the waits are 250, 500, 1000 and so on up to 8000 ms at the sixth
    // failure. Stopping at MaxDelay also keeps a large Count from overflowing the delay.
    for (int i = 1; i < failures.Count && delay < settings_.MaxDelay; ++i) delay *= 2;
    failures.NextTry = now + std::min(delay, settings_.MaxDelay);
}

void TLoginGuard::Forget(Clock::time_point now) {
    ForgetIn(peers_, now, settings_.LockTime);
    ForgetIn(names_, now, settings_.LockTime);
    ForgetIn(pairs_, now, settings_.LockTime);
}

bool TLoginGuard::IsLocked(const TPair& pair, Clock::time_point now) const {
    auto it = pairs_.find(pair);
    return it != pairs_.end() && it->second.LockedUntil > now;
}

bool TLoginGuard::AwaitTurn(std::unique_lock<std::mutex>& guard, TFailures& peer,
                            const TPair& pair, bool& locked) {
    // The deadline is fixed on entry, so repeated wake-ups cannot stretch the wait.
    const Clock::time_point deadline = Clock::now() + settings_.MaxDelay + settings_.SlotWait;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (IsLocked(pair, now)) {
            locked = true;
            return false;
        }
        Clock::time_point next = peer.NextTry;
        // The name is looked up again on each pass, because a successful check may erase its entry
        // while this thread waits.
        if (auto it = names_.find(pair.second); it != names_.end())
            next = std::max(next, it->second.NextTry);
        if (!peer.Busy && next <= now) return true;
        if (now >= deadline) return false;
        // The end of a running check is signalled through turnFree_, but nothing signals the end
        // of a back-off, so that wait has to be timed.
        turnFree_.wait_until(guard, peer.Busy ? deadline : std::min(next, deadline));
    }
}

TLoginGuard::TVerdict TLoginGuard::Check(const std::string& peer, const std::string& name,
                                         const std::function<bool()>& check) {
    std::unique_lock guard(lock_);
    Clock::time_point now = Clock::now();
    if (peers_.size() > MaxEntries || names_.size() > MaxEntries || pairs_.size() > MaxEntries)
        Forget(now);
    const TPair pair{peer, name};
    if (IsLocked(pair, now)) return lvLocked;

    // The peer's checks take turns: parallel connections of one peer wait for each other and
    // for the back-off that each failure sets, instead of all trying at once.
    TFailures& turn = peers_[peer];
    // Counting this thread before it waits pins the entry, so the reference `turn` stays valid
    // while the mutex is released.
    ++turn.Users;
    bool locked = false;
    if (!AwaitTurn(guard, turn, pair, locked)) {
        --turn.Users;
        return locked ? lvLocked : lvBusy;
    }
    // The turn is taken before the slot, so one peer occupies at most one slot however many
    // connections it opens.
    turn.Busy = true;
    auto endTurn = [&] {
        turn.Busy = false;
        --turn.Users;
        turnFree_.notify_all();
    };
    if (!slotFree_.wait_for(guard, settings_.SlotWait, [&] { return busy_ < settings_.Slots; })) {
        endTurn();
        return lvBusy;
    }
    ++busy_;
    // The hash runs without the mutex; otherwise the checks would run one at a time whatever the
    // number of slots.
    guard.unlock();
    bool matched = false;
    try {
        matched = check();
    } catch (...) {
        // An exception gives back the slot and the turn and counts as no failure.
        guard.lock();
        --busy_;
        slotFree_.notify_one();
        endTurn();
        throw;
    }
    guard.lock();
    --busy_;
    slotFree_.notify_one();

    // The time is read again so that back-off and lock run from the end of the check, not from the
    // call's arrival.
    now = Clock::now();
    if (matched) {
        // The peer's own entry keeps its count, so one good login does not end the back-off for
        // other names tried from that address.
        names_.erase(name);
        pairs_.erase(pair);
        endTurn();
        return lvAccepted;
    }
    Fail(turn, now);
    Fail(names_[name], now);
    TFailures& failures = pairs_[pair];
    ++failures.Count;
    failures.Last = now;
    endTurn();
    if (failures.Count < settings_.LockFailures) return lvRefused;
    // With five allowed failures the fifth sets the lock. The count starts over, so the name has
    // its full number of tries once the lock ends.
    failures.Count = 0;
    failures.LockedUntil = now + settings_.LockTime;
    return lvLockedNow;
}

std::chrono::milliseconds TLoginGuard::LockLeft(const std::string& peer,
                                                const std::string& name) const {
    std::lock_guard guard(lock_);
    auto it = pairs_.find(TPair{peer, name});
    const Clock::time_point now = Clock::now();
    if (it == pairs_.end() || it->second.LockedUntil <= now) return {};
    // Rounding up keeps a lock with less than a millisecond left from reading as zero, which means
    // unlocked.
    return std::chrono::ceil<std::chrono::milliseconds>(it->second.LockedUntil - now);
}

std::vector<TLoginGuard::TLock> TLoginGuard::Locks() const {
    std::lock_guard guard(lock_);
    const Clock::time_point now = Clock::now();
    std::vector<TLock> locks;
    for (const auto& [pair, failures] : pairs_)
        if (failures.LockedUntil > now)
            locks.push_back({pair.first, pair.second,
                             std::chrono::ceil<std::chrono::milliseconds>(failures.LockedUntil -
                                                                          now)});
    return locks;
}

TLoginGuardSettings ConfiguredLoginGuardSettings() {
    TLoginGuardSettings settings;
    settings.Slots = ConfiguredNumber(
        SettingLoginCheckSlots,
        LoginCheckSlotsWithin(ConfiguredNumber(SettingLoginCheckMemory, DefaultLoginCheckMemoryMiB)));
    settings.LockFailures = ConfiguredNumber(SettingLoginLockFailures, settings.LockFailures);
    settings.LockTime = std::chrono::seconds(ConfiguredNumber(
        SettingLoginLockTime,
        static_cast<int>(
            std::chrono::duration_cast<std::chrono::seconds>(settings.LockTime).count())));
    return settings;
}

TLoginGuard& OperatorLoginGuard() {
    // The settings are read at the first call only; later changes have to go through SetSettings.
    static TLoginGuard guard(ConfiguredLoginGuardSettings());
    return guard;
}

}  // namespace acctserver
