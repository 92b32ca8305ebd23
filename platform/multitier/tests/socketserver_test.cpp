#include "platform/multitier/socketserver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/data/clientdataset.h"
#include "platform/multitier/packetresultreader.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/tests/fakemodule.h"

namespace {

using data::Variant;
using multitier::ERemoteError;
using multitier::Message;
using multitier::MessageKind;
using multitier::TSocket;
using multitier::TSocketConnection;
using multitier_test::Eventually;
using multitier_test::LiveModules;
using multitier_test::TFakeModule;

class SocketServerTest : public ::testing::Test {
protected:
    SocketServerTest() : server(registry) {
        registry.RegisterRemoteDataModule("Test.Fake",
                                          [] { return std::make_unique<TFakeModule>(); });
        registry.RegisterRemoteDataModule("Test.Guarded",
                                          [] { return std::make_unique<TFakeModule>(true); });
        server.OnLog = [this](const std::string& line) {
            std::lock_guard guard(logLock);
            log.push_back(line);
        };
        server.Open();
    }
    ~SocketServerTest() override {
        server.Close();
        EXPECT_EQ(LiveModules, 0);
    }

    std::unique_ptr<TSocketConnection> Connect(const std::string& progId = "Test.Fake") {
        auto c = std::make_unique<TSocketConnection>();
        c->SetAddress("127.0.0.1");
        c->SetPort(server.Port());
        c->SetServerName(progId);
        c->Open();
        return c;
    }

    std::vector<std::string> Log() {
        std::lock_guard guard(logLock);
        return log;
    }

    multitier::TRemoteDataModuleRegistry registry;
    multitier::TSocketServer server;
    std::mutex logLock;
    std::vector<std::string> log;
};

TEST_F(SocketServerTest, AClientDataSetLoadsFiltersEditsAndAppliesOverTcp) {
    auto connection = Connect();
    data::TClientDataSet cds;
    cds.SetRemoteServer(connection.get());
    cds.SetProviderName("ProviderSelect");
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 4);
    EXPECT_EQ(cds.FieldByName("NAME").Size(), 20);

    cds.SetFilter("AMOUNT > 100");
    cds.SetFiltered(true);
    EXPECT_EQ(cds.RecordCount(), 2);
    cds.First();
    EXPECT_EQ(cds.FieldByName("NAME").AsString(), "desk");
    cds.Edit();
    cds.FieldByName("NAME").SetAsString("writing desk");
    cds.Post();
    cds.SetFiltered(false);
    cds.Append();
    cds.FieldByName("ID").SetAsInteger(5);
    cds.FieldByName("NAME").SetAsString("中文名称");
    cds.FieldByName("AMOUNT").SetAsFloat(1.5);
    cds.Post();

    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(cds.ChangeCount(), 0);
    auto& server = connection->AppServer();
    EXPECT_EQ(server.AS_DataRequest("ProviderSelect", Variant("name 1")), Variant("writing desk"));
    EXPECT_EQ(server.AS_DataRequest("ProviderSelect", Variant("name 5")), Variant("中文名称"));

    data::TClientDataSet again;
    again.SetRemoteServer(connection.get());
    again.SetProviderName("ProviderSelect");
    again.SetPacketRecords(2);  // fetched on demand, two rows at a time
    again.Open();
    again.Last();
    EXPECT_EQ(again.RecordCount(), 5);
    EXPECT_EQ(again.FieldByName("NAME").AsString(), "中文名称");
}

TEST_F(SocketServerTest, AClientDataSetShowsTheServersErrorAndStaysClosed) {
    auto connection = Connect();
    data::TClientDataSet cds;
    cds.SetRemoteServer(connection.get());
    cds.SetProviderName("Providerselect");
    try {
        cds.Open();
        ADD_FAILURE() << "opened";
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Provider not exported: Providerselect");
    }
    EXPECT_FALSE(cds.Active());
    cds.SetProviderName("ProviderSelect");
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 4);
}

TEST_F(SocketServerTest, AConflictReachesTheReconcileEvent) {
    auto connection = Connect();
    data::TClientDataSet cds;
    cds.SetRemoteServer(connection.get());
    cds.SetProviderName("ProviderSelect");
    cds.Open();
    connection->AppServer().AS_DataRequest("ProviderSelect", Variant("touch 2"));

    cds.SetRecNo(2);
    cds.Edit();
    cds.FieldByName("AMOUNT").SetAsFloat(50);
    cds.Post();
    std::string message;
    Variant current;
    cds.OnReconcileError = [&](data::TClientDataSet* conflict, data::EReconcileError& error,
                               data::TUpdateKind kind, data::TReconcileAction& action) {
        message = error.Message();
        EXPECT_EQ(kind, data::ukModify);
        current = conflict->FieldByName("NAME").CurValue();
        action = data::raCancel;
    };
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(message, "Record changed by another user");
    EXPECT_EQ(current, Variant("changed elsewhere"));
    EXPECT_EQ(cds.FieldByName("AMOUNT").AsFloat(), 45);  // cancelled back to what was read
}

TEST_F(SocketServerTest, MethodsProvidersAndErrorsOverTcp) {
    auto connection = Connect();
    auto& server = connection->AppServer();
    EXPECT_EQ(server.CallMethod("GetServerName"), Variant("SERVER//reader/secret"));
    EXPECT_EQ(server.CallMethod("NewLogin", {"", "zw0001", "", ""}), Variant(true));
    EXPECT_EQ(server.CallMethod("NewLogin", {"", "missing", "", ""}), Variant(false));
    std::vector<Variant> info{Variant(""), Variant(""), Variant("")};
    EXPECT_EQ(server.CallMethod("getdatainfo", info), Variant(true));
    EXPECT_EQ(info,
              (std::vector<Variant>{Variant("SERVER"), Variant("reader"), Variant("secret")}));

    EXPECT_EQ(server.AS_GetProviderNames(),
              (std::vector<std::string>{"ProviderAccountSets", "ProviderSelect"}));
    Variant ownerData;
    data::TParams params = server.AS_GetParams("ProviderSelect", ownerData);
    params.ParamByName("X").SetAsInteger(-8);
    server.AS_Execute("ProviderSelect", "double", params, ownerData);
    EXPECT_EQ(params.ParamByName("Result").AsInteger(), -16);

    struct Case {
        std::function<void()> request;
        const char* message;
        const char* className;
        int errorCode;
    } cases[] = {
        {[&] { server.CallMethod("Fail"); }, "Disk full", "EInOutError", 28},
        {[&] { server.AS_DataRequest("providerSelect", Variant("x")); },
         "Provider not exported: providerSelect", "EProviderError", 0},
        {[&] { server.CallMethod("Nope"); }, "Method not supported: Nope", "EProviderError", 0},
        {[&] { server.AS_Execute("ProviderSelect", "triple", params, ownerData); },
         "Unknown command triple", "EDatabaseError", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.request();
            ADD_FAILURE() << "no error";
        } catch (const base::EDatabaseError& e) {
            auto* remote = dynamic_cast<const ERemoteError*>(&e);
            ASSERT_NE(remote, nullptr);
            EXPECT_EQ(remote->Message(), c.message);
            EXPECT_EQ(remote->ClassName(), c.className);
            EXPECT_EQ(remote->ErrorCode(), c.errorCode);
        }
        // The instance goes on after an error.
        EXPECT_TRUE(connection->Connected());
        EXPECT_EQ(server.CallMethod("Add", {40, 2}), Variant(int64_t{42}));
    }
}

// With messages of 1 KiB, pieces of 1017 bytes: answers and requests larger than a message
// cross in parts, either way, and arrive whole.
TEST_F(SocketServerTest, RequestsAndAnswersLargerThanAMessageCrossInPartsAndArriveWhole) {
    constexpr std::uint32_t Limit = 1024;
    server.Close();
    server.SetMaxMessageSize(Limit);
    server.SetMaxReassembledSize(64 * 1024);
    server.Open();
    auto connection = std::make_unique<TSocketConnection>();
    connection->SetAddress("127.0.0.1");
    connection->SetPort(server.Port());
    connection->SetServerName("Test.Fake");
    connection->SetMaxMessageSize(Limit);
    auto& remote = connection->AppServer();
    // The answer's payload is the value's tag, its length and the letters.
    const std::size_t piece = Limit - multitier::BodyHeaderSize;
    for (std::size_t letters : {piece - 5, piece - 4, 2 * piece - 5, 2 * piece - 4, 50'000ul}) {
        SCOPED_TRACE(letters);
        const std::string answer =
            remote.AS_DataRequest("ProviderSelect", Variant("repeat " + std::to_string(letters)))
                .AsString();
        EXPECT_EQ(answer, std::string(letters, 'x'));
        EXPECT_EQ(remote.CallMethod("Add", {1, 2}), Variant(int64_t{3}));
    }
    std::string text;
    for (int i = 0; text.size() < 20'000; ++i) text += std::to_string(i) + ",";
    EXPECT_EQ(remote.AS_DataRequest("ProviderSelect", Variant(text)), Variant("echo:" + text));

    // A client data set's rows go in parts as a delta and come back in parts as a packet.
    data::TClientDataSet cds;
    cds.SetRemoteServer(connection.get());
    cds.SetProviderName("ProviderSelect");
    cds.Open();
    for (int id = 5; id < 1005; ++id) {
        cds.Append();
        cds.FieldByName("ID").SetAsInteger(id);
        cds.FieldByName("NAME").SetAsString("卡片" + std::to_string(id));
        cds.FieldByName("AMOUNT").SetAsFloat(id * 0.5);
        cds.Post();
    }
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    data::TClientDataSet again;
    again.SetRemoteServer(connection.get());
    again.SetProviderName("ProviderSelect");
    again.Open();
    EXPECT_EQ(again.RecordCount(), 1004);
    again.Last();
    EXPECT_EQ(again.FieldByName("NAME").AsString(), "卡片1004");
    EXPECT_EQ(again.FieldByName("AMOUNT").AsFloat(), 502);
}

// The bytes that `write` sends into one end of a local stream, read at the other end.
std::string BytesSent(const std::function<void(TSocket&)>& write) {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    TSocket reader(fds[1]);
    std::string bytes;
    std::thread reading([&] {
        char c;
        while (reader.ReadExact(&c, 1)) bytes += c;
    });
    {
        TSocket writer(fds[0]);
        try {
            write(writer);
        } catch (...) {
            writer.Close();
            reading.join();
            throw;
        }
    }
    reading.join();
    return bytes;
}

// An answer is encoded as it goes out: its frames are those of the whole payload sent at once,
// in one message when it fits and in parts when it does not, while the sender never holds much
// more than a part of it encoded; a packet that cannot be written fails before a byte is sent.
TEST(WriteAnswer, SendsTheFramesOfTheWholeAndHoldsAboutAPart) {
    constexpr std::uint32_t Limit = 4096;
    struct Case {
        int rows;
        std::uint16_t form;
    };
    for (const Case c :
         {Case{3, data::PacketVersion}, Case{3, data::CountedBlanksPacketVersion},
          Case{2000, data::PacketVersion}, Case{8000, data::CountedBlanksPacketVersion}}) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, form " << c.form);
        multitier::GetRecordsResult result;
        result.Packet.TableName = "FA_KP";
        result.Packet.Fields = {{"kpbh", data::ftFixedChar, 40, 0, 0, false, true},
                                {"yz", data::ftFloat, 0, 0, 0, false, false}};
        for (int i = 0; i < c.rows; ++i) {
            std::string code = "卡片" + std::to_string(i);
            code.resize(40, ' ');
            result.Packet.Rows.push_back(
                {data::usUnmodified, {Variant(code), Variant(i * 1.5)}, {}});
        }
        result.RecordsOut = c.rows;
        const Message head{MessageKind::Result, 9, {}};
        const Message whole{MessageKind::Result, 9, EncodePayload(result, c.form)};
        const std::string expected =
            BytesSent([&](TSocket& socket) { multitier::WriteMessage(socket, whole, Limit); });
        EXPECT_EQ(expected.size() > 2 * Limit, c.rows > 3);

        multitier::TAnswerSent sent;
        const std::string streamed = BytesSent([&](TSocket& socket) {
            sent = multitier::WriteAnswer(
                socket, head, c.form,
                [&](data::PacketWriter& w) { multitier::WritePayload(w, std::move(result)); },
                Limit);
        });
        EXPECT_EQ(streamed, expected);
        EXPECT_EQ(sent.Bytes, whole.Payload.size());
        EXPECT_LE(sent.MostHeld, 2 * Limit);
    }

    multitier::GetRecordsResult broken;
    broken.Packet.Fields = {{"kpbh", data::ftString, 10, 0, 0, false, false}};
    broken.Packet.Rows.assign(1000, {data::usUnmodified, {Variant("0001")}, {}});
    broken.Packet.Rows.back().Values.push_back(Variant(1));
    // Its rows are more than a part: a failure after the first part would break the link.
    EXPECT_THROW(BytesSent([&](TSocket& socket) {
                     multitier::WriteAnswer(
                         socket, Message{MessageKind::Result, 9, {}}, data::PacketVersion,
                         [&](data::PacketWriter& w) { multitier::WritePayload(w, broken); }, Limit);
                 }),
                 data::EDataPacketError);
}

// The reader of an answer in parts takes its pieces as they come and reads the packet from
// them, never joining the payload: the result is the one the whole payload holds. An answer of
// one message keeps its payload.
TEST(ReadMessage, AnAnswerInPartsIsReadAPieceAtATime) {
    constexpr std::uint32_t Limit = 4096;
    for (int rows : {3, 5000}) {
        SCOPED_TRACE(rows);
        multitier::GetRecordsResult result;
        result.Packet.Fields = {{"kpbh", data::ftFixedChar, 30, 0, 0, false, true}};
        for (int i = 0; i < rows; ++i)
            result.Packet.Rows.push_back(
                {data::usUnmodified, {Variant("卡片" + std::to_string(i))}, {}});
        result.RecordsOut = rows;
        result.OwnerData = Variant("owner");
        const std::string bytes = BytesSent([&](TSocket& socket) {
            multitier::WriteMessage(
                socket,
                {MessageKind::Result, 4, EncodePayload(result, data::CountedBlanksPacketVersion)},
                Limit);
        });
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        TSocket in(fds[0]);
        std::thread writing([&, out = TSocket(fds[1])]() mutable { out.WriteAll(bytes); });
        multitier::TPacketResultReader<multitier::GetRecordsResult> reader;
        std::size_t pieces = 0, largest = 0;
        const std::optional<Message> message = multitier::ReadMessage(
            in, Limit, {}, multitier::NoDeadline, multitier::DefaultMaxReassembledSize,
            [&](std::string_view piece) {
                ++pieces;
                largest = std::max(largest, piece.size());
                reader.Feed(piece);
            });
        writing.join();
        ASSERT_TRUE(message);
        if (rows == 3) {
            EXPECT_EQ(pieces, 0u);
            EXPECT_EQ(
                multitier::DecodePayload<multitier::GetRecordsResult>(message->Payload).Packet,
                result.Packet);
            continue;
        }
        EXPECT_TRUE(message->Payload.empty());
        EXPECT_GT(pieces, 2u);
        // Read a piece at a time, the whole still has its maximum, checked at each part.
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        TSocket small(fds[0]);
        std::thread again([&, out = TSocket(fds[1])]() mutable {
            try {
                out.WriteAll(bytes);
            } catch (const multitier::ESocketError&) {
            }
        });
        try {
            multitier::ReadMessage(small, Limit, {}, multitier::NoDeadline, 2 * Limit,
                                   [](std::string_view) {});
            ADD_FAILURE() << "read beyond the maximum of the whole";
        } catch (const multitier::EProtocolError& e) {
            EXPECT_NE(e.Message().find("parts exceed the maximum of 8192 bytes"), std::string::npos)
                << e.Message();
        }
        small.Close();
        again.join();
        EXPECT_LE(largest, Limit - multitier::BodyHeaderSize);
        const multitier::GetRecordsResult back = reader.Take();
        EXPECT_EQ(back.Packet, result.Packet);
        EXPECT_EQ(back.RecordsOut, rows);
        EXPECT_EQ(back.OwnerData, Variant("owner"));
    }
}

// The server sends a data set's rows in parts as it encodes them: however many rows, it holds
// no more than about a message of them encoded at once.
TEST_F(SocketServerTest, TheServerHoldsAboutAMessageOfAnAnswerEncoded) {
    constexpr std::uint32_t Limit = 1024;
    server.Close();
    server.SetMaxMessageSize(Limit);
    server.Open();
    auto connection = Connect();
    connection->Close();
    connection->SetMaxMessageSize(Limit);
    data::TClientDataSet cds;
    cds.SetRemoteServer(connection.get());
    cds.SetProviderName("ProviderSelect");
    cds.Open();
    for (int id = 5; id < 2005; ++id) {
        cds.Append();
        cds.FieldByName("ID").SetAsInteger(id);
        cds.FieldByName("NAME").SetAsString("卡片" + std::to_string(id));
        cds.Post();
    }
    ASSERT_EQ(cds.ApplyUpdates(0), 0);
    data::TClientDataSet again;
    again.SetRemoteServer(connection.get());
    again.SetProviderName("ProviderSelect");
    again.Open();
    EXPECT_EQ(again.RecordCount(), 2004);
    EXPECT_GT(server.MostHeldAnswerBytes(), 0u);
    EXPECT_LE(server.MostHeldAnswerBytes(), 2 * Limit);
}

// An answer larger than the server lets its parts be fails only that request; one the
// server sends and the client's own maximum refuses ends the connection, which the next
// request opens again.
TEST_F(SocketServerTest, AnAnswerBeyondTheMaximumOfItsPartsFailsOnlyThatRequest) {
    server.Close();
    server.SetMaxMessageSize(1024);
    server.SetMaxReassembledSize(8 * 1024);
    server.Open();
    auto connection = Connect();
    connection->Close();
    connection->SetMaxMessageSize(1024);
    connection->SetMaxReassembledSize(4 * 1024);
    auto& remote = connection->AppServer();
    EXPECT_EQ(remote.AS_DataRequest("ProviderSelect", Variant("repeat 3000")).AsString().size(),
              3000u);
    try {
        remote.AS_DataRequest("ProviderSelect", Variant("repeat 9000"));
        ADD_FAILURE() << "no error";
    } catch (const ERemoteError& e) {
        EXPECT_EQ(e.Message().rfind("Message too large", 0), 0u) << e.Message();
    }
    EXPECT_EQ(remote.CallMethod("Add", {1, 2}), Variant(int64_t{3}));
    try {
        remote.AS_DataRequest("ProviderSelect", Variant("repeat 6000"));
        ADD_FAILURE() << "no error";
    } catch (const multitier::EProtocolError& e) {
        EXPECT_NE(e.Message().find("parts exceed the maximum of 4096 bytes"), std::string::npos)
            << e.Message();
    }
    EXPECT_FALSE(connection->Connected());
    EXPECT_EQ(connection->AppServer().CallMethod("Add", {1, 2}), Variant(int64_t{3}));
}

// At the default limits an answer of 100 MB, beyond one message of 64 MiB, arrives whole.
TEST_F(SocketServerTest, AnAnswerBeyondTheDefaultMessageLimitArrivesWhole) {
    auto connection = Connect();
    constexpr std::size_t Letters = 100'000'000;
    const std::string answer =
        connection->AppServer()
            .AS_DataRequest("ProviderSelect", Variant("repeat " + std::to_string(Letters)))
            .AsString();
    ASSERT_EQ(answer.size(), Letters);
    EXPECT_EQ(answer.find_first_not_of('x'), std::string::npos);
    EXPECT_EQ(connection->AppServer().CallMethod("Add", {1, 2}), Variant(int64_t{3}));
}

TEST_F(SocketServerTest, AnswersLargerThanAWriteCopiesCrossWholeAndTheLinkGoesOn) {
    auto connection = Connect();
    auto& remote = connection->AppServer();
    for (int size : {1000, 65531, 65532, 300000}) {
        const std::string answer =
            remote.AS_DataRequest("ProviderSelect", Variant("repeat " + std::to_string(size)))
                .AsString();
        EXPECT_EQ(answer.size(), static_cast<std::size_t>(size));
        EXPECT_EQ(answer.find_first_not_of(answer.front()), std::string::npos);
        EXPECT_EQ(remote.CallMethod("Add", {1, 2}), Variant(int64_t{3}));
    }
}

TEST_F(SocketServerTest, OpeningFailsForAnUnknownProgIdOrAClosedPort) {
    try {
        Connect("Test.Unknown");
        ADD_FAILURE() << "opened";
    } catch (const ERemoteError& e) {
        EXPECT_EQ(e.Message(), "Class not registered: Test.Unknown");
    }
    EXPECT_EQ(server.ConnectionCount(), 0);

    TSocketConnection c;
    c.SetHost("localhost");
    c.SetPort(server.Port());
    c.SetServerName("test.fake");  // ProgIDs do not depend on case
    c.Open();
    EXPECT_TRUE(c.Connected());
    EXPECT_THROW(c.SetPort(1), base::EInvalidOperation);
    c.Close();

    std::uint16_t port = server.Port();
    server.Close();
    TSocketConnection gone;
    gone.SetAddress("127.0.0.1");
    gone.SetPort(port);
    gone.SetServerName("Test.Fake");
    EXPECT_THROW(gone.Open(), multitier::ESocketError);
    EXPECT_FALSE(gone.Connected());
}

TEST_F(SocketServerTest, APortThatIsTakenCannotBeOpened) {
    multitier::TSocketServer second(registry);
    second.SetPort(server.Port());
    EXPECT_THROW(second.Open(), multitier::ESocketError);
    EXPECT_FALSE(second.Active());
    EXPECT_THROW(server.SetPort(1), base::EInvalidOperation);
    // The first server is unaffected.
    EXPECT_EQ(Connect()->AppServer().CallMethod("Add", {2, 3}), Variant(int64_t{5}));
}

TEST_F(SocketServerTest, EachConnectionHasItsOwnInstance) {
    auto a = Connect();
    auto b = Connect();
    EXPECT_EQ(server.ConnectionCount(), 2);
    a->AppServer().CallMethod("NewLogin", {"", "zw0001", "", ""});
    b->AppServer().CallMethod("NewLogin", {"", "zw0002", "", ""});
    a->AppServer().AS_DataRequest("ProviderSelect", Variant("touch 1"));
    EXPECT_EQ(a->AppServer().CallMethod("GetServerName"), Variant("SERVER/zw0001/reader/secret"));
    EXPECT_EQ(b->AppServer().CallMethod("GetServerName"), Variant("SERVER/zw0002/reader/secret"));
    EXPECT_EQ(a->AppServer().AS_DataRequest("ProviderSelect", Variant("name 1")),
              Variant("changed elsewhere"));
    EXPECT_EQ(b->AppServer().AS_DataRequest("ProviderSelect", Variant("name 1")), Variant("desk"));

    a->Close();
    EXPECT_TRUE(Eventually([&] { return server.ConnectionCount() == 1; }));
    EXPECT_EQ(b->AppServer().CallMethod("Add", {1, 1}), Variant(int64_t{2}));
    // A closed connection opens again, with a new instance.
    a->Open();
    EXPECT_EQ(a->AppServer().CallMethod("GetServerName"), Variant("SERVER//reader/secret"));
}

TEST_F(SocketServerTest, AGuardedModuleRefusesOverTcpAndLogsWithoutSecrets) {
    auto c = Connect("Test.Guarded");
    auto& remote = c->AppServer();
    EXPECT_EQ(remote.AS_DataRequest("ProviderAccountSets", Variant()), Variant("zw0001;zw0002"));
    EXPECT_THROW(remote.AS_DataRequest("ProviderSelect", Variant("select pwd from users")),
                 ERemoteError);
    EXPECT_EQ(remote.CallMethod("LoginOperator", {"admin", "right"}), Variant(true));
    EXPECT_EQ(remote.AS_DataRequest("ProviderSelect", Variant("x")), Variant("echo:x"));
    auto lines = Log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("refused before login: data request ProviderSelect"), std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[0].find("pwd"), std::string::npos);
}

// A session handed the connection its login dialog logged in on goes on with that login: no
// second connection, no second check of the password.
TEST_F(SocketServerTest, AConnectionTakenOverKeepsItsLoginAndTheOtherIsLeftClosed) {
    auto dialog = Connect("Test.Guarded");
    ASSERT_EQ(dialog->AppServer().CallMethod("LoginOperator", {"admin", "right"}), Variant(true));
    TSocketConnection session;
    session.SetServerName("Test.Fake");
    session.TakeOver(*dialog);
    EXPECT_FALSE(dialog->Connected());
    EXPECT_TRUE(session.Connected());
    EXPECT_EQ(session.ServerName(), "Test.Guarded");
    EXPECT_EQ(session.AppServer().AS_DataRequest("ProviderSelect", Variant("x")), Variant("echo:x"));
    EXPECT_EQ(LiveModules, 1);
    // The dialog's connection opens again as a new one, without the login.
    EXPECT_THROW(dialog->AppServer().AS_DataRequest("ProviderSelect", Variant("x")), ERemoteError);
}

std::string Frame(MessageKind kind, std::uint32_t id, const std::string& payload) {
    return multitier::EncodeMessage(Message{kind, id, payload});
}

std::string OpenFrame() {
    return Frame(MessageKind::Open, 1,
                 multitier::EncodePayload(multitier::OpenRequest{"Test.Fake"}));
}

TEST_F(SocketServerTest, ClientsThatBreakTheProtocolAreDisconnectedWithoutHarmToOthers) {
    auto good = Connect();
    std::string call = Frame(MessageKind::Call, 2,
                             multitier::EncodePayload(multitier::CallRequest{"Add", {1, 2}}));
    struct Case {
        const char* name;
        bool openFirst;
        std::string bytes;
        bool closeAfterSending;  // the client vanishes; otherwise the server answers and closes
        const char* reason;
    } cases[] = {
        {"text instead of a message", false, "GET / HTTP/1.1\r\nHost: x\r\n\r\n", false,
         "exceeds the maximum"},
        {"a length of 2 GiB", true, std::string("\x00\x00\x00\x80\x01\x00\x02", 7), false,
         "length 2147483648 exceeds the maximum"},
        {"another version", true, std::string("\x07\x00\x00\x00\x09\x00\x02\x01\x00\x00\x00", 11),
         false, "unsupported version 9"},
        {"an unknown kind", true, std::string("\x07\x00\x00\x00\x02\x00\x63\x01\x00\x00\x00", 11),
         false, "unknown kind 99"},
        {"a request before open", false, call, false, "No module is open"},
        {"a second open", true, OpenFrame(), false, "already open"},
        {"a result sent to the server", true, Frame(MessageKind::Result, 3, ""), false,
         "Unexpected message kind"},
        {"bytes after a payload", true,
         Frame(MessageKind::Call, 2,
               multitier::EncodePayload(multitier::CallRequest{"Add", {1, 2}}) + "!"),
         false, "bad payload"},
        {"half a message", true, call.substr(0, call.size() / 2), true, nullptr},
        {"half a length", true, call.substr(0, 2), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSocket raw = TSocket::Connect("127.0.0.1", server.Port());
        if (c.openFirst) {
            raw.WriteAll(OpenFrame());
            auto opened = multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize);
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->Kind, MessageKind::Result);
            EXPECT_EQ(server.ConnectionCount(), 2);
        }
        raw.WriteAll(c.bytes);
        if (c.closeAfterSending) {
            raw.Close();
        } else {
            auto last = multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize);
            ASSERT_TRUE(last);
            EXPECT_EQ(last->Kind, MessageKind::Error);
            EXPECT_EQ(last->RequestId, 0u);
            auto error = multitier::DecodePayload<multitier::ErrorReply>(last->Payload);
            EXPECT_NE(error.Message.find(c.reason), std::string::npos) << error.Message;
            EXPECT_FALSE(multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize));
        }
        EXPECT_TRUE(Eventually([&] { return server.ConnectionCount() == 1; }));
        EXPECT_EQ(good->AppServer().CallMethod("Add", {20, 22}), Variant(int64_t{42}));
    }
    EXPECT_EQ(LiveModules, 1);
}

// A peer's parts are judged by the same limits as its messages: one message beyond the limit
// is refused at its length, parts without end at the maximum of the whole, parts of one
// request may not end in another's, and a connection that has not logged in sends no more
// than one message may hold.
TEST_F(SocketServerTest, PartsThatBreakTheLimitsAreRefusedAndTheConnectionClosed) {
    constexpr std::uint32_t Limit = 1024;
    server.Close();
    server.SetMaxMessageSize(Limit);
    server.SetMaxReassembledSize(8 * Limit);
    server.Open();
    auto good = Connect();
    const std::string piece(Limit - multitier::BodyHeaderSize, 'p');
    const std::string part = Frame(MessageKind::Part, 2, piece);
    std::string endless;
    for (int i = 0; i < 9; ++i) endless += part;  // the ninth goes past 8 KiB
    std::string call = multitier::EncodePayload(multitier::CallRequest{"Add", {1, 2}});
    struct Case {
        const char* name;
        const char* progId;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"one message beyond the limit", "Test.Fake", Frame(MessageKind::Part, 2, piece + "!"),
         "length 1025 exceeds the maximum of 1024"},
        {"parts without end", "Test.Fake", endless, "parts exceed the maximum of 8192 bytes"},
        {"a part of another request", "Test.Fake", part + Frame(MessageKind::Call, 3, call),
         "a part of another request"},
        {"parts before the login", "Test.Guarded", part + part,
         "parts exceed the maximum of 1024 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSocket raw = TSocket::Connect("127.0.0.1", server.Port());
        raw.WriteAll(Frame(MessageKind::Open, 1,
                           multitier::EncodePayload(multitier::OpenRequest{c.progId})));
        auto opened = multitier::ReadMessage(raw, Limit);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->Kind, MessageKind::Result);
        raw.WriteAll(c.bytes);
        auto last = multitier::ReadMessage(raw, Limit);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->Kind, MessageKind::Error);
        EXPECT_EQ(last->RequestId, 0u);
        auto error = multitier::DecodePayload<multitier::ErrorReply>(last->Payload);
        EXPECT_NE(error.Message.find(c.reason), std::string::npos) << error.Message;
        EXPECT_FALSE(multitier::ReadMessage(raw, Limit));
        EXPECT_TRUE(Eventually([&] { return server.ConnectionCount() == 1; }));
    }
    EXPECT_EQ(good->AppServer().CallMethod("Add", {20, 22}), Variant(int64_t{42}));
}

// The packets of an answer count the trailing blanks of their texts for a client that said it
// reads them (its requests of version 3, once the open's answer named 3): the values arrive
// padded as they were. A client of version 2 gets packets of version 1, and a server that
// answered the open with nothing gets requests of version 2.
TEST_F(SocketServerTest, PaddedTextsCrossAsACountOnlyToAClientThatReadsThem) {
    auto connection = Connect();
    const std::string padded = "desk" + std::string(16, ' ');
    {
        data::TClientDataSet cds;
        cds.SetRemoteServer(connection.get());
        cds.SetProviderName("ProviderSelect");
        cds.Open();
        for (int id = 5; id < 105; ++id) {
            cds.Append();
            cds.FieldByName("ID").SetAsInteger(id);
            cds.FieldByName("NAME").SetAsString(padded);
            cds.Post();
        }
        ASSERT_EQ(cds.ApplyUpdates(0), 0);
    }
    data::TClientDataSet cds;
    cds.SetRemoteServer(connection.get());
    cds.SetProviderName("ProviderSelect");
    cds.Open();
    cds.Last();
    EXPECT_EQ(cds.RecordCount(), 104);
    EXPECT_EQ(cds.FieldByName("NAME").AsString(), padded);

    TSocket raw = TSocket::Connect("127.0.0.1", server.Port());
    raw.WriteAll(OpenFrame());
    auto opened = multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize);
    ASSERT_TRUE(opened);
    EXPECT_EQ(multitier::DecodePayload<multitier::OpenResult>(opened->Payload).NewestVersion,
              multitier::CountedBlanksProtocolVersion);
    // The rows are this connection's own instance's.
    data::DataPacket delta;
    delta.Fields = multitier_test::TMemoryTableProvider().Table().Fields;
    for (int id = 5; id < 105; ++id)
        delta.Rows.push_back(
            data::PacketRow{data::usInserted, {Variant(id), Variant(padded), Variant()}, {}});
    raw.WriteAll(Frame(
        MessageKind::ApplyUpdates, 2,
        multitier::EncodePayload(multitier::ApplyUpdatesRequest{"ProviderSelect", delta, 0, {}})));
    auto applied = multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize);
    ASSERT_TRUE(applied);
    EXPECT_EQ(multitier::DecodePayload<multitier::ApplyUpdatesResult>(applied->Payload).ErrorCount,
              0);
    // Each request of version 2 and then of version 3: the packet of GetRecords, and the one a
    // provider answers a data request with.
    const std::string requests[] = {
        multitier::EncodePayload(multitier::GetRecordsRequest{
            "ProviderSelect", -1, data::grMetaData | data::grReset, "", {}, {}}),
        multitier::EncodePayload(multitier::DataRequestRequest{"ProviderSelect", Variant("rows")})};
    const MessageKind kinds[] = {MessageKind::GetRecords, MessageKind::DataRequest};
    std::string answers[2][2];
    for (int k = 0; k < 2; ++k) {
        for (std::uint16_t version :
             {multitier::ProtocolVersion, multitier::CountedBlanksProtocolVersion}) {
            raw.WriteAll(
                multitier::EncodeMessage(Message{kinds[k], version, requests[k], version}));
            auto answer = multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->Kind, MessageKind::Result);
            EXPECT_EQ(answer->Version, multitier::ProtocolVersion);
            answers[k][version - multitier::ProtocolVersion] = answer->Payload;
        }
    }
    // The packet's text or blob: its tag, if a value, and length, then "TDPK" and its version.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(static_cast<int>(kinds[k]));
        const std::size_t at = (kinds[k] == MessageKind::DataRequest ? 1 : 0) + 4 + 4;
        EXPECT_EQ(answers[k][0].substr(at, 2), std::string("\x01\x00", 2));
        EXPECT_EQ(answers[k][1].substr(at, 2), std::string("\x02\x00", 2));
        EXPECT_EQ(answers[k][0].size() - answers[k][1].size(), 100u * (16 - 4));
    }
    const auto plain = multitier::DecodePayload<multitier::GetRecordsResult>(answers[0][0]);
    const auto counted = multitier::DecodePayload<multitier::GetRecordsResult>(answers[0][1]);
    EXPECT_EQ(counted.Packet, plain.Packet);
    EXPECT_EQ(plain.Packet.Rows.back().Values[1], Variant(padded));
    for (const std::string& answer : answers[1])
        EXPECT_EQ(data::VariantToPacket(
                      multitier::DecodePayload<multitier::DataRequestResult>(answer).Result),
                  plain.Packet);

    // A server of version 2 answers the open with nothing and gets requests of version 2; one
    // that names version 3 gets requests of version 3.
    struct Case {
        std::string openAnswer;
        std::uint16_t requestVersion;
    } cases[] = {{"", multitier::ProtocolVersion},
                 {multitier::EncodePayload(multitier::OpenResult{3}),
                  multitier::CountedBlanksProtocolVersion}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestVersion);
        TSocket listener = TSocket::Listen("127.0.0.1", 0);
        std::uint16_t requestVersion = 0;
        std::thread stub([&] {
            TSocket peer = listener.Accept();
            auto open = multitier::ReadMessage(peer, multitier::DefaultMaxMessageSize);
            peer.WriteAll(multitier::EncodeMessage(
                Message{MessageKind::Result, open->RequestId, c.openAnswer}));
            auto call = multitier::ReadMessage(peer, multitier::DefaultMaxMessageSize);
            requestVersion = call->Version;
            multitier::CallResult result{Variant(int64_t{3}), 2, {}};
            peer.WriteAll(multitier::EncodeMessage(
                Message{MessageKind::Result, call->RequestId, multitier::EncodePayload(result)}));
            multitier::ReadMessage(peer, multitier::DefaultMaxMessageSize);  // the close
        });
        TSocketConnection client;
        client.SetAddress("127.0.0.1");
        client.SetPort(listener.LocalPort());
        client.SetServerName("Test.Fake");
        EXPECT_EQ(client.AppServer().CallMethod("Add", {1, 2}), Variant(int64_t{3}));
        client.Close();
        stub.join();
        EXPECT_EQ(requestVersion, c.requestVersion);
    }
}

TEST_F(SocketServerTest, FiftyClientsAtOnceEachGetTheirOwnAnswers) {
    constexpr int Clients = 50;
    constexpr int Requests = 200;
    std::mutex countsLock;
    int highest = 0;
    server.Close();
    server.OnConnectionCountChanged = [&](int count) {
        std::lock_guard guard(countsLock);
        highest = std::max(highest, count);
    };
    server.SetMaxConnectionsPerPeer(Clients);  // every client comes from this machine
    server.Open();

    std::vector<std::thread> threads;
    std::vector<std::string> failures(Clients);
    std::atomic<int> connected = 0;
    for (int i = 0; i < Clients; ++i) {
        threads.emplace_back([&, i] {
            try {
                auto c = Connect();
                // All clients stay connected until every one of them is.
                ++connected;
                while (connected < Clients) std::this_thread::yield();
                auto& remote = c->AppServer();
                remote.CallMethod("NewLogin", {"", "db" + std::to_string(i), "", ""});
                for (int k = 0; k < Requests; ++k) {
                    std::string tag = std::to_string(i) + ":" + std::to_string(k);
                    bool ok = true;
                    switch (k % 4) {
                        case 0:
                            ok = remote.AS_DataRequest("ProviderSelect", Variant(tag)) ==
                                 Variant("echo:" + tag);
                            break;
                        case 1:
                            ok = remote.CallMethod("Add", {i, k}) == Variant(int64_t{i + k});
                            break;
                        case 2: {
                            int n = 0;
                            data::TParams params;
                            Variant od;
                            auto packet = remote.AS_GetRecords("ProviderSelect", -1, n,
                                                               data::grReset, "", params, od);
                            ok = n == 4 && packet.Rows.size() == 4;
                            break;
                        }
                        case 3:
                            ok = remote.CallMethod("GetServerName") ==
                                 Variant("SERVER/db" + std::to_string(i) + "/reader/secret");
                            break;
                    }
                    if (!ok) throw base::Exception("wrong answer to request " + tag);
                }
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < Clients; ++i) EXPECT_EQ(failures[i], "") << "client " << i;
    // Every instance is freed once its client has gone.
    EXPECT_TRUE(Eventually([&] { return LiveModules == 0; }));
    EXPECT_EQ(server.ConnectionCount(), 0);
    std::lock_guard guard(countsLock);
    EXPECT_EQ(highest, Clients);
}

TEST_F(SocketServerTest, ClosingTheServerEndsEveryConnection) {
    std::vector<int> counts;
    server.Close();
    server.OnConnectionCountChanged = [&](int count) { counts.push_back(count); };
    server.Open();
    auto a = Connect();
    auto b = Connect();
    TSocket idle = TSocket::Connect("127.0.0.1", server.Port());  // connected, never opened

    server.Close();
    EXPECT_EQ(LiveModules, 0);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
    EXPECT_THROW(a->AppServer().CallMethod("Add", {1, 2}), multitier::ESocketError);
    EXPECT_FALSE(a->Connected());
    EXPECT_THROW(b->AppServer().CallMethod("Add", {1, 2}), base::EDatabaseError);
}

// A raw connection to the server on loopback from a local address of the caller's choice
// (every address of 127/8 is this machine's).
TSocket ConnectFrom(const char* source, std::uint16_t port) {
    return TSocket::Connect("127.0.0.1", port, source);
}

// The answer to the open message a raw connection sent: "" for a result, the message of an
// error, "closed" when the server closed without a word; it must come within a few seconds.
std::string AnswerToOpen(TSocket& raw) {
    auto answer =
        multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize, std::chrono::seconds(10),
                               std::chrono::steady_clock::now() + std::chrono::seconds(10));
    if (!answer) return "closed";
    if (answer->Kind == MessageKind::Result) return "";
    return multitier::DecodePayload<multitier::ErrorReply>(answer->Payload).Message;
}

// The answer to an open message sent on a raw connection.
std::string OpenAnswer(TSocket& raw) {
    raw.WriteAll(OpenFrame());
    return AnswerToOpen(raw);
}

// A call's answer carries back only the arguments the method filled: the password a login
// sent is not echoed, and in-out arguments still reach the caller.
TEST_F(SocketServerTest, AnAnswerCarriesBackOnlyTheArgumentsTheMethodChanged) {
    TSocket raw = TSocket::Connect("127.0.0.1", server.Port());
    ASSERT_EQ(OpenAnswer(raw), "");
    raw.WriteAll(Frame(MessageKind::Call, 2,
                       multitier::EncodePayload(
                           multitier::CallRequest{"LoginOperator", {"admin", "pw-7731-secret"}})));
    auto answer =
        multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize, std::chrono::seconds(10),
                               std::chrono::steady_clock::now() + std::chrono::seconds(10));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->Kind, MessageKind::Result);
    EXPECT_EQ(answer->Payload.find("pw-7731-secret"), std::string::npos);
    auto result = multitier::DecodePayload<multitier::CallResult>(answer->Payload);
    EXPECT_EQ(result.ArgCount, 2u);
    EXPECT_TRUE(result.Changed.empty());

    auto c = Connect();
    std::vector<Variant> args = {Variant(""), Variant("kept?"), Variant("")};
    EXPECT_EQ(c->AppServer().CallMethod("getdatainfo", args), Variant(true));
    EXPECT_EQ(args, (std::vector<Variant>{Variant("SERVER"), Variant("reader"), Variant("secret")}));
}

TEST_F(SocketServerTest, ConnectionsBeyondTheCapsAreRefusedWithTheirReason) {
    server.Close();
    server.SetMaxConnections(3);
    server.SetMaxConnectionsPerPeer(2);
    server.Open();
    auto first = Connect();
    auto second = Connect();
    try {
        Connect();
        ADD_FAILURE() << "a third connection from one address was served";
    } catch (const ERemoteError& e) {
        EXPECT_EQ(e.Message(), "来自 127.0.0.1 的连接数已达上限（2），请稍后再试");
    }
    TSocket other = ConnectFrom("127.0.0.2", server.Port());
    EXPECT_EQ(OpenAnswer(other), "");
    TSocket beyond = ConnectFrom("127.0.0.3", server.Port());
    EXPECT_EQ(OpenAnswer(beyond),
              "服务器的连接数已达上限（3），请稍后再试");

    // A flood of refused connections writes a line a second at most.
    for (int i = 0; i < 20; ++i) {
        TSocket flood = ConnectFrom("127.0.0.4", server.Port());
        EXPECT_NE(OpenAnswer(flood), "");
    }
    auto log = Log();
    EXPECT_LE(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find(" refused: ") != std::string::npos;
                            }),
              3);

    // A connection that ends makes room at once.
    first->Close();
    std::unique_ptr<TSocketConnection> again;
    EXPECT_TRUE(Eventually([&] {
        try {
            again = Connect();
            return true;
        } catch (const ERemoteError&) {
            return false;
        }
    }));
    EXPECT_EQ(again->AppServer().CallMethod("Add", {2, 3}), Variant(int64_t{5}));
    EXPECT_EQ(server.AcceptedCount(), 3);
}

// Refused connections that keep their end open hold a refusing thread each for a moment; the
// many beyond those wait for their turn and hear their reason too, none is cut off.
TEST_F(SocketServerTest, EveryConnectionBeyondTheCapHearsItsReasonHoweverManyComeAtOnce) {
    server.Close();
    server.SetMaxConnections(1);
    server.Open();
    auto served = Connect();
    std::vector<TSocket> refused;
    for (int i = 0; i < 40; ++i) {
        refused.push_back(ConnectFrom("127.0.0.6", server.Port()));
        refused.back().WriteAll(OpenFrame());
    }
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE("connection " + std::to_string(i));
        std::string answer;
        try {
            answer = AnswerToOpen(refused[i]);
        } catch (const multitier::ESocketError& e) {
            answer = e.Message();
        }
        EXPECT_EQ(answer,
                  "服务器的连接数已达上限（1），请稍后再试");
        refused[i].Close();
    }
    EXPECT_EQ(served->AppServer().CallMethod("Add", {2, 3}), Variant(int64_t{5}));
}

TEST_F(SocketServerTest, AConnectionSlowToSendAMessageIsClosedAndAnIdleOpenOneIsKept) {
    server.Close();
    server.SetMessageTimeout(std::chrono::seconds(1));
    server.Open();
    auto idleBetweenMessages = Connect();
    const std::string call = Frame(MessageKind::Call, 2,
                                   multitier::EncodePayload(multitier::CallRequest{"Add", {1, 2}}));
    struct Case {
        const char* name;
        bool openFirst;
        std::string trickle;  // sent a byte every 100 ms
    } cases[] = {
        {"a connection that never sends", false, ""},
        {"an open message a byte at a time", false, OpenFrame()},
        {"a request a byte at a time", true, call},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSocket raw = TSocket::Connect("127.0.0.1", server.Port());
        if (c.openFirst) {
            ASSERT_EQ(OpenAnswer(raw), "");
        }
        const auto start = std::chrono::steady_clock::now();
        bool closed = false;
        try {
            for (char byte : c.trickle) {
                raw.WriteAll(std::string_view(&byte, 1));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            closed =
                !multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize,
                                        std::chrono::seconds(20), start + std::chrono::seconds(20));
        } catch (const multitier::ESocketTimeout&) {
            throw;
        } catch (const multitier::ESocketError&) {
            closed = true;  // the server's close met a byte on its way
        }
        EXPECT_TRUE(closed);
        EXPECT_TRUE(Eventually([&] { return server.AcceptedCount() == 1; }));
    }
    auto log = Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find("closed: no whole message within 1 s") !=
                                       std::string::npos;
                            }),
              3);
    // The open connection waited far longer than the timeout between its messages.
    EXPECT_EQ(idleBetweenMessages->AppServer().CallMethod("Add", {20, 22}), Variant(int64_t{42}));
}

// Connections that open a guarded module and never log in are closed at the login's deadline,
// and while they wait they have a cap of their own: an operator who logs in still gets in.
TEST_F(SocketServerTest, AConnectionThatDoesNotLogInInTimeIsClosedAndSuchConnectionsHaveACap) {
    server.Close();
    server.SetMaxConnections(10);
    server.SetMaxAwaitingLogin(2);
    server.SetLoginTimeout(std::chrono::seconds(1));
    server.Open();
    auto loggedIn = Connect("Test.Guarded");
    ASSERT_EQ(loggedIn->AppServer().CallMethod("LoginOperator", {"admin", "right"}), Variant(true));
    auto plain = Connect("Test.Fake");  // needs no login
    auto first = Connect("Test.Guarded");
    EXPECT_EQ(first->AppServer().AS_DataRequest("ProviderAccountSets", Variant()),
              Variant("zw0001;zw0002"));
    auto second = Connect("Test.Guarded");
    try {
        Connect("Test.Guarded");
        ADD_FAILURE() << "a third connection waiting to log in was served";
    } catch (const ERemoteError& e) {
        EXPECT_EQ(e.Message(), "尚未登录的连接过多（2），请稍后再试");
    }
    // Past the deadline the two that did not log in are gone, making room again.
    EXPECT_TRUE(Eventually([&] { return server.AcceptedCount() == 2; }));
    EXPECT_THROW(first->AppServer().CallMethod("Add", {1, 2}), multitier::ESocketError);
    auto log = Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find("closed: not logged in within 1 s") !=
                                       std::string::npos;
                            }),
              2);
    auto again = Connect("Test.Guarded");
    EXPECT_EQ(again->AppServer().CallMethod("LoginOperator", {"admin", "right"}), Variant(true));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(again->AppServer().CallMethod("Add", {20, 22}), Variant(int64_t{42}))
        << "a logged-in connection stays past the deadline";
    EXPECT_EQ(loggedIn->AppServer().CallMethod("Add", {1, 1}), Variant(int64_t{2}));
    EXPECT_EQ(plain->AppServer().CallMethod("Add", {2, 2}), Variant(int64_t{4}));
}

// Peers that only open connections keep no one else from logging in: when the connections
// waiting to log in are at their cap, a new one from a peer within its small share of them takes
// the place of the oldest one of a peer beyond its share, and one from such a peer is refused.
TEST_F(SocketServerTest, APeerHasASmallShareOfTheConnectionsWaitingToLogIn) {
    server.Close();
    server.SetMaxAwaitingLogin(8);
    server.Open();
    ASSERT_EQ(server.PeerAwaitingLoginShare(), 2);
    auto raw = [&](const char* from) {
        TSocket socket = TSocket::Connect("127.0.0.1", server.Port(), from);
        socket.WriteAll(Frame(MessageKind::Open, 1,
                              multitier::EncodePayload(multitier::OpenRequest{"Test.Guarded"})));
        return socket;
    };
    std::vector<TSocket> flood;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.2", "127.0.0.3", "127.0.0.2",
                             "127.0.0.3", "127.0.0.2", "127.0.0.3"}) {
        flood.push_back(raw(from));
        ASSERT_EQ(AnswerToOpen(flood.back()), "") << from;
    }
    TSocket more = raw("127.0.0.2");
    EXPECT_EQ(AnswerToOpen(more),
              "尚未登录的连接过多（8），请稍后再试");
    TSocket other = raw("127.0.0.4");
    EXPECT_EQ(AnswerToOpen(other), "");
    EXPECT_EQ(AnswerToOpen(flood.front()), "closed") << "the oldest of the flood stays";
    auto operatorConnection = Connect("Test.Guarded");
    EXPECT_EQ(operatorConnection->AppServer().CallMethod("LoginOperator", {"admin", "right"}),
              Variant(true));
    EXPECT_EQ(AnswerToOpen(flood[1]), "closed") << "the next oldest of the flood stays";
    EXPECT_EQ(operatorConnection->AppServer().CallMethod("Add", {2, 3}), Variant(int64_t{5}));
}

// With the listener's defaults a hundred operators of one station log in at once: every one
// of them is served while none has logged in yet, and then each logs in.
TEST_F(SocketServerTest, AHundredOperatorsOfOneStationLogInAtOnceWithTheDefaults) {
    constexpr int Operators = 100;
    std::vector<std::string> failures(Operators);
    std::latch allOpen(Operators);
    std::vector<std::thread> threads;
    for (int i = 0; i < Operators; ++i)
        threads.emplace_back([&, i] {
            std::unique_ptr<TSocketConnection> connection;
            try {
                connection = Connect("Test.Guarded");
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
            allOpen.arrive_and_wait();
            if (!connection) return;
            try {
                if (!(connection->AppServer().CallMethod("LoginOperator", {"admin", "right"}) ==
                      Variant(true)))
                    failures[i] = "login refused";
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        });
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < Operators; ++i) EXPECT_EQ(failures[i], "") << "operator " << i;
    EXPECT_TRUE(Eventually([&] { return server.AcceptedCount() == 0; }));
}

TEST_F(SocketServerTest, ARequestPastTheTimeLimitIsCancelledAndTheConnectionGoesOn) {
    server.Close();
    server.SetRequestTimeLimit(std::chrono::milliseconds(200));
    server.Open();
    multitier_test::CancelledWork = 0;
    auto c = Connect();
    try {
        c->AppServer().CallMethod("Work");
        ADD_FAILURE() << "the request ran to its end";
    } catch (const ERemoteError& e) {
        EXPECT_EQ(e.Message(),
                  "请求运行超过 0.2 秒，已被取消");
        EXPECT_EQ(e.ClassName(), "ERequestTimeout");
    }
    EXPECT_EQ(multitier_test::CancelledWork, 1);
    EXPECT_EQ(c->AppServer().CallMethod("Add", {1, 2}), Variant(int64_t{3}));
}

// A client never waits for good: a peer that takes the connection and never answers fails the
// open, and a request whose answer does not come fails at the reply timeout; the connection is
// closed after either, and the next request opens it again.
TEST_F(SocketServerTest, AServerThatNeverAnswersFailsTheRequestAtTheReplyTimeout) {
    TSocket silent = TSocket::Listen("127.0.0.1", 0);
    TSocketConnection toSilent;
    toSilent.SetAddress("127.0.0.1");
    toSilent.SetPort(silent.LocalPort());
    toSilent.SetServerName("Test.Fake");
    toSilent.SetReplyTimeout(std::chrono::milliseconds(300));
    auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(toSilent.Open(), multitier::ESocketTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(toSilent.Connected());

    multitier_test::CancelledWork = 0;
    auto c = Connect();
    c->SetReplyTimeout(std::chrono::milliseconds(300));
    EXPECT_THROW(c->AppServer().CallMethod("Work"), multitier::ESocketTimeout);
    EXPECT_FALSE(c->Connected());
    EXPECT_TRUE(Eventually([] { return multitier_test::CancelledWork == 1; }))
        << "the server cancels the request of the client that gave up";
    EXPECT_EQ(c->AppServer().CallMethod("Add", {1, 2}), Variant(int64_t{3}));
}

TEST_F(SocketServerTest, ARequestWhoseClientHasGoneIsCancelled) {
    multitier_test::CancelledWork = 0;
    multitier_test::StartedWork = 0;
    TSocket raw = TSocket::Connect("127.0.0.1", server.Port());
    ASSERT_EQ(OpenAnswer(raw), "");
    raw.WriteAll(
        Frame(MessageKind::Call, 2, multitier::EncodePayload(multitier::CallRequest{"Work", {}})));
    ASSERT_TRUE(Eventually([] { return multitier_test::StartedWork == 1; }));
    raw.Close();
    EXPECT_TRUE(Eventually([] { return multitier_test::CancelledWork == 1; }));
    EXPECT_TRUE(Eventually([] { return LiveModules == 0; }));
}

// A server that ran out of descriptors serves again once its clients have gone. The server
// runs in a child process whose descriptor limit is low; the clients are this process's.
TEST(SocketServerDescriptors, AServerOutOfDescriptorsServesAgainWhenTheyAreFree) {
    int portPipe[2], stopPipe[2];
    ASSERT_EQ(pipe(portPipe), 0);
    ASSERT_EQ(pipe(stopPipe), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(portPipe[0]);
        close(stopPipe[1]);
        rlimit low{32, 32};
        setrlimit(RLIMIT_NOFILE, &low);
        int status = 0;
        {
            multitier::TRemoteDataModuleRegistry registry;
            registry.RegisterRemoteDataModule("Test.Fake",
                                              [] { return std::make_unique<TFakeModule>(); });
            multitier::TSocketServer server(registry);
            server.SetMaxConnectionsPerPeer(100);
            server.OnLog = [](const std::string&) {};
            server.Open();
            std::uint16_t port = server.Port();
            if (write(portPipe[1], &port, sizeof port) != sizeof port) status = 2;
            char stop;
            while (read(stopPipe[0], &stop, 1) > 0) {
            }
            server.Close();
        }
        _exit(status);
    }
    close(portPipe[1]);
    close(stopPipe[0]);
    std::uint16_t port = 0;
    ASSERT_EQ(read(portPipe[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));

    std::vector<TSocket> idle;
    for (int i = 0; i < 60; ++i) idle.push_back(TSocket::Connect("127.0.0.1", port));
    // The server holds what its limit lets it; the last of the idle ones wait unaccepted, and
    // so does a client that comes now.
    TSocket waiting = TSocket::Connect("127.0.0.1", port);
    waiting.WriteAll(OpenFrame());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    idle.clear();

    auto answer =
        multitier::ReadMessage(waiting, multitier::DefaultMaxMessageSize, std::chrono::seconds(20),
                               std::chrono::steady_clock::now() + std::chrono::seconds(20));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Kind, MessageKind::Result);
    TSocketConnection later;
    later.SetAddress("127.0.0.1");
    later.SetPort(port);
    later.SetServerName("Test.Fake");
    EXPECT_EQ(later.AppServer().CallMethod("Add", {40, 2}), Variant(int64_t{42}));
    later.Close();
    waiting.Close();

    close(stopPipe[1]);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(portPipe[0]);
}

// A login's password is gone from the socket's receive buffer once the request was read, and
// from the request's bytes once the method ran; a call without a secret keeps its bytes.
TEST(SecretArguments, ALoginLeavesNoCopyOfItsPasswordInTheBuffersItWasReadInto) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    multitier::TSocket server(fds[0]), client(fds[1]);
    TFakeModule module(true);
    struct Case {
        const char* method;
        std::vector<Variant> args;
        const char* secret;  // what the server keeps no copy of, or a part of the request kept
        bool wiped;
    };
    const Case cases[] = {
        {"LoginOperator", {Variant("zhang"), Variant("right")}, "right", true},
        // A call that fails before it has looked at its arguments is wiped all the same.
        {"LoginOperator", {Variant("pw-without-a-name")}, "pw-without-a-name", true},
        {"Add", {Variant("pw-like-text"), Variant(2)}, "pw-like-text", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        client.WriteAll(multitier::EncodeMessage(
            {MessageKind::Call, 7, multitier::EncodePayload(multitier::CallRequest{c.method, c.args})}));
        std::optional<multitier::Message> message =
            multitier::ReadMessage(server, multitier::DefaultMaxMessageSize);
        ASSERT_TRUE(message);
        EXPECT_FALSE(server.Keeps(c.secret)) << "the receive buffer keeps the request";
        ASSERT_NE(message->Payload.find(c.secret), std::string::npos);
        const std::size_t size = message->Payload.size();
        std::string answer;
        try {
            answer = multitier::DispatchRequest(module, *message);
        } catch (const std::exception&) {
            // "Add" of a text fails: the bytes of a failed call are judged all the same.
        }
        if (c.wiped) {
            if (!answer.empty()) {
                EXPECT_TRUE(
                    multitier::DecodePayload<multitier::CallResult>(answer).Result.AsBoolean());
            }
            EXPECT_GE(message->Payload.size(), size);
            EXPECT_EQ(message->Payload.find_first_not_of('\0'), std::string::npos);
        } else {
            EXPECT_NE(message->Payload.find(c.secret), std::string::npos);
        }
    }
}

}  // namespace
