/*
 * Keeps a table from station name to the address of its mail box and sends notices there by UDP.
 * Open and CloseAll change the table on behalf of an owner, a pointer that is only compared and
 * never followed. Send looks the station up and passes a notice of fixed size, as Notice builds
 * it, to SendDatagram.
 */
#include "acctserver/mailslots.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace acctserver {

namespace {

bool SendDatagram(const std::string& host, std::uint16_t port, const std::string& bytes) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    // The host must be a numeric address, so no name lookup can hold the caller up.
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool sent = false;
    const int fd = socket(found->ai_family, SOCK_DGRAM, 0);
    if (fd >= 0) {
        // True means that the system took the whole datagram, not that it arrived.
        sent = sendto(fd, bytes.data(), bytes.size(), 0, found->ai_addr, found->ai_addrlen) ==
               static_cast<ssize_t>(bytes.size());
        close(fd);
    }
    freeaddrinfo(found);
    return sent;
}

}  // namespace

std::string TMailSlots::Key(const std::string& station) {
    return base::UpperCase(std::string(base::Trim(station)));
}

bool TMailSlots::Open(const std::string& station, const std::string& host, std::uint16_t port,
                      const void* owner) {
    const std::string key = Key(station);
    if (key.empty() || key.size() > MaxStationBytes) return false;
    std::lock_guard<std::mutex> hold(lock_);
    auto it = slots_.find(key);
    if (it == slots_.end()) {
        int held = 0;
        // The limit is tested for a new station only; an owner at its limit may still open one of
        // its own again, which replaces host and port.
        for (const auto& [name, slot] : slots_) held += slot.Owner == owner ? 1 : 0;
        if (held >= StationsPerOwner) return false;
        slots_.emplace(key, TSlot{host, port, owner});
        return true;
    }
    if (it->second.Owner != owner) return false;
    it->second = TSlot{host, port, owner};
    return true;
}

void TMailSlots::CloseAll(const void* owner) {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto it = slots_.begin(); it != slots_.end();)
        it = it->second.Owner == owner ? slots_.erase(it) : std::next(it);
}

bool TMailSlots::Send(const std::string& station, const std::string& notice) {
    if (notice.size() != NoticeSize) return false;
    // The slot is copied so that the sending happens outside the lock.
    TSlot slot;
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto it = slots_.find(Key(station));
        if (it == slots_.end()) return false;
        slot = it->second;
    }
    if (slot.Port == 0) return false;
    return SendDatagram(slot.Host, slot.Port, notice);
}

std::string TMailSlots::Notice(const std::string& text) {
    // A character that would not fit whole is left out with what follows it.
    std::string bytes = base::Utf8ToGbk(base::GbkLeft(text, NoticeSize - 1));
    // At most 350 bytes are text, so at least one zero byte ends it.
    bytes.resize(NoticeSize, '\0');
    return bytes;
}

TMailSlots& MailSlots() {
    static TMailSlots slots;
    return slots;
}

}  // namespace acctserver
