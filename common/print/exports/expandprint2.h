#pragma once

// The export of a report: writes what the report's grid shows, with the report's free texts
// around it, to a text file (values separated by a chosen character), an HTML page, or a
// FoxPro table; the ".xls" kind is that same table under the extension ".xls" (no
// spreadsheet format is written). It reads the grid and the free texts from the report's
// grid print engine.

#include <string>

#include "platform/vcl/classes.h"

namespace common {

class TFormPrint;

// The file kinds, in the order of the dialog's kind list.
enum TExportKind { ekText, ekDbf, ekHtml, ekXls };

class TExpandPrint2 : public vcl::TComponent {
public:
    explicit TExpandPrint2(vcl::TComponent* owner);

    TFormPrint* ASprint = nullptr;
    vcl::TNotifyEvent OnBeginPrint;
    vcl::TNotifyEvent OnEndPrint;

    // Raises OnBeginPrint, shows the export dialog modally, raises OnEndPrint.
    void Execute();

    // Exports to `fileName` (a path; a negative kind or a blank name writes nothing). The
    // name's own extension is kept, or the kind's is added; the folder is created with its
    // parents. `separator` is the text of the dialog's separator box: empty or beginning
    // with "SPACE" a blank, beginning with "TAB" a tab (letter case ignored), otherwise its
    // first character. Returns the file written, empty when nothing was.
    std::string ExportToFiles(int kind, const std::string& fileName,
                              const std::string& separator = {});
    // Writes one file of the kind at `path` (with its extension; for ".xls" the table is made
    // as ".dbf" beside it and renamed, and a failed rename leaves the ".dbf").
    void ExportFile(int kind, const std::string& path);

    // The separator a separator text means.
    static char SeparatorOf(const std::string& text);
    // The base name and the extension ExportToFiles uses for a name and a kind.
    static void SplitFileName(int kind, const std::string& fileName, std::string& base,
                              std::string& extension);

private:
    void WriteText(const std::string& path) const;
    void WriteHtml(const std::string& path) const;
    void WriteDbf(const std::string& path) const;

    char separator_ = ' ';
};

}  // namespace common
