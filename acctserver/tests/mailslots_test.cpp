#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "acctserver/mailslots.h"

namespace acctserver {
namespace {

// A datagram socket on the loopback address and a port the system chose.
struct Listener {
    Listener() {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        timeval wait{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~Listener() { close(fd); }
    std::string Receive() {
        char buffer[1000];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    int fd = -1;
    std::uint16_t port = 0;
};

TEST(MailSlots, OneListenerAStationAndNoticesOfTheirSizeOnly) {
    TMailSlots slots;
    Listener listener;
    int first = 0, second = 0;
    EXPECT_TRUE(slots.Open("PC-B ", "127.0.0.1", listener.port, &first));
    EXPECT_FALSE(slots.Open("pc-b", "127.0.0.1", listener.port, &second));
    EXPECT_TRUE(slots.Open("PC-B", "127.0.0.1", listener.port, &first));  // its own again

    EXPECT_FALSE(slots.Send("PC-B", "short"));
    std::string notice = "signal";
    notice.resize(TMailSlots::NoticeSize, '\0');
    EXPECT_TRUE(slots.Send("pc-b", notice));
    EXPECT_EQ(listener.Receive(), notice);
    EXPECT_FALSE(slots.Send("PC-C", notice));

    slots.CloseAll(&first);
    EXPECT_FALSE(slots.Send("PC-B", notice));
    EXPECT_TRUE(slots.Open("PC-B", "127.0.0.1", 0, &second));
    EXPECT_FALSE(slots.Send("PC-B", notice));  // held by a mail box that reads no datagrams
}

}  // namespace
}  // namespace acctserver
