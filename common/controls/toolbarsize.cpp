#include "common/controls/toolbarsize.h"

#include "platform/vcl/speedbar.h"

namespace common {

void ToggleToolBarSize(vcl::TSpeedBar& bar) {
    const bool toLarge = bar.Tag() == 1;
    if (toLarge) {
        bar.SetThickness(44);
        bar.SetButtonSize(40, 38);
    } else {
        bar.SetButtonSize(23, 22);
        bar.SetThickness(26);
    }
    bar.ArrangeItems(1, toLarge ? 8 : 4);
    bar.SetTag(1 - bar.Tag());
    bar.Invalidate();
}

}  // namespace common
