/*
 * Drives the server's main window, its settings dialog and its command line parser with no user at
 * the screen. ScriptedDialogs plays the user: a handler given to OnModal runs while the dialog is
 * modal and has to end it with a button, message boxes are collected in Messages, and Answer
 * supplies the reply to a question. Handlers and answers must be in place before the call that
 * opens the dialog. Results are read back from labels, settings and the registry, which carries
 * the settings from one window to the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acctserver/commandline.h"
#include "acctserver/formservermain.h"
#include "acctserver/formsetup.h"
#include "acctserver/loginguard.h"
#include "acctserver/serversettings.h"
#include "platform/base/registry.h"
#include "platform/base/strutils.h"
#include "serverfixture.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace acctserver {
namespace {

using ::testing::ElementsAre;

// Gives the text as it is stored, where LoadServerSettings gives the usable value; the password
// test compares the two.
std::string RawValue(const char* name) {
    base::TRegistry registry;
    registry.OpenKey(ServerSettingsKey, true);
    return registry.ReadString(name);
}

// The key is opened without creating it, so an empty string stands for a missing key as well as a
// missing value.
std::string RunValue() {
    base::TRegistry machine;
    machine.SetRootKey(base::HKEY_LOCAL_MACHINE);
    return machine.OpenKey(RunKey, false) ? machine.ReadString(RunValueName) : std::string();
}

class ServerWindowTest : public testsupport::TempFolderTest {
protected:
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(ServerWindowTest, FirstStartAsksForTheSettingsAndTheSecondStaysInSightWithoutATray) {
    bool setupShown = false;
    // Matched by name, because the main window creates this dialog itself and the test has no
    // object to register. The spaces around DBHOST are trimmed before it is stored.
    dialogs_.OnModal("FormSetup", [&](vcl::TCustomForm& form) {
        setupShown = true;
        auto& setup = static_cast<TFormSetup&>(form);
        EXPECT_EQ(setup.EditServerName->Text(), ".");
        EXPECT_EQ(setup.EditUserName->Text(), "") << "no login is offered by default";
        setup.EditServerName->SetText(" DBHOST ");
        setup.EditUserName->SetText("app");
        setup.BitBtnOk->Click();
    });
    {
        // The block destroys the first window before the second is built, as a restart would.
        TFormServerMain first(nullptr);
        EXPECT_TRUE(first.NeedsConfiguring());
        EXPECT_EQ(first.WindowState(), vcl::wsNormal);
        // This value and the Run entry are already written by the constructor, before the window
        // is shown or configured.
        EXPECT_EQ(RawValue(SettingLornLogined), "1");
        EXPECT_FALSE(RunValue().empty());
        first.Show();
        // What OK wrote is in use at once: the server tried the database server it was given.
        EXPECT_FALSE(first.NeedsConfiguring());
        EXPECT_EQ(ServerSettings().ConfiguredServerName, "DBHOST");
        // NeedsConfiguring is false although the connection failed: it depends on the settings
        // being filled in, not on their working.
        EXPECT_EQ(first.LabelState->Caption(), "状态：不能连接数据库服务器");
    }
    EXPECT_TRUE(setupShown);
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_EQ(dialogs_.Messages()[0].Kind, vcl::mtWarning);
    EXPECT_EQ(dialogs_.Messages()[0].Text, "请首先对中间层服务程序进行配置。");
    EXPECT_THAT(dialogs_.Messages()[1].Text, ::testing::HasSubstr("数据库服务器“DBHOST”不存在"));
    EXPECT_EQ(RawValue(SettingServerName), "DBHOST");

    dialogs_.ClearMessages();
    base::TRegistry machine;
    machine.SetRootKey(base::HKEY_LOCAL_MACHINE);
    machine.OpenKey(RunKey, false);
    // Removed by hand so that a second write would show. SettingLornLogined is still 1 from the
    // first start.
    machine.DeleteValue(RunValueName);
    TFormServerMain second(nullptr);
    EXPECT_FALSE(second.NeedsConfiguring());
    EXPECT_EQ(second.WindowState(), vcl::wsNormal) << "no tray to find a minimised server in";
    EXPECT_EQ(ServerSettings().ConfiguredServerName, "DBHOST");
    second.Show();
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_EQ(RunValue(), "");  // the first-run step is done once
}

TEST_F(ServerWindowTest, AServerNamedWithoutALoginStillNeedsConfiguringAndOkRefusesABlankLogin) {
    WriteServerSetting(SettingServerName, ".");
    TFormServerMain form(nullptr);
    EXPECT_TRUE(form.NeedsConfiguring()) << "no login falls back on sa";
    EXPECT_EQ(UseLoginDefaults().ConfiguredUserName, "");
    int oks = 0;
    dialogs_.OnModal("FormSetup", [&](vcl::TCustomForm& f) {
        auto& setup = static_cast<TFormSetup&>(f);
        setup.BitBtnOk->Click();
        // Read before Cancel sets a result of its own. Cancel is needed because the refused OK
        // leaves the dialog open.
        oks += setup.ModalResult() == vcl::mrOk;
        setup.BitBtnCancel->Click();
    });
    form.ShowSettings();
    EXPECT_EQ(oks, 0);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_THAT(dialogs_.Messages()[0].Text, ::testing::HasSubstr("请填写数据库用户名"));
    EXPECT_THAT(dialogs_.Messages()[0].Text, ::testing::HasSubstr("sp_addlogin"));
    EXPECT_TRUE(form.NeedsConfiguring());
}

TEST_F(ServerWindowTest, ClosingWithClientsConnectedAsksFirst) {
    WriteServerSetting(SettingServerName, ".");
    WriteServerSetting(SettingUserName, "app");
    TFormServerMain form(nullptr);
    form.SetConnectionCount(2);
    // The question is put and answered inside CloseQuery, so the reply has to be set beforehand.
    dialogs_.Answer(vcl::mrNo);
    EXPECT_FALSE(form.CloseQuery());
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(
        dialogs_.Messages()[0].Text,
        "当前连接到该中间层的有2个用户，\n\n关闭中间层程序，将断开这些连接，并可能使客户端用户"
        "正在处理的数据丢失，\n\n确定断开这些连接吗？");
    EXPECT_EQ(dialogs_.Messages()[0].Buttons, vcl::mbYesNo);

    dialogs_.Answer(vcl::mrYes);
    EXPECT_TRUE(form.CloseQuery());

    form.SetConnectionCount(0);
    // Cleared so that an empty list afterwards proves that no question was asked with no clients
    // connected.
    dialogs_.ClearMessages();
    EXPECT_TRUE(form.CloseQuery());
    EXPECT_TRUE(dialogs_.Messages().empty());

    form.TimerCount->Tick();
    EXPECT_EQ(form.LabelUsers->Caption(), "已注册用户数：0");
}

TEST_F(ServerWindowTest, ShowsWhereItListensItsStateAndComesBackFromTheTray) {
    WriteServerSetting(SettingServerName, ".");
    WriteServerSetting(SettingUserName, "app");
    WriteServerSetting(SettingListenAddress, "0.0.0.0");
    WriteServerSetting(SettingPort, "3001");
    TFormServerMain form(nullptr);
    EXPECT_EQ(form.LabelAddress->Caption(), "监听地址：0.0.0.0");
    EXPECT_EQ(form.LabelPort->Caption(), "端口：3001");
    EXPECT_EQ(form.LabelState->Caption(), "状态：未启动");
    // The setting says 3001; the place given here replaces it on the label.
    form.SetListenPlace("0.0.0.0", 3002);
    form.SetState("正在等候客户端连接");
    EXPECT_EQ(form.LabelFingerprint->Caption(), "");
    form.SetCertificateFingerprint("AB:CD:EF");
    EXPECT_EQ(form.LabelFingerprint->Caption(), "证书指纹：AB:CD:EF");
    EXPECT_EQ(form.LabelPort->Caption(), "端口：3002");
    EXPECT_EQ(form.LabelState->Caption(), "状态：正在等候客户端连接");
    form.SetConnectionCount(4);
    form.TimerCount->Tick();
    EXPECT_EQ(form.LabelUsers->Caption(), "已注册用户数：4");
    EXPECT_EQ(form.LabelLocks->Caption(), "已锁定的操作员：无");
    TLoginGuardSettings quick;
    // One failure is enough to lock, and delays of 1 ms keep the failed checks from slowing the
    // test. The lock time keeps its default, shown below as 15 minutes.
    quick.FirstDelay = quick.MaxDelay = std::chrono::milliseconds(1);
    quick.LockFailures = 1;
    OperatorLoginGuard().SetSettings(quick);
    // The key is the database, a line break and the operator, shown as operator@database. An empty
    // address appears as 本机, this machine, and its lock is listed first although it was made
    // second.
    OperatorLoginGuard().Check("10.0.0.5", "zw0001\n王五", [] { return false; });
    OperatorLoginGuard().Check("", "zw0002\nwang", [] { return false; });
    form.TimerCount->Tick();
    EXPECT_EQ(form.LabelLocks->Caption(),
              "已锁定的操作员：wang@zw0002（本机，剩15分钟）；王五@zw0001（10.0.0.5，剩15分钟）");
    // The guard outlives this test, so the defaults have to be put back; that also drops both
    // locks, as the next tick shows.
    OperatorLoginGuard().SetSettings({});
    form.TimerCount->Tick();
    EXPECT_EQ(form.LabelLocks->Caption(), "已锁定的操作员：无");

    EXPECT_EQ(form.TrayIcon->Hint(), "Tavo财务中间层服务程序");
    EXPECT_EQ(form.TrayIcon->PopupMenu(), form.PopupMenuTray);
    // The window was never shown in this test, so the double click has to make it visible as well
    // as restore it.
    form.SetWindowState(vcl::wsMinimized);
    form.TrayIcon->SimulateDblClick();
    EXPECT_EQ(form.WindowState(), vcl::wsNormal);
    EXPECT_TRUE(form.Visible());
}

// ---- the settings dialog ----

class SettingsDialogTest : public ServerWindowTest {
protected:
    void SetUp() override {
        ServerWindowTest::SetUp();
        // OK refuses a blank user name, so without this RunDialog could not end in mrOk.
        WriteServerSetting(SettingUserName, "app");
    }
    // Opens the dialog, lets `edit` work on it and presses OK.
    void RunDialog(const std::function<void(TFormSetup&)>& edit, int connections = 0) {
        TFormSetup setup(nullptr, [connections] { return connections; });
        dialogs_.OnModal(setup, [&] {
            edit(setup);
            setup.BitBtnOk->Click();
        });
        EXPECT_EQ(setup.ShowModal(), vcl::mrOk);
    }
};

TEST_F(SettingsDialogTest, OkWithoutTypingAPasswordKeepsTheStoredOne) {
    WriteServerSetting(SettingPassword, "kept");
    RunDialog([](TFormSetup& setup) {
        // The edit opens empty even with a password stored, so empty text alone cannot mean that
        // it is to be cleared.
        EXPECT_EQ(setup.EditPassword->Text(), "");
        EXPECT_EQ(setup.EditPassword->PasswordChar(), '$');
        setup.EditUserName->SetText(" app ");
    });
    EXPECT_EQ(LoadServerSettings().ConfiguredPassword, "kept");
    EXPECT_EQ(RawValue(SettingUserName), "app");

    RunDialog([](TFormSetup& setup) { setup.EditPassword->SetText(" new pw"); });
    EXPECT_EQ(LoadServerSettings().ConfiguredPassword, " new pw");  // as typed
    EXPECT_EQ(RawValue(SettingPassword).find("new pw"), std::string::npos);

    // Typing and then emptying the edit clears the password on purpose.
    RunDialog([](TFormSetup& setup) {
        // The text ends as empty as it began, so the dialog has to notice the change itself and
        // not just the final text.
        setup.EditPassword->SetText("x");
        setup.EditPassword->SetText("");
    });
    EXPECT_EQ(RawValue(SettingPassword), "");
}

TEST_F(SettingsDialogTest, ListenAddressAndPortAreCheckedBeforeTheyAreWritten) {
    WriteServerSetting(SettingPort, "3000");
    struct Case {
        const char* address;
        const char* port;
        const char* told;  // "" for a value that is written
    };
    // Each bad row has one fault and so gives one message. 65535 and 65536 lie on either side of
    // the upper limit, 0 is just below the lower one, and 21a0 is refused although it starts with
    // a number.
    const Case cases[] = {
        {"0.0.0.0", "2110", ""},
        {" 192.168.1.20 ", " 65535 ", ""},
        {"localhost", "2110", "监听地址“localhost”不对：应是数字形式的 IPv4 地址"},
        {"10.0.0", "2110", "监听地址“10.0.0”不对"},
        {"127.0.0.1", "0", "端口“0”不对：应是 1 到 65535 之间的整数。"},
        {"127.0.0.1", "65536", "端口“65536”不对"},
        {"127.0.0.1", "21a0", "端口“21a0”不对"},
        {"127.0.0.1", "", "端口“”不对"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.port);
        dialogs_.ClearMessages();
        TFormSetup setup(nullptr, [] { return 0; });
        dialogs_.OnModal(setup, [&] {
            EXPECT_EQ(setup.EditPort->Text(), "3000") << "the stored port is shown";
            setup.EditListenAddress->SetText(c.address);
            setup.EditPort->SetText(c.port);
            setup.BitBtnOk->Click();
            // A refused OK leaves the dialog modal, so Cancel has to end it; an accepted one has
            // closed it already.
            if (*c.told) {
                EXPECT_EQ(setup.ModalResult(), vcl::mrNone) << "the dialog stays open";
                setup.BitBtnCancel->Click();
            }
        });
        setup.ShowModal();
        if (*c.told) {
            ASSERT_EQ(dialogs_.Messages().size(), 1u);
            EXPECT_EQ(dialogs_.Messages()[0].Kind, vcl::mtError);
            EXPECT_THAT(dialogs_.Messages()[0].Text, ::testing::HasSubstr(c.told));
            // A bad address holds back the port too: in the localhost row the valid 2110 is not
            // written.
            EXPECT_EQ(RawValue(SettingPort), "3000");
        } else {
            EXPECT_TRUE(dialogs_.Messages().empty());
            EXPECT_EQ(RawValue(SettingListenAddress), base::Trim(c.address));
            // stoi skips the leading space and stops at the trailing one, so " 65535 " compares as
            // 65535.
            EXPECT_EQ(ConfiguredPort(), std::stoi(c.port));
            // The next pass expects the dialog to open with 3000.
            WriteServerSetting(SettingPort, "3000");
        }
    }
}

TEST_F(SettingsDialogTest, SafeModeShowsItsOptionButNeverTheKey) {
    struct Case {
        const char* Stored;
        int Option;
        bool KeyEnabled;
    };
    // The first character is the option: 2secret opens as option 2. Empty text and x2 fall back to
    // option 1. Of these rows only the one with option 2 enables the key edit, and even there it
    // opens blank.
    for (const Case& c : {Case{"", 1, false}, Case{"2secret", 2, true}, Case{"0", 0, false},
                          Case{"x2", 1, false}, Case{"3", 3, false}}) {
        WriteServerSetting(SettingSafeMode, c.Stored);
        RunDialog([&](TFormSetup& setup) {
            EXPECT_EQ(setup.RadioGroupSafeMode->ItemIndex(), c.Option) << c.Stored;
            EXPECT_EQ(setup.EditKey->Enabled(), c.KeyEnabled) << c.Stored;
            EXPECT_EQ(setup.EditKey->Text(), "") << c.Stored;
            EXPECT_EQ(setup.EditKey->PasswordChar(), '$');
        });
    }
    const auto storedKey = [] {
        std::string key;
        ConfiguredLinkSecurity(key);
        return key;
    };
    RunDialog([](TFormSetup& setup) {
        setup.RadioGroupSafeMode->SimulateSelect(2);
        EXPECT_TRUE(setup.EditKey->Enabled());
        setup.EditKey->SetText("a new fixed key");
    });
    EXPECT_EQ(RawValue(SettingSafeMode).substr(0, 1), "2");
    EXPECT_EQ(RawValue(SettingSafeMode).find("a new fixed key"), std::string::npos);
    EXPECT_EQ(storedKey(), "a new fixed key");

    // OK without typing keeps the stored key, whichever choice is made.
    RunDialog([](TFormSetup& setup) { setup.RadioGroupSafeMode->SimulateSelect(0); });
    // The option goes from 2 to 0 while the key is kept, so a later return to option 2 need not
    // ask for it.
    EXPECT_EQ(RawValue(SettingSafeMode).substr(0, 1), "0");
    EXPECT_EQ(storedKey(), "a new fixed key");
}

TEST_F(SettingsDialogTest, ConnectionTestIsRefusedWhileClientsAreConnected) {
    // The dialog gets the 3 from its callback. RunDialog still expects mrOk, so the refusal stops
    // the connection test but not the saving.
    RunDialog([](TFormSetup& setup) { setup.BitBtnConnect->Click(); }, 3);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].Kind, vcl::mtWarning);
    EXPECT_EQ(dialogs_.Messages()[0].Text,
              "目前已有用户连接数为：3\n如果需要改变连接，请首先结束各用户的连接。");
}

// Built on ServerFixture, because one of the attempts needs a database server that answers.
class ConnectionTestTest : public testing::ServerFixture {
protected:
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(ConnectionTestTest, TellsWhetherTheDatabaseServerAnswers) {
    TFormSetup setup(nullptr, [] { return 0; });
    dialogs_.OnModal(setup, [&] {
        setup.EditUserName->SetText("sa");
        // Spaces around the right password do not make the attempt fail.
        setup.EditPassword->SetText(std::string(" ") + testing::SaPassword + " ");
        setup.BitBtnConnect->Click();
        setup.EditPassword->SetText("wrong");
        setup.BitBtnConnect->Click();
        setup.BitBtnCancel->Click();
    });
    EXPECT_EQ(setup.ShowModal(), vcl::mrCancel);
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_EQ(dialogs_.Messages()[0].Kind, vcl::mtInformation);
    EXPECT_EQ(dialogs_.Messages()[0].Text, "可以正确连接到数据库。");
    EXPECT_EQ(dialogs_.Messages()[1].Kind, vcl::mtError);
    EXPECT_EQ(dialogs_.Messages()[1].Text,
              "不能正确连接到数据库，请检查用户名、口令、网络配置等。\n\n"
              "数据库用户“sa”登录失败：用户名或口令不对。");
    EXPECT_EQ(RawValue(SettingPassword), "");  // the test changes no setting
}

TEST(ServerCommandLine, SwitchesOptionsAndWhatIsNotUnderstood) {
    struct Case {
        std::vector<std::string> args;
        TServerStart start;
        bool noWindow, help;
        std::string error;
    };
    // Switches are taken with / or - and in upper, lower or mixed case. Automation wins in the row
    // that also has /regserver. An unknown option is reported without ending the parse: after
    // /other, -regserver still gives ssRegister. REGSERVER without a prefix is an error, not a
    // switch.
    const Case cases[] = {
        {{}, ssRun, false, false, ""},
        {{"/REGSERVER"}, ssRegister, false, false, ""},
        {{"-regserver"}, ssRegister, false, false, ""},
        {{"/UnRegServer"}, ssUnregister, false, false, ""},
        {{"-Automation"}, ssAutomation, false, false, ""},
        {{"/EMBEDDING"}, ssAutomation, false, false, ""},
        {{"-embedding", "/regserver"}, ssAutomation, false, false, ""},
        {{"--no-window"}, ssRun, true, false, ""},
        {{"--no-window", "-Embedding"}, ssAutomation, true, false, ""},
        {{"--help"}, ssRun, false, true, ""},
        {{"-h"}, ssRun, false, true, ""},
        {{"/?"}, ssRun, false, true, ""},
        {{"--port=3000"}, ssRun, false, false, "unknown option '--port=3000'"},
        {{"/other", "-regserver"}, ssRegister, false, false, "unknown option '/other'"},
        {{"REGSERVER"}, ssRun, false, false, "unexpected argument 'REGSERVER'"},
    };
    for (const Case& c : cases) {
        const TServerCommandLine line = ParseServerCommandLine(c.args);
        // back() must not be called on an empty vector, so the row without arguments is shown as
        // empty text.
        const std::string shown = c.args.empty() ? "" : c.args.back();
        EXPECT_EQ(line.Start, c.start) << shown;
        EXPECT_EQ(line.NoWindow, c.noWindow) << shown;
        EXPECT_EQ(line.Help, c.help) << shown;
        EXPECT_EQ(line.Error, c.error) << shown;
    }
}

}  // namespace
}  // namespace acctserver
