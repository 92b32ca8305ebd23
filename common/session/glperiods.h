#pragma once

#include <string>

namespace vcl {
class TDateTimePicker;
}

namespace common {

// Accounting periods of PubKjqj and the date texts (yyyymmdd) of the general-ledger forms. A
// period text is the year followed by the period number in two digits.

// The start and end dates of a period, 16 characters; empty when the period does not exist.
std::string PeriodBounds(const std::string& year, int number);
// The period that holds the date (both bounds inclusive); empty when none does.
std::string GLPeriodOfDate(const std::string& date);
// -1 for no such period, 10 for a closed one, else the period's state of use.
int PeriodState(const std::string& period);

// The picker's date as yyyymmdd.
std::string GLPickerDateText(const vcl::TDateTimePicker& picker);
// Gives the picker the date of the text, or the business date for a blank text; a date outside
// the picker's range leaves it as it was. Raises EConvertError for a text that is no date.
bool SetPickerDateOrBusinessDate(vcl::TDateTimePicker& picker, const std::string& text);
std::string TodayText();

}  // namespace common
