/*
 * Paints the gradient panel and lets the mouse move and resize it. PaintOn lays down the
 * background, then the caption, then the bevels, each over what came before; the setters store
 * their value and invalidate, so their effect shows at the next paint. On a moveable panel
 * MouseDown records what HitTest found and the bounds at that moment, MouseMove derives new bounds
 * from that record, and MouseUp ends the drag. The new bounds go through SetBounds, which raises
 * OnPanelMove before a change of position.
 */
#include "common/controls/gradpan.h"

#include <cmath>

#include "platform/base/gbk.h"
#include "platform/vcl/rotatedtext.h"

namespace common {

namespace {

int Red(vcl::TColor c) {
    return c & 0xFF;
}
int Green(vcl::TColor c) {
    return (c >> 8) & 0xFF;
}
int Blue(vcl::TColor c) {
    return (c >> 16) & 0xFF;
}
// TColor keeps red in the lowest byte: red 255, green 128 and blue 0 give 0x0080FF.
vcl::TColor Rgb(int r, int g, int b) {
    return static_cast<vcl::TColor>(r | (g << 8) | (b << 16));
}

// Takes i percent of the way, rounded. As i stops at 99 in MakeGradient, the end value is
// approached but not reached: from 0 to 255, step 99 gives 252.
int Between(int from, int to, int i) {
    return static_cast<int>(std::lround(from + (to - from) * i / 100.0));
}

// One pixel-wide bevel lines of `width` rings inside r, top and left in `topLeft`.
void BevelRings(vcl::TCanvas& canvas, vcl::TRect r, int width, vcl::TColor topLeft,
                vcl::TColor bottomRight) {
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(vcl::psSolid);
    for (int i = 0; i < width; ++i) {
        int x1 = r.Left + i, y1 = r.Top + i, x2 = r.Right - 1 - i, y2 = r.Bottom - 1 - i;
        canvas.Pen().SetColor(topLeft);
        // Polyline leaves out its last point. The corner at (x2, y1) is therefore left to the
        // second line, which starts there, and that line aims one pixel past x1 so that the bottom
        // left corner is still drawn.
        canvas.Polyline({vcl::Point(x1, y2), vcl::Point(x1, y1), vcl::Point(x2, y1)});
        canvas.Pen().SetColor(bottomRight);
        canvas.Polyline({vcl::Point(x2, y1), vcl::Point(x2, y2), vcl::Point(x1 - 1, y2)});
    }
}

}  // namespace

TGradPan::TGradPan(vcl::TComponent* owner) : vcl::TPanel(owner) {}

TGradPan::~TGradPan() = default;

void TGradPan::SetBackGroundEffect(TDirection effect) {
    effect_ = effect;
    Invalidate();
}
void TGradPan::SetColorStart(vcl::TColor color) {
    colorStart_ = color;
    Invalidate();
}
void TGradPan::SetColorEnd(vcl::TColor color) {
    colorEnd_ = color;
    Invalidate();
}
void TGradPan::SetColorShadow(vcl::TColor color) {
    colorShadow_ = color;
    Invalidate();
}
void TGradPan::SetCtl3D(bool on) {
    ctl3D_ = on;
    Invalidate();
}
void TGradPan::SetTextEffect(TTextEffect effect) {
    textEffect_ = effect;
    Invalidate();
}
void TGradPan::SetTextRotation(TTextRotation rotation) {
    textRotation_ = rotation;
    Invalidate();
}
void TGradPan::SetVertAlign(TVertAlign align) {
    vertAlign_ = align;
    Invalidate();
}
void TGradPan::SetMarge(int marge) {
    marge_ = marge;
    Invalidate();
}
void TGradPan::SetMoveable(bool on) {
    moveable_ = on;
    Invalidate();
}

// The change handler is attached once, when the panel's bitmap is created, so later edits made
// through Bitmap() also reach BitmapChanged. After nullptr the picture effects fall back to a
// plain fill in the start colour.
void TGradPan::SetBitmap(const vcl::TBitmap* bitmap) {
    if (!bitmap) {
        bitmap_.reset();
        Invalidate();
        return;
    }
    if (!bitmap_) {
        bitmap_ = std::make_unique<vcl::TBitmap>();
        bitmap_->OnChange = [this](vcl::TObject*) { BitmapChanged(); };
    }
    bitmap_->Assign(*bitmap);
    BitmapChanged();
}

// The other effects do not draw the picture, so a change to it needs no repaint there.
void TGradPan::BitmapChanged() {
    if (effect_ == bdStretchImage || effect_ == bdTileImage) Invalidate();
}

void TGradPan::SetBounds(int left, int top, int width, int height) {
    // The base call has not run yet, so a handler still reads the old Left and Top. Dragging the
    // left or top border counts as a move too; a change of width or height alone raises nothing.
    if (left != Left() || top != Top()) Fire(OnPanelMove);
    vcl::TPanel::SetBounds(left, top, width, height);
}

TGradPan::Gradient TGradPan::MakeGradient(vcl::TColor start, vcl::TColor end) {
    // System colours are identifiers rather than RGB values, so they must be resolved before their
    // bytes are taken apart.
    vcl::TColor s = vcl::ColorToRGB(start), e = vcl::ColorToRGB(end);
    Gradient colors{};
    for (int i = 0; i < GradientSteps; ++i)
        colors[i] = Rgb(Between(Red(s), Red(e), i), Between(Green(s), Green(e), i),
                        Between(Blue(s), Blue(e), i));
    return colors;
}

void TGradPan::PaintOn(vcl::TCanvas& canvas) {
    // PaintCaption changes the colour of the canvas font, so the panel's font is copied in afresh
    // for each paint.
    canvas.Font().Assign(Font());
    canvas.Pen().SetStyle(vcl::psSolid);
    canvas.Pen().SetMode(vcl::pmCopy);
    PaintBackground(canvas);
    PaintCaption(canvas);
    PaintBevels(canvas);
}

void TGradPan::PaintBackground(vcl::TCanvas& canvas) {
    switch (effect_) {
        case bdFlat:
            canvas.Brush().SetColor(colorStart_);
            canvas.FillRect(ClientRect());
            break;
        case bdStretchImage:
        case bdTileImage:
            PaintPicture(canvas);
            break;
        default:
            PaintGradient(canvas);
            break;
    }
}

void TGradPan::PaintPicture(vcl::TCanvas& canvas) {
    // Besides giving a missing picture a plain background, this keeps a zero width or height away
    // from the divisions of the tiling below.
    if (!bitmap_ || bitmap_->Empty() || bitmap_->Width() <= 0 || bitmap_->Height() <= 0) {
        canvas.Brush().SetColor(colorStart_);
        canvas.FillRect(ClientRect());
        return;
    }
    int a = ctl3D_ ? 2 * BevelWidth() + BorderWidth() : 0;
    int w = Width(), h = Height();
    if (effect_ == bdStretchImage) {
        canvas.StretchDraw(vcl::Rect(a, a, w - a - 1, h - a - 1), *bitmap_);
        return;
    }
    int bw = bitmap_->Width(), bh = bitmap_->Height();
    // The extra column and row cover the remainder of the division: 100 pixels with tiles of 30
    // give 3 + 1 columns, the last starting at 90 and running over the edge.
    int cols = (w - 2 * a) / bw + 1, rows = (h - 2 * a) / bh + 1;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) canvas.Draw(a + col * bw, a + row * bh, *bitmap_);
}

void TGradPan::PaintGradient(vcl::TCanvas& canvas) {
    // Unreversed, the start colour lies at the top or left, or along both outer edges of a
    // mirrored gradient. Reversing swaps the two colours, so bdDown has the start colour at the
    // bottom and bdHorzOut has it in the middle.
    bool reversed =
        effect_ == bdDown || effect_ == bdRight || effect_ == bdHorzOut || effect_ == bdVertOut;
    bool horizontalBands =
        effect_ == bdUp || effect_ == bdDown || effect_ == bdHorzIn || effect_ == bdHorzOut;
    bool mirrored =
        effect_ == bdHorzIn || effect_ == bdHorzOut || effect_ == bdVertIn || effect_ == bdVertOut;
    Gradient colors =
        reversed ? MakeGradient(colorEnd_, colorStart_) : MakeGradient(colorStart_, colorEnd_);
    int size = horizontalBands ? Height() : Width();
    for (int k = 0; k < GradientSteps; ++k) {
        // A mirrored gradient goes in through the odd entries and back through the even ones: k =
        // 0, 1, 49 take 1, 3, 99 and k = 50, 51, 99 take 98, 96, 0. Each entry is used once and
        // the sequence turns in the middle.
        int entry = !mirrored ? k : k < 50 ? 2 * k + 1 : 198 - 2 * k;
        // Neighbouring bands round the same boundary, so they meet without a gap and the last one
        // ends exactly at size. A size of 250 gives 0 to 3, then 3 to 5; below 100 pixels some
        // bands are empty.
        int from = static_cast<int>(std::lround(k * size / 100.0));
        int to = static_cast<int>(std::lround((k + 1) * size / 100.0));
        canvas.Brush().SetColor(colors[entry]);
        canvas.FillRect(horizontalBands ? vcl::Rect(0, from, Width(), to)
                                        : vcl::Rect(from, 0, to, Height()));
    }
}

void TGradPan::PaintCaption(vcl::TCanvas& canvas) {
    const std::string text = textRotation_ == trNone ? Caption() : base::GbkCut(Caption(), 255);
    if (text.empty()) return;
    // A clear brush leaves the background visible behind the letters and stops the shifted copies
    // of a text effect from erasing each other.
    canvas.Brush().SetStyle(vcl::bsClear);
    const int w = Width(), h = Height();
    const int b = BorderWidth() + BevelWidth();
    const int t = canvas.TextHeight("^_");
    const int tw = canvas.TextWidth(text);
    int x = 0, y = 0, angle = 0;
    switch (textRotation_) {
        case trNone:
            // With w = 100, b = 3 and tw = 40 the text starts at 5, 55 or 30 for left, right and
            // centre.
            x = Alignment() == vcl::taLeftJustify    ? b + 2
                : Alignment() == vcl::taRightJustify ? w - b - 2 - tw
                                                     : w / 2 - tw / 2;
            y = vertAlign_ == vlTop      ? b + 2
                : vertAlign_ == vlCenter ? h / 2 - t / 2
                                         : h - b - t - 1;
            break;
        case TrUp:
            // The text runs upwards from its start point.
            angle = 900;
            x = Alignment() == vcl::taLeftJustify    ? b + 2
                : Alignment() == vcl::taRightJustify ? w - b - t - 1
                                                     : w / 2 - t / 2;
            // The start point is the lower end of the text, so top alignment adds the text's
            // length: b = 3 and tw = 40 start at 45 and end at 5.
            y = vertAlign_ == vlTop      ? b + 2 + tw
                : vertAlign_ == vlCenter ? h / 2 - t / 2 + tw / 2
                                         : h - b - 1;
            break;
        case TrDown:
            // The text runs downwards from its start point.
            angle = 2700;
            // Turned this way, the line of text extends to the left of its start point, so left
            // alignment has to add the line height: t = 12 and b = 3 give x = 16.
            x = Alignment() == vcl::taLeftJustify    ? t + b + 1
                : Alignment() == vcl::taRightJustify ? w - b - 2
                                                     : t / 2 + w / 2;
            y = vertAlign_ == vlTop      ? b + 1
                : vertAlign_ == vlCenter ? h / 2 - t / 2 - tw / 2
                                         : h - b - 2 - tw;
            break;
    }
    // Read from the panel's font, because draw overwrites the colour of the canvas font.
    const vcl::TColor own = Font().Color();
    auto draw = [&](int dx, int dy, vcl::TColor color) {
        canvas.Font().SetColor(color);
        if (angle == 0)
            canvas.TextOut(x + dx, y + dy, text);
        else
            vcl::TextOutAngle(canvas, x + dx, y + dy, angle, text);
    };
    // The effects are shifted copies drawn first; the caption in its own colour must come last to
    // lie on top of them.
    switch (textEffect_) {
        case tenone:
            break;
        case teShadow:
            draw(1, 1, colorShadow_);
            break;
        case teRaised:
            draw(-1, 0, colorShadow_);
            draw(0, -1, colorShadow_);
            draw(1, 0, vcl::clBlack);
            draw(0, 1, vcl::clBlack);
            break;
        case teLowered:
            draw(1, 0, colorShadow_);
            draw(0, 1, colorShadow_);
            draw(-1, 0, vcl::clBlack);
            draw(0, -1, vcl::clBlack);
            break;
        case teEmbossed:
            draw(-1, 0, colorShadow_);
            draw(1, 0, colorShadow_);
            draw(0, -1, colorShadow_);
            draw(0, 1, colorShadow_);
            break;
    }
    draw(0, 0, own);
}

void TGradPan::PaintBevels(vcl::TCanvas& canvas) {
    const int bw = BevelWidth();
    const vcl::TRect all = ClientRect();
    // Light falls from the top left: a raised bevel is white there and gray at the bottom right,
    // and any other bevel the reverse.
    auto colors = [](vcl::TPanelBevel bevel, vcl::TColor& topLeft, vcl::TColor& bottomRight) {
        bool raised = bevel == vcl::bvRaised;
        topLeft = raised ? vcl::clWhite : vcl::clGray;
        bottomRight = raised ? vcl::clGray : vcl::clWhite;
    };
    vcl::TColor tl, br;
    const bool outer = BevelOuter() != vcl::bvNone;
    if (outer) {
        colors(BevelOuter(), tl, br);
        BevelRings(canvas, all, bw, tl, br);
    }
    if (BevelInner() != vcl::bvNone) {
        // With an outer bevel, a bevel width of 2 and a border width of 3, the inner bevel starts
        // 5 pixels in.
        int inset = (outer ? bw : 1) + BorderWidth();
        colors(BevelInner(), tl, br);
        BevelRings(
            canvas,
            vcl::Rect(all.Left + inset, all.Top + inset, all.Right - inset, all.Bottom - inset), bw,
            tl, br);
        if (ctl3D_) {
            canvas.Brush().SetStyle(vcl::bsSolid);
            canvas.Brush().SetColor(Color());
            int start = outer ? bw - 1 : 0;
            for (int i = 0; i < BorderWidth(); ++i) {
                int d = start + i;
                canvas.FrameRect(
                    vcl::Rect(all.Left + d, all.Top + d, all.Right - d, all.Bottom - d));
            }
        }
    }
}

TGradPanHit TGradPan::HitTest(int x, int y) const {
    if (!moveable_) return ghCaption;
    const int m = marge_, w = Width(), h = Height();
    // The sides are tested before top and bottom so that corners are recognised, and on a very
    // small panel left wins over right. With a marge of 6 and a width of 100, x from 0 to 5 is the
    // left border and from 95 to 99 the right.
    if (x < m) return y < m ? ghTopLeft : h - y < m ? ghBottomLeft : ghLeft;
    if (w - x < m) return y < m ? ghTopRight : h - y < m ? ghBottomRight : ghRight;
    if (y < m) return ghTop;
    if (h - y < m) return ghBottom;
    return ghCaption;
}

void TGradPan::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    vcl::TPanel::MouseDown(button, shift, x, y);
    if (button != vcl::mbLeft || !moveable_) return;
    dragging_ = true;
    dragHit_ = HitTest(x, y);
    // Kept in the parent's coordinates, since the panel's own shift under the mouse as it moves.
    dragStart_ = vcl::Point(Left() + x, Top() + y);
    startBounds_ = BoundsRect();
}

void TGradPan::MouseMove(vcl::TShiftState shift, int x, int y) {
    vcl::TPanel::MouseMove(shift, x, y);
    if (!dragging_) return;
    // The distance is measured from the start of the drag and applied to the starting bounds, so
    // successive mouse moves do not add up errors.
    const int dx = Left() + x - dragStart_.X, dy = Top() + y - dragStart_.Y;
    int l = startBounds_.Left, t = startBounds_.Top, r = startBounds_.Right,
        b = startBounds_.Bottom;
    const bool left = dragHit_ == ghLeft || dragHit_ == ghTopLeft || dragHit_ == ghBottomLeft;
    const bool right = dragHit_ == ghRight || dragHit_ == ghTopRight || dragHit_ == ghBottomRight;
    const bool top = dragHit_ == ghTop || dragHit_ == ghTopLeft || dragHit_ == ghTopRight;
    const bool bottom =
        dragHit_ == ghBottom || dragHit_ == ghBottomLeft || dragHit_ == ghBottomRight;
    if (dragHit_ == ghCaption) {
        l += dx, r += dx, t += dy, b += dy;
    } else {
        // The opposite border stays put and the panel keeps at least twice the marge in size.
        // Bounds from 10 to 110 with a marge of 6 let the left border go no further than 98.
        if (left) l = std::min(l + dx, r - 2 * marge_);
        if (right) r = std::max(r + dx, l + 2 * marge_);
        if (top) t = std::min(t + dy, b - 2 * marge_);
        if (bottom) b = std::max(b + dy, t + 2 * marge_);
    }
    SetBounds(l, t, r - l, b - t);
}

void TGradPan::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (button == vcl::mbLeft) dragging_ = false;
    vcl::TPanel::MouseUp(button, shift, x, y);
}

}  // namespace common
