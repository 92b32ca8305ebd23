/*
 * Lays out and draws text whose characters map one to one to glyphs, and turns down other text.
 * Place is the common path: it checks each character, takes its glyph and advance from a table
 * filled on first use, and rounds the glyph's position. Lay turns the result into a glyph run,
 * while Render joins cached glyph masks into one picture. Both hold the layout's mutex throughout,
 * because the glyph and mask tables grow while they are read.
 */
#include "platform/vcl/simpletextlayout_qt.h"

#include <QList>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vcl {

namespace {

// Characters drawn by one glyph each with nothing around them changing it: Latin without
// combining marks, general punctuation without the invisible format characters, symbols,
// Chinese punctuation, ideographs, kana without the combining sound marks, and full-width
// forms.
bool StandsAlone(char16_t c) {
    if (c >= 0x20 && c <= 0x7E) return true;
    // 0xAD, the soft hyphen, is left out because it is normally invisible and shows only at a line
    // break.
    if (c >= 0xA0 && c <= 0x24F) return c != 0xAD;
    // Starting at 0x2010 leaves out the zero-width characters and direction marks just below it;
    // the gap before 0x2030 leaves out the line and paragraph separators and the direction
    // controls.
    if (c >= 0x2010 && c <= 0x2027) return true;
    if (c >= 0x2030 && c <= 0x205E) return true;
    if (c >= 0x2100 && c <= 0x2BFF) return true;
    // 0x302A to 0x302F are tone marks that combine with the character before them.
    if (c >= 0x3000 && c <= 0x303F) return c < 0x302A || c > 0x302F;
    if (c >= 0x3041 && c <= 0x30FF) return c != 0x3099 && c != 0x309A;
    if (c >= 0x3400 && c <= 0x4DBF) return true;
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
    if (c >= 0xFF01 && c <= 0xFF60) return true;
    return c >= 0xFFE0 && c <= 0xFFE6;
}

}  // namespace

// One layout is shared by equal font keys, so its glyph tables fill once for the process. The lock
// here guards the map alone; the layout's own mutex guards its tables afterwards.
std::shared_ptr<SimpleTextLayout> SimpleTextLayout::Of(const QFont& font) {
    static std::mutex mutex;
    static std::unordered_map<QString, std::shared_ptr<SimpleTextLayout>> layouts;
    QString key = font.key();
    std::lock_guard lock(mutex);
    auto& layout = layouts[key];
    if (!layout) layout = std::make_shared<SimpleTextLayout>(font);
    return layout;
}

SimpleTextLayout::SimpleTextLayout(const QFont& font)
    : raw_(QRawFont::fromFont(font)), underline_(font.underline()), strikeOut_(font.strikeOut()) {}

// The caller must hold mutex_. A character the font lacks is stored too, with Index 0, so the font
// is not asked again. The returned reference outlives later insertions, since an unordered_map
// does not move its elements when it grows.
const SimpleTextLayout::Glyph& SimpleTextLayout::GlyphOf(char16_t c) {
    auto found = glyphs_.find(c);
    if (found != glyphs_.end()) return found->second;
    Glyph glyph;
    QChar ch(c);
    quint32 index = 0;
    int count = 1;
    if (raw_.isValid() && raw_.glyphIndexesForChars(&ch, 1, &index, &count) && count == 1 &&
        index != 0) {
        QPointF advance;
        if (raw_.advancesForGlyphIndexes(&index, &advance, 1)) {
            glyph.Index = index;
            glyph.Advance = advance.x();
        }
    }
    return glyphs_.emplace(c, glyph).first->second;
}

// The pen position stays fractional and just the placed copy is rounded, so rounding errors do not
// add up. With advances of 7.4 the glyphs stand at 0, 7, 15 and 22; rounding each advance first
// would put the fourth at 21. On false, width is untouched but glyphs may hold the part before the
// refused character.
bool SimpleTextLayout::Place(const QString& text, std::vector<Placed>* glyphs, qreal& width) {
    if (glyphs) glyphs->reserve(static_cast<std::size_t>(text.size()));
    qreal x = 0;
    for (QChar ch : text) {
        char16_t c = ch.unicode();
        if (!StandsAlone(c)) return false;
        const Glyph& glyph = GlyphOf(c);
        if (glyph.Index == 0) return false;
        if (glyphs) glyphs->push_back({glyph.Index, static_cast<int>(std::round(x))});
        x += glyph.Advance;
    }
    width = x;
    return true;
}

// The run and the width are written after the whole text has passed Place, so a false return
// leaves both as they were.
bool SimpleTextLayout::Lay(const QString& text, QGlyphRun* run, int* width) {
    std::lock_guard lock(mutex_);
    std::vector<Placed> glyphs;
    qreal x = 0;
    if (!Place(text, run ? &glyphs : nullptr, x)) return false;
    if (width) *width = static_cast<int>(std::lround(x));
    if (run) {
        QList<quint32> indexes;
        QList<QPointF> positions;
        indexes.reserve(static_cast<qsizetype>(glyphs.size()));
        positions.reserve(static_cast<qsizetype>(glyphs.size()));
        for (const Placed& g : glyphs) {
            indexes.push_back(g.Index);
            positions.push_back(QPointF(g.X, 0));
        }
        run->setRawFont(raw_);
        run->setGlyphIndexes(indexes);
        run->setPositions(positions);
        run->setUnderline(underline_);
        run->setStrikeOut(strikeOut_);
    }
    return true;
}

// The caller must hold mutex_. Offset is normally negative in y, as the baseline is 0 and y grows
// downwards; floor moves a fractional edge outwards to the left and top.
const SimpleTextLayout::Mask& SimpleTextLayout::MaskOf(quint32 index) {
    auto found = masks_.find(index);
    if (found != masks_.end()) return found->second;
    Mask mask;
    mask.Alpha = raw_.alphaMapForGlyph(index, QRawFont::PixelAntialiasing);
    // Render reads the mask as one coverage byte per pixel, so another format must be converted
    // first.
    if (mask.Alpha.format() != QImage::Format_Alpha8)
        mask.Alpha = mask.Alpha.convertToFormat(QImage::Format_Alpha8);
    const QRectF box = raw_.boundingRect(index);
    mask.Offset =
        QPoint(static_cast<int>(std::floor(box.x())), static_cast<int>(std::floor(box.y())));
    return masks_.emplace(index, std::move(mask)).first->second;
}

bool SimpleTextLayout::Render(const QString& text, QRgb color, QImage& picture, QPoint& topLeft) {
    if (underline_ || strikeOut_) return false;
    std::lock_guard lock(mutex_);
    std::vector<Placed> glyphs;
    qreal advance = 0;
    if (!Place(text, &glyphs, advance)) return false;
    struct Inked {
        // Pointers into masks_ stay valid while later glyphs are added, because the map's elements
        // do not move.
        const Mask* mask;
        int x;
    };
    std::vector<Inked> placed;
    placed.reserve(glyphs.size());
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const Placed& g : glyphs) {
        const Mask& mask = MaskOf(g.Index);
        // A glyph without ink, such as a space, needs no drawing; Place has already counted its
        // advance.
        if (mask.Alpha.isNull()) continue;
        const int l = g.X + mask.Offset.x(), t = mask.Offset.y();
        const int r = l + mask.Alpha.width(), b = t + mask.Alpha.height();
        // The first inked glyph sets the box outright; widening the initial zeros would stretch
        // the picture to the origin.
        if (!any) {
            left = l, top = t, right = r, bottom = b;
            any = true;
        } else {
            left = std::min(left, l), top = std::min(top, t);
            right = std::max(right, r), bottom = std::max(bottom, b);
        }
        placed.push_back({&mask, g.X});
    }
    // Empty or blank text is a success with a null picture, not a refusal.
    if (!any) {
        picture = QImage();
        topLeft = QPoint();
        return true;
    }
    const int w = right - left, h = bottom - top;
    // The coverage of the whole text, glyphs joined where they overlap.
    std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * h, 0);
    // Overlapping coverages join as d + m - d * m / 255, which cannot pass 255: 128 over 128 gives
    // 192, and a full pixel stays full. Subtracting left and top turns positions around the
    // baseline into indexes from 0.
    for (const Inked& p : placed) {
        const QImage& a = p.mask->Alpha;
        const int ox = p.x + p.mask->Offset.x() - left, oy = p.mask->Offset.y() - top;
        // The image's sizes are calls into the library: asked once, not for every pixel.
        const int aw = a.width(), ah = a.height();
        for (int y = 0; y < ah; ++y) {
            const uchar* src = a.constScanLine(y);
            unsigned char* dst = &coverage[static_cast<std::size_t>(oy + y) * w + ox];
            for (int i = 0; i < aw; ++i) {
                const unsigned m = src[i];
                if (m) dst[i] = static_cast<unsigned char>(dst[i] + m - dst[i] * m / 255);
            }
        }
    }
    picture = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    // The colour at each coverage, premultiplied, worked out once for the text.
    const unsigned r = qRed(color), g = qGreen(color), b = qBlue(color);
    // Premultiplied pixels need each channel scaled by the coverage: a red of 200 at coverage 128
    // becomes 100. The alpha of `color` is not used.
    QRgb shades[256];
    for (unsigned a = 0; a < 256; ++a)
        shades[a] = a ? qRgba(static_cast<int>(r * a / 255), static_cast<int>(g * a / 255),
                              static_cast<int>(b * a / 255), static_cast<int>(a))
                      : 0;
    uchar* bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        const unsigned char* cov = &coverage[static_cast<std::size_t>(y) * w];
        for (int i = 0; i < w; ++i) line[i] = shades[cov[i]];
    }
    topLeft = QPoint(left, top);
    return true;
}

}  // namespace vcl
