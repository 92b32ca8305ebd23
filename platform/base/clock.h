#pragma once

#include <optional>

namespace base {

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

// The current date and time. Everything in the suite that asks for "today" goes through here,
// so that tests can fix the clock.
TDateTime Now();
TDateTime Date();  // Now() without the time of day

// Fixes Now() to a value, or with nullopt returns it to the system clock.
void SetClockForTesting(std::optional<TDateTime> now);

}  // namespace base
