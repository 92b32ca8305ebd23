#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/data/appserver.h"
#include "platform/multitier/message.h"
#include "platform/multitier/socket.h"
#include "platform/multitier/tlscontext.h"

namespace multitier {

// An error that the server answered to a request: its message, and the class name and code
// of the exception it raised there.
class ERemoteError : public base::EDatabaseError {
public:
    ERemoteError(std::string message, std::string className, int errorCode)
        : EDatabaseError(std::move(message)),
          className_(std::move(className)),
          errorCode_(errorCode) {}
    const std::string& ClassName() const { return className_; }
    int ErrorCode() const { return errorCode_; }

private:
    std::string className_;
    int errorCode_;
};

class TSocketConnection;

// The remote module as the client calls it: the provider operations and the methods of the
// module's own interface. Every call waits for its answer.
class TAppServerProxy : public data::IAppServer {
public:
    // Arguments are passed by reference: the server's values replace them after the call.
    data::Variant CallMethod(const std::string& name, std::vector<data::Variant>& args);
    data::Variant CallMethod(const std::string& name,
                             std::initializer_list<data::Variant> args = {});

    std::vector<data::TUpdateError> AS_ApplyUpdates(const std::string& providerName,
                                                    const data::DataPacket& delta, int maxErrors,
                                                    int& errorCount,
                                                    data::Variant& ownerData) override;
    data::DataPacket AS_GetRecords(const std::string& providerName, int count, int& recordsOut,
                                   int options, const std::string& commandText,
                                   data::TParams& params, data::Variant& ownerData) override;
    data::Variant AS_DataRequest(const std::string& providerName,
                                 const data::Variant& input) override;
    std::vector<std::string> AS_GetProviderNames() override;
    data::TParams AS_GetParams(const std::string& providerName, data::Variant& ownerData) override;
    data::DataPacket AS_RowRequest(const std::string& providerName, const data::DataPacket& row,
                                   int requestType, data::Variant& ownerData) override;
    void AS_Execute(const std::string& providerName, const std::string& commandText,
                    data::TParams& params, data::Variant& ownerData) override;

private:
    friend class TSocketConnection;
    explicit TAppServerProxy(TSocketConnection& connection) : connection_(connection) {}
    template <class Result, class Request>
    Result Ask(MessageKind kind, const Request& request);
    // The same for a result that begins with a packet: an answer in parts is read as its
    // pieces come (TPacketResultReader).
    template <class Result, class Request>
    Result AskForPacket(MessageKind kind, const Request& request);

    TSocketConnection& connection_;
};

// A client's connection to a remote data module of the socket server: Address (numeric) or
// Host (a name) and Port say where the server listens, ServerName is the ProgID of the module
// to open. Client data sets name the connection as their RemoteServer. One request is under
// way at a time; requests from several threads wait for each other. A connection that broke
// is closed, and the next request opens it again.
class TSocketConnection : public data::TCustomRemoteServer {
public:
    TSocketConnection();
    ~TSocketConnection() override;
    TSocketConnection(const TSocketConnection&) = delete;
    TSocketConnection& operator=(const TSocketConnection&) = delete;

    const std::string& Address() const { return address_; }
    void SetAddress(std::string address);
    const std::string& Host() const { return host_; }
    void SetHost(std::string host);
    std::uint16_t Port() const { return port_; }
    void SetPort(std::uint16_t port);
    // The numeric local address the connection is made from; empty (the system's choice)
    // unless set. A load test stands for many stations with loopback addresses of their own.
    const std::string& LocalAddress() const { return localAddress_; }
    void SetLocalAddress(std::string address);
    const std::string& ServerName() const { return serverName_; }
    void SetServerName(std::string progId);
    std::uint32_t MaxMessageSize() const { return maxMessageSize_; }
    void SetMaxMessageSize(std::uint32_t size);
    // How large a request or an answer may be when it crosses in parts (2 GiB).
    std::uint64_t MaxReassembledSize() const { return maxReassembledSize_; }
    void SetMaxReassembledSize(std::uint64_t size);
    // The client's side of an encrypted link (TTlsContext::Client or PresharedKey), or nullptr
    // for a plain one; the server must use the same kind of link.
    void SetTls(std::shared_ptr<const TTlsContext> context);
    // How long the encrypted link's handshake may take (10 s): a server on a plain link never
    // answers it, and the connection fails with ESocketTimeout once this has passed.
    std::chrono::milliseconds HandshakeTimeout() const { return handshakeTimeout_; }
    void SetHandshakeTimeout(std::chrono::milliseconds timeout);
    // How long the answer to a request may be in coming (330 s: the server's own limit of a
    // request, 300 s, and time to send the answer); the answer to the open is due within
    // 30 s at most. A server that accepted the connection and then never answers fails the
    // request with ESocketTimeout instead of keeping the client waiting for good.
    std::chrono::milliseconds ReplyTimeout() const { return replyTimeout_; }
    void SetReplyTimeout(std::chrono::milliseconds timeout);

    // With TTlsContext::Client, asked on the first connection to a server ("host:port") whose
    // certificate is not trusted yet, with its fingerprint: true trusts it from now on
    // (TrustFingerprint). Without a handler, or when it answers false, the connection is
    // refused; so is a server whose certificate is not the one trusted, without asking.
    std::function<bool(const std::string& server, const std::string& fingerprint)>
        OnConfirmCertificate;

    bool Connected() const;
    void SetConnected(bool connected) { connected ? Open() : Close(); }
    // Connects and opens the module; raises ESocketError when the server cannot be reached or
    // its certificate is not trusted, and ERemoteError when it refuses the ProgID.
    void Open();
    void Close();

    // Becomes the connection `from` was, with its open link and the login made over it (where
    // the server is, the link, the module); `from` is left closed, and this one's own link is
    // closed first. A client whose login dialog logged in on a connection of its own hands the
    // session that login instead of making a second one.
    void TakeOver(TSocketConnection& from);

    // The module's interface, opening the connection first when it is closed.
    TAppServerProxy& AppServer();
    data::IAppServer& GetAppServer() override { return AppServer(); }

private:
    friend class TAppServerProxy;
    void CheckClosed() const;
    void OpenLocked();
    void CheckCertificate(const TSocket& socket, const std::string& server);
    void CloseLocked();
    // Sends a request and waits for its answer; the answer's payload, or, for an answer in
    // parts and a reader of its pieces, nothing: the pieces went to the reader.
    std::string Request(MessageKind kind, std::string payload, const TPieceReader& onPiece = {});
    std::string Exchange(MessageKind kind, std::string payload, std::chrono::milliseconds within,
                         const TPieceReader& onPiece = {});

    std::string address_;
    std::string host_;
    std::uint16_t port_ = 0;
    std::string localAddress_;
    std::string serverName_;
    std::uint32_t maxMessageSize_ = DefaultMaxMessageSize;
    std::uint64_t maxReassembledSize_ = DefaultMaxReassembledSize;
    std::shared_ptr<const TTlsContext> tls_;
    std::chrono::milliseconds handshakeTimeout_ = std::chrono::seconds(10);
    std::chrono::milliseconds replyTimeout_ = std::chrono::seconds(330);

    mutable std::recursive_mutex lock_;
    TSocket socket_;
    std::uint32_t nextRequestId_ = 1;
    // The version of the requests: 3 once the server's open answer said it reads them.
    std::uint16_t linkVersion_ = ProtocolVersion;
    TAppServerProxy proxy_;
};

}  // namespace multitier
