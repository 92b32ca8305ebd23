/*
 * Runs a real server and real clients against each other over loopback sockets and checks what
 * plain, certificate and pre-shared key links let through and what they refuse. The fixture holds
 * one server; a test gives it keys with SetTls, opens it, and then builds clients whose questions
 * about a certificate are recorded in asked and answered with trust. The order matters, because a
 * client takes its port from the server when it is built. Modules and log lines come and go on the
 * server's own time, so tests wait for them with Eventually, and the log is read under logLock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "platform/multitier/tests/fakemodule.h"
#include "platform/multitier/tlscontext.h"
#include "platform/multitier/trustedservers.h"
#include "testsupport/tempfolder.h"

namespace {

using data::Variant;
using multitier::ESocketError;
using multitier::TSocket;
using multitier::TSocketConnection;
using multitier::TTlsContext;
using multitier_test::Eventually;
using multitier_test::LiveModules;
using multitier_test::TFakeModule;
using ::testing::HasSubstr;

// A relay between a client and the server that keeps every byte the client sent, as a
// capture of the link would.
class TRelay {
public:
    // Listening on port 0 lets the system pick a free port. The thread is started in the body, not
    // in the initialiser list, because lock_ and sent_ are declared after thread_ and would not
    // exist yet when Run began.
    explicit TRelay(std::uint16_t serverPort)
        : listener_(TSocket::Listen("127.0.0.1", 0)), serverPort_(serverPort) {
        thread_ = std::thread([this] { Run(); });
    }
    // The thread uses the members, so it has to be joined before they are destroyed; a std::thread
    // destroyed while still joinable ends the program. The shutdown comes first, for a Run that is
    // still waiting in Accept.
    ~TRelay() {
        listener_.Shutdown();
        thread_.join();
    }
    std::uint16_t Port() const { return listener_.LocalPort(); }
    // Returns a copy made under the lock, since Run may still be appending.
    std::string Sent() {
        std::lock_guard guard(lock_);
        return sent_;
    }

private:
    // Serves a single connection. It ends when either side closes or fails, or when nothing has
    // moved for 10 seconds.
    void Run() {
        TSocket client = listener_.Accept();
        if (!client.Valid()) return;
        TSocket server = TSocket::Connect("127.0.0.1", serverPort_);
        // Index 0 is the client and index 1 the server; the loop below picks the direction by that
        // index.
        pollfd fds[2] = {{client.Handle(), POLLIN, 0}, {server.Handle(), POLLIN, 0}};
        char buffer[16384];
        while (poll(fds, 2, 10'000) > 0) {
            for (int i = 0; i < 2; ++i) {
                // Any event counts, not just POLLIN: poll also reports hang-ups and errors, and
                // the recv that follows then returns 0 or less and ends the relay.
                if (!fds[i].revents) continue;
                ssize_t n = recv(fds[i].fd, buffer, sizeof buffer, 0);
                if (n <= 0) return;
                // Only the client's direction is kept. The bytes are recorded before they are
                // forwarded, so once the server has answered a message, that message is already in
                // sent_.
                if (i == 0) {
                    std::lock_guard guard(lock_);
                    sent_.append(buffer, n);
                }
                (i == 0 ? server : client).WriteAll(std::string_view(buffer, n));
            }
        }
    }

    TSocket listener_;
    std::uint16_t serverPort_;
    std::thread thread_;
    std::mutex lock_;
    std::string sent_;
};

class TlsLinkTest : public testsupport::TempFolderTest {
protected:
    TlsLinkTest() : server(registry) {
        registry.RegisterRemoteDataModule("Test.Fake",
                                          [] { return std::make_unique<TFakeModule>(); });
        server.OnLog = [this](const std::string& line) {
            std::lock_guard guard(logLock);
            log.push_back(line);
        };
    }
    // Closes the server while log and logLock still exist: they are declared after it and so are
    // destroyed before it. The check then fails any test that leaves a module alive.
    ~TlsLinkTest() override {
        server.Close();
        EXPECT_EQ(LiveModules, 0);
    }

    // Makes a new certificate in the test's own folder. Each name can be used once in a test,
    // because a second call would find the file and fail the expectation.
    std::string Certificate(const std::string& name) {
        std::string file = TempPath() + "/" + name;
        EXPECT_TRUE(multitier::EnsureServerCertificate(file, "acctserver"));
        return file;
    }

    // Prepares a connection without opening it. Port 0 stands for the server's own port, and a
    // null tls gives a plain link. The callback reads trust when the question is asked, so a test
    // may change the answer after building the client.
    std::unique_ptr<TSocketConnection> Client(std::shared_ptr<const TTlsContext> tls,
                                              std::uint16_t port = 0) {
        auto c = std::make_unique<TSocketConnection>();
        c->SetAddress("127.0.0.1");
        c->SetPort(port ? port : server.Port());
        c->SetServerName("Test.Fake");
        c->SetTls(std::move(tls));
        c->OnConfirmCertificate = [this](const std::string& where, const std::string& print) {
            asked.push_back(where + " " + print);
            return trust;
        };
        return c;
    }

    // Looks for the text in all lines logged since the fixture was built.
    bool Logged(const std::string& text) {
        std::lock_guard guard(logLock);
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Declared before server, which is constructed from it and must be destroyed first.
    multitier::TRemoteDataModuleRegistry registry;
    multitier::TSocketServer server;
    std::mutex logLock;
    std::vector<std::string> log;
    // One entry for each question, in order, as "address:port fingerprint".
    std::vector<std::string> asked;
    bool trust = true;
};

TEST_F(TlsLinkTest, TheClientTrustsTheServersCertificateOnceAndRefusesAnotherOne) {
    const std::string file = Certificate("server.pem");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(multitier::EnsureServerCertificate(file, "acctserver"));  // made once
    server.SetTls(TTlsContext::Server(file));
    server.Open();
    // Trust is looked up by address and port together, so this text is the key for all the checks
    // below.
    const std::string where = "127.0.0.1:" + std::to_string(server.Port());
    const std::string fingerprint = multitier::CertificateFileFingerprint(file);

    // Declined: nothing is trusted and nothing opened.
    trust = false;
    try {
        Client(TTlsContext::Client())->Open();
        ADD_FAILURE() << "a declined certificate was used";
    } catch (const ESocketError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("is not trusted"));
    }
    EXPECT_EQ(multitier::TrustedFingerprint(where), "");
    trust = true;
    EXPECT_EQ(Client(TTlsContext::Client())->AppServer().CallMethod("Add", {40, 2}),
              Variant(int64_t{42}));
    EXPECT_EQ(multitier::TrustedFingerprint(where), fingerprint);
    EXPECT_EQ(Client(TTlsContext::Client())->AppServer().CallMethod("Add", {1, 2}),
              Variant(int64_t{3}));
    // Three connections but two questions: the declined one and the first accepted one. The third
    // connection found the stored fingerprint and did not ask.
    EXPECT_EQ(asked,
              (std::vector<std::string>{where + " " + fingerprint, where + " " + fingerprint}));

    // The same server address with another certificate is refused without asking.
    const std::uint16_t port = server.Port();
    server.Close();
    // Opens again on the port read before the close. On another port the server would count as a
    // new address, and the client would ask instead of refusing.
    server.SetPort(port);
    server.SetTls(TTlsContext::Server(Certificate("other.pem")));
    server.Open();
    asked.clear();
    try {
        Client(TTlsContext::Client())->Open();
        ADD_FAILURE() << "a changed certificate was accepted";
    } catch (const ESocketError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("is not the one trusted before"));
    }
    // trust is still true, so a question would have been answered with yes; the empty list shows
    // that the refusal came without one.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(multitier::TrustedFingerprint(where), fingerprint);
}

TEST_F(TlsLinkTest, APresharedKeyLinksOnlyClientsWithTheSameKey) {
    // The key may be any text, as its bytes are hashed; both sides need the same bytes, and so the
    // same encoding.
    server.SetTls(TTlsContext::PresharedKey(true, "固定的密钥 of the site"));
    server.Open();
    EXPECT_EQ(Client(TTlsContext::PresharedKey(false, "固定的密钥 of the site"))
                  ->AppServer()
                  .CallMethod("Add", {2, 3}),
              Variant(int64_t{5}));
    EXPECT_THROW(Client(TTlsContext::PresharedKey(false, "another key"))->Open(), ESocketError);
    // A null context makes a plain client, whose first bytes are a message and not a handshake.
    EXPECT_THROW(Client(nullptr)->Open(), base::EDatabaseError);
    // The server drops its modules some time after a client has gone, so the count is waited for.
    EXPECT_TRUE(Eventually([&] { return LiveModules == 0; }));
}

// An impostor with a certificate of its own and no key: the client of a fixed key ends the
// handshake and the impostor reads none of its messages.
TEST_F(TlsLinkTest, AClientOfAFixedKeyRefusesAServerWithoutTheKey) {
    const auto impostorTls = TTlsContext::Server(Certificate("impostor.pem"));
    TSocket listener = TSocket::Listen("127.0.0.1", 0);
    // -1 until the impostor is done, then 1 if it read a byte of the client's message and 0 if it
    // did not.
    std::atomic<long> read{-1};
    std::thread impostor([&] {
        TSocket peer = listener.Accept();
        char buffer[1];
        try {
            // The deadlines here and on the read bound the thread's life, so that the join below
            // returns even if the client stays silent.
            peer.StartTls(*impostorTls, std::chrono::steady_clock::now() + std::chrono::seconds(5));
            read = peer.ReadExact(buffer, 1,
                                  std::chrono::steady_clock::now() + std::chrono::seconds(5))
                       ? 1
                       : 0;
        } catch (const ESocketError&) {
            read = 0;
        }
    });
    try {
        Client(TTlsContext::PresharedKey(false, "固定的密钥 of the site"), listener.LocalPort())
            ->Open();
        ADD_FAILURE() << "a server without the key was used";
    } catch (const ESocketError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("The encrypted link could not be set up"));
    }
    // Joined before the result is read, and before the listener and context that the thread holds
    // by reference are destroyed.
    impostor.join();
    EXPECT_EQ(read.load(), 0) << "the impostor read the client's message";
    EXPECT_TRUE(asked.empty()) << "no certificate is offered for trust";
}

// Peers that drop their handshakes as fast as they connect cannot flood the server's log: one
// line a second, the next one counting the handshakes left out.
TEST_F(TlsLinkTest, DroppedHandshakesAreLoggedAtMostOnceASecond) {
    server.SetTls(TTlsContext::PresharedKey(true, "key"));
    server.Open();
    // Takes the lock and returns copies, so it can be called again and again while the server is
    // still logging.
    auto handshakeLines = [&] {
        std::lock_guard guard(logLock);
        std::vector<std::string> lines;
        for (const std::string& line : log)
            if (line.find(": closed: ") != std::string::npos) lines.push_back(line);
        return lines;
    };
    // Taken before the first connection, so that the measured time covers all the lines counted
    // below.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 40; ++i) {
        // The socket lives for one pass of the loop, so each peer connects, writes and is gone.
        TSocket peer = TSocket::Connect("127.0.0.1", server.Port());
        peer.WriteAll("not a handshake at all\r\n");
    }
    EXPECT_TRUE(Eventually([&] { return LiveModules == 0 && !handshakeLines().empty(); }));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    // The seconds are rounded down and one is added for the line at the start: 40 peers within 0.4
    // s allow 1 line, and 2.3 s allow 3, at about 0, 1 and 2 s.
    EXPECT_LE(handshakeLines().size(), static_cast<std::size_t>(seconds + 1));
    // Waits out the one-second limit, so that the next failed handshake gets a line of its own,
    // which carries the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    TSocket last = TSocket::Connect("127.0.0.1", server.Port());
    last.WriteAll("still no handshake\r\n");
    EXPECT_TRUE(Eventually([&] {
        auto lines = handshakeLines();
        return !lines.empty() && lines.back().find("more since the last line") != std::string::npos;
    }));
}

TEST_F(TlsLinkTest, APlainLinkListensOnLoopbackOnly) {
    server.SetAddress("0.0.0.0");
    try {
        server.Open();
        ADD_FAILURE() << "a plain link listens on every address";
    } catch (const ESocketError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("loopback address only"));
    }
    server.SetTls(TTlsContext::PresharedKey(true, "key"));
    EXPECT_NO_THROW(server.Open());
}

// An operator's login crosses an encrypted link unreadable, and the bytes captured from one
// connection open nothing when they are sent again.
TEST_F(TlsLinkTest, ACaptureShowsNoSecretAndReplaysNothing) {
    const std::string secret = "zs-pass-7731";
    struct Case {
        const char* name;
        std::shared_ptr<const TTlsContext> server, client;
        // Whether the password is expected to be found in the captured bytes.
        bool readable;
    } cases[] = {
        {"plain", nullptr, nullptr, true},
        {"certificate", TTlsContext::Server(Certificate("server.pem")), TTlsContext::Client(),
         false},
        {"pre-shared key", TTlsContext::PresharedKey(true, "k"),
         TTlsContext::PresharedKey(false, "k"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Close();
        server.SetTls(c.server);
        server.Open();
        std::string captured;
        {
            // The relay is declared before the client, so the client is destroyed first and the
            // relay's thread sees its connection end.
            TRelay relay(server.Port());
            auto client = Client(c.client, relay.Port());
            // The login is expected to fail; what matters is that the password has crossed the
            // link.
            EXPECT_EQ(client->AppServer().CallMethod("LoginOperator", {"Wang", secret}),
                      Variant(false));
            client->Close();
            EXPECT_TRUE(Eventually([&] { return LiveModules == 0; }));
            captured = relay.Sent();
        }
        // The plain case proves that the capture works: without it, a relay that recorded nothing
        // would pass the encrypted cases.
        EXPECT_EQ(captured.find(secret) != std::string::npos, c.readable);
        if (c.readable) continue;

        TSocket replay = TSocket::Connect("127.0.0.1", server.Port());
        // Sends the whole old stream, hello included. The server adds new random values to each
        // handshake, so the old records do not fit the new keys.
        replay.WriteAll(captured);
        char byte;
        try {
            // Drains whatever the server answers until it closes the link or an error is raised.
            // The 10 seconds start anew for each byte.
            while (replay.ReadExact(&byte, 1,
                                    std::chrono::steady_clock::now() + std::chrono::seconds(10))) {
            }
        } catch (const ESocketError&) {
        }
        // No module was made for the replayed connection.
        EXPECT_EQ(LiveModules, 0);
        EXPECT_TRUE(Eventually([&] { return Logged("The encrypted link could not be set up"); }));
    }
}

}  // namespace

// A plain server reads the client's hello as the start of a message and waits for the rest of
// it; the client gives up when its handshake timeout has passed instead of waiting on.
TEST_F(TlsLinkTest, AnEncryptedClientOfAPlainServerFailsAtItsHandshakeTimeout) {
    server.SetAddress("127.0.0.1");
    server.Open();
    const std::shared_ptr<const TTlsContext> kinds[] = {
        TTlsContext::Client(), TTlsContext::PresharedKey(false, "固定的密钥 of the site")};
    for (const auto& tls : kinds) {
        auto client = Client(tls);
        // Short, to keep the test quick; the server sends no answer, so each kind waits out the
        // whole time.
        client->SetHandshakeTimeout(std::chrono::milliseconds(200));
        EXPECT_THROW(client->Open(), multitier::ESocketTimeout);
        EXPECT_FALSE(client->Connected());
    }
    // The handshake never got as far as a certificate, so there was nothing to ask about.
    EXPECT_TRUE(asked.empty());
}
