#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "acctserver/loginguard.h"
#include "assetdesk/shell/formlogin.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "assetdeskfixture.h"
#include "platform/base/datetime.h"
#include "platform/data/clientdataset.h"
#include "testsupport/waitfor.h"

namespace assetdesk::testing {
namespace {

using ::testing::HasSubstr;

// One try at the dialog's OK.
struct Attempt {
    const char* Name;
    const char* Password;
    const char* Day;
};

class LoginFailures : public AssetDeskFixture {};

// Every refusal leaves the dialog open with its message and fills no session; giving up the
// first login then ends the program.
TEST_F(LoginFailures, AreToldAndFillNoSession) {
    struct Case {
        const char* what;
        std::function<void(AssetDeskFixture&)> setup;
        std::vector<Attempt> attempts;
        std::string message;  // the last message shown
    };
    const std::string closedPort = [] {
        multitier::TRemoteDataModuleRegistry none;
        multitier::TSocketServer probe(none);
        probe.SetAddress("127.0.0.1");
        probe.SetPort(0);
        probe.Open();
        const std::string port = std::to_string(probe.Port());
        probe.Close();
        return port;
    }();
    const Case cases[] = {
        {"wrong password",
         nullptr,
         {{Admin.Name, "guess", "20010320"}},
         "密码错误,请重新输入密码!"},
        {"unknown operator", nullptr, {{"张三", "x", "20010320"}}, "非法操作员!"},
        {"operator locked by the server after a failure",
         [](AssetDeskFixture&) {
             acctserver::TLoginGuardSettings settings;
             settings.LockFailures = 1;
             acctserver::OperatorLoginGuard().SetSettings(settings);
         },
         {{Clerk.Name, "guess", "20010320"}, {Clerk.Name, Clerk.Password, "20010320"}},
         "该操作员已被锁定，请于 15 分钟后再试或与系统管理员联系"},
        {"day after the open month",
         nullptr,
         {{Admin.Name, Admin.Password, "20010401"}},
         "业务日期必须在20010315至20010331之间，请重新确认业务日期。"},
        {"day before the books' day",
         nullptr,
         {{Admin.Name, Admin.Password, "20010314"}},
         "业务日期必须在20010315至20010331之间，请重新确认业务日期。"},
        {"set without fixed-asset books",
         [](AssetDeskFixture& f) { f.Sql("drop table FA_RQ"); },
         {{Admin.Name, Admin.Password, "20010320"}},
         "本账套不是固定资产账套,请重新选择或建立固定资产账套"},
        {"server not running",
         [closedPort](AssetDeskFixture&) {
             WriteSysIniString("OPTIONS", "LogicalServerName", "127.0.0.1:" + closedPort);
         },
         {},
         "无法连接到服务器 127.0.0.1:" + closedPort +
             "，请确认中间层服务程序已启动。中间层不在这里时，请点击右上角按钮设置中间层位置。"},
        {"no server location",
         [](AssetDeskFixture&) { WriteSysIniString("OPTIONS", "LogicalServerName", ""); },
         {},
         "没有中间层所在计算机名称或地址,请点击右上角按钮设置中间层位置."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetDeskFixture* fixture = this;
        if (c.setup) c.setup(*fixture);
        dialogs_.ClearMessages();
        const std::vector<Attempt> attempts = c.attempts;
        ScriptLogin([attempts](TFormLogin& login) {
            for (const Attempt& attempt : attempts) {
                login.ComboBoxCZY->SetText(attempt.Name);
                login.MaskEditPassword->SetText(attempt.Password);
                try {
                    login.DateTimePickerYWRQ->SetDate(base::YmdToDate(attempt.Day));
                } catch (const base::Exception&) {
                    // A picker limited by an earlier try keeps its day.
                }
                login.BitBtnOK->Click();
            }
            EXPECT_NE(login.ModalResult(), vcl::mrOk);
            login.SetModalResult(vcl::mrCancel);
        });
        app_ = std::make_unique<TAssetDeskApp>();
        EXPECT_FALSE(app_->Start());
        ASSERT_FALSE(dialogs_.Messages().empty());
        EXPECT_EQ(dialogs_.Messages().back().Text, c.message);
        EXPECT_EQ(Session().GszAccountSetName, "");
        EXPECT_EQ(Session().GOperator.Name, "");
        EXPECT_EQ(Session().GszLoginMode, "Y");
        EXPECT_EQ(Scalar("select count(*) from GL_Czy where syzt='1'"), "0");
        acctserver::OperatorLoginGuard().SetSettings({});
        WriteSysIniString("OPTIONS", "LogicalServerName", "127.0.0.1:" + std::to_string(Port()));
        ResetSession();
    }
}

// The server closes a connection that has not logged in by its deadline; an operator who took
// longer than that over the dialog still logs in, over a fresh connection.
TEST_F(LoginFailures, AnOperatorSlowerThanTheServersLoginDeadlineStillLogsIn) {
    // The deadline leaves the reopened connection time for its own login (a password hash of
    // the real cost) on a loaded machine; the operator waits past it on the first one.
    server_.SetLoginTimeout(std::chrono::milliseconds(3000));
    ScriptLogin([this](TFormLogin& login) {
        login.ComboBoxCZY->SetText(Admin.Name);
        login.MaskEditPassword->SetText(Admin.Password);
        login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010320"));
        // The dialog's connection is dropped before the operator presses OK.
        EXPECT_GT(server_.ConnectionCount(), 0);
        ASSERT_TRUE(testsupport::WaitFor([this] { return server_.ConnectionCount() == 0; }));
        login.BitBtnOK->Click();
        EXPECT_EQ(login.ModalResult(), vcl::mrOk);
        if (login.ModalResult() != vcl::mrOk) login.SetModalResult(vcl::mrCancel);
    });
    EXPECT_TRUE(app_->Start()) << (dialogs_.Messages().empty() ? "" : dialogs_.Messages().back().Text);
    EXPECT_EQ(Session().GOperator.Name, Admin.Name);
}

// The login that could not reach the server lists the account sets by itself once the server
// is back, and the operator logs in without opening the dialog again.
TEST_F(LoginFailures, TheLoginReconnectsWhenTheServerReturns) {
    server_.Stop();
    ScriptLogin([this](TFormLogin& login) {
        EXPECT_EQ(login.ComboBoxZTHMC->Items().Count(), 0);
        ASSERT_TRUE(login.TimerReconnect->Enabled());
        login.TimerReconnect->Tick();
        EXPECT_EQ(login.ComboBoxZTHMC->Items().Count(), 0) << "the server is still away";
        const std::size_t told = dialogs_.Messages().size();
        server_.Restart();
        login.TimerReconnect->Tick();
        EXPECT_EQ(dialogs_.Messages().size(), told) << "a quiet try tells nothing";
        EXPECT_FALSE(login.TimerReconnect->Enabled());
        ASSERT_GT(login.ComboBoxZTHMC->Items().Count(), 0);
        login.ComboBoxCZY->SetText(Admin.Name);
        login.MaskEditPassword->SetText(Admin.Password);
        login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010320"));
        login.BitBtnOK->Click();
        if (login.ModalResult() != vcl::mrOk) login.SetModalResult(vcl::mrCancel);
    });
    EXPECT_TRUE(app_->Start()) << (dialogs_.Messages().empty() ? "" : dialogs_.Messages().back().Text);
    EXPECT_EQ(Session().GOperator.Name, Admin.Name);
    ASSERT_FALSE(dialogs_.Messages().empty());
    EXPECT_THAT(dialogs_.Messages().front().Text,
                ::testing::StartsWith("无法连接到服务器 127.0.0.1:" + std::to_string(Port())));
}

TEST_F(LoginFailures, AnOracleDatabaseKindEndsTheProgramWithItsReason) {
    WriteSysIniString("OPTIONS", "DatabaseKind", "oracle");
    EXPECT_FALSE(app_->Start());
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_THAT(dialogs_.Messages()[0].Text, HasSubstr("本系统只连接 SQL Server 数据库"));
    EXPECT_EQ(app_->MainForm(), nullptr);
}

// The log-space warning reads the account set's row of DBCC SQLPERF(LOGSPACE).
TEST(LogSpace, WarnsAboveSixtyFivePerCent) {
    struct Case {
        double used;
        bool warns;
    };
    for (const Case c : {Case{10, false}, Case{65, false}, Case{65.5, true}, Case{99, true}}) {
        SCOPED_TRACE(c.used);
        data::TClientDataSet rows;
        rows.FieldDefs().Add("Database Name", data::ftString, 128);
        rows.FieldDefs().Add("Log Size (MB)", data::ftFloat);
        rows.FieldDefs().Add("Log Space Used (%)", data::ftFloat);
        rows.CreateDataSet();
        for (const auto& [name, used] : {std::pair{"master", 90.0}, std::pair{"zw0001", c.used}}) {
            rows.Append();
            rows.Fields()[0]->SetAsString(name);
            rows.Fields()[1]->SetAsFloat(1);
            rows.Fields()[2]->SetAsFloat(used);
            rows.Post();
        }
        EXPECT_EQ(LogSpaceNearlyFull(rows, "zw0001"), c.warns);
        EXPECT_EQ(LogSpaceNearlyFull(rows, "zw0002"), false);
    }
}

}  // namespace
}  // namespace assetdesk::testing
