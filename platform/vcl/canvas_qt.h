#pragma once

// How a canvas reaches its paint device, for the controls, bitmaps and printer of this
// library. Public headers never include it.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/canvas.h"
#include "platform/vcl/simpletextlayout_qt.h"

namespace vcl {

struct TCanvasState {
    // The painter drawn with: one lent by BeginPaint, or the canvas's own on its image.
    QPainter* Painter = nullptr;
    std::unique_ptr<QPainter> ImagePainter;
    // The bitmap's pixels when the canvas belongs to a bitmap.
    QImage* Image = nullptr;
    TPoint PenPos;
    bool Recording = false;
    std::vector<TCanvasCall> Calls;

    // The Qt font of the canvas's font, kept until the font changes.
    std::string FontName;
    int FontHeight = 0;
    int FontPixelsPerInch = 0;
    TFontStyles FontStyle;
    TFontPitch FontPitch = fpDefault;
    QFont QtFont;
    bool QtFontValid = false;
    // The glyph-by-glyph layout of that font for texts that need no shaping.
    std::shared_ptr<SimpleTextLayout> Layout;
};

class CanvasAccess {
public:
    // Draws with a painter opened elsewhere (a control's paint event, a printer's page)
    // until EndPaint; the painter must outlive that.
    static void BeginPaint(TCanvas& canvas, QPainter& painter);
    static void EndPaint(TCanvas& canvas);

    // Makes the canvas draw on an image; its painter opens at the first drawing call.
    static void AttachImage(TCanvas& canvas, QImage* image);
    // Ends painting on the image so that it can be read, copied or resized.
    static void EndImagePainting(TCanvas& canvas);

    // The painter drawing calls go to, opening the image's painter if need be; nullptr when
    // the canvas has nothing to draw on.
    static QPainter* Painter(TCanvas& canvas);
    static const QFont& Font(const TCanvas& canvas);
};

}  // namespace vcl
