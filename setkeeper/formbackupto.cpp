/*
 * Backs up or restores the current set's database with the server's own commands, the flag given
 * at construction choosing which. Showing the window decides whether a file may be used and loads
 * the device list; RunClick then turns the chosen file or device into a batch and executes it. The
 * operations share the main window's connection, so each one points it at master and closes it
 * when done. The edit fields, not the list selection, hold the name that is finally used.
 */
#include "setkeeper/formbackupto.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"
#include "platform/sqlserver/server.h"
#include "platform/vcl/place.h"
#include "setkeeper/formnewdevice1.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/messages.h"
#include "setkeeper/nativebackup.h"

namespace setkeeper {

TFormBackupTo::TFormBackupTo(vcl::TComponent* owner, bool backup, bde::TDatabase& connection)
    : vcl::TForm(owner), backup_(backup), connection_(connection) {
    SetName("FormBackupTo");
    SetCaption("数据备份恢复");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 460, 420);
    LabelNote =
        vcl::Place<vcl::TLabel>(this, this, "LabelNote", 12, 8, 430, 64,
                                "说明： "
                                "该数据备份恢复功能不提供异账套之间的数据恢复，并要求后台管理工具"
                                "和SqlServer运行在同一台机器上，"
                                "其他情况下的数据库备份恢复请使用SqlServer的管理工具来完成");
    // A label with AutoSize on takes the size of its text, so AutoSize is turned off first and the
    // bounds are then set again for the wrapped note.
    LabelNote->SetAutoSize(false);
    LabelNote->SetWordWrap(true);
    LabelNote->SetBounds(12, 8, 430, 64);
    RadioButtonFile =
        vcl::Place<vcl::TRadioButton>(this, this, "RadioButtonFile", 12, 80, 120, 20, "按文件备份");
    LabelFile = vcl::Place<vcl::TLabel>(this, this, "LabelFile", 30, 110, 70, 16, "选择文件");
    EditFile = vcl::Place<vcl::TEdit>(this, this, "EditFile", 100, 106, 340, 22);
    RadioButtonDevice = vcl::Place<vcl::TRadioButton>(this, this, "RadioButtonDevice", 12, 140, 120,
                                                      20, "按设备备份");
    GroupBoxDevice = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxDevice", 12, 164, 430, 180,
                                                " 选择设备信息 ");
    EditDevice = vcl::Place<vcl::TEdit>(this, GroupBoxDevice, "EditDevice", 12, 24, 200, 22);
    EditDevice->SetReadOnly(true);
    ListViewDevices =
        vcl::Place<vcl::TListView>(this, GroupBoxDevice, "ListViewDevices", 12, 52, 300, 116);
    ListViewDevices->SetViewStyle(vcl::vsReport);
    ListViewDevices->SetRowSelect(true);
    ListViewDevices->SetReadOnly(true);
    // The order matters: in report view the first column shows an item's caption and the second
    // its first subitem, which is how ListDevices fills them.
    for (auto [caption, width] : {std::pair{"设备名", 100}, {"物理文件", 150}}) {
        vcl::TListColumn* column = ListViewDevices->Columns().Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    BitBtnNewDevice = vcl::Place<vcl::TBitBtn>(this, GroupBoxDevice, "BitBtnNewDevice", 324, 52, 90,
                                               28, "新增(&N)");
    BitBtnDeleteDevice = vcl::Place<vcl::TBitBtn>(this, GroupBoxDevice, "BitBtnDeleteDevice", 324,
                                                  88, 90, 28, "删除(&D)");
    BitBtnBackup =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnBackup", 250, 356, 90, 28, "备份(&B)");
    // Lies exactly on top of the backup button. The visibility set below leaves one of the two
    // showing, and both run RunClick, which looks at backup_ again.
    BitBtnRestore =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnRestore", 250, 356, 90, 28, "恢复(&R)");
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 350, 356, 90, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    BitBtnRestore->SetVisible(!backup_);
    BitBtnBackup->SetVisible(backup_);
    // Devices can be added or dropped only from the backup window; a restore can just pick one
    // that exists.
    BitBtnNewDevice->SetVisible(backup_);
    BitBtnDeleteDevice->SetVisible(backup_);

    OnShow = [this](vcl::TObject* s) { FormShow(s); };
    BitBtnBackup->OnClick = [this](vcl::TObject* s) { RunClick(s); };
    BitBtnRestore->OnClick = [this](vcl::TObject* s) { RunClick(s); };
    BitBtnNewDevice->OnClick = [this](vcl::TObject* s) { NewDeviceClick(s); };
    BitBtnDeleteDevice->OnClick = [this](vcl::TObject* s) { DeleteDeviceClick(s); };
    // Copies the clicked device's name to the read-only field, from which RunClick and
    // DeleteDeviceClick take it. A click on empty space selects nothing and leaves the name as it
    // was.
    ListViewDevices->OnClick = [this](vcl::TObject*) {
        if (vcl::TListItem* item = ListViewDevices->Selected())
            EditDevice->SetText(item->Caption());
    };
    DoCreate();
}

// Sets the choices each time the window is shown. Files are offered only when the login version is
// exactly "7.00"; with other text, such as "6.50", the file controls are disabled and the device
// button is checked.
void TFormBackupTo::FormShow(vcl::TObject*) {
    bool files = LoginValues().version == "7.00";
    RadioButtonFile->SetEnabled(files);
    LabelFile->SetEnabled(files);
    EditFile->SetEnabled(files);
    (files ? RadioButtonFile : RadioButtonDevice)->SetChecked(true);
    // The server reads and writes backups only in its backup folders: the file offered lies in
    // the first of them, and the administrator chooses another name there.
    if (files && base::TrimBlanks(EditFile->Text()).empty()) {
        // An empty folder list makes at(0) throw as well, and the same catch then leaves the field
        // blank. A name already in the field is kept, since this runs only for a blank one.
        try {
            const std::vector<std::filesystem::path> folders =
                sqlserver::Server::Open(bde::TSession::LocalDataFolder())->BackupFolders();
            EditFile->SetText((folders.at(0) / (CurrentSet().database + ".bak")).string());
        } catch (const std::exception&) {
            // No local server: the administrator names the file.
        }
    }
    ListDevices();
}

// Rebuilds the list from the server, so it serves the first showing as well as the reload after a
// device is added or dropped. On a database error the list stays empty and the error is shown.
void TFormBackupTo::ListDevices() {
    ListViewDevices->Items().Clear();
    EditDevice->SetText("");
    try {
        PointDatabase(connection_, "master");
        // The nul device is left out because a backup sent to it would keep nothing.
        sqlserver::BatchResult result = connection_.ExecuteBatch(
            "select name, phyname from sysdevices where cntrltype = 2 and phyname <> 'nul'");
        for (const sqlserver::ResultSet* set : result.ResultSets())
                for (const auto& row : set->rows) {
                    vcl::TListItem* entry = ListViewDevices->Items().Add();
                    // Trimmed because the caption is later used as the device's name in the
                    // backup, restore and drop commands.
                    entry->SetCaption(std::string(base::TrimBlanks(std::get<std::string>(row[0]))));
                    entry->SubItems().Add(
                        std::string(base::TrimBlanks(std::get<std::string>(row[1]))));
                }
    } catch (const base::EDatabaseError& e) {
        ShowError(e.what());
    }
    connection_.Close();
    // The first device is chosen at once. With no devices the field stays blank, and running or
    // deleting then gives a warning instead of reaching the server.
    if (ListViewDevices->Items().Count())
        EditDevice->SetText(ListViewDevices->Items()[0]->Caption());
}

// Runs the window's one operation. A blank name or a refused question returns early and leaves the
// window open; once the server has been asked, the window closes whether it worked or not.
void TFormBackupTo::RunClick(vcl::TObject*) {
    bool toFile = RadioButtonFile->Checked();
    // The checked radio button decides which field is read, so text left in the other one has no
    // effect.
    NativeBackupPlace place{
        toFile, std::string(base::TrimBlanks((toFile ? EditFile : EditDevice)->Text()))};
    const char* what = backup_ ? "备份" : "恢复";
    if (place.name.empty()) {
        ShowWarning(std::string("请首先选择") + what + "时要使用的" +
                    (toFile ? "文件。" : "设备。"));
        return;
    }
    std::string question = backup_ ? std::string("备份数据将覆盖原") + (toFile ? "文件" : "设备") +
                                         "上的数据，确认备份吗？"
                                   : "备份数据将覆盖当前账套的数据，确认恢复吗？";
    if (!AskYesNo(question)) return;
    const std::string& version = LoginValues().version;
    const std::string& database = CurrentSet().database;
    bool done = true;
    try {
        // Backup and restore both run from master, with the set's database passed by name into the
        // batch.
        PointDatabase(connection_, "master");
        if (backup_) {
            connection_.Execute(NativeBackupBatch(version, database, place));
        } else {
            // SQL Server refuses to restore a database that is in use, so the session must stand
            // in master before the restore batch runs.
            connection_.Execute("use master");
            connection_.Execute(NativeRestoreBatch(version, database, place));
        }
    } catch (const base::EDatabaseError&) {
        // The server's text is not shown; the message below sends the administrator to the SQL log
        // instead.
        done = false;
    }
    connection_.Close();
    if (backup_)
        done ? ShowInformation("数据备份成功。")
             : ShowError("数据备份时发现错误，请查阅SQL操作日志。");
    else
        done ? ShowInformation("数据恢复成功。")
             : ShowError("数据恢复时发现错误，请查阅SQL操作日志。");
    // A failure gives mrAbort, which lets the caller tell it from the cancel button's mrCancel.
    SetModalResult(done ? vcl::mrOk : vcl::mrAbort);
}

void TFormBackupTo::NewDeviceClick(vcl::TObject*) {
    // The dialog has no owner component, so this pointer alone frees it, through the VCL deleter.
    std::unique_ptr<TFormNewDevice1, vcl::FreeDeleter> dialog(
        new TFormNewDevice1(nullptr, connection_));
    // The list is read again only when the dialog reports mrOk; after a cancel the current choice
    // stays.
    if (dialog->ShowModal() == vcl::mrOk) ListDevices();
}

// Drops the device named in the field after a confirmation. The list is reloaded only on success,
// so after an error the same device is still chosen.
void TFormBackupTo::DeleteDeviceClick(vcl::TObject*) {
    std::string device(base::TrimBlanks(EditDevice->Text()));
    if (device.empty()) {
        ShowWarning("请首先选择要删除的设备。");
        return;
    }
    if (!AskOkCancel("设备上的备份数据将同时被删除，确认删除该设备吗？")) return;
    try {
        PointDatabase(connection_, "master");
        // The name goes into the statement as a quoted string literal, so a quote inside it does
        // not end the literal early.
        connection_.Execute("exec sp_dropdevice " + bde::QuotedStr(device));
    } catch (const base::EDatabaseError&) {
        // This path returns before the common Close below, so it closes the connection itself,
        // before the message waits for an answer.
        connection_.Close();
        ShowError("删除备份设备时发现错误，请查阅SQL操作日志。");
        return;
    }
    connection_.Close();
    ListDevices();
}

}  // namespace setkeeper
