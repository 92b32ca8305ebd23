/*
 * Runs the printing component against a PDF printer, both as a preview and as a real print. Most
 * tests call Produce, which draws a run of numbered pages into the page list, and then read the
 * stored pages back, save and reload them, or drive the preview window. A run goes from BeginDoc
 * through NewPage to EndDoc, and drawing takes effect just between the first and the last. The
 * printer returned by vcl::Printer() is shared by the tests, so its output file name is set before
 * each print to a file.
 */
#include "common/print/preview/wprinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/print/records/componentstream.h"
#include "common/print/preview/formpause.h"
#include "common/print/tests/printfixture.h"
#include "common/print/preview/wpagelist.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/base/paths.h"

namespace common {
namespace {

// Owns the printer under test. The preview window is reached through that printer, so the two must
// go in a fixed order.
class PagePrinter : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        // Chosen before the component is made, so that it starts out with this printer's
        // resolution and paper.
        testing::ChoosePdfPrinter();
        printer = std::make_unique<TWPrinter>(nullptr);
        // A modal preview would hold up EndDoc until somebody closed it. Without it the run
        // returns and the test can work with the open window.
        printer->SetPreviewFormModal(false);
    }
    void TearDown() override {
        // The window is freed while its printer still exists. It is null when a test has closed it
        // already.
        if (TWPreviewFrm* preview = printer->PreviewForm()) vcl::Free(preview);
        printer.reset();
    }
    // A preview run of `pages` pages, each with its number at (100, 100) and a frame.
    void Produce(int pages, int repeat = 1) {
        printer->SetOutPut(opPreview);
        ASSERT_TRUE(printer->BeginDoc());
        for (int n = 1; n <= pages; ++n) {
            // BeginDoc has already started page 1, so NewPage is called from the second page on.
            if (n > 1) printer->NewPage();
            for (int r = 0; r < repeat; ++r) {
                printer->TextOut(100, 100 + r, "page " + std::to_string(n));
                printer->Rectangle(0, 0, 500, 300);
            }
        }
        printer->EndDoc();
    }
    // A page that is absent or has no text gives an empty string, so a comparison fails cleanly
    // instead of reading through null.
    std::string FirstText(int n) {
        auto page = printer->GetPage(n);
        return page && !testing::PageTexts(*page).empty() ? testing::PageTexts(*page)[0] : "";
    }

    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<TWPrinter> printer;
};

// At 600 dots per inch 0.01 mm is 0.24 dots and is raised to 1, while a true 0 stays 0. One
// millimetre is 23.6 dots and is cut to 23. One screen pixel is 600 / 96 = 6.25 dots and becomes
// 6.
TEST_F(PagePrinter, ConversionsTruncateButNeverGiveZero) {
    EXPECT_EQ(printer->MmToDeviceX(0.01), 1);
    EXPECT_EQ(printer->MmToDeviceX(0), 0);
    EXPECT_EQ(printer->MmToDeviceX(25.4), 600);
    EXPECT_EQ(printer->MmToDeviceY(1), 23);
    EXPECT_EQ(printer->ScreenToDeviceX(1), 6);
    EXPECT_EQ(printer->ScreenToDeviceY(96), 600);
    // The sheet at 100 % on a screen of 96 pixels per inch.
    EXPECT_EQ(printer->PreviewHeight(), std::lround(96.0 * printer->PhysicalHeight() / 600));
    EXPECT_NEAR(printer->PreviewWidth(), 794, 1);
}

TEST_F(PagePrinter, PageRangeInAPreviewStoresOnlyItsPages) {
    // The range must be set before the run, because pages outside it are left out while the run is
    // being drawn.
    printer->PrinterSettings().FirstPage = 3;
    printer->PrinterSettings().LastPage = 4;
    Produce(6);
    EXPECT_EQ(printer->PageList()->Count(), 2);
    EXPECT_EQ(printer->PageCount(), 2);
    // Stored pages are counted from 1 again, so position 1 holds the page drawn as number 3.
    EXPECT_EQ(FirstText(1), "page 3");
    EXPECT_EQ(FirstText(2), "page 4");
    EXPECT_FALSE(printer->GetPage(3));
}

// No BeginDoc comes first. The measuring calls report -1, DrawText reports 0, and TextOut must
// simply return.
TEST_F(PagePrinter, DrawingOutsideARunDoesNothing) {
    EXPECT_EQ(printer->TextWidth("x"), -1);
    EXPECT_EQ(printer->TextHeight(), -1);
    EXPECT_EQ(printer->DrawText("x", vcl::Rect(0, 0, 10, 10), 0), 0);
    printer->TextOut(1, 1, "x");
}

TEST_F(PagePrinter, TextOutCenterAndTheDrawingOffset) {
    printer->SetOutPut(opPreview);
    ASSERT_TRUE(printer->BeginDoc());
    // Measured inside the run, since outside it the width would be -1.
    const int w = printer->TextWidth("中");
    printer->TextOutCenter(100, 0, "中");
    printer->EndDoc();
    const auto page = printer->GetPage(1);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->Calls().size(), 1u);
    // The text starts half its width left of 100, and the page margin is added to that. The margin
    // is 31.7 mm across, or 748 dots, and 25.4 mm down, or 600 dots.
    EXPECT_EQ(page->Calls()[0].Args[0], 100 - w / 2 + printer->MmToDeviceX(31.7));
    EXPECT_EQ(page->Calls()[0].Args[1], printer->MmToDeviceY(25.4));
}

TEST_F(PagePrinter, CustomPaperInBothOrientations) {
    // The sizes are in tenths of a millimetre, so 2100 by 2970 is 210 mm by 297 mm.
    SetPrinterPaper(0, {}, 2100, 2970);
    printer->ReadPrinterMetrics();
    EXPECT_EQ(printer->PhysicalWidth(), printer->MmToDeviceX(210));
    EXPECT_EQ(printer->PhysicalHeight(), printer->MmToDeviceY(297));
    printer->SetOrientation(vcl::poLandscape);
    // The orientation shows in the sizes once the metrics are read again; width and height then
    // change places.
    printer->ReadPrinterMetrics();
    EXPECT_EQ(printer->PhysicalWidth(), printer->MmToDeviceX(297));
    EXPECT_EQ(printer->PhysicalHeight(), printer->MmToDeviceY(210));
    // The call names no printer object, so the paper is put back for the tests that follow.
    SetPrinterPaper(9, {}, 0, 0);
}

TEST_F(PagePrinter, PagesAreFoundWalkingTheLinksBothWays) {
    Produce(6);
    // The order mixes steps forward, steps back and longer jumps such as 6 to 1 and 6 to 2, so a
    // lookup that starts from the last page found is tried in both directions.
    for (int n : {5, 3, 4, 6, 1, 2, 6, 2}) EXPECT_EQ(FirstText(n), "page " + std::to_string(n));
    EXPECT_FALSE(printer->GetPage(0));
    EXPECT_FALSE(printer->GetPage(7));
}

TEST_F(PagePrinter, ALongPreviewMovesToATemporaryFileThatClosingDeletes) {
    // Each page gets 400 texts and 400 frames, 24000 calls in all, enough to move the stream out
    // of memory.
    Produce(30, 400);
    TWStream& stream = printer->PageList()->Stream();
    ASSERT_TRUE(stream.InFile());
    // The name is copied now, because the window and its stream are gone when it is checked again.
    const std::string temp = stream.TempFileName();
    EXPECT_EQ(std::filesystem::path(temp).filename().string().substr(0, 2), "WP");
    EXPECT_TRUE(std::filesystem::exists(temp));
    EXPECT_EQ(FirstText(17), "page 17");
    printer->PreviewForm()->ButtonClose->Click();
    // The window is gone once the waiting messages have been handled, so they are processed before
    // looking for it.
    vcl::Application->ProcessMessages();
    EXPECT_FALSE(printer->PreviewForm());
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(PagePrinter, ReportFileSavedAndOpenedShowsTheSamePages) {
    Produce(3);
    const std::string file = TempPath() + "/report.rep";
    printer->PageList()->SaveToFile(file);
    const Bytes bytes = ReadFileBytes(file);
    ASSERT_GE(bytes.size(), 152u);
    // The signature is stored with its length in front: one byte 15, then 15 characters. The
    // version stands at 16, the page count at 32, and the first page record begins at 152 with its
    // page number.
    EXPECT_EQ(bytes[0], 15);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 16), "By Kelm Dravost");
    EXPECT_EQ(ReadInt16(bytes, 16), 3);
    EXPECT_EQ(ReadInt32(bytes, 32), 3);
    EXPECT_EQ(ReadInt32(bytes, 152), 1);

    // A preview of one page opens the file and takes its three pages.
    vcl::Free(printer->PreviewForm());
    Produce(1);
    ASSERT_TRUE(printer->PageList()->LoadFromFile(file));
    EXPECT_EQ(printer->PageList()->Count(), 3);
    EXPECT_EQ(printer->PageCount(), 3);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(FirstText(n), "page " + std::to_string(n));
    // Closing the window leaves the opened file alone.
    vcl::Free(printer->PreviewForm());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(PagePrinter, AOnePageReportFileEndsWithItsRecordsStart) {
    Produce(1);
    const std::string file = TempPath() + "/one.rep";
    printer->PageList()->SaveToFile(file);
    const Bytes bytes = ReadFileBytes(file);
    // The last four bytes hold the start of the last record. With a single page that is the first
    // record, at 152, and its link at 156 points to the end of the file.
    EXPECT_EQ(ReadInt32(bytes, bytes.size() - 4), 152);
    EXPECT_EQ(static_cast<std::size_t>(ReadInt32(bytes, 156)), bytes.size());
}

TEST_F(PagePrinter, DamagedReportFilesAreRefusedWithTheMessage) {
    Produce(2);
    const std::string file = TempPath() + "/good.rep";
    printer->PageList()->SaveToFile(file);
    const Bytes good = ReadFileBytes(file);
    // Each entry names one kind of damage and applies it to a copy of a good file, so the damages
    // never add up. The offsets are the version at 16, the page count at 32, the link of the first
    // record at 156, the picture length at 164 and the last record's start in the final four
    // bytes. The largest numbers lie close to the limit of 32 bits, where adding an offset would
    // overflow.
    struct Damage {
        const char* Name;
        std::function<void(Bytes&)> Apply;
    };
    const Damage damages[] = {
        {"version 2", [](Bytes& b) { WriteInt16(b, 16, 2); }},
        {"signature", [](Bytes& b) { b[3] = 'x'; }},
        {"truncated header", [](Bytes& b) { b.resize(100); }},
        {"link outside the file", [](Bytes& b) { WriteInt32(b, 156, 0x7fffff00); }},
        {"link backwards", [](Bytes& b) { WriteInt32(b, 156, 10); }},
        {"more pages than records", [](Bytes& b) { WriteInt32(b, 32, 3); }},
        {"negative page count", [](Bytes& b) { WriteInt32(b, 32, -1); }},
        {"picture longer than its record", [](Bytes& b) { WriteInt32(b, 164, 0x7fff0000); }},
        {"last start wrong", [](Bytes& b) { WriteInt32(b, b.size() - 4, 152); }},
        {"cut in the last page", [](Bytes& b) { b.resize(b.size() - 5); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.Name);
        Bytes b = good;
        d.Apply(b);
        WriteFileBytes(TempPath() + "/bad.rep", b);
        dialogs.ClearMessages();
        EXPECT_FALSE(printer->PageList()->LoadFromFile(TempPath() + "/bad.rep"));
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].Text, "该文件不是合法报表格式文件");
        EXPECT_EQ(dialogs.Messages()[0].Caption, "错误信息");
        // A file has to be checked before the current list is replaced, since a refused one must
        // leave both pages readable.
        EXPECT_EQ(printer->PageList()->Count(), 2) << "the preview keeps its pages";
        EXPECT_EQ(FirstText(2), "page 2");
    }
}

// Covers one call that carries text with its font and one that carries a picture, because these
// two store different data after their arguments.
TEST_F(PagePrinter, PagePictureRoundTripsItsCallsAndPictures) {
    TWPagePicture page(4000, 6000);
    TPageCall text;
    text.Kind = TPageCall::pcTextRect;
    text.Args = {1, 2, 300, 40, 5, 6};
    text.Text = "合计";
    text.FontName = "宋体";
    text.FontHeight = -75;
    text.FontStyle = 1;
    page.Add(text);
    vcl::TBitmap mark(3, 2);
    mark.Canvas().SetPixel(1, 1, vcl::clRed);
    TPageCall picture;
    picture.Kind = TPageCall::pcStretchDraw;
    picture.Args = {0, 0, 30, 20};
    picture.Picture = BitmapOfGraphic(mark);
    page.Add(picture);
    const Bytes saved = page.Save();
    const TWPagePicture back = TWPagePicture::Load(saved);
    // Comparing the bytes of a second save covers the fields that are not checked one by one
    // below.
    EXPECT_EQ(back.Save(), saved);
    ASSERT_EQ(back.Calls().size(), 2u);
    EXPECT_EQ(back.Calls()[0].Text, "合计");
    EXPECT_EQ(back.Calls()[1].Picture->Width(), 3);
    // Cut to nothing, cut after 19 bytes, and cut by just the last byte. Each must raise a read
    // error and not give a partial page.
    for (std::size_t cut : {std::size_t{0}, std::size_t{19}, saved.size() - 1}) {
        Bytes shorter(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(TWPagePicture::Load(shorter), EReadError) << cut;
    }
}

TEST_F(PagePrinter, PrintRunStartsItsJobAtTheFirstPageInRange) {
    // With a name already set, BeginDoc has no reason to ask for a file.
    vcl::Printer().SetOutputFileName(TempPath() + "/range.pdf");
    printer->SetOutPut(opPrinter);
    printer->PrinterSettings().FirstPage = 3;
    printer->PrinterSettings().LastPage = 4;
    ASSERT_TRUE(printer->BeginDoc());
    std::vector<int> numbers;
    for (int n = 2; n <= 6; ++n) numbers.push_back(printer->NewPage());
    printer->EndDoc();
    // BeginDoc stands for page 1, so the calls begin with page 2. Pages 3 and 4 are in the range
    // and come back as 1 and 2 of the job; 2, 5 and 6 give 0.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 0, 0}));
    EXPECT_EQ(printer->PageCount(), 2);
    EXPECT_GT(std::filesystem::file_size(TempPath() + "/range.pdf"), 0u);
}

TEST_F(PagePrinter, PrintingToPdfAsksForTheFileOnceForEachPrint) {
    // An empty name is what makes BeginDoc ask. Refusing the dialog makes it return false, and no
    // run begins.
    vcl::Printer().SetOutputFileName({});
    printer->SetOutPut(opPrinter);
    dialogs.OnDialog([](vcl::TCommonDialog&) { return false; });
    EXPECT_FALSE(printer->BeginDoc());
    const std::string file = TempPath() + "/asked.pdf";
    dialogs.OnDialog([&](vcl::TCommonDialog& d) {
        dynamic_cast<vcl::TSaveDialog&>(d).SetFileName(file);
        return true;
    });
    ASSERT_TRUE(printer->BeginDoc());
    printer->TextOut(0, 0, "PDF");
    printer->EndDoc();
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // The chosen name is still set after the job, yet the next print has to ask again and not
    // write over this file.
    EXPECT_EQ(vcl::Printer().OutputFileName(), file);
    // The next print asks again and leaves the first print-out as it was.
    const auto first = std::filesystem::file_size(file);
    const std::string next = TempPath() + "/next.pdf";
    int asked = 0;
    dialogs.OnDialog([&](vcl::TCommonDialog& d) {
        ++asked;
        dynamic_cast<vcl::TSaveDialog&>(d).SetFileName(next);
        return true;
    });
    ASSERT_TRUE(printer->BeginDoc());
    // The content differs from the first print, so writing into the old file would very likely
    // change its size.
    printer->TextOut(0, 0, "PDF, a longer second page");
    printer->Rectangle(0, 0, 500, 300);
    printer->EndDoc();
    EXPECT_EQ(asked, 1);
    EXPECT_GT(std::filesystem::file_size(next), 0u);
    EXPECT_EQ(std::filesystem::file_size(file), first);
    vcl::Printer().SetOutputFileName({});
}

// Single pages keep the order in which they are listed. A range written backwards, such as 4-3,
// still gives 3 and 4, and numbers outside the document are dropped. A range up to 2000000000 in a
// document of 3 pages ends at 3.
TEST(PageListPages, ListsPagesInTheOrderGiven) {
    EXPECT_EQ(PageListPages("6,1-2,4-3", 6), (std::vector<int>{6, 1, 2, 3, 4}));
    EXPECT_EQ(PageListPages("9,0,5-8, 2", 6), (std::vector<int>{5, 6, 2}));
    EXPECT_EQ(PageListPages("1-2000000000", 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PageListPages("", 3), std::vector<int>{});
    EXPECT_THROW(PageListPages("1,x", 3), base::EConvertError);
}

TEST_F(PagePrinter, PrintPagesFollowsTheListAndPrintAllPauses) {
    Produce(6);
    vcl::Printer().SetOutputFileName(TempPath() + "/pages.pdf");
    std::vector<std::string> status;
    // Page 9 does not exist among the six and is passed over.
    printer->PrintPages("6,1-2,4-3,9");
    EXPECT_EQ(printer->PreviewForm()->Status(), "页: 1 / 6") << "put back afterwards";
    EXPECT_THROW(printer->PrintPages("1,x"), base::EConvertError);

    int pauses = 0;
    printer->PrintAll(1);
    EXPECT_EQ(pauses, 0);
    // Six pages have five gaps between them, so five pause boxes are expected and one handler is
    // registered for each. With PrintAll(1) just before, no pause box came up.
    for (int n = 0; n < 5; ++n)
        dialogs.OnModal("FormPause", [&](vcl::TCustomForm& form) {
            ++pauses;
            auto& box = static_cast<TFormPause&>(form);
            EXPECT_EQ(box.LabelHint->Caption(),
                      "打印页间暂停,如没有人工干涉,程序将在2秒内继续打印。");
            // The box waits 2 seconds and its timer ticks twice a second, so it closes with OK by
            // the fourth tick.
            for (int tick = 0; tick < 4; ++tick) box.Timer1->Tick();
            EXPECT_EQ(form.ModalResult(), vcl::mrOk);
        });
    printer->PrintAll(2);
    EXPECT_EQ(pauses, 5);
}

TEST_F(PagePrinter, PauseBoxWaitsWhileAutomaticContinuationIsStopped) {
    TFormPause box(nullptr, 5);
    // Five seconds at two ticks each make 10 steps.
    EXPECT_EQ(box.ProgressBar1->Max(), 10);
    box.CheckBox1->SetChecked(true);
    // Twenty ticks are twice the full wait, so the box would have closed long before if the check
    // box did not hold it.
    for (int tick = 0; tick < 20; ++tick) box.Timer1->Tick();
    EXPECT_EQ(box.ModalResult(), vcl::mrNone);
    box.CheckBox1->SetChecked(false);
    EXPECT_TRUE(box.Timer1->Enabled());
}

TEST_F(PagePrinter, PreviewWindowZoomsAndPages) {
    Produce(3);
    TWPreviewFrm& w = *printer->PreviewForm();
    EXPECT_EQ(w.Caption(), "打印预览");
    EXPECT_EQ(w.Status(), "页: 1 / 3");
    EXPECT_FALSE(w.FirstBtn->Enabled());
    EXPECT_TRUE(w.NextBtn->Enabled());
    w.LastBtn->Click();
    EXPECT_EQ(w.CurrentPage(), 3);
    EXPECT_FALSE(w.NextBtn->Enabled());
    w.PriorBtn->Click();
    EXPECT_EQ(w.Status(), "页: 2 / 3");

    // Worked out with the same cut to a whole number as the window uses, so the widths can be
    // compared exactly.
    const int at150 = static_cast<int>(150 * (printer->PreviewWidth() / 100.0));
    EXPECT_TRUE(w.ApplyScaleText("150"));
    EXPECT_EQ(w.PaintBox1->Width(), at150);
    EXPECT_TRUE(w.ApplyScaleText("150%"));
    EXPECT_EQ(w.PaintBox1->Width(), at150);
    // Text that is neither a number nor a number with % brings one message and leaves the zoom as
    // it was.
    EXPECT_FALSE(w.ApplyScaleText("1a0"));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Text, "输入内容应是数字或数字加\"%\"");
    EXPECT_EQ(w.PaintBox1->Width(), at150);
    w.Fit100Btn->Click();
    EXPECT_EQ(w.PaintBox1->Width(), printer->PreviewWidth());
    EXPECT_EQ(w.ComboBoxScale->Text(), "100%");
}

TEST_F(PagePrinter, TypedZoomAppliesOnEnter) {
    Produce(1);
    TWPreviewFrm& w = *printer->PreviewForm();
    // The window is shown because the box must have the focus before keys can be typed into it.
    w.Show();
    w.ComboBoxScale->SetFocus();
    w.ComboBoxScale->SetText("");
    w.ComboBoxScale->SimulateTyping("50");
    EXPECT_EQ(w.PaintBox1->Width(), printer->PreviewWidth()) << "no rezoom while typing";
    w.ComboBoxScale->SimulateKeyPress('\r');
    // Enter applies the typed number, even without the % sign.
    EXPECT_EQ(w.PaintBox1->Width(), static_cast<int>(50 * (printer->PreviewWidth() / 100.0)));
}

TEST_F(PagePrinter, PreviewPaintsThePageScaledWithItsShadow) {
    Produce(1);
    const int w = printer->PreviewWidth(), h = printer->PreviewHeight();
    vcl::TBitmap bitmap(w, h);
    printer->PaintPreview(bitmap.Canvas(), w, h, 1);
    // The scale follows from the height and turns printer dots into pixels of the bitmap.
    const double s = double(h) / printer->PhysicalHeight();
    // The frame drawn at (0, 0) of the margin box, 31.7 mm and 25.4 mm into the sheet.
    const int x = static_cast<int>(printer->MmToDeviceX(31.7) * s) + 10;
    // The point lies on the top edge of the frame, 10 pixels from its corner. The frame is about
    // 80 by 48 pixels at this scale, so 20 pixels further down is still inside it and must be
    // white, left of where the text begins.
    const int y = static_cast<int>(printer->MmToDeviceY(25.4) * s);
    EXPECT_NE(bitmap.Canvas().Pixels(x, y), vcl::clWhite);
    EXPECT_EQ(bitmap.Canvas().Pixels(x, y + 20), vcl::clWhite);
    EXPECT_EQ(bitmap.Canvas().Pixels(w - 3, h / 2), vcl::clBlack) << "the shadow";
}

TEST_F(PagePrinter, OnePagePreviewDisablesThePageButtons) {
    Produce(1);
    TWPreviewFrm& w = *printer->PreviewForm();
    // A single page is the first and the last at once, so neither direction has anywhere to go.
    for (auto* b : {w.FirstBtn, w.PriorBtn, w.NextBtn, w.LastBtn}) EXPECT_FALSE(b->Enabled());
}

TEST_F(PagePrinter, PreviewSavesAndOpensThroughItsDialogs) {
    Produce(2);
    TWPreviewFrm& w = *printer->PreviewForm();
    const std::string file = TempPath() + "/saved.rep";
    auto answer = [&](vcl::TCommonDialog& d) {
        // One handler serves both dialogs, since the save dialog is derived from the open dialog.
        auto& dialog = dynamic_cast<vcl::TOpenDialog&>(d);
        EXPECT_EQ(dialog.Filter(), "报表文件(*.rep)|*.rep|所有文件|*.*");
        dialog.SetFileName(file);
        return true;
    };
    dialogs.OnDialog(answer);
    w.ButtonSave->Click();
    ASSERT_TRUE(std::filesystem::exists(file));
    // Registered again for the second dialog, the one that opens the file.
    dialogs.OnDialog(answer);
    w.ButtonLoad->Click();
    // Opening a file returns the window to page 1 in the full page view.
    EXPECT_EQ(w.CurrentPage(), 1);
    EXPECT_TRUE(w.FullPageBtn->Down());
    EXPECT_EQ(FirstText(2), "page 2");
}

}  // namespace
}  // namespace common
