#pragma once

#include <memory>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/graphics.h"

namespace paydesk {

// How the picture of a TPanelDraw is placed: tiled over the panel, stretched over it, along
// all four edges, or along one edge.
enum TPictureEffect { ptTile, ptStretch, ptSurround, ptTop, ptBottom, ptLeft, ptRight };

// The background panel of the wage editor and the pay-out windows: the panel's colour with a
// picture over it, and, with AutoAlign, the child controls kept at the same proportional
// places when the panel is resized (their sizes stay).
class TPanelDraw : public vcl::TPanel {
public:
    explicit TPanelDraw(vcl::TComponent* owner);
    ~TPanelDraw() override;

    vcl::TBitmap& Picture() { return *picture_; }
    // Copies the bitmap into the panel's own and repaints.
    void SetPicture(const vcl::TBitmap& bitmap);
    TPictureEffect PicEffect() const { return effect_; }
    void SetPicEffect(TPictureEffect effect);
    bool AutoAlign() const { return autoAlign_; }
    void SetAutoAlign(bool on) { autoAlign_ = on; }

    void SetBounds(int left, int top, int width, int height) override;

protected:
    void Paint() override;

private:
    void DrawRow(vcl::TCanvas& canvas, int y);
    void DrawColumn(vcl::TCanvas& canvas, int x, int fromY, int toY);

    std::unique_ptr<vcl::TBitmap> picture_;
    TPictureEffect effect_ = ptTile;
    bool autoAlign_ = false;
};

}  // namespace paydesk
