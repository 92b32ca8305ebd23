// The drawing of one page of the grid print engine: frame and lines, the one- or two-level
// header, the rows with their sum rows, the free texts, the footer line and the mark.

#include <cmath>
#include <filesystem>

#include "common/print/engine/formprint.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

namespace {

// Returns the caption up to and including its first dot, so "Sales.Qty" gives "Sales.". Without a
// dot, or with one in first place, the result is empty, which callers read as "no group".
std::string GroupPrefix(const std::string& caption) {
    const std::size_t dot = caption.find('.');
    return dot == std::string::npos || dot == 0 ? std::string() : caption.substr(0, dot + 1);
}

// The maker's mark: a small framed "T" drawn once per run.
std::unique_ptr<vcl::TBitmap> MakerMark() {
    auto mark = std::make_unique<vcl::TBitmap>(48, 25);
    vcl::TCanvas& c = mark->Canvas();
    c.Brush().SetColor(vcl::clWhite);
    c.FillRect(vcl::Rect(0, 0, 48, 25));
    c.Pen().SetColor(vcl::clNavy);
    c.Pen().SetWidth(2);
    c.Brush().SetStyle(vcl::bsClear);
    c.RoundRect(1, 1, 47, 24, 8, 8);
    c.Brush().SetColor(vcl::clNavy);
    c.FillRect(vcl::Rect(12, 6, 36, 10));
    c.FillRect(vcl::Rect(22, 6, 26, 20));
    mark->SetTransparent(true);
    return mark;
}

// A figure as a cell prints it: digits with their sign, separators and percent sign.
bool IsFigure(const std::string& text) {
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != ',' && c != '.' && c != '-' && c != '+' && c != '%' && c != ' ')
            return false;
    }
    return digit;
}

}  // namespace

// RowSpacing counts tenths of a millimetre, so 60 means 6 mm. Below 1 the height follows the font:
// its size without the sign (VCL stores character heights as negative numbers), a margin above and
// below, and one pen width for the grid line.
int TFormPrint::RowHeight() const {
    return RowSpacing >= 1 ? printer_->MmToDeviceY(RowSpacing / 10.0)
                           : printer_->ScreenToDeviceY(std::abs(font_.Height()) + 2 * WordOffsetY) +
                                 pen_.Width();
}

// The size is set again after the resolution because a VCL font derives its height in dots from
// both: 9 points at 600 dpi become 75 dots. Call this before measuring text, as widths depend on
// the current font.
void TFormPrint::ApplyFont(const vcl::TFont& font) {
    vcl::TFont& f = printer_->Font();
    f.Assign(font);
    f.SetPixelsPerInch(printer_->ResolutionY());
    f.SetSize(font.Size());
    if (Option.Contains(BlackColorFont)) f.SetColor(vcl::clBlack);
}

// Width, in screen units, of the upper header cell that begins at this page column. It is 0 for a
// column without a group and for one whose left neighbour shares its prefix, so DrawHeader writes
// a group's name once.
int TFormPrint::GroupHeaderWidth(int pageColumn) const {
    const std::string prefix = GroupPrefix(pageColumns_.Items(pageColumn).Caption);
    if (prefix.empty()) return 0;
    if (pageColumn > 0 && GroupPrefix(pageColumns_.Items(pageColumn - 1).Caption) == prefix)
        return 0;
    int width = 0;
    for (int i = pageColumn;
         i < pageColumns_.Count() && GroupPrefix(pageColumns_.Items(i).Caption) == prefix; ++i)
        width += pageColumns_.Items(i).Width + 2 * WordOffsetX + pen_.Width();
    // The last column's line and margins come off again. With widths 50 and 70, WordOffsetX 2 and
    // a pen of 1, the loop gives 55 + 75 = 130 and the result is 125.
    return width - pen_.Width() - 2 * WordOffsetX;
}

// The heights of both levels follow the same rule in DrawPage and DrawGridLines. A change here has
// to be made there too, or captions, lines and rows drift apart.
void TFormPrint::DrawHeader(int gridLeft, int gridTop) {
    const bool twoLevel = TwoLevelHeader();
    const int rowHeight = RowHeight();
    const int first =
        FirstHeaderHeight >= 2 ? printer_->MmToDeviceY(FirstHeaderHeight / 10.0) : rowHeight;
    const int second =
        SecondHeaderHeight >= 2 ? printer_->MmToDeviceY(SecondHeaderHeight / 10.0) : rowHeight;
    const int header = first + (twoLevel ? second : 0);
    const unsigned flags = vcl::DT_WORDBREAK | vcl::DT_CENTER | vcl::DT_NOPREFIX;
    auto cell = [&](const std::string& text, int left, int top, int right, int bottom) {
        printer_->DrawText(text,
                           vcl::Rect(left + printer_->ScreenToDeviceX(WordOffsetX),
                                     top + printer_->ScreenToDeviceY(WordOffsetY), right, bottom),
                           flags);
    };
    int x = gridLeft;
    for (int i = 0; i < pageColumns_.Count(); ++i) {
        const TColumnItem& item = pageColumns_.Items(i);
        ApplyFont(item.CaptionFont);
        const int w = ColumnWidthOnPaper(item);
        const std::string& caption = item.Caption;
        const std::size_t dot = caption.find('.'), semi = caption.find(';');
        if (!twoLevel) {
            cell(caption, x, gridTop, x + w, gridTop + first);
        } else if (dot != std::string::npos) {
            // For "Sales.Qty" the upper cell gets "Sales" across the whole group and the lower one
            // "Qty". A width of 0 means an earlier column has written the name, or the caption
            // starts with a dot and has none.
            if (const int group = GroupHeaderWidth(i); group > 0)
                cell(caption.substr(0, dot), x, gridTop, x + printer_->ScreenToDeviceX(group),
                     gridTop + first);
            cell(caption.substr(dot + 1), x, gridTop + first, x + w, gridTop + header);
        } else if (semi != std::string::npos) {
            cell(caption.substr(0, semi), x, gridTop, x + w, gridTop + first);
            cell(caption.substr(semi + 1), x, gridTop + first, x + w, gridTop + header);
        } else {
            cell(caption, x, gridTop, x + w, gridTop + header);
        }
        x += w;
    }
}

// Text of one cell in a sum row. The caption is looked up in columnItems_ to find the index k
// under which the sums are kept; with equal captions the first match wins, without a match the
// cell stays empty. RunReport must have sized pageSums_ and totals_ before, since they are indexed
// without a check.
std::string TFormPrint::SumText(int, int pageColumn, bool grandTotal, bool top, int rowInBand,
                                bool lastRowPage) {
    const std::string& caption = pageColumns_.Items(pageColumn).Caption;
    int k = -1;
    for (int i = 0; i < columnItems_.Count(); ++i)
        if (columnItems_.Items(i).Caption == caption) {
            k = i;
            break;
        }
    if (k < 0) return {};
    const TColumnItem& item = columnItems_.Items(k);
    std::string text;
    switch (item.FootValueType) {
        case vtSum:
        case vtCount: {
            base::Currency& pageSum = pageSums_[static_cast<std::size_t>(k)];
            base::Currency& total = totals_[static_cast<std::size_t>(k)];
            if (BforePageSUM)
                BforePageSUM(this, k, printer_->PageNumber() + StartPage - 1, pageSum, total,
                             lastRowPage);
            text = base::CurrToStr(grandTotal ? total : pageSum);
            break;
        }
        case vtStaticText:
            text = grandTotal ? "总计" : item.FootText;
            break;
        default:
            break;
    }
    text = FormatCell(text, k);
    const TBeforeWriteCell& handler = top ? BeforeWriteSumTop : BeforeWriteSumBottom;
    if (handler) handler(this, text, k, rowInBand, caption);
    return text;
}

// Gives texts that belong to form controls the same place relative to the printed grid as they
// have beside the grid on the form. DrawPage repeats this for each row page when AutoPosition is
// set, since the last frame can be shorter and texts below it must follow. Items without a control
// keep their position.
void TFormPrint::PlaceItemsByGrid(const vcl::TRect& grid) {
    for (int i = 0; i < otherItems_.Count(); ++i) {
        TOtherItem& item = otherItems_.Items(i);
        auto* control = dynamic_cast<vcl::TControl*>(item.Component());
        if (!control) continue;
        int left = 0, top = 0;
        // Left and Top are relative to the parent, so they are summed up to the form, which itself
        // is left out. The sum can then be compared with gridArea_.
        for (vcl::TControl* c = control; c && !dynamic_cast<vcl::TCustomForm*>(c);
             c = c->Parent()) {
            left += c->Left();
            top += c->Top();
        }
        int x, y;
        // A control outside the grid keeps its distance to the nearer edge; one within it is
        // measured from the left. With gridArea_ from 10 to 310, a control at 330 lands 20 screen
        // pixels right of the printed grid. The vertical rule is the same.
        if (left < gridArea_.Left)
            x = grid.Left - printer_->ScreenToDeviceX(gridArea_.Left - left);
        else if (left > gridArea_.Right)
            x = grid.Right + printer_->ScreenToDeviceX(left - gridArea_.Right);
        else
            x = grid.Left + printer_->ScreenToDeviceX(left - gridArea_.Left);
        if (top < gridArea_.Top)
            y = grid.Top - printer_->ScreenToDeviceY(gridArea_.Top - top);
        else if (top > gridArea_.Bottom)
            y = grid.Bottom + printer_->ScreenToDeviceY(top - gridArea_.Bottom);
        else
            y = grid.Top + printer_->ScreenToDeviceY(top - gridArea_.Top);
        // Back to screen units, because DrawFreeTexts and DrawFooter scale the position again.
        // Converting ten pixels instead of one loses less to whole dots: if they make 62 dots, x =
        // 620 becomes 100.
        item.Left = static_cast<int>(std::lround(double(x) / printer_->ScreenToDeviceX(10) * 10));
        item.Top = static_cast<int>(std::lround(double(y) / printer_->ScreenToDeviceY(10) * 10));
    }
}

void TFormPrint::DrawFreeTexts(const vcl::TRect& grid, int columnPage, int rowPage) {
    for (int i = 0; i < otherItems_.Count(); ++i) {
        const TOtherItem& item = otherItems_.Items(i);
        if (!item.Print || item.DataType > ptPageNumber) continue;
        auto* control = dynamic_cast<vcl::TControl*>(item.Component());
        if (control && !control->Visible()) continue;
        ApplyFont(item.Font);
        const int x = printer_->ScreenToDeviceX(item.Left);
        const int y = printer_->ScreenToDeviceY(item.Top);
        if (item.DataType == ptPageNumber) {
            std::string text = "第 ";
            // With several column pages the number has two parts, so the second sheet across of
            // row page 3 reads "3-2" when StartPage is 1. Otherwise the printer's page number is
            // used, shifted by StartPage.
            text += moreColumnPages_
                        ? base::IntToStr(rowPage + StartPage - 1) + "-" + base::IntToStr(columnPage)
                        : base::IntToStr(printer_->PageNumber() + StartPage - 1);
            text += PrintTotalPage ? " 页 共 " + base::IntToStr(totalPages_) + "页" : " 页";
            // A position of 0, 0 means "not placed": the number is then centred on the page, 4 mm
            // below the print area.
            if (item.Left != 0 || item.Top != 0)
                printer_->TextOut(x, y, text);
            else
                printer_->TextOutCenter(printer_->WidthPermille(500),
                                        printer_->GetPrintArea().Bottom + printer_->MmToDeviceY(4),
                                        text);
            continue;
        }
        std::string text = item.Text;
        if (item.Component())
            text = ControlText(item.Component());
        else
            ReplacePageSumFunctions(text);
        const int lowered = item.Component() && !dynamic_cast<vcl::TLabel*>(item.Component())
                                ? y + printer_->ScreenToDeviceY(Label2Edit)
                                : y;
        if (item.DataType == ptTitle) {
            const int width = printer_->TextWidth(text);
            // The title is centred over the grid and ignores item.Left. The two lines below it, at
            // 1 and 1.5 mm, reuse the measured width.
            const int tx = grid.Left + (grid.Right - grid.Left) / 2 - width / 2;
            printer_->TextOut(tx, lowered, text);
            const int base = lowered + printer_->TextHeight();
            for (double gap : {1.0, 1.5}) {
                printer_->MoveTo(tx, base + printer_->MmToDeviceY(gap));
                printer_->LineTo(tx + width, base + printer_->MmToDeviceY(gap));
            }
        } else if (auto* memo = dynamic_cast<vcl::TMemo*>(item.Component())) {
            printer_->DrawText(text,
                               vcl::Rect(x, lowered, x + printer_->ScreenToDeviceX(memo->Width()),
                                         lowered + printer_->ScreenToDeviceY(memo->Height())),
                               vcl::DT_WORDBREAK);
        } else {
            printer_->TextOut(x, lowered, text);
        }
    }
}

// Writes the footer texts from left to right with x as a running position, then the mark. The
// outer loop over the kinds fixes their order on paper, whatever the order in otherItems_.
void TFormPrint::DrawFooter(const vcl::TRect& grid) {
    int x = grid.Left, y = grid.Bottom + printer_->MmToDeviceY(4);
    for (TPDataType kind : {ptCompany, ptPrintMan, ptCheckMan, ptDate}) {
        for (int i = 0; i < otherItems_.Count(); ++i) {
            const TOtherItem& item = otherItems_.Items(i);
            if (item.DataType != kind && !(kind == ptDate && item.DataType == ptDateTime)) continue;
            ApplyFont(item.Font);
            std::string text = item.Text;
            // Date and time are appended to the item's own text. They follow
            // base::ShortDateFormat, which RunReport sets to "yyyy-mm-dd" for the run.
            if (item.DataType == ptDate) text += base::DateToStr(base::Date());
            if (item.DataType == ptDateTime) text += base::FormatDateTime("c", base::Now());
            if (item.Left != 0 || item.Top != 0) {
                x = printer_->ScreenToDeviceX(item.Left);
                y = printer_->ScreenToDeviceY(item.Top);
            }
            printer_->TextOut(x, y, text);
            x += printer_->TextWidth(text) + printer_->MmToDeviceX(5);
        }
    }

    const std::string text = Option.Contains(TavoMark) ? "Tavo软件" : UserMarkDesc;
    if (!markLoaded_) {
        // Set before loading, so a picture that is missing or unreadable is not tried again on the
        // next page. RunReport clears the flag for a new run.
        markLoaded_ = true;
        mark_.reset();
        if (Option.Contains(TavoMark)) {
            mark_ = MakerMark();
        } else if (!UserMarkPic.empty() && std::filesystem::exists(UserMarkPic)) {
            try {
                auto picture = std::make_unique<vcl::TBitmap>();
                picture->LoadFromFile(UserMarkPic);
                picture->SetTransparent(true);
                mark_ = std::move(picture);
            } catch (const base::Exception&) {
                // A picture that cannot be read leaves the mark without one.
            }
        }
    }
    vcl::TFont markFont;
    markFont.SetName("宋体");
    markFont.SetSize(6);
    ApplyFont(markFont);
    vcl::TRect box = vcl::Rect(grid.Right - printer_->MmToDeviceX(6),
                               grid.Bottom + printer_->MmToDeviceY(4), grid.Right, 0);
    box.Bottom = box.Top + printer_->MmToDeviceY(3.18);
    // The picture sits under the last 6 mm of the grid. If the footer texts reach into that space,
    // the box moves to where they end and keeps its width.
    if (box.Left < x) {
        box.Left = x;
        box.Right = x + printer_->MmToDeviceX(6);
    }
    if (mark_) printer_->StretchDraw(box, *mark_);
    printer_->TextOut(box.Right, box.Bottom - printer_->TextHeight(), text);
}

// Draws the lines inside the frame; the outline is left to DrawPage. With frameRows 10 and a
// one-level header there are 10 horizontal lines, the first under the header and the last above
// the tenth row. A two-level header adds one between its levels.
void TFormPrint::DrawGridLines(const vcl::TRect& grid, int frameRows) {
    const int pen = pen_.Width();
    const bool twoLevel = TwoLevelHeader();
    const int rowHeight = RowHeight();
    const int first =
        FirstHeaderHeight >= 2 ? printer_->MmToDeviceY(FirstHeaderHeight / 10.0) : rowHeight;
    const int second =
        SecondHeaderHeight >= 2 ? printer_->MmToDeviceY(SecondHeaderHeight / 10.0) : rowHeight;
    const int columns = pageColumns_.Count();
    const int headerRows = twoLevel ? 2 : 1;
    // A full page's frame rows are all the rows below the header.
    const int lines = frameRows + headerRows - 1;
    int ly = grid.Top + first;
    for (int n = 0; n < lines; ++n) {
        // The border between the header levels is drawn only under groups of two or more adjacent
        // columns, so a plain caption keeps the full height.
        if (n == 0 && twoLevel) {
            int x = grid.Left;
            for (int c = 0; c < columns;) {
                const std::string prefix = GroupPrefix(pageColumns_.Items(c).Caption);
                int run = c + 1, width = ColumnWidthOnPaper(pageColumns_.Items(c));
                while (!prefix.empty() && run < columns &&
                       GroupPrefix(pageColumns_.Items(run).Caption) == prefix)
                    width += ColumnWidthOnPaper(pageColumns_.Items(run++));
                if (!prefix.empty() && run - c > 1) {
                    printer_->MoveTo(x, ly);
                    printer_->LineTo(x + width, ly);
                }
                x += width;
                c = run;
            }
            ly += second;
            continue;
        }
        printer_->MoveTo(grid.Left, ly);
        printer_->LineTo(grid.Right, ly);
        ly += rowHeight;
    }
    int x = grid.Left;
    for (int c = 0; c + 1 < columns; ++c) {
        x += printer_->ScreenToDeviceX(pageColumns_.Items(c).Width + 2 * WordOffsetX);
        const std::string prefix = GroupPrefix(pageColumns_.Items(c).Caption);
        // Inside a group the vertical line starts below the first level, or it would cut through
        // the group's name.
        const bool shared =
            twoLevel && !prefix.empty() && GroupPrefix(pageColumns_.Items(c + 1).Caption) == prefix;
        printer_->MoveTo(x, shared ? grid.Top + first : grid.Top);
        printer_->LineTo(x, grid.Bottom);
        x += pen;
    }
}

// Draws one sheet: v is its first data row, counted from 1, and its columns are those
// NextColumnPage has just put into pageColumns_. Reading the cells also adds up the sums, so
// calling it twice for a sheet would count its rows twice.
void TFormPrint::DrawPage(int v, int columnPage, int rowPage) {
    const int pen = pen_.Width();
    const bool twoLevel = TwoLevelHeader();
    const int rowHeight = RowHeight();
    const int first =
        FirstHeaderHeight >= 2 ? printer_->MmToDeviceY(FirstHeaderHeight / 10.0) : rowHeight;
    const int second =
        SecondHeaderHeight >= 2 ? printer_->MmToDeviceY(SecondHeaderHeight / 10.0) : rowHeight;
    const int header = first + (twoLevel ? second : 0);
    const int T = SumRowCountTop, B = SumRowCountBottom, P = PrintRowCount;
    const int N = DataRowCount();
    // C is the number of rows below the header, and R what remains for data without the sum rows.
    // R equals DataRowsPerPage, the step by which RunReport advances v.
    const int C = P - (twoLevel ? 2 : 1);
    const int R = C - T - B;
    // With N = 25, R = 10, T = 0, B = 1 and PrintSum set, the sheet from v = 21 holds the last 5
    // rows: D = 25 and E = 27, with the page sum in row 26 and the grand total in row 27. Without
    // FullPage the frame shrinks to 27 - 21 + 1 = 7 rows.
    const bool lastRowPage = N - v + 1 <= R;
    const int D = lastRowPage ? N : v + R - 1;
    const int E = D + B + (lastRowPage && PrintSum ? 1 : 0);
    const int frameRows = lastRowPage && !Option.Contains(FullPage) ? E - (v - T) + 1 : C;

    int widths = 0;
    for (int i = 0; i < pageColumns_.Count(); ++i) widths += pageColumns_.Items(i).Width;
    const int columns = pageColumns_.Count();
    vcl::TRect grid;
    grid.Left = printer_->ScreenToDeviceX(GridLeft);
    grid.Top = printer_->ScreenToDeviceY(GridTop);
    grid.Right = grid.Left + printer_->ScreenToDeviceX(widths + columns * 2 * WordOffsetX) +
                 (columns + 1) * pen;
    grid.Bottom = grid.Top + pen + frameRows * rowHeight + header;
    if (columnPage == 1 && AutoPosition) PlaceItemsByGrid(grid);

    {
        vcl::TFont font;
        vcl::TPen savedPen;
        // Font and pen are copied and put back around BeforePrintPage, so what the handler sets
        // for its own drawing does not carry over to the page.
        font.Assign(printer_->Font());
        savedPen.Assign(printer_->Pen());
        if (BeforePrintPage) BeforePrintPage(this, grid, printer_->PageNumber() + StartPage - 1);
        printer_->Font().Assign(font);
        printer_->Pen().Assign(savedPen);
    }

    vcl::TPen& out = printer_->Pen();
    // Both options together give a double frame: this thick one 1 mm outside the grid, and the
    // thin one drawn further down on the grid's edge.
    if (Option.Contains(ThickFrame) && Option.Contains(ThinFrame)) {
        out.Assign(pen_);
        out.SetWidth(std::max(pen, printer_->MmToDeviceY(0.4)));
        printer_->SetTransparentBk();
        printer_->Rectangle(
            grid.Left - printer_->MmToDeviceX(1), grid.Top - printer_->MmToDeviceY(1),
            grid.Right + printer_->MmToDeviceX(1), grid.Bottom + printer_->MmToDeviceY(1));
        printer_->RestoreBkMode();
    }
    out.Assign(pen_);
    out.SetWidth(std::max(pen, printer_->MmToDeviceY(0.15)));
    printer_->SetTransparentBk();

    // HideTitle drops the captions but not their space: the rows still start below the header
    // height.
    if (!Option.Contains(HideTitle)) DrawHeader(grid.Left, grid.Top);

    int y = grid.Top + header;
    // Rows v - T to v - 1 are the top sum rows, v to D the data, and D + 1 to E the bottom sum
    // rows. The order matters: GetCellText adds to pageSums_ and totals_ as it reads, and the
    // bottom rows print what has been gathered by then.
    for (int i = v - T; i <= E; ++i) {
        int x = grid.Left;
        for (int c = 0; c < columns; ++c) {
            const TColumnItem& item = pageColumns_.Items(c);
            const int w = ColumnWidthOnPaper(item);
            const vcl::TRect cell = vcl::Rect(x + pen, y + pen, x + w, y + rowHeight - pen);
            std::string text;
            if (i < v)
                text = SumText(i, c, false, true, i - (v - T), lastRowPage);
            else if (i <= D)
                text = GetCellText(item.Caption, i, item.Key);
            else
                text = SumText(i, c, lastRowPage && PrintSum && i == E, false, B - 1 - (E - i),
                               lastRowPage);
            // Needed for each cell, since the loop below may have left a smaller size from the
            // cell before.
            ApplyFont(item.Font);
            const int offset = printer_->ScreenToDeviceX(WordOffsetX);
            // A figure wider than its column prints smaller, whole, rather than cut.
            const int room = cell.Right - cell.Left - 2 * offset;
            // The size drops point by point until the figure fits, but not below 4; a figure still
            // too wide then prints at 4. Other texts keep their size.
            if (room > 0 && IsFigure(text))
                for (int size = item.Font.Size(); size > 4 && printer_->TextWidth(text) > room;
                     --size)
                    printer_->Font().SetSize(size - 1);
            int tx = cell.Left + offset;
            if (item.Alignment == paRight)
                tx = cell.Right - offset - printer_->TextWidth(text);
            else if (item.Alignment == paCenter)
                tx = cell.Left + (cell.Right - cell.Left - printer_->TextWidth(text)) / 2;
            printer_->TextRect(cell, tx, cell.Top + printer_->ScreenToDeviceY(WordOffsetY), text);
            x += w;
        }
        y += rowHeight;
    }

    auto outline = [&] {
        printer_->MoveTo(grid.Left, grid.Top);
        printer_->LineTo(grid.Right, grid.Top);
        printer_->LineTo(grid.Right, grid.Bottom);
        printer_->LineTo(grid.Left, grid.Bottom);
        printer_->LineTo(grid.Left, grid.Top);
    };
    // ThinFrame is tested first because with both options the thick frame is already drawn. The
    // other branch sets the pen back to 0.15 mm, since DrawGridLines draws with the pen it finds.
    if (Option.Contains(ThinFrame)) {
        out.SetWidth(printer_->MmToDeviceY(0.15));
        outline();
    } else if (Option.Contains(ThickFrame)) {
        out.SetWidth(pen);
        outline();
        out.SetWidth(printer_->MmToDeviceY(0.15));
    }

    if (Option.Contains(PrintGridLine)) DrawGridLines(grid, frameRows);

    DrawFreeTexts(grid, columnPage, rowPage);
    DrawFooter(grid);
    printer_->RestoreBkMode();
}

}  // namespace common
