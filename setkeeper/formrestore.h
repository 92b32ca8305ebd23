#pragma once

#include <string>

#include "platform/bde/database.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/textbackupplace.h"
#include "setkeeper/textbackuprestorer.h"

namespace setkeeper {

// "数据恢复": the text restore into the current set, in four pages: Start (开始 asks first),
// DataPassing (the volumes gathered into the work file, one question per volume), Producing
// (the restore, with the table being restored) and Finished. 终止 asks, stops and closes the
// window; the restore runs in one transaction, so a stop leaves the set as it was.
class TFormRestore : public vcl::TForm {
public:
    TFormRestore(vcl::TComponent* owner, bde::TDatabase& connection, TextRestoreTarget target,
                 TextBackupPlace place);

    vcl::TNotebook* Notebook;
    vcl::TLabel* LabelStart;
    vcl::TBitBtn* BitBtnStart;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TLabel* LabelPassing;
    vcl::TProgressBar* ProgressBarPassing;
    vcl::TBitBtn* BitBtnStopPassing;
    vcl::TLabel* LabelProducing;
    vcl::TLabel* LabelTable;
    vcl::TProgressBar* ProgressBarProducing;
    vcl::TBitBtn* BitBtnStopProducing;
    vcl::TLabel* LabelFinished;
    vcl::TBitBtn* BitBtnDone;

    bool Completed() const { return completed_; }

private:
    void StartClick(vcl::TObject* sender);
    void StopClick(vcl::TObject* sender);
    bool GatherVolumes();
    bool RestoreFile(const std::string& file);

    bde::TDatabase& connection_;
    TextRestoreTarget target_;
    TextBackupPlace place_;
    bool stop_ = false;
    bool completed_ = false;
};

}  // namespace setkeeper
