#pragma once

#include "platform/base/currency.h"

// Conversions the data sets share.
namespace data::textconv {

// A double as a Currency (rounded half to even at the fourth decimal); false when it is out
// of the range or not a number.
bool TryFloatToCurrency(double value, base::Currency& result);

}  // namespace data::textconv
