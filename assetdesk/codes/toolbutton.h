#pragma once

#include <functional>

#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// A button of a window's tool row: its design name, caption and hint, 64 × 28 pixels at the
// left given, running the action when clicked.
vcl::TButton* NewToolButton(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                            const char* caption, const char* hint, int left,
                            std::function<void()> action);

}  // namespace assetdesk
