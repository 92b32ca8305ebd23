/*
 * Checks drawing in two ways: a recording canvas gives a list of calls to compare as text, and
 * small bitmaps are drawn on and then read pixel by pixel. Filled supplies a bitmap of a known
 * colour and Marked finds the pixels of a row that no longer have it, so expected results are
 * written as lists of columns. Text results depend on the installed fonts, so they are compared
 * with measured widths and heights or with Qt's own output instead of fixed numbers. The
 * parameterised DrawText cases cover measuring and line breaking; the tests after them cover
 * placement, clipping, underlines and shortening.
 */
#include "platform/vcl/canvas.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/controls_qt.h"

namespace vcl {
namespace {

class CanvasTest : public ::testing::Test {
protected:
    // Fonts and text metrics need a Qt application object, so it is made sure of before the first
    // test; DrawTextCalc inherits this.
    static void SetUpTestSuite() { EnsureQtApplication(); }

    // A bitmap filled with one colour.
    static std::unique_ptr<TBitmap> Filled(int width, int height, TColor color) {
        auto bitmap = std::make_unique<TBitmap>(width, height);
        // The brush keeps this colour afterwards, so a test that fills with another colour sets
        // the brush again.
        bitmap->Canvas().Brush().SetColor(color);
        bitmap->Canvas().FillRect(Rect(0, 0, width, height));
        return bitmap;
    }

    // The columns of row y that differ from the background colour.
    static std::vector<int> Marked(TCanvas& canvas, int y, int width, TColor background) {
        // The columns come out in ascending order, so a test can compare them directly with a
        // written list.
        std::vector<int> xs;
        for (int x = 0; x < width; ++x)
            if (canvas.Pixels(x, y) != background) xs.push_back(x);
        return xs;
    }
};

std::vector<std::string> Described(const TCanvas& canvas) {
    std::vector<std::string> out;
    for (const TCanvasCall& call : canvas.Calls()) out.push_back(call.Describe());
    return out;
}

TEST_F(CanvasTest, RecordingListsTheCallsWithTheToolsInForce) {
    TRecordingCanvas canvas;
    canvas.Pen().SetColor(clRed);
    canvas.Pen().SetWidth(2);
    canvas.Brush().SetColor(clYellow);
    canvas.Rectangle(10, 10, 110, 40);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetName("黑体");
    canvas.Font().SetSize(12);
    canvas.Font().SetStyle({fsBold});
    canvas.TextOut(15, 15, "合计");
    canvas.MoveTo(10, 50);
    canvas.LineTo(110, 50);
    canvas.Polygon({Point(0, 0), Point(5, 0), Point(5, 5)});
    // The flags are recorded as a decimal number: DT_CENTER is 1 and DT_SINGLELINE is 32, hence
    // the 33 in the expected text.
    TRect r = Rect(0, 60, 100, 80);
    DrawText(canvas, "金额", r, DT_CENTER | DT_SINGLELINE);

    EXPECT_EQ(Described(canvas),
              (std::vector<std::string>{"Rectangle(10,10,110,40)", "TextOut(15,15,\"合计\")",
                                        "MoveTo(10,50)", "LineTo(110,50)", "Polygon(0,0,5,0,5,5)",
                                        "DrawText(0,60,100,80,33,\"金额\")"}));
    // Each call holds the pen, brush and font as they were when it was made: the rectangle still
    // shows the solid yellow brush and the default font, although both were changed before the
    // text was drawn.
    const TCanvasCall& rect = canvas.Calls()[0];
    EXPECT_EQ(rect.PenColor, clRed);
    EXPECT_EQ(rect.PenWidth, 2);
    EXPECT_EQ(rect.BrushColor, clYellow);
    EXPECT_EQ(rect.BrushStyle, bsSolid);
    EXPECT_EQ(rect.FontName, "宋体");
    const TCanvasCall& text = canvas.Calls()[1];
    EXPECT_EQ(text.BrushStyle, bsClear);
    EXPECT_EQ(text.FontName, "黑体");
    EXPECT_EQ(text.FontSize, 12);
    EXPECT_EQ(text.FontStyle, TFontStyles{fsBold});

    // TextOut leaves the pen at the end of the text; measuring is not recorded.
    canvas.ClearCalls();
    canvas.TextOut(20, 30, "固定资产");
    EXPECT_EQ(canvas.PenPos(), Point(20 + canvas.TextWidth("固定资产"), 30));
    EXPECT_GT(canvas.TextWidth("固定资产"), canvas.TextWidth("固定"));
    EXPECT_EQ(canvas.TextExtent("固定").cy, canvas.TextHeight("固定"));
    EXPECT_EQ(canvas.Calls().size(), 1u);
    // With recording off the list keeps its one entry, and as this canvas has no surface behind
    // it, reading a pixel gives clNone.
    canvas.SetRecording(false);
    canvas.LineTo(0, 0);
    EXPECT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Pixels(0, 0), clNone);
}

TEST_F(CanvasTest, FiguresLeaveTheirRightAndBottomEdgesOut) {
    auto bitmap = Filled(12, 12, clRed);
    TCanvas& c = bitmap->Canvas();
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clWhite);
    // The rectangle covers columns and rows 2 to 7: the outline lies on 2 and 7, the white inside
    // on 3 to 6, and 8 stays red.
    c.Rectangle(2, 2, 8, 8);
    EXPECT_EQ(Marked(c, 2, 12, clRed), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(c.Pixels(2, 2), clBlack);
    EXPECT_EQ(c.Pixels(7, 7), clBlack);
    EXPECT_EQ(c.Pixels(4, 4), clWhite);
    EXPECT_EQ(c.Pixels(8, 8), clRed);

    // FillRect covers the rectangle without its right and bottom edges, with no outline.
    c.Brush().SetColor(clBlue);
    c.FillRect(Rect(0, 10, 4, 12));
    EXPECT_EQ(Marked(c, 10, 12, clRed), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(c.Pixels(3, 11), clBlue);

    // A line leaves out its last point.
    c.MoveTo(0, 9);
    c.LineTo(5, 9);
    EXPECT_EQ(Marked(c, 9, 12, clRed), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(c.PenPos(), Point(5, 9));

    // A clear brush leaves the inside alone; a clear pen draws no outline.
    auto other = Filled(10, 10, clRed);
    TCanvas& d = other->Canvas();
    // The pen is left at its default, which is why the outline is expected in black.
    d.Brush().SetStyle(bsClear);
    d.Rectangle(0, 0, 6, 6);
    EXPECT_EQ(d.Pixels(3, 3), clRed);
    EXPECT_EQ(d.Pixels(5, 5), clBlack);
    d.Pen().SetStyle(psClear);
    // Setting a colour also makes a clear brush solid again; without that the lime inside expected
    // below would not appear.
    d.Brush().SetColor(clLime);
    // Without an outline the fill reaches the edges itself, covering 6 to 8 in both directions.
    d.Rectangle(6, 6, 9, 9);
    EXPECT_EQ(d.Pixels(6, 6), clLime);
    EXPECT_EQ(d.Pixels(8, 8), clLime);
    EXPECT_EQ(d.Pixels(9, 9), clRed);
}

TEST_F(CanvasTest, FrameRectOutlinesWithTheBrush) {
    auto bitmap = Filled(8, 8, clWhite);
    TCanvas& c = bitmap->Canvas();
    c.Brush().SetColor(clNavy);
    // The frame is one pixel thick and the inside stays untouched: row 1 is marked from 1 to 5,
    // row 3 only at 1 and 5.
    c.FrameRect(Rect(1, 1, 6, 6));
    EXPECT_EQ(Marked(c, 1, 8, clWhite), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Marked(c, 3, 8, clWhite), (std::vector<int>{1, 5}));
    EXPECT_EQ(c.Pixels(5, 5), clNavy);
}

TEST_F(CanvasTest, XorPenAndFocusRectangleUndoThemselves) {
    auto bitmap = Filled(20, 20, clSilver);
    TCanvas& c = bitmap->Canvas();
    c.Brush().SetColor(clMaroon);
    c.FillRect(Rect(5, 5, 15, 15));
    TBitmap before;
    // The copy must hold pixels of its own, or the comparison at the end would compare the bitmap
    // with itself.
    before.Assign(*bitmap);

    c.Pen().SetMode(pmXor);
    c.Pen().SetColor(clWhite);
    c.MoveTo(0, 10);
    c.LineTo(20, 10);
    // White inverts every bit, so silver 0xC0C0C0 becomes 0x3F3F3F; drawing the same line again
    // inverts it back.
    EXPECT_EQ(c.Pixels(2, 10), ColorToRGB(clSilver) ^ 0xFFFFFF);
    c.MoveTo(0, 10);
    c.LineTo(20, 10);
    // The focus rectangle works the same way: the first call changes the corner pixel, and the
    // second call with the same rectangle restores it.
    c.DrawFocusRect(Rect(2, 2, 18, 18));
    EXPECT_NE(c.Pixels(2, 2), clSilver);
    c.DrawFocusRect(Rect(2, 2, 18, 18));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(c.Pixels(x, y), before.Canvas().Pixels(x, y)) << x << "," << y;
}

TEST_F(CanvasTest, DrawHonoursTheTransparentColourAndCopyRectCopies) {
    TBitmap sprite(4, 4);  // white, with a red centre
    sprite.Canvas().Brush().SetColor(clRed);
    sprite.Canvas().FillRect(Rect(1, 1, 3, 3));
    auto target = Filled(10, 10, clBlue);
    TCanvas& c = target->Canvas();
    c.Draw(0, 0, sprite);
    EXPECT_EQ(c.Pixels(0, 0), clWhite);
    EXPECT_EQ(c.Pixels(1, 1), clRed);
    sprite.SetTransparent(true);  // the bottom-left pixel, white, becomes see-through
    // The sprite's red centre covers its pixels 1 and 2, so drawn at (5,5) it lands on 6 and 7,
    // while the white corner leaves the blue at (5,5) showing.
    c.Draw(5, 5, sprite);
    EXPECT_EQ(c.Pixels(5, 5), clBlue);
    EXPECT_EQ(c.Pixels(6, 6), clRed);

    // The sprite is stretched to twice its width and keeps its height, so the red centre lands on
    // columns 2 to 5 and rows 7 to 8; transparency holds here as well.
    c.StretchDraw(Rect(0, 6, 8, 10), sprite);
    EXPECT_EQ(c.Pixels(0, 6), clBlue);
    EXPECT_EQ(c.Pixels(4, 8), clRed);

    TBitmap copy(4, 4);
    // Source pixel (4,4) was not painted by any of the drawings and goes to (0,0); the red of
    // (6,6) goes to (2,2).
    copy.Canvas().CopyRect(Rect(0, 0, 4, 4), c, Rect(4, 4, 8, 8));
    EXPECT_EQ(copy.Canvas().Pixels(0, 0), clBlue);
    EXPECT_EQ(copy.Canvas().Pixels(2, 2), clRed);
}

TEST_F(CanvasTest, DrawsWithAPainterLentByAPaintEvent) {
    QImage surface(10, 10, QImage::Format_RGB32);
    surface.fill(Qt::white);
    TCanvas canvas;
    {
        QPainter painter(&surface);
        // The canvas only borrows the painter, so EndPaint has to come before the painter goes out
        // of scope. Drawing after it is ignored, which leaves the lower right corner white.
        CanvasAccess::BeginPaint(canvas, painter);
        canvas.Brush().SetColor(clGreen);
        canvas.FillRect(Rect(0, 0, 5, 5));
        CanvasAccess::EndPaint(canvas);
        canvas.FillRect(Rect(5, 5, 10, 10));  // after the paint event: nowhere to draw
    }
    EXPECT_EQ(surface.pixel(2, 2), qRgb(0, 0x80, 0));
    EXPECT_EQ(surface.pixel(7, 7), qRgb(255, 255, 255));
}

TEST_F(CanvasTest, TextOutFillsBehindTheTextOnlyWithASolidBrush) {
    auto bitmap = Filled(200, 40, clRed);
    TCanvas& c = bitmap->Canvas();
    c.Brush().SetColor(clWhite);
    c.TextOut(0, 0, "资产");
    int w = c.TextWidth("资产"), h = c.TextHeight("资产");
    // The background fill spans exactly the measured text box: its last pixel is white, and the
    // column just past the width is still red.
    EXPECT_EQ(c.Pixels(w - 1, h - 1), clWhite);
    EXPECT_EQ(c.Pixels(w, 0), clRed);
    c.Brush().SetStyle(bsClear);
    c.TextOut(100, 0, "资产");
    EXPECT_EQ(c.Pixels(100, h - 1), clRed);
    EXPECT_FALSE(Marked(c, h / 2, 200, clRed).empty());
}

// Cell texts are laid out glyph by glyph without shaping; what they measure must stay what Qt
// measures, their ink must lie inside that width, and a text that needs shaping goes Qt's way.
TEST_F(CanvasTest, CellTextsAreLaidOutGlyphByGlyphAndMeasureAsQtDoes) {
    auto bitmap = Filled(400, 30, clWhite);
    TCanvas& c = bitmap->Canvas();
    QFont font = CanvasAccess::Font(c);
    std::shared_ptr<SimpleTextLayout> layout = SimpleTextLayout::Of(font);
    QFontMetrics fm(font);
    for (const char* text : {"1,234,567.89", "资产12345", "固定资产（房屋）", "O'Brien = 5%",
                             "ABCÄÖÜ äöü", "－１２３"}) {
        SCOPED_TRACE(text);
        QString s = QString::fromUtf8(text);
        QGlyphRun run;
        int width = -1;
        // Lay returns whether it can handle the text and, if so, fills in the glyph run and the
        // width; the run has one glyph for each UTF-16 unit.
        ASSERT_TRUE(layout->Lay(s, &run, &width));
        EXPECT_EQ(run.glyphIndexes().size(), s.size());
        // The allowed difference grows with the length: for the 12 characters of "1,234,567.89" it
        // is 1 + 12 / 4 = 4 pixels.
        EXPECT_NEAR(width, fm.horizontalAdvance(s), 1 + s.size() / 4);
        EXPECT_EQ(c.TextWidth(text), width);
        // The ink lies where Qt's own drawing of the text puts it, within a pixel.
        auto ink = [](const QImage& image) {
            QRect box;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 160) box |= QRect(x, y, 1, 1);
            return box;
        };
        // All texts share one bitmap, so the previous one is wiped first.
        c.FillRect(Rect(0, 0, 400, 30));
        c.Font().SetColor(clBlack);
        c.TextRect(Rect(10, 0, 390, 30), 10, 5, text);
        // Painting on the image is ended before its pixels are read directly.
        CanvasAccess::EndImagePainting(c);
        const QRect drawn = ink(*c.State().Image);
        QImage qt(400, 30, QImage::Format_RGB32);
        qt.fill(Qt::white);
        {
            QPainter painter(&qt);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // Qt places text by its baseline and TextRect by its top, so the ascent is added to
            // the same top of 5.
            painter.drawText(QPoint(10, 5 + fm.ascent()), s);
        }
        const QRect expected = ink(qt);
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_NEAR(drawn.left(), expected.left(), 1);
        EXPECT_NEAR(drawn.top(), expected.top(), 1);
        EXPECT_NEAR(drawn.right(), expected.right(), 2 + s.size() / 4);
        EXPECT_NEAR(drawn.bottom(), expected.bottom(), 1);
        EXPECT_GE(drawn.left(), 10 - 1);
        EXPECT_LE(drawn.right(), 10 + width + 1);
    }
    // These hold a combining accent, Arabic letters, a tab, a zero-width space, a character
    // outside the 16-bit range and a combining kana mark. Lay refuses them, and callers that only
    // want the answer may pass null for both results.
    for (const char* text : {"e\u0301", "\u0627\u0644\u0639\u0631\u0628\u064A\u0629", "a\tb",
                             "\u200Bx", "\U0001F600", "\u3099"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(layout->Lay(QString::fromUtf8(text), nullptr, nullptr));
        // Qt's own path measures them.
        EXPECT_EQ(c.TextWidth(text), fm.horizontalAdvance(QString::fromUtf8(text)));
    }
}

// One measuring case. A negative Width stands for the width of the first expected line plus 2
// pixels, which forces a break there whatever font is installed.
struct CalcCase {
    const char* Name;
    const char* Text;
    unsigned Format;
    int Width;          // of the rectangle given
    const char* Lines;  // the lines expected, '|' between them
};

class DrawTextCalc : public CanvasTest, public ::testing::WithParamInterface<CalcCase> {};

TEST_P(DrawTextCalc, BoundsTheTextItLaysOut) {
    const CalcCase& c = GetParam();
    TRecordingCanvas canvas;
    std::vector<std::string> lines;
    std::string lines_text = c.Lines;
    // Splits at each bar and keeps empty pieces, so a trailing bar means a last empty line and an
    // empty string means one empty line.
    for (std::size_t start = 0;;) {
        std::size_t bar = lines_text.find('|', start);
        lines.push_back(lines_text.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, canvas.TextWidth(line));
    int lineHeight = canvas.TextHeight("国");
    // The 2 spare pixels let the first line fit without leaving room for another word or
    // character.
    int width = c.Width < 0 ? canvas.TextWidth(lines.front()) + 2 : c.Width;

    TRect r = Rect(10, 20, 10 + width, 25);
    int height = DrawText(canvas, c.Text, r, c.Format | DT_CALCRECT);
    EXPECT_EQ(height, static_cast<int>(lines.size()) * lineHeight);
    // Measuring keeps the left and top and replaces the right and bottom: "aaa|bbb|ccc" gives the
    // widest of the three words and three line heights, whatever the 25 passed as the bottom.
    // Nothing is drawn, so no call is recorded.
    EXPECT_EQ(r, Rect(10, 20, 10 + widest, 20 + height));
    EXPECT_TRUE(canvas.Calls().empty());
}

// Each case's Name becomes part of the test name, so it must be unique and hold only letters and
// digits. In the tab case "ab" ends at column 2 and the tab runs on to column 8, hence six spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawTextCalc,
    ::testing::Values(
        CalcCase{"OneLine", "合计金额", DT_SINGLELINE, 1000, "合计金额"},
        CalcCase{"SingleLineDropsLineBreaks", "合计\r\n金额", DT_SINGLELINE, 1000, "合计金额"},
        CalcCase{"LineBreaksMakeLines", "合计\r\n金额\n", 0, 1000, "合计|金额|"},
        CalcCase{"NoWrapWithoutWordBreak", "aaa bbb ccc", 0, 10, "aaa bbb ccc"},
        // The width is that of the first line: the rest wraps at spaces.
        CalcCase{"WrapsAtSpaces", "aaa bbb ccc", DT_WORDBREAK, -1, "aaa|bbb|ccc"},
        CalcCase{"WrapsChineseAnywhere", "固定资产卡片", DT_WORDBREAK, -1, "固|定|资|产|卡|片"},
        CalcCase{"ALongWordWidensTheRectangle", "a verylongword b", DT_WORDBREAK, -1,
                 "a|verylongword|b"},
        CalcCase{"WideEnoughKeepsOneLine", "aaa bbb", DT_WORDBREAK, 1000, "aaa bbb"},
        CalcCase{"KeepsAParagraphsIndent", "  aaa bbb", DT_WORDBREAK, 1000, "  aaa bbb"},
        CalcCase{"BreaksSwallowSpaces", "aaa    bbb", DT_WORDBREAK, -1, "aaa|bbb"},
        CalcCase{"PrefixIsHidden", "&File && more", DT_SINGLELINE, 1000, "File & more"},
        CalcCase{"NoPrefixShowsAmpersands", "&File", DT_SINGLELINE | DT_NOPREFIX, 1000, "&File"},
        CalcCase{"TabsExpandToEightColumns", "ab\tc", DT_SINGLELINE | DT_EXPANDTABS, 1000,
                 "ab      c"},
        CalcCase{"EmptyTextIsOneLine", "", 0, 1000, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CanvasTest, DrawTextPlacesASingleLineByTheFlags) {
    TRecordingCanvas canvas;
    int lineHeight = canvas.TextHeight("国");
    TRect r = Rect(0, 0, 100, 100);
    EXPECT_EQ(DrawText(canvas, "国", r, DT_SINGLELINE), lineHeight);
    EXPECT_EQ(DrawText(canvas, "国", r, DT_SINGLELINE | DT_VCENTER),
              (100 - lineHeight) / 2 + lineHeight);
    EXPECT_EQ(DrawText(canvas, "国", r, DT_SINGLELINE | DT_BOTTOM), 100);
    // Vertical placement is for single lines only.
    EXPECT_EQ(DrawText(canvas, "国", r, DT_VCENTER), lineHeight);
    // Without DT_CALCRECT the rectangle passed in is left as it was.
    EXPECT_EQ(r, Rect(0, 0, 100, 100));
    EXPECT_EQ(canvas.Calls().size(), 4u);

    auto bitmap = Filled(100, 20, clWhite);
    TCanvas& c = bitmap->Canvas();
    c.Brush().SetStyle(bsClear);
    TRect right = Rect(0, 0, 100, 20);
    DrawText(c, "国", right, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    std::vector<int> inked;
    for (int y = 0; y < 20; ++y)
        for (int x : Marked(c, y, 100, clWhite)) inked.push_back(x);
    ASSERT_FALSE(inked.empty());
    // Right alignment means that no ink starts further left than one text width from the right
    // edge.
    EXPECT_GE(*std::min_element(inked.begin(), inked.end()), 100 - c.TextWidth("国"));

    // Text is clipped to the rectangle unless told otherwise.
    auto clipped = Filled(100, 20, clWhite);
    TCanvas& k = clipped->Canvas();
    k.Brush().SetStyle(bsClear);
    TRect narrow = Rect(0, 0, 3, 20);
    DrawText(k, "国国国", narrow, DT_SINGLELINE);
    for (int y = 0; y < 20; ++y)
        for (int x : Marked(k, y, 100, clWhite)) EXPECT_LT(x, 3);
}

TEST_F(CanvasTest, DrawTextUnderlinesThePrefixedCharacter) {
    // The text drawn in a white bitmap, and the rows that got ink.
    auto rowsInked = [](const std::string& text, unsigned format, TBitmap& bitmap) {
        bitmap.SetSize(80, 60);
        TCanvas& c = bitmap.Canvas();
        c.Brush().SetColor(clWhite);
        c.FillRect(Rect(0, 0, 80, 60));
        // A clear brush keeps the text from filling its background, so only glyphs and the
        // underline count as ink.
        c.Brush().SetStyle(bsClear);
        TRect r = Rect(0, 0, 80, 60);
        DrawText(c, text, r, format);
        std::vector<int> rows;
        for (int y = 0; y < 60; ++y)
            if (!Marked(c, y, 80, clWhite).empty()) rows.push_back(y);
        return rows;
    };
    TBitmap plain, prefixed, doubled, noPrefix;
    std::vector<int> plainRows = rowsInked("F", DT_SINGLELINE, plain);
    std::vector<int> prefixedRows = rowsInked("&F", DT_SINGLELINE, prefixed);
    ASSERT_FALSE(plainRows.empty());
    // Rows are collected from the top down, so back() is the lowest row with ink; with a prefix
    // that is the underline.
    EXPECT_GT(prefixedRows.back(), plainRows.back());  // a line below the letter
    int underline = prefixedRows.back();
    std::vector<int> xs = Marked(prefixed.Canvas(), underline, 80, clWhite);
    // The underline is as wide as the one character it marks, give or take a pixel.
    EXPECT_NEAR(static_cast<int>(xs.size()), prefixed.Canvas().TextWidth("F"), 1);

    // "&&" is an ampersand of its own, as the text drawn without prefixes shows it.
    rowsInked("&&F", DT_SINGLELINE, doubled);
    rowsInked("&F", DT_SINGLELINE | DT_NOPREFIX, noPrefix);
    for (int y = 0; y < 60; ++y)
        ASSERT_EQ(Marked(doubled.Canvas(), y, 80, clWhite),
                  Marked(noPrefix.Canvas(), y, 80, clWhite))
            << y;

    // On a later line the underline falls under that line.
    TBitmap second, secondPlain;
    std::vector<int> lines = rowsInked("甲\n&乙", 0, second);
    std::vector<int> linesPlain = rowsInked("甲\n乙", 0, secondPlain);
    EXPECT_GT(lines.back(), linesPlain.back());
    // The lowest ink lies below the height of the first line, so the underline belongs to the
    // second.
    EXPECT_GT(lines.back(), second.Canvas().TextHeight("甲"));
}

TEST_F(CanvasTest, DrawTextEndEllipsisShortensLongLines) {
    auto bitmap = Filled(300, 20, clWhite);
    TCanvas& c = bitmap->Canvas();
    c.Brush().SetStyle(bsClear);
    // The rectangle has room for two characters and the dots, while the text has six characters;
    // no ink may reach past that width.
    int fitting = c.TextWidth("固定...");
    TRect r = Rect(0, 0, fitting, 20);
    DrawText(c, "固定资产卡片", r, DT_SINGLELINE | DT_END_ELLIPSIS);
    for (int y = 0; y < 20; ++y)
        for (int x : Marked(c, y, 300, clWhite)) EXPECT_LT(x, fitting);
}

}  // namespace
}  // namespace vcl
