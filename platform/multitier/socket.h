#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/exceptions.h"
#include "platform/multitier/message.h"

struct ssl_st;

namespace multitier {

class TTlsContext;

// A connection that cannot be made, or one that broke.
class ESocketError : public base::EDatabaseError {
    using EDatabaseError::EDatabaseError;
};

// A read that did not end by its deadline.
class ESocketTimeout : public ESocketError {
    using ESocketError::ESocketError;
};

using Deadline = std::chrono::steady_clock::time_point;
inline constexpr Deadline NoDeadline = Deadline::max();

// A TCP socket that closes itself, plain or, once StartTls has run, encrypted. Writes never
// raise SIGPIPE; a peer that went away shows up as ESocketError.
class TSocket {
public:
    TSocket() = default;
    explicit TSocket(int fd) : fd_(fd) {}
    ~TSocket() { Close(); }
    TSocket(TSocket&& other) noexcept
        : fd_(other.fd_),
          ssl_(other.ssl_),
          received_(std::move(other.received_)),
          receivedStart_(other.receivedStart_),
          receivedEnd_(other.receivedEnd_) {
        other.fd_ = -1;
        other.ssl_ = nullptr;
        other.receivedStart_ = other.receivedEnd_ = 0;
    }
    TSocket& operator=(TSocket&& other) noexcept;
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;

    // A connected socket to host (a name or a numeric address) and port, from the local
    // numeric address `from` when one is given (the system's choice otherwise).
    static TSocket Connect(const std::string& host, std::uint16_t port,
                           const std::string& from = {});
    // A socket listening on address (numeric) and port; port 0 picks a free one. The backlog
    // is the system's largest unless given: the stations of a whole office connecting at once
    // wait there for their turn to be accepted instead of sending their connection again a
    // second later.
    static TSocket Listen(const std::string& address, std::uint16_t port,
                          int backlog = SOMAXCONN);

    // The next connection to a listening socket; an invalid socket when accepting failed
    // (errno tells why).
    TSocket Accept() const;

    bool Valid() const { return fd_ >= 0; }
    int Handle() const { return fd_; }
    // The local port of a bound socket.
    std::uint16_t LocalPort() const;
    // The peer's address and port as text.
    std::string PeerName() const;
    // The peer's numeric address alone; "?" when it is not known.
    std::string PeerAddress() const;

    // Runs the TLS handshake over the connected socket, as the context's side; every later
    // read and write goes through the encrypted link. Raises ESocketError when the handshake
    // fails and ESocketTimeout when it has not ended by the deadline.
    void StartTls(const TTlsContext& context, Deadline deadline = NoDeadline);
    bool Encrypted() const { return ssl_ != nullptr; }
    // The fingerprint of the certificate the peer showed (FingerprintOf); "" when it showed
    // none.
    std::string PeerFingerprint() const;

    void WriteAll(std::string_view bytes);
    // Reads exactly n bytes; false when the peer closed before the first byte; raises when it
    // closed in the middle, and ESocketTimeout when the bytes have not all come by deadline.
    bool ReadExact(char* buffer, std::size_t n, Deadline deadline = NoDeadline);
    // Whether the bytes the socket has received and not yet handed on, or handed on and still
    // keeps, hold the text anywhere (the receive buffer keeps none it has handed on).
    bool Keeps(std::string_view text) const;
    // Wakes any thread blocked on the socket; it then sees the connection as closed.
    void Shutdown();
    void Close();

private:
    // Waits until the socket can be read (events POLLIN) or written (POLLOUT); false when the
    // deadline passed first.
    bool Wait(short events, Deadline deadline) const;
    std::size_t ReadSome(char* buffer, std::size_t n, Deadline deadline);
    // What one receive of the plain link gives: a whole small message, usually.
    std::size_t Receive(char* buffer, std::size_t n, Deadline deadline);

    // A plain link reads what has come, up to the buffer's size, at once, so that a small
    // message costs one call of the system however it is read.
    static constexpr std::size_t ReceiveBufferSize = 16 * 1024;

    int fd_ = -1;
    ssl_st* ssl_ = nullptr;
    std::unique_ptr<char[]> received_;
    std::size_t receivedStart_ = 0, receivedEnd_ = 0;
};

// One message from the socket, its parts joined; nullopt when the peer closed between
// messages. Raises EProtocolError for a message that breaks the format and ESocketError when
// the connection broke; the length of each part is checked against maxMessageSize, and
// against what remains of maxReassembledSize for the whole, before its body is read. The
// message must begin by startBy and, once begun, each of its parts be whole within `within`
// (zero: no limit) and the next begin within it, all by startBy; a message that is late raises
// ESocketTimeout, so that a peer sending a byte now and then holds nothing for long.
//
// With `onPiece`, a message that crosses in parts is not joined: each part's piece of the
// payload goes to onPiece as it is read, and the message comes back with an empty payload.
// A message of one frame keeps its payload as ever.
using TPieceReader = std::function<void(std::string_view piece)>;
std::optional<Message> ReadMessage(TSocket& socket, std::uint32_t maxMessageSize,
                                   std::chrono::milliseconds within = {},
                                   Deadline startBy = NoDeadline,
                                   std::uint64_t maxReassembledSize = DefaultMaxReassembledSize,
                                   const TPieceReader& onPiece = {});
// Sends the message, in parts when it is larger than maxMessageSize; raises EProtocolError,
// before sending anything, when the whole is larger than maxReassembledSize.
void WriteMessage(TSocket& socket, const Message& message, std::uint32_t maxMessageSize,
                  std::uint64_t maxReassembledSize = DefaultMaxReassembledSize);

// An answer's payload as it is encoded: written into the writer it is given.
using TPayloadWriter = std::function<void(data::PacketWriter& w)>;
// What WriteAnswer sent: the payload's bytes, and the most of them it held at once.
struct TAnswerSent {
    std::uint64_t Bytes = 0;
    std::size_t MostHeld = 0;
};
// Sends the message `head` (its kind, request id and version) with the payload `write` writes
// into a writer of packet form packetForm, encoded as it goes: once more than a message holds
// is written, each part goes out as it fills, so that no more than about a part is held
// encoded at once. The frames are those WriteMessage sends for the whole payload. Raises as
// WriteMessage does, and what `write` raises, before it has sent anything; a failure after the
// first part has gone raises ESocketError, since the answer can no longer be taken back.
TAnswerSent WriteAnswer(TSocket& socket, const Message& head, std::uint16_t packetForm,
                        const TPayloadWriter& write, std::uint32_t maxMessageSize,
                        std::uint64_t maxReassembledSize = DefaultMaxReassembledSize);

}  // namespace multitier
