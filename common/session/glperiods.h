#pragma once

#include <string>

namespace common {

// Accounting periods of PubKjqj and the date texts (yyyymmdd) of the general-ledger forms (the
// pickers' are glpickerdates.h). A period text is the year followed by the period number in two
// digits.

// The start and end dates of a period, 16 characters; empty when the period does not exist.
std::string PeriodBounds(const std::string& year, int number);
// The period that holds the date (both bounds inclusive); empty when none does.
std::string GLPeriodOfDate(const std::string& date);
// -1 for no such period, 10 for a closed one, else the period's state of use.
int PeriodState(const std::string& period);

std::string TodayText();

}  // namespace common
