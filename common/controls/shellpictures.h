#pragma once

// The pictures of the two desks' windows, drawn here in place of the programs' resources: the
// logo of the status bar ("TAVO", 32 by 32, on white, the colour meant to be transparent), the
// tile of the frame's client area when no picture file is chosen ("TILE", 128 by 128) and the
// wallpaper of the tool bars ("BACKGROUND", 32 by 32).

#include <string>

#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"

namespace common {

// Replaces the bitmap by the named picture: "TAVO", "TILE" or "BACKGROUND". Raises
// vcl::EResNotFound for any other name.
void LoadShellBitmap(vcl::TBitmap& bitmap, const std::string& name);

// Tiles the frame's client area with the picture of the file when it names one that loads,
// else with the built-in tile. Returns whether the file's picture is the one tiled.
bool TileFrameBackground(vcl::TCustomForm& frame, const std::string& fileName);

// The first panel of a desk's status bar: the logo stretched into a box 24 pixels wide, 2
// pixels from the panel's left edge, then the account set's name 5 pixels right of the box
// and 2 pixels below the panel's top, on a clear brush.
void DrawLogoPanel(vcl::TCanvas& canvas, const vcl::TRect& panel, const vcl::TBitmap& logo,
                   const std::string& accountSetName);

}  // namespace common
