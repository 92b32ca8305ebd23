#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testsupport/vcl/scripteddialogs.h"

namespace vcl {
class TCustomForm;
class TMenuItem;
}  // namespace vcl

namespace testsupport {

// Whether the operator can reach the item: it and every menu above it, up to the menu bar's
// root `top`, shown and enabled.
bool MenuItemReachable(const vcl::TMenuItem& item, const vcl::TMenuItem* top);

// Runs a click on the main window and tells what the operator met, the parts joined by " + ":
// the texts of the message boxes, "对话框 <name>" for each modal form (shown and answered as
// confirmed), "窗口 <caption>" for each child window it opened and for each of the forms named
// in `alsoClose` that it left on the screen. The windows are closed again; "(无)" when nothing
// showed.
std::string SeenOfClick(vcl::TCustomForm& main, ScriptedDialogs& dialogs,
                        const std::function<void()>& click,
                        const std::vector<std::string>& alsoClose = {});

}  // namespace testsupport
