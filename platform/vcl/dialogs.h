#pragma once

// The common dialogs and the sounds; the message boxes are dialogmessage.h. Every one asks
// Application's responders first.

#include <string>
#include <vector>

#include "platform/vcl/forms.h"

namespace vcl {

// The window system's sounds. MB_OK and the MB_ICON values choose the sound.
void MessageBeep(unsigned type);
void Beep();

// ---- Common dialogs -------------------------------------------------------------------------

class TCommonDialog : public TComponent {
public:
    ~TCommonDialog() override;
    // Shows the dialog; true when the user confirmed.
    bool Execute();
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    explicit TCommonDialog(TComponent* owner);
    // The real dialog, when no responder answers.
    virtual bool Run() = 0;
    // Whether a confirmed choice may stand; when not, the dialog is asked again.
    virtual bool Accept() { return true; }

private:
    int helpContext_ = 0;
};

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing
};
using TOpenOptions = TSet<TOpenOption>;

class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* owner);

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    // The chosen files when ofAllowMultiSelect is on.
    std::vector<std::string>& Files() { return files_; }
    // "描述|*.txt|All|*.*": pairs of description and pattern.
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& filter) { filter_ = filter; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& dir) { initialDir_ = dir; }
    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& ext) { defaultExt_ = ext; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions options) { options_ = options; }
    // Whether this is a save dialog.
    virtual bool Saving() const { return false; }

protected:
    bool Run() override;
    std::string QtFilter() const;

private:
    std::string fileName_, filter_, initialDir_, defaultExt_, title_;
    std::vector<std::string> files_;
    int filterIndex_ = 1;
    TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
};

// With ofOverwritePrompt, choosing a file that exists asks whether to replace it (a
// confirmation box through the message responder); No keeps the dialog from confirming.
class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner);
    bool Saving() const override { return true; }

protected:
    bool Accept() override;
};

class TFontDialog : public TCommonDialog {
public:
    explicit TFontDialog(TComponent* owner);
    ~TFontDialog() override;
    TFont& Font() { return *font_; }

protected:
    bool Run() override;

private:
    std::unique_ptr<TFont> font_;
};

enum TPrintRange { prAllPages, prSelection, prPageNums };

class TPrintDialog : public TCommonDialog {
public:
    explicit TPrintDialog(TComponent* owner);
    int Copies() const { return copies_; }
    void SetCopies(int copies) { copies_ = copies; }
    int FromPage() const { return fromPage_; }
    void SetFromPage(int page) { fromPage_ = page; }
    int ToPage() const { return toPage_; }
    void SetToPage(int page) { toPage_ = page; }
    int MinPage() const { return minPage_; }
    void SetMinPage(int page) { minPage_ = page; }
    int MaxPage() const { return maxPage_; }
    void SetMaxPage(int page) { maxPage_ = page; }
    TPrintRange PrintRange() const { return printRange_; }
    void SetPrintRange(TPrintRange range) { printRange_ = range; }
    const std::string& PrinterName() const { return printerName_; }
    void SetPrinterName(const std::string& name) { printerName_ = name; }

protected:
    bool Run() override;

private:
    int copies_ = 1, fromPage_ = 0, toPage_ = 0, minPage_ = 0, maxPage_ = 0;
    TPrintRange printRange_ = prAllPages;
    std::string printerName_;
};

class TPrinterSetupDialog : public TCommonDialog {
public:
    explicit TPrinterSetupDialog(TComponent* owner);
    const std::string& PrinterName() const { return printerName_; }
    void SetPrinterName(const std::string& name) { printerName_ = name; }

protected:
    bool Run() override;

private:
    std::string printerName_;
};

// Picks a folder.
class TFolderDialog : public TCommonDialog {
public:
    explicit TFolderDialog(TComponent* owner);
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& dir) { directory_ = dir; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

protected:
    bool Run() override;

private:
    std::string directory_, title_;
};

// Picks a folder in a dialog; returns false when cancelled, leaving `directory` as it was.
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory);

}  // namespace vcl
