#pragma once

// The values of the user reports' own queries as numbers; their texts are the display rule of
// platform/bde/valuetext.h.

#include <string>

#include "platform/sqlserver/value.h"

namespace common {

// A value as a whole number (a text is read as one); 0 when it is none.
int ReportInt(const sqlserver::Value& value);

}  // namespace common
