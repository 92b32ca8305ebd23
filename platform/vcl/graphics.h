#pragma once

// Colours, fonts, pens, brushes and pictures in the class library's model. Nothing here
// needs Qt; the painting side lives in canvas.h and the Qt binding in graphics_qt.h.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/exceptions.h"
#include "platform/vcl/classes.h"

namespace vcl {

// ---- Geometry -------------------------------------------------------------------------------

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle whose right and bottom edges lie just outside it, as the window system has it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int x, int y) {
    return {x, y};
}
inline TRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}
inline TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// ---- Colours --------------------------------------------------------------------------------

// 0x00BBGGRR for a true colour; 0x80000000 | index for a colour of the system's scheme.
using TColor = std::int32_t;

namespace detail {
constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
}  // namespace detail

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clScrollBar = detail::SystemColor(0);
constexpr TColor clBackground = detail::SystemColor(1);
constexpr TColor clActiveCaption = detail::SystemColor(2);
constexpr TColor clInactiveCaption = detail::SystemColor(3);
constexpr TColor clMenu = detail::SystemColor(4);
constexpr TColor clWindow = detail::SystemColor(5);
constexpr TColor clWindowFrame = detail::SystemColor(6);
constexpr TColor clMenuText = detail::SystemColor(7);
constexpr TColor clWindowText = detail::SystemColor(8);
constexpr TColor clCaptionText = detail::SystemColor(9);
constexpr TColor clActiveBorder = detail::SystemColor(10);
constexpr TColor clInactiveBorder = detail::SystemColor(11);
constexpr TColor clAppWorkSpace = detail::SystemColor(12);
constexpr TColor clHighlight = detail::SystemColor(13);
constexpr TColor clHighlightText = detail::SystemColor(14);
constexpr TColor clBtnFace = detail::SystemColor(15);
constexpr TColor clBtnShadow = detail::SystemColor(16);
constexpr TColor clGrayText = detail::SystemColor(17);
constexpr TColor clBtnText = detail::SystemColor(18);
constexpr TColor clInactiveCaptionText = detail::SystemColor(19);
constexpr TColor clBtnHighlight = detail::SystemColor(20);
constexpr TColor cl3DDkShadow = detail::SystemColor(21);
constexpr TColor cl3DLight = detail::SystemColor(22);
constexpr TColor clInfoText = detail::SystemColor(23);
constexpr TColor clInfoBk = detail::SystemColor(24);

// The true colour (0x00BBGGRR) of a colour: system colours resolve through the scheme the
// suite draws with; clNone and clDefault give their own values unchanged.
TColor ColorToRGB(TColor color);

// "clRed", "$000000FF", "255": a colour name (any case), a '$' hex number or a decimal
// number. Anything else raises base::EConvertError.
TColor StringToColor(const std::string& text);
// The colour's name when it has one, otherwise "$00BBGGRR" (eight upper-case hex digits).
std::string ColorToString(TColor color);

// ---- Fonts ----------------------------------------------------------------------------------

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

using TFontStyles = TSet<TFontStyle>;

using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset GB2312_CHARSET = 134;
constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
constexpr TFontCharset OEM_CHARSET = 255;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

// The screen's resolution that font heights are reckoned in unless a canvas says otherwise.
constexpr int ScreenPixelsPerInch = 96;

// A font as the design names it. Name() keeps the design's face name ("宋体"); the face
// actually drawn with is chosen when painting, among the fonts present on the machine.
// Height is in pixels at PixelsPerInch, negative for the character height without leading;
// Size is in points. Each change of a property fires OnChange.
class TFont : public TPersistent {
public:
    TFont();
    ~TFont() override;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int Size() const;
    void SetSize(int points);
    int Height() const { return height_; }
    void SetHeight(int pixels);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);
    int PixelsPerInch() const { return pixelsPerInch_; }
    // Changes the resolution Height is reckoned in, keeping Height (as the class library).
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }

    // Copies another font; between fonts of different resolutions the point size is kept.
    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

private:
    void Changed();

    std::string name_;
    int height_;
    int pixelsPerInch_ = ScreenPixelsPerInch;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
};

// ---- Pens and brushes -----------------------------------------------------------------------

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// How the pen's colour combines with what is already drawn.
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

class TPen : public TPersistent {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);

    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

private:
    void Changed();

    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBrush : public TPersistent {
public:
    TColor Color() const { return color_; }
    // Choosing a colour while the brush is clear makes it solid, as the class library does.
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);

    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

private:
    void Changed();

    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

// ---- Pictures -------------------------------------------------------------------------------

class TCanvas;
struct TImageData;

// A file whose content is not a picture of the kind asked for, or a picture file of a kind
// the library does not know.
class EInvalidGraphic : public base::Exception {
    using Exception::Exception;
};

// A picture that can be drawn on a canvas. The raster kinds share one image store; they
// differ in the file format they write.
class TGraphic : public TPersistent {
public:
    ~TGraphic() override;

    int Width() const;
    int Height() const;
    bool Empty() const;
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    // Raises base::EInOutError when the file cannot be opened, EInvalidGraphic when it holds
    // no picture of this kind.
    virtual void LoadFromFile(const std::string& fileName);
    // Raises base::EInOutError when the file cannot be written.
    virtual void SaveToFile(const std::string& fileName) const;

    // Copies the picture of another graphic.
    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

    // The picture's pixels, for the painting code of this library.
    TImageData& Data() const { return *data_; }

protected:
    TGraphic();
    // The file format written by SaveToFile ("BMP", "PNG", ...).
    virtual const char* FileFormat() const = 0;
    // An empty graphic of the same kind.
    virtual std::unique_ptr<TGraphic> NewOfSameKind() const = 0;
    void Changed();

private:
    friend class TPicture;

    std::unique_ptr<TImageData> data_;
    bool transparent_ = false;
};

enum TPixelFormat {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

// A picture with a canvas to draw on; read and written as Windows bitmap files.
class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);
    TPixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TPixelFormat format);
    // The colour treated as transparent when Transparent is set: unless set, the colour of
    // the bottom-left pixel.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);

    TCanvas& Canvas();

    void LoadFromFile(const std::string& fileName) override;
    // Writes the bitmap in its pixel format (1, 4 and 8 bits with a palette).
    void SaveToFile(const std::string& fileName) const override;
    void Assign(const TPersistent& source) override;

protected:
    const char* FileFormat() const override { return "BMP"; }
    std::unique_ptr<TGraphic> NewOfSameKind() const override { return std::make_unique<TBitmap>(); }

private:
    std::unique_ptr<TCanvas> canvas_;
    TPixelFormat pixelFormat_ = pfDevice;
    TColor transparentColor_ = clDefault;
};

// The system's stock icons.
constexpr int IDI_HAND = 32513;
constexpr int IDI_QUESTION = 32514;
constexpr int IDI_EXCLAMATION = 32515;
constexpr int IDI_ASTERISK = 32516;
constexpr int IDI_ERROR = IDI_HAND;
constexpr int IDI_WARNING = IDI_EXCLAMATION;
constexpr int IDI_INFORMATION = IDI_ASTERISK;

class TIcon : public TGraphic {
public:
    // Takes one of the system's stock icons (IDI_...), 32 by 32 pixels; raises
    // EInvalidGraphic for any other number.
    void LoadStock(int id);

protected:
    std::unique_ptr<TGraphic> NewOfSameKind() const override { return std::make_unique<TIcon>(); }
    const char* FileFormat() const override { return "ICO"; }
};

class TJPEGImage : public TGraphic {
protected:
    std::unique_ptr<TGraphic> NewOfSameKind() const override {
        return std::make_unique<TJPEGImage>();
    }
    const char* FileFormat() const override { return "JPEG"; }
};

class TPngImage : public TGraphic {
protected:
    std::unique_ptr<TGraphic> NewOfSameKind() const override {
        return std::make_unique<TPngImage>();
    }
    const char* FileFormat() const override { return "PNG"; }
};

class TGIFImage : public TGraphic {
protected:
    std::unique_ptr<TGraphic> NewOfSameKind() const override {
        return std::make_unique<TGIFImage>();
    }
    const char* FileFormat() const override { return "GIF"; }
};

// Holds a graphic of whichever kind a file has: LoadFromFile chooses it by the extension
// (.bmp, .jpg/.jpeg, .gif, .png, .ico) and raises EInvalidGraphic for any other.
class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    // The graphic held, or nullptr when empty.
    TGraphic* Graphic() const { return graphic_.get(); }
    // Holds a copy of the graphic (nothing for nullptr).
    void SetGraphic(const TGraphic* graphic);
    // The graphic as a bitmap: a held bitmap itself; any other kind is replaced by a bitmap
    // of its picture; an empty picture gets an empty bitmap.
    TBitmap& Bitmap();
    int Width() const;
    int Height() const;

    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

private:
    void Changed();

    std::unique_ptr<TGraphic> graphic_;
};

}  // namespace vcl
