#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/controls/commandbars.h"

namespace common {

// Runs a command's opener: its name, the function its caption names, its key.
using TRunOpener = std::function<void(const std::string& opener, const std::string& function,
                                      const std::string& key)>;

// A main window's menu built from its table, row by row, through the one command builder
// (`commandbars.h`): an item of depth 0 goes under the menu bar's root, one of depth n under
// the last item of depth n - 1; an item with an opener is plugged into a command of its own,
// "Command" and the item's name, that runs the opener with the function its caption names
// (`MenuFunctionName`) and its key.
class TMenuTable {
public:
    TMenuTable(vcl::TComponent* owner, vcl::TMenuItem* root, TRunOpener run);

    // `dress` sets what the client's table adds to the new item once it is placed (its group,
    // short cut, help, state); a state set there is the item's own, so that a click on an item
    // shown off still runs its opener, as a script or a test may click it.
    vcl::TMenuItem* Add(int depth, const char* name, const char* caption, const char* opener,
                        const char* key, const std::function<void(vcl::TMenuItem&)>& dress);

private:
    TCommandBuilder build_;
    std::vector<vcl::TMenuItem*> parents_;
    TRunOpener run_;
};

}  // namespace common
