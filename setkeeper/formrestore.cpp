/*
 * Restores a text backup into the target database, moving through the notebook's pages as it goes.
 * StartClick first has GatherVolumes join the numbered disks into the work file when the backup is
 * on volumes, then RestoreFile feeds that file, or the one given directly, to TTextBackupRestorer.
 * The work runs inside the click handler, so the callbacks call ProcessMessages to keep the window
 * painted and let the stop buttons respond. Those buttons set stop_, which the disk loop and the
 * restorer's StopRequested callback look at.
 */
#include "setkeeper/formrestore.h"

#include <filesystem>
#include <fstream>

#include "platform/vcl/place.h"
#include "setkeeper/backupvolumes.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/messages.h"

namespace setkeeper {

namespace {

// Calls of StopRequested between two rounds of message handling; a larger value makes the stop
// button slower to respond, a smaller one spends more time on messages.
constexpr int RowsBetweenEvents = 200;

}  // namespace

TFormRestore::TFormRestore(vcl::TComponent* owner, bde::TDatabase& connection,
                           TextRestoreTarget target, TextBackupPlace place)
    : vcl::TForm(owner),
      connection_(connection),
      target_(std::move(target)),
      place_(std::move(place)) {
    SetName("FormRestore");
    SetCaption("数据恢复");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 420, 230);
    Notebook = vcl::Place<vcl::TNotebook>(this, this, "Notebook", 0, 0, 420, 200);
    // Cleared first so that the four pages get the indexes 0 to 3 used with Page() below.
    // StartClick switches pages by these names, so both the order and the spelling matter.
    Notebook->Pages().Clear();
    for (const char* page : {"Start", "DataPassing", "Producing", "Finished"})
        Notebook->Pages().Add(page);

    vcl::TWinControl* start = Notebook->Page(0);
    LabelStart = vcl::Place<vcl::TLabel>(
        this, start, "LabelStart", 24, 24, 370, 60,
        "现在将作数据恢复，\r\n\r\n确定恢复请点击“开始”，否则按“取消”返回。");
    BitBtnStart =
        vcl::Place<vcl::TBitBtn>(this, start, "BitBtnStart", 200, 140, 90, 28, "开始(&S)");
    BitBtnStart->SetDefault(true);
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, start, "BitBtnCancel", 300, 140, 90, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);

    vcl::TWinControl* passing = Notebook->Page(1);
    LabelPassing = vcl::Place<vcl::TLabel>(this, passing, "LabelPassing", 24, 24, 370, 18,
                                           "正在传送磁盘数据，并生成临时文件 ...");
    ProgressBarPassing =
        vcl::Place<vcl::TProgressBar>(this, passing, "ProgressBarPassing", 24, 82, 366, 18);
    BitBtnStopPassing =
        vcl::Place<vcl::TBitBtn>(this, passing, "BitBtnStopPassing", 300, 140, 90, 28, "终止");

    vcl::TWinControl* producing = Notebook->Page(2);
    LabelProducing = vcl::Place<vcl::TLabel>(this, producing, "LabelProducing", 24, 24, 370, 18,
                                             "正在恢复数据到数据库中 ...");
    LabelTable = vcl::Place<vcl::TLabel>(this, producing, "LabelTable", 24, 54, 370, 18);
    ProgressBarProducing =
        vcl::Place<vcl::TProgressBar>(this, producing, "ProgressBarProducing", 24, 82, 366, 18);
    BitBtnStopProducing =
        vcl::Place<vcl::TBitBtn>(this, producing, "BitBtnStopProducing", 300, 140, 90, 28, "终止");

    vcl::TWinControl* finished = Notebook->Page(3);
    LabelFinished = vcl::Place<vcl::TLabel>(this, finished, "LabelFinished", 24, 24, 370, 18,
                                            " 数据成功恢复。");
    BitBtnDone =
        vcl::Place<vcl::TBitBtn>(this, finished, "BitBtnDone", 300, 140, 90, 28, "完成(&O)");
    BitBtnDone->SetModalResult(vcl::mrOk);

    Notebook->SetPageIndex(0);
    BitBtnStart->OnClick = [this](vcl::TObject* s) { StartClick(s); };
    BitBtnStopPassing->OnClick = [this](vcl::TObject* s) { StopClick(s); };
    BitBtnStopProducing->OnClick = [this](vcl::TObject* s) { StopClick(s); };
    DoCreate();
}

void TFormRestore::StopClick(vcl::TObject*) {
    if (!AskYesNo("您确定终止数据恢复吗？")) return;
    // The modal result alone would not end the running loops; they return when they see this flag.
    stop_ = true;
    SetModalResult(vcl::mrCancel);
}

void TFormRestore::StartClick(vcl::TObject*) {
    if (!AskYesNo("数据恢复，可能会覆盖当前账套数据，确定继续吗？")) return;
    // Clears a stop left from an earlier run, which would otherwise end this one at once.
    stop_ = false;
    std::string file = place_.file;
    if (place_.volumes) {
        Notebook->SetActivePage("DataPassing");
        if (!GatherVolumes()) {
            SetModalResult(vcl::mrCancel);
            return;
        }
        file = place_.workFile;
    }
    Notebook->SetActivePage("Producing");
    completed_ = RestoreFile(file);
    if (completed_)
        Notebook->SetActivePage("Finished");
    else
        SetModalResult(vcl::mrCancel);
}

// Returns true once the bytes gathered reach the total. n advances only after a volume has been
// read without an error message, so a wrong disk or a failed read asks for the same number again.
bool TFormRestore::GatherVolumes() {
    const std::string& work = place_.workFile;
    if (work.empty()) {
        ShowError("未指定恢复用的目标文件.");
        return false;
    }
    // Empties the work file, or creates it, before the first disk, so that nothing of an earlier
    // restore remains; it also shows early whether the file can be written. The temporary stream
    // closes at once, leaving the file free for ReadVolume.
    if (!std::ofstream(work, std::ios::binary | std::ios::trunc)) {
        ShowError("临时文件读写错误.");
        return false;
    }
    std::string root = place_.DriveRoot();
    std::string drive(1, place_.drive);
    std::int64_t total = 0, gathered = 0;
    for (int n = 1; n <= TBackupVolumes::MaxVolumes && !stop_;) {
        if (!AskYesNo("请插入#" + std::to_string(n) + "号软盘到" + drive +
                      ":驱动器，确定继续吗？")) {
            // Declining the disk is not yet giving up: answering no here returns to the prompt for
            // the same disk.
            if (AskYesNo("您确定退出数据恢复吗？")) return false;
            continue;
        }
        std::string folder = TBackupVolumes::VolumeFolder(root, n);
        if (!TBackupVolumes::HoldsAnyVolume(folder)) {
            ShowError("该盘非数据备份盘, 请插入数据备份盘.");
            continue;
        }
        std::string message = TBackupVolumes::ReadVolume(
            folder, n, work, target_, total, gathered, [this](std::int64_t done, std::int64_t all) {
                // Multiplied before dividing, since the integer quotient would stay 0 until the
                // end: 350000 of 1400000 gives 25. The 64-bit type leaves room for the product.
                ProgressBarPassing->SetPosition(static_cast<int>(done * 100 / all));
                vcl::Application->ProcessMessages();
            });
        if (!message.empty()) {
            ShowError(message);
            continue;
        }
        if (gathered >= total) return true;
        ++n;
    }
    // Reached after a stop, or when MaxVolumes disks have been read and the total is still not
    // complete.
    return false;
}

bool TFormRestore::RestoreFile(const std::string& file) {
    if (file.empty()) {
        ShowError("未指定恢复用的目标文件.");
        return false;
    }
    if (!std::filesystem::exists(file)) {
        ShowError("指定目标文件不存在.");
        return false;
    }
    // The connection is pointed at the target only after the file checks, so a missing file leaves
    // it untouched.
    PointDatabase(connection_, target_.database);
    TTextBackupRestorer restorer(connection_, target_);
    // Asked for a backup that names no account set and so could go into any; the user's answer
    // decides whether it goes into the current one.
    restorer.ConfirmWildcard = [](const std::string&, const std::string&) {
        return AskYesNo("该备份文件没有指定账套，可以恢复到任何账套。\n\n确定恢复到当前账套吗？",
                        vcl::mtWarning);
    };
    restorer.OnMissingTable = [](const std::string&) {
        return AskYesNo("没有指定的数据表，继续吗？");
    };
    restorer.OnProgress = [this](const std::string& table, int done, int total) {
        LabelTable->SetCaption(table);
        ProgressBarProducing->SetPosition(done * 100 / total);
        vcl::Application->ProcessMessages();
    };
    int rows = 0;
    // Reports the flag on every call but handles messages only on calls 200, 400 and so on. rows
    // is captured by reference, which holds because Restore runs before this function returns.
    restorer.StopRequested = [this, &rows] {
        if (++rows % RowsBetweenEvents == 0) vcl::Application->ProcessMessages();
        return stop_;
    };
    RestoreResult result = restorer.Restore(file);
    connection_.Close();
    if (result.outcome == RestoreOutcome::Restored) {
        // Fills the bar whatever the last progress report was.
        ProgressBarProducing->SetPosition(100);
        return true;
    }
    // A stop was the user's own choice, so it closes without an error message.
    if (result.outcome != RestoreOutcome::Stopped && !result.message.empty())
        ShowError(result.message);
    return false;
}

}  // namespace setkeeper
