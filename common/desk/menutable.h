#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vcl {
class TComponent;
class TMenuItem;
}  // namespace vcl

namespace common {

// Runs a command's opener: its name, the function its caption names, its key.
using TRunOpener = std::function<void(const std::string& opener, const std::string& function,
                                      const std::string& key)>;

// A main window's menu built from its table, row by row: an item of depth 0 goes under the
// menu bar's root, one of depth n under the last item of depth n - 1; an item with an opener
// runs it when clicked, with the function its caption names (`MenuFunctionName`) and its key.
class TMenuTable {
public:
    TMenuTable(vcl::TComponent* owner, vcl::TMenuItem* root, TRunOpener run);

    // `dress` sets what the client's table adds to the new item (its group, short cut, help,
    // state) before the item is placed.
    vcl::TMenuItem* Add(int depth, const char* name, const char* caption, const char* opener,
                        const char* key, const std::function<void(vcl::TMenuItem&)>& dress);

private:
    vcl::TComponent* owner_;
    std::vector<vcl::TMenuItem*> parents_;
    TRunOpener run_;
};

}  // namespace common
