/*
 * Drives both application server modules through real connections on the loopback address and
 * compares what the client is told with what the database and the log hold afterwards. A test
 * connects to a module by its program id, picks a database with NewLogin, admits an operator with
 * CheckOperator and only then sends data requests. Sql and Rows reach the database beside that
 * connection, so they can prepare a state or check a result independently of the module under
 * test. The log lines and the operator login guard are shared with the server, so tests lock the
 * first and configure the second before they connect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "acctserver/faquery.h"
#include "acctserver/loginguard.h"
#include "acctserver/rmgzserver5.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"
#include "platform/multitier/message.h"
#include "platform/multitier/socket.h"
#include "serverfixture.h"

namespace acctserver::testing {
namespace {

using data::Variant;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using LoopbackTest = LoopbackFixture;

TEST_F(LoopbackTest, AClientDataSetLoadedFromASelectProviderIsEditedAndAppliedBack) {
    auto connection = Connect(FAQueryProgId);
    auto& server = connection->AppServer();
    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "TavoSys", "", ""}).AsBoolean());
    std::vector<data::Variant> none;
    // The list of sets is open after the login to TavoSys alone, with no operator checked yet.
    EXPECT_EQ(data::VariantToPacket(server.CallMethod("GetAccountSets", none)).Rows.size(), 2u);

    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
    data::TClientDataSet cds;
    cds.SetRemoteServer(connection.get());
    cds.SetProviderName("ProviderStaticDosk");
    // Choosing a set is not enough to read from it. The refusal made in the server has to arrive
    // here as an ERemoteError, and ADD_FAILURE is reached only if the request was answered.
    try {
        cds.DataRequest("select * from FA_LB");
        ADD_FAILURE() << "answered before an operator logged in";
    } catch (const multitier::ERemoteError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("refused before login"));
    }
    // One wrong guess neither admits the operator nor keeps the right password from working
    // straight afterwards.
    EXPECT_FALSE(server.CallMethod("CheckOperator", {Zhang.Name, "guess"}).AsBoolean());
    ASSERT_TRUE(server.CallMethod("CheckOperator", {Zhang.Name, Zhang.Password}).AsBoolean());

    // The order by fixes which row each step below meets: First stands on 01, and Next moves to
    // the row that is deleted.
    cds.SetData(cds.DataRequest("select * from FA_LB order by lbdm"));
    ASSERT_EQ(cds.RecordCount(), 2);
    cds.First();
    cds.Edit();
    cds.FieldByName("lbmc").SetAsString("房屋及建筑物");
    cds.Post();
    cds.Next();
    cds.Delete();
    cds.Append();
    cds.FieldByName("lbdm").SetAsString("03");
    // The apostrophe has to reach the table as data, so it must not end a string in the statement
    // that carries the insert.
    cds.FieldByName("lbmc").SetAsString("运输'工具");
    // A raw currency value counts ten-thousandths, so 123456 is stored as 12.3456, the amount
    // expected in row 03 below.
    cds.FieldByName("je").SetAsCurrency(base::Currency::FromRaw(123456));
    cds.Post();
    // An argument of 0 tolerates no failed row, and the result is the number of errors. One call
    // carries the update, the delete and the insert, and the change log must be empty once they
    // are accepted.
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(cds.ChangeCount(), 0);

    EXPECT_THAT(Rows("zw0001", "select lbdm, lbmc, je from FA_LB order by lbdm"),
                ElementsAre("01|房屋及建筑物|100", "03|运输'工具|12.3456"));

    // A row that changed in the database meanwhile is not overwritten.
    cds.SetData(cds.DataRequest("select * from FA_LB where lbdm = '01'"));
    // This changes je behind the client, whose copy was loaded just before. The client then edits
    // only lbmc, so the refusal shows that a row is also compared on columns the client did not
    // touch.
    Sql("zw0001", "update FA_LB set je = 1 where lbdm = '01'");
    cds.Edit();
    cds.FieldByName("lbmc").SetAsString("changed");
    cds.Post();
    int refused = 0;
    // The handler has to be in place before ApplyUpdates, which calls it for the refused row.
    // raCancel gives up the client's change.
    cds.OnReconcileError = [&](data::TClientDataSet*, data::EReconcileError&, data::TUpdateKind,
                               data::TReconcileAction& action) {
        ++refused;
        action = data::raCancel;
    };
    // With -1 there is no limit on errors, so the conflict is counted and returned instead of
    // ending the run early.
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(refused, 1);
    EXPECT_THAT(Rows("zw0001", "select lbmc from FA_LB where lbdm = '01'"),
                ElementsAre("房屋及建筑物"));
}

TEST_F(LoopbackTest, RefusalsAreLoggedWithoutThePassword) {
    auto connection = Connect(RMGZServer5ProgId);
    auto& server = connection->AppServer();
    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0002", "", ""}).AsBoolean());
    EXPECT_FALSE(server.CallMethod("CheckOperator", {Wang.Name, "not-this-one"}).AsBoolean());
    // The second refusal: this operator check failed, so the connection still may not read.
    EXPECT_THROW(server.AS_DataRequest("ProviderStaticGart", "select * from GL_CZY"),
                 multitier::ERemoteError);

    // Server threads append to log_, so the lock is held for as long as the lines are read.
    std::lock_guard lock(logLock_);
    ASSERT_GE(log_.size(), 2u);
    // Looking for the name as well keeps the test from passing on a log that simply left the
    // refusal out.
    bool operatorLine = false;
    for (const std::string& line : log_) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr("not-this-one")));
        operatorLine = operatorLine || line.find("Wang") != std::string::npos;
    }
    EXPECT_TRUE(operatorLine);
}

// The server and database a logged-in operator is told of carry no login and no password:
// the server's own login never crosses the wire.
TEST_F(LoopbackTest, TheServerAndDatabaseAnswersCarryNoLoginOrPassword) {
    auto payroll = Connect(RMGZServer5ProgId);
    auto& gz = payroll->AppServer();
    ASSERT_TRUE(gz.CallMethod("NewLogin", {"", "zw0002", "", ""}).AsBoolean());
    ASSERT_TRUE(gz.CallMethod("CheckOperator", {Wang.Name, Wang.Password}).AsBoolean());
    const std::string name = gz.CallMethod("GetServerName").AsString();
    // The answer has four places parted by slashes: server, database, login and password. The last
    // two are empty, hence the two slashes at the end.
    EXPECT_EQ(name, ServerSettings().ConfiguredServerName + "/zw0002//");
    EXPECT_THAT(name, ::testing::Not(HasSubstr(SaPassword)));

    auto assets = Connect(FAQueryProgId);
    auto& fa = assets->AppServer();
    ASSERT_TRUE(fa.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
    ASSERT_TRUE(fa.CallMethod("CheckOperator", {Zhang.Name, Zhang.Password}).AsBoolean());
    // The call writes its answers back into this vector, so it needs its three places beforehand:
    // the server name, then the two that must stay empty.
    std::vector<Variant> info(3);
    ASSERT_TRUE(fa.CallMethod("getdatainfo", info).AsBoolean());
    EXPECT_EQ(info[0].AsString(), ServerSettings().ConfiguredServerName);
    EXPECT_EQ(info[1].AsString(), "");
    EXPECT_EQ(info[2].AsString(), "");
}

TEST_F(LoopbackTest, GuessingLocksTheNameAndLoggedNamesAreCut) {
    TLoginGuardSettings settings;
    // The waits between tries are cut to milliseconds so that the failures below do not slow the
    // test.
    settings.FirstDelay = std::chrono::milliseconds(10);
    settings.MaxDelay = std::chrono::milliseconds(40);
    settings.LockFailures = 3;
    settings.LockTime = std::chrono::minutes(1);
    OperatorLoginGuard().SetSettings(settings);
    auto connection = Connect(RMGZServer5ProgId);
    auto& server = connection->AppServer();
    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0002", "", ""}).AsBoolean());
    // Three failures reach LockFailures, so the right password that follows is refused too. Zhang,
    // from the same address, still gets in: the lock holds for the name, not for everyone at that
    // address.
    for (const char* guess : {"a", "b", "c"})
        EXPECT_FALSE(server.CallMethod("CheckOperator", {Wang.Name, guess}).AsBoolean());
    EXPECT_FALSE(server.CallMethod("CheckOperator", {Wang.Name, Wang.Password}).AsBoolean());
    EXPECT_TRUE(server.CallMethod("CheckOperator", {Zhang.Name, Zhang.Password}).AsBoolean());

    std::string chinese;
    for (int i = 0; i < 100; ++i) chinese += "张";
    // Each name is paired with the form it must have in the log: at most 64 bytes counted in GBK,
    // with control characters replaced by question marks so that a name cannot start a log line of
    // its own. For the Chinese name 32 characters of two GBK bytes make 64, though they take 96
    // bytes in UTF-8.
    struct Case {
        std::string name;
        std::string logged;
    } cases[] = {
        {std::string(16 << 20, 'x'), std::string(64, 'x')},
        {chinese, chinese.substr(0, 32 * std::string("张").size())},  // 64 bytes in GBK
        {"a\nb\x7f", "a?b?"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(server.CallMethod("CheckOperator", {c.name, "guess"}).AsBoolean());

    std::lock_guard lock(logLock_);
    EXPECT_THAT(log_, ::testing::Contains(HasSubstr(
                          "operator login refused: 'Wang' on zw0002; the name is locked for "
                          "127.0.0.1 for 60 s after repeated failures")));
    for (const Case& c : cases)
        EXPECT_THAT(log_, ::testing::Contains(
                              HasSubstr("operator login refused: '" + c.logged + "' on zw0002")));
    // The bound covers the 16 MiB name as well: the size of a log line must not follow what a
    // client sends.
    for (const std::string& line : log_) EXPECT_LT(line.size(), 400u);
}

// The failures of a name count by the database the server opens and the name as it compares
// names, whatever spelling a guesser sends, and the wrong old passwords of a password change
// count as failed logins do. The guard's lock numbers are its defaults; only the waits between
// tries are shortened. The client learns how many minutes the lock has left.
TEST_F(LoopbackTest, SpellingsOfASetAndANameAndPasswordChangesCountTowardOneLock) {
    TLoginGuardSettings settings;
    settings.FirstDelay = settings.MaxDelay = std::chrono::milliseconds(1);
    OperatorLoginGuard().SetSettings(settings);
    auto connection = Connect(RMGZServer5ProgId);
    auto& server = connection->AppServer();
    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0002", "", ""}).AsBoolean());
    ASSERT_TRUE(server.CallMethod("CheckOperator", {Wang.Name, Wang.Password}).AsBoolean());
    // These are failures one and two. The guesses in the loop below are the third, fourth and
    // fifth.
    for (const char* old : {"old-1", "old-2"})
        EXPECT_FALSE(
            server.CallMethod("ChangeOperatorPassword", {Wang.Name, old, "new"}).AsBoolean());
    // Each entry varies the database and the name by blanks or letter case, and all of them must
    // count as the same pair.
    struct Spelling {
        const char* database;
        std::string name;
    } spellings[] = {
        {" zw0002", Wang.Name},
        {"ZW0002", base::UpperCase(Wang.Name)},
        {"zw0002\t", std::string(" ") + Wang.Name + " "},
    };
    for (const Spelling& s : spellings) {
        ASSERT_TRUE(server.CallMethod("NewLogin", {"", s.database, "", ""}).AsBoolean())
            << s.database;
        // Asked before each guess, so it sees two, three and then four failures, none of which
        // locks yet.
        EXPECT_EQ(server.CallMethod("OperatorLockMinutes", {Wang.Name}).AsInteger(), 0);
        EXPECT_FALSE(server.CallMethod("CheckOperator", {s.name, "guess"}).AsBoolean()) << s.name;
    }
    EXPECT_FALSE(server.CallMethod("CheckOperator", {Wang.Name, Wang.Password}).AsBoolean())
        << "five failures lock the name";
    EXPECT_EQ(server.CallMethod("OperatorLockMinutes", {Wang.Name}).AsInteger(), 15);
    // Logging in to the set again must not clear the lock.
    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0002", "", ""}).AsBoolean());
    EXPECT_EQ(server.CallMethod("OperatorLockMinutes", {Wang.Name}).AsInteger(), 15);
    EXPECT_TRUE(server.CallMethod("CheckOperator", {Zhang.Name, Zhang.Password}).AsBoolean());
    // A single entry shows that the spellings were not counted apart. Its key is the database, a
    // line break and the name in lower case. The count of one needs a guard that holds no lock
    // from elsewhere.
    const auto locks = OperatorLoginGuard().Locks();
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].Peer, "127.0.0.1");
    EXPECT_EQ(locks[0].Name, std::string("zw0002\n") + base::LowerCase(Wang.Name));
}

// A request is stopped when it runs past the listener's time limit, and when its client has
// gone; both a loop of statements and one long select stop.
TEST_F(LoopbackTest, ALongRequestIsCancelledAtTheTimeLimitAndWhenItsClientHasGone) {
    // N gets 300 rows, so the four-way join below has 300 to the fourth, or 8.1 billion,
    // combinations to count.
    Sql("zw0001",
        "create table N (i int not null)\n"
        "declare @i int select @i = 0\n"
        "while @i < 300 begin insert into N values (@i) select @i = @i + 1 end");
    // The logins run under the same limit. It gives the one operator check here room to hash
    // on a busy machine (no other check waits for a slot), and it is still far shorter than
    // the requests, each of which would run for minutes.
    const std::chrono::seconds limit{10};
    // The limit is changed while the listener is closed, so every connection of this part is made
    // under it.
    listener_->Close();
    listener_->SetRequestTimeLimit(limit);
    listener_->Open();
    const char* const requests[] = {
        "declare @i int select @i = 0 while @i < 1000000000 select @i = @i + 1 select @i",
        "select count(*) from N a, N b, N c, N d",
    };
    // Runs in two threads at once, so it opens its own connection and sets its own trace, which
    // covers only the thread it is made in.
    const auto cancelledAtTheLimit = [this, limit](const char* sql) {
        SCOPED_TRACE(sql);
        auto connection = Connect(FAQueryProgId);
        auto& server = connection->AppServer();
        ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
        ASSERT_TRUE(server.CallMethod("CheckOperator", {Zhang.Name, Zhang.Password}).AsBoolean());
        try {
            server.AS_DataRequest("ProviderSelect", data::Variant(sql));
            ADD_FAILURE() << "the request ran to its end";
        } catch (const multitier::ERemoteError& e) {
            EXPECT_EQ(e.Message(),
                      "请求运行超过 " + std::to_string(limit.count()) + " 秒，已被取消");
        }
        // Only the request is cancelled: the same connection must still answer the next one.
        EXPECT_THAT(AnswerRows(server.AS_DataRequest("ProviderSelect",
                                                     data::Variant("select count(*) from N"))),
                    ElementsAre("300"));
    };
    // Both at once, so that the test waits out the limit once.
    std::vector<std::thread> clients;
    for (const char* sql : requests)
        clients.emplace_back([&cancelledAtTheLimit, sql] {
            // An exception that left the thread function would end the whole test program, so it
            // is turned into a failure here.
            try {
                cancelledAtTheLimit(sql);
            } catch (const std::exception& e) {
                ADD_FAILURE() << sql << ": " << e.what();
            }
        });
    for (std::thread& client : clients) client.join();

    // With ten minutes allowed, a request that stops within the 20 seconds below can only have
    // stopped because its client left.
    listener_->Close();
    listener_->SetRequestTimeLimit(std::chrono::minutes(10));
    listener_->Open();
    using multitier::EncodeMessage;
    using multitier::EncodePayload;
    using multitier::Message;
    using multitier::MessageKind;
    for (const char* sql : requests) {
        SCOPED_TRACE(sql);
        // A bare socket lets the test send a request and leave without waiting for the answer.
        multitier::TSocket raw = multitier::TSocket::Connect("127.0.0.1", listener_->Port());
        // Sends one message and waits for one answer. No answer, or one of another kind than
        // Result, counts as failure.
        auto ask = [&](MessageKind kind, std::uint32_t id, const std::string& payload) {
            raw.WriteAll(EncodeMessage(Message{kind, id, payload}));
            auto answer = multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize);
            return answer && answer->Kind == MessageKind::Result;
        };
        ASSERT_TRUE(
            ask(MessageKind::Open, 1, EncodePayload(multitier::OpenRequest{FAQueryProgId})));
        ASSERT_TRUE(ask(MessageKind::Call, 2,
                        EncodePayload(multitier::CallRequest{"NewLogin", {"", "zw0001", "", ""}})));
        ASSERT_TRUE(ask(
            MessageKind::Call, 3,
            EncodePayload(multitier::CallRequest{"CheckOperator", {Zhang.Name, Zhang.Password}})));
        raw.WriteAll(EncodeMessage(
            Message{MessageKind::DataRequest, 4,
                    EncodePayload(multitier::DataRequestRequest{"ProviderSelect", Variant(sql)})}));
        // Gives the request time to start, so that the close meets a running statement.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        raw.Close();
        // The instance is freed once its request has stopped.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (listener_->ConnectionCount() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(listener_->ConnectionCount(), 0);
    }
}

}  // namespace
}  // namespace acctserver::testing
