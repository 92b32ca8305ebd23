/*
 * Carries out the drawing, measuring and text layout of TCanvas, DrawText and a bitmap's canvas
 * with Qt. A drawing call first records itself if recording is on, then asks CanvasAccess::Painter
 * for a painter: the one handed in by BeginPaint, or one opened on the attached image at first
 * use. Without either it draws nothing. A painter opened on the image stays open from call to
 * call, so FigurePainter, TextPainter and PlainPainter set the modes they depend on each time, and
 * EndImagePainting closes it before the image is swapped.
 */
#include "platform/vcl/canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/graphics_qt.h"

namespace vcl {

namespace {

QPen ToQPen(const TPen& pen) {
    if (pen.Style() == psClear) return QPen(Qt::NoPen);
    QPen p(ToQColor(pen.Color()));
    p.setWidth(pen.Width());
    // Flat caps stop a wide line at its end points instead of half a pen width beyond them, and
    // mitred joins keep the corners of a wide rectangle square.
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    // Broken lines are drawn by thin pens only; a wider pen draws them solid.
    if (pen.Width() <= 1) {
        switch (pen.Style()) {
            case psDash:
                p.setStyle(Qt::DashLine);
                break;
            case psDot:
                p.setStyle(Qt::DotLine);
                break;
            case psDashDot:
                p.setStyle(Qt::DashDotLine);
                break;
            case psDashDotDot:
                p.setStyle(Qt::DashDotDotLine);
                break;
            default:
                break;
        }
    }
    return p;
}

QBrush ToQBrush(const TBrush& brush) {
    QColor color = ToQColor(brush.Color());
    switch (brush.Style()) {
        case bsSolid:
            return QBrush(color, Qt::SolidPattern);
        case bsClear:
            return QBrush(Qt::NoBrush);
        case bsHorizontal:
            return QBrush(color, Qt::HorPattern);
        case bsVertical:
            return QBrush(color, Qt::VerPattern);
        case bsFDiagonal:
            return QBrush(color, Qt::FDiagPattern);
        case bsBDiagonal:
            return QBrush(color, Qt::BDiagPattern);
        case bsCross:
            return QBrush(color, Qt::CrossPattern);
        case bsDiagCross:
            return QBrush(color, Qt::DiagCrossPattern);
    }
    // Reached only by a style value outside the cases above, which then fills nothing.
    return QBrush(Qt::NoBrush);
}

QPainter::CompositionMode ToComposition(TPenMode mode) {
    switch (mode) {
        case pmBlack:
            return QPainter::RasterOp_ClearDestination;
        case pmWhite:
            return QPainter::RasterOp_SetDestination;
        case pmNot:
            return QPainter::RasterOp_NotDestination;
        case pmNotCopy:
            return QPainter::RasterOp_NotSource;
        case pmMergePenNot:
            return QPainter::RasterOp_SourceOrNotDestination;
        case pmMaskPenNot:
            return QPainter::RasterOp_SourceAndNotDestination;
        case pmMergeNotPen:
            return QPainter::RasterOp_NotSourceOrDestination;
        case pmMaskNotPen:
            return QPainter::RasterOp_NotSourceAndDestination;
        case pmMerge:
            return QPainter::RasterOp_SourceOrDestination;
        case pmNotMerge:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case pmMask:
            return QPainter::RasterOp_SourceAndDestination;
        case pmNotMask:
            return QPainter::RasterOp_NotSourceOrNotDestination;
        case pmXor:
            return QPainter::RasterOp_SourceXorDestination;
        case pmNotXor:
            return QPainter::RasterOp_NotSourceXorDestination;
        case pmNop:
        case pmCopy:
            break;
    }
    // pmCopy ends here and simply paints over. pmNop would too, but FigurePainter returns before
    // asking for a composition mode.
    return QPainter::CompositionMode_SourceOver;
}

// Sets the mode if the device can carry it out. RasterOp_SourceOrDestination is the first of Qt's
// raster operations, so a mode below it is an ordinary composition that needs no check; a raster
// operation on an engine without them falls back to plain painting over.
void SetComposition(QPainter& p, QPainter::CompositionMode mode) {
    bool raster = p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    p.setCompositionMode(raster || mode < QPainter::RasterOp_SourceOrDestination
                             ? mode
                             : QPainter::CompositionMode_SourceOver);
}

// A figure's rectangle with its corners in order.
TRect Normalized(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Where a figure of r is outlined so that the outline stays inside r, its right and bottom
// edges excluded; without an outline the fill covers r itself.
QRectF FigureRect(const TRect& r, const TPen& pen) {
    // With no pen the fill has to reach the full rectangle, so nothing is taken off.
    if (pen.Style() == psClear) return QRectF(r.Left, r.Top, r.Width(), r.Height());
    // Qt's one-pixel outline covers one pixel more than the rectangle's width and height. For r =
    // (0,0,10,10) the result is 9 by 9, which paints pixels 0 to 9 and leaves column and row 10
    // alone.
    if (pen.Width() <= 1) return QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    // A wide pen straddles the path, so the path moves in by half the pen on each side. For r =
    // (0,0,10,10) and width 4 the path is (2,2) with size 6 by 6, and the stroke reaches from 0 to
    // 10.
    double half = pen.Width() / 2.0;
    return QRectF(r.Left + half, r.Top + half, r.Width() - pen.Width(), r.Height() - pen.Width());
}

// Angle of the ray from the centre of r towards (x, y), in sixteenths of a degree,
// counter-clockwise from three o'clock.
int RayAngle(const TRect& r, int x, int y) {
    double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
    // Canvas y grows downwards, hence cy - y. In r = (0,0,100,100) the point (50,0) gives
    // atan2(50, 0), 90 degrees, and so 1440. Results run from -2880 to 2880; the centre itself
    // gives 0.
    double degrees = std::atan2(cy - y, x - cx) * 180 / std::numbers::pi;
    return static_cast<int>(std::lround(degrees * 16));
}

// Start angle and counter-clockwise span in the sixteenths that Qt's drawArc and drawPie take. The
// span ends up above 0 and at most 5760: from twelve o'clock (1440) to three o'clock (0) the
// difference is -1440, which becomes 4320, or 270 degrees. Two equal rays give 5760, the whole
// ellipse.
std::pair<int, int> ArcAngles(const TRect& r, int x3, int y3, int x4, int y4) {
    int start = RayAngle(r, x3, y3);
    int span = RayAngle(r, x4, y4) - start;
    while (span <= 0) span += 360 * 16;
    return {start, span};
}

// The graphic's picture, with the pixels of the transparent colour cleared if it is a transparent
// bitmap. Other graphics come back as they are. The graphic's own picture stays unchanged, because
// QImage shares its pixels until one side writes to them.
QImage TransparentCopy(const TGraphic& graphic) {
    QImage image = ImageOf(graphic);
    auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    if (!graphic.Transparent() || !bitmap || image.isNull()) return image;
    // The alpha byte is masked off here and in the loop, so a pixel matches by its colour alone.
    QRgb key = ToQColor(bitmap->TransparentColor()).rgb() & 0xFFFFFF;
    // The loop reads each scan line as 32-bit QRgb values and writes 0 for fully transparent, so
    // the image must have this format first.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    return image;
}

// The device whose resolution text is measured in: that of the painter in use, else the attached
// image. Null means there is neither, as on a canvas that only records, and Metrics then uses Qt's
// default for the screen.
const QPaintDevice* MeasuringDevice(const TCanvas& canvas) {
    const TCanvasState& state = canvas.State();
    if (state.Painter) return state.Painter->device();
    if (state.Image && !state.Image->isNull()) return state.Image;
    return nullptr;
}

// Measures a text without shaping where it needs none and the canvas draws on a raster device
// (printers measure in their own resolution and keep Qt's own path).
bool LaySimply(const TCanvas& canvas, const QString& text, int* width) {
    // No device counts as a raster device here, so a canvas without a surface can still measure
    // through the layout.
    const QPaintDevice* device = MeasuringDevice(canvas);
    if (device && device->devType() != QInternal::Image && device->devType() != QInternal::Widget &&
        device->devType() != QInternal::Pixmap)
        return false;
    // Called for its side effect: it brings State().Layout up to date with the canvas's font.
    // Without it the text could be laid out in the font used before.
    CanvasAccess::Font(canvas);
    const std::shared_ptr<SimpleTextLayout>& layout = canvas.State().Layout;
    return layout && layout->Lay(text, nullptr, width);
}

// Draws a text that LaySimply took at its baseline: as one picture of the joined glyphs where
// the layout can make it, else glyph by glyph.
void DrawSimply(QPainter& p, const TCanvas& canvas, const QString& text, QPoint baseline) {
    SimpleTextLayout& layout = *canvas.State().Layout;
    QImage picture;
    QPoint topLeft;
    if (layout.Render(text, ToQColor(canvas.Font().Color()).rgb(), picture, topLeft)) {
        // A successful Render may leave the picture null; then there is nothing to draw, and the
        // glyph run below must not be tried either.
        if (!picture.isNull()) p.drawImage(baseline + topLeft, picture);
        return;
    }
    // LaySimply asked only for the width, so the glyphs are laid out again here to fill the run.
    QGlyphRun run;
    layout.Lay(text, &run, nullptr);
    p.drawGlyphRun(QPointF(baseline), run);
}

QFontMetrics Metrics(const TCanvas& canvas) {
    const QPaintDevice* device = MeasuringDevice(canvas);
    return device ? QFontMetrics(CanvasAccess::Font(canvas), device)
                  : QFontMetrics(CanvasAccess::Font(canvas));
}

}  // namespace

// ---- Access for the library -----------------------------------------------------------------

void CanvasAccess::BeginPaint(TCanvas& canvas, QPainter& painter) {
    // Must come before the assignment: closing the image's painter also sets State().Painter to
    // null and would wipe out the new one. The caller keeps ownership of the painter and has to
    // call EndPaint before it goes away.
    EndImagePainting(canvas);
    canvas.State().Painter = &painter;
}

void CanvasAccess::EndPaint(TCanvas& canvas) {
    TCanvasState& state = canvas.State();
    // Forgets only a painter that came from outside. If the canvas has meanwhile opened its own,
    // Painter points to that one and stays.
    if (!state.ImagePainter) state.Painter = nullptr;
}

// Changes the image the canvas draws on. The painter on the old image is closed first, as it would
// otherwise go on drawing there. The canvas keeps a bare pointer, so the image must live as long
// as it is attached.
void CanvasAccess::AttachImage(TCanvas& canvas, QImage* image) {
    EndImagePainting(canvas);
    canvas.State().Image = image;
}

void CanvasAccess::EndImagePainting(TCanvas& canvas) {
    TCanvasState& state = canvas.State();
    // No painter of its own means that Painter is null or belongs to a BeginPaint caller, and in
    // both cases it is left alone.
    if (!state.ImagePainter) return;
    state.ImagePainter->end();
    state.ImagePainter.reset();
    // Painter pointed into ImagePainter, so it must be cleared with it. The next drawing call
    // opens a new painter on the image.
    state.Painter = nullptr;
}

// An outside painter takes precedence over the attached image. Callers must expect null, which is
// what a canvas with no image, or with a null one, returns.
QPainter* CanvasAccess::Painter(TCanvas& canvas) {
    TCanvasState& state = canvas.State();
    if (state.Painter) return state.Painter;
    if (!state.Image || state.Image->isNull()) return nullptr;
    state.ImagePainter = std::make_unique<QPainter>(state.Image);
    state.Painter = state.ImagePainter.get();
    return state.Painter;
}

// The canvas's font as a QFont, rebuilt only when a property that shapes the glyphs has changed.
// The colour is not compared, because it is set on the painter when text is drawn; a new colour
// alone keeps the font and its layout.
const QFont& CanvasAccess::Font(const TCanvas& canvas) {
    TCanvasState& s = canvas.State();
    const TFont& f = canvas.Font();
    if (!s.QtFontValid || s.FontName != f.Name() || s.FontHeight != f.Height() ||
        s.FontPixelsPerInch != f.PixelsPerInch() || s.FontStyle != f.Style() ||
        s.FontPitch != f.Pitch()) {
        s.QtFont = ToQFont(f);
        // The layout belongs to this one font, so the two are replaced together.
        s.Layout = SimpleTextLayout::Of(s.QtFont);
        s.FontName = f.Name();
        s.FontHeight = f.Height();
        s.FontPixelsPerInch = f.PixelsPerInch();
        s.FontStyle = f.Style();
        s.FontPitch = f.Pitch();
        s.QtFontValid = true;
    }
    return s.QtFont;
}

// ---- Recording ------------------------------------------------------------------------------

std::string TCanvasCall::Describe() const {
    std::string s = Name + "(";
    for (std::size_t i = 0; i < Args.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(Args[i]);
    }
    // An empty text is left out altogether: TextOut of an empty string at (5,5) reads
    // "TextOut(5,5)".
    if (!Text.empty()) {
        if (!Args.empty()) s += ',';
        s += '"' + Text + '"';
    }
    return s + ")";
}

TCanvas::TCanvas() : state_(std::make_unique<TCanvasState>()) {
    // Qt's fonts and metrics need an application object, so it is asked for before the canvas can
    // measure or draw a text.
    EnsureQtApplication();
}

TCanvas::~TCanvas() {
    // The painter has to end while the image it draws on still exists, so whoever owns the image
    // must destroy the canvas first, as ~TBitmap does.
    CanvasAccess::EndImagePainting(*this);
}

// Switching the recording off or on again keeps the calls listed so far; ClearCalls empties the
// list.
void TCanvas::SetRecording(bool on) {
    state_->Recording = on;
}
bool TCanvas::Recording() const {
    return state_->Recording;
}
const std::vector<TCanvasCall>& TCanvas::Calls() const {
    return state_->Calls;
}
void TCanvas::ClearCalls() {
    state_->Calls.clear();
}

// Copies the tools as they stand now, so later changes to the pen, brush or font don't alter a
// listed call. The drawing methods call it before they look for a painter or test for an empty
// rectangle, so a call is listed even when it draws nothing.
void TCanvas::Record(const char* name, std::vector<int> args, const std::string& text) {
    if (!state_->Recording) return;
    TCanvasCall call;
    call.Name = name;
    call.Args = std::move(args);
    call.Text = text;
    call.PenColor = pen_.Color();
    call.PenWidth = pen_.Width();
    call.PenStyle = pen_.Style();
    call.BrushColor = brush_.Color();
    call.BrushStyle = brush_.Style();
    call.FontName = font_.Name();
    call.FontSize = font_.Size();
    call.FontColor = font_.Color();
    call.FontStyle = font_.Style();
    state_->Calls.push_back(std::move(call));
}

// ---- Drawing --------------------------------------------------------------------------------

namespace {

// The painter set up for a figure: the canvas's pen and brush combined by the pen's mode.
QPainter* FigurePainter(TCanvas& canvas, bool withBrush) {
    // In this mode a figure leaves the surface untouched, so callers get null just as they do
    // without a surface.
    if (canvas.Pen().Mode() == pmNop) return nullptr;
    QPainter* p = CanvasAccess::Painter(canvas);
    if (!p) return nullptr;
    // The painter may be shared with earlier calls or come from outside, so each setting a figure
    // relies on is made again. Without antialiasing edges fall on whole pixels, and the
    // transparent background leaves the gaps of hatched brushes and broken lines unpainted.
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setBackgroundMode(Qt::TransparentMode);
    p->setPen(ToQPen(canvas.Pen()));
    p->setBrush(withBrush ? ToQBrush(canvas.Brush()) : QBrush(Qt::NoBrush));
    SetComposition(*p, ToComposition(canvas.Pen().Mode()));
    return p;
}

// The painter set up for text in the canvas's font and font colour.
QPainter* TextPainter(TCanvas& canvas) {
    QPainter* p = CanvasAccess::Painter(canvas);
    if (!p) return nullptr;
    // The pen's mode applies to figures only; a raster operation left by an earlier figure would
    // otherwise distort the text.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setFont(CanvasAccess::Font(canvas));
    p->setPen(ToQColor(canvas.Font().Color()));
    return p;
}

// For fills and pictures, which ignore the pen and its mode. It undoes a composition mode left by
// an earlier figure.
QPainter* PlainPainter(TCanvas& canvas) {
    QPainter* p = CanvasAccess::Painter(canvas);
    if (p) p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return p;
}

}  // namespace

TPoint TCanvas::PenPos() const {
    return state_->PenPos;
}

void TCanvas::SetPenPos(TPoint p) {
    // Goes through MoveTo, so a recording lists it as "MoveTo".
    MoveTo(p.X, p.Y);
}

void TCanvas::MoveTo(int x, int y) {
    Record("MoveTo", {x, y});
    state_->PenPos = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    TPoint from = state_->PenPos;
    Record("LineTo", {x, y});
    // The position moves even if nothing is drawn, so a chain of LineTo calls keeps its corners on
    // a recording canvas or with pmNop.
    state_->PenPos = {x, y};
    if (QPainter* p = FigurePainter(*this, false)) p->drawLine(from.X, from.Y, x, y);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Record("Rectangle", {x1, y1, x2, y2});
    if (QPainter* p = FigurePainter(*this, true))
        p->drawRect(FigureRect(Normalized(x1, y1, x2, y2), pen_));
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    Record("RoundRect", {x1, y1, x2, y2, cornerWidth, cornerHeight});
    // The corner sizes are whole widths and heights of the corner ellipse, while Qt takes radii: a
    // cornerWidth of 10 becomes 5.
    if (QPainter* p = FigurePainter(*this, true))
        p->drawRoundedRect(FigureRect(Normalized(x1, y1, x2, y2), pen_), cornerWidth / 2.0,
                           cornerHeight / 2.0);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Record("Ellipse", {x1, y1, x2, y2});
    if (QPainter* p = FigurePainter(*this, true))
        p->drawEllipse(FigureRect(Normalized(x1, y1, x2, y2), pen_));
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Record("Arc", {x1, y1, x2, y2, x3, y3, x4, y4});
    if (QPainter* p = FigurePainter(*this, false)) {
        TRect r = Normalized(x1, y1, x2, y2);
        // The angles are taken from the full rectangle, and only the curve itself is moved inwards
        // for the pen.
        auto [start, span] = ArcAngles(r, x3, y3, x4, y4);
        p->drawArc(FigureRect(r, pen_), start, span);
    }
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Record("Pie", {x1, y1, x2, y2, x3, y3, x4, y4});
    if (QPainter* p = FigurePainter(*this, true)) {
        TRect r = Normalized(x1, y1, x2, y2);
        auto [start, span] = ArcAngles(r, x3, y3, x4, y4);
        p->drawPie(FigureRect(r, pen_), start, span);
    }
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    std::vector<int> args;
    QPolygon polygon;
    for (TPoint pt : points) {
        // The points are recorded as one flat list of pairs: (1,2) and (3,4) read
        // "Polygon(1,2,3,4)".
        args.insert(args.end(), {pt.X, pt.Y});
        polygon << QPoint(pt.X, pt.Y);
    }
    Record("Polygon", std::move(args));
    // Qt joins the last point to the first. With the odd-even rule, an area that the outline goes
    // round twice stays unfilled.
    if (QPainter* p = FigurePainter(*this, true)) p->drawPolygon(polygon, Qt::OddEvenFill);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    std::vector<int> args;
    QPolygon polygon;
    for (TPoint pt : points) {
        args.insert(args.end(), {pt.X, pt.Y});
        polygon << QPoint(pt.X, pt.Y);
    }
    Record("Polyline", std::move(args));
    // Unlike Polygon, the line is left open and has no fill.
    if (QPainter* p = FigurePainter(*this, false)) p->drawPolyline(polygon);
}

void TCanvas::FillRect(const TRect& r) {
    Record("FillRect", {r.Left, r.Top, r.Right, r.Bottom});
    if (brush_.Style() == bsClear || r.IsEmpty()) return;
    if (QPainter* p = PlainPainter(*this)) {
        // Lets what is already there show through the gaps of a hatched brush.
        p->setBackgroundMode(Qt::TransparentMode);
        p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQBrush(brush_));
    }
}

void TCanvas::FrameRect(const TRect& r) {
    Record("FrameRect", {r.Left, r.Top, r.Right, r.Bottom});
    if (brush_.Style() == bsClear || r.IsEmpty()) return;
    if (QPainter* p = PlainPainter(*this)) {
        QColor color = ToQColor(brush_.Color());
        p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), color);
        // Right and Bottom lie outside the frame, hence the - 1: for r = (0,0,10,5) the bottom
        // strip is row 4 and the right one column 9.
        p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), color);
        p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), color);
        p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), color);
    }
}

void TCanvas::DrawFocusRect(const TRect& r) {
    Record("DrawFocusRect", {r.Left, r.Top, r.Right, r.Bottom});
    if (r.IsEmpty()) return;
    QPainter* p = CanvasAccess::Painter(*this);
    if (!p) return;
    bool raster = p->paintEngine() && p->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    // Every other pixel of the outline, inverted where the device can invert.
    QColor color = raster ? QColor(Qt::white) : QColor(Qt::gray);
    p->setCompositionMode(raster ? QPainter::RasterOp_SourceXorDestination
                                 : QPainter::CompositionMode_SourceOver);
    auto dot = [&](int x, int y) { p->fillRect(QRect(x, y, 1, 1), color); };
    for (int x = r.Left; x < r.Right; x += 2) {
        dot(x, r.Top);
        // In a rectangle one pixel high both rows are the same, and inverting a pixel twice would
        // make it vanish. The test in the loop below does the same for a width of one.
        if (r.Bottom - 1 > r.Top) dot(x, r.Bottom - 1);
    }
    // Starts below the top row and stops above the bottom row, as their corners were handled by
    // the first loop. For r = (0,0,5,5) the rows get x = 0, 2 and 4, and the sides only y = 2, so
    // no pixel is inverted twice.
    for (int y = r.Top + 2; y < r.Bottom - 1; y += 2) {
        dot(r.Left, y);
        if (r.Right - 1 > r.Left) dot(r.Right - 1, y);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    Record("TextOut", {x, y}, text);
    QFontMetrics fm = Metrics(*this);
    QString s = ToQString(text);
    int width = 0;
    bool simple = LaySimply(*this, s, &width);
    if (!simple) width = fm.horizontalAdvance(s);
    if (QPainter* p = TextPainter(*this)) {
        if (brush_.Style() == bsSolid)
            p->fillRect(QRect(x, y, width, fm.height()), ToQColor(brush_.Color()));
        // y is the top of the text, while both ways of drawing start from the baseline, so the
        // font's ascent is added.
        if (simple)
            DrawSimply(*p, *this, s, QPoint(x, y + fm.ascent()));
        else
            p->drawText(QPoint(x, y + fm.ascent()), s);
    }
    // Done outside the painter test, so the position also advances on a canvas that only records.
    state_->PenPos = {x + width, y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    Record("TextRect", {r.Left, r.Top, r.Right, r.Bottom, x, y}, text);
    QPainter* p = TextPainter(*this);
    if (!p) return;
    QRect clip(r.Left, r.Top, r.Width(), r.Height());
    QFontMetrics fm = Metrics(*this);
    QString s = ToQString(text);
    int width = 0;
    if (LaySimply(*this, s, &width)) {
        // A text inside its rectangle needs no clipping, which costs more than the drawing.
        bool inside =
            x >= r.Left && x + width <= r.Right && y >= r.Top && y + fm.height() <= r.Bottom;
        if (!inside) {
            // The clip is set between save and restore so that it ends with this call, and it is
            // intersected so that it can't widen a clip the painter already has.
            p->save();
            p->setClipRect(clip, Qt::IntersectClip);
        }
        if (brush_.Style() != bsClear) p->fillRect(clip, ToQColor(brush_.Color()));
        DrawSimply(*p, *this, s, QPoint(x, y + fm.ascent()));
        if (!inside) p->restore();
        return;
    }
    p->save();
    p->setClipRect(clip, Qt::IntersectClip);
    if (brush_.Style() != bsClear) p->fillRect(clip, ToQColor(brush_.Color()));
    p->drawText(QPoint(x, y + fm.ascent()), s);
    p->restore();
}

int TCanvas::TextWidth(const std::string& text) const {
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(const std::string& text) const {
    return TextExtent(text).cy;
}

TSize TCanvas::TextExtent(const std::string& text) const {
    QFontMetrics fm = Metrics(*this);
    QString s = ToQString(text);
    int width = 0;
    // Measures the same way as TextOut, so the width agrees with the distance by which TextOut
    // moves the pen position.
    if (!LaySimply(*this, s, &width)) width = fm.horizontalAdvance(s);
    // The height is that of one line of the font whatever the text holds, so an empty text has it
    // too.
    return {width, fm.height()};
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    Record("Draw", {x, y, graphic.Width(), graphic.Height()});
    if (graphic.Empty()) return;
    QImage image = TransparentCopy(graphic);
    if (QPainter* p = PlainPainter(*this)) p->drawImage(QPoint(x, y), image);
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
    Record("StretchDraw", {r.Left, r.Top, r.Right, r.Bottom});
    if (graphic.Empty() || r.IsEmpty()) return;
    QImage image = TransparentCopy(graphic);
    if (QPainter* p = PlainPainter(*this)) {
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), image);
    }
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
    Record("CopyRect", {dest.Left, dest.Top, dest.Right, dest.Bottom, sourceRect.Left,
                        sourceRect.Top, sourceRect.Right, sourceRect.Bottom});
    // Reads the source's attached image and not its painter, so a source that draws only through
    // BeginPaint gives nothing.
    const QImage* from = source.State().Image;
    // Copying the part out first gives it pixels of its own, so source and destination may be the
    // same canvas and the rectangles may overlap.
    if (!from || from->isNull() || dest.IsEmpty() || sourceRect.IsEmpty()) return;
    QImage part =
        from->copy(sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height());
    if (QPainter* p = PlainPainter(*this))
        p->drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), part);
}

TColor TCanvas::Pixels(int x, int y) const {
    const QImage* image = state_->Image;
    if (!image || !image->valid(x, y)) return clNone;
    // Only the colour's low 24 bits are returned.
    return FromQColor(QColor(image->pixel(x, y))) & 0xFFFFFF;
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    // Listed as "Pixels", not under the method's own name.
    Record("Pixels", {x, y, color});
    if (QPainter* p = CanvasAccess::Painter(*this)) {
        // Replaces the pixel, alpha included, instead of blending with it. The usual mode is put
        // back afterwards because the painter lives on.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

// ---- DrawText -------------------------------------------------------------------------------

namespace {

// The text without its prefix characters: "&&" stands for "&", and "&x" shows x underlined;
// the places of the underlined characters go to `underlined`.
QString StripPrefixes(const QString& text, std::vector<qsizetype>& underlined) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A single "&" at the very end has nothing to mark and is kept as a character.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            // The place is counted in the output, not the input: "A&&B&C" becomes "A&BC" with 3
            // noted for the C.
            if (text[i] != u'&') underlined.push_back(out.size());
        }
        out += text[i];
    }
    return out;
}

QString ExpandTabs(const QString& text) {
    QString out;
    qsizetype column = 0;
    for (QChar c : text) {
        if (c == u'\t') {
            // Adds at least one space and goes on to the next multiple of 8 characters: "ab" and a
            // tab get 6 spaces, and a tab at column 8 gets 8. Line ends start the count again.
            do out += u' ';
            while (++column % 8);
        } else {
            out += c;
            column = (c == u'\n' || c == u'\r') ? 0 : column + 1;
        }
    }
    return out;
}

// Chinese and other wide characters may end a line anywhere, not only at a space.
bool IsWide(QChar c) {
    return c.unicode() >= 0x2E80;
}

// A line of the laid-out text: where it starts in the text and how long it is.
struct TextLine {
    qsizetype Start;
    qsizetype Length;
};

// Breaks the paragraph text[start, end) into lines no wider than width where it can: at
// spaces, which a break swallows, and beside wide characters. A word wider than the line
// stands on a line of its own.
void WrapParagraph(const QString& text, qsizetype start, qsizetype end, int width,
                   const QFontMetrics& fm, std::vector<TextLine>& lines) {
    // lineEnd is the end of the last word accepted, so spaces after it never belong to the line.
    // If "aa bb" fits the width and "aa bb cc" doesn't, the lines are (0,5) and (6,2), and the
    // space at 5 disappears.
    qsizetype lineStart = start, lineEnd = start;
    bool hasWord = false;
    for (qsizetype i = start; i < end;) {
        qsizetype j = i + 1;
        if (text[i] == u' ') {
            while (j < end && text[j] == u' ') ++j;
            i = j;
            continue;
        }
        if (IsWide(text[i])) {
            // Both halves of a surrogate pair count as wide, so without this step a line could
            // break inside a character.
            if (text[i].isHighSurrogate() && j < end) ++j;
        } else {
            while (j < end && text[j] != u' ' && !IsWide(text[j])) ++j;
        }
        // hasWord keeps an overlong first word from pushing an empty line in front of itself.
        if (hasWord && fm.horizontalAdvance(text.mid(lineStart, j - lineStart)) > width) {
            lines.push_back({lineStart, lineEnd - lineStart});
            lineStart = i;
        }
        hasWord = true;
        lineEnd = j;
        i = j;
    }
    // Runs for an empty paragraph too, which gives a line of length 0 and so keeps blank lines in
    // the height.
    lines.push_back({lineStart, lineEnd - lineStart});
}

QString WithEllipsis(const QString& line, int width, const QFontMetrics& fm) {
    if (fm.horizontalAdvance(line) <= width) return line;
    const QString dots = QStringLiteral("...");
    QString cut = line;
    while (!cut.isEmpty() && fm.horizontalAdvance(cut + dots) > width) cut.chop(1);
    return cut + dots;
}

}  // namespace

int DrawText(TCanvas& canvas, const std::string& text, TRect& rect, unsigned format) {
    const bool calc = format & DT_CALCRECT;
    const bool single = format & DT_SINGLELINE;
    if (!calc)
        canvas.Record("DrawText",
                      {rect.Left, rect.Top, rect.Right, rect.Bottom, static_cast<int>(format)},
                      text);
    QFontMetrics fm = Metrics(canvas);
    QString s = ToQString(text);
    if (single) {
        s.remove(u'\r');
        s.remove(u'\n');
    } else {
        // Pairs must be replaced before single returns, or each "\r\n" would turn into two line
        // breaks.
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(u'\r', u'\n');
    }
    if (format & DT_EXPANDTABS) s = ExpandTabs(s);
    std::vector<qsizetype> underlined;
    if (!(format & DT_NOPREFIX)) s = StripPrefixes(s, underlined);

    // Each line refers to a stretch of s, so s must not change from here on. An empty text still
    // gives one line, and a line break at the end of the text adds an empty one.
    std::vector<TextLine> lines;
    for (qsizetype start = 0;;) {
        qsizetype end = single ? s.size() : s.indexOf(u'\n', start);
        if (end < 0) end = s.size();
        // Wrapping uses the width rect has on entry, also with DT_CALCRECT, so the caller must set
        // it even when only measuring.
        if (!single && (format & DT_WORDBREAK))
            WrapParagraph(s, start, end, rect.Width(), fm, lines);
        else
            lines.push_back({start, end - start});
        if (end == s.size()) break;
        start = end + 1;
    }

    const int lineHeight = fm.height();
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    if (calc) {
        int widest = 0;
        for (TextLine line : lines)
            widest = std::max(widest, fm.horizontalAdvance(s.mid(line.Start, line.Length)));
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + textHeight;
        return textHeight;
    }

    // Vertical placement applies to a single line only.
    int offset = 0;
    if (single && (format & DT_VCENTER)) offset = (rect.Height() - lineHeight) / 2;
    if (single && (format & DT_BOTTOM)) offset = rect.Height() - lineHeight;

    if (QPainter* p = TextPainter(canvas)) {
        p->save();
        if (!(format & DT_NOCLIP))
            p->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()),
                           Qt::IntersectClip);
        int y = rect.Top + offset;
        const QColor textColor = ToQColor(canvas.Font().Color());
        for (TextLine line : lines) {
            QString shown = s.mid(line.Start, line.Length);
            qsizetype kept = shown.size();
            if (format & DT_END_ELLIPSIS) {
                shown = WithEllipsis(shown, rect.Width(), fm);
                if (shown.size() != line.Length) kept = shown.size() - 3;
            }
            int width = fm.horizontalAdvance(shown);
            int x = rect.Left;
            if (format & DT_CENTER) x += (rect.Width() - width) / 2;
            // Overrides the centring if both flags are set.
            if (format & DT_RIGHT) x = rect.Right - width;
            if (canvas.Brush().Style() == bsSolid)
                p->fillRect(QRect(x, y, width, lineHeight), ToQColor(canvas.Brush().Color()));
            p->drawText(QPoint(x, y + fm.ascent()), shown);
            for (qsizetype at : underlined) {
                // The marks are places in the whole text, so each line sees them all and skips
                // those outside it. "Save\n&Open" has its mark at 5: the first line gets k = 5,
                // beyond its 4 characters, and the second, starting at 5, gets k = 0.
                qsizetype k = at - line.Start;
                if (k < 0 || k >= kept) continue;
                p->fillRect(
                    QRect(x + fm.horizontalAdvance(shown.left(k)),
                          y + fm.ascent() + fm.underlinePos(),
                          fm.horizontalAdvance(shown.mid(k, 1)), std::max(1, fm.lineWidth())),
                    textColor);
            }
            y += lineHeight;
        }
        p->restore();
    }
    // With rect 30 high and a line of 16, DT_VCENTER gives an offset of 7 and a result of 23.
    return (single && (format & (DT_VCENTER | DT_BOTTOM))) ? offset + textHeight : textHeight;
}

// ---- TBitmap's canvas --------------------------------------------------------------------------

// A bitmap's picture is drawn on through its canvas; the canvas is made here, with the canvas.
TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>()) {
    TImageData& data = Data();
    CanvasAccess::AttachImage(*canvas_, &data.Image);
    // Lets code that holds only the image data close the canvas's painter. The function captures
    // this bitmap's address.
    data.EndPainting = [this] { CanvasAccess::EndImagePainting(*canvas_); };
}

TBitmap::~TBitmap() {
    // The function reaches through canvas_, so it has to go before the canvas does.
    Data().EndPainting = nullptr;
    // Ends a painter still open on data.Image while the image is there.
    canvas_.reset();
}

TCanvas& TBitmap::Canvas() {
    return *canvas_;
}

}  // namespace vcl
