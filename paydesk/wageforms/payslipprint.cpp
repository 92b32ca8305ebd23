/*
 * Prints one pay slip per row of a dataset, with the grid's columns as cells that hold a title
 * above a value. Two styles share the same loop: labels of fixed size, with a title, an icon and
 * separate outer items, and plain strips that follow each other down the page, optionally with cut
 * lines. Preparation comes first: sample widths, margins, fonts and measures, since the page
 * breaks and cell positions are computed from them. The position x, y then runs through the slips,
 * and a new page starts when the next slip doesn't fit or, if asked for, when the department
 * changes.
 */
#include "paydesk/wageforms/payslipprint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paysession.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/graphics.h"

namespace paydesk {

namespace {

using base::Trimmed;

// Counts the entries that hold more than blanks; the label style divides its width by this number.
template <std::size_t N>
int NonBlank(const std::array<std::string, N>& items) {
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [](const std::string& s) { return !Trimmed(s).empty(); }));
}

// Only the list entries are trimmed here, so the title has to be passed in already trimmed.
template <std::size_t N>
bool Contains(const std::array<std::string, N>& items, const std::string& title) {
    return std::any_of(items.begin(), items.end(),
                       [&](const std::string& item) { return Trimmed(item) == title; });
}

// A cell's text: numbers of the numeric columns blank below 1e-9, else with two decimals when
// the column has decimals.
std::string ValueText(common::TColumn& column) {
    data::TField* field = column.Field();
    std::string text = field ? Trimmed(field->AsString()) : std::string();
    const common::TTHDataTypePro type = column.DataTypePro();
    if (type != common::dpDecimal && type != common::dpCurrency) return text;
    double value = 0;
    // Text that is not a number counts as zero and is therefore printed blank in a numeric column.
    if (!base::TryStrToFloat(text, value)) value = 0;
    if (std::fabs(value) < 1e-9) return {};
    if (column.DataDec() != 0) {
        char buffer[64];
        // Any non-zero DataDec gives exactly two decimals, so 1234.5 prints as 1234.50.
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        return buffer;
    }
    return text;
}

std::string PayDateText(const std::string& ymd) {
    // The first eight characters are split 4-2-2 into year, month and day; a shorter text is
    // returned unchanged.
    if (ymd.size() < 8) return ymd;
    return ymd.substr(0, 4) + " 年" + ymd.substr(4, 2) + " 月" + ymd.substr(6, 2) + " 日";
}

std::string FieldText(data::TDataSet& rows, const char* name) {
    // A field missing from the dataset gives an empty text instead of an error, so callers can't
    // tell it from a blank value.
    data::TField* field = rows.FindField(name);
    return field ? Trimmed(field->AsString()) : std::string();
}

}  // namespace

void PrintPaySlips(common::TTHDBGrid& grid, data::TDataSet& slips, data::TDataSet& headCounts,
                   common::TWPrinter& printer, const reports::TPaySlipLayout& layout) {
    const bool label = layout.Style == 1;
    const bool byDepartment = layout.PageByDepartment == 'Y' || layout.PageByDepartment == 'y';
    const bool titleWidth = layout.ColumnWidthMode == 'Y' || layout.ColumnWidthMode == 'y';
    // The sample widths of the items' defined lengths.
    std::map<std::string, std::string> samples;
    if (layout.ColumnWidthMode == 'N' || layout.ColumnWidthMode == 'n') {
        const TPaySession& s = Session();
        // Samples only widen cells. If the query fails, the slips still print, with cells as wide
        // as their title and value need.
        try {
            data::TClientDataSet& items = TDataModuleClient::Select(
                TDataModuleClient::Instance().ClientDataSetPub,
                "select name,FieldLen,FieldDec from gz_ysgzx where Gsdm=" +
                    base::QuotedStr(s.gvGSDM) + " and lbdm=" + base::QuotedStr(s.gvLBDM));
            for (items.First(); !items.Eof(); items.Next()) {
                const int length = items.FieldByName("FieldLen").AsInteger();
                const int decimals = items.FieldByName("FieldDec").AsInteger();
                // The sample is a run of the digit 1 as long as the widest value: length 5 with 2
                // decimals gives 5 + 2 + 1 = 8, the extra one for the decimal point. The maximum
                // with 0 keeps a negative length from turning into a huge size.
                samples[Trimmed(items.FieldByName("name").AsString())] =
                    std::string(static_cast<std::size_t>(
                                    std::max(0, decimals ? length + decimals + 1 : length)),
                                '1');
            }
            items.Close();
        } catch (const base::Exception&) {
        }
    }
    // The label style prints from its own left margin and no other.
    const std::array<int, 4> margins = {printer.Page().LeftMargin, printer.Page().TopMargin,
                                        printer.Page().RightMargin, printer.Page().BottomMargin};
    auto setMargins = [&printer](const std::array<int, 4>& m) {
        common::TWPage& page = printer.Page();
        page.LeftMargin = m[0];
        page.TopMargin = m[1];
        page.RightMargin = m[2];
        page.BottomMargin = m[3];
        printer.SetPage(page);
    };
    // The cast drops any fraction: a SealedLeft of 3.25 becomes a margin of 32. The old margins
    // were saved above and come back through the restore object below.
    if (label) setMargins({static_cast<int>(layout.SealedLeft * 10), 0, 0, 0});
    // Keeps controls bound to the rows from following the print loop through every record.
    slips.DisableControls();
    // The destructor runs on every way out, including the early returns and exceptions, so the
    // controls are enabled again and the margins put back.
    struct TRestore {
        std::function<void()> done;
        ~TRestore() { done(); }
    } restore{[&] {
        slips.EnableControls();
        if (label) setMargins(margins);
    }};
    std::unique_ptr<vcl::TBitmap> icon;
    // The icon is optional: if the file is absent or can't be loaded, the labels print without it.
    if (label && !layout.IconFile.empty() && std::filesystem::exists(layout.IconFile)) {
        try {
            icon = std::make_unique<vcl::TBitmap>();
            icon->LoadFromFile(layout.IconFile);
        } catch (const base::Exception&) {
            icon.reset();
        }
    }
    // Checked before BeginDoc, so that an empty dataset starts no print job.
    slips.First();
    if (slips.Eof()) return;
    if (!printer.BeginDoc()) return;
    printer.Font().SetName("宋体");
    printer.Pen().SetWidth(1);
    // The font must be set before the widths and heights below are measured, as they all depend on
    // it.
    printer.Font().SetSize(label ? layout.SealedFontSize : layout.ItemFontSize);
    const bool borders = label ? layout.SealedInnerFrame : layout.PrintBorder;
    const bool cutLines = !label && layout.PrintCutLine;
    const int W = label ? printer.MmToDeviceX(layout.LabelWidth) : printer.GetPrintArea().Right;
    const int m = printer.MmToDeviceX(0.6);
    const int a = printer.MmToDeviceX(1);
    const int g = printer.MmToDeviceY(0.5);
    std::vector<common::TColumn*> columns;
    // Columns narrower than 5 are left out, so shrinking a column in the grid removes it from the
    // slips.
    for (int i = 0; i < grid.Columns().Count(); ++i)
        if (grid.Columns().Items(i)->Width() >= 5) columns.push_back(grid.Columns().Items(i));
    int lines = 1;
    int running = 0;
    for (common::TColumn* column : columns) {
        const int w = printer.TextWidth(Trimmed(column->Title().Caption())) + 2 * m;
        running += w;
        if (running > W) {
            ++lines;
            running = w;
        }
    }
    // A cell is two text lines high, title and value, with padding m above and below each and 3
    // units to spare.
    const int e = 2 * printer.TextHeight() + 3 + 4 * m;
    // The height that must be left on the page for another slip. With e = 100, g = 10 and 2 lines
    // a strip needs 220; a label takes its fixed height.
    const int step = label ? printer.MmToDeviceY(layout.LabelHeight) : (e + g) * lines;
    const int s = label ? 0 : printer.MmToDeviceY(layout.SlipSpacing);
    int y = 0, x = 0, n = 1;
    std::string department;
    bool first = true;
    // Prints the department line into the band of height e above y, so y has to be at least e when
    // it is called.
    auto header = [&] {
        if (!byDepartment) return;
        const std::string bmdm = FieldText(slips, "BMDM");
        std::string count;
        if (bmdm == "合计") {
            count = "合计";
        } else if (headCounts.Active() && headCounts.Locate("bmdm", data::Variant(bmdm))) {
            count = FieldText(headCounts, "RS");
        } else {
            // Compares the trimmed codes one by one when Locate finds nothing, which also matches
            // codes that differ only in surrounding blanks.
            for (headCounts.First(); !headCounts.Eof(); headCounts.Next())
                if (FieldText(headCounts, "bmdm") == bmdm) count = FieldText(headCounts, "RS");
        }
        const int top = y - e;
        printer.TextOut(0, top, "部门名称:  " + FieldText(slips, "BMMC"));
        printer.TextOut(W / 3, top, "部门人数:  " + count);
        printer.TextOut(2 * W / 3, top, "发放时间:  " + PayDateText(FieldText(slips, "FFDate")));
    };
    // At least 1, because the label width is divided by it.
    const int outerCount = std::max(1, NonBlank(layout.OuterItems));
    for (; !slips.Eof(); slips.Next()) {
        if (FieldText(slips, "zydm").empty()) continue;
        const std::string bmdm = FieldText(slips, "BMDM");
        // The total row belongs to no department and would otherwise get a page of its own.
        if (byDepartment && bmdm == "合计") continue;
        const bool newDepartment = byDepartment && !first && bmdm != department;
        if (first) {
            if (byDepartment) y = e;
            header();
        } else if (printer.GetPrintArea().Bottom - y < step || newDepartment) {
            // Reached when the rest of the page is shorter than step, such as 200 left for 220, or
            // when the department changes. The position is reset before header() because that
            // draws relative to y.
            printer.NewPage();
            x = 0;
            y = byDepartment ? e : 0;
            // Counting restarts on each page, so the first slip there gets no cut line above it.
            n = 1;
            header();
        }
        first = false;
        // Kept because y moves while the slip is drawn, and the next label is placed from this
        // start.
        const int top = y;
        if (label) {
            y += printer.MmToDeviceY(layout.SealedTop);
            if (layout.SealedOuterFrame)
                printer.Rectangle(-2, y - 2, W + 2, y + printer.MmToDeviceY(layout.SealedHeight));
        }
        if (cutLines && n > 1) {
            // The cut line lies halfway in the gap between two slips: with a spacing of 40 it is
            // 20 above the new slip.
            printer.MoveTo(0, y - s / 2);
            printer.LineTo(W, y - s / 2);
        }
        if (borders) {
            printer.MoveTo(x, y);
            printer.LineTo(x, y + e);
        }
        int outerLine = 0;
        if (label) {
            // SealedTop was already added to y, so it is taken off again; OuterItemsTop thus
            // counts from the top of the label.
            outerLine = y + printer.MmToDeviceY(layout.OuterItemsTop) -
                        printer.MmToDeviceY(layout.SealedTop);
            // The title uses its own font. The item font is restored afterwards, since the cells
            // below are measured and printed with it.
            const std::string itemFontName = printer.Font().Name();
            const int itemFontSize = printer.Font().Size();
            printer.Font().SetName("楷体_GB2312");
            printer.Font().SetSize(14);
            const int titleWidthPx = layout.Title.empty() ? 0 : printer.TextWidth(layout.Title);
            // Centres the title on the label; the icon then ends where the title starts and does
            // not shift it.
            const int start = (W - titleWidthPx) / 2;
            const int titleTop = outerLine - printer.MmToDeviceY(11);
            if (icon)
                printer.StretchDraw(vcl::Rect(start - icon->Width(), titleTop, start,
                                              titleTop + icon->Height()),
                                    *icon);
            if (!layout.Title.empty()) printer.TextOut(start, titleTop, layout.Title);
            printer.Font().SetName(itemFontName);
            printer.Font().SetSize(itemFontSize);
        }
        int outerPrinted = 0;
        for (common::TColumn* column : columns) {
            std::string title = Trimmed(column->Title().Caption());
            if (title.empty()) continue;
            const std::string value = ValueText(*column);
            if (label) {
                // On a label an item in SealedItems becomes a cell, one found only in OuterItems
                // goes on the outer line, and the rest are dropped.
                if (!Contains(layout.SealedItems, title)) {
                    if (Contains(layout.OuterItems, title)) {
                        // The outer items share the width evenly in the order of the grid's
                        // columns: with W = 900 and 3 items they start at 0, 300 and 600.
                        const int ox = (W / outerCount) * outerPrinted++;
                        const std::string caption = title + ": ";
                        printer.TextOut(ox, outerLine, caption);
                        printer.TextOut(ox + printer.TextWidth(caption), outerLine, value);
                    }
                    continue;
                }
            }
            int w = printer.TextWidth(title) + a + 2 * m;
            if (!titleWidth) {
                auto sample = samples.find(title);
                if (sample != samples.end())
                    w = std::max(w, printer.TextWidth(sample->second) + a + 2 * m);
            }
            // The cell takes the widest of title, sample and value, so neither text runs over the
            // left edge.
            w = std::max(w, printer.TextWidth(value) + a + 2 * m);
            // A cell that doesn't fit in the remaining width starts a new line of the same slip,
            // which needs its own left border.
            if (layout.AutoWrap && W - x < w) {
                x = 0;
                y += e + g;
                if (borders) {
                    printer.MoveTo(x, y);
                    printer.LineTo(x, y + e);
                }
            }
            if (borders) {
                // Draws the top, right and bottom edges and the line between title and value. The
                // left edge is the right edge of the previous cell or the border drawn at the
                // start of the line.
                printer.MoveTo(x, y);
                printer.LineTo(x + w, y);
                printer.LineTo(x + w, y + e);
                printer.LineTo(x, y + e);
                printer.MoveTo(x, y + e / 2);
                printer.LineTo(x + w, y + e / 2);
            }
            if (const std::size_t semicolon = title.find(';'); semicolon != std::string::npos)
                title.erase(semicolon, 1);
            printer.TextOutRight(x + w - m, y + m, title);
            printer.TextOutRight(x + w - m, y + e / 2 + m, value);
            x += w;
        }
        x = 0;
        y += e + s;
        // The next label starts exactly one label height further on, however many lines the cells
        // took.
        if (label) y = top + step;
        // Set only after a slip was printed, so skipped rows don't count as a change of
        // department.
        department = bmdm;
        ++n;
    }
    printer.EndDoc();
}

}  // namespace paydesk
