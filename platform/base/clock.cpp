/*
 * Supplies the current local date and time as a day count with a time-of-day fraction. Now()
 * returns the value a test has fixed, read under the mutex, and otherwise builds one from the
 * system clock. Date() floors whatever Now() gives, so fixing the clock fixes both.
 */
#include "platform/base/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace base {
namespace {

std::mutex clockMutex;
std::optional<TDateTime> fixedNow;

TDateTime SystemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // Days from 1899-12-30 to the local date, by the civil calendar.
    int y = local.tm_year + 1900, m = local.tm_mon + 1, d = local.tm_mday;
    y -= m <= 2;
    int era = (y >= 0 ? y : y - 399) / 400;
    int yoe = y - era * 400;
    int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // 2000-01-01 counts in the March-based year 1999 as day 306: doe is 146037, daysSince1970
    // 10957 and days 36526.
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    long daysSince1970 = static_cast<long>(era) * 146097 + doe - 719468;
    double days = static_cast<double>(daysSince1970 + 25569);
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0;
    return days + seconds / 86400.0;
}

}  // namespace

TDateTime Now() {
    {
        std::lock_guard lock(clockMutex);
        if (fixedNow) return *fixedNow;
    }
    return SystemNow();
}

TDateTime Date() { return std::floor(Now()); }

void SetClockForTesting(std::optional<TDateTime> now) {
    std::lock_guard lock(clockMutex);
    fixedNow = now;
}

}  // namespace base
