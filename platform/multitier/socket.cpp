#include "platform/multitier/socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace multitier {

namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
    throw ESocketError(what + ": " + std::strerror(error));
}

// Small requests and answers go out at once instead of waiting for more bytes.
void SetNoDelay(int fd) {
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

TSocket& TSocket::operator=(TSocket&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

TSocket TSocket::Connect(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        throw ESocketError("Cannot find host " + host + ": " + gai_strerror(rc));
    int lastError = 0;
    for (addrinfo* a = found; a; a = a->ai_next) {
        TSocket s(socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
        if (!s.Valid()) {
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
    setsockopt(s.fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(s.fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        Fail("Cannot listen on " + address + ":" + std::to_string(port), errno);
    if (listen(s.fd_, backlog) != 0) Fail("Cannot listen on " + address, errno);
    return s;
}

TSocket TSocket::Accept() const {
    TSocket s(accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    if (s.Valid()) SetNoDelay(s.fd_);
    return s;
}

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
    if (getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, hostText, sizeof hostText, serviceText,
                    sizeof serviceText, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return false;
    host = hostText;
    service = serviceText;
    return true;
}

// Waits until the socket has bytes to read; false when the deadline passed first.
bool WaitReadable(int fd, Deadline deadline) {
    if (deadline == NoDeadline) return true;
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        int rc = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) Fail("Connection lost while receiving", errno);
    }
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

void TSocket::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Connection lost while sending", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool TSocket::ReadExact(char* buffer, std::size_t n, Deadline deadline) {
    std::size_t done = 0;
    while (done < n) {
        if (!WaitReadable(fd_, deadline))
            throw ESocketTimeout("No whole message within the time allowed");
        ssize_t got = recv(fd_, buffer + done, n - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("Connection lost while receiving", errno);
        }
        if (got == 0) {
            if (done == 0) return false;
            throw ESocketError("Connection closed in the middle of a message");
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

void TSocket::Shutdown() {
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

void TSocket::Close() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

std::optional<Message> ReadMessage(TSocket& socket, std::uint32_t maxMessageSize,
                                   std::chrono::milliseconds within, Deadline startBy) {
    char lengthField[LengthFieldSize];
    if (!socket.ReadExact(lengthField, 1, startBy)) return std::nullopt;
    Deadline deadline = startBy;
    if (within.count() > 0)
        deadline = std::min(deadline, std::chrono::steady_clock::now() + within);
    if (!socket.ReadExact(lengthField + 1, sizeof lengthField - 1, deadline))
        throw ESocketError("Connection closed in the middle of a message");
    std::uint32_t length =
        DecodeLength(std::string_view(lengthField, sizeof lengthField), maxMessageSize);
    // The body grows as its bytes arrive, so that a peer that announces a large message and
    // sends little of it holds little memory.
    constexpr std::size_t Chunk = 64 * 1024;
    std::string body;
    while (body.size() < length) {
        std::size_t start = body.size();
        body.resize(start + std::min<std::size_t>(Chunk, length - start));
        if (!socket.ReadExact(body.data() + start, body.size() - start, deadline))
            throw ESocketError("Connection closed in the middle of a message");
    }
    return DecodeBody(body);
}

void WriteMessage(TSocket& socket, const Message& message, std::uint32_t maxMessageSize) {
    socket.WriteAll(EncodeMessage(message, maxMessageSize));
}

}  // namespace multitier
