#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/multitier/socketconnection.h"

namespace assetdesk {

inline constexpr const char* AssetProgId = "Corvex.FAQuery";
inline constexpr std::uint16_t DefaultServerPort = 2110;

// Where the connection is to reach the server, from a location text: ".", "本地机" and "local"
// are this machine; a numeric address is used as one and any other text is resolved as a host
// name (dots and all); ":port" at the end names a port other than the server's default.
struct TServerLocation {
    std::string Address;  // numeric, or empty
    std::string Host;     // a name, or empty
    std::uint16_t Port = DefaultServerPort;
    bool Valid = false;  // false for an empty text or a port that is no number
};
TServerLocation ParseServerLocation(const std::string& text);

// The one socket connection of the client to the fixed-asset module of the application server.
class TDataModuleConnect {
public:
    TDataModuleConnect();
    static TDataModuleConnect& Instance();
    ~TDataModuleConnect();

    multitier::TSocketConnection& Connection() { return *connection_; }
    // Closes the connection and points it at the location.
    void SetLocation(const TServerLocation& location);
    // "host:port" of the location last set, for messages.
    std::string Place() const;

private:
    std::unique_ptr<multitier::TSocketConnection> connection_;
};

}  // namespace assetdesk
