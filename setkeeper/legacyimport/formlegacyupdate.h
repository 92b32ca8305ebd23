#pragma once

#include <string>

#include "platform/bde/database.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/legacyimport/importdialogs.h"
#include "setkeeper/legacyimport/importrun.h"

namespace setkeeper::legacyimport {

// The frame of the "数据升级" windows: the page "ready" lists the legacy tables of the folder;
// 开始 runs the product's import on the page "Updating", which shows the file being read, the
// progress of its rows and of the sections, and the log. 终止 asks and stops the run at the end
// of the section being imported; 完成 closes the window.
class TFormLegacyUpdate : public vcl::TForm, protected TImportDialogs {
public:
    // The legacy account-set folder, ending in "\"; the list of its tables follows it.
    void SetLegacyFolder(const std::string& folder);
    const std::string& LegacyFolder() const { return legacyFolder_; }
    // The log file of the runs (GL-UP.txt of setkeeper's data folder unless set).
    std::string LogFile;

    vcl::TImage* Image1;
    vcl::TNotebook* Notebook1;
    vcl::TLabel* LabelMess;
    vcl::TGroupBox* GroupBoxDBList;
    vcl::TCheckListBox* RxCheckListBox1;
    vcl::TBitBtn* BitBtnStart;
    vcl::TBitBtn* BitBtnExit;
    vcl::TLabel* Label6;
    vcl::TProgressBar* ProgressBarOne;
    vcl::TLabel* Label7;
    vcl::TProgressBar* ProgressBarAll;
    vcl::TLabel* Label2;
    vcl::TLabel* LabelName;
    vcl::TMemo* MemoSave;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnFinished;

protected:
    // `pages`: the notebook's pages, "ready" first and "Updating" among them.
    TFormLegacyUpdate(vcl::TComponent* owner, bde::TDatabase& target, const char* name,
                      const std::vector<std::string>& pages = {"ready", "Updating"});

    // 开始: the product's import.
    virtual void StartImport() = 0;
    // Shows the page "Updating" for a run of `sections` sections, its log cleared unless kept.
    void ShowUpdating(int sections, bool keepLog = false);
    // The run is over: 终止 gives way to 完成.
    void ShowFinished();
    TImportOptions Options(bool version31 = true) const { return {legacyFolder_, version31, LogFile}; }

    bde::TDatabase& target_;
    std::string legacyFolder_;
    bool cancelled_ = false;

private:
    void BitBtnStartClick(vcl::TObject* sender);
    void BitBtnCancelClick(vcl::TObject* sender);

    void LogAppended(const std::string& line) override;
    void FileStarted(const std::string& path, std::size_t rows) override;
    void RowStored() override;
    bool SectionEnded(int done, int total) override;
};

}  // namespace setkeeper::legacyimport
