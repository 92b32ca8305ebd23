#include "platform/multitier/socketserver.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <system_error>
#include <typeinfo>

#include "platform/base/heap.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"

namespace multitier {

namespace {

// The class name of an exception without its namespace, as the client shows it.
std::string ClassNameOf(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

ErrorReply ReplyFor(const std::exception& e) {
    ErrorReply reply{e.what(), ClassNameOf(e), 0};
    if (auto* io = dynamic_cast<const base::EInOutError*>(&e)) reply.ErrorCode = io->ErrorCode();
    if (auto* rec = dynamic_cast<const data::EReconcileError*>(&e))
        reply.ErrorCode = rec->ErrorCode();
    return reply;
}

// Bytes of the client still unread would turn the close into a reset, which can lose the last
// word on its way; the client gets a moment to read it and close.
void Linger(TSocket& socket) {
    shutdown(socket.Handle(), SHUT_WR);
    char discard;
    const Deadline until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    try {
        while (socket.ReadExact(&discard, 1, until)) {
        }
    } catch (const ESocketError&) {
    }
}

// "300", or "0.25" for a time that is no whole number of seconds.
std::string SecondsText(std::chrono::milliseconds time) {
    std::string text = std::to_string(time.count() / 1000);
    if (long long part = time.count() % 1000) {
        std::string digits = std::to_string(1000 + part).substr(1);
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return text;
}

// The bytes and arguments of a call whose arguments carry a secret, wiped when it ends,
// however it ends.
class TWipedCall {
public:
    TWipedCall(bool secret, Message& message, std::vector<data::Variant>& args,
               std::vector<data::Variant>& sent)
        : secret_(secret), message_(message), args_(args), sent_(sent) {}
    ~TWipedCall() {
        if (!secret_) return;
        base::WipeText(message_.Payload);
        for (auto* values : {&args_, &sent_})
            for (data::Variant& value : *values) value.Wipe();
    }
    TWipedCall(const TWipedCall&) = delete;
    TWipedCall& operator=(const TWipedCall&) = delete;

private:
    bool secret_;
    Message& message_;
    std::vector<data::Variant>& args_;
    std::vector<data::Variant>& sent_;
};

// Raises the value to `candidate` when that is larger, whatever other threads do meanwhile.
void RaiseTo(std::atomic<std::size_t>& value, std::size_t candidate) {
    std::size_t held = value.load();
    while (candidate > held && !value.compare_exchange_weak(held, candidate)) {
    }
}

// An answer of this many bytes or more leaves the heap's free memory given back to the system.
constexpr std::uint64_t TrimAfterBytes = 1024 * 1024;

// The form of the packets in the answer to a request: trailing blanks counted for a client
// that said it reads them.
std::uint16_t PacketFormFor(const Message& request) {
    return request.Version >= CountedBlanksProtocolVersion ? data::CountedBlanksPacketVersion
                                                           : data::PacketVersion;
}

}  // namespace

namespace {

// The writer of a payload that is whole already.
template <class T>
TPayloadWriter Writes(T payload) {
    return [payload = std::make_shared<const T>(std::move(payload))](data::PacketWriter& w) {
        WritePayload(w, *payload);
    };
}

// The writer of an answer whose packet is given up row by row as it is written.
template <class T>
TPayloadWriter Moves(T payload) {
    return [payload = std::make_shared<T>(std::move(payload))](data::PacketWriter& w) {
        WritePayload(w, std::move(*payload));
    };
}

}  // namespace

TPayloadWriter RunRequest(TRemoteDataModule& module, Message& message) {
    switch (message.Kind) {
        case MessageKind::Call: {
            auto req = DecodePayload<CallRequest>(message.Payload);
            std::vector<data::Variant> sent = req.Args;
            const TWipedCall wiped(module.MethodCarriesSecrets(req.Name), message, req.Args, sent);
            CallResult res;
            res.Result = module.CallMethod(req.Name, req.Args);
            res.ArgCount = static_cast<std::uint32_t>(sent.size());
            if (req.Args.size() != sent.size())
                throw EProtocolError("A method changed the number of its arguments");
            for (std::size_t i = 0; i < sent.size(); ++i)
                if (!(req.Args[i] == sent[i]))
                    res.Changed.emplace_back(static_cast<std::uint32_t>(i), std::move(req.Args[i]));
            return Writes(std::move(res));
        }
        case MessageKind::ApplyUpdates: {
            auto req = DecodePayload<ApplyUpdatesRequest>(message.Payload);
            ApplyUpdatesResult res;
            res.Errors = module.AS_ApplyUpdates(req.ProviderName, req.Delta, req.MaxErrors,
                                                res.ErrorCount, req.OwnerData);
            res.OwnerData = std::move(req.OwnerData);
            return Writes(std::move(res));
        }
        case MessageKind::GetRecords: {
            auto req = DecodePayload<GetRecordsRequest>(message.Payload);
            GetRecordsResult res;
            res.Packet =
                module.GetRecordsSpooled(req.ProviderName, req.Count, res.RecordsOut, req.Options,
                                         req.CommandText, req.Params, req.OwnerData);
            res.Params = std::move(req.Params);
            res.OwnerData = std::move(req.OwnerData);
            return Moves(std::move(res));
        }
        case MessageKind::DataRequest: {
            auto req = DecodePayload<DataRequestRequest>(message.Payload);
            if (std::optional<data::DataPacket> packet =
                    module.AS_DataRequestPacket(req.ProviderName, req.Data))
                return Moves(DataRequestPacketResult{std::move(*packet)});
            return Writes(DataRequestResult{module.AS_DataRequest(req.ProviderName, req.Data)});
        }
        case MessageKind::GetProviderNames:
            DecodePayload<GetProviderNamesRequest>(message.Payload);
            return Writes(GetProviderNamesResult{module.AS_GetProviderNames()});
        case MessageKind::GetParams: {
            auto req = DecodePayload<GetParamsRequest>(message.Payload);
            GetParamsResult res;
            res.Params = module.AS_GetParams(req.ProviderName, req.OwnerData);
            res.OwnerData = std::move(req.OwnerData);
            return Writes(std::move(res));
        }
        case MessageKind::RowRequest: {
            auto req = DecodePayload<RowRequestRequest>(message.Payload);
            RowRequestResult res;
            res.Packet =
                module.AS_RowRequest(req.ProviderName, req.Row, req.RequestType, req.OwnerData);
            res.OwnerData = std::move(req.OwnerData);
            return Moves(std::move(res));
        }
        case MessageKind::Execute: {
            auto req = DecodePayload<ExecuteRequest>(message.Payload);
            module.AS_Execute(req.ProviderName, req.CommandText, req.Params, req.OwnerData);
            return Writes(ExecuteResult{std::move(req.Params), std::move(req.OwnerData)});
        }
        default:
            throw EProtocolError("Unexpected message kind " +
                                 std::to_string(static_cast<int>(message.Kind)));
    }
}

std::string DispatchRequest(TRemoteDataModule& module, Message& message) {
    const TPayloadWriter write = RunRequest(module, message);
    data::PacketWriter w(PacketFormFor(message));
    write(w);
    return w.Take();
}

// Marks the connection's request as under way for the watch, and as ended when it goes out
// of scope, however the request ends.
class TSocketServer::TRunning {
public:
    TRunning(Connection& connection, TRemoteDataModule& instance, std::chrono::milliseconds limit)
        : connection_(connection) {
        std::lock_guard guard(connection_.WatchLock);
        connection_.Running = &instance;
        connection_.RunsUntil =
            limit.count() > 0 ? std::chrono::steady_clock::now() + limit : NoDeadline;
        connection_.Cancelled = crNone;
    }
    ~TRunning() { End(); }
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;

    // Why the request was cancelled, if it was.
    TCancelReason End() {
        std::lock_guard guard(connection_.WatchLock);
        connection_.Running = nullptr;
        return connection_.Cancelled;
    }

private:
    Connection& connection_;
};

TSocketServer::TSocketServer(const TRemoteDataModuleRegistry& registry) : registry_(registry) {}

TSocketServer::~TSocketServer() {
    Close();
}

void TSocketServer::CheckInactive() const {
    if (Active()) throw base::EInvalidOperation("Cannot change the socket server while it is open");
}

void TSocketServer::SetAddress(std::string address) {
    CheckInactive();
    address_ = std::move(address);
}

void TSocketServer::SetPort(std::uint16_t port) {
    CheckInactive();
    port_ = port;
}

void TSocketServer::SetMaxMessageSize(std::uint32_t size) {
    CheckInactive();
    maxMessageSize_ = size;
}

void TSocketServer::SetMaxReassembledSize(std::uint64_t size) {
    CheckInactive();
    maxReassembledSize_ = size;
}

void TSocketServer::SetMaxConnections(int count) {
    CheckInactive();
    maxConnections_ = std::max(count, 1);
}

void TSocketServer::SetMaxConnectionsPerPeer(int count) {
    CheckInactive();
    maxConnectionsPerPeer_ = std::max(count, 1);
}

void TSocketServer::SetMaxAwaitingLogin(int count) {
    CheckInactive();
    maxAwaitingLogin_ = std::max(count, 1);
}

void TSocketServer::SetLoginTimeout(std::chrono::milliseconds timeout) {
    CheckInactive();
    loginTimeout_ = timeout;
}

void TSocketServer::SetMessageTimeout(std::chrono::milliseconds timeout) {
    CheckInactive();
    messageTimeout_ = timeout;
}

void TSocketServer::SetRequestTimeLimit(std::chrono::milliseconds limit) {
    CheckInactive();
    requestTimeLimit_ = limit;
}

void TSocketServer::SetTls(std::shared_ptr<const TTlsContext> context) {
    CheckInactive();
    tls_ = std::move(context);
}

void TSocketServer::Open() {
    if (Active()) return;
    if (!tls_ && address_.rfind("127.", 0) != 0)
        throw ESocketError(
            "A link without encryption may listen on the loopback address only, "
            "not on " +
            address_);
    TSocket listener = TSocket::Listen(address_, port_);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw ESocketError("Cannot create the server's wake pipe");
    fcntl(listener.Handle(), F_SETFL, fcntl(listener.Handle(), F_GETFL) | O_NONBLOCK);
    listener_ = std::move(listener);
    port_ = listener_.LocalPort();
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    stopWatching_ = false;
    watchThread_ = std::thread([this] { WatchLoop(); });
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

void TSocketServer::Close() {
    if (!Active()) return;
    char wake = 1;
    while (write(wakeWrite_, &wake, 1) < 0 && errno == EINTR) {
    }
    acceptThread_.join();
    listener_.Close();
    close(wakeRead_);
    close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
    {
        std::unique_lock guard(connectionsLock_);
        waitingRefusals_.clear();
        for (Connection& c : connections_) {
            c.Socket.Shutdown();
            std::lock_guard watch(c.WatchLock);
            if (c.Running) {
                c.Cancelled = crClientGone;
                c.Running->CancelRequest();
            }
        }
        connectionEnded_.wait(guard, [this] { return connections_.empty(); });
    }
    {
        std::lock_guard guard(watchStopLock_);
        stopWatching_ = true;
    }
    watchStop_.notify_all();
    watchThread_.join();
}

void TSocketServer::AcceptLoop() {
    std::chrono::milliseconds backOff{0};
    bool pausing = false;
    for (;;) {
        pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {listener_.Handle(), POLLIN, 0}};
        // While pausing the listener is left alone; the wake pipe still ends the loop.
        if (pausing) fds[1].fd = -1;
        if (poll(fds, 2, pausing ? static_cast<int>(backOff.count()) : -1) < 0) {
            if (errno == EINTR) continue;
            Log("socket server stopped: poll failed");
            return;
        }
        if (fds[0].revents) return;
        if (pausing) {
            pausing = false;
            continue;
        }
        if (!(fds[1].revents & POLLIN)) continue;
        // Refused connections wait for their answer: the next ones wait in the backlog.
        if (RefusalsBackedUp()) {
            pollfd wake{wakeRead_, POLLIN, 0};
            if (poll(&wake, 1, 10) > 0) return;
            continue;
        }
        // The listener does not block: a client that gave up meanwhile leaves nothing to
        // accept.
        TSocket accepted = listener_.Accept();
        if (!accepted.Valid()) {
            const int error = errno;
            // Out of descriptors or memory: the pending client waits in the backlog while the
            // listener pauses, up to a second between tries, instead of spinning on it.
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                if (backOff.count() == 0)
                    Log(std::string("accepting connections failed: ") + std::strerror(error) +
                        "; trying again");
                backOff = std::min<std::chrono::milliseconds>(
                    backOff.count() ? backOff * 2 : std::chrono::milliseconds(10),
                    std::chrono::seconds(1));
                pausing = true;
            }
            continue;
        }
        if (backOff.count() > 0) {
            Log("accepting connections again");
            backOff = std::chrono::milliseconds(0);
        }
        Admit(std::move(accepted));
    }
}

namespace {

// Refusals in progress at most, each on a thread of its own; beyond them refused connections
// wait for their turn, so that a flood costs no more threads than this.
constexpr int MaxRefusing = 16;
// Refused connections waiting for their turn at most; beyond them the listener pauses.
constexpr std::size_t MaxWaitingRefusals = 512;

}  // namespace

void TSocketServer::Admit(TSocket socket) {
    const std::string peer = socket.PeerAddress();
    std::unique_lock guard(connectionsLock_);
    std::string refusal;
    if (served_ >= maxConnections_)
        refusal = "服务器的连接数已达上限（" + std::to_string(maxConnections_) +
                  "），请稍后再试";
    else if (perPeer_[peer] >= maxConnectionsPerPeer_)
        refusal = "来自 " + peer + " 的连接数已达上限（" +
                  std::to_string(maxConnectionsPerPeer_) + "），请稍后再试";
    else if (awaitingLogin_ >= maxAwaitingLogin_ &&
             (awaitingPerPeer_[peer] >= PeerAwaitingLoginShare() || !CloseOldestIdleAwaiting()))
        refusal = "尚未登录的连接过多（" + std::to_string(maxAwaitingLogin_) +
                  "），请稍后再试";
    if (perPeer_[peer] == 0) perPeer_.erase(peer);
    if (awaitingPerPeer_[peer] == 0) awaitingPerPeer_.erase(peer);
    if (!refusal.empty()) {
        LogRefusal(peer, refusal);
        if (refusing_ >= MaxRefusing) {
            waitingRefusals_.push_back(
                {std::move(socket), peer, std::move(refusal), std::chrono::steady_clock::now()});
            return;
        }
    }
    auto it = connections_.emplace(connections_.end());
    it->Id = nextId_++;
    it->Peer = peer;
    it->Refusal = std::move(refusal);
    it->Socket = std::move(socket);
    it->AcceptedAt = std::chrono::steady_clock::now();
    if (it->Refusal.empty()) {
        ++served_;
        ++awaitingLogin_;
        ++awaitingPerPeer_[peer];
        ++perPeer_[peer];
    } else {
        ++refusing_;
    }
    StartThread(it);
}

// Under connectionsLock_.
void TSocketServer::StartThread(std::list<Connection>::iterator it) {
    try {
        std::thread([this, it] { Serve(it); }).detach();
    } catch (const std::system_error&) {
        if (it->Refusal.empty()) {
            --served_;
            StopAwaiting(*it);
            if (--perPeer_[it->Peer] == 0) perPeer_.erase(it->Peer);
        } else {
            --refusing_;
        }
        connections_.erase(it);  // closes the client's socket
        Log("connection refused: no thread to serve it");
    }
}

// A flood of connections beyond the caps writes a line a second at most, with the number of
// those it stands for.
void TSocketServer::LogRefusal(const std::string& peer, const std::string& refusal) {
    LogAtMostEverySecond(refusalLines_, "connection from " + peer + " refused: " + refusal);
}

void TSocketServer::LogAtMostEverySecond(RateLimitedLines& lines, std::string line) {
    {
        std::lock_guard guard(rateLock_);
        const Deadline now = std::chrono::steady_clock::now();
        if (now < lines.logAfter) {
            ++lines.notLogged;
            return;
        }
        if (lines.notLogged > 0)
            line += " (and " + std::to_string(lines.notLogged) + " more since the last line)";
        lines.notLogged = 0;
        lines.logAfter = now + std::chrono::seconds(1);
    }
    Log(line);
}

void TSocketServer::Refuse(Connection& connection) {
    try {
        WriteMessage(connection.Socket,
                     Message{MessageKind::Error, 0,
                             EncodePayload(ErrorReply{connection.Refusal, "ESocketError", 0})},
                     maxMessageSize_);
    } catch (const ESocketError&) {
    }
}

void TSocketServer::RefuseInTurn(std::list<Connection>::iterator it) {
    for (;;) {
        Connection& connection = *it;
        try {
            if (tls_) connection.Socket.StartTls(*tls_, connection.AcceptedAt + messageTimeout_);
            Refuse(connection);
            Linger(connection.Socket);
        } catch (const ESocketError& e) {
            LogAtMostEverySecond(handshakeLines_, "connection " + std::to_string(connection.Id) +
                                                      " (" + connection.Peer +
                                                      "): closed: " + e.Message());
        }
        std::lock_guard guard(connectionsLock_);
        if (waitingRefusals_.empty()) {
            --refusing_;
            connections_.erase(it);
            connectionEnded_.notify_all();
            return;
        }
        // The next refusal that waits takes this one's place.
        WaitingRefusal& next = waitingRefusals_.front();
        connection.Id = nextId_++;
        connection.Peer = std::move(next.Peer);
        connection.Refusal = std::move(next.Refusal);
        connection.Socket = std::move(next.Socket);
        connection.AcceptedAt = next.AcceptedAt;
        waitingRefusals_.pop_front();
    }
}

bool TSocketServer::RefusalsBackedUp() const {
    std::lock_guard guard(connectionsLock_);
    return waitingRefusals_.size() >= MaxWaitingRefusals;
}

void TSocketServer::Finish(std::list<Connection>::iterator connection) {
    std::lock_guard guard(connectionsLock_);
    if (connection->Refusal.empty()) {
        --served_;
        StopAwaiting(*connection);
        if (--perPeer_[connection->Peer] == 0) perPeer_.erase(connection->Peer);
    } else {
        --refusing_;
    }
    connections_.erase(connection);
    // The last thing this thread does with the server: Close may go on at once.
    connectionEnded_.notify_all();
}

void TSocketServer::LoggedIn(Connection& connection) {
    std::lock_guard guard(connectionsLock_);
    StopAwaiting(connection);
}

void TSocketServer::StopAwaiting(Connection& connection) {
    if (!connection.AwaitingLogin) return;
    connection.AwaitingLogin = false;
    --awaitingLogin_;
    if (--awaitingPerPeer_[connection.Peer] <= 0) awaitingPerPeer_.erase(connection.Peer);
}

bool TSocketServer::CloseOldestIdleAwaiting() {
    // Of a peer beyond its share when there is one, else of any peer.
    Connection* oldest = nullptr;
    bool oldestBeyond = false;
    for (Connection& each : connections_) {
        if (!each.Refusal.empty() || !each.AwaitingLogin) continue;
        const auto peer = awaitingPerPeer_.find(each.Peer);
        const bool beyond =
            peer != awaitingPerPeer_.end() && peer->second > PeerAwaitingLoginShare();
        if (oldest && (oldestBeyond > beyond ||
                       (oldestBeyond == beyond && oldest->AcceptedAt <= each.AcceptedAt)))
            continue;
        std::lock_guard watch(each.WatchLock);
        if (!each.Running) {
            oldest = &each;
            oldestBeyond = beyond;
        }
    }
    if (!oldest) return false;
    // Its thread sees the connection closed and ends it; it no longer counts as waiting.
    StopAwaiting(*oldest);
    oldest->Socket.Shutdown();
    LogAtMostEverySecond(refusalLines_, "connection from " + oldest->Peer +
                                            " closed: not logged in, to make room for a new one");
    return true;
}

void TSocketServer::Serve(std::list<Connection>::iterator it) {
    Connection& connection = *it;
    TSocket& socket = connection.Socket;
    std::string who =
        "connection " + std::to_string(connection.Id) + " (" + socket.PeerName() + ")";
    std::unique_ptr<TRemoteDataModule> instance;
    // A request's result goes out as `answer` writes it, its parts as they fill; the bytes of
    // an answer the client has had are given back to the system, so that a large answer does
    // not stay as a high water mark of the heap.
    auto send = [&](Message reply, TPayloadWriter answer = {},
                    std::uint16_t packetForm = data::PacketVersion) {
        try {
            if (!answer) {
                WriteMessage(socket, reply, maxMessageSize_, maxReassembledSize_);
                return;
            }
            const TAnswerSent sent = WriteAnswer(socket, reply, packetForm, answer, maxMessageSize_,
                                                 maxReassembledSize_);
            answer = nullptr;
            RaiseTo(mostHeldAnswer_, sent.MostHeld);
            if (sent.Bytes >= TrimAfterBytes) base::GiveBackFreeHeap();
        } catch (const ESocketError&) {
            throw;
        } catch (const std::exception& e) {  // larger than its parts may be, or not written
            WriteMessage(socket,
                         Message{MessageKind::Error, reply.RequestId, EncodePayload(ReplyFor(e))},
                         maxMessageSize_);
        }
    };
    const Deadline openBy = connection.AcceptedAt + messageTimeout_;
    const Deadline loginBy = connection.AcceptedAt + loginTimeout_;
    if (!connection.Refusal.empty()) {
        RefuseInTurn(it);
        return;
    }
    try {
        if (tls_) socket.StartTls(*tls_, openBy);
    } catch (const ESocketError& e) {
        LogAtMostEverySecond(handshakeLines_, who + ": closed: " + e.Message());
        Finish(it);
        return;
    }
    try {
        // The open message is due within the timeout of the accept; later ones may come
        // whenever the client likes once it has logged in (before, each must begin by the
        // login's deadline), but each must be whole within the timeout of its start.
        bool loggedIn = false;
        Deadline startBy = std::min(openBy, loginBy);
        while (std::optional<Message> message =
                   ReadMessage(socket, maxMessageSize_, messageTimeout_, startBy,
                               loggedIn ? maxReassembledSize_ : maxMessageSize_)) {
            if (message->Kind == MessageKind::Close) break;
            if (message->Kind == MessageKind::Result || message->Kind == MessageKind::Error)
                throw EProtocolError("Unexpected message kind from a client");
            if (message->Kind != MessageKind::Open && !instance)
                throw EProtocolError("No module is open on this connection");
            if (message->Kind == MessageKind::Open && instance)
                throw EProtocolError("A module is already open on this connection");
            Message reply{MessageKind::Result, message->RequestId, {}};
            TPayloadWriter answer;
            TCancelReason cancelled = crNone;
            try {
                if (message->Kind == MessageKind::Open) {
                    auto req = DecodePayload<OpenRequest>(message->Payload);
                    instance = registry_.CreateInstance(req.ProgId);
                    instance->SetPeerAddress(connection.Peer);
                    reply.Payload = EncodePayload(OpenResult{CountedBlanksProtocolVersion});
                    instance->OnLog = [this, who](const std::string& line) {
                        Log(who + ": " + line);
                    };
                    ChangeCount(+1);
                } else {
                    TRunning running(connection, *instance, requestTimeLimit_);
                    try {
                        answer = RunRequest(*instance, *message);
                    } catch (...) {
                        cancelled = running.End();
                        throw;
                    }
                    cancelled = running.End();
                }
            } catch (const EProtocolError&) {
                throw;
            } catch (const std::exception& e) {
                reply = Message{MessageKind::Error, message->RequestId, EncodePayload(ReplyFor(e))};
            } catch (...) {
                reply = Message{MessageKind::Error, message->RequestId,
                                EncodePayload(ErrorReply{"Unknown error in the server", "", 0})};
            }
            if (!loggedIn && instance && (!instance->LoginRequired() || instance->LoggedIn())) {
                loggedIn = true;
                LoggedIn(connection);
            }
            startBy = loggedIn ? NoDeadline : loginBy;
            if (cancelled == crClientGone) break;
            if (cancelled == crTimeLimit) {
                const ERequestTimeout timeout("请求运行超过 " + SecondsText(requestTimeLimit_) +
                                              " 秒，已被取消");
                Log(who + ": request cancelled at the time limit");
                reply = Message{MessageKind::Error, message->RequestId,
                                EncodePayload(ReplyFor(timeout))};
                answer = nullptr;
            }
            // The request's own bytes are no longer needed while its answer goes out.
            std::string().swap(message->Payload);
            send(std::move(reply), std::move(answer), PacketFormFor(*message));
        }
    } catch (const EProtocolError& e) {
        Log(who + ": disconnected: " + e.Message());
        try {
            send(Message{MessageKind::Error, 0,
                         EncodePayload(ErrorReply{e.Message(), ClassNameOf(e), 0})});
            Linger(socket);
        } catch (const ESocketError&) {
        }
    } catch (const ESocketTimeout&) {
        if (!connection.AwaitingLogin || std::chrono::steady_clock::now() < loginBy)
            Log(who + ": closed: no whole message within " + SecondsText(messageTimeout_) + " s");
        else
            Log(who + ": closed: not logged in within " + SecondsText(loginTimeout_) + " s");
    } catch (const ESocketError&) {
        // The client went away; a shutdown of the server ends connections this way too.
    }
    if (instance) {
        instance.reset();
        ChangeCount(-1);
    }
    Finish(it);
}

void TSocketServer::WatchLoop() {
    std::unique_lock stop(watchStopLock_);
    while (!watchStop_.wait_for(stop, std::chrono::milliseconds(50),
                                [this] { return stopWatching_; })) {
        std::lock_guard guard(connectionsLock_);
        std::vector<pollfd> fds;
        std::vector<Connection*> running;
        for (Connection& c : connections_) {
            std::lock_guard watch(c.WatchLock);
            if (!c.Running) continue;
            fds.push_back({c.Socket.Handle(), POLLRDHUP, 0});
            running.push_back(&c);
        }
        if (running.empty()) continue;
        // A client waits for its answer and sends nothing meanwhile; an end of its stream
        // means it has gone.
        if (poll(fds.data(), fds.size(), 0) < 0) continue;
        const Deadline now = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < running.size(); ++i) {
            Connection& c = *running[i];
            std::lock_guard watch(c.WatchLock);
            if (!c.Running) continue;
            if (c.Cancelled == crNone && (fds[i].revents & (POLLRDHUP | POLLHUP | POLLERR)))
                c.Cancelled = crClientGone;
            if (c.Cancelled == crNone && now >= c.RunsUntil) c.Cancelled = crTimeLimit;
            if (c.Cancelled != crNone) c.Running->CancelRequest();
        }
    }
}

int TSocketServer::ConnectionCount() const {
    std::lock_guard guard(countLock_);
    return count_;
}

int TSocketServer::AcceptedCount() const {
    std::lock_guard guard(connectionsLock_);
    return served_;
}

void TSocketServer::ChangeCount(int delta) {
    std::lock_guard guard(countLock_);
    count_ += delta;
    if (!OnConnectionCountChanged) return;
    try {
        OnConnectionCountChanged(count_);
    } catch (const std::exception& e) {
        Log(std::string("connection count handler failed: ") + e.what());
    }
}

// A log handler that fails loses its line; the connection goes on.
void TSocketServer::Log(const std::string& line) {
    std::lock_guard guard(logLock_);
    try {
        if (OnLog)
            OnLog(line);
        else
            std::clog << line << '\n';
    } catch (...) {
    }
}

}  // namespace multitier
