/*
 * Turns a kind and a typed name into a file on disk. ExportFile settles the path and makes the
 * folder, then gives text and HTML to the shared layouts and the two table kinds to FillTable.
 * Execute only wraps the dialog in its two events; the dialog calls back into ExportFile, so
 * ASprint has to be set before the user presses the output button.
 */
#include "common/print/exports/hfexpandprint.h"

#include <filesystem>

#include "common/controls/thdbgrid.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/dbffieldname.h"
#include "common/print/exports/expandprint2.h"
#include "common/print/exports/exportgrid.h"
#include "common/print/exports/exportlayouts.h"
#include "common/print/exports/formhfexpandprint.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/bde/dbf.h"
#include "platform/vcl/controls.h"

namespace common {

namespace {

namespace fs = std::filesystem;

// Indexed by THFExportKind, so the order has to follow it. Each entry must be four characters
// long, because FileNameOf compares exactly that many from the end of the name.
constexpr const char* Extensions[] = {".txt", ".dbf", ".htm", ".xls", ".kyv"};

// The width of a column's text field: formulas and remarks get more room.
int FieldWidth(const std::string& colName) {
    // A FoxPro character field holds at most 254 bytes, so this width cannot be raised further.
    if (colName == "ColXMGS" || colName == "ColZBGS" || colName == "ColYSGS") return 254;
    if (colName == "ColBZ") return 100;
    return 50;
}

}  // namespace

THFExpandPrint::THFExpandPrint(vcl::TComponent* owner) : vcl::TComponent(owner) {}

// For kind 0, "pay.TXT" is kept as typed, while for kind 1 "pay.txt" becomes "pay.txt.dbf": a
// different extension is added to, not replaced. An unknown kind gets the cleaned name without an
// extension.
std::string THFExpandPrint::FileNameOf(int kind, const std::string& fileName) {
    std::string name;
    for (char ch : base::Trim(fileName))
        if (ch != '"') name += ch;
    if (kind < 0 || kind > hkKyv) return name;
    const std::string extension = Extensions[kind];
    // The length test keeps the subtraction from wrapping around on names shorter than four
    // characters; these always get the extension.
    const std::string tail = name.size() >= 4 ? base::UpperCase(name.substr(name.size() - 4)) : std::string();
    if (tail != base::UpperCase(extension)) name += extension;
    return name;
}

std::string THFExpandPrint::ExportFile(int kind, const std::string& fileName, const std::string& separator) {
    // An empty result is the caller's only sign that nothing was written.
    if (!ASprint || kind < 0 || kind > hkKyv || base::Trim(fileName).empty()) return {};
    // Raised before the folder is made, so this kind leaves no trace on disk.
    if (kind == hkKyv)
        throw base::Exception("找不到报表文件输出库 ToKyv.dll，不能输出报表文件。");
    const std::string path = FileNameOf(kind, fileName);
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name has no parent path, and there is no folder to make for it.
    if (!folder.empty()) fs::create_directories(folder);
    switch (kind) {
        case hkText:
            WriteTextLayout(*ASprint, TExpandPrint2::SeparatorOf(separator), path);
            break;
        case hkHtml: {
            // The page title is the caption of the engine's owner, or empty when that is not a
            // control.
            const auto* form = dynamic_cast<const vcl::TControl*>(ASprint->Owner());
            WriteHtmlLayout(*ASprint, form ? form->Caption() : std::string(), path);
            break;
        }
        default:
            FillTable(path);
            break;
    }
    return path;
}

void THFExpandPrint::FillTable(const std::string& path) const {
    const TExportGrid grid(ASprint->Grid());
    const bool dataGrid = dynamic_cast<TTHDBGrid*>(ASprint->Grid()) != nullptr;
    std::vector<TExportColumn> columns = grid.ColumnsWiderThan(2);
    // A data grid column that shows no table field has no value to store.
    if (dataGrid) std::erase_if(columns, [](const TExportColumn& c) { return !c.Field; });
    // Every value is text, in a field named by its column (a plain grid's by its header).
    std::vector<std::string> names;
    for (const TExportColumn& c : columns)
        names.push_back(c.FieldName.empty() ? "Col" + std::to_string(c.GridColumn) : c.FieldName);
    // Names and columns are paired by index below, so the result has to keep their order and
    // number.
    names = UniqueDbfFieldNames(names);
    std::vector<bde::DbfField> fields;
    for (std::size_t i = 0; i < columns.size(); ++i)
        fields.push_back({names[i], bde::DbfType::Character, dataGrid ? 50 : FieldWidth(columns[i].ColName), 0});
    // The table is made under ".dbf" and then takes the name asked for, as ".xls" does.
    const std::string made = fs::path(path).replace_extension(".dbf").string();
    {
        // The block closes the table before the rename, which Windows refuses for an open file.
        // For "pay.xls" the table is made as "pay.dbf" and then renamed; for "pay.dbf" both names
        // agree and no rename follows.
        bde::DbfWriter table(made, fields, bde::DbfFormat::FoxPro);
        for (int row = 1; row <= grid.RowCount(); ++row) {
            std::vector<std::string> values;
            for (const TExportColumn& c : columns) values.push_back(grid.Cell(c.GridColumn, row));
            table.AppendRecord(values);
        }
        table.Close();
    }
    if (made != path) fs::rename(made, path);
}

void THFExpandPrint::Execute() {
    if (OnBeginPrint) OnBeginPrint(this);
    {
        // The inner block frees the dialog before OnEndPrint runs. An exception that leaves
        // ShowModal skips that event.
        std::unique_ptr<TFormHFExpandPrint, vcl::FreeDeleter> dialog(new TFormHFExpandPrint(this));
        dialog->ShowModal();
    }
    if (OnEndPrint) OnEndPrint(this);
}

}  // namespace common
