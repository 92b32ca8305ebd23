#pragma once

// A triangular button pointing up, right, left or down. Only a press inside the triangle
// counts; its release over the button is a click.

#include <array>

#include "platform/vcl/canvas.h"
#include "platform/vcl/controls.h"

namespace common {

enum TButtonDirection { arwUP, arwRIGHT, arwLEFT, arwDOWN };

class TArrowButton : public vcl::TGraphicControl {
public:
    using Triangle = std::array<vcl::TPoint, 3>;

    explicit TArrowButton(vcl::TComponent* owner);

    TButtonDirection Direction() const { return direction_; }
    void SetDirection(TButtonDirection direction);
    vcl::TColor ButtonColor() const { return buttonColor_; }
    void SetButtonColor(vcl::TColor color);
    bool Pressed() const { return pressed_; }

    // The corners of the arrow for the button's size and direction.
    Triangle Corners() const;
    // Whether a point of the button lies inside the arrow.
    bool InArrow(int x, int y) const;
    // Draws the button on a canvas as it paints itself.
    void PaintOn(vcl::TCanvas& canvas);

    void Click() override;

protected:
    void Paint() override { PaintOn(Canvas()); }
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

private:
    TButtonDirection direction_ = arwUP;
    vcl::TColor buttonColor_ = vcl::clTeal;
    bool pressed_ = false;
    // Set by a release that ended a press inside the arrow, for the click that follows it.
    bool released_ = false;
};

}  // namespace common
