#pragma once

#include <vector>

namespace assetdesk {

// One entry of the main window's command tree: its depth (0 for a menu of the bar), design
// name, caption, the opener its command runs (none for a submenu or a command of the window
// itself) and the key the command hands to its opener (a report key or a page number).
struct TMenuEntry {
    int Depth;
    const char* Name;
    const char* Caption;
    const char* Opener;
    const char* Key = nullptr;
};

const std::vector<TMenuEntry>& MainMenuEntries();

}  // namespace assetdesk
