/*
 * Draws a triangular button and accepts left presses only when they land in the triangle. Corners
 * derives three points from the current size and direction, and both PaintOn and InArrow start
 * from them, so the picture and the sensitive area follow the same shape. MouseDown sets pressed_,
 * MouseUp turns it into released_, and Click uses that up.
 */
#include "common/controls/arrowbutton.h"

#include <algorithm>

namespace common {

namespace {

// Each channel is clamped on its own so that it cannot spill into its neighbour: clTeal (red 0,
// green 128, blue 128) shifted by -64 gives 0, 64, 64.
vcl::TColor Shift(vcl::TColor color, int delta) {
    vcl::TColor c = vcl::ColorToRGB(color);
    auto channel = [&](int shift) { return std::clamp(((c >> shift) & 0xFF) + delta, 0, 255); };
    return static_cast<vcl::TColor>(channel(0) | (channel(8) << 8) | (channel(16) << 16));
}

// The sign tells on which side of the line from a to b the point p lies; 0 means on the line.
long long Cross(vcl::TPoint a, vcl::TPoint b, vcl::TPoint p) {
    return static_cast<long long>(b.X - a.X) * (p.Y - a.Y) -
           static_cast<long long>(b.Y - a.Y) * (p.X - a.X);
}

}  // namespace

TArrowButton::TArrowButton(vcl::TComponent* owner) : vcl::TGraphicControl(owner) {
    SetBounds(0, 0, 33, 33);
}

void TArrowButton::SetDirection(TButtonDirection direction) {
    direction_ = direction;
    Invalidate();
}

void TArrowButton::SetButtonColor(vcl::TColor color) {
    buttonColor_ = color;
    Invalidate();
}

// The order of the corners matters: PaintOn insets and shades them by index, with the side from
// corner 0 to corner 2 as the lit one.
TArrowButton::Triangle TArrowButton::Corners() const {
    const int w = Width(), h = Height();
    switch (direction_) {
        case arwUP:
            return {vcl::Point(w / 2, 3), vcl::Point(w - 3, h - 3), vcl::Point(3, h - 3)};
        case arwRIGHT:
            return {vcl::Point(3, 3), vcl::Point(w - 3, h / 2), vcl::Point(3, h - 3)};
        case arwDOWN:
            return {vcl::Point(w - 3, 3), vcl::Point(w / 2, h - 3), vcl::Point(3, 3)};
        case arwLEFT:
            return {vcl::Point(w - 3, 3), vcl::Point(w - 3, h - 3), vcl::Point(3, h / 2)};
    }
    return {};
}

bool TArrowButton::InArrow(int x, int y) const {
    Triangle t = Corners();
    vcl::TPoint p = vcl::Point(x, y);
    long long a = Cross(t[0], t[1], p), b = Cross(t[1], t[2], p), c = Cross(t[2], t[0], p);
    // Inside means on the same side of all three edges, the edges included. For a 33 by 33 button
    // pointing up, (16, 20) gives 238, 270 and 221, so it is inside; (3, 3) gives 351, 729 and
    // -351, so it is not.
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

void TArrowButton::PaintOn(vcl::TCanvas& canvas) {
    const vcl::TColor dark = Shift(buttonColor_, -64), light = Shift(buttonColor_, 64);
    Triangle t = Corners();
    canvas.Brush().SetStyle(vcl::bsSolid);
    canvas.Brush().SetColor(dark);
    canvas.Pen().SetStyle(vcl::psSolid);
    canvas.Pen().SetColor(dark);
    canvas.Pen().SetWidth(2);
    canvas.Polygon({t[0], t[1], t[2]});

    switch (direction_) {
        case arwUP:
            t[0].Y += 3, t[1].X -= 4, t[1].Y -= 2, t[2].X += 3, t[2].Y -= 2;
            break;
        case arwRIGHT:
            t[0].X += 2, t[0].Y += 3, t[1].X -= 3, t[2].X += 2, t[2].Y -= 3;
            break;
        case arwDOWN:
            t[0].X -= 3, t[0].Y += 2, t[1].Y -= 3, t[2].X += 2, t[2].Y += 2;
            break;
        case arwLEFT:
            t[0].X -= 2, t[0].Y += 3, t[1].X -= 2, t[1].Y -= 2, t[2].X += 3;
            break;
    }
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(buttonColor_);
    canvas.Polygon({t[0], t[1], t[2]});

    auto edge = [&](vcl::TPoint a, vcl::TPoint b, vcl::TColor color) {
        canvas.Pen().SetColor(color);
        canvas.MoveTo(a.X, a.Y);
        canvas.LineTo(b.X, b.Y);
    };
    if (pressed_) {
        edge(t[0], t[2], dark);
        edge(t[0], t[1], buttonColor_);
        edge(t[1], t[2], buttonColor_);
    } else {
        edge(t[0], t[1], dark);
        edge(t[1], t[2], dark);
        edge(t[0], t[2], light);
    }
}

void TArrowButton::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (button == vcl::mbLeft && !InArrow(x, y)) return;
    if (button == vcl::mbLeft) {
        pressed_ = true;
        Invalidate();
    }
    vcl::TGraphicControl::MouseDown(button, shift, x, y);
}

void TArrowButton::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    // Cleared first, so that a release without a press in the arrow leaves no click pending.
    released_ = false;
    if (button == vcl::mbLeft && pressed_) {
        pressed_ = false;
        released_ = true;
        Invalidate();
    }
    vcl::TGraphicControl::MouseUp(button, shift, x, y);
}

void TArrowButton::Click() {
    // One accepted release allows one click; a call without such a release does nothing.
    if (!released_) return;
    released_ = false;
    vcl::TGraphicControl::Click();
}

}  // namespace common
