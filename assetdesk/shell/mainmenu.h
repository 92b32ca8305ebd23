#pragma once

#include <vector>

namespace assetdesk {

// One entry of the main window's command tree: its depth (0 for a menu of the bar), design
// name, caption and the opener its command runs (none for a submenu or a command of the
// window itself).
struct TMenuEntry {
    int Depth;
    const char* Name;
    const char* Caption;
    const char* Opener;
};

const std::vector<TMenuEntry>& MainMenuEntries();

}  // namespace assetdesk
