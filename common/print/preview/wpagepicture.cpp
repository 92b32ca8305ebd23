/*
 * Turns the drawing calls of a page into a byte block, builds them again from such a block and
 * plays them on a canvas. Save and Load go through the fields in the same order, low byte first,
 * so a change to one needs the same change in the other. Load bounds its reads by the block's own
 * length and checks that a call has the arguments its kind needs, because PlayCall indexes them
 * without looking. Calls put in with Add do not pass that check, so whoever adds them must supply
 * the full set.
 */
#include "common/print/preview/wpagepicture.h"

#include <cmath>
#include <cstring>

#include "common/print/records/componentstream.h"

namespace common {

namespace {

// Pictures larger than this many pixels are not kept in a page (a mark is a few hundred).
constexpr std::int64_t MaxPicturePixels = 4'000'000;
constexpr std::uint32_t MaxCallArgs = 16;

class Out {
public:
    Bytes B;
    void U8(std::uint8_t v) { B.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Str16(const std::string& s) {
        U16(static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), 0xffff)));
        B.insert(B.end(), s.begin(), s.begin() + std::min<std::ptrdiff_t>(s.size(), 0xffff));
    }
    void Str32(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        B.insert(B.end(), s.begin(), s.end());
    }
};

// Reads from at_ up to end_ in bytes it does not own, so they must outlive it. Need runs before
// each step forward and keeps at_ from passing end_.
class In {
public:
    In(const Bytes& b, std::size_t at, std::size_t end) : b_(b), at_(at), end_(end) {}
    std::uint8_t U8() {
        Need(1);
        return b_[at_++];
    }
    std::uint16_t U16() {
        std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | U8() << 8);
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{U8()} << (8 * i);
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::string Str(std::size_t length) {
        Need(length);
        std::string s(reinterpret_cast<const char*>(b_.data()) + at_, length);
        at_ += length;
        return s;
    }
    void Need(std::size_t n) const {
        if (n > end_ - at_) throw EReadError("Page picture runs past its end");
    }
    std::size_t Left() const { return end_ - at_; }

private:
    const Bytes& b_;
    std::size_t at_;
    std::size_t end_;
};

// Rounds to the nearest pixel, halves away from zero: 5 at scale 0.5 gives 3, and -5 gives -3.
int Scaled(std::int32_t v, double scale) {
    return static_cast<int>(std::lround(v * scale));
}

}  // namespace

std::shared_ptr<const vcl::TBitmap> BitmapOfGraphic(const vcl::TGraphic& graphic) {
    auto bitmap = std::make_shared<vcl::TBitmap>(graphic.Width(), graphic.Height());
    if (!graphic.Empty()) bitmap->Canvas().Draw(0, 0, graphic);
    bitmap->SetTransparent(graphic.Transparent());
    return bitmap;
}

Bytes TWPagePicture::Save() const {
    Out o;
    o.B.insert(o.B.end(), {'W', 'P', 'G', '1'});
    // Holds the place of the total length, which is known only when the calls are written. A page
    // without calls comes to 20 bytes, the header alone.
    o.U32(0);
    o.I32(width_);
    o.I32(height_);
    o.U32(static_cast<std::uint32_t>(calls_.size()));
    for (const TPageCall& c : calls_) {
        o.U8(c.Kind);
        o.I32(c.PenColor);
        o.I32(c.PenWidth);
        o.U8(static_cast<std::uint8_t>(c.PenStyle));
        o.I32(c.BrushColor);
        o.U8(static_cast<std::uint8_t>(c.BrushStyle));
        o.I32(c.FontColor);
        o.I32(c.FontHeight);
        o.U8(c.FontStyle);
        o.Str16(c.FontName);
        o.U16(static_cast<std::uint16_t>(c.Args.size()));
        for (std::int32_t a : c.Args) o.I32(a);
        o.Str32(c.Text);
        if (c.Kind == TPageCall::pcStretchDraw) {
            vcl::TBitmap* picture = const_cast<vcl::TBitmap*>(c.Picture.get());
            // A call without a picture is written as 0 × 0 with no colours, and Load gives it an
            // empty bitmap instead of null.
            const int w = picture ? picture->Width() : 0, h = picture ? picture->Height() : 0;
            o.I32(w);
            o.I32(h);
            o.U8(picture && picture->Transparent() ? 1 : 0);
            o.I32(picture ? picture->TransparentColor() : 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) o.I32(picture->Canvas().Pixels(x, y));
        }
    }
    const auto length = static_cast<std::uint32_t>(o.B.size());
    for (std::size_t i = 0; i < 4; ++i)
        o.B[LengthOffset + i] = static_cast<std::uint8_t>(length >> (8 * i));
    return o.B;
}

TWPagePicture TWPagePicture::Load(const Bytes& bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < HeaderSize)
        throw EReadError("Page picture runs past its end");
    if (std::memcmp(bytes.data() + offset, "WPG1", 4) != 0) throw EReadError("Not a page picture");
    const auto length = static_cast<std::uint32_t>(ReadInt32(bytes, offset + LengthOffset));
    if (length < HeaderSize || length > bytes.size() - offset)
        throw EReadError("Page picture runs past its end");
    // The reader starts behind the mark and the length and stops at the block's own end, so bytes
    // that follow the block are not taken for calls.
    In in(bytes, offset + 8, offset + length);
    const std::int32_t width = in.I32();
    const std::int32_t height = in.I32();
    TWPagePicture page(width, height);
    const std::uint32_t count = in.U32();
    // No memory is set aside from the count; one that is too high ends in EReadError when the
    // block runs out.
    for (std::uint32_t n = 0; n < count; ++n) {
        TPageCall c;
        const std::uint8_t kind = in.U8();
        if (kind > TPageCall::pcStretchDraw) throw EReadError("Unknown page call");
        c.Kind = static_cast<TPageCall::TKind>(kind);
        c.PenColor = in.I32();
        c.PenWidth = in.I32();
        c.PenStyle = static_cast<vcl::TPenStyle>(std::min<int>(in.U8(), vcl::psInsideFrame));
        c.BrushColor = in.I32();
        c.BrushStyle = static_cast<vcl::TBrushStyle>(std::min<int>(in.U8(), vcl::bsDiagCross));
        c.FontColor = in.I32();
        c.FontHeight = in.I32();
        c.FontStyle = in.U8();
        c.FontName = in.Str(in.U16());
        const std::uint16_t args = in.U16();
        if (args > MaxCallArgs) throw EReadError("Page call with too many arguments");
        for (std::uint16_t a = 0; a < args; ++a) c.Args.push_back(in.I32());
        c.Text = in.Str(in.U32());
        if (c.Kind == TPageCall::pcStretchDraw) {
            const std::int32_t w = in.I32(), h = in.I32();
            const bool transparent = in.U8() != 0;
            const vcl::TColor transparentColor = in.I32();
            // Checked before the bitmap is made, so a damaged size cannot ask for a huge one. 2000
            // × 2000 is just allowed and needs 16,000,000 bytes still unread in the block.
            if (w < 0 || h < 0 || std::int64_t{w} * h > MaxPicturePixels ||
                std::uint64_t(w) * std::uint64_t(h) * 4 > in.Left())
                throw EReadError("Page picture's image runs past its end");
            auto picture = std::make_shared<vcl::TBitmap>(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) picture->Canvas().SetPixel(x, y, in.I32());
            picture->SetTransparentColor(transparentColor);
            picture->SetTransparent(transparent);
            c.Picture = picture;
        }
        // Indexed by Kind in the order of TKind, so a new kind needs an entry here and a higher
        // limit in the kind test above. A pcTextRect call needs six: four edges and the text's
        // position.
        static constexpr std::size_t needed[] = {2, 2, 4, 2, 6, 5, 4};
        if (c.Args.size() < needed[c.Kind]) throw EReadError("Page call with too few arguments");
        page.calls_.push_back(std::move(c));
    }
    return page;
}

void TWPagePicture::PlayCall(vcl::TCanvas& canvas, const TPageCall& c, double scale,
                             vcl::TPoint origin) {
    // Each coordinate is scaled before the origin is added: 300 at scale 0.5 with origin 10 lands
    // on 160. Equal coordinates round alike, so shapes that share an edge still meet.
    auto x = [&](std::size_t i) { return origin.X + Scaled(c.Args[i], scale); };
    auto y = [&](std::size_t i) { return origin.Y + Scaled(c.Args[i], scale); };
    canvas.Pen().SetColor(c.PenColor);
    // A thin line would round away at a small scale: width 1 at 0.2 gives 0 and is raised to 1.
    canvas.Pen().SetWidth(std::max(1, Scaled(c.PenWidth, scale)));
    canvas.Pen().SetStyle(c.PenStyle);
    canvas.Brush().SetColor(c.BrushColor);
    canvas.Brush().SetStyle(c.BrushStyle);
    vcl::TFont& font = canvas.Font();
    font.SetName(c.FontName);
    font.SetColor(c.FontColor);
    font.SetStyle(vcl::TFontStyles::FromBits(c.FontStyle));
    const int height = Scaled(c.FontHeight, scale);
    // A height that rounds to 0 keeps its sign: -2 at scale 0.2 becomes -1. A recorded height of 0
    // becomes 1.
    font.SetHeight(height == 0 ? (c.FontHeight < 0 ? -1 : 1) : height);
    switch (c.Kind) {
        case TPageCall::pcMoveTo:
            return canvas.MoveTo(x(0), y(1));
        case TPageCall::pcLineTo:
            return canvas.LineTo(x(0), y(1));
        case TPageCall::pcRectangle:
            return canvas.Rectangle(x(0), y(1), x(2), y(3));
        case TPageCall::pcTextOut:
            return canvas.TextOut(x(0), y(1), c.Text);
        case TPageCall::pcTextRect:
            return canvas.TextRect(vcl::Rect(x(0), y(1), x(2), y(3)), x(4), y(5), c.Text);
        case TPageCall::pcDrawText: {
            vcl::TRect r = vcl::Rect(x(0), y(1), x(2), y(3));
            // The fifth argument holds the format flags, so it is passed on unscaled.
            vcl::DrawText(canvas, c.Text, r, static_cast<unsigned>(c.Args[4]));
            return;
        }
        case TPageCall::pcStretchDraw:
            if (c.Picture) canvas.StretchDraw(vcl::Rect(x(0), y(1), x(2), y(3)), *c.Picture);
            return;
    }
}

// The recorded order matters: a pcLineTo starts where the calls before it left the pen, and later
// shapes cover earlier ones.
void TWPagePicture::Play(vcl::TCanvas& canvas, double scale, vcl::TPoint origin) const {
    for (const TPageCall& c : calls_) PlayCall(canvas, c, scale, origin);
}

}  // namespace common
