#pragma once

#include <cstdint>
#include <string>

#include "common/session/optionsfile.h"

namespace common {

// The application server's default port.
inline constexpr std::uint16_t DefaultServerPort = 2110;

// Where a client's connection is to reach the application server, from a location text: the
// local words given (".", "本地机", and for the fixed-asset client "local") are this machine; a
// numeric address is used as one and any other text is resolved as a host name, dots and all;
// ":port" at the end names a port other than the server's default.
struct TServerLocation {
    std::string Address;  // numeric, or empty
    std::string Host;     // a name, or empty
    std::uint16_t Port = DefaultServerPort;
    bool Valid = false;  // false for an empty text or a port that is no number
    // "address:port" or "host:port", for messages.
    std::string Place() const;
};
TServerLocation ParseServerLocation(const std::string& text, bool localWord = true);

// The location text a client's options file holds (section OPTIONS, LogicalServerName); a
// file that holds none takes the one the other client's file holds, so that the location set
// in either login serves both clients of the station. Empty when neither holds one.
std::string ConfiguredServerLocation(const TOptionsFile& own);

}  // namespace common
