/*
 * Turns drawing calls in printer pixels into pages, either played on the printer's canvas at once
 * or recorded as pictures for the preview window. BeginDoc rereads the printer's metrics, resets
 * the drawing objects and opens the first page; NewPage closes one page and opens the next; EndDoc
 * stores or sends the last one. In between, the drawing methods shift their coordinates by the
 * margin offset and pass through Call and Emit, which picks the target. Recorded pages stay in the
 * page list, from which PaintPreview draws them scaled and PrintAll and PrintPages send them to
 * the printer. The page counters, the open picture and the job flag are shared by all these steps,
 * so their order matters.
 */
#include "common/print/preview/wprinter.h"

#include <algorithm>
#include <cmath>

#include "common/print/preview/formpause.h"
#include "common/print/records/printfolder.h"
#include "common/print/preview/wpagelist.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

namespace common {

namespace {

constexpr const char* DefaultJobTitle = "Tavo Software";

// Truncates toward zero; a positive value never becomes 0.
int Device(double value) {
    // At 600 dpi, 0.02 mm is 0.47 pixels and becomes 1, so a thin distance does not vanish; -0.02
    // mm becomes 0.
    const int v = static_cast<int>(value);
    return v == 0 && value > 0 ? 1 : v;
}

std::uint8_t FontStyleBits(const vcl::TFont& font) {
    return static_cast<std::uint8_t>(font.Style().Bits());
}

}  // namespace

// The reference cast throws std::bad_cast when the source is not a TWPage, before any margin has
// changed.
void TWPage::Assign(const vcl::TPersistent& source) {
    const auto& other = dynamic_cast<const TWPage&>(source);
    LeftMargin = other.LeftMargin;
    TopMargin = other.TopMargin;
    RightMargin = other.RightMargin;
    BottomMargin = other.BottomMargin;
}

// Hands out the length first and the width second, while SetPrinterPaper takes the width first;
// both are plain ints, so a swapped pair compiles unnoticed.
int GetPrinterPaper(int& length, int& width) {
    vcl::TPrinter& printer = vcl::Printer();
    length = printer.PaperLength();
    width = printer.PaperWidth();
    return printer.PaperCode();
}

// The print service takes a custom size as it is; no paper form has to be registered first,
// so the form name has nothing to name here.
void SetPrinterPaper(int code, const std::string&, int width, int length) {
    vcl::Printer().SetPaper(code, width, length);
}

void ResetPrinterDeviceMode() {
    vcl::Printer().ResetSettings();
}

TWPrinter::TWPrinter(vcl::TComponent* owner) : vcl::TComponent(owner) {
    if (vcl::Printer().Printers().empty())
        vcl::Application->MessageBox("未安装打印机，不能进行打印       !", "警告", vcl::MB_OK);
    ReadPrinterMetrics();
}

// The window may outlive this object, so its back pointer is cleared here; the window itself is
// not deleted.
TWPrinter::~TWPrinter() {
    if (previewForm_) previewForm_->DetachPrinter();
}

// Writes only when Loaded has set a file name, so a printer that never went through Loaded leaves
// no file behind.
void TWPrinter::BeforeDestruction() {
    if (!GblSavePrintSettings || settingsFileName_.empty() ||
        ComponentState().Contains(vcl::csDesigning))
        return;
    try {
        record_.SetLandscape(orientation_ == vcl::poLandscape);
        record_.SetMargins(page_.LeftMargin, page_.RightMargin, page_.TopMargin,
                           page_.BottomMargin);
        int length = 0, width = 0;
        record_.SetPaperCode(GetPrinterPaper(length, width));
        record_.SetPaperSize(width, length);
        record_.WriteFile(settingsFileName_);
    } catch (const base::Exception&) {
        // A record that cannot be written leaves the file as it was.
    }
}

void TWPrinter::Loaded() {
    if (!GblSavePrintSettings || !Owner()) return;
    record_ = TPrintSettingsRecord();
    const std::string folder = PrintFolder();
    if (folder.empty()) return;
    // The name is set before the read, so a first run that finds no file still has a place to
    // write its settings on destruction. An owner Form1 and a component Printer1 give
    // "Form1.Printer1" after the folder.
    settingsFileName_ = folder + Owner()->Name() + "." + Name();
    std::optional<TPrintSettingsRecord> read = TPrintSettingsRecord::ReadFile(settingsFileName_);
    if (!read) return;
    record_ = *read;
    SetOrientation(record_.Landscape() ? vcl::poLandscape : vcl::poPortrait);
    page_.LeftMargin = static_cast<int>(std::lround(record_.LeftMargin()));
    page_.RightMargin = static_cast<int>(std::lround(record_.RightMargin()));
    page_.TopMargin = static_cast<int>(std::lround(record_.TopMargin()));
    page_.BottomMargin = static_cast<int>(std::lround(record_.BottomMargin()));
    // The paper has to be in the printer before ReadPrinterMetrics, which asks the printer for its
    // paper again and derives the sheet size from it. The margins set above enter through the
    // offset computed at its end.
    SetPrinterPaper(record_.PaperCode(), {}, static_cast<int>(record_.PaperWidth()),
                    static_cast<int>(record_.PaperLength()));
    ReadPrinterMetrics();
}

void TWPrinter::SetPage(const TWPage& page) {
    page_.Assign(page);
    RecomputeOffset();
}

void TWPrinter::SetCopies(int copies) {
    copies_ = copies;
    if (!vcl::Printer().Printing()) vcl::Printer().SetCopies(copies);
}

// During a running job only the field changes; the next ReadPrinterMetrics outside a job hands it
// to the printer.
void TWPrinter::SetOrientation(vcl::TPrinterOrientation orientation) {
    orientation_ = orientation;
    if (!vcl::Printer().Printing()) vcl::Printer().SetOrientation(orientation);
}

// Device coordinates start at the corner of the printable area, not of the sheet, so the
// unprintable strip is taken off the margin. A top margin of 254 is 25.4 mm, or 600 pixels at 600
// dpi; with a strip of 100 the offset is 500. A margin smaller than the strip gives a negative
// offset.
void TWPrinter::RecomputeOffset() {
    offsetX_ = MmToDeviceX(page_.LeftMargin / 10.0) - unprintableLeft_;
    offsetY_ = MmToDeviceY(page_.TopMargin / 10.0) - unprintableTop_;
}

// Does nothing while a job is printing, which keeps the metrics and the page counters of that job.
// Otherwise it also sets the counters to 0, so it belongs before a run and not in the middle of
// one.
void TWPrinter::ReadPrinterMetrics() {
    vcl::TPrinter& printer = vcl::Printer();
    if (printer.Printing()) return;
    int length = 0, width = 0;
    const int code = GetPrinterPaper(length, width);
    // The reset would lose the chosen paper, so the paper is read before it and put back after it;
    // copies, orientation and title follow for the same reason.
    ResetPrinterDeviceMode();
    SetPrinterPaper(code, {}, width, length);
    printer.SetCopies(settings_.Copies);
    printer.SetOrientation(orientation_);
    const std::string title(base::Trim(reportTitle_));
    printer.SetTitle(title.empty() ? DefaultJobTitle : reportTitle_);

    unprintableLeft_ = printer.GetDeviceCaps(vcl::PHYSICALOFFSETX);
    unprintableTop_ = printer.GetDeviceCaps(vcl::PHYSICALOFFSETY);
    resolutionX_ = printer.GetDeviceCaps(vcl::LOGPIXELSX);
    resolutionY_ = printer.GetDeviceCaps(vcl::LOGPIXELSY);
    printWidth_ = printer.GetDeviceCaps(vcl::HORZRES);
    printHeight_ = printer.GetDeviceCaps(vcl::VERTRES);
    physicalWidth_ = printer.GetDeviceCaps(vcl::PHYSICALWIDTH);
    physicalHeight_ = printer.GetDeviceCaps(vcl::PHYSICALHEIGHT);
    // For custom paper the sheet is computed from the paper size instead of the device's figures.
    // The division is in whole millimetres: a length of 1485 becomes 148 mm, or 3496 pixels at 600
    // dpi. Landscape swaps the two sides, and only the left and top strips are taken off for the
    // printable size.
    if (code == vcl::DMPAPER_CUSTOM && length > 10 && width > 10) {
        const bool landscape = orientation_ == vcl::poLandscape;
        physicalHeight_ = MmToDeviceY((landscape ? width : length) / 10);
        physicalWidth_ = MmToDeviceX((landscape ? length : width) / 10);
        printWidth_ = physicalWidth_ - unprintableLeft_;
        printHeight_ = physicalHeight_ - unprintableTop_;
    }
    // The sheet at screen resolution: 7016 pixels at 600 dpi on a 96 dpi screen give 1122.56,
    // rounded to 1123. The width then follows from this rounded height by the sheet's pixel ratio,
    // so 4961 pixels become 794.
    previewHeight_ = static_cast<int>(
        std::lround(double(vcl::ScreenPixelsPerInch) * physicalHeight_ / resolutionY_));
    previewWidth_ =
        static_cast<int>(std::nearbyint(double(previewHeight_) / physicalHeight_ * physicalWidth_));
    RecomputeOffset();
    font_.SetPixelsPerInch(resolutionY_);
    measure_.Font().SetPixelsPerInch(resolutionY_);
    // logicalPage_ counts the pages the caller asks for, pageCount_ only those inside the page
    // range; both start again here.
    pageCount_ = 0;
    logicalPage_ = 0;
}

int TWPrinter::MmToDeviceX(double mm) const {
    return Device(static_cast<float>(mm) * resolutionX_ / 25.4);
}
int TWPrinter::MmToDeviceY(double mm) const {
    return Device(static_cast<float>(mm) * resolutionY_ / 25.4);
}
int TWPrinter::ScreenToDeviceX(int pixels) const {
    return Device(double(pixels) * resolutionX_ / vcl::ScreenPixelsPerInch);
}
int TWPrinter::ScreenToDeviceY(int pixels) const {
    return Device(double(pixels) * resolutionY_ / vcl::ScreenPixelsPerInch);
}

// Thousandths of the width between the margins: with a print area 4000 pixels wide, 250 gives
// 1000.
int TWPrinter::WidthPermille(int n) const {
    const int v = static_cast<int>(GetPrintArea().Right / 1000.0 * n);
    return v == 0 && n >= 1 ? 1 : v;
}

vcl::TRect TWPrinter::GetPrintArea() const {
    // The two margins are added before the conversion, so truncation happens once. Margins of 317
    // and 317 are 63.4 mm, or 1497 pixels at 600 dpi, where separate conversions would give 748 +
    // 748 = 1496. A sheet 4961 pixels wide leaves 3464.
    return vcl::Rect(0, 0,
                     physicalWidth_ - MmToDeviceX((page_.LeftMargin + page_.RightMargin) / 10.0),
                     physicalHeight_ - MmToDeviceY((page_.TopMargin + page_.BottomMargin) / 10.0));
}

// ---- Drawing ---------------------------------------------------------------------------

TPageCall TWPrinter::Call(TPageCall::TKind kind, std::vector<std::int32_t> args, std::string text) {
    // Each call carries its own copy of the pen, brush and font state, so later changes to the
    // drawing objects do not reach calls already recorded.
    TPageCall c;
    c.Kind = kind;
    c.Args = std::move(args);
    c.Text = std::move(text);
    c.PenColor = pen_.Color();
    c.PenWidth = pen_.Width();
    c.PenStyle = pen_.Style();
    c.BrushColor = brush_.Color();
    c.BrushStyle = brush_.Style();
    c.FontColor = font_.Color();
    c.FontHeight = font_.Height();
    c.FontStyle = FontStyleBits(font_);
    c.FontName = font_.Name();
    return c;
}

// An open picture means a preview run. Without one the call is played on the printer's canvas at
// scale 1 and without a shift, because the arguments already contain the margin offset.
void TWPrinter::Emit(TPageCall call) {
    if (picture_)
        picture_->Add(std::move(call));
    else
        TWPagePicture::PlayCall(vcl::Printer().Canvas(), call, 1.0, {0, 0});
}

void TWPrinter::TextOut(int x, int y, const std::string& text) {
    if (!Drawing()) return;
    Emit(Call(TPageCall::pcTextOut, {x + offsetX_, y + offsetY_}, text));
}

void TWPrinter::TextOutRight(int x, int y, const std::string& text) {
    if (!Drawing()) return;
    // Passes x without the offset, since TextOut adds it; adding it here too would shift the text
    // twice. For x = 500 and a text 120 pixels wide the text starts at 380, and at 440 when
    // centred.
    TextOut(x - TextWidth(text), y, text);
}

void TWPrinter::TextOutCenter(int x, int y, const std::string& text) {
    if (!Drawing()) return;
    TextOut(x - TextWidth(text) / 2, y, text);
}

void TWPrinter::TextRect(const vcl::TRect& r, int x, int y, const std::string& text) {
    if (!Drawing()) return;
    Emit(Call(TPageCall::pcTextRect,
              {r.Left + offsetX_, r.Top + offsetY_, r.Right + offsetX_, r.Bottom + offsetY_,
               x + offsetX_, y + offsetY_},
              text));
}

int TWPrinter::DrawText(const std::string& text, const vcl::TRect& r, unsigned format) {
    if (!Drawing()) return 0;
    measure_.Font().Assign(font_);
    // DT_CALCRECT changes the rectangle it is given, so the height is measured on a copy and the
    // call keeps the caller's rectangle and format.
    vcl::TRect measured = r;
    const int height = vcl::DrawText(measure_, text, measured, format | vcl::DT_CALCRECT);
    Emit(Call(TPageCall::pcDrawText,
              {r.Left + offsetX_, r.Top + offsetY_, r.Right + offsetX_, r.Bottom + offsetY_,
               static_cast<std::int32_t>(format)},
              text));
    return height;
}

// Measures on a canvas of its own with the current font, so it works alike for printer and preview
// runs. Gives -1 while pageNumber_ is 0, that is before the first page in range and after EndDoc.
int TWPrinter::TextWidth(const std::string& text) {
    if (pageNumber_ == 0) return -1;
    measure_.Font().Assign(font_);
    return measure_.TextWidth(text);
}

int TWPrinter::TextHeight() {
    if (pageNumber_ == 0) return -1;
    measure_.Font().Assign(font_);
    return measure_.TextHeight("X");
}

void TWPrinter::MoveTo(int x, int y) {
    if (!Drawing()) return;
    Emit(Call(TPageCall::pcMoveTo, {x + offsetX_, y + offsetY_}));
}

void TWPrinter::LineTo(int x, int y) {
    if (!Drawing()) return;
    Emit(Call(TPageCall::pcLineTo, {x + offsetX_, y + offsetY_}));
}

void TWPrinter::Rectangle(int x1, int y1, int x2, int y2) {
    if (!Drawing()) return;
    Emit(
        Call(TPageCall::pcRectangle, {x1 + offsetX_, y1 + offsetY_, x2 + offsetX_, y2 + offsetY_}));
}

void TWPrinter::StretchDraw(const vcl::TRect& r, const vcl::TGraphic& graphic) {
    if (!Drawing()) return;
    // Recognises the last graphic by its address, so a picture repeated from page to page is
    // converted once and the recorded calls share one bitmap. BeginDoc drops the bitmap for the
    // next run.
    if (&graphic != lastGraphic_ || !lastBitmap_) {
        lastGraphic_ = &graphic;
        lastBitmap_ = BitmapOfGraphic(graphic);
    }
    TPageCall c = Call(TPageCall::pcStretchDraw, {r.Left + offsetX_, r.Top + offsetY_,
                                                  r.Right + offsetX_, r.Bottom + offsetY_});
    c.Picture = lastBitmap_;
    Emit(std::move(c));
}

// Only one style is remembered, so calls must alternate with RestoreBkMode: a second call in a row
// would save bsClear over the style to be restored.
void TWPrinter::SetTransparentBk() {
    savedBrushStyle_ = brush_.Style();
    brush_.SetStyle(vcl::bsClear);
}

void TWPrinter::RestoreBkMode() {
    brush_.SetStyle(savedBrushStyle_);
}

// ---- Runs ------------------------------------------------------------------------------

bool TWPrinter::PageInRange(int page) const {
    return (settings_.FirstPage <= 0 || page >= settings_.FirstPage) &&
           (settings_.LastPage <= 0 || page <= settings_.LastPage);
}

// Both refusals, the busy printer and the cancelled file dialog, come before any field is touched,
// so the state of the previous run stays as it was.
bool TWPrinter::BeginDoc() {
    if (output_ == opPrinter && vcl::Printer().Printing()) {
        vcl::Application->MessageBox("当前打印工作在进行，请在当前打印工作完成后进行下一个打印工作",
                                     "提示信息", vcl::MB_OK);
        return false;
    }
    if (output_ == opPrinter && !EnsureOutputFile()) return false;
    picture_.reset();
    pageNumber_ = 0;
    // NewPage returns at once while finished_ is set, so this has to be cleared before the first
    // page is opened below.
    finished_ = false;
    scratchPage_ = false;
    jobStarted_ = false;
    lastGraphic_ = nullptr;
    lastBitmap_.reset();
    ReadPrinterMetrics();
    // The caller's fonts, pens and brushes from an earlier run must not carry over. The resolution
    // is set before the size because points become pixels through it: 9 points at 600 dpi are 75
    // pixels.
    const vcl::TFont freshFont;
    font_.Assign(freshFont);
    font_.SetPixelsPerInch(resolutionY_);
    font_.SetSize(9);
    pen_.Assign(vcl::TPen());
    brush_.Assign(vcl::TBrush());
    brush_.SetStyle(vcl::bsClear);
    if (output_ == opPreview) {
        // The new list must stand before the window hears of the restart, as its pages come from
        // there. A window still open is used again instead of a second one being created.
        pageList_ = std::make_unique<TWPageList>(this);
        if (previewForm_) previewForm_->RunRestarted();
    } else {
        bool print = true;
        if (BeforePrint) BeforePrint(this, print);
        // Set again after BeforePrint, because the handler can change PrinterSettings and
        // ReadPrinterMetrics has already passed on the earlier count.
        vcl::Printer().SetCopies(settings_.Copies);
    }
    NewPage();
    return true;
}

// The handler works on the live drawing objects, so a page heading can choose its own font or pen;
// the copies put the caller's settings back afterwards. NewPage calls this once the page is open,
// so drawing in the handler reaches the page.
void TWPrinter::RaiseNewPage() {
    if (!OnNewPage) return;
    vcl::TBrush brush;
    vcl::TPen pen;
    vcl::TFont font;
    brush.Assign(brush_);
    pen.Assign(pen_);
    font.Assign(font_);
    OnNewPage(this, brush_, pen_, font_, pageNumber_);
    brush_.Assign(brush);
    pen_.Assign(pen);
    font_.Assign(font);
}

namespace {

// The file the last print to PDF was asked for. Each print asks again, so that a second
// print-out never writes over the first; a file a caller named for the printer stands.
std::string& AskedPdfFile() {
    static std::string file;
    return file;
}

}  // namespace

// Asks only for the PDF entry, and only when its file name is empty or is the one chosen at the
// last question. After the user picks a.pdf the next print asks again; if a caller then names
// b.pdf, the names differ and b.pdf is used without a question.
bool TWPrinter::EnsureOutputFile() {
    vcl::TPrinter& printer = vcl::Printer();
    if (printer.Printers()[static_cast<std::size_t>(printer.PrinterIndex())] !=
            vcl::TPrinter::PdfPrinterName ||
        (!printer.OutputFileName().empty() && printer.OutputFileName() != AskedPdfFile()))
        return true;
    vcl::TSaveDialog dialog(nullptr);
    dialog.SetTitle("打印到PDF文件");
    dialog.SetFilter("PDF文件(*.pdf)|*.pdf");
    dialog.SetDefaultExt("pdf");
    if (!dialog.Execute()) return false;
    printer.SetOutputFileName(dialog.FileName());
    AskedPdfFile() = dialog.FileName();
    return true;
}

// Has no effect while a job is open. A run starts its job at the first page in range, so a range
// that holds none of the pages starts none.
void TWPrinter::StartJob() {
    if (jobStarted_) return;
    vcl::Printer().BeginDoc();
    jobStarted_ = true;
}

void TWPrinter::EndJob() {
    if (!jobStarted_) return;
    // Cleared before the call, so that if EndDoc throws, the handlers in PrintAll and PrintPages
    // do not end the same job a second time.
    jobStarted_ = false;
    vcl::Printer().EndDoc();
}

// Returns the number of the opened page, or 0 when the run is over or the page is out of range.
// With a range of 2 to 3, four pages asked for return 0, 1, 2 and 0: numbering counts only pages
// in range.
int TWPrinter::NewPage() {
    if (finished_) return 0;
    ++logicalPage_;
    const bool inRange = PageInRange(logicalPage_);
    if (inRange) ++pageCount_;
    if (output_ == opPrinter) {
        // pageNumber_ keeps its last value on a skipped page, so this flag is what makes Drawing()
        // false there.
        scratchPage_ = !inRange;
        if (!inRange) return 0;
        // Starting the job already opens its first sheet; a page break there as well would put out
        // an empty one.
        if (jobStarted_)
            vcl::Printer().NewPage();
        else
            StartJob();
        pageNumber_ = pageCount_;
        RaiseNewPage();
        return pageNumber_;
    }
    // A page is stored only when the next one begins, since it can take drawing calls until then;
    // EndDoc stores the last one.
    if (picture_) {
        pageList_->AddPage(*picture_);
        picture_.reset();
    }
    // The window opens as soon as the first page is complete, so it can be looked at while the
    // rest is still being drawn.
    if (pageList_->Count() == 1 && !previewForm_) ShowPreviewForm();
    if (pageNumber_ > 1 && previewForm_) {
        vcl::Application->ProcessMessages();
        // Tested again because handling messages can close the window, and PreviewClosed clears
        // the pointer.
        if (previewForm_) previewForm_->ShowPageStatus();
    }
    scratchPage_ = !inRange;
    if (!inRange) return 0;
    picture_ = std::make_unique<TWPagePicture>(printWidth_, printHeight_);
    pageNumber_ = pageCount_;
    RaiseNewPage();
    return pageNumber_;
}

void TWPrinter::EndDoc() {
    if (finished_) return;
    // Set first, so that a second EndDoc, even one from an event handler called below, returns at
    // once.
    finished_ = true;
    if (output_ == opPreview) {
        if (picture_) pageList_->AddPage(*picture_);
        picture_.reset();
        // A run of a single page never reaches the opening in NewPage, so its window opens here.
        if (!previewForm_) ShowPreviewForm();
        if (previewForm_) previewForm_->ShowPageStatus();
    } else {
        EndJob();
        if (AfterPrint) AfterPrint(this);
    }
    scratchPage_ = false;
    pageNumber_ = 0;
    lastGraphic_ = nullptr;
}

void TWPrinter::ShowPreviewForm() {
    if (previewForm_) return;
    previewForm_ = new TWPreviewFrm(nullptr, this);
    // Returns without waiting, also for a modal preview, so the run goes on drawing pages behind
    // the open window.
    previewForm_->ShowFor(previewFormModal_);
}

// The stored pages go with the window: afterwards GetPage finds nothing and PrintAll returns
// without printing.
void TWPrinter::PreviewClosed() {
    pageList_.reset();
    previewForm_ = nullptr;
}

// ---- Stored pages -----------------------------------------------------------------------

std::optional<TWPagePicture> TWPrinter::GetPage(int n) {
    if (!pageList_ || n < 1 || n > pageCount_) return std::nullopt;
    return pageList_->GetPage(n);
}

void TWPrinter::SetStatus(const std::string& text) {
    if (previewForm_) previewForm_->SetStatus(text);
}

void TWPrinter::PrintStoredPage(int n, bool eject) {
    SetStatus(base::Format("正在打印: %d / %d", n, pageCount_));
    std::optional<TWPagePicture> page = GetPage(n);
    // Checked before the page break, so a missing page does not leave an empty sheet.
    if (!page) return;
    if (eject) vcl::Printer().NewPage();
    page->Play(vcl::Printer().Canvas(), 1.0);
}

void TWPrinter::PrintAll(int pauseSeconds) {
    if (pageCount_ <= 0 || !pageList_ || !EnsureOutputFile()) return;
    bool print = true;
    if (BeforePrint) BeforePrint(this, print);
    const std::string status = previewForm_ ? previewForm_->Status() : std::string();
    try {
        StartJob();
        PrintStoredPage(1, false);
        for (int n = 2; n <= pageCount_; ++n) {
            // From 2 seconds on, each page becomes a job of its own with a pause between jobs:
            // three pages with a pause of 5 give three jobs and two pauses. Below that, all pages
            // share one job and are separated by page breaks.
            if (pauseSeconds >= 2) {
                EndJob();
                PausePrinting(pauseSeconds);
                StartJob();
                PrintStoredPage(n, false);
            } else {
                PrintStoredPage(n, true);
            }
        }
    } catch (...) {
        // An open job must not stay behind after a failure, and the window gets its former status
        // text back before the error goes on to the caller; AfterPrint is not raised then.
        EndJob();
        SetStatus(status);
        throw;
    }
    EndJob();
    SetStatus(status);
    if (AfterPrint) AfterPrint(this);
}

// Keeps the order and the repeats of the list and skips empty items. "6,1-2,4-3" with five pages
// gives 1, 2, 3, 4: page 6 does not exist and 4-3 is turned round.
std::vector<int> PageListPages(const std::string& list, int pageCount) {
    std::vector<int> pages;
    for (std::size_t from = 0; from <= list.size();) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        const std::string item(base::Trim(std::string_view(list).substr(from, comma - from)));
        from = comma + 1;
        if (item.empty()) continue;
        // The search starts at the second character, so a leading minus belongs to the number:
        // "-3" is read as -3 and left out, while "-2-3" is the range from -2 to 3 and gives pages
        // 1 to 3.
        if (std::size_t dash = item.find('-', 1); dash != std::string::npos) {
            int a = base::StrToInt(item.substr(0, dash)), b = base::StrToInt(item.substr(dash + 1));
            if (a > b) std::swap(a, b);
            for (int p = std::max(a, 1); p <= b && p <= pageCount; ++p) pages.push_back(p);
        } else {
            const int page = base::StrToInt(item);
            if (page >= 1 && page <= pageCount) pages.push_back(page);
        }
    }
    return pages;
}

void TWPrinter::PrintPages(const std::string& list) {
    if (!EnsureOutputFile()) return;
    const std::string status = previewForm_ ? previewForm_->Status() : std::string();
    // Parsed before the job starts, so an item that is no number raises its error with no job open
    // and the status line unchanged.
    const std::vector<int> pages = PageListPages(list, pageCount_);
    try {
        StartJob();
        bool first = true;
        for (int p : pages) {
            PrintStoredPage(p, !first);
            first = false;
        }
    } catch (...) {
        EndJob();
        SetStatus(status);
        throw;
    }
    EndJob();
    SetStatus(status);
}

void TWPrinter::PaintPreview(vcl::TCanvas& canvas, int width, int height, int n) {
    if (!pageList_ || n < 1 || n > pageList_->Count()) return;
    // One factor, taken from the height, scales both directions: a sheet 7016 pixels high shown
    // 1123 high gives about 0.16, so a margin of 600 pixels is drawn 96 wide.
    const double s = double(height) / physicalHeight_;
    canvas.Pen().SetColor(vcl::clBlack);
    canvas.Pen().SetWidth(3);
    canvas.MoveTo(width - 3, 3);
    canvas.LineTo(width - 3, height - 3);
    canvas.LineTo(3, height - 3);
    // The sheet is filled before the page is played, as it would otherwise cover it. It stops 4
    // pixels short of the edges and leaves the black lines at the right and bottom visible.
    canvas.Brush().SetStyle(vcl::bsSolid);
    canvas.Brush().SetColor(vcl::clWhite);
    canvas.FillRect(vcl::Rect(0, 0, width - 4, height - 4));
    // Recorded coordinates start at the printable corner, so the page is shifted by the scaled
    // unprintable strip to sit on the sheet as it does on paper.
    if (std::optional<TWPagePicture> page = pageList_->GetPage(n))
        page->Play(canvas, s,
                   {static_cast<int>(unprintableLeft_ * s), static_cast<int>(unprintableTop_ * s)});
    canvas.Pen().SetColor(vcl::clGray);
    canvas.Pen().SetWidth(1);
    const int mx = static_cast<int>(MmToDeviceX(8) * s), my = static_cast<int>(MmToDeviceY(8) * s);
    const int left = static_cast<int>(MmToDeviceX(page_.LeftMargin / 10.0) * s);
    const int top = static_cast<int>(MmToDeviceY(page_.TopMargin / 10.0) * s);
    const int right = width - static_cast<int>(MmToDeviceX(page_.RightMargin / 10.0) * s);
    const int bottom = height - static_cast<int>(MmToDeviceY(page_.BottomMargin / 10.0) * s);
    auto corner = [&](int x, int y, int dx, int dy) {
        canvas.MoveTo(x, y);
        canvas.LineTo(x + dx, y);
        canvas.MoveTo(x, y);
        canvas.LineTo(x, y + dy);
    };
    corner(left, top, -mx, -my);
    corner(right, top, mx, -my);
    corner(left, bottom, -mx, my);
    corner(right, bottom, mx, my);
}

void TWPrinter::PaintPreview(int n) {
    if (previewForm_) previewForm_->PaintPage(n);
}

}  // namespace common
