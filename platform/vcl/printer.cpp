/*
 * Runs print jobs on a system printer or into a PDF file, or records them as pages in memory. The
 * settings are kept as plain fields, and changing one drops the Qt device, which is built again
 * from them on next use. Between BeginDoc and EndDoc or Abort, one painter is attached to the
 * canvas; it draws on the device, or on a picture per page when recording. Changes to settings
 * that shape the device are refused during a job.
 */
#include "platform/vcl/printer.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/graphics_qt.h"
#include "platform/vcl/pdftext.h"
#include "platform/vcl/printer_qt.h"

namespace vcl {

namespace {

struct PaperKind {
    int Code;
    QPageSize::PageSizeId Id;
};

// The standard papers by code; A4 comes before A4 small so that A4 reads back as A4.
constexpr PaperKind Papers[] = {
    {DMPAPER_LETTER, QPageSize::Letter},
    {DMPAPER_LEGAL, QPageSize::Legal},
    {DMPAPER_A3, QPageSize::A3},
    {DMPAPER_A4, QPageSize::A4},
    {DMPAPER_A4SMALL, QPageSize::A4},
    {DMPAPER_A5, QPageSize::A5},
    {DMPAPER_B4, QPageSize::JisB4},
    {DMPAPER_B5, QPageSize::JisB5},
    {DMPAPER_FANFOLD_US, QPageSize::FanFoldUS},
};

// Null for a code not in the table, DMPAPER_CUSTOM among them.
const PaperKind* PaperByCode(int code) {
    for (const PaperKind& p : Papers)
        if (p.Code == code) return &p;
    return nullptr;
}

// A printer of the print service, or the PDF entry, resolves at this many pixels per inch.
constexpr int PdfResolution = 600;

}  // namespace

// Device is null whenever the settings have changed since it was last built. Pages and Pictures
// hold the same recorded pages at the same indexes, as drawing calls and as pictures.
struct TPrinter::Impl {
    std::unique_ptr<QPrinter> Device;
    QPainter Painter;
    std::vector<TPrintedPage> Pages;
    std::vector<QPicture> Pictures;
    QPicture Picture;  // the page being recorded
};

TPrinter::TPrinter() : impl_(std::make_unique<Impl>()) {
    // Qt needs its application object before it can be asked for printers, which choosing the
    // default printer does.
    EnsureQtApplication();
    SetPrinterIndex(-1);
}

TPrinter::~TPrinter() {
    // A job still open is given up here: the canvas lets go of the painter, and the painter ends
    // while its device or picture still exists.
    if (printing_) {
        CanvasAccess::EndPaint(canvas_);
        if (impl_->Device && !recording_) impl_->Device->abort();
        impl_->Painter.end();
    }
}

// Takes the state the caller needs, and throws when the printer is in the other one.
void TPrinter::CheckPrinting(bool printing) const {
    if (printing_ == printing) return;
    throw EPrinter(printing ? "Printer is not currently printing" : "Printing in progress");
}

const std::vector<std::string>& TPrinter::Printers() {
    // The list is read once and kept until Refresh. Since the PDF entry is added last, the list is
    // never empty and has a valid last index.
    if (!printersRead_) {
        printers_.clear();
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            printers_.push_back(FromQString(name));
        printers_.push_back(PdfPrinterName);
        printersRead_ = true;
    }
    return printers_;
}

void TPrinter::Refresh() {
    CheckPrinting(false);
    // Copied, because Printers() refills the list that the name lives in. The printer is then
    // found again by name, as its index may have moved. If it is still there its settings are
    // kept; if it is gone, the default printer and its settings are taken.
    std::string current = PrinterName();
    printersRead_ = false;
    const auto& names = Printers();
    auto found = std::find(names.begin(), names.end(), current);
    if (found == names.end()) return SetPrinterIndex(-1);
    printerIndex_ = static_cast<int>(found - names.begin());
    SettingsChanged();
}

const std::string& TPrinter::PrinterName() {
    return Printers()[printerIndex_];
}

// The PDF entry is the last of the list, whatever the print service calls its own printers.
bool TPrinter::PrintsToPdf() {
    return printerIndex_ == static_cast<int>(Printers().size()) - 1;
}

void TPrinter::SetPrinterIndex(int index) {
    CheckPrinting(false);
    const auto& names = Printers();
    if (index < -1 || index >= static_cast<int>(names.size()))
        throw EPrinter("Printer index out of range");
    // -1 asks for the system's default printer, or the PDF entry if there is none in the list.
    // With two printers and no default, the index becomes 2.
    if (index == -1) {
        auto found =
            std::find(names.begin(), names.end(), FromQString(QPrinterInfo::defaultPrinterName()));
        index = static_cast<int>(found != names.end() ? found - names.begin() : names.size() - 1);
    }
    printerIndex_ = index;
    // Choosing a printer discards the orientation, copies and paper set before, even if it is the
    // same printer.
    TakePrinterDefaults();
    SettingsChanged();
}

void TPrinter::TakePrinterDefaults() {
    orientation_ = poPortrait;
    copies_ = 1;
    paperCode_ = DMPAPER_A4;
    paperWidth_ = paperLength_ = 0;
    if (PrintsToPdf()) return;
    QPageSize size = QPrinterInfo::printerInfo(ToQString(PrinterName())).defaultPageSize();
    if (!size.isValid()) return;
    for (const PaperKind& p : Papers)
        if (p.Id == size.id()) {
            paperCode_ = p.Code;
            return;
        }
    // A paper not in the table is kept as custom, in tenths of a millimetre: 100 by 150 mm becomes
    // 1000 by 1500.
    QSizeF mm = size.size(QPageSize::Millimeter);
    paperCode_ = DMPAPER_CUSTOM;
    paperWidth_ = static_cast<int>(std::lround(mm.width() * 10));
    paperLength_ = static_cast<int>(std::lround(mm.height() * 10));
}

void TPrinter::SetOrientation(TPrinterOrientation orientation) {
    CheckPrinting(false);
    orientation_ = orientation;
    SettingsChanged();
}

void TPrinter::SetCopies(int copies) {
    CheckPrinting(false);
    copies_ = std::max(copies, 1);
    SettingsChanged();
}

void TPrinter::SetTitle(const std::string& title) {
    // Allowed during a job, since the title is read in BeginDoc and a change applies to the next
    // document.
    title_ = title;
}

void TPrinter::SetPaper(int code, int width, int length) {
    CheckPrinting(false);
    // An unknown code, or a custom size that is not positive, is ignored without an error. This
    // keeps paperCode_ either custom or in the table, and building the device relies on that when
    // it uses the result of PaperByCode unchecked.
    if (code == DMPAPER_CUSTOM ? width <= 0 || length <= 0 : !PaperByCode(code)) return;
    paperCode_ = code;
    paperWidth_ = code == DMPAPER_CUSTOM ? width : 0;
    paperLength_ = code == DMPAPER_CUSTOM ? length : 0;
    SettingsChanged();
}

void TPrinter::ResetSettings() {
    CheckPrinting(false);
    TakePrinterDefaults();
    SettingsChanged();
}

void TPrinter::SetOutputFileName(const std::string& fileName) {
    CheckPrinting(false);
    // The device is kept, because BeginDoc hands it the file name at the start of each PDF job.
    outputFileName_ = fileName;
}

void TPrinter::SetRecording(bool on) {
    CheckPrinting(false);
    recording_ = on;
}

const std::vector<TPrintedPage>& TPrinter::Pages() const {
    return impl_->Pages;
}

void TPrinter::SettingsChanged() {
    // Destroying the device under an active painter would break the job, so callers check first
    // that no job is running.
    impl_->Device.reset();
}

QPrinter& PrinterAccess::Device(TPrinter& printer) {
    auto& device = printer.impl_->Device;
    if (device) return *device;
    device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const std::string& name = printer.PrinterName();
    const bool pdf = printer.PrintsToPdf();
    if (pdf) {
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setResolution(PdfResolution);
    } else {
        device->setPrinterName(ToQString(name));
    }
    QPageSize size =
        printer.paperCode_ == DMPAPER_CUSTOM
            ? QPageSize(QSizeF(printer.paperWidth_ / 10.0, printer.paperLength_ / 10.0),
                        QPageSize::Millimeter)
            : QPageSize(PaperByCode(printer.paperCode_)->Id);
    QMarginsF margins = pdf ? QMarginsF() : device->pageLayout().margins();
    device->setPageLayout(QPageLayout(
        size, printer.orientation_ == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        margins, QPageLayout::Millimeter));
    device->setFullPage(false);
    device->setCopyCount(printer.copies_);
    // The canvas's font keeps its point size at the printer's resolution.
    TFont& font = printer.canvas_.Font();
    // Read before the resolution changes and set again after it, so the pixel height is worked out
    // anew: 10 points at 600 per inch are about 83 pixels.
    int points = font.Size();
    font.SetPixelsPerInch(device->resolution());
    font.SetSize(points);
    return *device;
}

const QPicture& PrinterAccess::PagePicture(const TPrinter& printer, int index) {
    // Counts from 0; an index outside the recorded pages, negative ones included, makes at()
    // throw.
    return printer.impl_->Pictures.at(static_cast<std::size_t>(index));
}

TCanvas& TPrinter::Canvas() {
    // Building the device first gives the canvas font the printer's resolution, so text can be
    // measured before BeginDoc.
    PrinterAccess::Device(*this);
    return canvas_;
}

// Sizes refer to the paintable area, except for the PHYSICAL ones, which refer to the whole sheet.
// Millimetres come from pixels: 4800 pixels at 600 per inch are 8 inches, or 203 mm after
// rounding. An index not handled gives 0.
int TPrinter::GetDeviceCaps(int index) {
    QPrinter& device = PrinterAccess::Device(*this);
    int dpi = device.resolution();
    QPageLayout layout = device.pageLayout();
    QRect full = layout.fullRectPixels(dpi);
    QRect paint = layout.paintRectPixels(dpi);
    switch (index) {
        case HORZSIZE:
            return static_cast<int>(std::lround(paint.width() * 25.4 / dpi));
        case VERTSIZE:
            return static_cast<int>(std::lround(paint.height() * 25.4 / dpi));
        case HORZRES:
            return paint.width();
        case VERTRES:
            return paint.height();
        case LOGPIXELSX:
        case LOGPIXELSY:
            return dpi;
        case PHYSICALWIDTH:
            return full.width();
        case PHYSICALHEIGHT:
            return full.height();
        case PHYSICALOFFSETX:
            return paint.left() - full.left();
        case PHYSICALOFFSETY:
            return paint.top() - full.top();
    }
    return 0;
}

int TPrinter::PageWidth() {
    return GetDeviceCaps(HORZRES);
}
int TPrinter::PageHeight() {
    return GetDeviceCaps(VERTRES);
}

// The painter must be idle here. Clearing the calls makes the page's list start empty.
void TPrinter::StartRecordedPage() {
    impl_->Picture = QPicture();
    if (!impl_->Painter.begin(&impl_->Picture)) throw EPrinter("Printer selected is not valid");
    CanvasAccess::BeginPaint(canvas_, impl_->Painter);
    canvas_.ClearCalls();
}

void TPrinter::FinishRecordedPage() {
    CanvasAccess::EndPaint(canvas_);
    // The painter is ended before the picture is stored, so that the recording is complete when it
    // is copied.
    impl_->Painter.end();
    impl_->Pages.push_back({canvas_.Calls()});
    impl_->Pictures.push_back(impl_->Picture);
    canvas_.ClearCalls();
}

void TPrinter::BeginDoc() {
    CheckPrinting(false);
    // Also built when recording, so that the pages are laid out with the resolution and paper of
    // the chosen printer.
    QPrinter& device = PrinterAccess::Device(*this);
    aborted_ = false;
    if (recording_) {
        impl_->Pages.clear();
        impl_->Pictures.clear();
        canvas_.SetRecording(true);
        StartRecordedPage();
    } else {
        if (PrintsToPdf()) {
            if (outputFileName_.empty()) throw EPrinter("No file to print to");
            device.setOutputFileName(ToQString(outputFileName_));
        }
        device.setDocName(ToQString(title_));
        if (!impl_->Painter.begin(&device)) throw EPrinter("Printer selected is not valid");
        CanvasAccess::BeginPaint(canvas_, impl_->Painter);
    }
    canvas_.State().PenPos = {0, 0};
    // Set after the painter has started, so a failed start leaves the printer outside a job.
    printing_ = true;
    pageNumber_ = 1;
}

void TPrinter::NewPage() {
    CheckPrinting(true);
    if (recording_) {
        // When recording, a new page means storing the current picture and starting another; the
        // device itself is not touched.
        FinishRecordedPage();
        StartRecordedPage();
    } else if (!impl_->Device->newPage()) {
        throw EPrinter("Printer selected is not valid");
    }
    ++pageNumber_;
}

void TPrinter::EndDoc() {
    CheckPrinting(true);
    // Cleared first, so that a failure while finishing does not leave the printer in the printing
    // state. Recorded pages stay available until the next recording starts or is aborted.
    printing_ = false;
    pageNumber_ = 0;
    if (recording_) {
        FinishRecordedPage();
        canvas_.SetRecording(false);
        return;
    }
    CanvasAccess::EndPaint(canvas_);
    // Ending the painter completes the file, so the text maps can be patched only after this.
    if (!impl_->Painter.end()) throw EPrinter("Printer selected is not valid");
    // Text copied out of the file is the text printed.
    if (PrintsToPdf()) RestoreCopiedIdeographs(outputFileName_);
}

void TPrinter::Abort() {
    CheckPrinting(true);
    printing_ = false;
    pageNumber_ = 0;
    aborted_ = true;
    CanvasAccess::EndPaint(canvas_);
    if (recording_) {
        impl_->Painter.end();
        impl_->Pages.clear();
        impl_->Pictures.clear();
        canvas_.ClearCalls();
        canvas_.SetRecording(false);
        return;
    }
    // The device is aborted before the painter ends, as ending it first would finish the job
    // normally. For the PDF entry, the partial file is then removed.
    impl_->Device->abort();
    impl_->Painter.end();
    if (PrintsToPdf()) QFile::remove(ToQString(outputFileName_));
}

TPrinter& Printer() {
    // One printer shared by the whole program, made at the first call.
    static TPrinter printer;
    return printer;
}

}  // namespace vcl
