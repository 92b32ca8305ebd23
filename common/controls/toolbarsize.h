#pragma once

namespace vcl {
class TComponent;
class TSpeedBar;
class TWinControl;
}  // namespace vcl

namespace common {

// Switches a speed bar between buttons of 40 x 38 in a bar 44 thick and buttons of 23 x 22 in
// a bar 26 thick (Tag 0 large, 1 small), placing the visible buttons again.
void ToggleToolBarSize(vcl::TSpeedBar& bar);
// The tool bars' wallpaper, the picture "BACKGROUND" (shellpictures.h), tiled over the bar.
void SetToolBarWallpaper(vcl::TSpeedBar& bar);
// A speed bar on top of the form, 44 thick, with captioned buttons `buttonWidth` wide and 38
// high, on the wallpaper; a double click switches the button size as above.
vcl::TSpeedBar* NewSpeedBar(vcl::TWinControl* form, const char* name, int buttonWidth = 40);
// The same bar on `parent` (a page or panel of the window), owned by `owner` with its buttons,
// so the window finds them by name.
vcl::TSpeedBar* NewSpeedBar(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                            int buttonWidth = 40);

}  // namespace common
