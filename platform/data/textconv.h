#pragma once

#include <string>
#include <string_view>

#include "platform/base/currency.h"

// Small text helpers the data sets share.
namespace data::textconv {

// A double as a Currency (rounded half to even at the fourth decimal); false when it is out
// of the range or not a number.
bool TryFloatToCurrency(double value, base::Currency& result);

// ASCII letters compared without regard to case, as field and index names are.
bool SameText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view text);
// Without the blanks and control characters at both ends.
std::string Trim(std::string_view text);

}  // namespace data::textconv
