#pragma once

#include <string>

#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"

namespace common {

// A menu item under parent, owned by owner, with its design name, caption and short cut
// ("Ctrl+R", or empty), running onClick.
vcl::TMenuItem* AddMenuItem(vcl::TComponent* owner, vcl::TMenuItem* parent, const char* name,
                            const std::string& caption, const char* shortCut,
                            vcl::TNotifyEvent onClick);
// The same for an item that stands for a tool button: it clicks the button when enabled.
vcl::TMenuItem* AddMenuItem(vcl::TComponent* owner, vcl::TMenuItem* parent, const char* name,
                            const std::string& caption, const char* shortCut,
                            vcl::TSpeedItem* button);

}  // namespace common
