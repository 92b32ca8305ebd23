#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace acctserver {

// The notices of the internal mail. A station's open mail box listens on a datagram port of
// its own; it names its station and port to the server, and the notice of a mail sent to an
// operator of that station goes out as one datagram to the address the listener's connection
// came from. The server writes every notice itself, from the mail's row. Only
// one listener per station (names compared without regard to case or trailing blanks), as
// only one mail box per computer listens; a listener's slot closes with its connection.
class TMailSlots {
public:
    // The size of a notice: a text, a zero byte and zero bytes up to the end.
    static constexpr std::size_t NoticeSize = 351;
    // The stations one connection may hold at most (one mail box listens per computer).
    static constexpr int StationsPerOwner = 4;

    // The longest station name, in bytes of its text trimmed: a station of GL_MailUsers holds
    // 20 characters.
    static constexpr std::size_t MaxStationBytes = 60;

    // False when another connection holds the station, or this one holds StationsPerOwner
    // others already, or the name is empty or longer than MaxStationBytes. Port 0 holds the station for a mail box that cannot receive datagrams
    // and looks at its mails itself.
    bool Open(const std::string& station, const std::string& host, std::uint16_t port,
              const void* owner);
    void CloseAll(const void* owner);
    // Sends a notice to the station's listener; false when none listens or the notice is not
    // NoticeSize bytes long.
    bool Send(const std::string& station, const std::string& notice);

    // The notice of a text (UTF-8): its GBK bytes cut to NoticeSize - 1, then zero bytes.
    static std::string Notice(const std::string& text);

private:
    struct TSlot {
        std::string Host;
        std::uint16_t Port = 0;
        const void* Owner = nullptr;
    };
    static std::string Key(const std::string& station);

    std::mutex lock_;
    std::map<std::string, TSlot> slots_;
};

// The server process's slots.
TMailSlots& MailSlots();

}  // namespace acctserver
