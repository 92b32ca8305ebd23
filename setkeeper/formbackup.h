#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/bde/database.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/textbackupplace.h"
#include "setkeeper/textbackupwriter.h"

namespace setkeeper {

// "数据备份": the text backup of one year or period of the current set, in four pages: Start
// (开始 or 取消), Producing (the file being written, 终止 asks and stops after the row being
// written), DataPassing (the work file cut across volumes, one question per volume) and
// Finished. A backup that did not run to its end closes the window after its message; the
// target then keeps what it held.
class TFormBackup : public vcl::TForm {
public:
    // unloading: the backup before a year unload, which closes the window at its end.
    TFormBackup(vcl::TComponent* owner, bde::TDatabase& connection, TextBackupScope scope,
                TextBackupPlace place, bool unloading);

    vcl::TNotebook* Notebook;
    vcl::TLabel* LabelStart;
    vcl::TBitBtn* BitBtnStart;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TLabel* LabelProducing;
    vcl::TGroupBox* GroupBoxProducing;
    vcl::TProgressBar* ProgressBarProducing;
    vcl::TBitBtn* BitBtnStopProducing;
    vcl::TLabel* LabelPassing;
    vcl::TProgressBar* ProgressBarPassing;
    vcl::TBitBtn* BitBtnStopPassing;
    vcl::TLabel* LabelFinished;
    vcl::TBitBtn* BitBtnDone;

    // The free space of a volume's folder; the drive's own unless replaced.
    std::function<std::int64_t(const std::string& folder)> VolumeFreeSpace =
        TextBackupPlace::FreeSpace;

    // Whether the backup ran to its end.
    bool Completed() const { return completed_; }

private:
    void StartClick(vcl::TObject* sender);
    bool WriteBackup();
    bool WriteVolumes();

    bde::TDatabase& connection_;
    TextBackupScope scope_;
    TextBackupPlace place_;
    bool unloading_;
    bool stop_ = false;
    bool completed_ = false;
};

}  // namespace setkeeper
