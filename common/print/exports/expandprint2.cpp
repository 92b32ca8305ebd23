/*
 * Writes a report's grid to files, or prints it, once or for a run of condition combinations.
 * ExportToFiles settles the names and the separator and then hands each file to ExportFile, which
 * picks the writer for the kind. In continuous output, Combinations lists the runs beforehand,
 * Select makes the report rebuild for one of them, and StepDone reports progress and asks whether
 * to stop. WriteText takes its separator from separator_, which ExportToFiles sets, so a direct
 * call of ExportFile uses the last one set.
 */
#include "common/print/exports/expandprint2.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/controls/thdbgrid.h"
#include "common/print/exports/exportgrid.h"
#include "common/print/exports/exportlayouts.h"
#include "common/print/exports/formexpandprint2.h"
#include "common/print/engine/formprint.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/dbf.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/stdctrls.h"

namespace common {

namespace {

namespace fs = std::filesystem;

// Money cells show thousands separators; the table takes the bare number.
std::string NumberForTable(const std::string& cell) {
    // "1,234.50" becomes "1234.50"; a blank cell gives an empty text.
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

// "out/list" with ekHtml gives "out/list" and ".htm", while "out/list.dat" gives "out/list" and
// ".dat" whatever the kind.
void TExpandPrint2::SplitFileName(int kind, const std::string& fileName, std::string& base,
                                  std::string& extension) {
    // The extension is the file name's own, after its last point; a point in a folder's name
    // is no extension.
    const fs::path path(fileName);
    extension = path.has_extension() ? path.extension().string() : std::string();
    // Cut by length from the name as given, so the folder part keeps its spelling.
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
        // For ekXls the extension stays empty; ExportToFiles supplies ".xls" itself.
        default:
            break;
    }
}

// ACombobox, when set, hides the numbered lists. The order matters to callers: Combinations varies
// the last list fastest, and Select raises that list's change.
std::vector<vcl::TComboBox*> TExpandPrint2::Lists() const {
    if (ACombobox) return {ACombobox};
    std::vector<vcl::TComboBox*> lists;
    for (vcl::TComboBox* list : {ACombobox1, ACombobox2, ACombobox3})
        if (list) lists.push_back(list);
    return lists;
}

std::vector<int> TExpandPrint2::CurrentItems() const {
    std::vector<int> items;
    // IndexOf gives -1 for a text that is not among the items, which max turns into item 0.
    for (vcl::TComboBox* list : Lists()) items.push_back(std::max(0, list->Items().IndexOf(list->Text())));
    return items;
}

// Counts like an odometer with the last list as the fastest wheel. Lists of 2 and 3 items started
// at {0, 1} give {0,1}, {0,2}, {1,0}, {1,1}, {1,2}; combinations before the start are not made up
// later.
std::vector<std::vector<int>> TExpandPrint2::Combinations() const {
    const std::vector<vcl::TComboBox*> lists = Lists();
    std::vector<std::vector<int>> combinations;
    if (lists.empty()) return combinations;
    // One list without items leaves nothing to combine, so the whole result is empty.
    for (vcl::TComboBox* list : lists)
        if (list->Items().Count() == 0) return combinations;
    // A start whose length does not match the lists is ignored, and counting begins at the first
    // items.
    std::vector<int> current = start_.size() == lists.size() ? start_ : std::vector<int>(lists.size(), 0);
    // A start past the end of a list, for instance after its items were reloaded, yields no
    // combinations.
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (current[i] >= lists[i]->Items().Count()) return combinations;
    for (;;) {
        combinations.push_back(current);
        std::size_t i = lists.size();
        while (i > 0) {
            --i;
            // A wheel that still has items ends the carry; one that has run out returns to 0 and
            // carries to the list outside it. A carry out of the outermost list ends the count.
            if (++current[i] < lists[i]->Items().Count()) break;
            current[i] = 0;
            if (i == 0) return combinations;
        }
    }
}

// Needs one index per list and at least one list, which holds for what Combinations returns while
// the lists stay the same.
void TExpandPrint2::Select(const std::vector<int>& combination) const {
    const std::vector<vcl::TComboBox*> lists = Lists();
    // Every list is set before the change is raised, so the handler sees the complete combination
    // and runs once for it.
    for (std::size_t i = 0; i < lists.size(); ++i) lists[i]->SetItemIndex(combination[i]);
    vcl::TComboBox* innermost = lists.back();
    if (innermost->OnChange) innermost->OnChange(innermost);
}

// stopped_ has to be read after the messages are processed, because Stop can be called from a
// handler that runs during them.
bool TExpandPrint2::StepDone(int done, int count) {
    if (OnProgress) OnProgress(done, count);
    vcl::Application->ProcessMessages();  // lets the dialog's cancel through
    return stopped_;
}

std::string TExpandPrint2::ExportToFiles(int kind, const std::string& fileName,
                                         const std::string& separator) {
    if (!ASprint || kind < 0 || kind > ekXls || base::Trim(fileName).empty()) return {};
    const fs::path folder = fs::path(fileName).parent_path();
    if (!folder.empty()) fs::create_directories(folder);
    std::string base, extension;
    SplitFileName(kind, fileName, base, extension);
    separator_ = SeparatorOf(separator);
    // An ekXls export drops the extension typed by the user and reports ".xls" instead.
    const std::string fileExtension = kind == ekXls ? std::string(".xls") : extension;
    if (!Continuous()) {
        ExportFile(kind, kind == ekXls ? base : base + extension);
        return base + fileExtension;
    }
    // Clears a stop left from an earlier run, which would otherwise end this one after its first
    // file.
    stopped_ = false;
    const std::vector<std::vector<int>> combinations = Combinations();
    const std::vector<vcl::TComboBox*> lists = Lists();
    std::string last;
    for (std::size_t n = 0; n < combinations.size(); ++n) {
        Select(combinations[n]);
        std::string name = base;
        for (vcl::TComboBox* list : lists) {
            const std::string text = list->Text();
            // Takes the text up to its first blank: with base "list", an item "01 North" gives
            // "list-01". A text without a blank goes in whole.
            name += "-" + text.substr(0, text.find(' '));
        }
        ExportFile(kind, kind == ekXls ? name : name + extension);
        last = name + fileExtension;
        // Checked after the file is written, so a stop never cuts a file short and `last` names
        // the latest one.
        if (StepDone(static_cast<int>(n + 1), static_cast<int>(combinations.size()))) break;
    }
    return last;
}

// Does nothing unless a report and a condition list are set. StartPage and PrintTotalPage keep the
// values of the last combination afterwards.
void TExpandPrint2::PrintContinuously(int firstPage) {
    if (!ASprint || !Continuous()) return;
    stopped_ = false;
    const std::vector<std::vector<int>> combinations = Combinations();
    int page = firstPage;
    for (std::size_t n = 0; n < combinations.size(); ++n) {
        Select(combinations[n]);
        ASprint->StartPage = page;
        ASprint->PrintTotalPage = false;
        if (OnPrint) {
            OnPrint(this);
        } else {
            ASprint->PreparePrint();
            // Read between preparing and printing and added for the next combination: starting at
            // page 1, a first part of 3 pages makes the second start at page 4.
            const int pages = ASprint->PageCount();
            ASprint->Print();
            page += pages;
        }
        if (StepDone(static_cast<int>(n + 1), static_cast<int>(combinations.size()))) break;
    }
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
            // The overload with an error code reports a failed rename there instead of throwing.
            fs::rename(stem + ".dbf", stem + ".xls", ignored);
            break;
        }
        default:
            break;
    }
}

void TExpandPrint2::WriteText(const std::string& path) const {
    WriteTextLayout(*ASprint, separator_, path);
}

void TExpandPrint2::WriteHtml(const std::string& path) const {
    // An owner that is no control has no caption, and the page then gets an empty title text.
    const auto* form = dynamic_cast<const vcl::TControl*>(Owner());
    WriteHtmlLayout(*ASprint, form ? form->Caption() : std::string(), path);
}

void TExpandPrint2::WriteDbf(const std::string& path) const {
    // Built anew for each file, because for a data grid the constructor reads the rows at that
    // moment; it must follow Select to see the rebuilt report.
    const TExportGrid grid(ASprint->Grid());
    const std::vector<TExportColumn> columns = grid.TableColumns();
    bde::DbfWriter table(path, TExportGrid::TableFields(columns), bde::DbfFormat::FoxPro);
    // Rows count from 1. The values are gathered in the order of `columns`, the same list
    // TableFields was given, so each lands in its own field.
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
    // Finishes the file before returning, as ExportFile may rename it next.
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
