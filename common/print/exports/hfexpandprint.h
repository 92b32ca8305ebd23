#pragma once

// The payroll reports' export: what a report's print engine would print (its free texts and
// the rows of its grid) written to a text file, a FoxPro table, an HTML page or the same
// table under an ".xls" name, chosen in its dialog. The text and HTML pages are those of the
// general export; the table takes its field names from the grid's columns and holds every
// value as text. The report-file kind (".kyv") needs an outside library that this system does
// not have: choosing it says so and writes nothing.

#include <string>

#include "platform/vcl/classes.h"

namespace common {

class TFormPrint;

// The kinds, in the order of the dialog's file-type box.
enum THFExportKind { hkText, hkDbf, hkHtml, hkXls, hkKyv };

class THFExpandPrint : public vcl::TComponent {
public:
    explicit THFExpandPrint(vcl::TComponent* owner);

    TFormPrint* ASprint = nullptr;
    vcl::TNotifyEvent OnBeginPrint;
    vcl::TNotifyEvent OnEndPrint;

    // Raises OnBeginPrint, shows the dialog modally, raises OnEndPrint.
    void Execute();

    // Writes one file of the kind (0 text, 1 FoxPro table, 2 HTML, 3 the table as ".xls",
    // 4 report file). Nothing without a print engine, for a negative kind or a blank name.
    // The kind's extension is added unless the name ends in it (in any letter case); double
    // quotes are taken out of the name and its folder is made. `separator` is the separator
    // box's text: empty or beginning with "SPACE" a blank, beginning with "TAB" a tab, else its
    // first character. Returns the file written; raises what writing raised.
    std::string ExportFile(int kind, const std::string& fileName, const std::string& separator = ", (逗号)");

    // The name ExportFile writes for a typed name.
    static std::string FileNameOf(int kind, const std::string& fileName);

private:
    void FillTable(const std::string& path) const;
};

}  // namespace common
