/*
 * Finds the server's location text in the clients' options files and splits it into a numeric
 * address or host name and a port. ConfiguredServerLocation gives the raw text, unchecked;
 * ParseServerLocation sorts it and sets Valid as its last step, so each early return hands back an
 * invalid location.
 */
#include "common/session/serverlocation.h"

#include <arpa/inet.h>

#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// inet_pton returns 1 for a complete literal address and looks no name up; the parsed values are
// not used.
bool IsNumericAddress(const std::string& text) {
    in_addr v4;
    in6_addr v6;
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 ||
           inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

// The options files of the suite's two clients.
constexpr const char* ClientOptionsFiles[] = {"RAved.ini", "GZsys.ini"};
constexpr const char* Options = "OPTIONS";
constexpr const char* LocationKey = "LogicalServerName";

}  // namespace

std::string ConfiguredServerLocation(const TOptionsFile& own) {
    // The key's presence decides, not its text: a key left blank here still keeps the other
    // client's file from being asked.
    if (own.ValueExists(Options, LocationKey)) return own.ReadString(Options, LocationKey, "");
    for (const char* name : ClientOptionsFiles) {
        if (name == own.Name()) continue;
        const TOptionsFile other(name);
        if (other.ValueExists(Options, LocationKey))
            return other.ReadString(Options, LocationKey, "");
    }
    return {};
}

std::string TServerLocation::Place() const {
    return (Address.empty() ? Host : Address) + ":" + std::to_string(Port);
}

TServerLocation ParseServerLocation(const std::string& text, bool localWord) {
    TServerLocation location;
    std::string place = std::string(base::Trim(text));
    const std::size_t colon = place.rfind(':');
    // Just a single colon marks a port: "srv:3000" becomes "srv" and 3000, while an IPv6 address
    // with its several colons stays whole and keeps the default port.
    if (colon != std::string::npos && place.find(':') == colon) {
        const int port = base::StrToIntDef(place.substr(colon + 1), -1);
        if (port <= 0 || port > 65535) return location;
        location.Port = static_cast<std::uint16_t>(port);
        place = place.substr(0, colon);
    }
    if (place == "." || place == "本地机" || (localWord && place == "local")) place = "127.0.0.1";
    if (place.empty()) return location;
    (IsNumericAddress(place) ? location.Address : location.Host) = place;
    location.Valid = true;
    return location;
}

}  // namespace common
