#include "common/print/exports/expandprint2.h"

#include <filesystem>
#include <fstream>

#include "common/controls/thdbgrid.h"
#include "common/print/exports/exportgrid.h"
#include "common/print/exports/formexpandprint2.h"
#include "common/print/engine/formprint.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/dbf.h"
#include "platform/vcl/controls.h"

namespace common {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCrLf = "\r\n";
// What stands for a blank value in an HTML cell, so that the cell keeps its frame.
constexpr const char* kFullWidthBlank = "　";

void WriteGbkFile(const std::string& path, const std::string& utf8) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw base::EInOutError("无法创建文件 " + path);
    const std::string gbk = base::Utf8ToGbk(utf8);
    out.write(gbk.data(), static_cast<std::streamsize>(gbk.size()));
    if (!out.flush()) throw base::EInOutError("无法写入文件 " + path);
}

// The text a header item shows: its control's (empty while the control is hidden), or its own.
std::string ItemText(const TOtherItem& item) {
    const vcl::TComponent* component = item.Component();
    if (!component) return item.Text;
    if (auto* control = dynamic_cast<const vcl::TControl*>(component);
        control && !control->Visible())
        return {};
    return ControlText(component);
}

// Money cells show thousands separators; the table takes the bare number.
std::string NumberForTable(const std::string& cell) {
    std::string number;
    for (char ch : base::Trim(cell))
        if (ch != ',') number += ch;
    return number;
}

}  // namespace

TExpandPrint2::TExpandPrint2(vcl::TComponent* owner) : vcl::TComponent(owner) {}

char TExpandPrint2::SeparatorOf(const std::string& text) {
    if (text.empty()) return ' ';
    const std::string upper = base::UpperCase(text);
    if (upper.starts_with("TAB")) return '\t';
    if (upper.starts_with("SPACE")) return ' ';
    return text[0];
}

void TExpandPrint2::SplitFileName(int kind, const std::string& fileName, std::string& base,
                                  std::string& extension) {
    // The extension is the file name's own, after its last point; a point in a folder's name
    // is no extension.
    const fs::path path(fileName);
    extension = path.has_extension() ? path.extension().string() : std::string();
    base = fileName.substr(0, fileName.size() - extension.size());
    if (!extension.empty()) return;
    switch (kind) {
        case ekText:
            extension = ".txt";
            break;
        case ekDbf:
            extension = ".dbf";
            break;
        case ekHtml:
            extension = ".htm";
            break;
        default:
            break;
    }
}

std::string TExpandPrint2::ExportToFiles(int kind, const std::string& fileName,
                                         const std::string& separator) {
    if (!ASprint || kind < 0 || kind > ekXls || base::Trim(fileName).empty()) return {};
    const fs::path folder = fs::path(fileName).parent_path();
    if (!folder.empty()) fs::create_directories(folder);
    std::string base, extension;
    SplitFileName(kind, fileName, base, extension);
    separator_ = SeparatorOf(separator);
    const std::string path = base + (kind == ekXls ? std::string(".xls") : extension);
    ExportFile(kind, kind == ekXls ? base : base + extension);
    return path;
}

void TExpandPrint2::ExportFile(int kind, const std::string& path) {
    if (!ASprint) return;
    switch (kind) {
        case ekText:
            WriteText(path);
            break;
        case ekHtml:
            WriteHtml(path);
            break;
        case ekDbf:
            WriteDbf(path);
            break;
        case ekXls: {
            const std::string stem = fs::path(path).replace_extension().string();
            WriteDbf(stem + ".dbf");
            std::error_code ignored;
            fs::rename(stem + ".dbf", stem + ".xls", ignored);
            break;
        }
        default:
            break;
    }
}

std::string TExpandPrint2::HeaderItemsText(const std::string& after) const {
    std::string text;
    TOtherItems& items = ASprint->OtherItems();
    for (int i = 0; i < items.Count(); ++i) {
        const TOtherItem& item = items.Items(i);
        if (item.DataType == ptTitle)
            text += kCrLf + ItemText(item) + after + kCrLf;
        else if (item.DataType == ptNormal)
            text += ItemText(item) + after;
    }
    return text;
}

std::string TExpandPrint2::FooterItemsText() const {
    std::string text;
    TOtherItems& items = ASprint->OtherItems();
    for (int i = 0; i < items.Count(); ++i)
        if (items.Items(i).Top > ASprint->GridTop) text += items.Items(i).Text + "    ";
    return text;
}

std::string TExpandPrint2::ClosingLine() const {
    std::string company, preparer, checker;
    TOtherItems& items = ASprint->OtherItems();
    for (int i = 0; i < items.Count(); ++i) {
        const TOtherItem& item = items.Items(i);
        if (item.DataType == ptCompany) company = item.Text;
        if (item.DataType == ptPrintMan) preparer = item.Text;
        if (item.DataType == ptCheckMan) checker = item.Text;
    }
    return company + preparer + checker + base::DateToStr(base::Date());
}

void TExpandPrint2::WriteText(const std::string& path) const {
    const TExportGrid grid(ASprint->Grid());
    const std::vector<TExportColumn> columns = grid.TextColumns();
    // A data grid's report puts four blanks after each header text, a string grid's three.
    const bool dataGrid = dynamic_cast<TTHDBGrid*>(ASprint->Grid()) != nullptr;
    std::string text = HeaderItemsText(dataGrid ? "    " : "   ") + kCrLf;
    for (const TExportColumn& c : columns) text += c.Header + separator_;
    text += kCrLf;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        for (const TExportColumn& c : columns) text += grid.Cell(c.GridColumn, row) + separator_;
        text += kCrLf;
    }
    text += FooterItemsText() + kCrLf;
    text += ClosingLine() + kCrLf;
    WriteGbkFile(path, text);
}

void TExpandPrint2::WriteHtml(const std::string& path) const {
    const TExportGrid grid(ASprint->Grid());
    const std::vector<TExportColumn> columns = grid.HtmlColumns();
    const auto* form = dynamic_cast<const vcl::TControl*>(Owner());
    std::string html;
    auto line = [&html](const std::string& text) { html += text + kCrLf; };
    line("<!--此处为注释,用来保存参数");
    line("-->");
    line("<HTML>");
    line("<HEAD>");
    // The page is GBK like every text file of the suite; the browser is told so.
    line("<META http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">");
    line("<TITLE>" + (form ? form->Caption() : std::string()) + "</TITLE>");
    line("</HEAD>");
    line("<BODY>");
    line("<TABLE border=\"1\" cellpadding=\"0\" cellspacing=\"0\">");
    line("<CAPTION align=\"top\"></CAPTION>");
    line(HeaderItemsText("    "));
    line("<tr>");
    for (const TExportColumn& c : columns) line("<th>" + c.Header + "</th>");
    line("</tr>");
    for (int row = 1; row <= grid.RowCount(); ++row) {
        line("<tr>");
        for (const TExportColumn& c : columns) {
            const std::string value = grid.Cell(c.GridColumn, row);
            line("<td>" + (base::Trim(value).empty() ? std::string(kFullWidthBlank) : value) +
                 "</td>");
        }
        line("</tr>");
    }
    line("</TABLE>");
    line(FooterItemsText());
    line(ClosingLine());
    line("</BODY>");
    line("</HTML>");
    WriteGbkFile(path, html);
}

void TExpandPrint2::WriteDbf(const std::string& path) const {
    const TExportGrid grid(ASprint->Grid());
    const std::vector<TExportColumn> columns = grid.TableColumns();
    bde::DbfWriter table(path, TExportGrid::TableFields(columns), bde::DbfFormat::FoxPro);
    for (int row = 1; row <= grid.RowCount(); ++row) {
        std::vector<std::string> values;
        for (const TExportColumn& c : columns) {
            const std::string cell = grid.Cell(c.GridColumn, row);
            if (c.Field)  // a data grid fills only the columns wider than 2
                values.push_back(c.Width > 2 ? cell : std::string());
            else
                values.push_back(c.Numeric ? NumberForTable(cell) : cell);
        }
        table.AppendRecord(values);
    }
    table.Close();
}

void TExpandPrint2::Execute() {
    if (OnBeginPrint) OnBeginPrint(this);
    {
        TFormExpandPrint2 dialog(this);
        dialog.ShowModal();
    }
    if (OnEndPrint) OnEndPrint(this);
}

}  // namespace common
