/*
 * Drives a text backup through the pages of one modal window. The start button runs WriteBackup,
 * which writes a single file, and, when the place asks for volumes, WriteVolumes, which then cuts
 * that file across disks. The stop button and the running writer share stop_: the click arrives
 * only because the writer's callbacks pump window messages. The outcome ends up in completed_ and
 * in the modal result, after any error has already been reported by the step that met it.
 */
#include "setkeeper/formbackup.h"

#include <filesystem>

#include "platform/base/exceptions.h"
#include "platform/vcl/place.h"
#include "setkeeper/backupvolumes.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/messages.h"

namespace setkeeper {

namespace {

// Shown for an I/O error in either step: WriteBackup gives up after it, WriteVolumes asks for the
// same volume again.
constexpr const char* DiskError = "磁盘读写错，请检查该磁盘是否有坏扇区。";
// The window answers its buttons between rows, every so many rows.
constexpr int RowsBetweenEvents = 200;

}  // namespace

TFormBackup::TFormBackup(vcl::TComponent* owner, bde::TDatabase& connection, TextBackupScope scope,
                         TextBackupPlace place, bool unloading)
    : vcl::TForm(owner),
      connection_(connection),
      scope_(std::move(scope)),
      place_(std::move(place)),
      unloading_(unloading) {
    SetName("FormBackup");
    SetCaption("数据备份");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 420, 230);
    Notebook = vcl::Place<vcl::TNotebook>(this, this, "Notebook", 0, 0, 420, 200);
    // The pages are added in a fixed order because the constructor fetches them by index, 0 to 3,
    // while StartClick turns to them by name. Reordering the names would put the controls on the
    // wrong pages.
    Notebook->Pages().Clear();
    for (const char* page : {"Start", "Producing", "DataPassing", "Finished"})
        Notebook->Pages().Add(page);

    vcl::TWinControl* start = Notebook->Page(0);
    LabelStart = vcl::Place<vcl::TLabel>(
        this, start, "LabelStart", 24, 24, 370, 60,
        "现在将作数据备份，\r\n\r\n确定备份请点击“开始”，否则按“取消”返回。");
    BitBtnStart =
        vcl::Place<vcl::TBitBtn>(this, start, "BitBtnStart", 200, 140, 90, 28, "开始(&S)");
    BitBtnStart->SetDefault(true);
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, start, "BitBtnCancel", 300, 140, 90, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    // The modal result closes the window without a handler, so completed_ keeps its initial false.
    BitBtnCancel->SetModalResult(vcl::mrCancel);

    vcl::TWinControl* producing = Notebook->Page(1);
    LabelProducing = vcl::Place<vcl::TLabel>(this, producing, "LabelProducing", 24, 24, 370, 18,
                                             "正在生成目标文件 ...");
    GroupBoxProducing = vcl::Place<vcl::TGroupBox>(this, producing, "GroupBoxProducing", 24, 56,
                                                   366, 60, " 已完成  ");
    ProgressBarProducing = vcl::Place<vcl::TProgressBar>(this, GroupBoxProducing,
                                                         "ProgressBarProducing", 12, 26, 340, 18);
    BitBtnStopProducing =
        vcl::Place<vcl::TBitBtn>(this, producing, "BitBtnStopProducing", 300, 140, 90, 28, "终止");

    vcl::TWinControl* passing = Notebook->Page(2);
    LabelPassing = vcl::Place<vcl::TLabel>(this, passing, "LabelPassing", 24, 24, 370, 18,
                                           "正在传送磁盘文件 ...");
    ProgressBarPassing =
        vcl::Place<vcl::TProgressBar>(this, passing, "ProgressBarPassing", 24, 82, 366, 18);
    // The volume questions are the way out while the volumes are written.
    BitBtnStopPassing =
        vcl::Place<vcl::TBitBtn>(this, passing, "BitBtnStopPassing", 300, 140, 90, 28, "终止");
    BitBtnStopPassing->SetEnabled(false);

    vcl::TWinControl* finished = Notebook->Page(3);
    LabelFinished = vcl::Place<vcl::TLabel>(this, finished, "LabelFinished", 24, 24, 370, 18,
                                            " 数据成功备份。");
    BitBtnDone =
        vcl::Place<vcl::TBitBtn>(this, finished, "BitBtnDone", 300, 140, 90, 28, "完成(&O)");
    BitBtnDone->SetModalResult(vcl::mrOk);

    Notebook->SetPageIndex(0);
    BitBtnStart->OnClick = [this](vcl::TObject* s) { StartClick(s); };
    // Runs inside the writer's message pumping, so writing waits while the question is open. It
    // only sets the flag; the writer learns of it when StopRequested next returns.
    BitBtnStopProducing->OnClick = [this](vcl::TObject*) {
        if (AskYesNo("您确定终止数据备份吗？")) stop_ = true;
    };
    DoCreate();
}

// Runs the whole backup inside the click. The volumes are started only after a complete work file,
// and a failed or refused step ends the window with mrCancel. A backup before an unload closes at
// once with mrOk, while otherwise the Finished page waits for its own button.
void TFormBackup::StartClick(vcl::TObject*) {
    stop_ = false;
    Notebook->SetActivePage("Producing");
    bool whole = WriteBackup();
    if (whole && place_.volumes) {
        Notebook->SetActivePage("DataPassing");
        whole = WriteVolumes();
    }
    completed_ = whole;
    if (whole && !unloading_)
        Notebook->SetActivePage("Finished");
    else
        SetModalResult(whole ? vcl::mrOk : vcl::mrCancel);
}

// Writes the backup to the chosen file, or to the work file when volumes follow. Returns true only
// if the writer reports a complete run; a missing target, a refused overwrite and a caught error
// all give false.
bool TFormBackup::WriteBackup() {
    std::string target = place_.volumes ? place_.workFile : place_.file;
    if (target.empty()) {
        ShowError("未指定备份的目标文件.");
        return false;
    }
    // Only a file the administrator named is asked about; an existing work file raises no
    // question.
    if (!place_.volumes && std::filesystem::exists(target) &&
        !AskYesNo("指定目标文件已经存在，覆盖吗？"))
        return false;
    bool whole = false;
    try {
        PointDatabase(connection_, scope_.database);
        TTextBackupWriter writer(connection_, scope_);
        writer.OnMissingTable = [](const std::string&) {
            return AskYesNo("没有指定的源数据表，继续吗？");
        };
        // Integer percent: 3 of 8 done gives 37. Pumping messages here lets the bar repaint and
        // the stop button answer.
        writer.OnProgress = [this](int done, int total) {
            ProgressBarProducing->SetPosition(done * 100 / total);
            vcl::Application->ProcessMessages();
        };
        // The callback holds this counter by reference, so it may be called only while this block
        // runs, as it is during Write.
        int rows = 0;
        writer.StopRequested = [this, &rows] {
            // Messages are pumped on calls 200, 400 and so on, which keeps the cost per row low.
            // The calls between just return the flag as it stands.
            if (++rows % RowsBetweenEvents == 0) vcl::Application->ProcessMessages();
            return stop_;
        };
        whole = writer.Write(target);
        if (whole) ProgressBarProducing->SetPosition(100);
    } catch (const base::EInOutError&) {
        ShowError(DiskError);
    } catch (const base::EDatabaseError& e) {
        ShowError(e.what());
    }
    // Reached after success, a stop and both reported errors alike, so the connection is not left
    // open on the backed-up database.
    connection_.Close();
    return whole;
}

// Copies the work file onto numbered disks. The loop header has no increment: n moves on only
// after a volume is written, so a refused question, a full disk or an I/O error asks for the same
// number again. Returns false when the administrator quits or the volumes run out.
bool TFormBackup::WriteVolumes() {
    std::string root = place_.DriveRoot();
    std::string drive(1, place_.drive);
    std::int64_t total = static_cast<std::int64_t>(std::filesystem::file_size(place_.workFile));
    // Offset in the work file where the next volume starts. When WriteVolume throws, the
    // assignment does not happen, so the retry begins at the same byte.
    std::int64_t written = 0;
    for (int n = 1; n <= TBackupVolumes::MaxVolumes;) {
        if (!AskYesNo("请插入#" + std::to_string(n) + "号软盘到" + drive +
                      ":驱动器，确定继续吗？")) {
            if (AskYesNo("您确定退出数据备份吗？")) return false;
            continue;
        }
        std::string folder = TBackupVolumes::VolumeFolder(root, n);
        if (TBackupVolumes::HoldsVolume(folder, n)) {
            if (!AskYesNo("目标盘已经存在备份数据，覆盖吗？")) continue;
            // The old volume goes before the free space is measured, so the room it took counts
            // for the new one.
            TBackupVolumes::RemoveVolume(folder, n);
        }
        std::int64_t freeSpace = VolumeFreeSpace(folder);
        if (freeSpace < TBackupVolumes::MinFreeSpace) {
            ShowError("指定磁盘空间过小，最小要求2K字节。");
            continue;
        }
        try {
            written = TBackupVolumes::WriteVolume(
                place_.workFile, written, folder, n, freeSpace, scope_,
                [this](std::int64_t done, std::int64_t all) {
                    // The product is taken in 64 bits: at 30,000,000 bytes it is 3,000,000,000,
                    // more than a 32-bit int holds.
                    ProgressBarPassing->SetPosition(static_cast<int>(done * 100 / all));
                });
        } catch (const base::EInOutError&) {
            ShowError(DiskError);
            continue;
        }
        // Tested after a volume is written, so even an empty work file gets its first volume.
        if (written >= total) return true;
        ++n;
    }
    // Reached only when the last permitted volume is written and part of the work file is still
    // left over.
    ShowError("备份数据超过29张软盘，备份未完成。");
    return false;
}

}  // namespace setkeeper
