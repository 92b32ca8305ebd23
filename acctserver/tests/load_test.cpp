#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <latch>
#include <semaphore>
#include <thread>
#include <utility>

#include "acctserver/faquery.h"
#include "platform/bde/sqltext.h"
#include "platform/multitier/message.h"
#include "platform/multitier/socket.h"
#include "serverfixture.h"
#include "testsupport/waitfor.h"

namespace acctserver::testing {
namespace {

using data::Variant;
using ::testing::ElementsAre;

// Waits for a condition that the listener's threads bring about; the limit is generous, so
// that a slow machine never fails it.
template <class F>
bool Eventually(F condition) {
    return testsupport::WaitFor(condition, std::chrono::seconds(30));
}

// The resident size of the test program.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::int64_t Count(const Variant& answer) {
    const data::DataPacket packet = data::VariantToPacket(answer);
    if (packet.Rows.size() != 1 || packet.Rows[0].Values.empty())
        throw base::Exception("a count answered " + std::to_string(packet.Rows.size()) + " rows");
    return packet.Rows[0].Values[0].AsInt64();
}

// An operator whose password hash asks for the least work the hash allows: the clients' logins
// go the whole way of every login, without the cost that protects real passwords.
constexpr Operator Li{"Li", "li-pass"};

std::string LightHash(const char* password) {
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 ||
        crypto_pwhash_str_alg(hash, password, std::strlen(password), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw base::Exception("the password cannot be hashed");
    return hash;
}

class LoadTest : public LoopbackFixture {
protected:
    void SetUp() override {
        // Every client comes from this machine, as all do when the server listens on loopback;
        // the listener keeps its defaults.
        LoopbackFixture::SetUp();
        for (const char* set : {"zw0001", "zw0002"})
            Sql(set, "insert into GL_CZY values (3, 'Li', " +
                         bde::QuotedStr(LightHash(Li.Password)) +
                         ", '1', 0, '0')\n"
                         "create table FA_LOAD (client int not null, seq int not null, "
                         "val varchar(20) not null, primary key (client, seq))");
    }
};

// Every client logs in as Li to the account set of its parity, inserts rows of its own with
// statements and inside transactions that it commits or takes back, and reads them back
// between the changes.
TEST_F(LoadTest, FiftyOperatorsAtOnceEachSeeTheirOwnWorkAndTheInstancesAreFreed) {
    constexpr int Clients = 50;
    constexpr int Cycles = 25;  // of 8 requests each
    constexpr int RowsKept = Cycles + (Cycles + 1) / 2;
    const long residentBefore = ResidentBytes();

    // Opening a connection to the database checks the server's login, which takes tens of
    // megabytes for a moment; a few at a time keep the machine's memory in bounds while all
    // fifty connections stay open.
    std::counting_semaphore<8> loginSlots(8);
    std::atomic<int> ready = 0;
    std::atomic<int> connectionsSeen = 0;
    std::vector<std::string> failures(Clients);
    std::vector<std::thread> threads;
    for (int i = 0; i < Clients; ++i) {
        threads.emplace_back([&, i] {
            // All clients stay connected until every one of them is; one that failed counts
            // too, so that the others go on.
            bool arrived = false;
            auto arrive = [&] {
                if (!std::exchange(arrived, true) && ++ready == Clients)
                    connectionsSeen = listener_->ConnectionCount();
            };
            try {
                const std::string set = i % 2 ? "zw0002" : "zw0001";
                auto connection = Connect(FAQueryProgId);
                auto& server = connection->AppServer();
                bool connected = false;
                {
                    loginSlots.acquire();
                    struct Release {
                        std::counting_semaphore<8>& slots;
                        ~Release() { slots.release(); }
                    } release{loginSlots};
                    connected = server.CallMethod("NewLogin", {"", set, "", ""}).AsBoolean();
                }
                if (!connected ||
                    !server.CallMethod("CheckOperator", {Li.Name, Li.Password}).AsBoolean())
                    throw base::Exception("login refused");
                arrive();
                while (ready < Clients) std::this_thread::yield();

                const std::string me = std::to_string(i);
                const std::string mine = " from FA_LOAD where client = " + me;
                auto expect = [&](bool ok, int cycle, const char* what) {
                    if (!ok)
                        throw base::Exception(std::string("wrong answer to ") + what +
                                              " in cycle " + std::to_string(cycle));
                };
                std::int64_t committed = 0;
                for (int c = 0; c < Cycles; ++c) {
                    const std::string plain = std::to_string(2 * c);
                    const std::string held = std::to_string(2 * c + 1);
                    server.AS_DataRequest("ProviderDynamicPUB",
                                          Variant("insert into FA_LOAD values (" + me + ", " +
                                                  plain + ", 'v" + me + "." + plain + "')"));
                    ++committed;
                    expect(Count(server.AS_DataRequest(
                               "ProviderSelect", Variant("select count(*)" + mine))) == committed,
                           c, "the count after a statement");
                    server.AS_DataRequest("ProviderSaveZJjs", Variant("SaveStart"));
                    server.AS_DataRequest("ProviderSaveZJjs",
                                          Variant("insert into FA_LOAD values (" + me + ", " +
                                                  held + ", 't" + me + "." + held + "')"));
                    expect(
                        Count(server.AS_DataRequest(
                            "ProviderSelect", Variant("select count(*)" + mine))) == committed + 1,
                        c, "the count inside the transaction");
                    const bool keep = c % 2 == 0;
                    server.AS_DataRequest("ProviderSaveZJjs",
                                          Variant(keep ? "SaveEnd" : "SavePause"));
                    if (keep) ++committed;
                    expect(AnswerRows(server.AS_DataRequest(
                               "ProviderStaticPUB",
                               Variant("select val" + mine + " and seq = " + plain))) ==
                               std::vector<std::string>{"v" + me + "." + plain},
                           c, "reading back a row");
                    expect(
                        AnswerRows(server.AS_DataRequest(
                            "ProviderSelect",
                            Variant("select count(*), min(lbmc) from FA_LB where lbdm = '01'"))) ==
                            std::vector<std::string>{"1|房屋" + set},
                        c, "the account set's own table");
                }
                expect(Count(server.AS_DataRequest("ProviderSelect",
                                                   Variant("select count(*)" + mine))) == RowsKept,
                       Cycles, "the final count");
            } catch (const std::exception& e) {
                failures[i] = e.what();
                arrive();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < Clients; ++i) EXPECT_EQ(failures[i], "") << "client " << i;
    EXPECT_EQ(connectionsSeen, Clients);

    EXPECT_TRUE(Eventually([&] { return listener_->ConnectionCount() == 0; }));
    // Rows held in a transaction that was taken back never reached the database.
    for (const char* set : {"zw0001", "zw0002"}) {
        SCOPED_TRACE(set);
        std::vector<std::string> expected;
        for (int i = set == std::string("zw0001") ? 0 : 1; i < Clients; i += 2)
            expected.push_back(std::to_string(i) + "|" + std::to_string(RowsKept) + "|0");
        EXPECT_EQ(Rows(set,
                       "select client, count(*), sum(case when seq % 4 = 3 then 1 else 0 end) "
                       "from FA_LOAD group by client order by client"),
                  expected);
    }
    // The freed instances leave nothing of size behind: the allocator keeps some memory of the
    // hundred threads that ran, far less than fifty logins held (every login to the database
    // takes tens of megabytes for a moment).
    const long residentAfter = ResidentBytes();
    EXPECT_LT(residentAfter - residentBefore, 128L << 20)
        << "resident " << residentBefore << " before, " << residentAfter << " after";
}

// A hundred operators at one station log in at once as the client does, all connected before
// any has checked his password, with the listener's defaults: none is refused.
TEST_F(LoadTest, AHundredOperatorsOfOneStationLogInAtOnceWithTheDefaults) {
    constexpr int Clients = 100;
    std::vector<std::string> failures(Clients);
    std::latch allConnected(Clients);
    std::vector<std::thread> threads;
    for (int i = 0; i < Clients; ++i) {
        threads.emplace_back([&, i] {
            std::unique_ptr<multitier::TSocketConnection> connection;
            try {
                connection = Connect(FAQueryProgId);
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
            allConnected.arrive_and_wait();
            if (!connection) return;
            try {
                auto& server = connection->AppServer();
                if (!server.CallMethod("NewLogin", {"", i % 2 ? "zw0002" : "zw0001", "", ""})
                         .AsBoolean() ||
                    !server.CallMethod("CheckOperator", {Li.Name, Li.Password}).AsBoolean())
                    failures[i] = "login refused";
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < Clients; ++i) EXPECT_EQ(failures[i], "") << "client " << i;
    EXPECT_TRUE(Eventually([&] { return listener_->ConnectionCount() == 0; }));
}

// A client that breaks off while its instance holds a transaction: the instance is freed, its
// work taken back, and the table it locked is free for the others at once.
class BrokenClientTest : public LoopbackFixture {
protected:
    static std::string Frame(multitier::MessageKind kind, std::uint32_t id,
                             const std::string& payload) {
        return multitier::EncodeMessage(multitier::Message{kind, id, payload});
    }

    // Sends one request on a raw socket and returns the answer's kind.
    static multitier::MessageKind Ask(multitier::TSocket& socket, const std::string& frame) {
        socket.WriteAll(frame);
        auto answer = multitier::ReadMessage(socket, multitier::DefaultMaxMessageSize);
        if (!answer) throw base::Exception("the server closed the connection");
        return answer->Kind;
    }

    static std::string Call(std::uint32_t id, const std::string& method,
                            std::vector<Variant> args) {
        return Frame(multitier::MessageKind::Call, id,
                     multitier::EncodePayload(multitier::CallRequest{method, std::move(args)}));
    }

    static std::string Request(std::uint32_t id, const std::string& provider,
                               const std::string& text) {
        return Frame(
            multitier::MessageKind::DataRequest, id,
            multitier::EncodePayload(multitier::DataRequestRequest{provider, Variant(text)}));
    }
};

TEST_F(BrokenClientTest, TheTransactionOfAClientThatBreaksOffIsTakenBack) {
    auto good = Connect(FAQueryProgId);
    auto& server = good->AppServer();
    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
    ASSERT_TRUE(server.CallMethod("CheckOperator", {Wang.Name, Wang.Password}).AsBoolean());

    const std::string insert =
        Request(7, "ProviderSaveZJjs", "insert into FA_LB values ('09', 'held', 1)");
    struct Case {
        const char* name;
        std::string bytes;
        bool closeAfterSending;
    } cases[] = {
        {"random bytes", std::string("\x08\x00\x00\x00\xfe\x7a\x99\x00\x01\x02\xff\x10", 12),
         false},
        {"a length of 2 GiB", std::string("\x00\x00\x00\x80\x01\x00\x05", 7), false},
        {"a message cut off", insert.substr(0, insert.size() - 3), true},
    };
    int row = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        multitier::TSocket raw = multitier::TSocket::Connect("127.0.0.1", listener_->Port());
        using multitier::MessageKind;
        ASSERT_EQ(Ask(raw, Frame(MessageKind::Open, 1,
                                 multitier::EncodePayload(multitier::OpenRequest{FAQueryProgId}))),
                  MessageKind::Result);
        ASSERT_EQ(Ask(raw, Call(2, "NewLogin", {"", "zw0001", "", ""})), MessageKind::Result);
        ASSERT_EQ(Ask(raw, Call(3, "CheckOperator", {Zhang.Name, Zhang.Password})),
                  MessageKind::Result);
        ASSERT_EQ(Ask(raw, Request(4, "ProviderSaveZJjs", "SaveStart")), MessageKind::Result);
        ASSERT_EQ(Ask(raw, insert), MessageKind::Result);
        EXPECT_EQ(listener_->ConnectionCount(), 2);

        raw.WriteAll(c.bytes);
        if (c.closeAfterSending) {
            raw.Close();
        } else {
            auto last = multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize);
            ASSERT_TRUE(last);
            EXPECT_EQ(last->Kind, MessageKind::Error);
            EXPECT_FALSE(multitier::ReadMessage(raw, multitier::DefaultMaxMessageSize));
        }
        EXPECT_TRUE(Eventually([&] { return listener_->ConnectionCount() == 1; }));

        const std::string mine = std::to_string(row++);
        server.AS_DataRequest("ProviderSave",
                              Variant("insert into FA_LB values ('" + mine + "', 'after', 2)"));
        EXPECT_THAT(AnswerRows(server.AS_DataRequest(
                        "ProviderSelect",
                        Variant("select lbdm from FA_LB where lbdm in ('09', '" + mine + "')"))),
                    ElementsAre(mine));
    }
}

}  // namespace
}  // namespace acctserver::testing
