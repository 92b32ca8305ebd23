#include "platform/vcl/printer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/vcl/controls_qt.h"
#include "platform/vcl/pdftext.h"
#include "platform/vcl/printer_qt.h"

namespace vcl {
namespace {

class PrinterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureQtApplication(); }
    void SetUp() override {
        const auto& names = printer_.Printers();
        auto pdf = std::find(names.begin(), names.end(), TPrinter::PdfPrinterName);
        ASSERT_NE(pdf, names.end());
        printer_.SetPrinterIndex(static_cast<int>(pdf - names.begin()));
    }
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
    // Sheet sizes come out in whole points, so a pixel count may be off by up to half a
    // point (4 pixels at 600 dpi).
    static int Pixels(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); }

    TPrinter printer_;
    QTemporaryDir dir_;
};

TEST_F(PrinterTest, ListsThePrintServicesPrintersThenThePdfEntry) {
    const auto& names = printer_.Printers();
    EXPECT_EQ(names.back(), "PDF");
    EXPECT_EQ(std::count(names.begin(), names.end(), "PDF"), 1);
    TPrinter fresh;  // starts on the default printer, or on the PDF entry without one
    EXPECT_GE(fresh.PrinterIndex(), 0);
    EXPECT_LT(fresh.PrinterIndex(), static_cast<int>(fresh.Printers().size()));
    EXPECT_THROW(printer_.SetPrinterIndex(static_cast<int>(names.size())), EPrinter);
    EXPECT_THROW(printer_.SetPrinterIndex(-2), EPrinter);
    EXPECT_EQ(&Printer(), &Printer());
}

TEST_F(PrinterTest, PageMetricsFollowPaperAndOrientation) {
    struct Case {
        const char* Name;
        int Code;
        int Width, Length;  // tenths of a millimetre, for code 0
        TPrinterOrientation Orientation;
        double SheetWidthMm, SheetHeightMm;
    };
    const Case cases[] = {
        {"A4", DMPAPER_A4, 0, 0, poPortrait, 210, 297},
        {"A4 across", DMPAPER_A4, 0, 0, poLandscape, 297, 210},
        {"A3", DMPAPER_A3, 0, 0, poPortrait, 297, 420},
        {"B5", DMPAPER_B5, 0, 0, poPortrait, 182, 257},
        {"fanfold", DMPAPER_FANFOLD_US, 0, 0, poPortrait, 377.825, 279.4},
        {"custom", DMPAPER_CUSTOM, 2410, 930, poPortrait, 241, 93},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        printer_.SetPaper(c.Code, c.Width, c.Length);
        printer_.SetOrientation(c.Orientation);
        EXPECT_EQ(printer_.PaperCode(), c.Code);
        EXPECT_EQ(printer_.PaperWidth(), c.Width);
        EXPECT_EQ(printer_.PaperLength(), c.Length);
        int dpi = printer_.GetDeviceCaps(LOGPIXELSX);
        EXPECT_EQ(dpi, 600);
        EXPECT_EQ(printer_.GetDeviceCaps(LOGPIXELSY), dpi);
        EXPECT_NEAR(printer_.GetDeviceCaps(PHYSICALWIDTH), Pixels(c.SheetWidthMm, dpi), 5);
        EXPECT_NEAR(printer_.GetDeviceCaps(PHYSICALHEIGHT), Pixels(c.SheetHeightMm, dpi), 5);
        // A PDF page is printable to its edges.
        EXPECT_EQ(printer_.GetDeviceCaps(PHYSICALOFFSETX), 0);
        EXPECT_EQ(printer_.GetDeviceCaps(PHYSICALOFFSETY), 0);
        EXPECT_EQ(printer_.PageWidth(), printer_.GetDeviceCaps(PHYSICALWIDTH));
        EXPECT_EQ(printer_.PageHeight(), printer_.GetDeviceCaps(VERTRES));
        EXPECT_NEAR(printer_.GetDeviceCaps(HORZSIZE), c.SheetWidthMm, 1);
    }
    // An unknown code, or a custom paper without a size, leaves the paper alone.
    printer_.SetPaper(DMPAPER_A5);
    printer_.SetPaper(777);
    printer_.SetPaper(DMPAPER_CUSTOM, 0, 100);
    EXPECT_EQ(printer_.PaperCode(), DMPAPER_A5);
    printer_.SetOrientation(poLandscape);
    printer_.SetCopies(3);
    printer_.ResetSettings();
    EXPECT_EQ(printer_.PaperCode(), DMPAPER_A4);
    EXPECT_EQ(printer_.Orientation(), poPortrait);
    EXPECT_EQ(printer_.Copies(), 1);
}

TEST_F(PrinterTest, CanvasFontIsReckonedAtThePrintersResolution) {
    TFont& font = printer_.Canvas().Font();
    EXPECT_EQ(font.PixelsPerInch(), 600);
    EXPECT_EQ(font.Size(), 9);
    EXPECT_EQ(font.Height(), -75);
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -100);
    // Text measures in printer pixels: a 12-point line is about a sixth of an inch.
    int h = printer_.Canvas().TextHeight("固定资产");
    EXPECT_GT(h, 100);
    EXPECT_LT(h, 160);
}

TEST_F(PrinterTest, WritesAPdfWithChineseText) {
    printer_.SetOutputFileName(Path("卡片.pdf"));
    printer_.SetTitle("固定资产卡片");
    EXPECT_FALSE(printer_.Printing());
    EXPECT_EQ(printer_.PageNumber(), 0);
    printer_.BeginDoc();
    EXPECT_TRUE(printer_.Printing());
    EXPECT_EQ(printer_.PageNumber(), 1);
    TCanvas& c = printer_.Canvas();
    c.Font().SetSize(14);
    c.TextOut(300, 300, "固定资产卡片");
    c.Rectangle(300, 500, 3000, 1200);
    TRect r = Rect(300, 1300, 3000, 2000);
    DrawText(c, "使用部门：财务科\r\n原值：12,345.67", r, DT_LEFT);
    printer_.NewPage();
    EXPECT_EQ(printer_.PageNumber(), 2);
    c.TextOut(300, 300, "第二页");
    // A Latin face (the grid print's) leaves its Chinese to the fallback face.
    c.Font().SetName("Arial");
    c.TextOut(300, 600, "直骨角 12,345.67");
    printer_.EndDoc();
    EXPECT_FALSE(printer_.Printing());
    EXPECT_EQ(printer_.PageNumber(), 0);

    QFile file(QString::fromStdString(Path("卡片.pdf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_GT(pdf.size(), 4000);
    static const QRegularExpression page(R"(/Type\s*/Page[^s])");
    EXPECT_EQ(QString::fromLatin1(pdf).count(page), 2);
    // The Chinese text went out in the CJK face the design's font maps to.
    EXPECT_TRUE(pdf.contains("NotoSerifCJKsc")) << "no embedded CJK face";
    // The Simplified Chinese faces of the collection, never its Japanese one.
    EXPECT_TRUE(pdf.contains("NotoSansCJKsc")) << "the fallback of the Latin face";
    EXPECT_FALSE(pdf.contains("CJKjp"));

    // Text copied out of the file is the text printed: the embedded face carries the map
    // from its glyphs back to the characters. Read by the machine's own PDF reader.
    QProcess reader;
    reader.start("pdftotext", {"-enc", "UTF-8", QString::fromStdString(Path("卡片.pdf")), "-"});
    if (!reader.waitForFinished(20000) || reader.exitStatus() != QProcess::NormalExit) {
        std::printf("no pdftotext on this machine: the copied text is not read back\n");
        return;
    }
    const QString copied = QString::fromUtf8(reader.readAllStandardOutput());
    // 片, 用, 门, 二 and 页 share their glyphs with radicals, which come before them.
    for (const char* shown : {"固定资产卡片", "使用部门：财务科", "原值：12,345.67", "第二页",
                              "直骨角 12,345.67"})
        EXPECT_TRUE(copied.contains(QString::fromUtf8(shown)))
            << shown << " in " << copied.toStdString();
}

TEST(PdfText, RadicalsMapToTheIdeographsTheyShareTheirGlyphWith) {
    EnsureQtApplication();
    struct Case {
        char32_t radical, ideograph;
    };
    for (Case c : {Case{0x2F5A, U'片'}, Case{0x2F64, U'用'}, Case{0x2ED4, U'门'},
                   Case{0x2F06, U'二'}, Case{0x2EDA, U'页'}, Case{0x2F29, U'小'}}) {
        SCOPED_TRACE(static_cast<unsigned>(c.radical));
        EXPECT_EQ(IdeographOfRadical(c.radical), c.ideograph);
    }
    EXPECT_EQ(IdeographOfRadical(U'门'), 0u) << "an ideograph stays as it is";
    EXPECT_EQ(IdeographOfRadical(U'A'), 0u);
}

TEST(PdfText, OnlyTheTextOfTheMapsIsRewrittenAndTheFileKeepsItsLength) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("map.pdf").toStdString();
    // A source code that looks like a radical (a glyph number) is left alone; destinations
    // in a list, of a one-code range and of a character are restored.
    const QByteArray before =
        "stream\nbegincmap\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
        "2 beginbfrange\n<2F5A> <2F5A> <2F5A>\n<0001> <0003> [<5E8F> <2ED4> <2F06>]\n"
        "endbfrange\n1 beginbfchar\n<2EDA> <2EDA>\nendbfchar\nendcmap\nendstream\n"
        "<2F5A> outside the map\n";
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(before);
    out.close();
    EXPECT_EQ(RestoreCopiedIdeographs(path), 4);
    QFile in(QString::fromStdString(path));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray after = in.readAll();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after.contains("<2F5A> <2F5A> <7247>"));
    EXPECT_TRUE(after.contains("[<5E8F> <95E8> <4E8C>]"));
    EXPECT_TRUE(after.contains("<2EDA> <9875>"));
    EXPECT_TRUE(after.contains("<2F5A> outside the map"));
    EXPECT_EQ(RestoreCopiedIdeographs(path), 0) << "nothing left to restore";
    EXPECT_EQ(RestoreCopiedIdeographs(dir.filePath("missing.pdf").toStdString()), 0);
}

TEST_F(PrinterTest, PdfNeedsAFileAndAbortLeavesNone) {
    EXPECT_THROW(printer_.BeginDoc(), EPrinter);
    EXPECT_FALSE(printer_.Printing());
    printer_.SetOutputFileName(Path("aborted.pdf"));
    printer_.BeginDoc();
    printer_.Canvas().TextOut(0, 0, "作废");
    printer_.Abort();
    EXPECT_FALSE(printer_.Printing());
    EXPECT_TRUE(printer_.Aborted());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("aborted.pdf"))));
}

TEST_F(PrinterTest, RecordsPagesAsCallsAndPictures) {
    printer_.SetRecording(true);
    printer_.BeginDoc();
    TCanvas& c = printer_.Canvas();
    c.TextOut(100, 100, "第一页");
    c.MoveTo(0, 200);
    c.LineTo(printer_.PageWidth(), 200);
    printer_.NewPage();
    c.TextOut(100, 100, "第二页");
    printer_.EndDoc();

    const auto& pages = printer_.Pages();
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].Calls.size(), 3u);
    EXPECT_EQ(pages[0].Calls[0].Describe(), "TextOut(100,100,\"第一页\")");
    EXPECT_EQ(pages[0].Calls[2].Describe(),
              "LineTo(" + std::to_string(printer_.PageWidth()) + ",200)");
    ASSERT_EQ(pages[1].Calls.size(), 1u);
    EXPECT_EQ(pages[1].Calls[0].Text, "第二页");
    EXPECT_EQ(pages[1].Calls[0].FontSize, 9);
    EXPECT_GT(PrinterAccess::PagePicture(printer_, 0).size(), 0u);
    EXPECT_FALSE(PrinterAccess::PagePicture(printer_, 1).boundingRect().isEmpty());
    EXPECT_FALSE(c.Recording());  // the canvas records only while a document is open

    // A new document replaces the pages; an aborted one leaves none.
    printer_.BeginDoc();
    EXPECT_TRUE(printer_.Pages().empty());
    printer_.Abort();
    EXPECT_TRUE(printer_.Aborted());
    EXPECT_TRUE(printer_.Pages().empty());
    printer_.BeginDoc();
    EXPECT_FALSE(printer_.Aborted());
    printer_.EndDoc();
    EXPECT_EQ(printer_.Pages().size(), 1u);
}

TEST_F(PrinterTest, CallsOutOfTurnAreRefused) {
    printer_.SetRecording(true);
    for (auto call : {&TPrinter::NewPage, &TPrinter::EndDoc, &TPrinter::Abort}) {
        try {
            (printer_.*call)();
            ADD_FAILURE() << "no error";
        } catch (const EPrinter& e) {
            EXPECT_EQ(e.Message(), "Printer is not currently printing");
        }
    }
    printer_.BeginDoc();
    try {
        printer_.BeginDoc();
        ADD_FAILURE() << "no error";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "Printing in progress");
    }
    EXPECT_THROW(printer_.SetOrientation(poLandscape), EPrinter);
    EXPECT_THROW(printer_.SetPrinterIndex(0), EPrinter);
    EXPECT_THROW(printer_.SetPaper(DMPAPER_A3), EPrinter);
    EXPECT_THROW(printer_.SetCopies(2), EPrinter);
    printer_.EndDoc();
    EXPECT_EQ(printer_.Orientation(), poPortrait);
}

}  // namespace
}  // namespace vcl
