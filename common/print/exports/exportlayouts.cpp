/*
 * Composes a report's text or HTML page as one UTF-8 string and writes it as GBK in a single step
 * at the end. Both layouts take the free texts from the print engine's items and the columns and
 * cells from a TExportGrid, in the order heading, captions, data rows, footer, closing line.
 * Because the file is opened only after the page is complete, an exception while the report is
 * being read leaves an existing file as it was.
 */
#include "common/print/exports/exportlayouts.h"

#include <fstream>

#include "common/controls/thdbgrid.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/exportgrid.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/controls.h"

namespace common {

namespace {

constexpr const char* kCrLf = "\r\n";
// What stands for a blank value in an HTML cell, so that the cell keeps its frame.
constexpr const char* kFullWidthBlank = "　";

// The text a header item shows: its control's (empty while the control is hidden), or its own.
std::string ItemText(const TOtherItem& item) {
    // A bound component takes precedence over the item's own Text. Only a TControl can be hidden;
    // any other component is read without that test.
    const vcl::TComponent* component = item.Component();
    if (!component) return item.Text;
    if (auto* control = dynamic_cast<const vcl::TControl*>(component);
        control && !control->Visible())
        return {};
    return ControlText(component);
}

}  // namespace

// Binary mode keeps the CR LF pairs as composed; in text mode Windows would turn each into CR CR
// LF.
void WriteGbkFile(const std::string& path, const std::string& utf8) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw base::EInOutError("无法创建文件 " + path);
    const std::string gbk = base::Utf8ToGbk(utf8);
    out.write(gbk.data(), static_cast<std::streamsize>(gbk.size()));
    // Flushing here brings out errors of the buffered bytes, such as a full disk, while they can
    // still be raised; the stream's destructor would swallow them.
    if (!out.flush()) throw base::EInOutError("无法写入文件 " + path);
}

// Normal items A and B followed by a title T, with `after` as one blank, give "A B ", CR LF, "T ",
// CR LF. A hidden control adds no text, but its `after` is still written.
std::string ExportHeadingText(TFormPrint& print, const std::string& after) {
    std::string text;
    TOtherItems& items = print.OtherItems();
    for (int i = 0; i < items.Count(); ++i) {
        const TOtherItem& item = items.Items(i);
        if (item.DataType == ptTitle)
            text += kCrLf + ItemText(item) + after + kCrLf;
        else if (item.DataType == ptNormal)
            text += ItemText(item) + after;
    }
    return text;
}

// Position alone decides, whatever the item's type: its Top must be greater than GridTop. The
// item's own Text is used here, not that of a bound control.
std::string ExportFooterText(TFormPrint& print) {
    std::string text;
    TOtherItems& items = print.OtherItems();
    for (int i = 0; i < items.Count(); ++i)
        if (items.Items(i).Top > print.GridTop) text += items.Items(i).Text + "    ";
    return text;
}

// If several items have the same type, the last one wins. The parts are joined without blanks, and
// a missing one simply adds nothing.
std::string ExportClosingLine(TFormPrint& print) {
    std::string company, preparer, checker;
    TOtherItems& items = print.OtherItems();
    for (int i = 0; i < items.Count(); ++i) {
        const TOtherItem& item = items.Items(i);
        if (item.DataType == ptCompany) company = item.Text;
        if (item.DataType == ptPrintMan) preparer = item.Text;
        if (item.DataType == ptCheckMan) checker = item.Text;
    }
    return company + preparer + checker + base::DateToStr(base::Date());
}

void WriteTextLayout(TFormPrint& print, char separator, const std::string& path) {
    const TExportGrid grid(print.Grid());
    const std::vector<TExportColumn> columns = grid.TextColumns();
    // A data grid's report puts four blanks after each header text, a string grid's three.
    const bool dataGrid = dynamic_cast<TTHDBGrid*>(print.Grid()) != nullptr;
    // The heading ends in a line break of its own, so that the caption line starts at the left
    // even after normal items.
    std::string text = ExportHeadingText(print, dataGrid ? "    " : "   ") + kCrLf;
    for (const TExportColumn& c : columns) text += c.Header + separator;
    text += kCrLf;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        for (const TExportColumn& c : columns) text += grid.Cell(c.GridColumn, row) + separator;
        text += kCrLf;
    }
    text += ExportFooterText(print) + kCrLf;
    text += ExportClosingLine(print) + kCrLf;
    WriteGbkFile(path, text);
}

void WriteHtmlLayout(TFormPrint& print, const std::string& title, const std::string& path) {
    const TExportGrid grid(print.Grid());
    const std::vector<TExportColumn> columns = grid.HtmlColumns();
    std::string html;
    auto line = [&html](const std::string& text) { html += text + kCrLf; };
    line("<!--此处为注释,用来保存参数");
    line("-->");
    line("<HTML>");
    line("<HEAD>");
    // The page is GBK like every text file of the suite; the browser is told so.
    line("<META http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">");
    line("<TITLE>" + title + "</TITLE>");
    line("</HEAD>");
    line("<BODY>");
    line("<TABLE border=\"1\" cellpadding=\"0\" cellspacing=\"0\">");
    line("<CAPTION align=\"top\"></CAPTION>");
    line(ExportHeadingText(print, "    "));
    line("<tr>");
    for (const TExportColumn& c : columns) line("<th>" + c.Header + "</th>");
    line("</tr>");
    for (int row = 1; row <= grid.RowCount(); ++row) {
        line("<tr>");
        for (const TExportColumn& c : columns) {
            const std::string value = grid.Cell(c.GridColumn, row);
            // Trimming serves only the test: a value of nothing but blanks becomes the full-width
            // blank, while any other value keeps its leading and trailing blanks.
            line("<td>" + (base::Trim(value).empty() ? std::string(kFullWidthBlank) : value) +
                 "</td>");
        }
        line("</tr>");
    }
    line("</TABLE>");
    line(ExportFooterText(print));
    line(ExportClosingLine(print));
    line("</BODY>");
    line("</HTML>");
    WriteGbkFile(path, html);
}

}  // namespace common
