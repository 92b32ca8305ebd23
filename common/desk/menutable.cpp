/*
 * Turns table rows into menu items, registering a row's command before the item that refers to it
 * by name. The rows must come in menu order, because parents_ remembers only the current path from
 * the root down.
 */
#include "common/desk/menutable.h"

#include "common/desk/mainwindow.h"
#include "platform/vcl/menus.h"

namespace common {

TMenuTable::TMenuTable(vcl::TComponent* owner, vcl::TMenuItem* root, TRunOpener run)
    : build_(owner), parents_{root}, run_(std::move(run)) {}

vcl::TMenuItem* TMenuTable::Add(int depth, const char* name, const char* caption,
                                const char* opener, const char* key,
                                const std::function<void(vcl::TMenuItem&)>& dress) {
    const std::string command = opener ? "Command" + std::string(name) : std::string();
    if (opener) {
        const std::string function = MenuFunctionName(caption);
        const std::string argument = key ? key : "";
        build_.Commands({{nullptr, command.c_str(),
                          [run = run_, opener = std::string(opener), function, argument] {
                              run(opener, function, argument);
                          }}});
    }
    // Cuts the path back to this row's parent: after a depth 0 and a depth 1 item, another depth 1
    // row keeps two entries, the root and the depth 0 item. A depth may exceed the previous row's
    // by at most one.
    parents_.resize(static_cast<std::size_t>(depth) + 1);
    vcl::TMenuItem* item = nullptr;
    build_.Menu(*parents_.back(), {{0, name, caption, nullptr, opener ? command.c_str() : nullptr, &item}});
    if (dress) dress(*item);
    parents_.push_back(item);
    return item;
}

}  // namespace common
