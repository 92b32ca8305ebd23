#pragma once

#include "platform/vcl/controls.h"

namespace common {

// A control of a form built in its constructor: owner, parent, name, bounds and caption.
template <class T>
T* MakeControl(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left,
               int top, int width, int height, const char* caption = nullptr) {
    auto* control = new T(owner);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    if (caption) control->SetCaption(caption);
    return control;
}

}  // namespace common
