#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// Menu items that run the tool-bar command they stand for: choosing one clicks its button
// when the button is enabled, and Update gives every item its button's state.
class TCommandMenuItems {
public:
    explicit TCommandMenuItems(vcl::TComponent* owner) : owner_(owner) {}

    // The group of a window's top menus in the main window's bar: after the main window's
    // own menus (group 0), before 窗口 and 帮助 (WindowMenuGroup).
    static constexpr int ChildMenuGroup = 8;
    static constexpr int WindowMenuGroup = 9;

    // An item under parent; with a command it runs that button, otherwise onClick. A top item
    // of a main menu takes ChildMenuGroup.
    vcl::TMenuItem* Add(vcl::TMenuItem* parent, const char* name, const std::string& caption,
                        const char* shortCut, vcl::TButton* command,
                        vcl::TNotifyEvent onClick = nullptr);
    void Update();

private:
    vcl::TComponent* owner_;
    std::vector<std::pair<vcl::TMenuItem*, vcl::TButton*>> items_;
};

}  // namespace assetdesk
