#include "platform/sqlserver/exec/definitioncheck.h"

#include <time.h>

namespace sqlserver {

namespace {

// The moment is long next to a clock of a few milliseconds' grain, which is read much faster
// than the exact one: a data statement asks it every time it runs.
constexpr std::chrono::milliseconds kMoment{200};

std::chrono::nanoseconds CoarseNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

}  // namespace

bool DefinitionCheck::Due(long changes) {
    const std::chrono::nanoseconds now = CoarseNow();
    if (changes == changes_ && now - checked_ < kMoment) return false;
    changes_ = changes;
    checked_ = now;
    return true;
}

}  // namespace sqlserver
