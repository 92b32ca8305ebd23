#pragma once

// The small pictures the programs took from their resources by name, drawn here: the load
// button's three dots ("3DOT", also "DOT3"), the detail button ("DETAIL"), the sort marks
// ("ASC", "DESC", 12 by 10), the check-box tick and cross ("YES" 19 by 16, "NO" 19 by 17)
// and the data grid's record indicator ("THDBGARROW", "THDBEDIT", "THDBINSERT",
// "THDBMULTIDOT", "THDBMULTIARROW"). Each is drawn on white, the colour meant to be
// transparent.

#include <string>

#include "platform/vcl/graphics.h"

namespace vcl {

// A resource name the program does not have.
class EResNotFound : public base::Exception {
    using Exception::Exception;
};

// Replaces the bitmap by the named picture; raises EResNotFound "Resource NAME not found".
void LoadResourceBitmap(TBitmap& bitmap, const std::string& name);

}  // namespace vcl
