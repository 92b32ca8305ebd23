/*
 * Creates a label through vcl::Place, then repeats SetBounds, since the caption applied there
 * sizes the label away from the requested width and height.
 */
#include "common/pickers/placefixedlabel.h"

#include "platform/vcl/place.h"

namespace common {

vcl::TLabel* PlaceFixedLabel(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                             int left, int top, int width, int height, const std::string& caption) {
    auto* label = vcl::Place<vcl::TLabel>(owner, parent, name, left, top, width, height, caption);
    label->SetBounds(left, top, width, height);
    return label;
}

}  // namespace common
