/*
 * Takes the program through its main windows on a server made fresh for each test: login,
 * first-use configuration, creating sets with the wizard, browsing, backup, restore and deletion.
 * The windows find the server through the session's local data folder, which the fixture points at
 * a temporary folder. Modal windows are driven by handlers registered beforehand, and questions by
 * queued answers, since both come up inside the click or ShowModal that causes them. Results are
 * checked through a separate sa connection, so they do not rest on what the windows report.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/bde/database.h"
#include "platform/bde/session.h"
#include "platform/sqlserver/server.h"
#include "platform/vcl/forms.h"
#include "setkeeper/formbackupto.h"
#include "setkeeper/formbrowser.h"
#include "setkeeper/formjzt.h"
#include "setkeeper/formlogin.h"
#include "setkeeper/formmain.h"
#include "setkeeper/loginvalues.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

constexpr const char* SaPassword = "sa-gui";

// Pictures of the windows go to SETKEEPER_SHOTS when it is set.
void Shot(vcl::TControl& control, const char* name) {
    if (const char* folder = std::getenv("SETKEEPER_SHOTS"))
        vcl::GrabToPng(control, std::string(folder) + "/" + name);
}

// A server used for the first time: master and sa, no system database.
class SetkeeperGuiTest : public ::testing::Test {
protected:
    SetkeeperGuiTest() {
        data_ = folder_.Path() + "/sql";
        // The server files must exist before the session is pointed at the folder and anything
        // logs in.
        sqlserver::Server::Create(data_, SaPassword);
        bde::TSession::SetLocalDataFolder(data_);
        LoginValues() = {};
        CurrentSet() = {};
        // This connection goes to master, because the system database does not exist until the
        // first login has created it.
        check_.SetDatabaseName("guicheck");
        check_.Params().Add("SERVER NAME=.");
        check_.Params().Add("DATABASE NAME=master");
        check_.Params().Add("USER NAME=sa");
        check_.Params().Add(std::string("PASSWORD=") + SaPassword);
    }
    ~SetkeeperGuiTest() override {
        // Closed while the server's folder is still there. The local data folder is shared by the
        // whole program, so it is set back for the next test.
        check_.Close();
        bde::TSession::SetLocalDataFolder({});
    }

    std::string Scalar(const std::string& sql) {
        sqlserver::BatchResult result = check_.ExecuteBatch(sql);
        // Closing after each query means this connection is not open on the server while a window
        // backs up, restores or drops a database.
        check_.Close();
        for (const auto& item : result.items)
            if (item.kind == sqlserver::ResultItem::Kind::ResultSet &&
                !item.resultSet.rows.empty()) {
                const sqlserver::Value& v = item.resultSet.rows[0][0];
                if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
                if (auto* t = std::get_if<std::string>(&v)) return *t;
            }
        return {};
    }
    std::string DatabaseCount() { return Scalar("select count(*) from master..sysdatabases"); }

    bool LogIn(const std::string& password) {
        TFormLogin login(nullptr);
        // Registered first, because ShowModal returns only after the window has been closed.
        dialogs_.OnModal(login, [&] {
            Shot(login, "login.png");
            login.EditPassword->SetText(password);
            login.BitBtnOK->Click();
        });
        login.ShowModal();
        return LoginValues().succeeded;
    }

    // Runs the wizard through its steps for a set of that number and name.
    void ScriptWizard(const std::string& number, const std::string& name, bool finish,
                      const char* shot = nullptr) {
        // Everything is captured by value, because the handler runs at a later menu click, when
        // this function has returned and its arguments are gone.
        dialogs_.OnModal("FormJZT", [=](vcl::TCustomForm& form) {
            auto& wizard = static_cast<TFormJZT&>(form);
            wizard.BitBtnNext->Click();
            wizard.EditNumber->SetText(number);
            wizard.EditName->SetText(name);
            wizard.EditUnitCode->SetText(number);
            wizard.EditUnitName->SetText(name + "单位");
            wizard.EditSupervisor->SetText("张会计");
            if (!finish) {
                // Cancels after the fields are filled in, so the caller can check that typed data
                // alone creates nothing.
                wizard.BitBtnCancel->Click();
                return;
            }
            wizard.BitBtnNext->Click();
            wizard.BitBtnNext->Click();
            wizard.BitBtnNext->Click();
            wizard.BitBtnNext->Click();
            if (shot) Shot(wizard, shot);
            wizard.BitBtnNext->Click();
            wizard.BitBtnNext->Click();
            // One Next before the fields, four before the picture and two after it make seven. If
            // a page were added or dropped, the assertion would leave the handler before the
            // password is typed into the wrong step.
            ASSERT_EQ(wizard.Step(), 7);
            wizard.EditAdminPassword->SetText("admin-pw");
            wizard.BitBtnFinish->Click();
        });
    }

    testsupport::TempFolder folder_;
    std::string data_;
    testsupport::ScriptedDialogs dialogs_;
    bde::TDatabase check_;
};

TEST_F(SetkeeperGuiTest, WrongPasswordRefusedThenFirstUseCreatesTheSystemDatabase) {
    // The server brings databases of its own, so the checks compare with this count and not with a
    // fixed number.
    std::string before = DatabaseCount();
    EXPECT_FALSE(LogIn("wrong"));
    ASSERT_FALSE(dialogs_.Messages().empty());
    EXPECT_EQ(dialogs_.Messages().back().Text, "数据库服务器，用户名或口令错,连接失败.");
    EXPECT_EQ(DatabaseCount(), before);

    dialogs_.ClearMessages();
    // Accepts the question about the initial configuration, which comes up inside the LogIn call
    // below.
    dialogs_.Answer(vcl::mrOk);  // 系统初始配置
    ASSERT_TRUE(LogIn(SaPassword));
    EXPECT_EQ(dialogs_.Messages().front().Text,
              "当前指定的数据库服务器将自动进行系统初始配置。\n\n确定继续吗?");
    EXPECT_EQ(LoginValues().user, "系统管理员");
    EXPECT_EQ(LoginValues().version, "7.00");
    // The count of 0 shows that the registry table exists and has no sets yet.
    EXPECT_EQ(Scalar("select count(*) from TavoSys..TavoGL"), "0");
    EXPECT_EQ(Scalar("select length from TavoSys..syscolumns where id = "
                     "object_id('TavoSys..TavoGL') and name = 'zth'"),
              "12");

    // A second login finds everything in place and asks nothing.
    dialogs_.ClearMessages();
    ASSERT_TRUE(LogIn(SaPassword));
    EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(SetkeeperGuiTest, LoginWidensANarrowRegistryKey) {
    // Scalar serves here only to run the statements; its empty result is ignored.
    Scalar("create database TavoSys");
    Scalar(
        "use TavoSys create table TavoGL (zth char(4) not null, ztmc char(40) not null default ' ',"
        " dwmc char(40) not null default ' ', cjr char(20) not null default ' ', cjrq char(8) not "
        "null"
        " default ' ', dbname char(10) not null default 'zw0001', ljxt char(20) not null default "
        "'GL ',"
        " syzt char(1) not null default '0', constraint PK_TavoGL primary key clustered (zth))"
        " insert TavoGL (zth, ztmc) values ('0001', '旧账套')");
    // No answer is queued: the system database is already there, so the login widens the key
    // without asking about a first configuration.
    ASSERT_TRUE(LogIn(SaPassword));
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_EQ(Scalar("select length from TavoSys..syscolumns where id = "
                     "object_id('TavoSys..TavoGL') and name = 'zth'"),
              "12");
    // The old row must survive the change of column width, and the check below makes sure that the
    // primary key is there afterwards.
    EXPECT_EQ(Scalar("select rtrim(ztmc) from TavoSys..TavoGL where zth = '0001'"), "旧账套");
    EXPECT_EQ(Scalar("select count(*) from TavoSys..sysobjects where name = 'PK_TavoGL'"), "1");
}

TEST_F(SetkeeperGuiTest, CancelledFirstUseCreatesNothing) {
    std::string before = DatabaseCount();
    // Even with the right password, declining the configuration makes the login fail.
    dialogs_.Answer(vcl::mrCancel);
    EXPECT_FALSE(LogIn(SaPassword));
    EXPECT_EQ(DatabaseCount(), before);
}

// One long path on purpose: each stage uses the sets and the selection left by the one before, so
// the stages cannot be reordered freely.
TEST_F(SetkeeperGuiTest, CreateListBackUpRestoreAndDeleteAccountSets) {
    dialogs_.Answer(vcl::mrOk);
    ASSERT_TRUE(LogIn(SaPassword));
    std::unique_ptr<TFormMain, vcl::FreeDeleter> main(new TFormMain(nullptr));
    main->ProgramFolder = testsupport::PresetFolder();
    main->Show();
    EXPECT_FALSE(main->BitBtnSelect->Enabled());

    // A cancelled wizard leaves nothing behind.
    std::string databases = DatabaseCount();
    // A script is registered just before the click it belongs to, one for each wizard opened.
    ScriptWizard("0009", "取消的账套", false);
    main->NNewZW->Click();
    EXPECT_EQ(DatabaseCount(), databases);
    EXPECT_EQ(main->ListViewZtxx->Items().Count(), 0);

    ScriptWizard("0001", "一号账套", true, "wizard.png");
    main->NNewZW->Click();
    ScriptWizard("0002", "二号账套", true);
    main->NNewZW->Click();
    ScriptWizard("0003", "三号账套", true);
    main->NNewZW->Click();
    // Asserted, because the lines below index up to the third item.
    ASSERT_EQ(main->ListViewZtxx->Items().Count(), 3);
    vcl::TListItem* first = main->ListViewZtxx->Items()[0];
    // The list shows the number typed as 0001 with an asterisk in front, and the database name is
    // the number after "zw".
    EXPECT_EQ(first->Caption(), "*0001");
    EXPECT_EQ(first->SubItems()[0], "一号账套");
    EXPECT_EQ(first->SubItems()[1], "zw0001");
    EXPECT_EQ(main->ListViewZtxx->Items()[2]->SubItems()[1], "zw0003");
    Shot(*main, "main.png");

    dialogs_.ClearMessages();
    // The selection in the list alone does not choose a set; the button press copies it into
    // CurrentSet.
    main->ListViewZtxx->SetSelected(first);
    main->BitBtnSelect->Click();
    EXPECT_EQ(CurrentSet().database, "zw0001");
    EXPECT_EQ(CurrentSet().no, "*0001");

    // The browser shows a table only after sa's password has been given again.
    main->ComboBoxTables->SetText("GL_Czy");
    dialogs_.AnswerInput("wrong");
    main->BitBtnBrowse->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "数据库服务器，用户名或口令错,连接失败.");
    int browserRows = 0;
    dialogs_.OnModal("FormBrowser", [&](vcl::TCustomForm& form) {
        // The header takes one grid row, so it is subtracted before the comparison with the
        // table's count.
        browserRows = static_cast<TFormBrowser&>(form).Grid->RowCount() - 1;
    });
    dialogs_.AnswerInput(SaPassword);
    main->BitBtnBrowse->Click();
    EXPECT_EQ(std::to_string(browserRows), Scalar("select count(*) from zw0001..GL_Czy"));

    for (auto [page, shot] : {std::pair{main->TabSheetUpgrade, "upgrade.png"},
                              {main->TabSheetBackup, "backup.png"},
                              {main->TabSheetUnload, "unload.png"},
                              {main->TabSheetOptions, "options.png"}}) {
        main->PageControl->SetActivePage(page);
        Shot(*main, shot);
    }
    main->PageControl->SetActivePage(main->TabSheetSets);

    // A native backup to a file, rows lost, and the restore brings them back.
    std::string accounts = Scalar("select count(*) from zw0001..GL_Kmxx");
    // With no accounts to lose, the delete and restore below would prove nothing.
    ASSERT_NE(accounts, "0");
    // The server reads and writes backups only in its backup folders.
    std::string file = data_ + "/backup/zw0001.bak";
    main->RadioButtonWhole->SetChecked(true);
    // Opens the backup window from the matching button of the main window and presses the matching
    // button in it. One helper serves both directions, so the same file is written and then read.
    auto runBackupWindow = [&](bool backup) {
        dialogs_.OnModal("FormBackupTo", [&, backup](vcl::TCustomForm& form) {
            auto& window = static_cast<TFormBackupTo&>(form);
            EXPECT_TRUE(window.RadioButtonFile->Checked());
            EXPECT_EQ(window.EditFile->Text(), file) << "offered in the server's backup folder";
            window.EditFile->SetText(file);
            // Queued only now, right before the button that asks, so that no earlier question can
            // use it up.
            dialogs_.Answer(vcl::mrYes);
            (backup ? window.BitBtnBackup : window.BitBtnRestore)->Click();
        });
        (backup ? main->BitBtnBackup : main->BitBtnRestore)->Click();
    };
    dialogs_.ClearMessages();
    runBackupWindow(true);
    EXPECT_EQ(dialogs_.Messages().back().Text, "数据备份成功。");
    Scalar("delete from zw0001..GL_Kmxx");
    // Makes sure the rows are really gone; otherwise a restore that did nothing would still pass.
    ASSERT_EQ(Scalar("select count(*) from zw0001..GL_Kmxx"), "0");
    runBackupWindow(false);
    EXPECT_EQ(dialogs_.Messages().back().Text, "数据恢复成功。");
    EXPECT_EQ(Scalar("select count(*) from zw0001..GL_Kmxx"), accounts);

    // Deleting names the set, drops its database and its registry row.
    dialogs_.ClearMessages();
    main->ListViewZtxx->SetSelected(main->ListViewZtxx->Items()[1]);
    // Two confirmations are queued for the deletion. The text of the first is checked below.
    dialogs_.Answer(vcl::mrOk);
    dialogs_.Answer(vcl::mrOk);
    main->BitBtnDelete->Click();
    ASSERT_FALSE(dialogs_.Messages().empty());
    EXPECT_EQ(
        dialogs_.Messages().front().Text,
        "请注意您要删除的账套是：\n\n账套名：二号账套    数据库名：zw0002\n\n您确定删除该账套吗?");
    EXPECT_EQ(main->ListViewZtxx->Items().Count(), 2);
    EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name = 'zw0002'"), "0");
    // The set chosen earlier was zw0001, not the deleted zw0002, yet after the deletion no set is
    // current.
    EXPECT_EQ(CurrentSet().database, "");
}

TEST_F(SetkeeperGuiTest, AFolderWithoutAServerIsNamedAndOfferedNeverReportedAsARefusedLogin) {
    const std::string missing = folder_.Path() + "/new/sql";
    const std::string unreadable = folder_.Path() + "/broken";
    // A directory under the name of the server file: it exists but cannot be read as a file, which
    // differs from a folder with no server in it.
    std::filesystem::create_directories(unreadable + "/master.db");
    struct Case {
        const char* name;
        std::string folder;
        const char* password;
        std::vector<vcl::TModalResult> answers;
        bool loggedIn;
        std::string told;  // in the first message
    };
    // The order counts. The first, second and last case share one folder, and the last one creates
    // the server there, so it has to come after those that expect none.
    const Case cases[] = {
        {"too short a password to make one", missing, "short", {}, false,
         "数据库服务器的数据文件夹“" + missing + "”不存在"},
        {"the offer declined", missing, "new-sa-pw", {vcl::mrNo}, false,
         "“" + missing + "”中还没有数据库服务器。\n\n现在建立吗？"},
        {"a server file that cannot be read", unreadable, "new-sa-pw", {}, false,
         "/broken/master.db”不能读取"},
        {"the offer taken", missing, "new-sa-pw", {vcl::mrYes, vcl::mrOk}, true,
         "“" + missing + "”中还没有数据库服务器。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bde::TSession::SetLocalDataFolder(c.folder);
        // Cleared so that a success can only come from this case's own login.
        LoginValues() = {};
        dialogs_.ClearMessages();
        // The accepted offer needs two answers: Yes to making the server, then OK to its initial
        // configuration.
        for (vcl::TModalResult answer : c.answers) dialogs_.Answer(answer);
        EXPECT_EQ(LogIn(c.password), c.loggedIn);
        ASSERT_FALSE(dialogs_.Messages().empty());
        EXPECT_NE(dialogs_.Messages()[0].Text.find(c.told), std::string::npos)
            << dialogs_.Messages()[0].Text;
        for (const auto& message : dialogs_.Messages())
            EXPECT_EQ(message.Text.find("用户名或口令错"), std::string::npos) << message.Text;
        // Checks the missing folder in each case, so a refused or declined login must not have
        // left a server file there.
        EXPECT_EQ(std::filesystem::exists(missing + "/master.db"), c.loggedIn);
    }
    // The server made there has sa with the password typed, and the system database.
    bde::TSession::SetLocalDataFolder(missing);
    // Opened straight from the folder, without the login window, so the password is tested against
    // what was really stored.
    auto server = sqlserver::Server::Open(missing);
    EXPECT_NO_THROW(server->Login("sa", "new-sa-pw", "TavoSys"));
}

}  // namespace
}  // namespace setkeeper
