#pragma once

// A recorded page of the page printer: the drawing calls of one page in printer pixels from
// the printable area's corner, each with the pen, brush and font it was made with. It plays
// back on any canvas at any scale (the preview window, the printer) and is kept in the page
// stream and report files as a byte block that begins with its own length:
//
//   "WPG1"  uint32 total length  int32 width  int32 height  uint32 number of calls
//   per call: kind byte, state (pen colour, width, style; brush colour, style; font colour,
//   height in pixels, style bits, name as uint16 length and UTF-8), uint16 number of
//   arguments and int32 arguments, uint32 length and text; a picture call adds its width,
//   height, transparent flag, transparent colour and width × height colours.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/print/records/binaryrecord.h"
#include "platform/vcl/canvas.h"

namespace common {

struct TPageCall {
    enum TKind : std::uint8_t {
        pcMoveTo,
        pcLineTo,
        pcRectangle,
        pcTextOut,
        pcTextRect,
        pcDrawText,
        pcStretchDraw
    };
    TKind Kind = pcMoveTo;
    std::vector<std::int32_t> Args;
    std::string Text;
    vcl::TColor PenColor = vcl::clBlack;
    int PenWidth = 1;
    vcl::TPenStyle PenStyle = vcl::psSolid;
    vcl::TColor BrushColor = vcl::clWhite;
    vcl::TBrushStyle BrushStyle = vcl::bsClear;
    vcl::TColor FontColor = vcl::clBlack;
    int FontHeight = 0;
    std::uint8_t FontStyle = 0;
    std::string FontName;
    // The picture of a pcStretchDraw call, shared by the pages that draw the same one.
    std::shared_ptr<const vcl::TBitmap> Picture;
};

class TWPagePicture {
public:
    // The header's length field is this far into the block.
    static constexpr std::size_t LengthOffset = 4;
    static constexpr std::size_t HeaderSize = 20;

    TWPagePicture() = default;
    TWPagePicture(int width, int height) : width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<TPageCall>& Calls() const { return calls_; }
    void Add(TPageCall call) { calls_.push_back(std::move(call)); }

    Bytes Save() const;
    // The block at `offset` of `bytes`; EReadError when it is not one or its length runs past
    // the end of the bytes.
    static TWPagePicture Load(const Bytes& bytes, std::size_t offset = 0);

    // Draws the page on the canvas: every coordinate and font height times the scale, then
    // moved by the origin.
    void Play(vcl::TCanvas& canvas, double scale, vcl::TPoint origin = {0, 0}) const;
    // One call at its own size, for a printer run that draws as it goes.
    static void PlayCall(vcl::TCanvas& canvas, const TPageCall& call, double scale,
                         vcl::TPoint origin);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TPageCall> calls_;
};

// A bitmap with the graphic's picture, for a picture call.
std::shared_ptr<const vcl::TBitmap> BitmapOfGraphic(const vcl::TGraphic& graphic);

}  // namespace common
