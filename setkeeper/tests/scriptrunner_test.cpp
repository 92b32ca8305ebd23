/*
 * Runs TScriptRunner's automatic update on a temporary account set and checks which scripts reach
 * the database and which are recorded. Scripts are written to a program folder, and the runner
 * keeps each file's stamp in an ini file under the key "script@database". A later run compares
 * against that record, so the tests call Run several times on the same folder and ini file.
 * Answers to the runner's questions are queued before each call.
 */
#include "setkeeper/scriptrunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/inifile.h"
#include "platform/base/paths.h"
#include "setkeeper/loginvalues.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

// The fixture's set (zw0001, ljxt GL) and a program folder of update scripts.
class AutoUpdateTest : public testsupport::TempAccountSetTest {
protected:
    AutoUpdateTest() {
        LoginValues() = {".", "sa", testsupport::TempAccountSet::SaPassword, "7.00", true};
        programFolder_ = base::paths::DataFolder() + "program/";
        std::filesystem::create_directories(programFolder_);
        ini_ = base::paths::WindowsFolder() + "AutoUp.ini";
        connection_.SetDatabaseName("autoupdate");
    }
    void WriteScript(const std::string& name, const std::string& text) {
        std::ofstream(programFolder_ + name, std::ios::binary | std::ios::trunc) << text;
    }
    // Uses a new runner each time, so what one run knows of an earlier one comes from the ini file
    // and the database. runner_ is set only during the call, for dialog handlers that want the
    // progress window, and is cleared before the runner goes out of scope.
    void Run() {
        TScriptRunner runner(connection_);
        runner_ = &runner;
        runner.RunAutoUpdate(programFolder_, ini_);
        EXPECT_EQ(runner.ProgressWindow(), nullptr);
        runner_ = nullptr;
    }
    // A missing key reads as an empty string, which the tests take as "not recorded".
    std::string Recorded(const std::string& key) {
        return base::TIniFile(ini_).ReadString("status", key, "");
    }
    std::string Stamp(const std::string& name) {
        return std::to_string(TScriptRunner::FileStamp(programFolder_ + name));
    }

    std::string programFolder_, ini_;
    bde::TDatabase connection_;
    testsupport::ScriptedDialogs dialogs_;
    TScriptRunner* runner_ = nullptr;
};

// Pictures of the windows go to SETKEEPER_SHOTS when it is set.
void Shot(vcl::TControl& control, const char* name) {
    if (const char* folder = std::getenv("SETKEEPER_SHOTS"))
        vcl::GrabToPng(control, std::string(folder) + "/" + name);
}

TEST_F(AutoUpdateTest, RunsEachScriptOnceAndRecordsModulesTheSetLacks) {
    WriteScript("updateVexo.txt",
                "create table upd_t (a int)\r\n--NEXT--\r\ninsert upd_t values (1)\r\n");
    WriteScript("assetdesk_UPDATA.txt", "create table fa_only (a int)\r\n");
    // The progress window stands while the update runs: at its last message both runs are done.
    std::string status;
    int done = -1, runs = -1;
    // Called for each message and overwrites the values each time, so after the run they hold what
    // the window showed at the last message for which it was still there.
    dialogs_.AnswerWith([&](const vcl::TDialogMessage&) {
        if (TFormAutoUpdate* window = runner_ ? runner_->ProgressWindow() : nullptr) {
            status = window->LabelStatus->Caption();
            done = window->ProgressBar->Position();
            runs = window->ProgressBar->Max();
            Shot(*window, "autoupdate.png");
        }
        return vcl::mrYes;
    });
    Run();
    EXPECT_EQ(status, "正在使用\"assetdesk_UPDATA.txt\"脚本文件对\"zw0001\"数据库进行更新......");
    // The script for the module the set lacks still counts as one of the two runs, although its
    // table is not created.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(runs, 2);
    // The handler refers to locals of this test, while dialogs_ lives on after the body ends.
    dialogs_.AnswerWith(nullptr);
    EXPECT_EQ(Scalar("select count(*) from upd_t"), "1");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'fa_only'"), "0");
    EXPECT_EQ(Recorded("updateVexo.txt@zw0001"), Stamp("updateVexo.txt"));
    EXPECT_EQ(Recorded("assetdesk_UPDATA.txt@zw0001"), Stamp("assetdesk_UPDATA.txt"));
    ASSERT_FALSE(dialogs_.Messages().empty());
    EXPECT_EQ(dialogs_.Messages().back().Text, "自动更新完毕！           ");

    dialogs_.ClearMessages();
    Run();
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_EQ(Scalar("select count(*) from upd_t"), "1");

    // A newer file runs again.
    auto later = std::filesystem::last_write_time(programFolder_ + "updateVexo.txt") +
                 std::chrono::seconds(10);
    // The new time is worked out from the old file before this overwrites it. It is then set by
    // hand, because a file rewritten moments later might end up with the same stamp and be
    // skipped.
    WriteScript("updateVexo.txt", "insert upd_t values (2)\r\n");
    std::filesystem::last_write_time(programFolder_ + "updateVexo.txt", later);
    dialogs_.Answer(vcl::mrYes);
    Run();
    // One row from the first script and one from the new one: the old text did not run again.
    EXPECT_EQ(Scalar("select count(*) from upd_t"), "2");
}

TEST_F(AutoUpdateTest, ScriptStoppedOnAnErrorIsNotRecordedAndRunsAgain) {
    WriteScript("updateVexo.txt",
                "create table upd_f (a int)\r\n--NEXT--\r\nselect * from no_such_table\r\n"
                "--NEXT--\r\ninsert upd_f values (1)\r\n");
    dialogs_.Answer(vcl::mrYes);  // run the update
    // The answers are used up in order: the first starts the update, the second meets the error in
    // step 2.
    dialogs_.Answer(vcl::mrNo);   // do not go on after step 2
    Run();
    EXPECT_EQ(Recorded("updateVexo.txt@zw0001"), "");
    bool asked = false;
    // Searches all the messages, so the check does not depend on where in the sequence the
    // question came.
    for (const auto& m : dialogs_.Messages())
        asked |= m.Text.find("时，第2步发现错误，确定继续吗？") != std::string::npos;
    EXPECT_TRUE(asked);
    // Step 1 created the table and was not undone, but the insert of step 3 was never reached.
    EXPECT_EQ(Scalar("select count(*) from upd_f"), "0");

    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrNo);  // declining the update records nothing either
    Run();
    // The single message is the offer to update, made again because the stopped run left no
    // record.
    EXPECT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(Recorded("updateVexo.txt@zw0001"), "");
}

TEST_F(AutoUpdateTest, SetsWithoutTheGeneralLedgerAreNeverUpdated) {
    // Takes the general ledger off the set's list of modules. The script is then not even offered:
    // no message and no record.
    Ok("update TavoSys..TavoGL set ljxt = 'FA'");
    WriteScript("updateVexo.txt", "create table upd_n (a int)\r\n");
    Run();
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_EQ(Recorded("updateVexo.txt@zw0001"), "");
}

}  // namespace
}  // namespace setkeeper
