/*
 * Paints a panel with its colour and a picture placed by one of seven effects, and shifts its
 * child controls in proportion when the panel is resized. Changing the picture or the effect only
 * requests a repaint, and Paint does all the drawing through DrawRow and DrawColumn, except for
 * stretching.
 */
#include "paydesk/wageforms/paneldraw.h"

#include <cmath>

namespace paydesk {

// Starts with an empty bitmap instead of a null pointer, so Picture() can be dereferenced at once
// and Paint shows just the colour.
TPanelDraw::TPanelDraw(vcl::TComponent* owner)
    : vcl::TPanel(owner), picture_(std::make_unique<vcl::TBitmap>()) {}

TPanelDraw::~TPanelDraw() = default;

void TPanelDraw::SetPicture(const vcl::TBitmap& bitmap) {
    picture_->Assign(bitmap);
    Invalidate();
}

void TPanelDraw::SetPicEffect(TPictureEffect effect) {
    effect_ = effect;
    Invalidate();
}

void TPanelDraw::SetBounds(int left, int top, int width, int height) {
    // The old size has to be read before the base call overwrites it. An old size of zero gives no
    // proportion and would divide by zero, so the children then stay put.
    const int oldWidth = Width();
    const int oldHeight = Height();
    vcl::TPanel::SetBounds(left, top, width, height);
    if (!autoAlign_ || oldWidth <= 0 || oldHeight <= 0) return;
    if (oldWidth == width && oldHeight == height) return;
    // nearbyint rounds halves to even under the default rounding mode.
    for (int i = 0; i < ControlCount(); ++i) {
        vcl::TControl* child = Controls(i);
        // The factor 1.0 makes the calculation floating point. A child at 50 in a panel growing
        // from 200 to 300 moves to 75; a result of 2.5 becomes 2 and 7.5 becomes 8.
        int newLeft = static_cast<int>(std::nearbyint(1.0 * child->Left() * width / oldWidth));
        int newTop = static_cast<int>(std::nearbyint(1.0 * child->Top() * height / oldHeight));
        child->SetBounds(newLeft, newTop, child->Width(), child->Height());
    }
}

// Repeats the picture from the left edge until the width is covered. The picture's width must be
// positive or the loop would not end; Paint checks that first.
void TPanelDraw::DrawRow(vcl::TCanvas& canvas, int y) {
    for (int x = 0; x < ClientWidth(); x += picture_->Width()) canvas.Draw(x, y, *picture_);
}

void TPanelDraw::DrawColumn(vcl::TCanvas& canvas, int x, int fromY, int toY) {
    for (int y = fromY; y < toY; y += picture_->Height()) canvas.Draw(x, y, *picture_);
}

void TPanelDraw::Paint() {
    vcl::TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(vcl::bsSolid);
    const vcl::TRect client = ClientRect();
    canvas.FillRect(client);
    const int w = picture_->Width();
    const int h = picture_->Height();
    // An empty picture leaves the plain colour and keeps the steps of the drawing loops above
    // zero.
    if (w <= 0 || h <= 0) return;
    const int width = ClientWidth();
    const int height = ClientHeight();
    switch (effect_) {
        case ptTile:
            for (int y = 0; y < height; y += h) DrawRow(canvas, y);
            break;
        case ptStretch:
            canvas.StretchDraw(client, *picture_);
            break;
        case ptTop:
            DrawRow(canvas, 0);
            break;
        case ptBottom:
            DrawRow(canvas, height - h);
            break;
        case ptLeft:
            DrawColumn(canvas, 0, 0, height);
            break;
        case ptRight:
            DrawColumn(canvas, width - w, 0, height);
            break;
        case ptSurround:
            DrawRow(canvas, 0);
            DrawRow(canvas, height - h);
            // The columns start below the top row and stop before the bottom one, as the rows
            // already fill the corners: with a height of 100 and a picture 20 high they cover 20
            // to 80.
            DrawColumn(canvas, 0, h, height - h);
            DrawColumn(canvas, width - w, h, height - h);
            break;
    }
}

}  // namespace paydesk
