/*
 * Paints each tick box on a fresh bitmap, background first, then frame, then mark, and appends it
 * to the image list.
 */
#include "common/controls/tickboxes.h"

#include "platform/vcl/imglist.h"

namespace common {

void DrawTickBoxes(vcl::TImageList& images, std::initializer_list<TTickMark> marks) {
    images.SetWidth(16);
    images.SetHeight(16);
    for (const TTickMark& mark : marks) {
        vcl::TBitmap picture;
        picture.SetSize(16, 16);
        vcl::TCanvas& c = picture.Canvas();
        c.Brush().SetColor(vcl::clWhite);
        c.FillRect({0, 0, 16, 16});
        c.Pen().SetColor(vcl::clBlack);
        c.Rectangle(2, 2, 14, 14);
        // Filled after the frame, so an area reaching outside it would paint over it.
        if (!mark.Area.IsEmpty()) {
            c.Brush().SetColor(mark.Colour);
            c.FillRect(mark.Area);
        }
        images.Add(picture);
    }
}

}  // namespace common
