#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/multitier/message.h"
#include "platform/multitier/remotedatamodule.h"
#include "platform/multitier/socket.h"
#include "platform/multitier/tlscontext.h"

namespace multitier {

// A request that ran longer than the server's time limit and was cancelled.
class ERequestTimeout : public base::EDatabaseError {
    using EDatabaseError::EDatabaseError;
};

// The listener that clients' socket connections reach. Every accepted connection gets a
// thread of its own; the client's open message names the ProgID, and the thread creates that
// module's instance, runs each of its requests in order and frees it when the connection ends.
// A client that breaks the protocol is disconnected; the others go on.
//
// Limits keep one client, or many, from taking the server: a cap on the connections served
// at once and on those from one peer address (one more is answered with an error message and
// closed); a time within which a connection must send its open message after it was accepted,
// and each later message from its first byte on (a connection that is late is closed; an
// open connection may stay idle between messages for as long as it likes); a time limit for
// one request. A connection to a module that requires a login has a time of its own to log in
// after it was accepted (each message must begin before it; a connection that has not logged
// in by then is closed), and the connections not yet logged in have a cap of their own below
// the whole one, so that connections that open a module and never log in cannot keep out the
// operators who do. When they are at their cap, a new connection from a peer address within
// its small share of them (a quarter, two at least) is served in place of the connection that
// has waited longest to log in while no request of its runs, which is closed: one of a peer
// beyond its share when there is one. A request whose client closes its connection, or that runs past the limit, is
// cancelled through its instance (TRemoteDataModule::CancelRequest). When accepting fails for
// want of descriptors the listener backs off and goes on once descriptors are free again.
//
// With a TLS context every connection is encrypted from its first byte; the handshake is part
// of the time the open message has. Without one the link is plain, which the server allows
// on a loopback address only.
// Runs one request on the instance; the writer of its result's payload, which holds the
// result and, for a packet, gives its rows up as it writes them (WriteAnswer sends them as
// they are written). A call of a method whose arguments carry a secret
// (TRemoteDataModule::MethodCarriesSecrets) leaves the message's payload and its decoded
// arguments zeroed, whether it succeeds or fails.
TPayloadWriter RunRequest(TRemoteDataModule& module, Message& message);
// The same, the result's payload written whole, in the packet form the request asks for.
std::string DispatchRequest(TRemoteDataModule& module, Message& message);

class TSocketServer {
public:
    // The registry outlives the server.
    explicit TSocketServer(const TRemoteDataModuleRegistry& registry);
    ~TSocketServer();
    TSocketServer(const TSocketServer&) = delete;
    TSocketServer& operator=(const TSocketServer&) = delete;

    // The numeric IPv4 address to listen on; loopback unless set.
    const std::string& Address() const { return address_; }
    void SetAddress(std::string address);
    // The port; 0 picks a free one, which Port() tells once the server is open.
    std::uint16_t Port() const { return port_; }
    void SetPort(std::uint16_t port);
    std::uint32_t MaxMessageSize() const { return maxMessageSize_; }
    void SetMaxMessageSize(std::uint32_t size);
    // How large a request or an answer may be when it crosses in parts (2 GiB); a connection
    // that has not logged in sends no more than one message may hold.
    std::uint64_t MaxReassembledSize() const { return maxReassembledSize_; }
    void SetMaxReassembledSize(std::uint64_t size);
    int MaxConnections() const { return maxConnections_; }
    void SetMaxConnections(int count);
    int MaxConnectionsPerPeer() const { return maxConnectionsPerPeer_; }
    void SetMaxConnectionsPerPeer(int count);
    // By default the server listens on loopback, where every client shares one address, as
    // the users of one terminal server do elsewhere: a hundred of them logging in at once fit
    // the caps of one address and of those not logged in, and one address still leaves half
    // of the connections to the others.
    static constexpr int DefaultMaxConnections = 256;
    static constexpr int DefaultMaxConnectionsPerPeer = 128;
    static constexpr int DefaultMaxAwaitingLogin = 128;
    // Connections served at once that have not logged in (yet); beyond them one more from a
    // peer within its share (PeerAwaitingLoginShare) takes the place of the oldest idle one,
    // and is refused as beyond the other caps otherwise.
    int MaxAwaitingLogin() const { return maxAwaitingLogin_; }
    void SetMaxAwaitingLogin(int count);
    int PeerAwaitingLoginShare() const { return std::max(2, maxAwaitingLogin_ / 4); }
    // The time after the accept by which a connection must have logged in (30 s).
    std::chrono::milliseconds LoginTimeout() const { return loginTimeout_; }
    void SetLoginTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds MessageTimeout() const { return messageTimeout_; }
    void SetMessageTimeout(std::chrono::milliseconds timeout);
    // Zero: requests run without a limit. The request fails with ERequestTimeout's message.
    std::chrono::milliseconds RequestTimeLimit() const { return requestTimeLimit_; }
    void SetRequestTimeLimit(std::chrono::milliseconds limit);
    // A server's context (TTlsContext::Server or PresharedKey), or nullptr for a plain link.
    void SetTls(std::shared_ptr<const TTlsContext> context);

    // Starts listening; raises ESocketError when the port cannot be had, or when a plain link
    // is to listen on an address other than loopback.
    void Open();
    // Stops listening, closes every connection (freeing its instance) and waits for all the
    // threads to end.
    void Close();
    bool Active() const { return listener_.Valid(); }

    // The number of module instances alive, one per opened connection.
    int ConnectionCount() const;
    // The connections accepted and not yet ended, with a module open or not; refused ones
    // left out.
    int AcceptedCount() const;
    // The most bytes of one answer's payload the server has held encoded at once: about a
    // message's size however large the answers of packets are (WriteAnswer).
    std::size_t MostHeldAnswerBytes() const { return mostHeldAnswer_; }

    // Called from a connection's thread whenever an instance is created or freed, with the new
    // count; calls come one at a time. The handler must not close the server.
    std::function<void(int count)> OnConnectionCountChanged;
    // Connections that end on a protocol error, and requests refused before login, are logged
    // here (from the connections' threads, one line at a time); std::clog when not set.
    std::function<void(const std::string& line)> OnLog;

private:
    enum TCancelReason { crNone, crClientGone, crTimeLimit };
    struct Connection {
        int Id = 0;
        std::string Peer;
        std::string Refusal;  // the reason a connection beyond the caps hears before it ends
        TSocket Socket;
        Deadline AcceptedAt;
        bool AwaitingLogin = true;  // no login yet; counted in awaitingLogin_ while served
        // What the watch needs of a request under way, under WatchLock.
        std::mutex WatchLock;
        TRemoteDataModule* Running = nullptr;
        Deadline RunsUntil = NoDeadline;
        TCancelReason Cancelled = crNone;
    };
    class TRunning;

    void CheckInactive() const;
    void AcceptLoop();
    void Admit(TSocket socket);
    void StartThread(std::list<Connection>::iterator connection);
    void Serve(std::list<Connection>::iterator connection);
    void Refuse(Connection& connection);
    // Refuses the connection, and then the refusals waiting for a turn one after another, on
    // the connection's own thread.
    void RefuseInTurn(std::list<Connection>::iterator connection);
    bool RefusalsBackedUp() const;
    void LogRefusal(const std::string& peer, const std::string& refusal);
    // Lines a peer can make the server write as fast as it connects (refusals, handshakes it
    // dropped) are written at most once a second, the next one counting those left out.
    struct RateLimitedLines {
        Deadline logAfter{};
        int notLogged = 0;
    };
    void LogAtMostEverySecond(RateLimitedLines& lines, std::string line);
    void Finish(std::list<Connection>::iterator connection);
    void LoggedIn(Connection& connection);
    // Under connectionsLock_: no longer counted as awaiting its login.
    void StopAwaiting(Connection& connection);
    // Under connectionsLock_: closes the connection that has waited longest to log in while
    // idle, to make room for a new one; false when there is none.
    bool CloseOldestIdleAwaiting();
    void WatchLoop();
    void ChangeCount(int delta);
    void Log(const std::string& line);

    const TRemoteDataModuleRegistry& registry_;
    std::string address_ = "127.0.0.1";
    std::uint16_t port_ = 0;
    std::uint32_t maxMessageSize_ = DefaultMaxMessageSize;
    std::uint64_t maxReassembledSize_ = DefaultMaxReassembledSize;
    int maxConnections_ = DefaultMaxConnections;
    int maxConnectionsPerPeer_ = DefaultMaxConnectionsPerPeer;
    int maxAwaitingLogin_ = DefaultMaxAwaitingLogin;
    std::chrono::milliseconds loginTimeout_ = std::chrono::seconds(30);
    std::chrono::milliseconds messageTimeout_ = std::chrono::seconds(30);
    std::chrono::milliseconds requestTimeLimit_ = std::chrono::seconds(300);

    TSocket listener_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::shared_ptr<const TTlsContext> tls_;
    std::thread acceptThread_;
    std::mutex rateLock_;
    RateLimitedLines refusalLines_;
    RateLimitedLines handshakeLines_;

    // Connection threads are detached; each removes its entry as its last step, and Close
    // waits until the list is empty.
    mutable std::mutex connectionsLock_;
    std::atomic<std::size_t> mostHeldAnswer_{0};
    std::condition_variable connectionEnded_;
    std::list<Connection> connections_;
    std::map<std::string, int> perPeer_;
    int served_ = 0;    // connections_ that are not refused
    int refusing_ = 0;  // the others
    // Connections refused while as many refusals as may run at once are under way: each waits
    // for a refusing thread to answer it. While too many wait, the listener leaves the next
    // ones in its backlog, so that every refused connection hears its reason.
    struct WaitingRefusal {
        TSocket Socket;
        std::string Peer, Refusal;
        Deadline AcceptedAt;
    };
    std::deque<WaitingRefusal> waitingRefusals_;
    int awaitingLogin_ = 0;  // served_ that have not logged in
    std::map<std::string, int> awaitingPerPeer_;
    int nextId_ = 1;

    std::thread watchThread_;
    std::mutex watchStopLock_;
    std::condition_variable watchStop_;
    bool stopWatching_ = false;

    mutable std::mutex countLock_;
    int count_ = 0;
    std::mutex logLock_;
};

}  // namespace multitier
