#pragma once

// Text that needs no shaping, laid out glyph by glyph from a per-font table: the digits,
// Latin letters, punctuation and Chinese characters that fill the cells of the suite's grids
// and reports. Measuring and drawing them this way skips Qt's text shaping, which costs more
// than the drawing itself for short texts. For this library's own sources.

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QString>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace vcl {

class SimpleTextLayout {
public:
    // The layout of a font as raster devices (screen, images) draw it; kept for the process.
    static std::shared_ptr<SimpleTextLayout> Of(const QFont& font);

    // Lays the text out when every character is one the font draws with a glyph of its own
    // and no shaping (no combining marks, no right-to-left or complex script, no control
    // characters, nothing the font lacks); fills the run (glyphs positioned from 0 on the
    // baseline) and the width in pixels. False for any other text, which the caller lets Qt
    // shape. `run` may be null to measure only.
    bool Lay(const QString& text, QGlyphRun* run, int* width);

    // The laid-out text as one picture in a colour (premultiplied, transparent around the
    // ink), and where its top left corner lies from the origin on the baseline. The glyphs'
    // coverage is joined here and the picture is blended in one go, which is much cheaper than
    // the window system's per-glyph blending for a font drawn with gamma correction. False
    // where Lay is, and for underlined or struck-out fonts.
    bool Render(const QString& text, QRgb color, QImage& picture, QPoint& topLeft);

    explicit SimpleTextLayout(const QFont& font);

private:
    struct Glyph {
        quint32 Index = 0;  // 0: the font has no glyph of its own for the character
        qreal Advance = 0;
    };
    const Glyph& GlyphOf(char16_t c);
    // The glyphs of a text with their places on the baseline (whole pixels), and its width;
    // false when a character needs shaping or the font lacks it.
    struct Placed {
        quint32 Index;
        int X;
    };
    bool Place(const QString& text, std::vector<Placed>* glyphs, qreal& width);
    // The glyph's coverage and where it lies from its origin on the baseline.
    struct Mask {
        QImage Alpha;
        QPoint Offset;
    };
    const Mask& MaskOf(quint32 index);

    std::mutex mutex_;
    QRawFont raw_;
    bool underline_ = false;
    bool strikeOut_ = false;
    std::unordered_map<char16_t, Glyph> glyphs_;
    std::unordered_map<quint32, Mask> masks_;
};

}  // namespace vcl
