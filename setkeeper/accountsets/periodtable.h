#pragma once

#include <string>
#include <vector>

#include "platform/base/clock.h"

namespace setkeeper {

// One accounting period of a year: its number (from 1) and its first and last day.
struct AccountingPeriod {
    int number = 0;
    base::TDateTime start = 0;
    base::TDateTime end = 0;
};

// The periods of an accounting year that starts on `start`, 12 or 13 of them. The year ends
// 365 days after the start when the twelve months from it hold a 29 February, else 364 days
// after. Period 1 lasts as many days as the start's month has; each further period starts
// the day after its predecessor ends and ends by NextPeriodEnd. With 12 periods the last ends on
// the year end; with 13, period 12 ends the day before the year end and period 13 is the year end
// alone.
std::vector<AccountingPeriod> BuildPeriodTable(base::TDateTime start, int periodCount);

// The end of the period after one that ended on `previousEnd`: the last day of the next month
// when the previous end was the last day of its month; else the same day of the next month,
// or that month's last day when it is shorter.
base::TDateTime NextPeriodEnd(base::TDateTime previousEnd);

// The periods that follow an edited end date: every period after `edited` (an index into
// `periods`) starts on the day after its predecessor's end and ends by NextPeriodEnd, and the
// periods after the edited one that BuildPeriodTable fits to the year end are fitted again.
void RecomputeAfterEdit(std::vector<AccountingPeriod>& periods, std::size_t edited);

}  // namespace setkeeper
