/*
 * Paints a bevel: lines, frames or boxes around an optional centred caption. Each property setter
 * stores a new value and invalidates the control, and the next paint goes through PaintOn, which
 * reads style, shape and line width afresh. The plain line style uses the control's own colour and
 * line width; the lowered and raised styles use a pair of system colours instead. PaintOn takes
 * its canvas as an argument, so the same drawing can also go to another canvas.
 */
#include "common/controls/thbevel.h"

namespace common {

namespace {

// LineTo leaves out its end point, so callers pass w or h as the far end to reach the last pixel,
// w - 1 or h - 1.
void Line(vcl::TCanvas& canvas, int x1, int y1, int x2, int y2, vcl::TColor color, int width) {
    canvas.Pen().SetColor(color);
    canvas.Pen().SetWidth(width);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// The outline of the rectangle (x1,y1)-(x2,y2), both corners on it.
void Outline(vcl::TCanvas& canvas, int x1, int y1, int x2, int y2, vcl::TColor color, int width) {
    canvas.Pen().SetColor(color);
    canvas.Pen().SetWidth(width);
    // The first corner is repeated at the end because Polyline does not close the figure by
    // itself.
    canvas.Polyline({vcl::Point(x1, y1), vcl::Point(x2, y1), vcl::Point(x2, y2), vcl::Point(x1, y2),
                     vcl::Point(x1, y1)});
}

}  // namespace

TTHBevel::TTHBevel(vcl::TComponent* owner) : vcl::TGraphicControl(owner) {
    SetColor(vcl::clRed);
    SetBounds(0, 0, 50, 50);
}

void TTHBevel::SetStyle(TTHBevelStyle style) {
    if (style == style_) return;
    style_ = style;
    Invalidate();
}

void TTHBevel::SetShape(TTHBevelShape shape) {
    if (shape == shape_) return;
    shape_ = shape;
    Invalidate();
}

void TTHBevel::SetLineWidth(int width) {
    if (width < 1 || width > 4 || width == lineWidth_) return;
    lineWidth_ = width;
    Invalidate();
}

void TTHBevel::PaintOn(vcl::TCanvas& canvas) {
    const int w = Width(), h = Height();
    // With a clear brush the caption is written without a filled box behind it, and what lies
    // below shows through.
    canvas.Brush().SetStyle(vcl::bsClear);
    canvas.Font().Assign(Font());
    // The caption comes first, so lines that cross it are drawn over it. In a control 50 wide, a
    // text of 20 starts at (50 - 20) / 2 = 15.
    if (!Caption().empty())
        canvas.TextOut((w - canvas.TextWidth(Caption())) / 2,
                       (h - canvas.TextHeight(Caption())) / 2, Caption());

    canvas.Pen().SetStyle(vcl::psSolid);
    if (style_ == bsLine) {
        const vcl::TColor c = Color();
        const int lw = lineWidth_;
        switch (shape_) {
            case bsBox:
                Outline(canvas, 0, 0, w - 1, h - 1, c, lw);
                break;
            case bsFrame:
                // Two outlines, one pixel apart: the inner corner starts at 1,1 and the outer one
                // ends at w - 2, so both fit in the control.
                Outline(canvas, 1, 1, w - 1, h - 1, c, 1);
                Outline(canvas, 0, 0, w - 2, h - 2, c, lw);
                break;
            case bsTopLine:
                Line(canvas, 0, 0, w, 0, c, 1);
                Line(canvas, 0, 1, w, 1, c, lw);
                break;
            case bsBottomLine:
                Line(canvas, 0, h - 1, w, h - 1, c, lw);
                break;
            case bsLeftLine:
                Line(canvas, 0, 0, 0, h, c, lw);
                break;
            case bsRightLine:
                Line(canvas, w - 1, 0, w - 1, h, c, lw);
                break;
            case bsDownLine:
                Line(canvas, 0, 0, w, h, c, lw);
                break;
            case bsUpLine:
                Line(canvas, 0, h, w, 0, c, lw);
                break;
            case bsDoubleLine:
                Line(canvas, 0, 0, w, 0, c, lw);
                // The lower line is raised by its own width to stay inside: with a height of 50
                // and a width of 2 it runs at y 48.
                Line(canvas, 0, h - lw, w, h - lw, c, lw);
                break;
        }
        return;
    }
    // Lowered: shadow above and left, highlight below and right; raised the other way.
    const vcl::TColor a = style_ == bsLowered ? vcl::clBtnShadow : vcl::clBtnHighlight;
    // The two colours are swapped between lowered and raised, so the shapes below need one drawing
    // for both styles. The line width counts here only for bsDoubleLine; the others draw with a
    // pen of 1.
    const vcl::TColor b = style_ == bsLowered ? vcl::clBtnHighlight : vcl::clBtnShadow;
    switch (shape_) {
        case bsBox:
            canvas.Pen().SetColor(a);
            canvas.Pen().SetWidth(1);
            canvas.Polyline({vcl::Point(0, h - 1), vcl::Point(0, 0), vcl::Point(w - 1, 0)});
            canvas.Pen().SetColor(b);
            canvas.Polyline({vcl::Point(w - 1, 0), vcl::Point(w - 1, h - 1), vcl::Point(0, h - 1)});
            break;
        case bsFrame:
            // The shifted outline is drawn first, so the one in colour a lies on top where the two
            // cross.
            Outline(canvas, 1, 1, w - 1, h - 1, b, 1);
            Outline(canvas, 0, 0, w - 2, h - 2, a, 1);
            break;
        case bsTopLine:
            Line(canvas, 0, 0, w, 0, a, 1);
            Line(canvas, 0, 1, w, 1, b, 1);
            break;
        case bsBottomLine:
            Line(canvas, 0, h - 2, w, h - 2, a, 1);
            Line(canvas, 0, h - 1, w, h - 1, b, 1);
            break;
        case bsLeftLine:
            Line(canvas, 0, 0, 0, h, a, 1);
            Line(canvas, 1, 0, 1, h, b, 1);
            break;
        case bsRightLine:
            Line(canvas, w - 2, 0, w - 2, h, a, 1);
            Line(canvas, w - 1, 0, w - 1, h, b, 1);
            break;
        case bsDownLine:
            Line(canvas, 0, 0, w, h, a, 1);
            break;
        case bsUpLine:
            Line(canvas, 0, h, w, 0, a, 1);
            break;
        case bsDoubleLine:
            Line(canvas, 0, 0, w, 0, a, lineWidth_);
            Line(canvas, 0, h - lineWidth_, w, h - lineWidth_, a, lineWidth_);
            break;
    }
}

}  // namespace common
