#pragma once

// The drawing surface of the class library: pen, brush and font over a paint device (a
// bitmap, a control's paint event, a printer page), or a recording of the calls for tests.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

namespace vcl {

// Flags of DrawText.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_EXPANDTABS = 0x0040;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;

// One call made on a canvas, with the pen, brush and font in force when it was made.
struct TCanvasCall {
    std::string Name;       // "Rectangle", "TextOut", "Draw", ...
    std::vector<int> Args;  // the call's numbers in the order it takes them
    std::string Text;       // the text drawn, for the text calls
    TColor PenColor = clBlack;
    int PenWidth = 1;
    TPenStyle PenStyle = psSolid;
    TColor BrushColor = clWhite;
    TBrushStyle BrushStyle = bsSolid;
    std::string FontName;
    int FontSize = 0;
    TColor FontColor = clBlack;
    TFontStyles FontStyle;

    // "Rectangle(1,2,30,40)" or "TextOut(5,5,\"合计\")": the call without the drawing tools.
    std::string Describe() const;
};

struct TCanvasState;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }
    const TPen& Pen() const { return pen_; }
    const TBrush& Brush() const { return brush_; }
    const TFont& Font() const { return font_; }
    TPoint PenPos() const;
    void SetPenPos(TPoint p);

    void MoveTo(int x, int y);
    // A line from the pen position to (x, y), leaving (x, y) itself undrawn.
    void LineTo(int x, int y);
    // The figures fill with the brush and outline with the pen; the right and bottom
    // coordinates lie just outside them.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // The arc of the ellipse in (x1,y1,x2,y2) running counter-clockwise from the ray towards
    // (x3,y3) to the ray towards (x4,y4); Pie closes it with the two radii.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);
    // Fills with the brush, no outline.
    void FillRect(const TRect& r);
    // Outlines with the brush's colour, one pixel wide.
    void FrameRect(const TRect& r);
    // A dotted rectangle drawn so that drawing it twice restores what was there.
    void DrawFocusRect(const TRect& r);

    // Text with its top-left corner at (x, y), on the brush unless the brush is clear; the
    // pen position moves to the end of the text.
    void TextOut(int x, int y, const std::string& text);
    // Text at (x, y) clipped to r; r is filled with the brush unless the brush is clear.
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    TSize TextExtent(const std::string& text) const;

    void Draw(int x, int y, const TGraphic& graphic);
    void StretchDraw(const TRect& r, const TGraphic& graphic);
    // Copies the source rectangle of another canvas that draws on a bitmap.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

    // The pixel's colour; clNone where the canvas has no pixels to read (a control, a
    // printer, a recording) or outside its bitmap.
    TColor Pixels(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // Starts or stops listing the calls made from now on.
    void SetRecording(bool on);
    bool Recording() const;
    const std::vector<TCanvasCall>& Calls() const;
    void ClearCalls();

    // The state behind the canvas, for the painting code of this library (canvas_qt.h).
    TCanvasState& State() const { return *state_; }

private:
    friend int DrawText(TCanvas& canvas, const std::string& text, TRect& rect, unsigned format);
    void Record(const char* name, std::vector<int> args, const std::string& text = {});

    TPen pen_;
    TBrush brush_;
    TFont font_;
    std::unique_ptr<TCanvasState> state_;
};

// A canvas that draws nowhere and lists every call made on it; text is measured with the
// screen's fonts.
class TRecordingCanvas : public TCanvas {
public:
    TRecordingCanvas() { SetRecording(true); }
};

// Draws text formatted in a rectangle by the DT_ flags. Returns the height of the text (with
// DT_VCENTER or DT_BOTTOM, the distance from rect.Top to the bottom of the text). With
// DT_CALCRECT nothing is drawn and rect is changed to bound the text: its width to the
// longest line (wider when a word does not fit), its bottom to the last line.
int DrawText(TCanvas& canvas, const std::string& text, TRect& rect, unsigned format);

}  // namespace vcl
