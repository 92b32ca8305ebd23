#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/menus.h"

namespace testsupport {

// A picture a window test takes for people to look at, with the file name given: kept in the
// folder that TAVO_SCREENSHOTS names; without it the control is still grabbed (its painting
// runs) into a folder of the test's own, removed at once. Nothing is left under a fixed name in
// the machine's temporary folder. A picture that a test compares is grabbed by the test itself.
void KeepPicture(vcl::TControl& control, const std::string& fileName);

// The items under a menu's root, one a line indented by depth: name, caption, short cut, group,
// help context and what is off, hidden or checked; kept, as KeepPicture keeps a picture, in the
// folder that TAVO_SCREENSHOTS names, and written nowhere without it.
void KeepMenuListing(const vcl::TMenuItem& root, const std::string& fileName);

// A grab of a control for a test to compare: its size and its pixels (0xAARRGGBB, row by row).
struct Picture {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
    // The pixels darker than a window's light face: text and lines drawn on it.
    int InkedPixels() const;
};
// Grabs the control (kept too, as KeepPicture keeps it, when `fileName` is given).
Picture GrabPicture(vcl::TControl& control, const std::string& fileName = {});

}  // namespace testsupport
