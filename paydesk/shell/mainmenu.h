#pragma once

#include <vector>

namespace paydesk {

// One entry of the main window's command tree: its depth (0 for a menu of the bar), design
// name, caption, the opener its command runs (none for a submenu or a command of the window
// itself), the key the command hands to its opener, its shortcut ("F3", "Ctrl+Alt+X"), its
// help context, and whether the window hides or disables it when it is created.
struct TMenuEntry {
    int Depth;
    const char* Name;
    const char* Caption;
    const char* Opener = nullptr;
    const char* Key = nullptr;
    const char* ShortCut = nullptr;
    int HelpContext = 0;
    bool Hidden = false;
    bool Disabled = false;
};

const std::vector<TMenuEntry>& MainMenuEntries();

}  // namespace paydesk
