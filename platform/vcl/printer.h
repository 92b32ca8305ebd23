#pragma once

// The printer of the class library: a document of pages drawn on a canvas, sent to a printer
// of the system's print service, written to a PDF file, or recorded page by page.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/vcl/canvas.h"

namespace vcl {

class EPrinter : public base::Exception {
    using Exception::Exception;
};

enum TPrinterOrientation { poPortrait, poLandscape };

// What GetDeviceCaps can be asked for.
constexpr int HORZSIZE = 4;           // printable width, millimetres
constexpr int VERTSIZE = 6;           // printable height, millimetres
constexpr int HORZRES = 8;            // printable width, pixels
constexpr int VERTRES = 10;           // printable height, pixels
constexpr int LOGPIXELSX = 88;        // pixels per inch across
constexpr int LOGPIXELSY = 90;        // pixels per inch down
constexpr int PHYSICALWIDTH = 110;    // sheet width, pixels
constexpr int PHYSICALHEIGHT = 111;   // sheet height, pixels
constexpr int PHYSICALOFFSETX = 112;  // left edge of the printable area on the sheet, pixels
constexpr int PHYSICALOFFSETY = 113;  // top edge of the printable area on the sheet, pixels

// Paper codes of the printers' settings; 0 is a paper of the size given with it.
constexpr int DMPAPER_CUSTOM = 0;
constexpr int DMPAPER_LETTER = 1;
constexpr int DMPAPER_LEGAL = 5;
constexpr int DMPAPER_A3 = 8;
constexpr int DMPAPER_A4 = 9;
constexpr int DMPAPER_A4SMALL = 10;
constexpr int DMPAPER_A5 = 11;
constexpr int DMPAPER_B4 = 12;
constexpr int DMPAPER_B5 = 13;
constexpr int DMPAPER_FANFOLD_US = 39;

// One page of a recorded document.
struct TPrintedPage {
    std::vector<TCanvasCall> Calls;
};

class TPrinter : public TObject {
public:
    // The entry of Printers that writes PDF files.
    static constexpr const char* PdfPrinterName = "PDF";

    TPrinter();
    ~TPrinter() override;

    // The printers of the system's print service, then the PDF entry.
    const std::vector<std::string>& Printers();
    // Reads the list of printers again, keeping the printer chosen while it is still there.
    void Refresh();
    // The printer used; at first the system's default printer, or the PDF entry when there
    // is none. -1 chooses the default again.
    int PrinterIndex() const { return printerIndex_; }
    void SetPrinterIndex(int index);

    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation orientation);
    int Copies() const { return copies_; }
    void SetCopies(int copies);
    // The document's name in the print queue.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    // The paper: its code, and for code 0 its width and length in tenths of a millimetre
    // (both 0 for a standard paper).
    int PaperCode() const { return paperCode_; }
    int PaperWidth() const { return paperCode_ == DMPAPER_CUSTOM ? paperWidth_ : 0; }
    int PaperLength() const { return paperCode_ == DMPAPER_CUSTOM ? paperLength_ : 0; }
    // An unknown code leaves the paper as it is.
    void SetPaper(int code, int width = 0, int length = 0);
    // Takes the printer's own defaults again for paper, orientation and copies.
    void ResetSettings();

    // Where the PDF entry writes; it must be set before a document is begun there.
    const std::string& OutputFileName() const { return outputFileName_; }
    void SetOutputFileName(const std::string& fileName);

    // While on, documents are kept as recorded pages instead of being printed.
    void SetRecording(bool on);
    bool Recording() const { return recording_; }
    const std::vector<TPrintedPage>& Pages() const;

    // The page's canvas: its origin is the top-left corner of the printable area and its
    // font is reckoned at the printer's resolution.
    TCanvas& Canvas();

    // Each raises EPrinter when called out of turn or when the printer refuses.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    // Ends the document without printing it; Aborted stays on until the next BeginDoc.
    void Abort();
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    // The page being drawn, from 1; 0 outside a document.
    int PageNumber() const { return pageNumber_; }

    // Printable width and height in printer pixels.
    int PageWidth();
    int PageHeight();
    int GetDeviceCaps(int index);

private:
    friend class PrinterAccess;
    struct Impl;
    void CheckPrinting(bool printing) const;
    void SettingsChanged();
    void TakePrinterDefaults();
    const std::string& PrinterName();
    bool PrintsToPdf();
    void FinishRecordedPage();
    void StartRecordedPage();

    std::unique_ptr<Impl> impl_;
    TCanvas canvas_;
    std::vector<std::string> printers_;
    bool printersRead_ = false;
    int printerIndex_ = -1;
    TPrinterOrientation orientation_ = poPortrait;
    int copies_ = 1;
    std::string title_;
    int paperCode_ = DMPAPER_A4;
    int paperWidth_ = 0;
    int paperLength_ = 0;
    std::string outputFileName_;
    bool recording_ = false;
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;
};

// The process's printer.
TPrinter& Printer();

}  // namespace vcl
