#pragma once

// Small text helpers of the voucher code.

#include <string>
#include <string_view>

#include "platform/base/strutils.h"

namespace common {

using base::Trimmed;

}  // namespace common

namespace common {

// Message numbers of the general kinds (AOther_JG, AOther_XW, AOther_CW, AOther_YB).
inline constexpr int WarningMessage = 0;
inline constexpr int QuestionMessage = 1;
inline constexpr int ErrorMessage = 2;
inline constexpr int InformationMessage = 3;

}  // namespace common
