#pragma once

#include <initializer_list>

#include "platform/vcl/graphics.h"

namespace vcl {
class TImageList;
}

namespace common {

// What one tick box shows inside its frame: `Area` filled in `Colour`; an empty area leaves the
// box empty.
struct TTickMark {
    vcl::TRect Area;
    vcl::TColor Colour = vcl::clBlack;
};

// Makes the list's pictures 16 by 16 and adds one tick box for each mark, in order, so a
// tree's state or image index is the mark's number: a white square with a black frame from
// (2, 2) to (14, 14) and the mark inside it.
void DrawTickBoxes(vcl::TImageList& images, std::initializer_list<TTickMark> marks);

}  // namespace common
