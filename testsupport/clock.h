#pragma once

#include "platform/base/clock.h"

namespace testsupport {

// Fixes the suite's clock for the life of the object.
class FixedClock {
public:
    explicit FixedClock(base::TDateTime now) { base::SetClockForTesting(now); }
    ~FixedClock() { base::SetClockForTesting(std::nullopt); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    void Set(base::TDateTime now) { base::SetClockForTesting(now); }
};

}  // namespace testsupport
