#pragma once

// The export of a report: writes what the report's grid shows, with the report's free texts
// around it, to a text file (values separated by a chosen character), an HTML page, or a
// FoxPro table; the ".xls" kind is that same table under the extension ".xls" (no
// spreadsheet format is written). It reads the grid and the free texts from the report's
// grid print engine. Given the report's condition lists, it repeats the export or the print
// once per combination of their items (continuous output).

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

namespace vcl {
class TComboBox;
}

namespace common {

class TFormPrint;

// The file kinds, in the order of the dialog's kind list.
enum TExportKind { ekText, ekDbf, ekHtml, ekXls };

class TExpandPrint2 : public vcl::TComponent {
public:
    explicit TExpandPrint2(vcl::TComponent* owner);

    TFormPrint* ASprint = nullptr;
    // The report's condition lists that continuous output steps through: ACombobox alone, or
    // ACombobox1 outermost with ACombobox2 and ACombobox3 inside it; none set, none offered.
    vcl::TComboBox* ACombobox = nullptr;
    vcl::TComboBox* ACombobox1 = nullptr;
    vcl::TComboBox* ACombobox2 = nullptr;
    vcl::TComboBox* ACombobox3 = nullptr;
    bool APrintEmptySet = false;  // the dialog offers the zero items' check box
    bool APrintEmpty = false;     // set by the dialog: the zero items are to be output
    vcl::TNotifyEvent OnBeginPrint;
    vcl::TNotifyEvent OnEndPrint;
    vcl::TNotifyEvent OnPrint;  // replaces the print engine's print in continuous printing
    // The dialog's progress gauge during continuous output: the combination done and all.
    std::function<void(int done, int count)> OnProgress;

    bool Continuous() const { return ACombobox || ACombobox1; }
    // The lists continuous output steps through, outermost first.
    std::vector<vcl::TComboBox*> Lists() const;
    // The current item of each list (a text its items lack counts as item 0).
    std::vector<int> CurrentItems() const;
    // Continuous output starts at these items of the lists (CurrentItems' order); empty for
    // the first item of every list.
    void SetContinuousStart(std::vector<int> start) { start_ = std::move(start); }
    // The combinations of the lists' items in order, from the start combination on.
    std::vector<std::vector<int>> Combinations() const;
    // Continuous printing from the page number given: per combination the report rebuilds,
    // then OnPrint, or the print engine prints and its pages are counted on.
    void PrintContinuously(int firstPage);
    // Stops continuous output after the combination being output.
    void Stop() { stopped_ = true; }

    // Raises OnBeginPrint, shows the export dialog modally, raises OnEndPrint.
    void Execute();

    // Exports to `fileName` (a path; a negative kind or a blank name writes nothing). The
    // name's own extension is kept, or the kind's is added; the folder is created with its
    // parents. In continuous output one file per combination, its name the base name, "-" and
    // each list's text up to its first blank, and the extension. `separator` is the text of the dialog's separator box: empty or beginning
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

    // Selects the combination's items and raises the innermost list's change: the report
    // rebuilds its rows from the new condition.
    void Select(const std::vector<int>& combination) const;
    // After a combination: the progress shown, pending input taken; true when stopped.
    bool StepDone(int done, int count);

    char separator_ = ' ';
    std::vector<int> start_;
    bool stopped_ = false;
};

}  // namespace common
