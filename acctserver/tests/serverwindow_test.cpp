/*
 * Follows a client's notice from its text to a row in the server's main window. The text is parsed
 * into fields and posted to a shared store by whichever thread received it, and the grids change
 * when ApplyNotices runs on the main thread. The first test covers the parsing alone; the others
 * use a window under a fixed clock and either post notices directly or send them from socket
 * clients through a module's tree select provider. The connection count takes another way, from
 * the listener's callback straight to the window. Two tests end by drawing the window into
 * pictures.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <latch>
#include <thread>

#include "acctserver/formservermain.h"
#include "acctserver/loginguard.h"
#include "acctserver/noticeprovider.h"
#include "acctserver/registration.h"
#include "acctserver/rmgzserver5.h"
#include "acctserver/servernotices.h"
#include "acctserver/serversettings.h"
#include "acctserver/serverzj.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "serverfixture.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace acctserver::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

TEST(ServerNoticeTest, TheFieldsOfEachKindOfNotice) {
    // The first character is the kind, the station runs to "[" and the operator to "]". For "@"
    // and "#" the rest splits at its first "<", so "工资<a<b>" gives the system "工资" and the set
    // "a<b>". For "*" and "+" the whole rest is the operation, later brackets included. Parts that
    // are absent come out empty.
    struct Case {
        const char* text;
        char kind;
        const char* station;
        const char* op;
        const char* system;
        const char* set;
        const char* operation;
    } cases[] = {
        {"@PC-01[张三]固定资产<一号公司", '@', "PC-01", "张三", "固定资产", "一号公司", ""},
        {"#PC-01[张三]工资<a<b>", '#', "PC-01", "张三", "工资", "a<b>", ""},
        {"*PC-02[李四]月末结账[2001]", '*', "PC-02", "李四", "", "", "月末结账[2001]"},
        {"+PC-02[李四]17", '+', "PC-02", "李四", "", "", "17"},
        {"@PC-03", '@', "PC-03", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TServerNotice notice = ParseServerNotice(c.text);
        EXPECT_EQ(notice.Kind, c.kind);
        EXPECT_EQ(notice.Station, c.station);
        EXPECT_EQ(notice.Operator, c.op);
        EXPECT_EQ(notice.SystemName, c.system);
        EXPECT_EQ(notice.AccountSet, c.set);
        EXPECT_EQ(notice.Operation, c.operation);
    }
    // Notices share the tree select provider with ordinary SQL, so a statement or an empty text
    // must not be taken for one.
    EXPECT_FALSE(IsServerNotice("select * from GL_CZRZ"));
    EXPECT_FALSE(IsServerNotice(""));
}

// The module whose tree select passes notices to the window, as the funds module's does.
class TNoticeModule : public TAcctServerModule {
public:
    TNoticeModule() : TAcctServerModule("zj") {
        // Makes NewLogin and CheckOperator callable; the clients below call both before they send
        // a notice.
        RegisterLoginMethods();
        AddProvider<TNoticeTreeSelectProvider>("ProviderTreeSelect", AddQuery());
    }
};
// Clients pass this name to SetServerName, so it has to equal the one the module is registered
// under.
constexpr const char* NoticeProgId = "Corvex.TestNotices";

class ServerWindowNoticesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        WriteServerSetting(SettingServerName, ".");
        WriteServerSetting(SettingUserName, "sa");
        // Time stands still at 9:30:00, which is why the expected rows can spell out their first
        // column.
        base::SetClockForTesting(base::EncodeDate(2001, 1, 5) + base::EncodeTime(9, 30, 0, 0));
        form_ = std::make_unique<TFormServerMain>(nullptr);
        // Supplies the password in memory; the two registry writes above carry just the server and
        // user names.
        SetServerSettings({".", "sa", SaPassword});
    }
    void TearDown() override {
        // The window goes first, while the fixture and the fixed clock it was made under still
        // stand.
        form_.reset();
        base::SetClockForTesting(std::nullopt);
        ServerFixture::TearDown();
    }

    // Parses and posts as a provider would; the grids stay as they are until ApplyNotices.
    void Notice(const std::string& text) { ServerNotices().Post(ParseServerNotice(text)); }

    // The data rows of a grid, their cells joined by "|" in the order of the columns.
    static std::vector<std::string> GridRows(common::TTHStringGrid& grid) {
        std::vector<std::string> rows;
        // Row 0 holds the headings. A grid without data still has one blank data row, so five
        // columns give "||||" and not an empty list.
        for (int r = 1; r < grid.RowCount(); ++r) {
            std::string line;
            for (int c = 0; c < grid.ColCount(); ++c) line += (c ? "|" : "") + grid.Cells(c, r);
            rows.push_back(line);
        }
        return rows;
    }

    testsupport::ScriptedDialogs dialogs_;
    std::unique_ptr<TFormServerMain> form_;
};

TEST_F(ServerWindowNoticesTest, UsersAreListedOncePerStationOperatorAndSystem) {
    auto& users = *form_->THStringGridUsers;
    EXPECT_THAT(GridRows(users), ElementsAre("||||"));

    // Station, operator and system identify a user. The second notice matches on all three, so it
    // updates the row to its own account set instead of adding another.
    Notice("@A[张三]固定资产<一号公司");
    Notice("@A[张三]固定资产<二号公司");  // the same user, another account set
    form_->ApplyNotices();
    EXPECT_THAT(GridRows(users), ElementsAre("9:30:00|A|张三|固定资产|二号公司"));

    Notice("@B[李四]工资<一号公司");
    // "#" takes the matching row away, here in the same batch that adds another user.
    Notice("#A[张三]固定资产<二号公司");
    form_->ApplyNotices();
    EXPECT_THAT(GridRows(users), ElementsAre("9:30:00|B|李四|工资|一号公司"));

    // A user who leaves without having been listed is listed as by "@"; the last one leaving
    // leaves the blank row.
    Notice("#C[王五]工资<二号公司");
    Notice("#B[李四]工资<一号公司");
    form_->ApplyNotices();
    EXPECT_THAT(GridRows(users), ElementsAre("9:30:00|C|王五|工资|二号公司"));
    // The first "#" for this user added a row because there was none; this one finds that row and
    // removes it.
    Notice("#C[王五]工资<二号公司");
    form_->ApplyNotices();
    EXPECT_THAT(GridRows(users), ElementsAre("||||"));
}

TEST_F(ServerWindowNoticesTest, TheOperationsGridKeepsTheLatest999Rows) {
    auto& operations = *form_->THStringGridCZJL;
    // One notice more than the grid keeps: the row of operation 1 is dropped, leaving 2 to 1000.
    for (int i = 1; i <= 1000; ++i) Notice("*A[张三]操作" + std::to_string(i));
    form_->ApplyNotices();
    ASSERT_EQ(operations.RowCount() - 1, 999);
    EXPECT_EQ(GridRows(operations).front(), "9:30:00|A|张三|操作2|开始");
    EXPECT_EQ(GridRows(operations).back(), "9:30:00|A|张三|操作1000|开始");
    // The current row is the last one, so the newest operation is the selected one.
    EXPECT_EQ(operations.Row(), 999);
}

TEST_F(ServerWindowNoticesTest, NoticesFromThreeClientsReachTheGridsThroughTheMainThread) {
    // The log table from which "+" notices get their operation text, looked up by station and
    // number. The doubled quote in the second row stores a single one, which the expected row must
    // show.
    Sql("zw0001",
        "create table GL_CZRZ (station char(30) not null, no int not null, "
        "cznr varchar(60) null)\n"
        "insert into GL_CZRZ values ('PC1', 1, '凭证录入')\n"
        "insert into GL_CZRZ values ('PC2', 1, '月末''结账')\n"
        "insert into GL_CZRZ values ('PC3', 2, '折旧计提')");
    multitier::TRemoteDataModuleRegistry registry;
    registry.RegisterRemoteDataModule(NoticeProgId,
                                      [] { return std::make_unique<TNoticeModule>(); });
    multitier::TSocketServer listener(registry);
    listener.Open();

    std::vector<std::thread> clients;
    std::atomic<int> failures = 0;
    for (int i = 1; i <= 3; ++i) {
        // The number is captured by value because the loop changes it while threads run. The rest
        // is captured by reference, which holds because the threads are joined before those
        // variables go away.
        clients.emplace_back([&, i] {
            // An exception leaving a thread function would end the whole test program, so it is
            // turned into a test failure here.
            try {
                multitier::TSocketConnection connection;
                connection.SetAddress("127.0.0.1");
                connection.SetPort(listener.Port());
                connection.SetServerName(NoticeProgId);
                connection.Open();
                auto& server = connection.AppServer();
                server.CallMethod("NewLogin", {"", "zw0001", "", ""});
                server.CallMethod("CheckOperator", {Zhang.Name, Zhang.Password});
                const std::string station = "PC" + std::to_string(i);
                const std::string who = station + "[" + Zhang.Name + "]";
                server.AS_DataRequest("ProviderTreeSelect",
                                      "@" + who + "系统" + std::to_string(i) + "<账套");
                server.AS_DataRequest("ProviderTreeSelect", "*" + who + "开始的操作");
                // Ends an operation by its log number: PC3 asks for row 2, the others for row 1.
                server.AS_DataRequest("ProviderTreeSelect", "+" + who + (i == 3 ? "2" : "1"));
                if (i == 2) server.AS_DataRequest("ProviderTreeSelect", "+" + who + "9");
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                ++failures;
            }
        });
    }
    // Join before the ASSERT below: returning from the test with unjoined threads would terminate
    // the program.
    for (auto& client : clients) client.join();
    ASSERT_EQ(failures, 0);
    // Nothing reaches the grids until the main thread takes the notices.
    EXPECT_THAT(GridRows(*form_->THStringGridUsers), ElementsAre("||||"));
    form_->ApplyNotices();

    const std::string op = Zhang.Name;
    // The three clients post in no fixed order, so the rows are compared without regard to it.
    EXPECT_THAT(GridRows(*form_->THStringGridUsers),
                UnorderedElementsAre("9:30:00|PC1|" + op + "|系统1|账套",
                                     "9:30:00|PC2|" + op + "|系统2|账套",
                                     "9:30:00|PC3|" + op + "|系统3|账套"));
    const auto operations = GridRows(*form_->THStringGridCZJL);
    EXPECT_EQ(
        std::count(operations.begin(), operations.end(), "9:30:00|PC1|" + op + "|开始的操作|开始"),
        1);
    EXPECT_THAT(operations,
                ::testing::IsSupersetOf({
                    "9:30:00|PC1|" + op + "|凭证录入|结束", "9:30:00|PC2|" + op + "|月末'结账|结束",
                    "9:30:00|PC3|" + op + "|折旧计提|结束",
                    "9:30:00|PC2|" + op + "||结束",  // no log row 9
                }));
    // Three started operations, three ended ones and the end without a log row make 7.
    EXPECT_EQ(operations.size(), 7u);
    listener.Close();
}

TEST_F(ServerWindowNoticesTest, TheConnectionCountStaysRightWhileFiftyClientsComeAndGo) {
    multitier::TRemoteDataModuleRegistry registry;
    RegisterServerModules(registry);
    multitier::TSocketServer listener(registry);
    // As the program wires it.
    constexpr int Clients = 50;
    // Runs while clients come and go and uses the window, which therefore has to outlive the
    // listener; the listener is local to the test and the window lasts until TearDown.
    listener.OnConnectionCountChanged = [this](int count) { form_->SetConnectionCount(count); };
    listener.SetMaxConnectionsPerPeer(Clients);  // all of them come from the loopback
    listener.Open();
    // The first latch counts the 50 clients and the main thread, so the total is read once all are
    // connected; the second keeps them connected until it has been read.
    std::latch connected(Clients + 1), leave(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < Clients; ++i) {
        threads.emplace_back([&, i] {
            multitier::TSocketConnection connection;
            connection.SetAddress("127.0.0.1");
            connection.SetPort(listener.Port());
            connection.SetServerName(i % 2 ? FAQueryProgId : RMGZServer5ProgId);
            connection.Open();
            connected.arrive_and_wait();
            leave.wait();
            connection.Close();
        });
    }
    connected.arrive_and_wait();
    // Read without waiting, so a client whose Open has returned must already be counted.
    EXPECT_EQ(form_->ConnectionCount(), Clients);
    leave.count_down();
    for (auto& thread : threads) thread.join();
    // The server may notice a closed connection after the client's Close has returned, so the
    // count is polled for up to 20 seconds. The steady clock is not touched by the fixed test
    // time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (form_->ConnectionCount() != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(form_->ConnectionCount(), 0);
    listener.Close();
}

TEST_F(ServerWindowNoticesTest, TheFundsModuleFeedsTheWindowsGridsAndTheWindowIsGrabbed) {
    Sql("zw0001",
        "create table GL_CZRZ (station char(30) not null, no int not null, "
        "cznr varchar(60) null)\n"
        "insert into GL_CZRZ values ('ZJ-PC', 4, '资金记账')");
    multitier::TRemoteDataModuleRegistry registry;
    RegisterServerModules(registry);
    multitier::TSocketServer listener(registry);
    listener.Open();
    {
        // The inner block ends this connection before the listener is closed.
        multitier::TSocketConnection connection;
        connection.SetAddress("127.0.0.1");
        connection.SetPort(listener.Port());
        connection.SetServerName(ServerZJProgId);
        connection.Open();
        auto& server = connection.AppServer();
        server.CallMethod("NewLogin", {"", "zw0001", "", ""});
        ASSERT_TRUE(server.CallMethod("CheckOperator", {Zhang.Name, Zhang.Password}).AsBoolean());
        const std::string who = std::string("ZJ-PC[") + Zhang.Name + "]";
        for (const std::string& notice :
             {"@" + who + "资金管理<一号公司", "*" + who + "资金记账", "+" + who + "4"})
            EXPECT_TRUE(server.AS_DataRequest("ProviderTreeSelect", notice).IsNull());
    }
    listener.Close();
    form_->ApplyNotices();
    const std::string op = Zhang.Name;
    EXPECT_THAT(GridRows(*form_->THStringGridUsers),
                ElementsAre("9:30:00|ZJ-PC|" + op + "|资金管理|一号公司"));
    // The "+" notice carried just the number 4; its row shows the text of that log row, the same
    // as the started operation's.
    EXPECT_THAT(GridRows(*form_->THStringGridCZJL),
                ElementsAre("9:30:00|ZJ-PC|" + op + "|资金记账|开始",
                            "9:30:00|ZJ-PC|" + op + "|资金记账|结束"));
    form_->Show();
    const testsupport::Picture picture =
        testsupport::GrabPicture(*form_, "formservermain-funds.png");
    // A minimum of drawn pixels tells a grid with text from a blank one.
    EXPECT_GT(testsupport::GrabPicture(*form_->THStringGridCZJL).InkedPixels(), 100);
    EXPECT_EQ(picture.Width, form_->Width());
}

TEST_F(ServerWindowNoticesTest, AWindowWithListedUsersAndOperationsCanBeGrabbed) {
    Notice("@PC-01[张三]固定资产<一号公司");
    Notice("@PC-02[李四]工资<二号公司");
    Notice("*PC-01[张三]计提本月折旧");
    // Posted without a provider, so no log lookup replaces the "1"; the operation text is put in
    // by hand.
    TServerNotice ended = ParseServerNotice("+PC-01[张三]1");
    ended.Operation = "计提本月折旧";  // as the operation log gives it
    ServerNotices().Post(ended);
    form_->ApplyNotices();
    form_->SetListenPlace("127.0.0.1", 211);
    form_->SetState("正在等候客户端连接");
    form_->SetConnectionCount(2);
    TLoginGuardSettings settings;
    settings.FirstDelay = settings.MaxDelay = std::chrono::milliseconds(1);
    // One refused check is enough to lock the operator, and the delays of 1 ms keep the test from
    // waiting.
    settings.LockFailures = 1;
    OperatorLoginGuard().SetSettings(settings);
    OperatorLoginGuard().Check("10.0.0.5", "zw0001\n王五", [] { return false; });
    // Ticked by hand after the refused check, so that what the timer refreshes is current in the
    // picture.
    form_->TimerCount->Tick();
    form_->Show();
    const testsupport::Picture picture = testsupport::GrabPicture(*form_, "formservermain.png");
    // The guard is shared by the whole program, so its default settings are put back for the tests
    // that follow.
    OperatorLoginGuard().SetSettings({});
    EXPECT_EQ(picture.Width, form_->Width());
    EXPECT_EQ(picture.Height, form_->Height());
    for (vcl::TLabel* label : {form_->LabelState, form_->LabelUsers, form_->LabelLocks})
        EXPECT_GT(testsupport::GrabPicture(*label).InkedPixels(), 30)
            << label->Name() << ": its Chinese text is drawn";
}

}  // namespace
}  // namespace acctserver::testing
