#pragma once

#include <string>

#include "platform/vcl/datetimepicker.h"

namespace common {

// The date texts (yyyymmdd) of the general-ledger forms' date pickers.

// The picker's date as yyyymmdd.
std::string GLPickerDateText(const vcl::TDateTimePicker& picker);
// Gives the picker the date of the text, or the business date for a blank text; a date outside
// the picker's range leaves it as it was. Raises EConvertError for a text that is no date.
bool SetPickerDateOrBusinessDate(vcl::TDateTimePicker& picker, const std::string& text);

}  // namespace common
