#pragma once

#include <string>

#include "platform/vcl/stdctrls.h"

namespace common {

// A label placed as vcl::Place places it, but of the width and height given: a label sizes
// itself to a caption set after its bounds, so these bounds are set once more after the
// caption. A later caption sizes it again.
vcl::TLabel* PlaceFixedLabel(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                             int left, int top, int width, int height, const std::string& caption);

}  // namespace common
