/*
 * Carries framed messages over a TCP connection, plain or encrypted. TSocket owns the descriptor
 * and, after StartTls, the TLS session on it. Reading goes from ReadMessage through ReadFrame and
 * ReadExact to ReadSome, which takes bytes from SSL_read or from a receive buffer that Receive
 * fills; writing goes from WriteAnswer or WriteMessage down to WriteAll. A message too large for
 * one frame travels as Part frames of one request id, closed by a frame with the message's real
 * kind. Deadlines are absolute times, so the steps of one read share the same limit.
 */
#include "platform/multitier/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/multitier/tlscontext.h"

namespace multitier {

namespace {

// The error number is an argument because errno may have changed by the time of the throw: Connect
// calls freeaddrinfo between the failure and this call.
[[noreturn]] void Fail(const std::string& what, int error) {
    throw ESocketError(what + ": " + std::strerror(error));
}

// Small requests and answers go out at once instead of waiting for more bytes.
void SetNoDelay(int fd) {
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Binds the socket of the address family to the local numeric address; false, with errno
// set, when the address is none of the family's or cannot be had.
bool BindTo(int fd, int family, const std::string& address) {
    sockaddr_storage local{};
    // The length doubles as the sign of success: it stays 0 when the text is not an address of
    // this family. With an IPv4 local address, Connect thus passes over the host's IPv6 addresses
    // and goes on to its IPv4 ones.
    socklen_t length = 0;
    if (family == AF_INET) {
        auto* in = reinterpret_cast<sockaddr_in*>(&local);
        if (inet_pton(AF_INET, address.c_str(), &in->sin_addr) == 1) length = sizeof *in;
    } else if (family == AF_INET6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&local);
        if (inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr) == 1) length = sizeof *in6;
    }
    if (length == 0) {
        // inet_pton sets no errno for text it cannot read, and Connect reports errno as the
        // reason, so it is set by hand.
        errno = EADDRNOTAVAIL;
        return false;
    }
    // The port is left at zero, which lets the system choose a free local one.
    local.ss_family = static_cast<sa_family_t>(family);
    return bind(fd, reinterpret_cast<sockaddr*>(&local), length) == 0;
}

}  // namespace

TSocket& TSocket::operator=(TSocket&& other) noexcept {
    if (this != &other) {
        // What this socket held is released first. The source is left without descriptor or
        // session, so that the two objects never close the same one, and bytes received but not
        // yet read move along with their offsets.
        Close();
        fd_ = other.fd_;
        ssl_ = other.ssl_;
        received_ = std::move(other.received_);
        receivedStart_ = other.receivedStart_;
        receivedEnd_ = other.receivedEnd_;
        other.fd_ = -1;
        other.ssl_ = nullptr;
        other.receivedStart_ = other.receivedEnd_ = 0;
    }
    return *this;
}

TSocket TSocket::Connect(const std::string& host, std::uint16_t port, const std::string& from) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        throw ESocketError("Cannot find host " + host + ": " + gai_strerror(rc));
    int lastError = 0;
    // The addresses are tried in the order getaddrinfo gives them, and the first that connects
    // wins. When none does, the error is the last one's: if an IPv6 address is refused and the
    // IPv4 one after it is unreachable, the message says unreachable.
    for (addrinfo* a = found; a; a = a->ai_next) {
        // SOCK_CLOEXEC keeps the descriptor out of programs that the process starts; otherwise
        // such a program could hold the connection open after it is closed here.
        TSocket s(socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
        if (!s.Valid()) {
            lastError = errno;
            continue;
        }
        if (!from.empty() && !BindTo(s.fd_, a->ai_family, from)) {
            lastError = errno;
            continue;
        }
        if (connect(s.fd_, a->ai_addr, a->ai_addrlen) == 0) {
            freeaddrinfo(found);
            SetNoDelay(s.fd_);
            return s;
        }
        lastError = errno;
    }
    freeaddrinfo(found);
    Fail("Cannot connect to " + host + ":" + service, lastError);
}

TSocket TSocket::Listen(const std::string& address, std::uint16_t port, int backlog) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1)
        throw ESocketError("Not an IPv4 address: " + address);
    TSocket s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.Valid()) Fail("Cannot create a socket", errno);
    int on = 1;
    // Without this, a restarted server could not bind its port while connections of the previous
    // run are still in TIME_WAIT.
    setsockopt(s.fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(s.fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        Fail("Cannot listen on " + address + ":" + std::to_string(port), errno);
    if (listen(s.fd_, backlog) != 0) Fail("Cannot listen on " + address, errno);
    return s;
}

TSocket TSocket::Accept() const {
    // A failure is not thrown but returned as a socket that is not Valid(), so the caller has to
    // test it. The new descriptor does not inherit SOCK_CLOEXEC from the listening one, hence the
    // flag here.
    TSocket s(accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    if (s.Valid()) SetNoDelay(s.fd_);
    return s;
}

// After Listen with port 0 this is how to learn which port the system chose.
std::uint16_t TSocket::LocalPort() const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        Fail("Cannot read the socket's address", errno);
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
}

namespace {

// The peer's numeric host and port; false when the socket has no peer.
bool PeerParts(int fd, std::string& host, std::string& service) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return false;
    char hostText[NI_MAXHOST];
    char serviceText[NI_MAXSERV];
    // The numeric flags keep getnameinfo from asking a name server, which could hold up the
    // caller.
    if (getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, hostText, sizeof hostText, serviceText,
                    sizeof serviceText, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return false;
    host = hostText;
    service = serviceText;
    return true;
}

}  // namespace

std::string TSocket::PeerName() const {
    std::string host, service;
    return PeerParts(fd_, host, service) ? host + ":" + service : "?";
}

std::string TSocket::PeerAddress() const {
    std::string host, service;
    return PeerParts(fd_, host, service) ? host : "?";
}

namespace {

// The encrypted link's bytes go through send and recv, so that a write to a peer that went
// away never raises SIGPIPE; the socket is non-blocking, and the caller waits with poll.
int BioWrite(BIO* bio, const char* data, int length) {
    // The retry flag is what tells the TLS library that the socket was merely not ready:
    // SSL_get_error then answers WANT_WRITE and the caller polls. Without it, a full send buffer
    // would count as a lost connection. A flag left from an earlier call would mislead in the same
    // way, so it is cleared first.
    BIO_clear_retry_flags(bio);
    ssize_t n = send(static_cast<int>(BIO_get_fd(bio, nullptr)), data, length, MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        BIO_set_retry_write(bio);
    return static_cast<int>(n);
}

int BioRead(BIO* bio, char* data, int length) {
    BIO_clear_retry_flags(bio);
    // A result of 0, the peer's close, sets no retry flag, so the TLS call fails instead of
    // waiting for bytes that cannot come.
    ssize_t n = recv(static_cast<int>(BIO_get_fd(bio, nullptr)), data, length, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        BIO_set_retry_read(bio);
    return static_cast<int>(n);
}

// Why a TLS call failed, as far as the library or the system tells.
std::string TlsReason(int error) {
    // This takes the oldest entry of the thread's error queue, so it is right only if the queue
    // was emptied before the failed call, as StartTls does. With an empty queue and errno 0, the
    // connection simply ended.
    if (unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        return text;
    }
    if (error == SSL_ERROR_SYSCALL) return errno ? std::strerror(errno) : "the peer closed";
    return "error " + std::to_string(error);
}

BIO_METHOD* SocketBioMethod() {
    // The method table is built once, on first use, and shared by all connections. Control,
    // creation and destruction are borrowed from OpenSSL's own socket BIO, so BIO_set_fd and
    // BIO_get_fd work as usual; only reading and writing differ.
    static BIO_METHOD* method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "socket");
        const BIO_METHOD* plain = BIO_s_socket();
        BIO_meth_set_write(m, BioWrite);
        BIO_meth_set_read(m, BioRead);
        BIO_meth_set_ctrl(m, BIO_meth_get_ctrl(plain));
        BIO_meth_set_create(m, BIO_meth_get_create(plain));
        BIO_meth_set_destroy(m, BIO_meth_get_destroy(plain));
        return m;
    }();
    return method;
}

}  // namespace

// False means that the deadline passed, and it is answered without polling when that was already
// so. True can also mean an error or a hang-up on the socket, which the caller's next read or
// write then reports.
bool TSocket::Wait(short events, Deadline deadline) const {
    for (;;) {
        int timeout = -1;
        if (deadline != NoDeadline) {
            // Rounding up keeps a remainder of 0.4 ms as 1 ms; rounded down it would be 0 and the
            // wait would end early.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            // One poll lasts 60 seconds at most, which also keeps the count within an int. With 90
            // seconds left, the loop polls for 60, works out the rest anew and polls for about 30.
            timeout = static_cast<int>(std::min<long long>(left.count(), 60'000));
        }
        pollfd p{fd_, events, 0};
        int rc = poll(&p, 1, timeout);
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) Fail("Connection lost", errno);
    }
}

void TSocket::StartTls(const TTlsContext& context, Deadline deadline) {
    // This must come before anything is read in plain form: once ssl_ is set, ReadSome no longer
    // looks at the receive buffer, and bytes already lying there would be missing from the
    // handshake. A second call does nothing.
    if (ssl_) return;
    // A blocking descriptor would hold SSL_accept or SSL_read inside the system call, past any
    // deadline.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    ssl_ = SSL_new(context.Handle());
    BIO* bio = ssl_ ? BIO_new(SocketBioMethod()) : nullptr;
    if (!bio) throw ESocketError("Cannot set up the encrypted link");
    // BIO_NOCLOSE leaves the descriptor to TSocket, which closes it itself in Close. SSL_set_bio
    // then hands the BIO to the session, and SSL_free releases both.
    BIO_set_fd(bio, fd_, BIO_NOCLOSE);
    SSL_set_bio(ssl_, bio, bio);
    // Records are read as far as they have come, not a record's header and then its body.
    SSL_set_read_ahead(ssl_, 1);
    for (;;) {
        ERR_clear_error();
        int rc = context.IsServer() ? SSL_accept(ssl_) : SSL_connect(ssl_);
        if (rc == 1) {
            // A pre-shared key's handshake resumes from the key; one that did not is another
            // peer's, which may have read nothing yet and is left at once.
            if (context.UsesPresharedKey() && !SSL_session_reused(ssl_))
                throw ESocketError("The encrypted link could not be set up: the peer does not "
                                   "hold the link's fixed key");
            return;
        }
        int error = SSL_get_error(ssl_, rc);
        bool waited = false;
        // The handshake goes both ways, so either side may have to wait for reading or for
        // writing. After the wait the same call is made again and goes on where it stopped.
        if (error == SSL_ERROR_WANT_READ)
            waited = Wait(POLLIN, deadline);
        else if (error == SSL_ERROR_WANT_WRITE)
            waited = Wait(POLLOUT, deadline);
        else
            throw ESocketError("The encrypted link could not be set up: " + TlsReason(error));
        if (!waited) throw ESocketTimeout("The encrypted link was not set up in time");
    }
}

std::string TSocket::PeerFingerprint() const {
    // Empty both on a plain link and when the peer showed no certificate.
    // SSL_get1_peer_certificate hands over a reference of its own, which has to be freed.
    if (!ssl_) return {};
    X509* certificate = SSL_get1_peer_certificate(ssl_);
    if (!certificate) return {};
    std::string fingerprint = FingerprintOf(certificate);
    X509_free(certificate);
    return fingerprint;
}

void TSocket::WriteAll(std::string_view bytes) {
    while (ssl_ && !bytes.empty()) {
        ERR_clear_error();
        // SSL_write takes an int, so one call gets 1 MiB at most. After a wait, bytes is unchanged
        // and the call is repeated with the same pointer and length, as OpenSSL requires of a
        // repeated write.
        int n = SSL_write(ssl_, bytes.data(),
                          static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)));
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        int error = SSL_get_error(ssl_, n);
        if (error == SSL_ERROR_WANT_WRITE)
            Wait(POLLOUT, NoDeadline);
        else if (error == SSL_ERROR_WANT_READ)
            Wait(POLLIN, NoDeadline);
        else
            throw ESocketError("Connection lost while sending");
    }
    // On an encrypted link bytes is empty by now and this loop does not run. On a plain one send
    // may take only part: of 100 bytes it might take 60, and the next round sends the other 40.
    while (!bytes.empty()) {
        ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Connection lost while sending", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Up to n bytes; 0 when the peer closed.
std::size_t TSocket::ReadSome(char* buffer, std::size_t n, Deadline deadline) {
    for (;;) {
        if (ssl_) {
            ERR_clear_error();
            // The read is tried before any wait, because the library may already hold bytes that
            // it took off the socket; poll would not see those and could wait for nothing.
            int got = SSL_read(ssl_, buffer, static_cast<int>(std::min<std::size_t>(n, 1 << 20)));
            if (got > 0) return static_cast<std::size_t>(got);
            int error = SSL_get_error(ssl_, got);
            bool waited = true;
            // The peer ended the encrypted link in due form, which counts as a close; a connection
            // that breaks without that notice ends in the exception below.
            if (error == SSL_ERROR_ZERO_RETURN)
                return 0;
            else if (error == SSL_ERROR_WANT_READ)
                waited = Wait(POLLIN, deadline);
            else if (error == SSL_ERROR_WANT_WRITE)
                waited = Wait(POLLOUT, deadline);
            else
                throw ESocketError("Connection lost while receiving");
            if (!waited) throw ESocketTimeout("No whole message within the time allowed");
            continue;
        }
        // Bytes received earlier go out first, in order. A small read, such as the single byte
        // with which ReadFrame begins, usually fills the buffer with more than it asked for, and
        // the following reads are served from here without a system call.
        if (receivedStart_ < receivedEnd_) {
            const std::size_t part = std::min(n, receivedEnd_ - receivedStart_);
            std::memcpy(buffer, received_.get() + receivedStart_, part);
            // What has been handed on is no longer kept: a password read leaves no copy here.
            explicit_bzero(received_.get() + receivedStart_, part);
            receivedStart_ += part;
            return part;
        }
        // The buffer is empty at this point, so a large read can go straight into the caller's
        // memory without disturbing the order, and saves a copy.
        if (n >= ReceiveBufferSize) return Receive(buffer, n, deadline);
        if (!received_) received_ = std::make_unique<char[]>(ReceiveBufferSize);
        receivedStart_ = 0;
        receivedEnd_ = Receive(received_.get(), ReceiveBufferSize, deadline);
        if (receivedEnd_ == 0) return 0;
    }
}

std::size_t TSocket::Receive(char* buffer, std::size_t n, Deadline deadline) {
    for (;;) {
        // Without a deadline recv itself blocks until bytes come; with one, recv is called only
        // after poll has reported the socket ready.
        if (deadline != NoDeadline && !Wait(POLLIN, deadline))
            throw ESocketTimeout("No whole message within the time allowed");
        ssize_t got = recv(fd_, buffer, n, 0);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) Fail("Connection lost while receiving", errno);
    }
}

bool TSocket::ReadExact(char* buffer, std::size_t n, Deadline deadline) {
    std::size_t done = 0;
    while (done < n) {
        std::size_t got = ReadSome(buffer + done, n - done, deadline);
        if (got == 0) {
            // False means that the peer closed before the first byte, which at the start of a
            // message is an ordinary end. A close after that leaves a broken message and throws.
            if (done == 0) return false;
            throw ESocketError("Connection closed in the middle of a message");
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool TSocket::Keeps(std::string_view text) const {
    if (!received_ || text.empty()) return false;
    // The whole buffer is searched, not just the part still to be read, so that text already
    // handed on would be found too. The buffer is zeroed when it is made, so each byte of it has a
    // value.
    return std::string_view(received_.get(), ReceiveBufferSize).find(text) != std::string_view::npos;
}

void TSocket::Shutdown() {
    // The descriptor stays open, so another thread that is reading from it wakes up and finds the
    // end, and its number cannot meanwhile pass to a new connection. Close is what gives it back.
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

void TSocket::Close() {
    receivedStart_ = receivedEnd_ = 0;
    // The session goes before the descriptor, since its BIO still refers to it. Both are reset, so
    // calling Close again does nothing.
    if (ssl_) {
        SSL_free(ssl_);
        ssl_ = nullptr;
    }
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

namespace {

// The head of one frame (its payload left empty), its payload appended to `payload`;
// nullopt when the peer closed before its first byte. The bodies of the frames of one message
// may take `limit` bytes, of which `taken` are gone: a frame beyond them is refused at its
// length, before anything more of it is read.
std::optional<Message> ReadFrame(TSocket& socket, std::uint32_t maxMessageSize, std::uint64_t limit,
                                 std::uint64_t taken, std::chrono::milliseconds within,
                                 Deadline startBy, std::string& payload) {
    char head[LengthFieldSize + BodyHeaderSize];
    // The first byte alone may take until startBy, since a connection can lie idle between
    // messages. Only when it has come does the time of `within` start: with 30 seconds, a client
    // may be silent for long but must then deliver the rest of the frame in 30.
    if (!socket.ReadExact(head, 1, startBy)) return std::nullopt;
    Deadline deadline = startBy;
    if (within.count() > 0)
        deadline = std::min(deadline, std::chrono::steady_clock::now() + within);
    if (!socket.ReadExact(head + 1, LengthFieldSize - 1, deadline))
        throw ESocketError("Connection closed in the middle of a message");
    const std::uint32_t length =
        DecodeLength(std::string_view(head, LengthFieldSize), maxMessageSize);
    // The subtraction cannot wrap: each earlier frame passed this same check, so taken never
    // exceeds limit.
    if (length > limit - taken)
        throw EProtocolError("Invalid message: its parts exceed the maximum of " +
                             std::to_string(limit) + " bytes");
    if (!socket.ReadExact(head + LengthFieldSize, BodyHeaderSize, deadline))
        throw ESocketError("Connection closed in the middle of a message");
    // The payload grows as its bytes arrive, so that a peer that announces a large message
    // and sends little of it holds little memory; the header is judged once the whole
    // frame is there.
    constexpr std::size_t Chunk = 64 * 1024;
    // The length on the wire covers the body header too, so only the difference is payload. It is
    // added to what earlier parts left in the string; 150 KiB of new payload are then read as 64,
    // 64 and 22 KiB.
    const std::size_t end = payload.size() + (length - BodyHeaderSize);
    while (payload.size() < end) {
        std::size_t start = payload.size();
        payload.resize(start + std::min<std::size_t>(Chunk, end - start));
        if (!socket.ReadExact(payload.data() + start, payload.size() - start, deadline))
            throw ESocketError("Connection closed in the middle of a message");
    }
    return DecodeBody(std::string_view(head + LengthFieldSize, BodyHeaderSize));
}

}  // namespace

std::optional<Message> ReadMessage(TSocket& socket, std::uint32_t maxMessageSize,
                                   std::chrono::milliseconds within, Deadline startBy,
                                   std::uint64_t maxReassembledSize, const TPieceReader& onPiece) {
    // The larger of the two is used, so a message that fits in one frame is never refused for its
    // total size, even with a maxReassembledSize of 0.
    const std::uint64_t limit = std::max<std::uint64_t>(maxReassembledSize, maxMessageSize);
    std::string payload;
    std::optional<Message> frame =
        ReadFrame(socket, maxMessageSize, limit, 0, within, startBy, payload);
    if (!frame) return std::nullopt;
    std::uint64_t taken = BodyHeaderSize + payload.size();
    // This is settled at the first frame, because the closing frame is no Part and the kind could
    // not tell afterwards. A message that came in a single frame is not given to onPiece but keeps
    // its payload, so a caller that passes onPiece must handle both cases.
    const bool pieces = onPiece && frame->Kind == MessageKind::Part;
    while (frame->Kind == MessageKind::Part) {
        if (pieces) {
            onPiece(payload);
            payload.clear();
        }
        // Each part is a message of its own: the next must begin within the time a message
        // has, and by startBy.
        Deadline next = startBy;
        if (within.count() > 0) next = std::min(next, std::chrono::steady_clock::now() + within);
        const std::uint32_t requestId = frame->RequestId;
        // The payload may already hold earlier parts, so only its growth is counted. With a first
        // part of 1000 bytes kept and a second of 500, taken rises by 500 and one more body
        // header; with onPiece the string was cleared and before is 0.
        const std::size_t before = payload.size();
        frame = ReadFrame(socket, maxMessageSize, limit, taken, within, next, payload);
        // Between two parts a close is an error, unlike before the first frame, where it ends the
        // conversation.
        if (!frame) throw ESocketError("Connection closed in the middle of a message");
        if (frame->RequestId != requestId)
            throw EProtocolError("Invalid message: a part of another request");
        taken += BodyHeaderSize + (payload.size() - before);
    }
    if (pieces) {
        onPiece(payload);
        // The last piece has been handed on, so the message returned carries the closing frame's
        // kind with an empty payload. The swap also gives up the string's memory, which clear()
        // would keep.
        std::string().swap(payload);
    }
    frame->Payload = std::move(payload);
    return frame;
}

namespace {

[[noreturn]] void TooLarge(std::uint64_t whole) {
    throw EProtocolError("Message too large: " + std::to_string(whole) + " bytes");
}

// The parts of an answer, sent as its writer fills them: each as large as a message may be.
class TPartSink : public data::IPacketSink {
public:
    TPartSink(TSocket& socket, const Message& head, std::uint32_t maxMessageSize,
              std::uint64_t maxReassembledSize)
        : socket_(socket),
          head_(head),
          maxMessageSize_(maxMessageSize),
          limit_(std::max<std::uint64_t>(maxReassembledSize, maxMessageSize)),
          piece_(maxMessageSize > BodyHeaderSize ? maxMessageSize - BodyHeaderSize : 0) {}
    std::size_t Holds() const override { return piece_; }
    // The total is checked before the announced bytes are produced, so an answer that would be too
    // large can fail before its first part is sent.
    void Expect(std::size_t held, std::size_t n) override { Check(sent_ + held + n); }
    void Take(std::string& bytes) override {
        Check(sent_ + bytes.size());
        std::size_t taken = 0;
        // The comparison is strict, so something is always left for the closing frame. With a
        // piece of 100, 250 bytes send two parts and leave 50, 200 send one and leave 100, and
        // exactly 100 send nothing, so the answer can still go as a single message.
        while (bytes.size() - taken > piece_) {
            socket_.WriteAll(EncodeFrameHead(head_, MessageKind::Part, piece_, maxMessageSize_));
            socket_.WriteAll(std::string_view(bytes).substr(taken, piece_));
            taken += piece_;
            sent_ += piece_;
        }
        bytes.erase(0, taken);
    }
    std::uint64_t Sent() const { return sent_; }

private:
    void Check(std::uint64_t payload) const {
        // The limit applies to the size with the extra body headers of the parts, which
        // ReadMessage counts as well.
        const std::uint64_t whole = PartedBodySize(payload, maxMessageSize_);
        if (whole > limit_) TooLarge(whole);
    }
    TSocket& socket_;
    // Held by reference, so the head must outlive the sink.
    const Message& head_;
    std::uint32_t maxMessageSize_;
    std::uint64_t limit_;
    std::size_t piece_;
    std::uint64_t sent_ = 0;
};

}  // namespace

TAnswerSent WriteAnswer(TSocket& socket, const Message& head, std::uint16_t packetForm,
                        const TPayloadWriter& write, std::uint32_t maxMessageSize,
                        std::uint64_t maxReassembledSize) {
    TPartSink sink(socket, head, maxMessageSize, maxReassembledSize);
    data::PacketWriter w(packetForm);
    w.SetSink(&sink);
    Message last{head.Kind, head.RequestId, {}, head.Version};
    try {
        write(w);
        w.Flow();
        last.Payload = w.Take();
        // With no part sent yet, the answer is an ordinary message and WriteMessage chooses how it
        // goes. Otherwise the rest is the closing frame, and its real kind is what ends the
        // reader's loop.
        if (sink.Sent() == 0) {
            WriteMessage(socket, last, maxMessageSize, maxReassembledSize);
        } else {
            socket.WriteAll(EncodeFrameHead(last, last.Kind, last.Payload.size(), maxMessageSize));
            socket.WriteAll(last.Payload);
        }
    } catch (const ESocketError&) {
        throw;
    } catch (const std::exception& e) {
        // Before the first part nothing has reached the peer, so the exception passes unchanged
        // and the caller can still answer with an error. After it the peer is in the middle of a
        // message that cannot be completed, so the failure is raised as one of the connection.
        if (sink.Sent() == 0) throw;
        throw ESocketError(std::string("The answer broke off after its first parts: ") + e.what());
    }
    return {sink.Sent() + last.Payload.size(), w.MostHeld()};
}

void WriteMessage(TSocket& socket, const Message& message, std::uint32_t maxMessageSize,
                  std::uint64_t maxReassembledSize) {
    // A small message goes in one write; a large payload (a packet of many rows) follows its
    // head as it stands, not copied behind it first.
    constexpr std::size_t CopiedUpTo = 64 * 1024;
    if (message.Payload.size() <= CopiedUpTo &&
        BodyHeaderSize + message.Payload.size() <= maxMessageSize) {
        socket.WriteAll(EncodeMessage(message, maxMessageSize));
        return;
    }
    const std::uint64_t whole = PartedBodySize(message.Payload.size(), maxMessageSize);
    // The size is refused before anything is written, so the connection stays usable for another
    // message.
    if (whole > std::max<std::uint64_t>(maxReassembledSize, maxMessageSize)) TooLarge(whole);
    // A payload beyond one message goes in parts, each as large as a message may be.
    std::string_view rest = message.Payload;
    const std::size_t piece = maxMessageSize - BodyHeaderSize;
    // With a piece of 1000 bytes, a payload of 2500 goes as parts of 1000 and 1000 and a closing
    // frame of 500. A payload that fits in one frame skips the loop and goes out as a single
    // frame.
    while (rest.size() > piece) {
        socket.WriteAll(EncodeFrameHead(message, MessageKind::Part, piece, maxMessageSize));
        socket.WriteAll(rest.substr(0, piece));
        rest.remove_prefix(piece);
    }
    socket.WriteAll(EncodeFrameHead(message, message.Kind, rest.size(), maxMessageSize));
    socket.WriteAll(rest);
}

}  // namespace multitier
