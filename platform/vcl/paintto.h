#pragma once

// Draws what a control shows into a bitmap, as the class library's PaintTo: the control
// paints itself (and its children) through its own painting, whether or not it is on screen.

#include "platform/vcl/controls.h"

namespace vcl {

// The bitmap takes the control's size. Without children only the control's own painting
// is drawn.
void PaintTo(TControl& control, TBitmap& bitmap, bool withChildren = true);

}  // namespace vcl
