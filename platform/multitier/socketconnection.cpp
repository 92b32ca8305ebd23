/*
 * Client side of a request and reply link to an application server. A proxy call is encoded into a
 * payload, goes through Request to Exchange, which writes one message and reads its answer, and
 * comes back decoded into the return value and the by-reference arguments. The connection opens
 * itself on first use and again after a failure has closed it. One lock guards the settings, the
 * socket, the request counter and the link version, and is held for a whole exchange, so
 * concurrent calls take turns. Methods ending in Locked, and Exchange, expect the caller to hold
 * it.
 */
#include "platform/multitier/socketconnection.h"

#include <chrono>

#include "platform/multitier/packetresultreader.h"
#include "platform/multitier/trustedservers.h"

namespace multitier {

// ---- TAppServerProxy ----

template <class Result, class Request>
Result TAppServerProxy::Ask(MessageKind kind, const Request& request) {
    // Request has returned and given up the lock by the time the payload is decoded, so the
    // handler below can call Close, which takes the lock itself.
    std::string answer = connection_.Request(kind, EncodePayload(request));
    try {
        return TakePayload<Result>(std::move(answer));
    } catch (const EProtocolError&) {
        // An answer that does not decode means the two sides disagree about the format, so the
        // link is dropped; the next call opens a new one.
        connection_.Close();
        throw;
    }
}

// Like Ask, but a large answer is decoded while it arrives instead of being joined into one string
// first. An answer in three parts calls the lambda three times and leaves `answer` empty; an
// answer in one frame never calls it and is decoded from `answer` as usual.
template <class Result, class Request>
Result TAppServerProxy::AskForPacket(MessageKind kind, const Request& request) {
    TPacketResultReader<Result> reader;
    bool parted = false;
    std::string answer =
        connection_.Request(kind, EncodePayload(request), [&](std::string_view piece) {
            // Records which of the two sources holds the result, since an empty `answer` alone
            // would not tell a parted answer from an empty payload.
            parted = true;
            reader.Feed(piece);
        });
    // Covers what shows up once the message is in. An error raised by Feed comes out of Request
    // instead, after passing through the handler in Exchange.
    try {
        return parted ? reader.Take() : TakePayload<Result>(std::move(answer));
    } catch (const EProtocolError&) {
        connection_.Close();
        throw;
    }
}

data::Variant TAppServerProxy::CallMethod(const std::string& name,
                                          std::vector<data::Variant>& args) {
    auto res = Ask<CallResult>(MessageKind::Call, CallRequest{name, args});
    // Checked before any argument is written, so a mismatched answer leaves the caller's values as
    // they were.
    if (res.ArgCount != args.size())
        throw EProtocolError("The server answered a method call with another number of arguments");
    // The server sends back just the arguments it changed, each with its index: of three arguments
    // with Changed holding index 1, args[1] is replaced while args[0] and args[2] keep their
    // values.
    for (auto& [index, value] : res.Changed) args[index] = std::move(value);
    return res.Result;
}

data::Variant TAppServerProxy::CallMethod(const std::string& name,
                                          std::initializer_list<data::Variant> args) {
    // The call works on a copy, so values the server changes are dropped here; a caller that needs
    // them passes a vector.
    std::vector<data::Variant> values(args);
    return CallMethod(name, values);
}

std::vector<data::TUpdateError> TAppServerProxy::AS_ApplyUpdates(const std::string& providerName,
                                                                 const data::DataPacket& delta,
                                                                 int maxErrors, int& errorCount,
                                                                 data::Variant& ownerData) {
    // The by-reference results are set after Ask returns, so a call that throws leaves errorCount
    // and ownerData untouched. The other AS_ methods keep the same order.
    auto res = Ask<ApplyUpdatesResult>(
        MessageKind::ApplyUpdates, ApplyUpdatesRequest{providerName, delta, maxErrors, ownerData});
    errorCount = res.ErrorCount;
    ownerData = std::move(res.OwnerData);
    // A member of a local is not moved implicitly on return; without std::move the whole list
    // would be copied.
    return std::move(res.Errors);
}

data::DataPacket TAppServerProxy::AS_GetRecords(const std::string& providerName, int count,
                                                int& recordsOut, int options,
                                                const std::string& commandText,
                                                data::TParams& params, data::Variant& ownerData) {
    // Records can be many, so this goes through AskForPacket. The params and ownerData travel both
    // ways: sent with the request, then replaced by what the server returns.
    auto res = AskForPacket<GetRecordsResult>(
        MessageKind::GetRecords,
        GetRecordsRequest{providerName, count, options, commandText, params, ownerData});
    recordsOut = res.RecordsOut;
    params = std::move(res.Params);
    ownerData = std::move(res.OwnerData);
    return std::move(res.Packet);
}

data::Variant TAppServerProxy::AS_DataRequest(const std::string& providerName,
                                              const data::Variant& input) {
    return Ask<DataRequestResult>(MessageKind::DataRequest, DataRequestRequest{providerName, input})
        .Result;
}

std::vector<std::string> TAppServerProxy::AS_GetProviderNames() {
    return Ask<GetProviderNamesResult>(MessageKind::GetProviderNames, GetProviderNamesRequest{})
        .Names;
}

data::TParams TAppServerProxy::AS_GetParams(const std::string& providerName,
                                            data::Variant& ownerData) {
    auto res =
        Ask<GetParamsResult>(MessageKind::GetParams, GetParamsRequest{providerName, ownerData});
    ownerData = std::move(res.OwnerData);
    return std::move(res.Params);
}

data::DataPacket TAppServerProxy::AS_RowRequest(const std::string& providerName,
                                                const data::DataPacket& row, int requestType,
                                                data::Variant& ownerData) {
    auto res = AskForPacket<RowRequestResult>(
        MessageKind::RowRequest, RowRequestRequest{providerName, row, requestType, ownerData});
    ownerData = std::move(res.OwnerData);
    return std::move(res.Packet);
}

void TAppServerProxy::AS_Execute(const std::string& providerName, const std::string& commandText,
                                 data::TParams& params, data::Variant& ownerData) {
    auto res = Ask<ExecuteResult>(MessageKind::Execute,
                                  ExecuteRequest{providerName, commandText, params, ownerData});
    params = std::move(res.Params);
    ownerData = std::move(res.OwnerData);
}

// ---- TSocketConnection ----

TSocketConnection::TSocketConnection() : proxy_(*this) {}

TSocketConnection::~TSocketConnection() {
    // Closing here lets the server get a Close message; the socket's own destructor would merely
    // drop the connection.
    Close();
}

// Settings are read when the link is opened or used, so changing them midway would leave them at
// odds with the live connection. The caller must hold the lock, or the socket could open between
// this check and the assignment.
void TSocketConnection::CheckClosed() const {
    if (socket_.Valid())
        throw base::EInvalidOperation("Cannot change a socket connection while it is open");
}

void TSocketConnection::SetAddress(std::string address) {
    std::lock_guard guard(lock_);
    CheckClosed();
    address_ = std::move(address);
}

void TSocketConnection::SetHost(std::string host) {
    std::lock_guard guard(lock_);
    CheckClosed();
    host_ = std::move(host);
}

void TSocketConnection::SetPort(std::uint16_t port) {
    std::lock_guard guard(lock_);
    CheckClosed();
    port_ = port;
}

void TSocketConnection::SetLocalAddress(std::string address) {
    std::lock_guard guard(lock_);
    CheckClosed();
    localAddress_ = std::move(address);
}

void TSocketConnection::SetServerName(std::string progId) {
    std::lock_guard guard(lock_);
    CheckClosed();
    serverName_ = std::move(progId);
}

void TSocketConnection::SetMaxMessageSize(std::uint32_t size) {
    std::lock_guard guard(lock_);
    CheckClosed();
    maxMessageSize_ = size;
}

void TSocketConnection::SetMaxReassembledSize(std::uint64_t size) {
    std::lock_guard guard(lock_);
    CheckClosed();
    maxReassembledSize_ = size;
}

void TSocketConnection::SetTls(std::shared_ptr<const TTlsContext> context) {
    std::lock_guard guard(lock_);
    CheckClosed();
    tls_ = std::move(context);
}

void TSocketConnection::SetHandshakeTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard guard(lock_);
    CheckClosed();
    handshakeTimeout_ = timeout;
}

void TSocketConnection::SetReplyTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard guard(lock_);
    // No CheckClosed here: the timeout is read anew for each request, so a change on an open link
    // applies from the next one.
    replyTimeout_ = timeout;
}

bool TSocketConnection::Connected() const {
    std::lock_guard guard(lock_);
    // Tells whether this side still holds a socket. A server that went away goes unnoticed until
    // an exchange fails, and the call waits while another thread's exchange is running.
    return socket_.Valid();
}

void TSocketConnection::Open() {
    std::lock_guard guard(lock_);
    OpenLocked();
}

void TSocketConnection::OpenLocked() {
    if (socket_.Valid()) return;
    if (serverName_.empty()) throw base::EDatabaseError("Missing ServerName");
    // The address wins when both are set; the host is used as a fallback.
    std::string where = address_.empty() ? host_ : address_;
    if (where.empty()) throw base::EDatabaseError("Missing Address or Host");
    if (port_ == 0) throw base::EDatabaseError("Missing Port");
    // A local socket is used until the handshake and the certificate check have passed, so a
    // failure in either closes it and leaves the connection unopened.
    TSocket socket = TSocket::Connect(where, port_, localAddress_);
    if (tls_) {
        socket.StartTls(*tls_, std::chrono::steady_clock::now() + handshakeTimeout_);
        if (tls_->ChecksCertificate())
            CheckCertificate(socket, where + ":" + std::to_string(port_));
    }
    socket_ = std::move(socket);
    // The open request itself must go out in the base version, as what the server supports is
    // known only from its answer. This also resets a version agreed on an earlier link.
    linkVersion_ = ProtocolVersion;
    // The server answers the open at once; one that does not is no server of ours, or hangs.
    const std::string answer =
        Exchange(MessageKind::Open, EncodePayload(OpenRequest{serverName_}),
                 std::min<std::chrono::milliseconds>(replyTimeout_, std::chrono::seconds(30)));
    try {
        // Moves up when the server's newest version is at least the counted blanks one; a server
        // that reports a lower one keeps the base version.
        if (DecodePayload<OpenResult>(answer).NewestVersion >= CountedBlanksProtocolVersion)
            linkVersion_ = CountedBlanksProtocolVersion;
    } catch (const EProtocolError&) {
        // Without this the socket would stay valid, and the next call would take a half-opened
        // link for an open one.
        socket_.Close();
        throw;
    }
}

// Trust on first use: an unknown server is put to OnConfirmCertificate and remembered if accepted,
// and later its fingerprint must match. The key is the text "host:port" as configured, so one
// server reached by name and by address is confirmed twice. The callback runs with the
// connection's lock held.
void TSocketConnection::CheckCertificate(const TSocket& socket, const std::string& server) {
    const std::string fingerprint = socket.PeerFingerprint();
    const std::string trusted = TrustedFingerprint(server);
    if (trusted.empty()) {
        // With no callback set there is nobody to ask, so an unknown server is refused.
        if (!OnConfirmCertificate || !OnConfirmCertificate(server, fingerprint))
            throw ESocketError("The certificate of the server " + server + " is not trusted");
        TrustFingerprint(server, fingerprint);
    } else if (trusted != fingerprint) {
        throw ESocketError("The certificate of the server " + server +
                           " is not the one trusted before; the connection is refused");
    }
}

void TSocketConnection::Close() {
    std::lock_guard guard(lock_);
    CloseLocked();
}

void TSocketConnection::CloseLocked() {
    if (!socket_.Valid()) return;
    try {
        // A notice, not a request: no answer is awaited, so closing does not wait for a reply.
        WriteMessage(socket_, Message{MessageKind::Close, nextRequestId_++, {}, linkVersion_},
                     maxMessageSize_);
    } catch (const ESocketError&) {
        // The server is gone already; there is nobody to tell.
    }
    socket_.Close();
}

void TSocketConnection::TakeOver(TSocketConnection& from) {
    // Taking over from itself would lock the same mutex twice and close the very link to be kept.
    if (&from == this) return;
    // Locks both without risk of deadlock, even when two threads take over in opposite directions.
    std::scoped_lock guard(lock_, from.lock_);
    // Must come before the settings are copied, so that the old link is closed with its own
    // version and size limit.
    CloseLocked();
    address_ = from.address_;
    host_ = from.host_;
    port_ = from.port_;
    localAddress_ = from.localAddress_;
    serverName_ = from.serverName_;
    maxMessageSize_ = from.maxMessageSize_;
    maxReassembledSize_ = from.maxReassembledSize_;
    tls_ = from.tls_;
    handshakeTimeout_ = from.handshakeTimeout_;
    replyTimeout_ = from.replyTimeout_;
    socket_ = std::move(from.socket_);
    // The counter and the version belong to the live link and move with the socket, so numbering
    // goes on where it stood: if the next id was 42 there, it is 42 here.
    nextRequestId_ = from.nextRequestId_;
    linkVersion_ = from.linkVersion_;
}

TAppServerProxy& TSocketConnection::AppServer() {
    std::lock_guard guard(lock_);
    OpenLocked();
    // The proxy is bound to this object, not to the current socket, so the reference stays usable
    // after a reconnect but not beyond the connection's lifetime.
    return proxy_;
}

std::string TSocketConnection::Request(MessageKind kind, std::string payload,
                                       const TPieceReader& onPiece) {
    std::lock_guard guard(lock_);
    // Reopens a link that an earlier failure closed, so a caller need not call Open again after an
    // error.
    OpenLocked();
    return Exchange(kind, std::move(payload), replyTimeout_, onPiece);
}

// Sends one request and waits for its answer. For request 7, a Result numbered 7 returns its
// payload, an Error numbered 7 is thrown as ERemoteError with the link kept, an Error numbered 0
// is thrown after closing, and an answer numbered 8 is a protocol error that closes the link.
std::string TSocketConnection::Exchange(MessageKind kind, std::string payload,
                                        std::chrono::milliseconds within,
                                        const TPieceReader& onPiece) {
    std::uint32_t id = nextRequestId_++;
    ErrorReply error;
    std::uint32_t errorId = 0;
    try {
        WriteMessage(socket_, Message{kind, id, std::move(payload), linkVersion_}, maxMessageSize_,
                     maxReassembledSize_);
        std::optional<Message> answer =
            ReadMessage(socket_, maxMessageSize_, within, std::chrono::steady_clock::now() + within,
                        maxReassembledSize_, onPiece);
        if (!answer) throw ESocketError("The server closed the connection");
        if (answer->Kind != MessageKind::Result && answer->Kind != MessageKind::Error)
            throw EProtocolError("Unexpected message kind from the server");
        if (answer->RequestId != id && answer->RequestId != 0)
            throw EProtocolError("The server answered another request");
        if (answer->Kind == MessageKind::Result) return std::move(answer->Payload);
        error = DecodePayload<ErrorReply>(answer->Payload);
        errorId = answer->RequestId;
    } catch (const base::Exception&) {
        // After a broken exchange nobody knows where the next message begins.
        socket_.Close();
        throw;
    }
    // An error without a request number is the server's last word before it disconnects; a
    // refused open leaves nothing to talk to.
    if (errorId == 0 || kind == MessageKind::Open) socket_.Close();
    // Thrown outside the try block on purpose: a refusal by the server is a complete, well-formed
    // answer, and the handler above would close a link that is still in step.
    throw ERemoteError(error.Message, error.ClassName, error.ErrorCode);
}

}  // namespace multitier
