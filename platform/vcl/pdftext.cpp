/*
 * Patches the glyph-to-text maps of a finished PDF so that copied text holds ideographs instead of
 * look-alike radicals. The file is read whole, each stretch from begincmap to endcmap is scanned
 * line by line, and the destinations found there are looked up in a radical table built from the
 * fonts on first use. Replacements are made in the buffer at equal length, which keeps the offsets
 * in use valid. The file is written back when at least one entry changed.
 */
#include "platform/vcl/pdftext.h"

#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QString>
#include <array>
#include <unordered_map>

#include "platform/vcl/graphics_qt.h"

namespace vcl {

namespace {

constexpr char32_t FirstRadical = 0x2E80;
constexpr char32_t LastRadical = 0x2FDF;

bool IsRadical(char32_t c) {
    return c >= FirstRadical && c <= LastRadical;
}

// Radical to ideograph, from the glyphs the suite's CJK faces share between them; a Kangxi
// radical the faces do not draw falls back to its compatibility decomposition.
const std::unordered_map<char32_t, char32_t>& RadicalIdeographs() {
    // Built once, on the first lookup, because each face is asked for the glyphs of 20992
    // ideographs. A later call returns the same table.
    static const std::unordered_map<char32_t, char32_t> map = [] {
        std::unordered_map<char32_t, char32_t> result;
        QString ideographs;
        // Both ranges have one UTF-16 unit per character, so position i in the string, and in the
        // glyph list made from it, stands for the first code point plus i.
        for (char32_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs.append(QChar(static_cast<char16_t>(c)));
        QString radicals;
        for (char32_t c = FirstRadical; c <= LastRadical; ++c)
            radicals.append(QChar(static_cast<char16_t>(c)));
        for (const char* face : {"宋体", "黑体"}) {
            QFont font(ScreenFontFamily(face));
            font.setPixelSize(100);
            const QRawFont raw = QRawFont::fromFont(font);
            if (!raw.isValid()) continue;
            const QList<quint32> glyphsOfIdeographs = raw.glyphIndexesForString(ideographs);
            const QList<quint32> glyphsOfRadicals = raw.glyphIndexesForString(radicals);
            std::unordered_map<quint32, char32_t> ideographOfGlyph;
            // Glyph 0 means the face lacks the character; without the test, missing characters
            // would all seem to share a glyph. emplace keeps the first entry, so the lowest
            // ideograph wins a shared glyph, and in the result the first face wins over the
            // second.
            for (qsizetype i = 0; i < glyphsOfIdeographs.size(); ++i)
                if (glyphsOfIdeographs[i] != 0)
                    ideographOfGlyph.emplace(glyphsOfIdeographs[i], 0x4E00 + i);
            for (qsizetype i = 0; i < glyphsOfRadicals.size(); ++i) {
                auto found = ideographOfGlyph.find(glyphsOfRadicals[i]);
                if (glyphsOfRadicals[i] != 0 && found != ideographOfGlyph.end())
                    result.emplace(FirstRadical + i, found->second);
            }
        }
        for (char32_t c = 0x2F00; c <= 0x2FD5; ++c) {
            if (result.count(c)) continue;
            const QString decomposed =
                QString(QChar(static_cast<char16_t>(c))).normalized(QString::NormalizationForm_KC);
            // A radical without a decomposition normalizes to itself, below 0x3400, and is left
            // out by this test.
            if (decomposed.size() == 1 && decomposed[0].unicode() >= 0x3400)
                result.emplace(c, decomposed[0].unicode());
        }
        return result;
    }();
    return map;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Rewrites the four-digit destination at `at` (just past its "<") when it is a radical.
bool RestoreAt(QByteArray& pdf, qsizetype at) {
    // Needs exactly four digits and a closing bracket, so a longer destination, such as a run of
    // several characters, is left alone. Nothing is written until the checks have passed: "2ED4>"
    // becomes "95E8>" when the table pairs the two, and other text stays as it was.
    if (at + 5 > pdf.size() || pdf[at + 4] != '>') return false;
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexValue(pdf[at + i]);
        if (digit < 0) return false;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    const char32_t ideograph = IdeographOfRadical(value);
    if (!ideograph) return false;
    const QByteArray hex = QByteArray::number(static_cast<uint>(ideograph), 16).toUpper();
    if (hex.size() != 4) return false;
    for (int i = 0; i < 4; ++i) pdf[at + i] = hex[i];
    return true;
}

// The "<...>" tokens of one line, as the offsets just past their "<".
std::vector<qsizetype> Tokens(const QByteArray& pdf, qsizetype from, qsizetype to) {
    std::vector<qsizetype> tokens;
    for (qsizetype i = pdf.indexOf('<', from); i >= 0 && i < to; i = pdf.indexOf('<', i + 1))
        tokens.push_back(i + 1);
    return tokens;
}

// The destinations of the map between `from` and `to`: in a bfchar line the second token, in
// a bfrange line the third, or every token of its array.
int RestoreMap(QByteArray& pdf, qsizetype from, qsizetype to) {
    // The flags carry the section from line to line. An opening line has a count before its
    // keyword, as in "12 beginbfchar", hence endsWith; a closing line is the keyword alone.
    int changed = 0;
    bool ranges = false, chars = false;
    for (qsizetype line = from; line < to;) {
        qsizetype end = pdf.indexOf('\n', line);
        if (end < 0 || end > to) end = to;
        const QByteArray text = pdf.mid(line, end - line).trimmed();
        if (text.endsWith("beginbfrange")) ranges = true;
        if (text.endsWith("beginbfchar")) chars = true;
        if (text == "endbfrange") ranges = false;
        if (text == "endbfchar") chars = false;
        const std::vector<qsizetype> tokens = Tokens(pdf, line, end);
        if (chars && tokens.size() == 2) changed += RestoreAt(pdf, tokens[1]);
        if (ranges && tokens.size() >= 3) {
            const qsizetype array = pdf.indexOf('[', line);
            const bool listed = array >= 0 && array < end;
            // A plain range gives the text of its first code and counts up from there, so changing
            // it would shift the codes after it. It is rewritten only when the first and last
            // codes agree, as in <0012> <0012> <2ED4>; in an array each code has its own
            // destination.
            for (std::size_t i = 2; i < tokens.size(); ++i)
                if (listed || (i == 2 && pdf.mid(tokens[0], 4) == pdf.mid(tokens[1], 4)))
                    changed += RestoreAt(pdf, tokens[i]);
        }
        line = end + 1;
    }
    return changed;
}

}  // namespace

char32_t IdeographOfRadical(char32_t radical) {
    // Other characters leave here without causing the table to be built.
    if (!IsRadical(radical)) return 0;
    const auto& map = RadicalIdeographs();
    auto found = map.find(radical);
    return found == map.end() ? 0 : found->second;
}

int RestoreCopiedIdeographs(const std::string& pdfFileName) {
    QFile file(ToQString(pdfFileName));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QByteArray pdf = file.readAll();
    // Closed here because the same QFile is opened again for writing below.
    file.close();
    int changed = 0;
    for (qsizetype at = pdf.indexOf("begincmap"); at >= 0; at = pdf.indexOf("begincmap", at + 1)) {
        const qsizetype end = pdf.indexOf("endcmap", at);
        if (end < 0) break;
        changed += RestoreMap(pdf, at, end);
    }
    if (changed == 0) return 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return 0;
    return changed;
}

}  // namespace vcl
