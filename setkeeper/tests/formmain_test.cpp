/*
 * Operates the main window on a selected set: removing and reloading a year, running scripts, and
 * keeping options between windows. The fixture inserts one voucher for 2001, one for 2002 and one
 * balance row for 2001, then shows the window and selects the set. Tests queue their answers to
 * the coming dialogs first, click, and then compare the last message and the rows in the database.
 * Scripts are written to disk by the tests, since the window reads them from its program folder or
 * from a chosen file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/base/paths.h"
#include "setkeeper/formbrowser.h"
#include "setkeeper/formmain.h"
#include "setkeeper/loginvalues.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

// The main window on the fixture's set, selected, with vouchers and balances of 2001 and 2002.
class MainWindowTest : public testsupport::TempAccountSetTest {
protected:
    MainWindowTest() {
        LoginValues() = {".", "系统管理员", testsupport::TempAccountSet::SaPassword, "7.00", true};
        CurrentSet() = {};
        // Both vouchers carry the same date in 2001; the year they count for comes from kjqj,
        // whose first four digits are the year.
        for (const char* period : {"200101", "200207"})
            Ok(std::string(
                   "insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh, jsr,"
                   " jzrID, jzr, srrq, shrq, jzrq, zt, pzzy, pzje) values ('', '") +
               period +
               "', '01', '0001', '20010101', 0, 1, '', 0, '', '', 0, '', '', '', '', 0, '', 1)");
        Ok("insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm) values ('2001', '101', "
           "'SJ', '', '', 'RMB', '')");
        main_.reset(new TFormMain(nullptr));
        main_->ProgramFolder = base::paths::DataFolder() + "program/";
        main_->Show();
        main_->BitBtnSelect->Click();
        // Drops what showing and selecting produced, so a test can count messages or take the
        // first one as its own.
        dialogs_.ClearMessages();
        main_->SpinEditUnloadYear->SetValue(2001);
    }
    std::unique_ptr<TFormMain, vcl::FreeDeleter> main_;
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(MainWindowTest, UnloadWithTheBackupDeclinedDeletesOnlyThatYear) {
    // Answers are used in the order given. The No in second place declines the backup; the Yes
    // after it lets the deletion go ahead.
    for (vcl::TModalResult answer : {vcl::mrYes, vcl::mrNo, vcl::mrYes}) dialogs_.Answer(answer);
    main_->BitBtnUnload->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "2001年度业务及汇总数据已经被成功地删除。\n\n您可以用该年度的数据备份进行恢复。");
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where kjqj like '2001%'"), "0");
    // The voucher of 200207 must survive the removal of 2001.
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where kjqj like '2002%'"), "1");
    EXPECT_EQ(Scalar("select count(*) from GL_Fzye"), "0");
}

TEST_F(MainWindowTest, ReloadIsRefusedWhileTheYearHasVouchersOrBalances) {
    // Vouchers and a balance row both exist at this point, and the message names the one voucher:
    // vouchers are checked before balances.
    dialogs_.Answer(vcl::mrYes);
    main_->BitBtnReload->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "已经有该年度的数据，有1张凭证。");

    // With the vouchers gone, the balance row from the fixture is still enough to refuse the
    // reload.
    Ok("delete GL_Pzml where kjqj like '2001%'");
    dialogs_.Answer(vcl::mrYes);
    main_->BitBtnReload->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "已经有该年度汇总数据。");
}

TEST_F(MainWindowTest, CostScriptRunsItsGoBatchesInOneTransaction) {
    std::filesystem::create_directories(main_->ProgramFolder + "CbVexo");
    auto script = [&](const std::string& text) {
        // Truncating lets the second script replace the first, and binary mode keeps the line ends
        // exactly as written. The stream closes with the statement, before the menu item is
        // clicked.
        std::ofstream(main_->ProgramFolder + "CbVexo/cbsql.sql", std::ios::binary | std::ios::trunc)
            << text;
    };
    // The second separator is in lower case with blanks around it and still ends a batch. The
    // script gives two batches, so the value 1 is inserted and the 2 after the last separator is
    // not.
    script(
        "create table CB_Ztcs (a int)\r\nGO\r\ninsert CB_Ztcs values (1)\r\n go \r\ninsert CB_Ztcs "
        "values (2)\r\n");
    main_->N2->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "成本帐套创建成功!");
    EXPECT_EQ(Scalar("select count(*) from CB_Ztcs"), "1");  // lines after the last GO are not run

    // The first batch succeeds and the second fails on a missing table. CB_Other must then be gone
    // too, which shows that the batches share one transaction.
    script("create table CB_Other (a int)\r\nGO\r\ninsert no_such_table values (1)\r\nGO\r\n");
    main_->N2->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "成本帐套创建失败！");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'CB_Other'"), "0");
}

TEST_F(MainWindowTest, OptionsAreKeptBetweenRuns) {
    main_->RadioButtonGivenName->SetChecked(true);
    main_->EditDatabaseName->SetText("books1");
    main_->SpinEditSize->SetValue(55);
    main_->CheckBoxLimitSize->SetChecked(false);
    main_->EditWorkFile->SetText("d:\\work.tmp");
    main_->EditLegacyFolder->SetText("c:\\old");
    main_->ComboBoxVersion->SetItemIndex(5);
    main_->EditUnloadFile->SetText("c:\\2001.bak");
    main_->ComboBoxPeriod->SetItemIndex(4);
    // The old window is destroyed before the new one is made, so the values can come back only
    // from where the program stored them.
    main_.reset();

    main_.reset(new TFormMain(nullptr));
    main_->Show();
    EXPECT_TRUE(main_->RadioButtonGivenName->Checked());
    EXPECT_EQ(main_->EditDatabaseName->Text(), "books1");
    EXPECT_EQ(main_->SpinEditSize->Value(), 55);
    EXPECT_FALSE(main_->CheckBoxLimitSize->Checked());
    EXPECT_EQ(main_->EditWorkFile->Text(), "d:\\work.tmp");
    EXPECT_EQ(main_->EditLegacyFolder->Text(), "c:\\old");
    EXPECT_EQ(main_->ComboBoxVersion->ItemIndex(), 5);
    EXPECT_EQ(main_->EditUnloadFile->Text(), "c:\\2001.bak");
    // The fixture set this year, not the test.
    EXPECT_EQ(main_->SpinEditUnloadYear->Value(), 2001);
    EXPECT_EQ(main_->ComboBoxPeriod->ItemIndex(), 4);
    EXPECT_TRUE(main_->RadioButtonWhole->Checked());
}

TEST_F(MainWindowTest, CtrlPressRunsTheScriptShowingEachBatchsRows) {
    std::filesystem::create_directories(base::paths::DataFolder());
    std::string script = base::paths::DataFolder() + "show.sql";
    // The --NEXT-- line parts the script into two queries, one with two columns and one with
    // three, so the windows they open can be told apart.
    std::ofstream(script, std::ios::binary)
        << "select ID, name from GL_Czy\r\n--NEXT--\r\nselect 'x' as a, 'y' as b, 'z' as c\r\n";
    dialogs_.OnDialog([&](vcl::TCommonDialog& dialog) {
        static_cast<vcl::TOpenDialog&>(dialog).SetFileName(script);
        return true;
    });
    dialogs_.Answer(vcl::mrYes);  // 脚本文件运行可能影响当前账套数据
    std::vector<int> columns;
    // One handler for each expected browser window; both note the number of columns of the grid
    // they are given.
    for (int i = 0; i < 2; ++i)
        dialogs_.OnModal("FormBrowser", [&](vcl::TCustomForm& form) {
            columns.push_back(static_cast<TFormBrowser&>(form).Grid->ColCount());
        });
    // Mouse events are used in place of Click because they carry the Ctrl state that this command
    // depends on.
    main_->BitBtnExec->SimulateMouseDown(vcl::mbLeft, vcl::TShiftState{vcl::ssCtrl}, 5, 5);
    main_->BitBtnExec->SimulateMouseUp(vcl::mbLeft, vcl::TShiftState{vcl::ssCtrl}, 5, 5);
    EXPECT_EQ(columns, (std::vector<int>{2, 3}));
    int finished = 0;
    // Counts the closing message over all messages: it has to appear once for the whole script,
    // not once per query.
    for (const auto& message : dialogs_.Messages())
        finished += message.Text == "脚本文件正常运行完毕。";
    EXPECT_EQ(finished, 1) << dialogs_.Messages().back().Text;
}

TEST_F(MainWindowTest, MissingProjectCostScriptWarns) {
    // This test puts no script into the program folder, so the menu item has nothing to run.
    main_->NPCM->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "建立项目成本帐套的脚本不存在。");
}

}  // namespace
}  // namespace setkeeper
