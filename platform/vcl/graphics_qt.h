#pragma once

// The Qt side of colours, fonts and pictures, for the controls and painting code of this
// library. Public headers never include it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <string>

#include "platform/vcl/graphics.h"

namespace vcl {

// Creates the Qt application object the first time a widget, a font or a picture needs it.
void EnsureQtApplication();

inline QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string FromQString(const QString& text) {
    return text.toStdString();
}

// clNone and clDefault, which name no colour of their own, give a transparent colour.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// The face drawn for a face name of the design: the Chinese and Windows face names map to the
// CJK faces installed with the suite; other names are left to the font system. A serif face
// whose characters are fewer than SmallestSerifPixels high (12 points on the screen; the
// printer's pixels are far smaller) is drawn in the sans face: at that size the serif face's
// thin strokes run together and 于 reads as 干. A pixelSize of 0 leaves the size out.
inline constexpr int SmallestSerifPixels = 17;
QString ScreenFontFamily(const std::string& name, int pixelSize = 0);
// The font with its height in pixels of the device drawn on. Chinese characters its face lacks
// are drawn in ChineseFallbackFamily.
QFont ToQFont(const TFont& font);
// The installed face that draws Chinese the way the mainland writes it: the Simplified
// Chinese face of the CJK collection, sans or else serif; empty when neither is installed
// (the font system then chooses).
QString ChineseFallbackFamily();

// The pixels of a graphic. A bitmap's canvas paints straight into Image; whoever reads or
// changes the pixels otherwise goes through Pixels(), which first ends that painting.
struct TImageData {
    QImage Image;
    std::function<void()> EndPainting;

    QImage& Pixels() {
        if (EndPainting) EndPainting();
        return Image;
    }
};

inline QImage& ImageOf(const TGraphic& graphic) {
    return graphic.Data().Pixels();
}

}  // namespace vcl
