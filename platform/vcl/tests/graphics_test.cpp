/*
 * Checks the drawing classes by setting values and reading them back, either through the classes
 * themselves or through what Qt makes of them. Colours, fonts, pens and brushes are tested on
 * their values and change notices, while bitmaps, pictures and icons are also tested on pixels,
 * sizes and files. Text is followed one step further, from the face a TFont names to the face Qt
 * really draws and the pixels it leaves. The three fixtures make sure a Qt application exists
 * before their first test, since Qt's fonts depend on it. The face tests expect the Noto CJK fonts
 * to be installed.
 */
#include "platform/vcl/graphics.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/canvas.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/graphics_qt.h"

namespace vcl {
namespace {

// Each pair is tried in both directions, so a colour has to survive being written and read again.
// A value without a name is written as $ and eight upper-case hex digits, which keeps the leading
// zeros: 0x00123456 gives $00123456.
TEST(ColorNames, NamedAndNumberedColorsConvertBothWays) {
    struct Case {
        TColor Color;
        const char* Text;
    };
    const Case cases[] = {
        {clBlack, "clBlack"},
        {clRed, "clRed"},
        {clNavy, "clNavy"},
        {clMoneyGreen, "clMoneyGreen"},
        {clMedGray, "clMedGray"},
        {clBtnFace, "clBtnFace"},
        {clWindowText, "clWindowText"},
        {clInfoBk, "clInfoBk"},
        {clHighlightText, "clHighlightText"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        {0x00123456, "$00123456"},
        {0x00ABCDEF, "$00ABCDEF"},
        {static_cast<TColor>(0x80000040u), "$80000040"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ColorToString(c.Color), c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Color);
    }
    // clSilver and clLtGray share a value; the name written is the one of the colour table.
    EXPECT_EQ(ColorToString(clLtGray), "clSilver");
}

// Red sits in the lowest byte of a TColor, so 255 and $000000FF are both red and $ff0000 is blue.
// Negative decimals reach the system colours, whose top bit is set: -2147483633 is -2147483648 +
// 15, the same 32 bits as $8000000F.
TEST(ColorNames, StringToColorReadsNamesInAnyCaseAndNumbers) {
    struct Case {
        const char* Text;
        TColor Color;
    };
    const Case cases[] = {
        {"CLRED", clRed},         {"clbtnface", clBtnFace}, {"$000000FF", clRed},
        {"$ff0000", clBlue},      {"255", clRed},           {"-2147483633", clBtnFace},
        {"$8000000F", clBtnFace}, {"0x00FF00", clLime},     {"0", clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Color);
    }
}

// Two of the texts are numbers that are too large: $1FFFFFFFF needs 33 bits, and 2147483648 is one
// more than a signed 32-bit integer holds. Leading spaces, a sign after the $ and trailing letters
// are refused as well.
TEST(ColorNames, StringToColorRejectsWhatIsNoColor) {
    for (const char* text :
         {"", "clNoSuchColour", "$", "12abc", "$1FFFFFFFF", "2147483648", " 5", "$-5", "红色"}) {
        SCOPED_TRACE(text);
        try {
            StringToColor(text);
            // Without this a call that returns normally would pass unnoticed. ADD_FAILURE records
            // the failure and carries on, so the remaining texts are still tried.
            ADD_FAILURE() << "no error";
        } catch (const base::EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// A system colour is looked up and becomes a plain colour value, while a true colour comes back
// unchanged. clNone and clDefault stand for no particular colour and also pass through, so a
// caller has to deal with them itself.
TEST(ColorToRGB, SystemColorsResolveTrueColorsStayAsTheyAre) {
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC8D0D4);
    EXPECT_EQ(ColorToRGB(clBtnShadow), clGray);
    EXPECT_EQ(ColorToRGB(clHighlightText), clWhite);
    EXPECT_EQ(ColorToRGB(clInfoBk), 0xE1FFFF);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    EXPECT_EQ(ColorToRGB(clDefault), clDefault);
    // QColor takes red first, while TColor has blue in the highest of its three colour bytes. So
    // 0xC8D0D4 becomes red D4, green D0, blue C8, and red 12, green 34, blue 56 go back as
    // 0x563412.
    EXPECT_EQ(ToQColor(clBtnFace), QColor(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    // With no colour to show, clNone turns into a fully transparent QColor, so painting with it
    // leaves no mark.
    EXPECT_EQ(ToQColor(clNone).alpha(), 0);
}

class FontTest : public ::testing::Test {
protected:
    // Runs once, ahead of the first test of the suite, because QFont and QFontInfo need a running
    // application object.
    static void SetUpTestSuite() { EnsureQtApplication(); }
};

// A negative height is the height of the characters in pixels. At 96 dots per inch nine points are
// 9 * 96 / 72 = 12 pixels, hence -12.
TEST_F(FontTest, DefaultsToSongTypeNinePoints) {
    TFont font;
    EXPECT_EQ(font.Name(), "宋体");
    EXPECT_EQ(font.Size(), 9);
    EXPECT_EQ(font.Height(), -12);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_TRUE(font.Style().Empty());
    EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(font.Pitch(), fpDefault);
}

// Height is -(size * ppi / 72), rounded to the nearest pixel: 10 points at 96 dpi are 13.33 and
// give -13, 11 points are 14.67 and give -15, and 10 points at 300 dpi are 41.67 and give -42. The
// way back rounds too, so 13 pixels, or 9.75 points, read as 10 again.
TEST_F(FontTest, SizeAndHeightFollowEachOtherAtTheFontsResolution) {
    struct Case {
        int Ppi;
        int Size;
        int Height;
    };
    for (Case c : {Case{96, 9, -12}, Case{96, 12, -16}, Case{96, 10, -13}, Case{96, 11, -15},
                   Case{600, 9, -75}, Case{300, 10, -42}}) {
        SCOPED_TRACE(testing::Message() << c.Ppi << " dpi, " << c.Size << " pt");
        TFont font;
        // The resolution is set before the size, so that the height is worked out for the
        // resolution under test.
        font.SetPixelsPerInch(c.Ppi);
        font.SetSize(c.Size);
        EXPECT_EQ(font.Height(), c.Height);
        EXPECT_EQ(font.Size(), c.Size);
    }
    TFont font;
    font.SetHeight(-15);  // 11.25 points
    EXPECT_EQ(font.Size(), 11);
}

// Six calls count: the first name, size 12, the colour, the first style, the charset and the
// pitch. The repeated name, the size it already has and the same style set in another order change
// nothing, and an empty name is ignored, leaving the old one in place.
TEST_F(FontTest, ChangesFireOnChangeOnlyWhenAValueChanges) {
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &font);
        ++changes;
    };
    font.SetName("黑体");
    font.SetName("黑体");
    font.SetName("");
    EXPECT_EQ(font.Name(), "黑体");
    font.SetSize(9);  // already 9 points
    font.SetSize(12);
    font.SetColor(clRed);
    font.SetStyle({fsBold, fsUnderline});
    font.SetStyle({fsUnderline, fsBold});
    font.SetCharset(GB2312_CHARSET);
    font.SetPitch(fpFixed);
    EXPECT_EQ(changes, 6);
    EXPECT_TRUE(font.Style().Contains(fsBold));
    EXPECT_FALSE(font.Style().Contains(fsItalic));
}

TEST_F(FontTest, AssignCopiesEverythingAndKeepsPointsAcrossResolutions) {
    TFont screen;
    screen.SetName("楷体_GB2312");
    screen.SetSize(10);
    screen.SetColor(clNavy);
    screen.SetStyle({fsItalic});
    screen.SetCharset(GB2312_CHARSET);
    TFont printer;
    printer.SetPixelsPerInch(600);
    int changes = 0;
    // Attached after the resolution is set, so the count covers Assign alone. Name, size, colour,
    // style and charset all differ, yet the listener hears of them once.
    printer.OnChange = [&](TObject*) { ++changes; };
    printer.Assign(screen);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(printer.Name(), "楷体_GB2312");
    EXPECT_EQ(printer.Size(), 10);
    EXPECT_EQ(printer.Height(), -83);
    EXPECT_EQ(printer.Color(), clNavy);
    EXPECT_EQ(printer.Style(), TFontStyles{fsItalic});
    EXPECT_EQ(printer.Charset(), GB2312_CHARSET);
    // A font can't take its values from a pen. The mismatch is reported as a conversion error, not
    // passed over.
    TPen pen;
    EXPECT_THROW(printer.Assign(pen), base::EConvertError);
}

TEST_F(FontTest, DesignFacesMapToTheInstalledChineseFaces) {
    struct Case {
        const char* Design;
        int Pixels;  // the character height; 0 leaves it out
        const char* Drawn;
    };
    for (Case c :
         {Case{"宋体", 0, "Noto Serif CJK SC"}, Case{"SimSun", 0, "Noto Serif CJK SC"},
          Case{"新宋体", 0, "Noto Sans Mono CJK SC"}, Case{"仿宋_GB2312", 0, "Noto Serif CJK SC"},
          Case{"楷体_GB2312", 0, "Noto Serif CJK SC"}, Case{"黑体", 0, "Noto Sans CJK SC"},
          Case{"MS Sans Serif", 0, "Noto Sans CJK SC"}, Case{"Courier New", 0, "Courier New"},
          // Small serif characters are drawn in the sans face; large ones, and the
          // printer's (many pixels to the point), keep the serif.
          Case{"宋体", 12, "Noto Sans CJK SC"}, Case{"宋体", 16, "Noto Sans CJK SC"},
          Case{"宋体", 17, "Noto Serif CJK SC"}, Case{"楷体", 14, "Noto Sans CJK SC"},
          Case{"宋体", 75, "Noto Serif CJK SC"}, Case{"新宋体", 12, "Noto Sans Mono CJK SC"},
          Case{"黑体", 40, "Noto Sans CJK SC"}}) {
        SCOPED_TRACE(std::string(c.Design) + " " + std::to_string(c.Pixels));
        EXPECT_EQ(ScreenFontFamily(c.Design, c.Pixels).toStdString(), c.Drawn);
    }
    TFont font;
    font.SetStyle({fsBold, fsItalic});
    QFont drawn = ToQFont(font);
    EXPECT_EQ(font.Name(), "宋体");
    // QFontInfo tells which font was really matched, whereas QFont would just repeat the family
    // asked for. The TFont keeps its design name, as checked above, because the mapping takes
    // place on the way to the QFont.
    EXPECT_EQ(QFontInfo(drawn).family(), "Noto Sans CJK SC") << "9 points on the screen";
    EXPECT_EQ(drawn.pixelSize(), 12);
    EXPECT_TRUE(drawn.bold());
    EXPECT_TRUE(drawn.italic());
    EXPECT_FALSE(drawn.underline());
    // 14 points at 96 dpi are 18.67 pixels, rounded to 19, which is above the 16 pixels up to
    // which the sans face stands in for the serif.
    font.SetSize(14);
    EXPECT_EQ(QFontInfo(ToQFont(font)).family(), "Noto Serif CJK SC");
    TFont printed;
    printed.SetPixelsPerInch(600);
    printed.SetSize(9);
    EXPECT_EQ(QFontInfo(ToQFont(printed)).family(), "Noto Serif CJK SC");
    // A positive height is the cell: the face is chosen by the character height it gives.
    font.SetHeight(15);
    EXPECT_EQ(QFontInfo(ToQFont(font)).family(), "Noto Sans CJK SC");
}

// The faces Qt draws each character of a text in, for the font given.
std::vector<std::string> FacesDrawn(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    // A line has to be created between beginLayout and endLayout, or the layout holds no glyphs to
    // ask about.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<std::string> faces;
    // A glyph run covers neighbouring characters drawn in one font, so the result has an entry for
    // each run. Three characters that share a face can give a single name.
    for (const QGlyphRun& run : layout.glyphRuns()) faces.push_back(run.rawFont().familyName().toStdString());
    return faces;
}

// Chinese text comes out in the Simplified Chinese face of the installed CJK fonts, whatever
// face the design names: its own Chinese faces, a Latin face whose font has no Chinese (the
// characters fall back), and the application's own font of Qt's texts. The collection's
// first face is the Japanese one, whose 直, 骨 and 角 are drawn otherwise.
TEST_F(FontTest, ChineseIsDrawnInTheSimplifiedChineseFaceWhateverTheFaceNamed) {
    const QString chinese = QString::fromUtf8("直骨角");
    for (const char* face : {"宋体", "黑体", "新宋体", "楷体_GB2312", "Arial", "Courier New",
                             "Times New Roman", "Tahoma", "MS Sans Serif", "没有的字体"}) {
        // The two sizes fall on either side of the small-character rule: 9 points are 12 pixels
        // and 16 points are 21, so 宋体 is tried in both its sans and its serif face.
        for (int size : {9, 16}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(size));
            TFont font;
            font.SetName(face);
            font.SetSize(size);
            const std::vector<std::string> faces = FacesDrawn(ToQFont(font), chinese);
            // The loop below would pass without checking anything if no glyphs had been laid out.
            ASSERT_FALSE(faces.empty());
            for (const std::string& drawn : faces)
                EXPECT_TRUE(drawn.ends_with(" SC")) << drawn;
        }
    }
    for (const std::string& drawn : FacesDrawn(QApplication::font(), chinese))
        EXPECT_TRUE(drawn.ends_with(" SC")) << "the application's font: " << drawn;
}

// The inked pixels of one character drawn 9 points high (12 pixels), as a screen shows it,
// in the design's default face (宋体) or in a face named as the font system names it.
std::vector<bool> Ink(const std::string& character, const std::string& face = "宋体") {
    // 16 by 16 leaves a margin around a 12-pixel character drawn at (1, 1). The size is the same
    // for every character, so two results can be compared position by position.
    TBitmap bitmap(16, 16);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 16, 16));
    canvas.Font().SetName(face);
    canvas.Font().SetColor(clBlack);
    canvas.TextOut(1, 1, character);
    std::vector<bool> ink;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ink.push_back((canvas.Pixels(x, y) & 0xFF) < 128);
    // The result runs row by row, pixel (x, y) being at y * 16 + x. Smoothed edges come out
    // between black and white, so a pixel counts as inked when its low byte, the red one, is in
    // the darker half.
    return ink;
}

int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    int differing = 0;
    // Both vectors must have the same length, as the length of the first also bounds the reading
    // of the second. Ink gives 256 entries each time. Every unequal pair adds one.
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    return differing;
}

TEST_F(FontTest, NinePointCharactersThatDifferByAHookStayApart) {
    // 于 is 干 with a hook at the foot of its stem. The serif face's thin strokes at 12 pixels
    // blur the hook into the stem; the sans face the design's 宋体 is drawn in keeps it a few
    // clearly inked pixels.
    const int serif = Differing(Ink("于", "Noto Serif CJK SC"), Ink("干", "Noto Serif CJK SC"));
    const int drawn = Differing(Ink("于"), Ink("干"));
    std::printf("于/干 at 9 points: %d pixels apart in the serif face, %d as drawn\n", serif,
                drawn);
    EXPECT_GE(drawn, 3);
    EXPECT_GT(drawn, serif);
    // A difference alone doesn't show that 于 was drawn, since a blank square would also differ
    // from a drawn 干. More than ten inked pixels rule that out.
    const std::vector<bool> yu = Ink("于");
    EXPECT_GT(std::count(yu.begin(), yu.end(), true), 10) << "the character is drawn";
}

// Setting a colour makes the brush solid even when the colour is the same as before. The style
// change is then what fires the one notice counted here, so SetColor can't simply return early on
// an equal colour.
TEST(PenAndBrush, BrushTakingAColourStopsBeingClear) {
    TBrush brush;
    brush.SetStyle(bsClear);
    int changes = 0;
    brush.OnChange = [&](TObject*) { ++changes; };
    brush.SetColor(clWhite);  // the colour it already has
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(changes, 1);
    TPen pen;
    pen.SetWidth(3);
    pen.SetStyle(psDot);
    pen.SetMode(pmXor);
    TPen copy;
    copy.Assign(pen);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Style(), psDot);
    EXPECT_EQ(copy.Mode(), pmXor);
    EXPECT_THROW(copy.Assign(brush), base::EConvertError);
}

// googletest builds a new fixture object for each test, so each one gets its own empty temporary
// directory, which is removed with the object. Files of the same name in different tests don't
// meet.
class PictureFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureQtApplication(); }
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
    // A 3x2 picture: red, green, blue over white, black, white.
    static QImage Sample() {
        QImage image(3, 2, QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        image.setPixel(1, 0, qRgb(0, 255, 0));
        image.setPixel(2, 0, qRgb(0, 0, 255));
        image.setPixel(0, 1, qRgb(255, 255, 255));
        image.setPixel(1, 1, qRgb(0, 0, 0));
        image.setPixel(2, 1, qRgb(255, 255, 255));
        return image;
    }
    QTemporaryDir dir_;
};

TEST_F(PictureFiles, BitmapSavesAndLoadsItsPixels) {
    TBitmap bitmap(3, 2);
    EXPECT_EQ(bitmap.Canvas().Pixels(1, 1), clWhite);  // a new bitmap is white
    // Colours go into opposite corners, one red and one blue. A picture loaded upside down,
    // mirrored or with red and blue swapped would therefore fail the checks below.
    bitmap.Canvas().SetPixel(0, 0, clRed);
    bitmap.Canvas().SetPixel(2, 1, clBlue);
    bitmap.SaveToFile(Path("a.bmp"));
    TBitmap loaded;
    loaded.LoadFromFile(Path("a.bmp"));
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Height(), 2);
    EXPECT_EQ(loaded.PixelFormat(), pf24bit);
    EXPECT_EQ(loaded.Canvas().Pixels(0, 0), clRed);
    EXPECT_EQ(loaded.Canvas().Pixels(2, 1), clBlue);
    EXPECT_EQ(loaded.Canvas().Pixels(1, 0), clWhite);
    // The picture is three pixels wide, so x = 3 lies just outside. Reading there gives clNone and
    // raises no error.
    EXPECT_EQ(loaded.Canvas().Pixels(3, 0), clNone);
    // The bottom-left pixel is the transparent colour unless one is set.
    EXPECT_EQ(loaded.TransparentColor(), clWhite);
    loaded.SetTransparentColor(clRed);
    EXPECT_EQ(loaded.TransparentColor(), clRed);
}

TEST_F(PictureFiles, BitmapWritesItsPixelFormat) {
    TBitmap bitmap(40, 40);
    bitmap.Canvas().Brush().SetColor(clBlack);
    bitmap.Canvas().FillRect(Rect(0, 0, 20, 40));
    bitmap.SetPixelFormat(pf1bit);
    bitmap.SaveToFile(Path("mono.bmp"));
    TBitmap loaded;
    loaded.LoadFromFile(Path("mono.bmp"));
    EXPECT_EQ(loaded.PixelFormat(), pf1bit);
    // At one byte a pixel the data alone would take 1600 bytes. At one bit, each row of 40 pixels
    // is 5 bytes padded to 8, so 40 rows take 320 bytes plus a small header and palette.
    EXPECT_LT(QFileInfo(QString::fromStdString(Path("mono.bmp"))).size(), 40 * 40);
    EXPECT_EQ(loaded.Canvas().Pixels(5, 5), clBlack);
    EXPECT_EQ(loaded.Canvas().Pixels(30, 5), clWhite);
    // Loaded from a palette file, the canvas still draws in colour.
    loaded.Canvas().SetPixel(30, 5, clRed);
    EXPECT_EQ(loaded.Canvas().Pixels(30, 5), clRed);
}

// What was drawn keeps its place counted from the top left, and the added columns and rows are
// white. With a width of 0 the bitmap is empty, but its canvas can still be asked for a pixel and
// answers clNone.
TEST_F(PictureFiles, ResizingKeepsWhatWasDrawnAndWhitensTheRest) {
    TBitmap bitmap(2, 2);
    bitmap.Canvas().SetPixel(1, 1, clRed);
    bitmap.SetSize(4, 3);
    EXPECT_EQ(bitmap.Canvas().Pixels(1, 1), clRed);
    EXPECT_EQ(bitmap.Canvas().Pixels(3, 2), clWhite);
    bitmap.SetWidth(0);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), clNone);
}

TEST_F(PictureFiles, PictureChoosesTheGraphicByExtension) {
    QImage sample = Sample();
    ASSERT_TRUE(sample.save(dir_.filePath("p.bmp"), "BMP"));
    ASSERT_TRUE(sample.save(dir_.filePath("p.PNG"), "PNG"));
    ASSERT_TRUE(sample.save(dir_.filePath("p.jpg"), "JPEG"));
    ASSERT_TRUE(sample.save(dir_.filePath("p.jpeg"), "JPEG"));
    ASSERT_TRUE(sample.save(dir_.filePath("p.ico"), "ICO"));
    {
        // A 3x2 GIF: the picture system reads GIF but cannot write it, so the bytes are
        // spelt out (a four-colour palette, the table cleared before its codes widen).
        static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02,
                                            0x00, 0x81, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF,
                                            0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0x00,
                                            0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00, 0x02,
                                            0x04, 0x44, 0xA8, 0x11, 0x2B, 0x00, 0x3B};
        // The inner block ends the life of this file object, which closes it and writes out the
        // buffered bytes before the picture is loaded below.
        QFile f(dir_.filePath("p.gif"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(gif), sizeof gif);
    }
    struct Case {
        const char* File;
        // Lambdas without captures convert to this plain function pointer. A dynamic_cast of a
        // null pointer gives null, so a picture left without a graphic fails the check and doesn't
        // crash it.
        bool (*IsKind)(const TGraphic*);
    };
    const Case cases[] = {
        {"p.bmp", [](const TGraphic* g) { return dynamic_cast<const TBitmap*>(g) != nullptr; }},
        {"p.PNG", [](const TGraphic* g) { return dynamic_cast<const TPngImage*>(g) != nullptr; }},
        {"p.jpg", [](const TGraphic* g) { return dynamic_cast<const TJPEGImage*>(g) != nullptr; }},
        {"p.jpeg", [](const TGraphic* g) { return dynamic_cast<const TJPEGImage*>(g) != nullptr; }},
        {"p.ico", [](const TGraphic* g) { return dynamic_cast<const TIcon*>(g) != nullptr; }},
        {"p.gif", [](const TGraphic* g) { return dynamic_cast<const TGIFImage*>(g) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        TPicture picture;
        int changes = 0;
        picture.OnChange = [&](TObject*) { ++changes; };
        picture.LoadFromFile(Path(c.File));
        EXPECT_TRUE(c.IsKind(picture.Graphic()));
        EXPECT_EQ(picture.Width(), 3);
        EXPECT_EQ(picture.Height(), 2);
        // One load gives one notice, although both the kind of graphic and its size change.
        EXPECT_EQ(changes, 1);
    }
}

// All three files hold sound PNG data, so what decides is the name: .tif is an extension no
// graphic is registered for, and .bmp picks the bitmap reader, which refuses PNG content. A file
// that doesn't exist raises EInOutError instead of EInvalidGraphic.
TEST_F(PictureFiles, PictureRefusesUnknownMissingAndMislabelledFiles) {
    ASSERT_TRUE(Sample().save(dir_.filePath("good.png"), "PNG"));
    ASSERT_TRUE(Sample().save(dir_.filePath("png-inside.bmp"), "PNG"));
    ASSERT_TRUE(Sample().save(dir_.filePath("p.tif"), "PNG"));
    TPicture picture;
    picture.LoadFromFile(Path("good.png"));
    // The address is kept, not just the size, to show that a failed load doesn't even swap in an
    // equal graphic.
    const TGraphic* before = picture.Graphic();
    try {
        picture.LoadFromFile(Path("p.tif"));
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Unknown picture file extension (.tif)");
    }
    try {
        picture.LoadFromFile(Path("png-inside.bmp"));
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
    EXPECT_THROW(picture.LoadFromFile(Path("missing.png")), base::EInOutError);
    EXPECT_THROW(TBitmap().LoadFromFile(Path("missing.bmp")), base::EInOutError);
    // A failed load leaves the picture as it was.
    EXPECT_EQ(picture.Graphic(), before);
    EXPECT_EQ(picture.Width(), 3);
}

TEST_F(PictureFiles, PictureBitmapAndCopiesKeepThePixels) {
    ASSERT_TRUE(Sample().save(dir_.filePath("p.png"), "PNG"));
    TPicture picture;
    picture.LoadFromFile(Path("p.png"));
    // Asking a picture that holds a PNG for its bitmap converts the graphic for good: the bitmap
    // takes the PNG's place with its pixels, as the next check shows.
    TBitmap& bitmap = picture.Bitmap();
    EXPECT_EQ(picture.Graphic(), &bitmap);
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), clRed);
    EXPECT_EQ(bitmap.Canvas().Pixels(2, 0), clBlue);
    TPicture copy;
    copy.Assign(picture);
    ASSERT_NE(copy.Graphic(), nullptr);
    // The copy has a graphic of its own, so painting its corner lime further down leaves the red
    // corner of the first picture alone.
    EXPECT_NE(copy.Graphic(), picture.Graphic());
    copy.Bitmap().Canvas().SetPixel(0, 0, clLime);
    EXPECT_EQ(copy.Bitmap().Canvas().Pixels(0, 0), clLime);
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), clRed);
    // Setting a null graphic empties the picture. Its size is then 0, and asking for the bitmap
    // still gives one, with no width.
    copy.SetGraphic(nullptr);
    EXPECT_EQ(copy.Width(), 0);
    EXPECT_EQ(copy.Bitmap().Width(), 0);
}

class StockIcons : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureQtApplication(); }
};

TEST_F(StockIcons, EachKindHasItsOwnPicture) {
    std::vector<QImage> seen;
    for (int id : {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        SCOPED_TRACE(id);
        TIcon icon;
        icon.LoadStock(id);
        EXPECT_EQ(icon.Width(), 32);
        EXPECT_EQ(icon.Height(), 32);
        QImage image = ImageOf(icon);
        // Each picture is compared with those before it, which over four icons makes six pairs,
        // every pair once.
        for (const QImage& other : seen) EXPECT_NE(image, other);
        seen.push_back(image);
    }
    // The two names share one value, which is why the loop above lists just one of them.
    EXPECT_EQ(IDI_WARNING, IDI_EXCLAMATION);
    TIcon icon;
    // An id that is no stock icon raises an error, and the icon stays empty as it was.
    EXPECT_THROW(icon.LoadStock(1), EInvalidGraphic);
    EXPECT_TRUE(icon.Empty());
}

}  // namespace
}  // namespace vcl
