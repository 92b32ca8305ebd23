/*
 * Turns a date picker's date into eight-digit text and sets a picker from such text, with the
 * session's business date standing in for a blank.
 */
#include "common/glpickerdates.h"

#include "common/session/glparams.h"
#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace common {

std::string GLPickerDateText(const vcl::TDateTimePicker& picker) {
    return base::DateToYmd(picker.Date());
}

bool SetPickerDateOrBusinessDate(vcl::TDateTimePicker& picker, const std::string& text) {
    const std::string date = base::Trim(text).empty() ? GLParams().BusinessDate : text;
    // Cut by position: 20240315 gives 2024, 03 and 15. Conversion stays outside the try so its
    // errors reach the caller.
    const base::TDateTime value =
        base::EncodeDate(base::StrToInt(date.substr(0, 4)), base::StrToInt(date.substr(4, 2)),
                         base::StrToInt(date.size() > 6 ? date.substr(6, 2) : ""));
    try {
        picker.SetDate(value);
    } catch (const base::Exception&) {
        // Outside the picker's range: it keeps its date.
    }
    return true;
}

}  // namespace common
