#pragma once

// A drawn line, frame or box with an optional centred caption: the separators and frames of
// the card and voucher forms, and stamps such as "已使用" or "已作废".

#include "platform/vcl/canvas.h"
#include "platform/vcl/controls.h"

namespace common {

enum TTHBevelStyle { bsLowered, bsRaised, bsLine };
enum TTHBevelShape {
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsDownLine,
    bsUpLine,
    bsDoubleLine
};

class TTHBevel : public vcl::TGraphicControl {
public:
    explicit TTHBevel(vcl::TComponent* owner);

    TTHBevelStyle Style() const { return style_; }
    void SetStyle(TTHBevelStyle style);
    TTHBevelShape Shape() const { return shape_; }
    void SetShape(TTHBevelShape shape);
    int LineWidth() const { return lineWidth_; }
    // A width outside 1 to 4 is ignored.
    void SetLineWidth(int width);

    // Draws the bevel on a canvas as it paints itself.
    void PaintOn(vcl::TCanvas& canvas);

protected:
    void Paint() override { PaintOn(Canvas()); }
    void TextChanged() override { Invalidate(); }

private:
    TTHBevelStyle style_ = bsLine;
    TTHBevelShape shape_ = bsBox;
    int lineWidth_ = 1;
};

}  // namespace common
