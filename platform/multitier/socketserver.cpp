#include "platform/multitier/socketserver.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <typeinfo>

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

// Runs one request on the instance; the payload of its result.
std::string Dispatch(TRemoteDataModule& module, const Message& message) {
    switch (message.Kind) {
        case MessageKind::Call: {
            auto req = DecodePayload<CallRequest>(message.Payload);
            CallResult res;
            res.Result = module.CallMethod(req.Name, req.Args);
            res.Args = std::move(req.Args);
            return EncodePayload(res);
        }
        case MessageKind::ApplyUpdates: {
            auto req = DecodePayload<ApplyUpdatesRequest>(message.Payload);
            ApplyUpdatesResult res;
            res.Errors = module.AS_ApplyUpdates(req.ProviderName, req.Delta, req.MaxErrors,
                                                res.ErrorCount, req.OwnerData);
            res.OwnerData = std::move(req.OwnerData);
            return EncodePayload(res);
        }
        case MessageKind::GetRecords: {
            auto req = DecodePayload<GetRecordsRequest>(message.Payload);
            GetRecordsResult res;
            res.Packet =
                module.AS_GetRecords(req.ProviderName, req.Count, res.RecordsOut, req.Options,
                                     req.CommandText, req.Params, req.OwnerData);
            res.Params = std::move(req.Params);
            res.OwnerData = std::move(req.OwnerData);
            return EncodePayload(res);
        }
        case MessageKind::DataRequest: {
            auto req = DecodePayload<DataRequestRequest>(message.Payload);
            return EncodePayload(
                DataRequestResult{module.AS_DataRequest(req.ProviderName, req.Data)});
        }
        case MessageKind::GetProviderNames:
            DecodePayload<GetProviderNamesRequest>(message.Payload);
            return EncodePayload(GetProviderNamesResult{module.AS_GetProviderNames()});
        case MessageKind::GetParams: {
            auto req = DecodePayload<GetParamsRequest>(message.Payload);
            GetParamsResult res;
            res.Params = module.AS_GetParams(req.ProviderName, req.OwnerData);
            res.OwnerData = std::move(req.OwnerData);
            return EncodePayload(res);
        }
        case MessageKind::RowRequest: {
            auto req = DecodePayload<RowRequestRequest>(message.Payload);
            RowRequestResult res;
            res.Packet =
                module.AS_RowRequest(req.ProviderName, req.Row, req.RequestType, req.OwnerData);
            res.OwnerData = std::move(req.OwnerData);
            return EncodePayload(res);
        }
        case MessageKind::Execute: {
            auto req = DecodePayload<ExecuteRequest>(message.Payload);
            module.AS_Execute(req.ProviderName, req.CommandText, req.Params, req.OwnerData);
            return EncodePayload(ExecuteResult{std::move(req.Params), std::move(req.OwnerData)});
        }
        default:
            throw EProtocolError("Unexpected message kind " +
                                 std::to_string(static_cast<int>(message.Kind)));
    }
}

}  // namespace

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

void TSocketServer::Open() {
    if (Active()) return;
    TSocket listener = TSocket::Listen(address_, port_);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw ESocketError("Cannot create the server's wake pipe");
    listener_ = std::move(listener);
    port_ = listener_.LocalPort();
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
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
    std::list<Connection> closing;
    {
        std::lock_guard guard(connectionsLock_);
        closing.swap(connections_);
    }
    for (Connection& c : closing) c.Socket.Shutdown();
    for (Connection& c : closing) c.Thread.join();
}

void TSocketServer::AcceptLoop() {
    pollfd fds[2] = {{listener_.Handle(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            Log("socket server stopped: poll failed");
            return;
        }
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        TSocket accepted = listener_.Accept();
        if (!accepted.Valid()) {
            // Out of descriptors: wait a little instead of spinning on the pending client.
            if (errno == EMFILE || errno == ENFILE)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        ReapFinished();
        std::lock_guard guard(connectionsLock_);
        Connection& c = connections_.emplace_back();
        c.Id = nextId_++;
        c.Socket = std::move(accepted);
        try {
            c.Thread = std::thread([this, &c] { Serve(c); });
        } catch (const std::system_error&) {
            connections_.pop_back();  // closes the client's socket
            Log("connection refused: no thread to serve it");
        }
    }
}

void TSocketServer::ReapFinished() {
    std::list<Connection> finished;
    {
        std::lock_guard guard(connectionsLock_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            auto next = std::next(it);
            if (it->Done) finished.splice(finished.end(), connections_, it);
            it = next;
        }
    }
    for (Connection& c : finished) c.Thread.join();
}

void TSocketServer::Serve(Connection& connection) {
    TSocket& socket = connection.Socket;
    std::string who =
        "connection " + std::to_string(connection.Id) + " (" + socket.PeerName() + ")";
    std::unique_ptr<TRemoteDataModule> instance;
    auto send = [&](Message reply) {
        try {
            WriteMessage(socket, reply, maxMessageSize_);
        } catch (const EProtocolError& e) {  // the answer is larger than a message may be
            WriteMessage(socket,
                         Message{MessageKind::Error, reply.RequestId,
                                 EncodePayload(ErrorReply{e.Message(), ClassNameOf(e), 0})},
                         maxMessageSize_);
        }
    };
    try {
        while (std::optional<Message> message = ReadMessage(socket, maxMessageSize_)) {
            if (message->Kind == MessageKind::Close) break;
            if (message->Kind == MessageKind::Result || message->Kind == MessageKind::Error)
                throw EProtocolError("Unexpected message kind from a client");
            if (message->Kind != MessageKind::Open && !instance)
                throw EProtocolError("No module is open on this connection");
            if (message->Kind == MessageKind::Open && instance)
                throw EProtocolError("A module is already open on this connection");
            Message reply{MessageKind::Result, message->RequestId, {}};
            try {
                if (message->Kind == MessageKind::Open) {
                    auto req = DecodePayload<OpenRequest>(message->Payload);
                    instance = registry_.CreateInstance(req.ProgId);
                    instance->OnLog = [this, who](const std::string& line) {
                        Log(who + ": " + line);
                    };
                    ChangeCount(+1);
                } else {
                    reply.Payload = Dispatch(*instance, *message);
                }
            } catch (const EProtocolError&) {
                throw;
            } catch (const std::exception& e) {
                reply = Message{MessageKind::Error, message->RequestId, EncodePayload(ReplyFor(e))};
            } catch (...) {
                reply = Message{MessageKind::Error, message->RequestId,
                                EncodePayload(ErrorReply{"Unknown error in the server", "", 0})};
            }
            send(std::move(reply));
        }
    } catch (const EProtocolError& e) {
        Log(who + ": disconnected: " + e.Message());
        try {
            send(Message{MessageKind::Error, 0,
                         EncodePayload(ErrorReply{e.Message(), ClassNameOf(e), 0})});
        } catch (const ESocketError&) {
        }
    } catch (const ESocketError&) {
        // The client went away; a shutdown of the server ends connections this way too.
    }
    if (instance) {
        instance.reset();
        ChangeCount(-1);
    }
    // The client sees the end now; the descriptor itself is closed when the thread is joined,
    // so that Close never shuts down a descriptor that was reused meanwhile.
    socket.Shutdown();
    connection.Done = true;
}

int TSocketServer::ConnectionCount() const {
    std::lock_guard guard(countLock_);
    return count_;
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
