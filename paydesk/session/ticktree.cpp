/*
 * Shows ticks on tree nodes through picture indexes, 0 for clear and 1 for ticked, and draws the
 * two pictures those indexes refer to.
 */
#include "paydesk/session/ticktree.h"

#include "platform/vcl/graphics.h"

namespace paydesk {

void SetTick(vcl::TTreeNode* node, bool on) {
    node->SetStateIndex(on ? 1 : 0);
    node->SetImageIndex(on ? 1 : 0);
    node->SetSelectedIndex(on ? 1 : 0);
}

void DrawTickBoxes(vcl::TImageList& images) {
    images.SetWidth(16);
    images.SetHeight(16);
    // The clear box must be added first, since SetTick relies on its being picture 0.
    for (int ticked = 0; ticked < 2; ++ticked) {
        vcl::TBitmap picture;
        picture.SetSize(16, 16);
        vcl::TCanvas& c = picture.Canvas();
        c.Brush().SetColor(vcl::clWhite);
        c.FillRect({0, 0, 16, 16});
        c.Pen().SetColor(vcl::clBlack);
        c.Rectangle(2, 2, 14, 14);
        if (ticked) {
            c.Brush().SetColor(vcl::clBlack);
            c.FillRect({5, 5, 11, 11});
        }
        images.Add(picture);
    }
}

// Clearing a child also clears its parent, while ticking the last clear child leaves the parent as
// it was. Both directions reach one level.
void ToggleTick(vcl::TTreeNode* node) {
    if (Ticked(node)) {
        SetTick(node, false);
        if (node->Parent()) SetTick(node->Parent(), false);
    } else {
        SetTick(node, true);
        for (int i = 0; i < node->Count(); ++i) SetTick(node->Item(i), true);
    }
}

}  // namespace paydesk
