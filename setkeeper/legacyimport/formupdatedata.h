#pragma once

#include <string>

#include "platform/bde/database.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/legacyimport/importdialogs.h"

namespace setkeeper::legacyimport {

// "数据升级": the import of a legacy general-ledger folder into the chosen set. The page
// "ready" lists the legacy tables of the folder; 开始 runs the import on the page "Updating",
// which shows the file being read, the progress of its rows and of the sections, and the log.
// 终止 asks and stops the run at the end of the section being imported.
class TFormUpdateData : public vcl::TForm, private TImportDialogs {
public:
    // target: the connection to the chosen set's database; version31: the legacy version is
    // "3.1 for windows".
    TFormUpdateData(vcl::TComponent* owner, bde::TDatabase& target, bool version31);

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

private:
    void BitBtnStartClick(vcl::TObject* sender);
    void BitBtnCancelClick(vcl::TObject* sender);

    void LogAppended(const std::string& line) override;
    void FileStarted(const std::string& path, std::size_t rows) override;
    void RowStored() override;
    bool SectionEnded(int done, int total) override;

    bde::TDatabase& target_;
    bool version31_;
    std::string legacyFolder_;
    bool cancelled_ = false;
};

}  // namespace setkeeper::legacyimport
