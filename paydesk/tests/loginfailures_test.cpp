// The login's refusals: each with its message on screen and in the error file, no session
// filled and the running one kept.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "acctserver/loginguard.h"
#include "common/session/linkfailure.h"
#include "common/session/linksecurity.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/datetime.h"
#include "platform/base/gbk.h"
#include "platform/base/inifile.h"
#include "platform/base/paths.h"
#include "testsupport/vcl/press.h"
#include "testsupport/waitfor.h"

namespace paydesk::testing {
namespace {

using ::testing::HasSubstr;

// The file is read as raw bytes and turned from GBK into UTF-8, so it can be compared with the
// literals here. A file that does not exist gives an empty string.
std::string ErrorFileText() {
    std::ifstream in(base::paths::ErrorFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return base::GbkToUtf8(text.str());
}

// Port 0 lets the system pick a free port. The number is read while the socket is open, and after
// Close() this probe no longer listens there. The registry can stay empty because the probe serves
// no client.
std::string ClosedPort() {
    multitier::TRemoteDataModuleRegistry none;
    multitier::TSocketServer probe(none);
    probe.SetAddress("127.0.0.1");
    probe.SetPort(0);
    probe.Open();
    const std::string port = std::to_string(probe.Port());
    probe.Close();
    return port;
}

class PayLoginFailures : public PayDeskFixture {};

// Runs a table of failing logins through one loop: prepare, type the attempts, cancel, then check
// the message, the error file and the blank session. The order of the table matters, since the
// last three cases damage the set for good.
TEST_F(PayLoginFailures, AreToldAndWrittenAndFillNoSession) {
    struct Attempt {
        const Operator* Who;
        const char* Password;  // nullptr: the operator's own
    };
    // A null setup changes nothing beforehand. Empty attempts mean that the dialog is just
    // cancelled, which suits a server that cannot be reached.
    struct Case {
        const char* what;
        std::function<void(PayDeskFixture&)> setup;
        std::vector<Attempt> attempts;
        std::string message;  // the last message shown
    };
    // Taken once, because the station's setting and the expected message must name the same port.
    const std::string closed = ClosedPort();
    const Case cases[] = {
        {"wrong password", nullptr, {{&Admin, "guess"}}, "密码错误,请重新输入密码!"},
        {"operator locked by the server after a failure",
         [](PayDeskFixture&) {
             // One failure is enough to lock: the guess locks the clerk, and the correct password
             // that follows is still refused. The cases after this one log in as Admin, whom the
             // lock does not concern.
             acctserver::TLoginGuardSettings settings;
             settings.LockFailures = 1;
             acctserver::OperatorLoginGuard().SetSettings(settings);
         },
         {{&Clerk, "guess"}, {&Clerk, nullptr}},
         "该操作员已被锁定，请于 15 分钟后再试或与系统管理员联系"},
        {"server not running",
         [closed](PayDeskFixture&) {
             // Points the station at the closed port; the end of the loop points it back to the
             // fixture's server.
             WriteSysIniString("OPTIONS", "LogicalServerName", "127.0.0.1:" + closed);
         },
         {},
         common::ConnectFailureText(SysIni(), "127.0.0.1:" + closed)},
        // Each of these leaves the set broken for the cases after it.
        {"session parameters that cannot be read",
         [](PayDeskFixture& f) { f.Sql("drop table GL_Ztcs"); },
         {{&Admin, nullptr}},
         "读取账套参数出错，不能注册："},
        {"payroll parameters not set",
         [](PayDeskFixture& f) { f.Sql("delete GZ_Ztcs"); },
         {{&Admin, nullptr}},
         "工资账套参数尚未设置，请先设置"},
        {"set without payroll",
         [](PayDeskFixture& f) { f.Sql("drop table GZ_Gzlb"); },
         {{&Admin, nullptr}},
         "本账套不是工资账套,请重新选择或建立工资账套"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed for each case, so a message found later in the file was written by this one and
        // not by its predecessor.
        std::filesystem::remove(base::paths::ErrorFile());
        if (c.setup) c.setup(*this);
        dialogs_.ClearMessages();
        const std::vector<Attempt> attempts = c.attempts;
        ScriptLogin([attempts](TFormLogin& login) {
            for (const Attempt& attempt : attempts) {
                // Operators are picked by their name in the list, so its order does not matter.
                login.ComboBoxCZY->SetItemIndex(
                    login.ComboBoxCZY->Items().IndexOf(attempt.Who->Name));
                login.MaskEditPassword->SetText(attempt.Password ? attempt.Password
                                                                 : attempt.Who->Password);
                // Both limits are cleared before the date is set, so that a range the dialog has
                // put on the picker cannot stand in the way of 2001.
                login.DateTimePickerYWRQ->SetMinDate(0);
                login.DateTimePickerYWRQ->SetMaxDate(0);
                login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010320"));
                testsupport::Press(login.BitBtnOK);
            }
            // After the last attempt the dialog must still be unaccepted. Cancel then closes it,
            // so that Start() can return.
            EXPECT_NE(login.ModalResult(), vcl::mrOk);
            login.BitBtnCancel->Click();
        });
        // The session is blanked before the start, so the empty values checked below show that
        // this login filled nothing in. The new application is built before the assignment
        // destroys the previous one.
        ResetSession();
        app_ = std::make_unique<TPayDeskApp>();
        EXPECT_FALSE(app_->Start());
        // back() needs at least one message, hence the assertion first.
        ASSERT_FALSE(dialogs_.Messages().empty());
        // Compared as a beginning, since some texts go on after it: the one about the set's
        // parameters ends in a colon here.
        EXPECT_THAT(dialogs_.Messages().back().Text, ::testing::StartsWith(c.message));
        EXPECT_THAT(ErrorFileText(), HasSubstr(c.message));
        EXPECT_EQ(Session().gvZTMC, "");
        EXPECT_EQ(Session().gvCZY.Name, "");
        EXPECT_EQ(Session().gvLBDM, "");
        // Guard and server address are put back after each case, whether or not it changed them,
        // so the next one starts from the usual settings.
        acctserver::OperatorLoginGuard().SetSettings({});
        WriteSysIniString("OPTIONS", "LogicalServerName",
                          "127.0.0.1:" + std::to_string(server_.Port()));
    }
}

// A station whose payroll options name no server uses the one the fixed-asset login set: the
// payroll login reaches it, and says so when it is not running.
TEST_F(PayLoginFailures, UseTheServerTheFixedAssetLoginSet) {
    const common::TOptionsFile fixedAssetOptions("RAved.ini");
    const std::string place = "127.0.0.1:" + std::to_string(server_.Port());
    struct Case {
        const char* what;
        bool loggedIn;  // false: the server is stopped first
    };
    // The stopped server comes last because the loop does not start it again.
    const Case cases[] = {{"server running", true}, {"server stopped", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.loggedIn) server_.Stop();
        // The payroll's own entry is deleted in each round, which leaves the fixed-asset file as
        // the one place written here that names the server.
        base::TIniFile(SysIni().Path()).DeleteKey("OPTIONS", "LogicalServerName");
        fixedAssetOptions.WriteString("OPTIONS", "LogicalServerName", place);
        dialogs_.ClearMessages();
        ScriptLogin([&c, &place](TFormLogin& login) {
            // The address is shown in both cases, so it does not depend on reaching the server.
            EXPECT_EQ(login.LabelAddress->Caption(), place);
            if (c.loggedIn) TypeLogin(login, Admin, "20010320");
            if (login.ModalResult() != vcl::mrOk) login.BitBtnCancel->Click();
        });
        ResetSession();
        app_ = std::make_unique<TPayDeskApp>();
        EXPECT_EQ(app_->Start(), c.loggedIn) << ::testing::PrintToString(Texts());
        EXPECT_EQ(Session().gvCZY.Name, c.loggedIn ? Admin.Name : "");
        if (!c.loggedIn) {
            ASSERT_FALSE(Texts().empty());
            EXPECT_EQ(Texts().back(), common::ConnectFailureText(SysIni(), place));
            EXPECT_THAT(Texts().back(), HasSubstr("无法连接到服务器 " + place));
        }
        // The borrowed address is used but not copied into the payroll options: the key is still
        // absent after the login.
        EXPECT_FALSE(SysIni().ValueExists("OPTIONS", "LogicalServerName"));
    }
    // Removed so that later tests do not pick up this server's address from it.
    std::filesystem::remove(fixedAssetOptions.Path());
}

// The login that could not reach the server lists the sets by itself once the server is back,
// and the operator logs in without opening the dialog again.
TEST_F(PayLoginFailures, TheLoginReconnectsWhenTheServerReturns) {
    server_.Stop();
    ScriptLogin([this](TFormLogin& login) {
        EXPECT_EQ(login.ComboBoxZT->Items().Count(), 0);
        ASSERT_TRUE(login.TimerReconnect->Enabled());
        // The timer is ticked by hand, so the test does not wait for its interval. This try fails
        // and must leave the list empty.
        login.TimerReconnect->Tick();
        EXPECT_EQ(login.ComboBoxZT->Items().Count(), 0) << "the server is still away";
        const std::size_t told = dialogs_.Messages().size();
        // The one server call between the two ticks: the tick before it finds the server away, the
        // tick after it must list the sets.
        server_.SetLoginTimeout(std::chrono::minutes(1));
        login.TimerReconnect->Tick();
        EXPECT_EQ(dialogs_.Messages().size(), told) << "a quiet try tells nothing";
        // Once the sets are listed the timer has done its work and must be off.
        EXPECT_FALSE(login.TimerReconnect->Enabled());
        ASSERT_GT(login.ComboBoxZT->Items().Count(), 0);
        TypeLogin(login, Admin, "20010320");
        if (login.ModalResult() != vcl::mrOk) login.BitBtnCancel->Click();
    });
    EXPECT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Session().gvCZY.Name, Admin.Name);
    // Searched among all messages, as the text dates from the opening of the dialog and need not
    // be the last.
    EXPECT_THAT(Texts(), ::testing::Contains(::testing::StartsWith(
                             common::ServerUnreachableText("127.0.0.1:" +
                                                           std::to_string(server_.Port())))));
}

// The server drops a connection that logs no operator in within its deadline: an operator who
// types slower than that still logs in.
TEST_F(PayLoginFailures, AnOperatorSlowerThanTheServersLoginDeadlineStillLogsIn) {
    server_.SetLoginTimeout(std::chrono::milliseconds(2000));
    ScriptLogin([this](TFormLogin& login) {
        // The dialog's connection is dropped before the operator has typed.
        EXPECT_GT(server_.ConnectionCount(), 0);
        // Waiting for the count to reach 0 makes sure the drop has happened before typing starts,
        // so the login has to connect anew.
        ASSERT_TRUE(testsupport::WaitFor([this] { return server_.ConnectionCount() == 0; }));
        TypeLogin(login, Admin, "20010320");
        EXPECT_EQ(login.ModalResult(), vcl::mrOk);
        // Ends the dialog when the login fails, so that Start() returns and the test reports
        // instead of hanging.
        if (login.ModalResult() != vcl::mrOk) login.SetModalResult(vcl::mrCancel);
    });
    EXPECT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Session().gvCZY.Name, Admin.Name);
}

// A re-login refused after the server accepted the operator (the set's parameters cannot be
// read) keeps the running session, its values and its connection.
TEST_F(PayLoginFailures, ARefusedReloginKeepsTheRunningSessionWhole) {
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    // A copy, so that the values from before the second login are still there to compare with.
    const TPaySession before = Session();
    // Dropped after the first login, which needs the table, so that only the second one fails on
    // it.
    Sql("drop table GL_Ztcs");
    ScriptLogin([](TFormLogin& login) {
        // One day later than the running session's 20010320: had the refused login written its
        // date, the comparison of gvYWRQ below would show it.
        TypeLogin(login, Admin, "20010321");
        EXPECT_NE(login.ModalResult(), vcl::mrOk);
        login.BitBtnCancel->Click();
    });
    dialogs_.ClearMessages();
    // This menu item opens the login again and so runs the script set just above.
    app_->MainForm()->MenuItem("N16").Click();
    EXPECT_THAT(Texts().back(), ::testing::StartsWith("读取账套参数出错，不能注册："));
    EXPECT_EQ(Session().gvYWRQ, before.gvYWRQ);
    EXPECT_EQ(Session().gvJZCS, before.gvJZCS);
    // A real query through the client module shows that the connection still works, which the kept
    // values alone would not prove.
    data::TClientDataSet& rows = TDataModuleClient::Select(
        TDataModuleClient::Instance().ClientDataSetPub, "select count(*) n from GZ_Gzlb");
    EXPECT_EQ(rows.FieldByName("n").AsInteger(), 2);
}

}  // namespace
}  // namespace paydesk::testing
