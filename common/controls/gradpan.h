#pragma once

// A panel with a colour-gradient or picture background and a caption with a text effect,
// optionally rotated; when Moveable the user moves it by its caption area and resizes it by
// its borders. The desktop's shortcut buttons and two panels of the mail form are made of it.

#include <array>
#include <memory>

#include "platform/vcl/canvas.h"
#include "platform/vcl/extctrls.h"

namespace common {

enum TDirection {
    bdFlat,
    bdStretchImage,
    bdTileImage,
    bdUp,
    bdDown,
    bdLeft,
    bdRight,
    bdHorzIn,
    bdHorzOut,
    bdVertIn,
    bdVertOut
};
enum TTextEffect { tenone, teShadow, teRaised, teLowered, teEmbossed };
enum TTextRotation { trNone, TrUp, TrDown };
enum TVertAlign { vlTop, vlCenter, VlBottom };

// What a point of a moveable panel grabs: a sizing corner or border, or the caption area,
// by which the panel is moved.
enum TGradPanHit {
    ghCaption,
    ghTopLeft,
    ghBottomLeft,
    ghLeft,
    ghTopRight,
    ghBottomRight,
    ghRight,
    ghTop,
    ghBottom
};

class TGradPan : public vcl::TPanel {
public:
    static constexpr int GradientSteps = 100;
    using Gradient = std::array<vcl::TColor, GradientSteps>;

    explicit TGradPan(vcl::TComponent* owner);
    ~TGradPan() override;

    TDirection BackGroundEffect() const { return effect_; }
    void SetBackGroundEffect(TDirection effect);
    vcl::TColor ColorStart() const { return colorStart_; }
    void SetColorStart(vcl::TColor color);
    vcl::TColor ColorEnd() const { return colorEnd_; }
    void SetColorEnd(vcl::TColor color);
    vcl::TColor ColorShadow() const { return colorShadow_; }
    void SetColorShadow(vcl::TColor color);
    // The panel's own copy of the picture, or nullptr.
    vcl::TBitmap* Bitmap() const { return bitmap_.get(); }
    // Copies the picture into the panel's bitmap; nullptr frees it.
    void SetBitmap(const vcl::TBitmap* bitmap);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);
    TTextEffect TextEffect() const { return textEffect_; }
    void SetTextEffect(TTextEffect effect);
    TTextRotation TextRotation() const { return textRotation_; }
    void SetTextRotation(TTextRotation rotation);
    TVertAlign VertAlign() const { return vertAlign_; }
    void SetVertAlign(TVertAlign align);
    int Marge() const { return marge_; }
    void SetMarge(int marge);
    bool Moveable() const { return moveable_; }
    void SetMoveable(bool on);

    // Raised whenever the panel moves, before the move is made.
    vcl::TNotifyEvent OnPanelMove;

    // Moving raises OnPanelMove first.
    void SetBounds(int left, int top, int width, int height) override;
    // What a point grabs; ghCaption for any point of a panel that is not moveable.
    TGradPanHit HitTest(int x, int y) const;
    // Draws the panel on a canvas as it paints itself.
    void PaintOn(vcl::TCanvas& canvas);

    // Colour i of 100 from start to end, each of red, green and blue in proportion, rounded.
    static Gradient MakeGradient(vcl::TColor start, vcl::TColor end);

protected:
    void Paint() override { PaintOn(Canvas()); }
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

private:
    void PaintBackground(vcl::TCanvas& canvas);
    void PaintPicture(vcl::TCanvas& canvas);
    void PaintGradient(vcl::TCanvas& canvas);
    void PaintCaption(vcl::TCanvas& canvas);
    void PaintBevels(vcl::TCanvas& canvas);
    void BitmapChanged();

    TDirection effect_ = bdVertIn;
    vcl::TColor colorStart_ = vcl::clTeal;
    vcl::TColor colorEnd_ = vcl::clWhite;
    vcl::TColor colorShadow_ = vcl::clGray;
    std::unique_ptr<vcl::TBitmap> bitmap_;
    bool ctl3D_ = false;
    TTextEffect textEffect_ = teShadow;
    TTextRotation textRotation_ = trNone;
    TVertAlign vertAlign_ = vlCenter;
    int marge_ = 6;
    bool moveable_ = false;

    bool dragging_ = false;
    TGradPanHit dragHit_ = ghCaption;
    vcl::TPoint dragStart_{};
    vcl::TRect startBounds_{};
};

}  // namespace common
