#include "platform/vcl/simpletextlayout_qt.h"

#include <QList>
#include <QPointF>
#include <cmath>

namespace vcl {

namespace {

// Characters drawn by one glyph each with nothing around them changing it: Latin without
// combining marks, general punctuation without the invisible format characters, symbols,
// Chinese punctuation, ideographs, kana without the combining sound marks, and full-width
// forms.
bool StandsAlone(char16_t c) {
    if (c >= 0x20 && c <= 0x7E) return true;
    if (c >= 0xA0 && c <= 0x24F) return c != 0xAD;
    if (c >= 0x2010 && c <= 0x2027) return true;
    if (c >= 0x2030 && c <= 0x205E) return true;
    if (c >= 0x2100 && c <= 0x2BFF) return true;
    if (c >= 0x3000 && c <= 0x303F) return c < 0x302A || c > 0x302F;
    if (c >= 0x3041 && c <= 0x30FF) return c != 0x3099 && c != 0x309A;
    if (c >= 0x3400 && c <= 0x4DBF) return true;
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
    if (c >= 0xFF01 && c <= 0xFF60) return true;
    return c >= 0xFFE0 && c <= 0xFFE6;
}

}  // namespace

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

bool SimpleTextLayout::Lay(const QString& text, QGlyphRun* run, int* width) {
    std::lock_guard lock(mutex_);
    const int n = static_cast<int>(text.size());
    QList<quint32> indexes;
    QList<QPointF> positions;
    if (run) {
        indexes.reserve(n);
        positions.reserve(n);
    }
    qreal x = 0;
    for (QChar ch : text) {
        char16_t c = ch.unicode();
        if (!StandsAlone(c)) return false;
        const Glyph& glyph = GlyphOf(c);
        if (glyph.Index == 0) return false;
        if (run) {
            indexes.push_back(glyph.Index);
            positions.push_back(QPointF(std::round(x), 0));
        }
        x += glyph.Advance;
    }
    if (width) *width = static_cast<int>(std::lround(x));
    if (run) {
        run->setRawFont(raw_);
        run->setGlyphIndexes(indexes);
        run->setPositions(positions);
        run->setUnderline(underline_);
        run->setStrikeOut(strikeOut_);
    }
    return true;
}

}  // namespace vcl
