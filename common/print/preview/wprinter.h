#pragma once

// The page printer: a drawing surface in printer pixels from the top-left corner of the
// margin box, page by page, sent straight to the process's printer (a printer of the
// system's print service or a PDF file) or recorded into a preview whose pages can be shown,
// printed later, saved as a report file and opened again.
//
// A caller chooses OutPut, then BeginDoc, draws, NewPage between pages, and EndDoc. Drawing
// while no page is open does nothing. Pages outside PrinterSettings' page range are drawn
// into nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/print/records/printsettingsrecord.h"
#include "common/print/preview/wpagepicture.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/printer.h"

namespace vcl {
class TStrings;
}

namespace common {

class TWPageList;
class TWPreviewFrm;

enum TOutPut { opPrinter, opPreview };

// Page margins in tenths of a millimetre.
class TWPage : public vcl::TPersistent {
public:
    int LeftMargin = 317;
    int TopMargin = 254;
    int RightMargin = 317;
    int BottomMargin = 254;
    void Assign(const vcl::TPersistent& source) override;
};

// Copies and the page range of a run; a bound of 0 or less is open.
struct TPrinterSet {
    int Copies = 1;
    bool Duplex = false;
    int FirstPage = 0;
    int LastPage = 0;
};

// The paper of the process's printer: its code and, for custom paper (code 0), its length and
// width in tenths of a millimetre (0 otherwise).
int GetPrinterPaper(int& length, int& width);
// Puts a paper into the printer; custom paper needs a width and a length.
void SetPrinterPaper(int code, const std::string& formName, int width, int length);
// Makes the printer take its driver's defaults again.
void ResetPrinterDeviceMode();

// The pages a page list such as "6,1-2,4-3" names, in its order, a range in rising order
// whichever bound comes first; pages outside 1..pageCount are left out. base::EConvertError
// for an item that is not a number.
std::vector<int> PageListPages(const std::string& list, int pageCount);

class TWPrinter : public vcl::TComponent {
public:
    explicit TWPrinter(vcl::TComponent* owner);
    ~TWPrinter() override;
    void BeforeDestruction() override;

    TOutPut OutPut() const { return output_; }
    void SetOutPut(TOutPut output) { output_ = output; }
    TWPage& Page() { return page_; }
    const TWPage& Page() const { return page_; }
    // Takes the margins and recomputes the drawing offset.
    void SetPage(const TWPage& page);
    TPrinterSet& PrinterSettings() { return settings_; }
    const std::string& ReportTitle() const { return reportTitle_; }
    void SetReportTitle(const std::string& title) { reportTitle_ = title; }
    bool PreviewFormModal() const { return previewFormModal_; }
    void SetPreviewFormModal(bool on) { previewFormModal_ = on; }
    int Copies() const { return copies_; }
    void SetCopies(int copies);
    vcl::TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(vcl::TPrinterOrientation orientation);
    bool HideTDMark() const { return hideTDMark_; }
    void SetHideTDMark(bool on) { hideTDMark_ = on; }

    std::function<void(vcl::TObject*, bool&)> BeforePrint;
    std::function<void(vcl::TObject*, vcl::TBrush&, vcl::TPen&, vcl::TFont&, int)> OnNewPage;
    vcl::TNotifyEvent AfterPrint;
    std::function<void(vcl::TObject*, vcl::TStrings&)> OnGetTDFormat;
    std::function<void(vcl::TObject*, const std::string&)> OnConfigClick;
    std::function<void(vcl::TObject*, const std::string&, int, int)> AfterPrintSetUp;

    // The drawing objects of the page being drawn.
    vcl::TFont& Font() { return font_; }
    vcl::TPen& Pen() { return pen_; }
    vcl::TBrush& Brush() { return brush_; }

    int PageNumber() const { return pageNumber_; }
    int PageCount() const { return pageCount_; }
    int PhysicalWidth() const { return physicalWidth_; }
    int PhysicalHeight() const { return physicalHeight_; }
    int PrintWidth() const { return printWidth_; }
    int PrintHeight() const { return printHeight_; }
    int PreviewWidth() const { return previewWidth_; }
    int PreviewHeight() const { return previewHeight_; }
    int OffsetLeft() const { return unprintableLeft_; }
    int ResolutionX() const { return resolutionX_; }
    int ResolutionY() const { return resolutionY_; }
    int OffsetTop() const { return unprintableTop_; }
    TWPageList* PageList() const { return pageList_.get(); }
    TWPreviewFrm* PreviewForm() const { return previewForm_; }
    bool Finished() const { return finished_; }

    // Conversions; each truncates, and a positive input never gives 0.
    int MmToDeviceX(double mm) const;
    int MmToDeviceY(double mm) const;
    int ScreenToDeviceX(int pixels) const;
    int ScreenToDeviceY(int pixels) const;
    int WidthPermille(int n) const;
    vcl::TRect GetPrintArea() const;

    void TextOut(int x, int y, const std::string& text);
    void TextOutRight(int x, int y, const std::string& text);
    void TextOutCenter(int x, int y, const std::string& text);
    void TextRect(const vcl::TRect& r, int x, int y, const std::string& text);
    int DrawText(const std::string& text, const vcl::TRect& r, unsigned format);
    int TextWidth(const std::string& text);
    int TextHeight();
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void StretchDraw(const vcl::TRect& r, const vcl::TGraphic& graphic);
    void SetTransparentBk();
    void RestoreBkMode();

    // False after the busy message when the printer is printing already.
    bool BeginDoc();
    int NewPage();
    void EndDoc();
    bool PageInRange(int page) const;

    std::optional<TWPagePicture> GetPage(int n);
    void PrintAll(int pauseSeconds);
    // A list such as "6,1-2,4-3"; base::EConvertError for an item that is not a number.
    void PrintPages(const std::string& list);
    // Draws stored page n onto a canvas of width × height pixels.
    void PaintPreview(vcl::TCanvas& canvas, int width, int height, int n);
    void PaintPreview(int n);

    // Reads the printer's resolution, sheet and printable area again.
    void ReadPrinterMetrics();
    // Opens the preview window of the run when it is not open.
    void ShowPreviewForm();
    // The preview window's end: it hands back the page store and forgets itself.
    void PreviewClosed();
    // Puts a page store in place of the run's (an opened report file's pages).
    void SetPageCount(int count) { pageCount_ = count; }

    // The settings record of a page printer placed on a form: read after the form is loaded,
    // written when it is destroyed, while GblSavePrintSettings is on.
    void Loaded();
    const std::string& SettingsFileName() const { return settingsFileName_; }
    TPrintSettingsRecord& SettingsRecord() { return record_; }

    // The overlay choices of the set-up dialog, kept for the form.
    bool OverlayChosen = false;
    std::string OverlayFormat;
    int StartPage = 1;

private:
    bool Drawing() const { return pageNumber_ > 0 && !finished_ && !scratchPage_; }
    TPageCall Call(TPageCall::TKind kind, std::vector<std::int32_t> args, std::string text = {});
    void Emit(TPageCall call);
    void PrintStoredPage(int n, bool eject);
    // The PDF entry writes to the file the process's printer names; without one the user is
    // asked for it. False when the user cancels.
    bool EnsureOutputFile();
    void StartJob();
    void EndJob();
    void SetStatus(const std::string& text);
    void RaiseNewPage();
    void RecomputeOffset();

    TOutPut output_ = opPrinter;
    TWPage page_;
    TPrinterSet settings_{0, false, 0, 0};
    std::string reportTitle_;
    bool previewFormModal_ = true;
    int copies_ = 0;
    vcl::TPrinterOrientation orientation_ = vcl::poPortrait;
    bool hideTDMark_ = true;

    vcl::TFont font_;
    vcl::TPen pen_;
    vcl::TBrush brush_;
    vcl::TBrushStyle savedBrushStyle_ = vcl::bsClear;
    vcl::TCanvas measure_;

    int resolutionX_ = 600;
    int resolutionY_ = 600;
    int unprintableLeft_ = 0;
    int unprintableTop_ = 0;
    int offsetX_ = 0;
    int offsetY_ = 0;
    int physicalWidth_ = 0;
    int physicalHeight_ = 0;
    int printWidth_ = 0;
    int printHeight_ = 0;
    int previewWidth_ = 0;
    int previewHeight_ = 0;

    int pageNumber_ = 0;
    int pageCount_ = 0;
    int logicalPage_ = 0;
    bool finished_ = true;
    bool scratchPage_ = false;
    bool jobStarted_ = false;
    std::unique_ptr<TWPagePicture> picture_;
    std::unique_ptr<TWPageList> pageList_;
    TWPreviewFrm* previewForm_ = nullptr;
    // The picture of the last StretchDraw, kept for the pages that draw the same one.
    const vcl::TGraphic* lastGraphic_ = nullptr;
    std::shared_ptr<const vcl::TBitmap> lastBitmap_;

    std::string settingsFileName_;
    TPrintSettingsRecord record_;
};

}  // namespace common
