/*
 * Tests the register that ties a station name to an owner and a datagram address, and the
 * fixed-size notices sent through it. A test opens stations for an owner, sends to them by name
 * and frees them with CloseAll. Owners are told apart by address alone, so plain local ints stand
 * for connections. Listener plays the receiving station.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "acctserver/mailslots.h"
#include "platform/base/gbk.h"

namespace acctserver {
namespace {

// A datagram socket on the loopback address and a port the system chose.
struct Listener {
    // The port is left at zero for bind, which makes the system choose a free one, and getsockname
    // then reads it back. The two-second limit turns a lost notice into a failed comparison
    // instead of a hang.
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
    // Returns one datagram, or an empty string on a timeout or error. The buffer is larger than a
    // notice, so surplus bytes would show.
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
    // Case and trailing blanks do not make another station, so the second owner is refused while
    // the first may open its own name again.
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
    // CloseAll freed the name for another owner. Port 0 holds the name but gives Send nowhere to
    // deliver.
    EXPECT_TRUE(slots.Open("PC-B", "127.0.0.1", 0, &second));
    EXPECT_FALSE(slots.Send("PC-B", notice));  // held by a mail box that reads no datagrams
}

TEST(MailSlots, AConnectionHoldsAFewStationsAtMost) {
    TMailSlots slots;
    int owner = 0, other = 0;
    for (int i = 0; i < TMailSlots::StationsPerOwner; ++i)
        EXPECT_TRUE(slots.Open("PC-" + std::to_string(i), "127.0.0.1", 0, &owner)) << i;
    // The places are used up, yet reopening a held station costs none, and another owner has its
    // own allowance.
    EXPECT_FALSE(slots.Open("PC-X", "127.0.0.1", 0, &owner));
    EXPECT_TRUE(slots.Open("PC-0", "127.0.0.1", 0, &owner)) << "its own station again";
    EXPECT_TRUE(slots.Open("PC-X", "127.0.0.1", 0, &other));
    slots.CloseAll(&owner);
    EXPECT_TRUE(slots.Open("PC-Y", "127.0.0.1", 0, &owner));
    // A name no station of the mail users could have holds nothing.
    const std::string longest(TMailSlots::MaxStationBytes, 'P');
    // Trailing blanks are cut before the length is measured, so this name just fits. One more
    // letter, a huge name or only blanks are refused.
    EXPECT_TRUE(slots.Open(longest + "  ", "127.0.0.1", 0, &other));
    for (const std::string& name : {longest + "P", std::string(100000, 'Q'), std::string("  ")})
        EXPECT_FALSE(slots.Open(name, "127.0.0.1", 0, &other)) << name.size();
}

TEST(MailSlots, TheNoticeIsAlways351BytesAndCutBeforeAWholeCharacter) {
    const std::string shortNotice = TMailSlots::Notice("发件人:  收件人: B");
    ASSERT_EQ(shortNotice.size(), 351u);
    EXPECT_EQ(shortNotice.substr(0, shortNotice.find('\0')), base::Utf8ToGbk("发件人:  收件人: B"));
    // From the first zero byte to the end there must be nothing but zeros.
    EXPECT_EQ(shortNotice.find_first_not_of('\0', shortNotice.find('\0')), std::string::npos);
    // Of 400 bytes 350 are kept, because the last of the 351 is always the closing zero.
    const std::string longNotice = TMailSlots::Notice(std::string(400, 'n'));
    ASSERT_EQ(longNotice.size(), 351u);
    EXPECT_EQ(longNotice.substr(0, 350), std::string(350, 'n'));
    EXPECT_EQ(longNotice[350], '\0');
    // 349 single bytes and a character of two: the character does not fit and is left out.
    const std::string cut = TMailSlots::Notice(std::string(349, 'n') + "张");
    EXPECT_EQ(cut.substr(0, cut.find('\0')), std::string(349, 'n'));
}

}  // namespace
}  // namespace acctserver
