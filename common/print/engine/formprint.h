#pragma once

// The grid print engine: a report form places it beside its grid and prints that grid as
// paginated tables with a title, free texts, page numbers, page subtotals and totals, through
// its own page printer into a preview or onto a printer. It reads the grid's columns and
// cells itself (TPrintGridSource), remembers the user's settings in a 400-byte record in the
// "Print" folder, and applies print schemes (".cas").

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/print/engine/columnitems.h"
#include "common/print/records/gridprintrecord.h"
#include "common/print/engine/otheritems.h"
#include "common/print/engine/printgridsource.h"
#include "common/print/preview/wprinter.h"
#include "platform/base/currency.h"
#include "platform/vcl/classes.h"

namespace common {

class TFormPageSet;

// Drawing options; stored as a word with the members as bits 0 to 8 in this order.
enum TOptionMember {
    FullPage,
    PrintGridFirstLine,
    PrintGridLine,
    ThickFrame,
    ThinFrame,
    TavoMark,
    BlackColorFont,
    HideTitle,
    fullwidth
};
using TOption = vcl::TSet<TOptionMember>;

using TBeforeWriteCell = std::function<void(vcl::TObject*, std::string& value, int col, int row,
                                            const std::string& caption)>;
using TBeforeSUM =
    std::function<void(vcl::TObject*, bool& sum, int col, int row, const std::string& caption)>;
using TBeforeWriteSUM =
    std::function<void(vcl::TObject*, int col, int pages, base::Currency& pageSum,
                       base::Currency& totalSum, bool isLastPage)>;

class TFormPrint : public vcl::TComponent {
public:
    static constexpr const char* DefaultScheme = "默认方案";

    explicit TFormPrint(vcl::TComponent* owner);
    ~TFormPrint() override;
    void BeforeDestruction() override;

    // ---- Published properties -------------------------------------------------------
    TOtherItems& OtherItems() { return otherItems_; }
    TColumnItems& ColumnItems() { return columnItems_; }
    // The columns printed on the current column page.
    TColumnItems& PageColumns() { return pageColumns_; }
    // The grid component bound, and what the engine reads of it.
    vcl::TComponent* Grid() const { return gridComponent_; }
    TPrintGridSource* GridSource() const { return grid_; }
    // Binds a grid of a kind the engine reads (a typed or a plain string grid); with
    // AutoPosition the column items are built from it.
    void SetGrid(vcl::TComponent* grid);
    // Binds a grid source of the caller's.
    void SetGridSource(TPrintGridSource* grid);
    int GridLeft = 0;
    int GridTop = 0;
    int HelpContext = 0;
    vcl::TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(vcl::TPrinterOrientation orientation);
    vcl::TPen& Pen() { return pen_; }
    TWPage& Page() { return printer_->Page(); }
    const TWPage& Page() const { return printer_->Page(); }
    vcl::TFont& Font() { return font_; }
    int WordOffsetX = 3;
    int WordOffsetY = 3;
    TOption Option{PrintGridFirstLine, PrintGridLine, ThickFrame, ThinFrame, TavoMark};
    int OffsetLeft = 0;
    int OffsetTop = 0;
    TPrinterSet PrinterSettings;
    int PrintRowCount = 0;
    bool PrintIfEmpty = false;
    std::string ReportTitle;
    bool SnapToGrid = false;
    bool ShowProgress = false;
    bool AutoPosition = true;
    int Zoom = 0;
    int FixedCols = 0;
    std::string UserMarkPic;
    std::string UserMarkDesc;
    bool HideTDMark = true;
    bool ShowZero = false;
    int Label2Edit = 3;
    int SumRowCountTop = 0;
    int SumRowCountBottom = 0;
    bool PrintSum = false;
    int ExclusionRecord = 0;
    bool PrintTotalPage = true;
    int StartPage = 1;

    // ---- Run settings kept in the settings record ------------------------------------
    // Tenths of a millimetre; below 2 means automatic (-1 at first).
    int FirstHeaderHeight = -1;
    int SecondHeaderHeight = -1;
    int RowSpacing = -1;
    int RowsPerPage = -1;
    // The grid's left and top edge in tenths of a millimetre as last shown in the set-up
    // dialog; below 1 until then.
    int CachedGridLeft = 0;
    int CachedGridTop = 0;
    std::string SchemeName;
    bool OverlayChosen = false;
    std::string OverlayFormat;
    // The set-up dialog was just confirmed: the next run does not reload the scheme.
    bool SetupConfirmed = false;

    // ---- Events -----------------------------------------------------------------------
    std::function<void(vcl::TObject*, vcl::TStrings&)> OnGetTDFormat;
    std::function<void(vcl::TObject*, const std::string&)> OnConfigClick;
    TBeforeWriteCell BeforeWriteCell;
    TBeforeWriteCell BeforeWriteSumTop;
    TBeforeWriteCell BeforeWriteSumBottom;
    vcl::TNotifyEvent OnNewPage;
    TBeforeSUM BeforeSUM;
    std::function<void(vcl::TObject*, const vcl::TRect& rectGrid, int pageNum)> BeforePrintPage;
    TBeforeWriteSUM BforePageSUM;

    // ---- Operations a report form calls -----------------------------------------------
    void Preview();
    void Print();
    bool PrintSetup();
    void PreparePrint() {}
    int PageCount();
    bool HasDataToPrint() const;
    TWPrinter& Printer() { return *printer_; }

    // ---- The run ------------------------------------------------------------------------
    void RunReport();
    int ComputePrintRowCount();
    int NextColumnPage(int start);
    int DataRowCount() const;
    std::string GetCellText(const std::string& caption, int row, const std::string& key);
    std::string FormatCell(const std::string& text, int column) const;
    void EnsureDataRow();
    // Data rows a page holds.
    int DataRowsPerPage() const;
    bool TwoLevelHeader() const;
    void BuildColumnsFromGrid();
    void DrawPage(int startRow, int columnPage, int rowPage);
    void ReplacePageSumFunctions(std::string& text) const;
    static std::string AmountInCapitals(const std::string& amount);
    const std::vector<base::Currency>& PageSums() const { return pageSums_; }
    const std::vector<base::Currency>& RunningTotals() const { return totals_; }

    // ---- Settings record and schemes ---------------------------------------------------
    void Loaded();
    const std::string& SettingsFileName() const { return settingsFileName_; }
    TGridPrintRecord& SettingsRecord() { return record_; }
    void SchemeUnitsToScreen();
    // Applies SchemeCopy: items, bottom sum rows and AutoPosition; the units of a named
    // scheme are converted to screen pixels.
    void ApplyScheme(bool named);
    // The set-up dialog's scheme box changed.
    void SchemeChange(TFormPageSet& dialog);

    // The grid's width on paper in screen units, for the placement of free texts.
    int GroupHeaderWidth(int pageColumn) const;

protected:
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    friend class TOtherItem;
    friend class TFormPageSet;
    int ColumnWidthOnPaper(const TColumnItem& item) const;
    int RowHeight() const;
    int PrintableWidth() const;
    int PrintableHeight() const;
    std::string SumText(int row, int pageColumn, bool grandTotal, bool top, int rowInBand,
                        bool lastRowPage);
    void DrawHeader(int gridLeft, int gridTop);
    // The inner lines: under the header rows (under column groups only for the first of two)
    // and between the rows; between the columns, below a shared group caption.
    void DrawGridLines(const vcl::TRect& grid, int frameRows);
    void DrawFreeTexts(const vcl::TRect& grid, int columnPage, int rowPage);
    void DrawFooter(const vcl::TRect& grid);
    void PlaceItemsByGrid(const vcl::TRect& grid);
    void ApplyFont(const vcl::TFont& font);
    int ShownGridLeft() const;
    int ShownGridTop() const;
    void FillSetupDialog(TFormPageSet& dialog, int pages);
    void TakeSetupDialog(TFormPageSet& dialog);
    void ReadRecord();
    void WriteRecord();

    std::unique_ptr<TWPrinter> printer_;
    TOtherItems otherItems_;
    TColumnItems columnItems_;
    TColumnItems pageColumns_;
    TPrintGridSource* grid_ = nullptr;
    vcl::TComponent* gridComponent_ = nullptr;
    std::unique_ptr<TPrintGridSource> ownSource_;
    vcl::TPrinterOrientation orientation_ = vcl::poPortrait;
    vcl::TPen pen_;
    vcl::TFont font_;

    std::vector<base::Currency> pageSums_;
    std::vector<base::Currency> totals_;
    bool moreColumnPages_ = false;
    int totalPages_ = 0;
    vcl::TRect gridArea_;
    std::unique_ptr<vcl::TBitmap> mark_;
    bool markLoaded_ = false;

    std::string settingsFileName_;
    TGridPrintRecord record_;
};

}  // namespace common
