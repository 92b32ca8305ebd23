#pragma once

namespace vcl {
class TSpeedBar;
}

namespace common {

// Switches a speed bar between buttons of 40 x 38 in a bar 44 thick and buttons of 23 x 22 in
// a bar 26 thick (Tag 0 large, 1 small), placing the visible buttons again.
void ToggleToolBarSize(vcl::TSpeedBar& bar);

}  // namespace common
