#pragma once

// The first field of a window or of a part of it: where the focus goes when a dialog opens
// and when an entry starts.

#include "platform/vcl/controls.h"

namespace vcl {

// The first control below `container` in tab order that takes the focus from the keyboard
// and is no button; with `after`, the first one past that control. nullptr when there is
// none.
TWinControl* FirstField(const TWinControl& container, const TWinControl* after = nullptr);

// Puts the focus in that field; false, with the focus where it was, when there is none.
bool FocusFirstField(TWinControl& container, const TWinControl* after = nullptr);

// Whether Return in this control moves the focus on when its form asks for it: a field that
// takes the key for itself (a memo with returns) or a button keeps it.
bool ReturnMovesOn(const TWinControl& control);

}  // namespace vcl
