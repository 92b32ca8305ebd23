#include "acctserver/loginguard.h"

#include <algorithm>
#include <thread>

#include "acctserver/serversettings.h"

namespace acctserver {

namespace {

using Clock = std::chrono::steady_clock;

// Entries kept at most; beyond that the oldest unlocked ones go, so that many names or peers
// cannot grow the tables without end.
constexpr std::size_t MaxEntries = 4096;

}  // namespace

void TLoginGuard::SetSettings(TLoginGuardSettings settings) {
    std::lock_guard guard(lock_);
    settings_ = settings;
    peers_.clear();
    names_.clear();
    slotFree_.notify_all();
}

TLoginGuardSettings TLoginGuard::Settings() const {
    std::lock_guard guard(lock_);
    return settings_;
}

void TLoginGuard::Fail(TFailures& failures, Clock::time_point now) {
    ++failures.Count;
    failures.Last = now;
    auto delay = settings_.FirstDelay;
    for (int i = 1; i < failures.Count && delay < settings_.MaxDelay; ++i) delay *= 2;
    failures.NextTry = now + std::min(delay, settings_.MaxDelay);
}

void TLoginGuard::Forget(Clock::time_point now) {
    for (auto* table : {&peers_, &names_}) {
        std::erase_if(*table, [&](const auto& entry) {
            const TFailures& f = entry.second;
            return f.LockedUntil <= now && now - f.Last > settings_.LockTime;
        });
        while (table->size() > MaxEntries) {
            auto oldest = table->end();
            for (auto it = table->begin(); it != table->end(); ++it)
                if (it->second.LockedUntil <= now &&
                    (oldest == table->end() || it->second.Last < oldest->second.Last))
                    oldest = it;
            if (oldest == table->end()) break;
            table->erase(oldest);
        }
    }
}

TLoginGuard::TVerdict TLoginGuard::Check(const std::string& peer, const std::string& name,
                                         const std::function<bool()>& check) {
    std::unique_lock guard(lock_);
    Clock::time_point now = Clock::now();
    if (peers_.size() + names_.size() > MaxEntries) Forget(now);
    if (auto it = names_.find(name); it != names_.end() && it->second.LockedUntil > now)
        return lvLocked;

    Clock::time_point nextTry{};
    if (auto it = peers_.find(peer); it != peers_.end()) nextTry = it->second.NextTry;
    if (auto it = names_.find(name); it != names_.end())
        nextTry = std::max(nextTry, it->second.NextTry);
    if (nextTry > now) {
        const Clock::time_point until = std::min(nextTry, now + settings_.MaxDelay);
        guard.unlock();
        std::this_thread::sleep_until(until);
        guard.lock();
        if (auto it = names_.find(name);
            it != names_.end() && it->second.LockedUntil > Clock::now())
            return lvLocked;
    }

    if (!slotFree_.wait_for(guard, settings_.SlotWait, [&] { return busy_ < settings_.Slots; }))
        return lvBusy;
    ++busy_;
    guard.unlock();
    bool matched = false;
    try {
        matched = check();
    } catch (...) {
        guard.lock();
        --busy_;
        slotFree_.notify_one();
        throw;
    }
    guard.lock();
    --busy_;
    slotFree_.notify_one();

    now = Clock::now();
    if (matched) {
        names_.erase(name);
        return lvAccepted;
    }
    Fail(peers_[peer], now);
    TFailures& failures = names_[name];
    Fail(failures, now);
    if (failures.Count < settings_.LockFailures) return lvRefused;
    failures.Count = 0;
    failures.LockedUntil = now + settings_.LockTime;
    return lvLockedNow;
}

TLoginGuard& OperatorLoginGuard() {
    static TLoginGuard guard([] {
        TLoginGuardSettings settings;
        settings.Slots = ConfiguredNumber(SettingLoginCheckSlots, settings.Slots);
        settings.LockFailures = ConfiguredNumber(SettingLoginLockFailures, settings.LockFailures);
        settings.LockTime = std::chrono::seconds(ConfiguredNumber(
            SettingLoginLockTime,
            static_cast<int>(
                std::chrono::duration_cast<std::chrono::seconds>(settings.LockTime).count())));
        return settings;
    }());
    return guard;
}

}  // namespace acctserver
