/*
 * Runs the common dialogs and the beeps, letting the application's responders answer before Qt is
 * used. Execute is the way in: it chooses between the responder, a user's script and the real
 * dialog in Run, and asks again while Accept turns a confirmed choice down. Each Run copies the
 * component's fields into a Qt dialog and writes the choice back only once the user confirms, so a
 * cancelled Run changes none of them. A responder gets the component itself and has to set those
 * fields on its own.
 */
#include "platform/vcl/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/vcl/controls_qt.h"
#include "platform/vcl/uiscript.h"

namespace vcl {

void MessageBeep(unsigned type) {
    if (Application->BeepResponder) {
        Application->BeepResponder(type);
        return;
    }
    // The type matters only to a responder: past this point Qt has a single beep for all of them.
    if (OffscreenDisplay()) return;
    QApplication::beep();
}

void Beep() {
    // This value is none of the MB_ICON values, so a responder can tell a plain beep from a
    // message sound.
    MessageBeep(0xFFFFFFFFu);
}

// ---- TCommonDialog --------------------------------------------------------------------------

TCommonDialog::TCommonDialog(TComponent* owner) : TComponent(owner) {}

TCommonDialog::~TCommonDialog() = default;

namespace {

// Where nobody sits at the display, a user's script answers a file dialog with its "file"
// steps and cancels any other dialog.
bool AnswerFromScript(TCommonDialog& dialog) {
    // A TSaveDialog matches too, since it derives from TOpenDialog.
    auto* files = dynamic_cast<TOpenDialog*>(&dialog);
    std::cerr << "dialog: " << (files ? files->Title() : dialog.ClassName()) << std::endl;
    const std::optional<std::string> name = files ? TakeUiScriptFile() : std::nullopt;
    // A missing name and an empty one both cancel the dialog.
    if (!name || name->empty()) return false;
    files->SetFileName(*name);
    // FileName and Files are set together, as Run does, so callers may read either one.
    files->Files() = {*name};
    return true;
}

}  // namespace

bool TCommonDialog::Execute() {
    if (OnShow) OnShow(this);
    bool confirmed = false;
    // Decided once, after OnShow and before the loop: a responder outranks the script, and the
    // script answers only where there is no display.
    const bool scripted = !Application->DialogResponder && UiScriptInstalled() &&
                          !Application->HasDisplay();
    do {
        if (scripted) {
            confirmed = AnswerFromScript(*this);
            // In a do-while, continue jumps to the condition, so a scripted answer still has to
            // pass Accept.
            continue;
        }
        if (!Application->DialogResponder) RequireUser("the dialog " + ClassName());
        confirmed = Application->DialogResponder ? Application->DialogResponder(*this) : Run();
    } while (confirmed && !Accept());
    // Fires once however often the dialog was asked again, and after a cancel too.
    if (OnClose) OnClose(this);
    return confirmed;
}

// ---- File dialogs ---------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

std::string TOpenDialog::QtFilter() const {
    // "Text|*.txt;*.csv|All|*.*" becomes "Text (*.txt *.csv);;All (*.*)".
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets the loop take the empty part after a closing bar. An empty filter gives one
    // empty part, hence no pair and an empty result.
    while (start <= filter_.size()) {
        std::size_t bar = filter_.find('|', start);
        if (bar == std::string::npos) bar = filter_.size();
        parts.push_back(filter_.substr(start, bar - start));
        start = bar + 1;
    }
    std::string out;
    // Parts are taken two at a time, so a last description without a pattern is dropped: "A|*.a|B"
    // gives only "A (*.a)".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        for (char& c : patterns)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        out += parts[i] + " (" + patterns + ")";
    }
    return out;
}

bool TOpenDialog::Run() {
    EnsureQtApplication();
    QFileDialog dialog(nullptr, QString::fromStdString(title_), QString::fromStdString(initialDir_),
                       QString::fromStdString(QtFilter()));
    dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // TSaveDialog::Accept asks about replacing a file, through Application->MessageBox; with Qt's
    // own question the user would be asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Qt's own dialog speaks the suite's language; the desktop's would speak the desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // A save dialog keeps Qt's default mode, which allows the name of a file that does not exist
    // yet.
    if (!Saving())
        dialog.setFileMode(options_.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                                 : QFileDialog::ExistingFile);
    if (!defaultExt_.empty()) dialog.setDefaultSuffix(QString::fromStdString(defaultExt_));
    if (!fileName_.empty()) dialog.selectFile(QString::fromStdString(fileName_));
    QStringList filters = dialog.nameFilters();
    // FilterIndex counts from 1, so 2 selects filters[1]; an index out of range leaves Qt's own
    // selection.
    if (filterIndex_ >= 1 && filterIndex_ <= filters.size())
        dialog.selectNameFilter(filters[filterIndex_ - 1]);
    if (dialog.exec() != QDialog::Accepted) return false;
    files_.clear();
    for (const QString& f : dialog.selectedFiles()) files_.push_back(f.toStdString());
    if (!files_.empty()) fileName_ = files_.front();
    // Back to counting from 1: the second filter is found at 1 and stored as 2. A filter not in
    // the list is found at -1 and stored as 0.
    filterIndex_ = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

bool TSaveDialog::Accept() {
    // The question comes up only when the option is on and the file exists; otherwise the choice
    // stands at once.
    if (!Options().Contains(ofOverwritePrompt) || !std::filesystem::exists(FileName())) return true;
    std::string name = std::filesystem::path(FileName()).filename().string();
    // MB_DEFBUTTON2 makes No the default button. Any answer but Yes returns false, and Execute
    // then shows the dialog again with the refused name still in FileName.
    return Application->MessageBox(name + " 已存在。\n要替换它吗?",
                                   Title().empty() ? "另存为" : Title(),
                                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// ---- Font and printer dialogs ---------------------------------------------------------------

TFontDialog::TFontDialog(TComponent* owner)
    : TCommonDialog(owner), font_(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Run() {
    EnsureQtApplication();
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, ToQFont(*font_), nullptr, QString(),
                                        QFontDialog::DontUseNativeDialog);
    if (!ok) return false;
    font_->SetName(chosen.family().toStdString());
    // Qt reports -1 for a font sized in pixels; the former size is kept then.
    if (chosen.pointSize() > 0) font_->SetSize(chosen.pointSize());
    // Starts empty, so a style the user switched off is cleared from the font.
    TFontStyles style;
    if (chosen.bold()) style.Include(fsBold);
    if (chosen.italic()) style.Include(fsItalic);
    if (chosen.underline()) style.Include(fsUnderline);
    if (chosen.strikeOut()) style.Include(fsStrikeOut);
    font_->SetStyle(style);
    return true;
}

TPrintDialog::TPrintDialog(TComponent* owner) : TCommonDialog(owner) {}

bool TPrintDialog::Run() {
    EnsureQtApplication();
    // The printer object carries the name and the copy count into the dialog and back out of it.
    QPrinter printer;
    if (!printerName_.empty()) printer.setPrinterName(QString::fromStdString(printerName_));
    printer.setCopyCount(copies_);
    QPrintDialog dialog(&printer);
    // Page limits apply only when MaxPage is set; the default 0 sets none.
    if (maxPage_ > 0) dialog.setMinMax(minPage_, maxPage_);
    if (printRange_ == prPageNums) {
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        dialog.setFromTo(fromPage_, toPage_);
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    copies_ = printer.copyCount();
    printerName_ = printer.printerName().toStdString();
    switch (dialog.printRange()) {
        case QAbstractPrintDialog::PageRange:
            printRange_ = prPageNums;
            // The page numbers are updated only for a page range. Other choices keep the old ones,
            // so check PrintRange before reading them.
            fromPage_ = dialog.fromPage();
            toPage_ = dialog.toPage();
            break;
        case QAbstractPrintDialog::Selection:
            printRange_ = prSelection;
            break;
        default:
            printRange_ = prAllPages;
            break;
    }
    return true;
}

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* owner) : TCommonDialog(owner) {}

bool TPrinterSetupDialog::Run() {
    EnsureQtApplication();
    QPrinter printer;
    if (!printerName_.empty()) printer.setPrinterName(QString::fromStdString(printerName_));
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QString::fromUtf8("打印设置"));
    if (dialog.exec() != QDialog::Accepted) return false;
    // Only the printer's name is taken over; copies or pages chosen in this dialog are dropped.
    printerName_ = printer.printerName().toStdString();
    return true;
}

TFolderDialog::TFolderDialog(TComponent* owner) : TCommonDialog(owner) {}

bool TFolderDialog::Run() {
    EnsureQtApplication();
    QString dir = QFileDialog::getExistingDirectory(
        nullptr, QString::fromStdString(title_), QString::fromStdString(directory_),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Qt returns an empty string when the user cancels.
    if (dir.isEmpty()) return false;
    directory_ = dir.toStdString();
    return true;
}

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
    // The dialog lives on the stack, so it gets no owner that would try to delete it as well.
    TFolderDialog dialog(nullptr);
    dialog.SetTitle(caption);
    // The root is only the starting folder when no directory is given; it does not confine the
    // user to that tree.
    dialog.SetDirectory(directory.empty() ? root : directory);
    if (!dialog.Execute()) return false;
    directory = dialog.Directory();
    return true;
}

}  // namespace vcl
