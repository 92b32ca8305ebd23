/*
 * Draws a text turned about its top-left corner. A recording canvas first gets the call with its
 * pen, brush and font; painting follows separately if the canvas has a painter.
 */
#include "platform/vcl/rotatedtext.h"

#include <QFontMetrics>

#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/graphics_qt.h"

namespace vcl {

void TextOutAngle(TCanvas& canvas, int x, int y, int angleTenths, const std::string& text) {
    TCanvasState& state = canvas.State();
    if (state.Recording) {
        TCanvasCall call;
        call.Name = "TextOutAngle";
        call.Args = {x, y, angleTenths};
        call.Text = text;
        call.PenColor = canvas.Pen().Color();
        call.PenWidth = canvas.Pen().Width();
        call.PenStyle = canvas.Pen().Style();
        call.BrushColor = canvas.Brush().Color();
        call.BrushStyle = canvas.Brush().Style();
        call.FontName = canvas.Font().Name();
        call.FontSize = canvas.Font().Size();
        call.FontColor = canvas.Font().Color();
        call.FontStyle = canvas.Font().Style();
        state.Calls.push_back(std::move(call));
    }
    QPainter* painter = CanvasAccess::Painter(canvas);
    if (!painter) return;
    const QFont& font = CanvasAccess::Font(canvas);
    // Saved and restored so that the turned axes, font and pen do not reach later drawing.
    painter->save();
    painter->setFont(font);
    painter->setPen(ToQColor(canvas.Font().Color()));
    painter->translate(x, y);
    // Qt turns clockwise for positive degrees, hence the sign: 900 becomes -90, and the text runs
    // upwards.
    painter->rotate(-angleTenths / 10.0);
    // Qt places text by its baseline; going down by the ascent puts the top-left corner on the
    // pivot.
    painter->drawText(QPoint(0, QFontMetrics(font).ascent()), ToQString(text));
    painter->restore();
}

}  // namespace vcl
