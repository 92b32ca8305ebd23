/*
 * Drives the backup, restore, unload and device windows through their controls, against a
 * temporary account set. Modal windows are handled by callbacks registered before the click that
 * opens them, and message boxes by answers scripted in advance. The fixture puts three vouchers
 * into the set, and the tests judge the outcome by counting them, by the files on disk and by the
 * messages recorded. Tests that look for a message a second time clear the record first.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/base/paths.h"
#include "setkeeper/backupvolumes.h"
#include "setkeeper/formbackup.h"
#include "setkeeper/formbackupto.h"
#include "setkeeper/formmain.h"
#include "setkeeper/formnewdevice1.h"
#include "setkeeper/formnewserver.h"
#include "setkeeper/formrestore.h"
#include "setkeeper/loginvalues.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

// Pictures of the windows go to SETKEEPER_SHOTS when it is set.
void Shot(vcl::TControl& control, const char* name) {
    if (const char* folder = std::getenv("SETKEEPER_SHOTS"))
        vcl::GrabToPng(control, std::string(folder) + "/" + name);
}

// Looks for the exact text anywhere in the record, whatever its position, so a message left from
// an earlier step would also count.
bool Asked(const testsupport::ScriptedDialogs& dialogs, const std::string& text) {
    for (const auto& message : dialogs.Messages())
        if (message.Text == text) return true;
    return false;
}

// The main window on the fixture's set, selected, with three vouchers of 2001.
class BackupWindowsTest : public testsupport::TempAccountSetTest {
protected:
    BackupWindowsTest() {
        // The login values and the empty current set are in place before the main window is
        // created, and the set is then chosen through its select button.
        LoginValues() = {".", "系统管理员", testsupport::TempAccountSet::SaPassword, "7.00", true};
        CurrentSet() = {};
        // All three vouchers lie in January 2001, so they belong to the year that the controls
        // below select. The tests rely on the count of 3 and on the text 收款.
        for (const char* number : {"0001", "0002", "0003"})
            Ok(std::string("insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh,"
                           " jsr, jzrID, jzr, srrq, shrq, jzrq, zt, pzzy, pzje) values ('', "
                           "'200101', '01', '") +
               number + "', '20010101', 0, 1, '', 0, '', '', 0, '', '', '', '', 0, '收款', 1)");
        main_.reset(new TFormMain(nullptr));
        main_->ProgramFolder = base::paths::DataFolder() + "program/";
        main_->Show();
        main_->BitBtnSelect->Click();
        // Messages from selecting the set are dropped, so a test sees just what its own steps
        // bring up.
        dialogs_.ClearMessages();
        std::filesystem::create_directories(base::paths::DataFolder());
        main_->EditWorkFile->SetText(base::paths::DataFolder() + "tavo.tmp");
        main_->SpinEditYear->SetValue(2001);
        main_->RadioButtonYear->SetChecked(true);
    }

    // Runs the backup window: Start, then Done on the finished page; true when it completed.
    bool Backup(const std::function<void(TFormBackup&)>& before = {}) {
        bool completed = false;
        // The handler must be registered before the click on BitBtnBackup. It fills the local
        // result by reference, which stays false if the window never opens.
        dialogs_.OnModal("FormBackup", [&](vcl::TCustomForm& form) {
            auto& window = static_cast<TFormBackup&>(form);
            if (before) before(window);
            window.BitBtnStart->Click();
            completed = window.Completed();
            // A stopped backup does not reach the finished page, so Done is pressed just when that
            // page is showing.
            if (window.Notebook->ActivePage() == "Finished") window.BitBtnDone->Click();
        });
        main_->BitBtnBackup->Click();
        return completed;
    }
    // Goes through the restore window like Backup, but reports nothing: callers check the rows and
    // the messages afterwards.
    void Restore() {
        dialogs_.OnModal("FormRestore", [](vcl::TCustomForm& form) {
            auto& window = static_cast<TFormRestore&>(form);
            window.BitBtnStart->Click();
            if (window.Notebook->ActivePage() == "Finished") window.BitBtnDone->Click();
        });
        main_->BitBtnRestore->Click();
    }

    std::unique_ptr<TFormMain, vcl::FreeDeleter> main_;
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(BackupWindowsTest, YearBackupToAFileAndItsRestoreThroughTheFourPages) {
    std::string file = base::paths::DataFolder() + "2001.bak";
    main_->EditBackupFile->SetText(file);
    EXPECT_TRUE(main_->RadioButtonToFolder->Checked());
    main_->PageControl->SetActivePage(main_->TabSheetBackup);
    Shot(*main_, "backup_tab.png");
    // The pages are turned for the pictures alone. The first page is put back before Backup
    // presses Start.
    EXPECT_TRUE(Backup([&](TFormBackup& window) {
        Shot(window, "backup_start.png");
        window.Notebook->SetActivePage("Producing");
        Shot(window, "backup_producing.png");
        window.Notebook->SetActivePage("DataPassing");
        Shot(window, "backup_passing.png");
        window.Notebook->SetActivePage("Start");
    }));
    ASSERT_TRUE(std::filesystem::exists(file));

    // With the table emptied, the three rows counted at the end can come just from the restore.
    Ok("delete GL_Pzml");
    dialogs_.Answer(vcl::mrYes);  // 数据恢复，可能会覆盖当前账套数据
    dialogs_.OnModal("FormRestore", [](vcl::TCustomForm& form) {
        auto& window = static_cast<TFormRestore&>(form);
        Shot(window, "restore_start.png");
        window.BitBtnStart->Click();
        EXPECT_EQ(window.Notebook->ActivePage(), "Finished");
        EXPECT_EQ(window.ProgressBarProducing->Position(), 100);
        Shot(window, "restore_finished.png");
        window.BitBtnDone->Click();
    });
    main_->BitBtnRestore->Click();
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where kjqj = '200101'"), "3");
    EXPECT_EQ(Scalar("select rtrim(pzzy) from GL_Pzml where pzh = '0002'"), "收款");
}

TEST_F(BackupWindowsTest, DisketteSeriesAsksForEachVolumeAndRestoresFromThem) {
    main_->CheckBoxYearBusiness->SetChecked(true);
    main_->RadioButtonYear->SetChecked(true);
    main_->RadioButtonToDisks->SetChecked(true);
    dialogs_.AnswerWith([](const vcl::TDialogMessage&) { return vcl::mrYes; });
    // One block of 1,024 bytes fits on each volume.
    EXPECT_TRUE(Backup([](TFormBackup& window) {
        window.VolumeFreeSpace = [](const std::string&) { return std::int64_t{2048}; };
    }));
    // The drive letter stands for a mapped folder, so the volumes can be inspected as plain
    // folders.
    std::string root = base::paths::MapWindowsPath("A:\\");
    std::string work = main_->EditWorkFile->Text();
    // Rounds up to whole blocks, one to a volume: a work file of 2,500 bytes would need 3 volumes.
    auto volumes = (std::filesystem::file_size(work) + 1023) / 1024;
    // The later steps look for the prompt for volume 2, so a single volume would prove too little.
    ASSERT_GE(volumes, 2u);
    for (std::size_t n = 1; n <= volumes; ++n) {
        EXPECT_TRUE(
            Asked(dialogs_, "请插入#" + std::to_string(n) + "号软盘到A:驱动器，确定继续吗？"));
        EXPECT_TRUE(TBackupVolumes::HoldsVolume(
            TBackupVolumes::VolumeFolder(root, static_cast<int>(n)), static_cast<int>(n)));
    }

    // A second backup asks before it overwrites a volume.
    dialogs_.ClearMessages();
    // The volumes of the first backup are still in the folder, which is what brings up the
    // overwrite question.
    Backup([](TFormBackup& window) {
        window.VolumeFreeSpace = [](const std::string&) { return std::int64_t{2048}; };
    });
    EXPECT_TRUE(Asked(dialogs_, "目标盘已经存在备份数据，覆盖吗？"));

    // Without the work file the restore has to gather its data from the volumes again.
    std::filesystem::remove(work);
    Ok("delete GL_Pzml");
    dialogs_.ClearMessages();
    Restore();
    EXPECT_TRUE(Asked(dialogs_, "请插入#2号软盘到A:驱动器，确定继续吗？"));
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml"), "3");

    // A volume of another period is refused and asked for again; declining ends the gathering.
    dialogs_.ClearMessages();
    // The volumes were written for 2001, so asking for 2002 makes their headers disagree with the
    // target.
    main_->SpinEditYear->SetValue(2002);
    int question = 0;
    dialogs_.AnswerWith([&](const vcl::TDialogMessage& message) {
        // The prefix test picks out the volume prompts. The first is answered yes, so the volume
        // is read and refused, and the second no, which leads to the question about leaving. That
        // one gets yes like the rest.
        if (message.Text.rfind("请插入#", 0) == 0) return ++question == 1 ? vcl::mrYes : vcl::mrNo;
        return vcl::mrYes;
    });
    Restore();
    EXPECT_TRUE(Asked(dialogs_, "该盘数据会计年度,会计期间不符。"));
    EXPECT_TRUE(Asked(dialogs_, "您确定退出数据恢复吗？"));
    // The refused restore must leave the rows of the previous one untouched.
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml"), "3");
}

TEST_F(BackupWindowsTest, StopDuringTheBackupLeavesNoFileAndDuringTheRestoreNoChange) {
    std::string file = base::paths::DataFolder() + "stopped.bak";
    main_->EditBackupFile->SetText(file);
    main_->CheckBoxYearBusiness->SetChecked(false);
    main_->RadioButtonYear->SetChecked(true);
    dialogs_.Answer(vcl::mrYes);  // 您确定终止数据备份吗？
    EXPECT_FALSE(Backup([](TFormBackup& window) {
        // A zero timer fires when events are next processed. Set before Start is pressed, it lets
        // the Stop click arrive while the backup is at work, and the window outlives it because
        // the handler is still running.
        QTimer::singleShot(0, [&window] { window.BitBtnStopProducing->Click(); });
    }));
    EXPECT_TRUE(Asked(dialogs_, "您确定终止数据备份吗？"));
    EXPECT_FALSE(std::filesystem::exists(file));

    dialogs_.ClearMessages();
    dialogs_.AnswerWith([](const vcl::TDialogMessage&) { return vcl::mrYes; });
    // The same file name is used again, this time to the end, because the second half needs a
    // complete backup to restore from.
    EXPECT_TRUE(Backup());
    ASSERT_TRUE(std::filesystem::exists(file));
    // One row less than in the backup tells the two outcomes apart: 2 rows mean that nothing was
    // changed, 3 that the restore went through.
    Ok("delete GL_Pzml where pzh = '0003'");
    dialogs_.OnModal("FormRestore", [](vcl::TCustomForm& form) {
        auto& window = static_cast<TFormRestore&>(form);
        // Stop is queued before Start here too, so it interrupts the restore under way.
        QTimer::singleShot(0, [&window] { window.BitBtnStopProducing->Click(); });
        window.BitBtnStart->Click();
        EXPECT_FALSE(window.Completed());
    });
    main_->BitBtnRestore->Click();
    EXPECT_TRUE(Asked(dialogs_, "您确定终止数据恢复吗？"));
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml"), "2");
}

TEST_F(BackupWindowsTest, UnloadBacksUpToItsOwnDestinationAndLeavesTheBackupTabAsItWas) {
    // The backup tab is set to a file and a period while the unload is set to disks, so a setting
    // carried over from one to the other would show in the checks below.
    main_->EditBackupFile->SetText(base::paths::DataFolder() + "other.bak");
    main_->RadioButtonPeriod->SetChecked(true);
    main_->SpinEditUnloadYear->SetValue(2001);
    main_->RadioButtonUnloadToDisks->SetChecked(true);
    dialogs_.AnswerWith([](const vcl::TDialogMessage&) { return vcl::mrYes; });
    bool unloading = false;
    dialogs_.OnModal("FormBackup", [&](vcl::TCustomForm& form) {
        auto& window = static_cast<TFormBackup&>(form);
        window.BitBtnStart->Click();
        // Both conditions count: the backup has completed, yet the window is not showing its
        // finished page.
        unloading = window.Completed() && window.Notebook->ActivePage() != "Finished";
    });
    main_->BitBtnUnload->Click();
    EXPECT_TRUE(unloading);  // the unload's backup closes without its finished page
    std::string root = base::paths::MapWindowsPath("A:\\");
    EXPECT_TRUE(TBackupVolumes::HoldsVolume(TBackupVolumes::VolumeFolder(root, 1), 1));
    // The file named on the backup tab was not written, so the data went to the unload's own
    // destination.
    EXPECT_FALSE(std::filesystem::exists(main_->EditBackupFile->Text()));
    EXPECT_TRUE(main_->RadioButtonPeriod->Checked());
    EXPECT_TRUE(main_->RadioButtonToFolder->Checked());
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "2001年度业务及汇总数据已经被成功地删除。\n\n您可以用该年度的数据备份进行恢复。");
    // The unload deletes the year's rows after its backup, and the reload below starts from this
    // empty table.
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml"), "0");

    // The reload brings the year back from the same volumes.
    dialogs_.OnModal("FormRestore", [](vcl::TCustomForm& form) {
        auto& window = static_cast<TFormRestore&>(form);
        window.BitBtnStart->Click();
        window.BitBtnDone->Click();
    });
    main_->BitBtnReload->Click();
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml"), "3");
    EXPECT_TRUE(main_->RadioButtonPeriod->Checked());
}

TEST_F(BackupWindowsTest, WholeDatabaseHidesTheDestination) {
    // The destination box is hidden for the whole database and comes back once a period is picked.
    // Picking a value also checks the radio button it belongs to, for the period, the drive and
    // the file alike.
    main_->RadioButtonWhole->SetChecked(true);
    EXPECT_FALSE(main_->GroupBoxTarget->Visible());
    main_->ComboBoxPeriod->SimulateSelect(3);
    EXPECT_TRUE(main_->RadioButtonPeriod->Checked());
    EXPECT_TRUE(main_->GroupBoxTarget->Visible());
    main_->ComboBoxDrive->SimulateSelect(1);
    EXPECT_TRUE(main_->RadioButtonToDisks->Checked());
    main_->EditBackupFile->SetText("x.bak");
    EXPECT_TRUE(main_->RadioButtonToFolder->Checked());
}

TEST_F(BackupWindowsTest, NewDeviceNameDrivesItsFileAndTheDeviceIsListed) {
    struct Case {
        const char* file;
        const char* previous;
        const char* name;
        const char* expected;
    };
    // The file follows the device name while its last part is the previous name with .bak, or is
    // empty after the folder. Clearing the name leaves the folder, and a file that does not match
    // the previous name, such as other.dat, is left as it is.
    for (const Case& c :
         {Case{"C:\\MSSQL7\\BACKUP\\", "", "bk", "C:\\MSSQL7\\BACKUP\\bk.bak"},
          Case{"C:\\MSSQL7\\BACKUP\\bk.bak", "bk", "bk2", "C:\\MSSQL7\\BACKUP\\bk2.bak"},
          Case{"C:\\MSSQL7\\BACKUP\\bk2.bak", "bk2", "", "C:\\MSSQL7\\BACKUP\\"},
          Case{"D:\\other.dat", "bk", "x", "D:\\other.dat"}})
        EXPECT_EQ(TFormNewDevice1::FollowName(c.file, c.previous, c.name), c.expected) << c.name;

    // The dialog's folder is one the server keeps backups in.
    const std::string backupFolder = base::paths::MapWindowsPath("D:\\MSSQL7\\BACKUP\\");
    std::filesystem::create_directories(backupFolder);
    // The server is told of the folder before the dialog opens, since the dialog is expected to
    // start with it in the file box.
    set_.Server().SetBackupFolders({backupFolder});
    main_->RadioButtonWhole->SetChecked(true);
    dialogs_.OnModal("FormBackupTo", [&](vcl::TCustomForm& form) {
        auto& window = static_cast<TFormBackupTo&>(form);
        EXPECT_EQ(window.ListViewDevices->Items().Count(), 0);
        // The inner handler is registered while the outer window is open, ahead of the click that
        // opens the second dialog on top of it.
        dialogs_.OnModal("FormNewDevice1", [](vcl::TCustomForm& dialog) {
            auto& device = static_cast<TFormNewDevice1&>(dialog);
            EXPECT_EQ(device.EditFile->Text(), "D:\\MSSQL7\\BACKUP\\");
            EXPECT_FALSE(device.BitBtnOK->Enabled());
            device.EditName->SetFocus();
            device.EditName->SimulateTyping("1z k1");  // a leading digit and blanks are refused
            // Of the typed text the first 1 and the blank are dropped, while the last 1 stays
            // because it no longer leads the name.
            EXPECT_EQ(device.EditName->Text(), "zk1");
            EXPECT_EQ(device.EditFile->Text(), "D:\\MSSQL7\\BACKUP\\zk1.bak");
            EXPECT_TRUE(device.BitBtnOK->Enabled());
            Shot(device, "newdevice.png");
            device.BitBtnOK->Click();
        });
        window.BitBtnNewDevice->Click();
        // The new device must show up in the list of the window beneath and be chosen there
        // without a further click.
        ASSERT_EQ(window.ListViewDevices->Items().Count(), 1);
        EXPECT_EQ(window.ListViewDevices->Items()[0]->Caption(), "zk1");
        EXPECT_EQ(window.EditDevice->Text(), "zk1");
        Shot(window, "backupto.png");
    });
    main_->BitBtnBackup->Click();
}

TEST_F(BackupWindowsTest, NewDeviceWithoutAFileNameOrFolderWarns) {
    TFormNewDevice1 device(nullptr, main_->DatabaseMain);
    device.EditName->SetText("nofile");
    // The path ends in a backslash and so has no file name, which is the first of the two
    // warnings.
    device.EditFile->SetText("C:\\nowhere\\");
    device.BitBtnOK->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "没有定义物理设备名。");
    device.EditFile->SetText("C:\\nowhere\\nofile.bak");
    // The server knows this folder, but the test does not create it on disk. The dialog warns
    // about it and yet closes with mrOk, so this second warning does not hold the user back.
    set_.Server().SetBackupFolders({base::paths::MapWindowsPath("C:\\nowhere\\")});
    device.BitBtnOK->Click();
    EXPECT_TRUE(Asked(dialogs_, "定义的物理设备目录路经不存在。"));
    EXPECT_EQ(device.ModalResult(), vcl::mrOk);
}

// The path is put together from the folder box and a fixed file name. Blanks around the typed
// folder are dropped and a backslash is added where it lacks one, so "  D:\mssql\data " gives
// D:\mssql\data\ZWDATA.DAT.
TEST(NewServerDialog, DeviceFileLiesInTheTypedFolder) {
    TFormNewServer dialog(nullptr);
    EXPECT_EQ(dialog.SizeMB(), 200);
    EXPECT_EQ(dialog.PhysicalFile(), "C:\\ZWDATA.DAT");
    dialog.EditFolder->SetText("  D:\\mssql\\data ");
    EXPECT_EQ(dialog.PhysicalFile(), "D:\\mssql\\data\\ZWDATA.DAT");
    Shot(dialog, "newserver.png");
}

}  // namespace
}  // namespace setkeeper
