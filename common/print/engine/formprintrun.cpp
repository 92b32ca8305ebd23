// The run of the grid print engine: rows per page, column pages, the page range, the cells
// read from the grid with their sums, and their formatting.

#include <algorithm>
#include <cmath>

#include "common/print/engine/formprint.h"
#include "common/print/engine/printscheme.h"
#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace common {

// One column's step across the page: width and both text margins in dots, plus one grid line.
// Header and cells move by it, so they stay in line.
int TFormPrint::ColumnWidthOnPaper(const TColumnItem& item) const {
    return printer_->ScreenToDeviceX(item.Width + 2 * WordOffsetX) + pen_.Width();
}

int TFormPrint::PrintableWidth() const {
    return printer_->PhysicalWidth() -
           printer_->MmToDeviceX((Page().LeftMargin + Page().RightMargin) / 10.0);
}

int TFormPrint::PrintableHeight() const {
    return printer_->PhysicalHeight() -
           printer_->MmToDeviceY((Page().TopMargin + Page().BottomMargin) / 10.0);
}

// Looks at all columns rather than those of the current sheet, so header height and rows per page
// are the same on every column page.
bool TFormPrint::TwoLevelHeader() const {
    for (int i = 0; i < columnItems_.Count(); ++i) {
        const std::string& c = columnItems_.Items(i).Caption;
        if (c.find('.') != std::string::npos || c.find(';') != std::string::npos) return true;
    }
    return false;
}

int TFormPrint::DataRowsPerPage() const {
    return PrintRowCount - 1 - SumRowCountTop - SumRowCountBottom - (TwoLevelHeader() ? 1 : 0);
}

// With less than one data row RunReport would not advance and PageCount could divide by zero. If
// the settings leave -2 rows, PrintRowCount grows by 3 and one row remains.
void TFormPrint::EnsureDataRow() {
    const int r = DataRowsPerPage();
    if (r < 1) PrintRowCount += 1 - r;
}

int TFormPrint::ComputePrintRowCount() {
    if (AutoPosition) {
        BuildColumnsFromGrid();
        if (grid_) {
            const int h =
                RowSpacing >= 2
                    ? printer_->MmToDeviceY(RowSpacing / 10.0)
                    : printer_->ScreenToDeviceY(std::abs(font_.Height()) + 2 * WordOffsetY) +
                          pen_.Width();
            // A RowsPerPage of 2 or more is taken as it stands. Otherwise the height left below
            // GridTop is divided by the row height and one row is held back: 6000 dots at 150 per
            // row give 39.
            PrintRowCount =
                RowsPerPage >= 2
                    ? RowsPerPage
                    : (PrintableHeight() - pen_.Width() - printer_->ScreenToDeviceY(GridTop)) /
                              std::max(1, h) -
                          1;
        }
    }
    EnsureDataRow();
    return PrintRowCount;
}

int TFormPrint::DataRowCount() const {
    if (!grid_) return 0;
    return std::max(0, grid_->DataRowCount() - ExclusionRecord);
}

int TFormPrint::PageCount() {
    if (grid_) grid_->FetchAllRecords();
    ComputePrintRowCount();
    const int r = DataRowsPerPage();
    const int n = DataRowCount();
    // Rounds up, so 25 rows at 10 per page make 3; no rows still count as one page. Counting the
    // column pages refills pageColumns_, so NextColumnPage has to run again before drawing.
    const int rowPages = n <= r ? 1 : (n + r - 1) / r;
    int columnPages = 0;
    for (int a = 0; a < columnItems_.Count() || columnPages == 0;) {
        a = NextColumnPage(a);
        ++columnPages;
    }
    return rowPages * columnPages;
}

// Fills pageColumns_ with the columns of one sheet and returns the index at which the next sheet
// starts; a result at or beyond the column count means there is none. The first FixedCols columns
// are repeated on later sheets.
int TFormPrint::NextColumnPage(int start) {
    pageColumns_.Clear();
    int used = 0;
    const int count = columnItems_.Count();
    const int printable = PrintableWidth();
    if (start >= FixedCols)
        for (int i = 0; i < FixedCols && i < count; ++i) {
            pageColumns_.Add().Assign(columnItems_.Items(i));
            used += ColumnWidthOnPaper(columnItems_.Items(i));
        }
    int end = start;
    for (; end < count; ++end) {
        if (columnItems_.Items(end).Print) used += ColumnWidthOnPaper(columnItems_.Items(end));
        if (used + 20 >= printable) break;
    }
    // A column wider than the page still gets a sheet; without this step the callers' loops would
    // never end.
    if (end == start) end = start + 1;
    for (int i = start; i < end && i < count; ++i)
        if (columnItems_.Items(i).Print) pageColumns_.Add().Assign(columnItems_.Items(i));
    if (Option.Contains(fullwidth) && pageColumns_.Count() > 0) {
        int t = 0;
        for (int i = 0; i + 1 < pageColumns_.Count(); ++i)
            t += printer_->ScreenToDeviceX(pageColumns_.Items(i).Width + 2 * WordOffsetX);
        TColumnItem& last = pageColumns_.Items(pageColumns_.Count() - 1);
        // Stretches the last column over the free width, turned from dots into screen pixels: 1280
        // dots at 600 dpi and 96 pixels per inch give 204. The width in columnItems_ stays as it
        // was.
        last.Width = vcl::ScreenPixelsPerInch * (printable - t - 20) / printer_->ResolutionX();
    }
    return end;
}

// Reads, sums and formats one data cell. Sums are taken before FormatCell rounds the text. A
// column that is not found has q = -1 and adds nothing, nor does a call outside a run, when
// pageSums_ is empty.
std::string TFormPrint::GetCellText(const std::string& caption, int row, const std::string& key) {
    int q = -1;
    for (int i = 0; i < columnItems_.Count(); ++i)
        if (columnItems_.Items(i).Key == key && columnItems_.Items(i).Caption == caption) {
            q = i;
            break;
        }
    std::string text;
    if (q >= 0 && grid_) {
        const TColumnItem& item = columnItems_.Items(q);
        text =
            item.DataType == fpOrder ? base::IntToStr(row) : grid_->CellText(item.GridColumn, row);
    }
    if (BeforeWriteCell) BeforeWriteCell(this, text, q, row, caption);
    if (q >= 0 && q < static_cast<int>(pageSums_.size())) {
        bool sum = true;
        if (BeforeSUM) BeforeSUM(this, sum, q, row, caption);
        const TColumnItem& item = columnItems_.Items(q);
        if (sum) {
            base::Currency add;
            if (item.FootValueType == vtSum &&
                (item.DataType == fpDecimal || item.DataType == fpCurrency)) {
                // A currency column's text carries thousands separators.
                std::string number(base::Trim(text));
                number.erase(std::remove(number.begin(), number.end(), ','), number.end());
                double value = 0;
                // "1,234.50" has become "1234.50" by now; a text that is no number leaves the sums
                // as they are.
                if (base::TryStrToFloat(number, value)) add = base::Currency(value);
            } else if (item.FootValueType == vtCount) {
                add = base::Currency(1);
            }
            pageSums_[static_cast<std::size_t>(q)] += add;
            totals_[static_cast<std::size_t>(q)] += add;
        }
    }
    return FormatCell(text, q);
}

// fpDecimal prints 1234.5 as "1234.50", fpCurrency as "1,234.50"; a negative DataDec means two
// decimals. Blank text, other types and unknown columns come back unchanged, and zero turns blank
// unless ShowZero is set.
std::string TFormPrint::FormatCell(const std::string& text, int column) const {
    if (column < 0 || column >= columnItems_.Count() || base::Trim(text).empty()) return text;
    const TColumnItem& item = columnItems_.Items(column);
    if (item.DataType != fpDecimal && item.DataType != fpCurrency) return text;
    const double value = base::StrToFloat(base::Trim(text));
    if (std::fabs(value) < 1e-8 && !ShowZero) return {};
    const int decimals = item.DataDec < 0 ? 2 : item.DataDec;
    return base::FloatToStrF(value, item.DataType == fpDecimal ? base::ffFixed : base::ffNumber, 18,
                             decimals);
}

void TFormPrint::RunReport() {
    EnsureDataRow();
    if (!SchemeName.empty() && !SetupConfirmed && SchemeName != DefaultScheme) {
        SchemeTarget() = this;
        if (LoadPrintScheme(SchemeName)) ApplyScheme(true);
    }
    SetupConfirmed = false;
    printer_->SetOrientation(orientation_);
    printer_->SetReportTitle(base::Trim(ReportTitle).empty() ? "Tavo Software" : ReportTitle);
    printer_->PrinterSettings() = PrinterSettings;
    // The range is cleared in the printer's settings because the loop below picks the pages
    // itself.
    printer_->PrinterSettings().FirstPage = 0;
    printer_->PrinterSettings().LastPage = 0;
    const std::string savedDateFormat = base::ShortDateFormat;
    base::ShortDateFormat = "yyyy-mm-dd";
    if (AutoPosition) BuildColumnsFromGrid();

    moreColumnPages_ = false;
    const int secondColumnPage = NextColumnPage(0);
    gridArea_ = grid_ ? grid_->BoundsOnForm() : vcl::TRect{};
    // PlaceItemsByGrid measures from gridArea_, so empty space right of the columns is cut off:
    // left 10 and three columns of 100 on one sheet give 313.
    int right = gridArea_.Left;
    for (int i = 0; i < secondColumnPage && i < columnItems_.Count(); ++i)
        right += columnItems_.Items(i).Width + 1;
    if (secondColumnPage < columnItems_.Count() && gridArea_.Right > right) right = gridArea_.Right;
    int all = gridArea_.Left + (columnItems_.Count() + 1) * pen_.Width();
    for (int i = 0; i < columnItems_.Count(); ++i) all += columnItems_.Items(i).Width;
    if (all < right) right = all;
    gridArea_.Right = right;

    markLoaded_ = false;
    // The guard below does not exist yet, so the date format is put back by hand.
    if (!printer_->BeginDoc()) {
        base::ShortDateFormat = savedDateFormat;
        return;
    }
    const int savedExclusion = ExclusionRecord;
    // Whatever happens, the job is closed and the run's state put back.
    struct RunEnd {
        TFormPrint& e;
        int exclusion;
        std::string dateFormat;
        ~RunEnd() {
            if (e.grid_) e.grid_->EndRun();
            e.pageSums_.clear();
            e.totals_.clear();
            e.printer_->EndDoc();
            e.mark_.reset();
            e.ExclusionRecord = exclusion;
            base::ShortDateFormat = dateFormat;
        }
    } runEnd{*this, savedExclusion, savedDateFormat};
    if (grid_) grid_->BeginRun();
    if (grid_ && grid_->FilteredByText()) ExclusionRecord = 0;
    const int n = DataRowCount();
    // PageCount may rebuild the columns and change PrintRowCount, so the sums are sized and
    // rowsPerPage is read after it.
    totalPages_ = PageCount();
    const int first = PrinterSettings.FirstPage > 0 ? PrinterSettings.FirstPage : 1;
    const int last = PrinterSettings.LastPage > 0 ? PrinterSettings.LastPage : totalPages_;
    pageSums_.assign(static_cast<std::size_t>(columnItems_.Count()), base::Currency());
    totals_.assign(static_cast<std::size_t>(columnItems_.Count()), base::Currency());
    const int rowsPerPage = DataRowsPerPage();
    int printed = 0, ordinal = 0;
    // Sheets run across the columns first, then down the rows. NextColumnPage is called for sheets
    // outside the range as well, because it finds where the following one starts; ordinal counts
    // them too, printed does not.
    for (int v = 1, r = 0; v <= n; v += rowsPerPage) {
        ++r;
        int a = 0;
        int c = 0;
        do {
            ++c;
            ++ordinal;
            a = NextColumnPage(a);
            if (c == 1) moreColumnPages_ = a < columnItems_.Count();
            if (ordinal >= first && ordinal <= last) {
                if (++printed > 1) printer_->NewPage();
                if (OnNewPage) OnNewPage(this);
                // Page sums start afresh on each sheet drawn, while totals_ runs on for the grand
                // total.
                std::fill(pageSums_.begin(), pageSums_.end(), base::Currency());
                DrawPage(v, c, r);
            }
        } while (a < columnItems_.Count());
    }
}

}  // namespace common
