#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "acctserver/storedprocprovider.h"
#include "platform/multitier/message.h"
#include "platform/multitier/socket.h"
#include "serverfixture.h"

namespace acctserver::testing {
namespace {

using ::testing::HasSubstr;

constexpr std::uint32_t Limit = 4096;        // the link's message
constexpr std::size_t HeldBytes = 8 * 1024;  // the rows a result holds before it spools
constexpr int Cards = 3000;                  // about 150 KB of rows
constexpr const char* ProgId = "Test.LargeResults";
constexpr const char* Select = "select kpbh, zcmc, yz from FA_BIG order by kpbh";

// A query, a select pass-through and a procedure whose results hold a few KB of rows.
class TLargeResultModule : public TAcctServerModule {
public:
    TLargeResultModule() : TAcctServerModule("ZW") {
        RegisterLoginMethods();
        big.SetHeldBytes(HeldBytes);
        select.SetHeldBytes(HeldBytes);
        procedure.SetHeldBytes(HeldBytes);
        AddProvider<TQueryProvider>("ProviderBig", big);
        AddProvider<TSelectProvider>("ProviderSelect", select);
        RegisterProvider("ProviderProc", procedure);
    }
    TServerQuery& big = AddQuery(Select);
    TServerQuery& select = AddQuery();
    TStoredProcProvider procedure{Database(), "p_big",
                                  std::vector<TProviderParam>{{"@fail", data::ftInteger}}};
};

// The module served with messages of 4 KiB, the instance made for the connection kept.
class LargeResultTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        Sql("zw0001",
            "create table FA_BIG (kpbh char(20) not null primary key, zcmc varchar(40) null, "
            "yz money null)\n"
            "declare @i int set @i = 0\n"
            "while @i < " + std::to_string(Cards) + " begin\n"
            "  insert FA_BIG values (right('00000' + convert(varchar(6), @i), 6), "
            "'车床' + convert(varchar(6), @i), @i * 1.5)\n"
            "  set @i = @i + 1\n"
            "end");
        Sql("zw0001",
            "create procedure p_big @fail int, @count int = 0 output as\n" + std::string(Select) +
                "\nset @count = @@rowcount\n"
                "if @fail = 1 raiserror('卡片数据有误', 16, 1)\n"
                "return 3");
        registry_.RegisterRemoteDataModule(ProgId, [this] {
            auto module = std::make_unique<TLargeResultModule>();
            made_ = module.get();
            return module;
        });
        listener_ = std::make_unique<multitier::TSocketServer>(registry_);
        listener_->SetMaxMessageSize(Limit);
        listener_->Open();
        connection_.SetAddress("127.0.0.1");
        connection_.SetPort(listener_->Port());
        connection_.SetServerName(ProgId);
        connection_.SetMaxMessageSize(Limit);
        connection_.Open();
        auto& server = connection_.AppServer();
        ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
        ASSERT_TRUE(server.CallMethod("CheckOperator", {Zhang.Name, Zhang.Password}).AsBoolean());
    }
    void TearDown() override {
        connection_.Close();
        listener_->Close();
        ServerFixture::TearDown();
    }

    data::IAppServer& Server() { return connection_.AppServer(); }
    std::vector<std::string> Records(const char* provider, int count, int options,
                                     data::TParams params = {}) {
        int records = 0;
        data::Variant owner;
        return PacketRows(
            Server().AS_GetRecords(provider, count, records, options, "", params, owner));
    }
    // What the instance held of a result's rows and of an answer's bytes, at most, at once.
    std::size_t HeldRows(const std::function<std::size_t(TLargeResultModule&)>& of) {
        std::lock_guard lock(made_->Lock());
        return of(*made_);
    }

    multitier::TRemoteDataModuleRegistry registry_;
    std::unique_ptr<multitier::TSocketServer> listener_;
    multitier::TSocketConnection connection_;
    TLargeResultModule* made_ = nullptr;
};

// A query's, a select's and a procedure's result far larger than a message and than what a
// result holds cross whole, in pages or at once: the server holds about a message of the
// answer encoded and about its bound of the rows, never the result.
TEST_F(LargeResultTest, ALargeResultCrossesWholeWhileTheServerHoldsAboutAPart) {
    const std::vector<std::string> expected = Rows("zw0001", Select);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(Cards));

    EXPECT_EQ(Records("ProviderBig", -1, data::grMetaData | data::grReset), expected);
    std::vector<std::string> paged = Records("ProviderBig", 1000, data::grReset);
    for (int page = 0; page < 3; ++page)
        for (const std::string& row : Records("ProviderBig", 1000, 0)) paged.push_back(row);
    EXPECT_EQ(paged, expected);
    EXPECT_EQ(HeldRows([](auto& m) { return m.big.RowsHeld(); }), 0u);
    EXPECT_EQ(AnswerRows(Server().AS_DataRequest("ProviderSelect", Select)), expected);
    data::TParams params;
    params.CreateParam(data::ftInteger, "@fail", data::ptInput).Value = data::Variant(0);
    EXPECT_EQ(Records("ProviderProc", -1, data::grReset, params), expected);

    for (auto held : {+[](TLargeResultModule& m) { return m.big.MostHeldBytes(); },
                      +[](TLargeResultModule& m) { return m.select.MostHeldBytes(); },
                      +[](TLargeResultModule& m) { return m.procedure.MostHeldBytes(); }}) {
        EXPECT_GT(HeldRows(held), HeldBytes / 2);
        EXPECT_LE(HeldRows(held), 2 * HeldBytes + 256);
    }
    EXPECT_GT(listener_->MostHeldAnswerBytes(), 0u);
    EXPECT_LE(listener_->MostHeldAnswerBytes(), 2 * Limit);
}

// An error in the middle of a large result, in the procedure after it, or of its spool reaches
// the client as the request's error before any of the rows: the connection goes on.
TEST_F(LargeResultTest, AnErrorInTheMiddleOfALargeResultIsTheRequestsError) {
    Sql("zw0001", "update FA_BIG set zcmc = kpbh update FA_BIG set zcmc = 'x' where kpbh = '002500'");
    const std::vector<std::string> expected = Rows("zw0001", Select);
    try {
        Server().AS_DataRequest("ProviderSelect",
                                "select kpbh, convert(int, zcmc) from FA_BIG order by kpbh");
        ADD_FAILURE() << "the broken row was sent";
    } catch (const multitier::ERemoteError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("converting"));
    }
    data::TParams params;
    params.CreateParam(data::ftInteger, "@fail", data::ptInput).Value = data::Variant(1);
    try {
        Records("ProviderProc", -1, data::grReset, params);
        ADD_FAILURE() << "the procedure's error was not answered";
    } catch (const multitier::ERemoteError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("卡片数据有误"));
    }
    // A spool that cannot make its file fails the request, not the server.
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved ? saved : "";
    ::setenv("TMPDIR", "/nonexistent/rows", 1);
    try {
        Records("ProviderBig", -1, data::grReset);
        ADD_FAILURE() << "the rows were answered without their spool";
    } catch (const multitier::ERemoteError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("temporary file"));
    }
    saved ? ::setenv("TMPDIR", before.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_EQ(Records("ProviderBig", 2, data::grReset),
              std::vector<std::string>(expected.begin(), expected.begin() + 2));
}

// A whole table without ORDER BY comes in its key's order: read in the order the storage keeps
// it, its rows spooled past the bound, until a code stored last that comes first voids them and
// the rows are read again by the key.
TEST_F(LargeResultTest, AWholeTableStoredOutOfItsKeysOrderCrossesInTheKeysOrder) {
    Sql("zw0001", "insert FA_BIG values ('!', 'first', 0)");
    const std::vector<std::string> expected = Rows("zw0001", Select);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(Cards + 1));
    EXPECT_EQ(AnswerRows(Server().AS_DataRequest("ProviderSelect",
                                                 "select kpbh, zcmc, yz from FA_BIG")),
              expected);
}

// However the server sends its answers, a peer's message beyond the limit is refused at its
// length and the connection closed.
TEST_F(LargeResultTest, AHostilePeersOversizedMessageIsStillRefused) {
    multitier::TSocket raw = multitier::TSocket::Connect("127.0.0.1", listener_->Port());
    raw.WriteAll(multitier::EncodeMessage(
        {multitier::MessageKind::Open, 1,
         multitier::EncodePayload(multitier::OpenRequest{ProgId})}));
    ASSERT_TRUE(multitier::ReadMessage(raw, Limit));
    std::string frame(4, '\0');
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>((Limit + 1) >> (8 * i));
    raw.WriteAll(frame + std::string(64, 'x'));
    const auto refused = multitier::ReadMessage(raw, Limit);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Kind, multitier::MessageKind::Error);
    EXPECT_THAT(multitier::DecodePayload<multitier::ErrorReply>(refused->Payload).Message,
                HasSubstr("length 4097 exceeds the maximum of 4096"));
    EXPECT_FALSE(multitier::ReadMessage(raw, Limit));
    EXPECT_EQ(Records("ProviderBig", 1, data::grReset).front(), Rows("zw0001", Select).front());
}

}  // namespace
}  // namespace acctserver::testing
