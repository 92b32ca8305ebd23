/*
 * Keeps colours, fonts, pens, brushes and pictures in the window system's terms and translates
 * them to Qt. Colours have red in the low byte or name a system colour; font heights are pixels
 * whose sign tells character height from cell height. Setters store a value and call Changed,
 * which fires OnChange so that an owner can repaint; most of the property setters skip this when
 * nothing differs. A TPicture owns one TGraphic, whose pixels sit in a QImage. Font lookups and
 * stock icons need the Qt application, so they call EnsureQtApplication first.
 */
#include "platform/vcl/graphics.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QImageWriter>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QTranslator>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/strutils.h"
#include "platform/vcl/graphics_qt.h"

namespace vcl {

void EnsureQtApplication() {
    // Makes the function cheap to repeat, and ends the recursion when ChineseFallbackFamily calls
    // it again from below.
    if (QApplication::instance()) return;
    // QApplication keeps references to argc and argv, so they have to outlive this call.
    static int argc = 1;
    static char name[] = "tavo";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    // The program ends when Application->Terminate says so, not with its last window.
    app->setQuitOnLastWindowClosed(false);
    // Qt's own texts (the buttons and labels of the standard dialogs) in the language of the
    // suite's windows. Without the translation files they stay in English.
    auto* translator = new QTranslator(app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app->installTranslator(translator);
    // Qt's own texts (standard dialogs, window titles) draw Chinese in the Simplified Chinese
    // face too, not in whatever face the font system falls back to.
    QFont font = QApplication::font();
    const QString chinese = ChineseFallbackFamily();
    if (!chinese.isEmpty() && font.family() != chinese) {
        // The present face stays first and the Chinese one only fills in the characters it lacks.
        font.setFamilies({font.family(), chinese});
        QApplication::setFont(font);
    }
}

namespace {

// The colours of the system's scheme, indexed as the system colours are: the classic
// grey scheme the design's forms were laid out with.
constexpr TColor SchemeColors[] = {
    0xC8D0D4,  // scroll bar
    0xA56E3A,  // desktop
    0x6A240A,  // active caption
    0x808080,  // inactive caption
    0xC8D0D4,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC8D0D4,  // active border
    0xC8D0D4,  // inactive border
    0x808080,  // application work space
    0x6A240A,  // highlight
    0xFFFFFF,  // highlighted text
    0xC8D0D4,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC8D0D4,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x404040,  // 3D dark shadow
    0xC8D0D4,  // 3D light
    0x000000,  // tool tip text
    0xE1FFFF,  // tool tip background
};

// One entry of the table that both StringToColor and ColorToString search from the top; should two
// names share a value, the earlier one is the name written out.
struct ColorName {
    TColor Color;
    const char* Name;
};

constexpr ColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

// The window system's MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
    // The product is taken in 64 bits so that it cannot overflow, and c is expected to be above
    // zero. For -13 * 72 / 96 the sum is (-936 - 48) / 96, cut to -10, where plain integer
    // division would give -9.
    long long p = static_cast<long long>(a) * b;
    long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

}  // namespace

// ---- Colours --------------------------------------------------------------------------------

TColor ColorToRGB(TColor color) {
    // System colours have the top bit set and are therefore negative, with their index in the low
    // byte: 0x8000000F is index 15, the button face. An index past the table gives black.
    if (color >= 0) return color;
    std::size_t index = static_cast<std::uint32_t>(color) & 0xFF;
    return index < std::size(SchemeColors) ? SchemeColors[index] : clBlack;
}

TColor StringToColor(const std::string& text) {
    // Names come first, in any case of letters. What matches none must be a number: decimal, or
    // hexadecimal after $ or 0x, with an optional sign.
    for (const ColorName& c : ColorNames)
        if (base::SameText(text, c.Name)) return c.Color;
    const char* digits = text.c_str();
    int base = 10;
    bool negative = false;
    if (*digits == '-' || *digits == '+') negative = *digits++ == '-';
    if (*digits == '$') {
        base = 16;
        ++digits;
    } else if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits += 2;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long long value = *digits ? std::strtoull(digits, &end, base) : 0;
    // strtoull itself skips blanks and takes a sign, so the first character is checked too; this
    // turns down texts such as "--5" or "$ 5". Anything left after the digits fails as well.
    bool whole = end && *end == '\0' && std::isxdigit(static_cast<unsigned char>(*digits));
    // Hexadecimal may use all 32 bits, which the system colours need, while decimal keeps to the
    // signed range from -2147483648 to 2147483647.
    bool inRange = errno == 0 && (base == 16 ? value <= 0xFFFFFFFFull
                                             : value <= (negative ? 0x80000000ull : 0x7FFFFFFFull));
    if (!whole || !inRange)
        throw base::EConvertError("'" + text + "' is not a valid integer value");
    auto bits = static_cast<std::uint32_t>(value);
    // Negated as unsigned, because -2147483648 has no positive counterpart in a signed int.
    return static_cast<TColor>(negative ? 0u - bits : bits);
}

std::string ColorToString(TColor color) {
    for (const ColorName& c : ColorNames)
        if (c.Color == color) return c.Name;
    char hex[16];
    // A colour without a name becomes eight hexadecimal digits, 0x123456 giving $00123456, which
    // StringToColor reads back.
    std::snprintf(hex, sizeof hex, "$%.8X", static_cast<std::uint32_t>(color));
    return hex;
}

QColor ToQColor(TColor color) {
    // These two stand for no colour of their own, so they are sorted out before ColorToRGB.
    if (color == clNone || color == clDefault) return QColor(Qt::transparent);
    TColor rgb = ColorToRGB(color);
    // Red is the low byte: the tool tip background 0xE1FFFF becomes red 255, green 255, blue 225.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
    // Only full transparency becomes clNone; a partly transparent colour loses its alpha.
    // clDefault also comes back from ToQColor as clNone.
    if (color.alpha() == 0) return clNone;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// ---- Fonts ----------------------------------------------------------------------------------

QString ScreenFontFamily(const std::string& name, int pixelSize) {
    EnsureQtApplication();
    // Faces that are replaced by an installed family of the same character. The names are listed
    // in Chinese and in Latin spelling because a form may carry either.
    static const char* const SerifFaces[] = {
        "宋体",
        "SimSun",
        "仿宋",
        "仿宋_GB2312",
        "楷体",
        "楷体_GB2312",
        "FangSong",
        "KaiTi",
        "FangSong_GB2312",
        "KaiTi_GB2312",
        "隶书",
        "SimLi",
    };
    static const char* const SansFaces[] = {
        "黑体",          "SimHei",       "微软雅黑",       "Microsoft YaHei", "幼圆",   "YouYuan",
        "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "System",          "Tahoma",
    };
    // The fixed-pitch face: a Chinese character as wide as two Latin ones.
    static const char* const FixedFaces[] = {"新宋体", "NSimSun"};
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString fixed = QStringLiteral("Noto Sans Mono CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    auto inList = [&](const auto& list) {
        return std::any_of(std::begin(list), std::end(list),
                           [&](const char* face) { return base::SameText(name, face); });
    };
    // Takes the other family only when it is installed and the preferred one is not. With neither
    // installed the preferred name goes out, and Qt's own matching finds a face.
    auto present = [](const QString& preferred, const QString& other) {
        if (QFontDatabase::hasFamily(preferred)) return preferred;
        return QFontDatabase::hasFamily(other) ? other : preferred;
    };
    if (inList(FixedFaces)) return present(fixed, serif);
    // A pixelSize of 0 or less means that the size is not known yet, and the serif face is kept.
    if (inList(SerifFaces))
        return pixelSize > 0 && pixelSize < SmallestSerifPixels ? present(sans, serif)
                                                                : present(serif, sans);
    if (inList(SansFaces)) return present(sans, serif);
    // A face in none of the lists goes to Qt under its own name.
    return ToQString(name);
}

QFont ToQFont(const TFont& font) {
    // A first choice by name alone, since the pixel size that settles the family may itself depend
    // on measuring this face.
    QFont f(ScreenFontFamily(font.Name()));
    f.setBold(font.Style().Contains(fsBold));
    f.setItalic(font.Style().Contains(fsItalic));
    f.setUnderline(font.Style().Contains(fsUnderline));
    f.setStrikeOut(font.Style().Contains(fsStrikeOut));
    // Text is set as the window system of the design sets it: glyph after glyph, without
    // kerning, so that a text measures the same wherever it is drawn.
    f.setKerning(false);
    if (font.Pitch() == fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::Monospace);
    }
    int height = font.Height();
    // Height 0 stands for the default of 9 points: 9 * 96 / 72 = 12 pixels of character height at
    // 96 pixels per inch.
    if (height == 0) height = -MulDiv(9, font.PixelsPerInch(), 72);
    // A positive height is the whole cell, leading included: scale the character height so
    // that the face's line height comes out at it.
    auto cellToCharacter = [&] {
        // Measures the face at 100 pixels and scales from there: if its line height is 145 at that
        // size, a cell of 29 needs 29 * 100 / 145 = 20 pixels. At least 1 is returned, since Qt
        // takes no pixel size of 0.
        f.setPixelSize(100);
        const double cell = QFontMetricsF(f).height();
        return std::max(1, static_cast<int>(std::lround(height * 100 / cell)));
    };
    // A negative height is the character height itself and needs no measuring.
    int pixels = height < 0 ? -height : cellToCharacter();
    // A serif face this small is drawn in the sans face, whose strokes stay apart.
    const QString family = ScreenFontFamily(font.Name(), pixels);
    // Now that the size is known, a small serif face may give way to the sans one. Its leading
    // differs, so a cell height has to be measured again with the new face.
    if (family != f.family()) {
        f.setFamily(family);
        if (height > 0) pixels = cellToCharacter();
    }
    // Set after all measuring, which leaves the font at 100 pixels.
    f.setPixelSize(pixels);
    // A face without Chinese (a Latin face, one not installed) leaves its Chinese characters to
    // the font system, which picks the collection's first face, the Japanese one: name the
    // Simplified Chinese face after it.
    const QString chinese = ChineseFallbackFamily();
    if (!chinese.isEmpty() && f.family() != chinese) f.setFamilies({f.family(), chinese});
    return f;
}

QString ChineseFallbackFamily() {
    // Has to stay ahead of the static below. Creating the application calls this function again,
    // and that inner call must not find the static's initializer already running.
    EnsureQtApplication();
    // The fonts installed do not change while the program runs.
    static const QString family = [] {
        for (const char* face : {"Noto Sans CJK SC", "Noto Serif CJK SC"})
            if (QFontDatabase::hasFamily(QString::fromUtf8(face))) return QString::fromUtf8(face);
        // Empty when neither family is installed; the callers check for that and then add no
        // fallback.
        return QString();
    }();
    return family;
}

// Starts at 9 points on the screen, stored as a negative character height.
TFont::TFont() : name_("宋体"), height_(-MulDiv(9, ScreenPixelsPerInch, 72)) {}

TFont::~TFont() = default;

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

void TFont::SetName(const std::string& name) {
    // An empty name is ignored, so the font keeps the face it has.
    if (name.empty() || name == name_) return;
    name_ = name;
    Changed();
}

// Size and height have opposite signs: at 96 pixels per inch a height of -12 is 9 points, and a
// positive cell height gives a negative size.
int TFont::Size() const {
    return -MulDiv(height_, 72, pixelsPerInch_);
}

// Rounds to whole pixels, so the height is what is kept: 10 points at 96 per inch become -13,
// which Size reads as 9.75, rounded to 10.
void TFont::SetSize(int points) {
    SetHeight(-MulDiv(points, pixelsPerInch_, 72));
}

void TFont::SetHeight(int pixels) {
    if (pixels == height_) return;
    height_ = pixels;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    Changed();
}

void TFont::Assign(const TPersistent& source) {
    auto* other = dynamic_cast<const TFont*>(&source);
    if (!other) return TPersistent::Assign(source);
    name_ = other->name_;
    // The font keeps its own resolution and takes over the size in points: -12 at 96 per inch is 9
    // points, which becomes -15 at 120. At equal resolution the height is copied as it is, without
    // rounding.
    height_ = other->pixelsPerInch_ == pixelsPerInch_ ? other->height_
                                                      : -MulDiv(other->Size(), pixelsPerInch_, 72);
    color_ = other->color_;
    style_ = other->style_;
    charset_ = other->charset_;
    pitch_ = other->pitch_;
    // Fires once, after the last field, so that a handler does not see a mixture of both fonts.
    Changed();
}

// ---- Pens and brushes -----------------------------------------------------------------------

void TPen::Changed() {
    if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TPen::SetWidth(int width) {
    // A negative width counts as 0.
    width = std::max(width, 0);
    if (width == width_) return;
    width_ = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TPen::SetMode(TPenMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Changed();
}

void TPen::Assign(const TPersistent& source) {
    auto* other = dynamic_cast<const TPen*>(&source);
    if (!other) return TPersistent::Assign(source);
    color_ = other->color_;
    width_ = other->width_;
    style_ = other->style_;
    mode_ = other->mode_;
    Changed();
}

void TBrush::Changed() {
    if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor color) {
    // Setting a colour makes a clear brush solid, even when the colour is the one it has. Code
    // that wants a clear brush must therefore set the style after the colour.
    if (color == color_ && style_ != bsClear) return;
    color_ = color;
    if (style_ == bsClear) style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TBrush::Assign(const TPersistent& source) {
    auto* other = dynamic_cast<const TBrush*>(&source);
    if (!other) return TPersistent::Assign(source);
    // Copied field by field and not through SetColor, which would turn a clear source into a solid
    // brush.
    color_ = other->color_;
    style_ = other->style_;
    Changed();
}

// ---- Pictures -------------------------------------------------------------------------------

namespace {

QImage ReadImage(const std::string& fileName, const char* format) {
    QString path = ToQString(fileName);
    // Checked ahead of the reader, so that a missing file or a directory is reported as a file
    // error and not as bad contents.
    if (!QFileInfo(path).isFile()) throw base::EInOutError("Cannot open file \"" + fileName + "\"");
    QImageReader reader(path, format);
    // With both kinds of detection off, the format passed in decides alone: a PNG file named as a
    // bitmap is refused.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    // A device that fails is still a file error; anything else means that the contents do not fit
    // the format.
    if (image.isNull()) {
        if (reader.error() == QImageReader::FileNotFoundError ||
            reader.error() == QImageReader::DeviceError)
            throw base::EInOutError("Cannot open file \"" + fileName + "\"");
        throw EInvalidGraphic(std::string(format) == "BMP" ? "Bitmap image is not valid"
                                                           : "Invalid graphic format");
    }
    return image;
}

}  // namespace

TGraphic::TGraphic() : data_(std::make_unique<TImageData>()) {}

TGraphic::~TGraphic() = default;

int TGraphic::Width() const {
    return data_->Image.width();
}
int TGraphic::Height() const {
    return data_->Image.height();
}
bool TGraphic::Empty() const {
    return data_->Image.isNull();
}

void TGraphic::Changed() {
    if (OnChange) OnChange(this);
}

void TGraphic::SetTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    Changed();
}

void TGraphic::LoadFromFile(const std::string& fileName) {
    // Read in full before the pixels are replaced, so a failed load throws and leaves the old
    // image in place.
    QImage image = ReadImage(fileName, FileFormat());
    data_->Pixels() = std::move(image);
    Changed();
}

void TGraphic::SaveToFile(const std::string& fileName) const {
    QImageWriter writer(ToQString(fileName), FileFormat());
    if (!writer.write(data_->Pixels()))
        throw base::EInOutError("Cannot create file \"" + fileName + "\"");
}

void TGraphic::Assign(const TPersistent& source) {
    if (auto* picture = dynamic_cast<const TPicture*>(&source)) {
        // The call is virtual, so for a bitmap it goes back through TBitmap::Assign with the inner
        // graphic, which also brings over the pixel format and transparent colour of another
        // bitmap. A picture without a graphic empties this one.
        if (picture->Graphic()) return Assign(*picture->Graphic());
        data_->Pixels() = QImage();
        return Changed();
    }
    auto* other = dynamic_cast<const TGraphic*>(&source);
    if (!other) return TPersistent::Assign(source);
    if (other == this) return;
    // A deep copy, so that the two graphics share no pixels.
    data_->Pixels() = other->data_->Pixels().copy();
    transparent_ = other->transparent_;
    Changed();
}

TBitmap::TBitmap(int width, int height) : TBitmap() {
    SetSize(width, height);
}

void TBitmap::SetWidth(int width) {
    SetSize(width, Height());
}
void TBitmap::SetHeight(int height) {
    SetSize(Width(), height);
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    QImage& image = Data().Pixels();
    // The same size changes nothing and sends no notice.
    if (width == image.width() && height == image.height()) return;
    QImage::Format format = pixelFormat_ == pf32bit ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QImage resized;
    // New room is white and the old pixels keep the top left corner, cut off where the bitmap
    // shrinks. A side of 0 leaves a null image.
    if (width > 0 && height > 0) {
        resized = QImage(width, height, format);
        resized.fill(Qt::white);
        if (!image.isNull()) {
            // Source mode copies the alpha as it is instead of blending it with the white below.
            // The painter's block ends before the image is moved, as a painter must finish before
            // its target goes.
            QPainter p(&resized);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, image);
        }
    }
    image = std::move(resized);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == pixelFormat_) return;
    pixelFormat_ = format;
    QImage& image = Data().Pixels();
    // In memory there are just two layouts, with or without alpha. The smaller depths are only
    // remembered here and take effect in SaveToFile.
    if (!image.isNull())
        image =
            image.convertToFormat(format == pf32bit ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    Changed();
}

TColor TBitmap::TransparentColor() const {
    // Unless a colour was set, the bottom left pixel names the transparent one, as is the custom
    // for bitmaps of this window system. An empty bitmap has no such pixel and gives clDefault.
    if (transparentColor_ != clDefault) return transparentColor_;
    const QImage& image = Data().Pixels();
    if (image.isNull()) return clDefault;
    // Building the QColor from the pixel value drops its alpha, so a transparent corner still
    // gives its colour and not clNone.
    return FromQColor(QColor(image.pixel(0, image.height() - 1)).toRgb()) & 0xFFFFFF;
}

void TBitmap::SetTransparentColor(TColor color) {
    if (color == transparentColor_) return;
    transparentColor_ = color;
    Changed();
}

void TBitmap::SaveToFile(const std::string& fileName) const {
    const QImage& image = Data().Pixels();
    QImage out;
    switch (pixelFormat_) {
        case pf1bit:
            out = image.convertToFormat(QImage::Format_Mono);
            break;
        // QImage has no layout of 4 bits, so such a bitmap is written with 8 bits and a palette.
        case pf4bit:
        case pf8bit:
            out = image.convertToFormat(QImage::Format_Indexed8);
            break;
        case pf32bit:
            out = image;
            break;
        default:
            out = image.convertToFormat(QImage::Format_RGB888);
            break;
    }
    QImageWriter writer(ToQString(fileName), "BMP");
    if (!writer.write(out)) throw base::EInOutError("Cannot create file \"" + fileName + "\"");
}

void TBitmap::LoadFromFile(const std::string& fileName) {
    QImage image = ReadImage(fileName, "BMP");
    // The depth of the file is noted before the pixels are converted to 32 bits, because
    // afterwards it could no longer be told.
    switch (image.depth()) {
        case 1:
            pixelFormat_ = pf1bit;
            break;
        case 4:
            pixelFormat_ = pf4bit;
            break;
        case 8:
            pixelFormat_ = pf8bit;
            break;
        case 16:
            pixelFormat_ = pf16bit;
            break;
        case 32:
            // Qt reads ordinary 24-bit bitmaps into 32-bit pixels without alpha, so only an alpha
            // channel marks a true 32-bit one.
            pixelFormat_ = image.hasAlphaChannel() ? pf32bit : pf24bit;
            break;
        default:
            pixelFormat_ = pf24bit;
            break;
    }
    Data().Pixels() = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                    : QImage::Format_RGB32);
    Changed();
}

void TBitmap::Assign(const TPersistent& source) {
    if (auto* other = dynamic_cast<const TBitmap*>(&source); other && other != this) {
        // Set ahead of the pixels, since TGraphic::Assign fires OnChange and a handler should find
        // the new values.
        pixelFormat_ = other->pixelFormat_;
        transparentColor_ = other->transparentColor_;
    }
    TGraphic::Assign(source);
    QImage& image = Data().Pixels();
    // A graphic of another kind may bring a palette or some other layout; this returns the pixels
    // to the two that the bitmap works with.
    if (!image.isNull() && image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
}

void TIcon::LoadStock(int id) {
    QStyle::StandardPixmap pixmap;
    switch (id) {
        case IDI_HAND:
            pixmap = QStyle::SP_MessageBoxCritical;
            break;
        case IDI_QUESTION:
            pixmap = QStyle::SP_MessageBoxQuestion;
            break;
        case IDI_EXCLAMATION:
            pixmap = QStyle::SP_MessageBoxWarning;
            break;
        case IDI_ASTERISK:
            pixmap = QStyle::SP_MessageBoxInformation;
            break;
        default:
            // An unknown id throws before the icon is touched, so it keeps its image.
            throw EInvalidGraphic("Invalid graphic format");
    }
    // The style that supplies the icons belongs to the application, which must exist by now.
    EnsureQtApplication();
    QImage image = QApplication::style()->standardIcon(pixmap).pixmap(32, 32).toImage();
    Data().Pixels() = image.convertToFormat(QImage::Format_ARGB32);
    Changed();
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

void TPicture::LoadFromFile(const std::string& fileName) {
    // The extension alone picks the class, in any case of letters, so "A.BMP" loads as a bitmap.
    std::string ext = QFileInfo(ToQString(fileName)).suffix().toLower().toStdString();
    std::unique_ptr<TGraphic> graphic;
    if (ext == "bmp")
        graphic = std::make_unique<TBitmap>();
    else if (ext == "jpg" || ext == "jpeg")
        graphic = std::make_unique<TJPEGImage>();
    else if (ext == "gif")
        graphic = std::make_unique<TGIFImage>();
    else if (ext == "png")
        graphic = std::make_unique<TPngImage>();
    else if (ext == "ico")
        graphic = std::make_unique<TIcon>();
    else
        throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    // Loaded into a new object first: when this throws, the picture keeps its old graphic. On
    // success the old graphic is destroyed, and pointers obtained from Graphic() before go with
    // it.
    graphic->LoadFromFile(fileName);
    graphic_ = std::move(graphic);
    Changed();
}

void TPicture::SaveToFile(const std::string& fileName) const {
    if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::SetGraphic(const TGraphic* graphic) {
    // Handing a picture its own graphic back changes nothing.
    if (graphic == graphic_.get()) return;
    std::unique_ptr<TGraphic> copy;
    if (graphic) {
        // The picture keeps a copy of the same kind, so the caller still owns what it passed in. A
        // null graphic empties the picture.
        copy = graphic->NewOfSameKind();
        copy->Assign(*graphic);
    }
    graphic_ = std::move(copy);
    Changed();
}

// Makes the picture hold a bitmap: another kind of graphic is converted and replaced for good, and
// an empty picture gets an empty bitmap. Such a call fires OnChange, though it looks like a plain
// read.
TBitmap& TPicture::Bitmap() {
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get())) return *bitmap;
    auto bitmap = std::make_unique<TBitmap>();
    if (graphic_) bitmap->Assign(*graphic_);
    graphic_ = std::move(bitmap);
    Changed();
    return static_cast<TBitmap&>(*graphic_);
}

int TPicture::Width() const {
    return graphic_ ? graphic_->Width() : 0;
}
int TPicture::Height() const {
    return graphic_ ? graphic_->Height() : 0;
}

void TPicture::Assign(const TPersistent& source) {
    // Both kinds of source end in SetGraphic and are copied there; an empty source picture empties
    // this one.
    if (auto* other = dynamic_cast<const TPicture*>(&source)) return SetGraphic(other->Graphic());
    if (auto* graphic = dynamic_cast<const TGraphic*>(&source)) return SetGraphic(graphic);
    TPersistent::Assign(source);
}

}  // namespace vcl
