#pragma once

// The values of the user reports' own queries as the windows show and use them.

#include <string>

#include "platform/sqlserver/value.h"

namespace common {

// A value as text: char values without their trailing blanks, reals in their shortest form,
// NULL empty.
std::string ReportText(const sqlserver::Value& value);
// A value as a whole number (a text is read as one); 0 when it is none.
int ReportInt(const sqlserver::Value& value);

}  // namespace common
