#pragma once

// Small text helpers of the voucher code.

#include <string>
#include <string_view>

#include "platform/base/strutils.h"

namespace common {

// The text without blanks and control characters at either end, as a string.
inline std::string Trimmed(std::string_view text) { return std::string(base::Trim(text)); }

}  // namespace common
