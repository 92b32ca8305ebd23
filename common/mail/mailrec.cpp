/*
 * Binds a non-blocking datagram socket, registers its port with the application server as the
 * station's slot, and drains it on a timer. StartReceiving must succeed before Tick does any work,
 * because Tick returns at once while the slot is not open. Without a socket the slot is still
 * requested, with 1 in place of a port, and the ticks are counted for polling instead.
 */
#include "common/mail/mailrec.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/session/servermethod.h"
#include "common/mail/mailsend.h"
#include "platform/base/gbk.h"
#include "platform/vcl/extctrls.h"

namespace common {

namespace {

constexpr int PollTicks = 50;  // five seconds of 100 ms ticks

// A datagram socket on any address and a port the system chooses; -1 when there is none.
int OpenDatagramSocket(int& port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    // The address carries port 0, so bind picks a free one and getsockname reads it back.
    // O_NONBLOCK lets the loop in Tick end instead of stalling the user interface.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

TMailRec::TMailRec(vcl::TComponent* owner) : vcl::TComponent(owner) {}

TMailRec::~TMailRec() {
    CloseSocket();
}

void TMailRec::CloseSocket() {
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
}

bool TMailRec::StartReceiving(const std::string& station) {
    if (!timer_) {
        timer_ = new vcl::TTimer(this);
        timer_->SetEnabled(false);
        timer_->SetInterval(100);
        timer_->OnTimer = [this](vcl::TObject*) { Tick(); };
    }
    // A repeated start drops the earlier socket first, otherwise its descriptor would be lost when
    // socket_ is overwritten.
    CloseSocket();
    socket_ = OpenDatagramSocket(port_);
    polling_ = socket_ < 0;
    try {
        // While polling the slot is held all the same: one mail box per station.
        open_ = CallServerMethod(connection_, "OpenMailSlot",
                                 {data::Variant(station), data::Variant(polling_ ? 1 : port_)})
                    .AsBoolean();
    } catch (const std::exception&) {
        open_ = false;
    }
    if (!open_) CloseSocket();
    timer_->SetEnabled(true);
    return open_;
}

void TMailRec::Tick() {
    if (!open_) return;
    if (polling_) {
        if (++ticks_ >= PollTicks) {
            ticks_ = 0;
            if (onPoll) onPoll();
        }
        return;
    }
    char buffer[TMailSend::NoticeSize + 64];
    // Empties the queue in one tick: recv gives -1 once nothing is waiting, and an empty datagram
    // ends the loop too.
    for (;;) {
        const ssize_t length = recv(socket_, buffer, sizeof buffer, 0);
        if (length <= 0) return;
        std::string text(buffer, static_cast<std::size_t>(length));
        text = text.substr(0, text.find('\0'));
        if (onMailReceive) onMailReceive(base::GbkToUtf8(text));
    }
}

}  // namespace common
