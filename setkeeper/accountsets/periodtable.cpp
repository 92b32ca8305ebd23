/*
 * Computes the accounting periods of a year, both from a start date and again after a user moves
 * one period's end. Each period is chained to its predecessor through NextPeriodEnd, and
 * FitToYearEnd then overrides the last ones so that the table closes on the year end.
 */
#include "setkeeper/accountsets/periodtable.h"

#include "platform/base/datetime.h"

namespace setkeeper {

namespace {

base::TDateTime YearEnd(base::TDateTime start) {
    int year = 0, month = 0, day = 0;
    base::DecodeDate(start, year, month, day);
    // A start in January or February can only meet its own year's 29 February, a later start only
    // the next year's: 1 March 2023 plus 365 days is 29 February 2024.
    bool holdsLeapDay = month < 3 ? base::IsLeapYear(year) : base::IsLeapYear(year + 1);
    return start + (holdsLeapDay ? 365 : 364);
}

// Rule 4: the last periods end on the year end.
void FitToYearEnd(std::vector<AccountingPeriod>& periods, base::TDateTime yearEnd,
                  std::size_t from) {
    std::size_t count = periods.size();
    // Indexes below `from` keep their dates; a table of another length is not fitted.
    if (count == 13) {
        if (from <= 11) periods[11].end = yearEnd - 1;
        if (from <= 12) periods[12].start = periods[12].end = yearEnd;
    } else if (count == 12 && from <= 11) {
        periods[11].end = yearEnd;
    }
}

}  // namespace

base::TDateTime NextPeriodEnd(base::TDateTime previousEnd) {
    int year = 0, month = 0, day = 0;
    base::DecodeDate(previousEnd, year, month, day);
    bool wasMonthEnd = day == base::DaysInMonth(year, month);
    if (++month > 12) {
        month = 1;
        ++year;
    }
    int days = base::DaysInMonth(year, month);
    // 30 April, a month end, gives 31 May; 15 January gives 15 February; 30 January gives the last
    // day of February.
    return base::EncodeDate(year, month, !wasMonthEnd && day < days ? day : days);
}

std::vector<AccountingPeriod> BuildPeriodTable(base::TDateTime start, int periodCount) {
    std::vector<AccountingPeriod> periods;
    AccountingPeriod first{1, start, start + base::DaysInMonth(start) - 1};
    periods.push_back(first);
    for (int n = 2; n <= periodCount; ++n) {
        const AccountingPeriod& previous = periods.back();
        // The new period is complete before push_back may move the storage, after which `previous`
        // must not be read.
        periods.push_back({n, previous.end + 1, NextPeriodEnd(previous.end)});
    }
    FitToYearEnd(periods, YearEnd(start), 0);
    return periods;
}

void RecomputeAfterEdit(std::vector<AccountingPeriod>& periods, std::size_t edited) {
    for (std::size_t i = edited + 1; i < periods.size(); ++i) {
        periods[i].start = periods[i - 1].end + 1;
        periods[i].end = NextPeriodEnd(periods[i - 1].end);
    }
    // Passing edited + 1 protects the date the user typed: with 13 periods and index 11 edited,
    // only period 13 is fitted.
    if (!periods.empty()) FitToYearEnd(periods, YearEnd(periods.front().start), edited + 1);
}

}  // namespace setkeeper
