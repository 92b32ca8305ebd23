/*
 * Turns a location text into an address or host name with a port, and holds the client's socket
 * connection, which other code reaches through Instance(). The constructor only points the
 * connection at this machine and the default port; SetLocation closes it and points it elsewhere,
 * and opening it is left to the caller.
 */
#include "assetdesk/shell/datamoduleconnect.h"

#include <arpa/inet.h>

#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

TDataModuleConnect* instance = nullptr;

bool IsNumericAddress(const std::string& text) {
    in_addr v4;
    in6_addr v6;
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 ||
           inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

}  // namespace

TServerLocation ParseServerLocation(const std::string& text) {
    TServerLocation location;
    std::string place = std::string(base::Trim(text));
    const std::size_t colon = place.rfind(':');
    // Only a single colon separates a port: "server1:2200" gives host "server1" and port 2200,
    // while "::1" has two colons, stays whole and is taken as an IPv6 address.
    if (colon != std::string::npos && place.find(':') == colon) {
        const int port = base::StrToIntDef(place.substr(colon + 1), -1);
        if (port <= 0 || port > 65535) return location;
        location.Port = static_cast<std::uint16_t>(port);
        place = place.substr(0, colon);
    }
    if (place == "." || place == "本地机" || place == "local") place = "127.0.0.1";
    // A text such as ":2200" ends here: its port was read, but no place is left, so Valid stays
    // false.
    if (place.empty()) return location;
    (IsNumericAddress(place) ? location.Address : location.Host) = place;
    location.Valid = true;
    return location;
}

TDataModuleConnect::TDataModuleConnect()
    : connection_(std::make_unique<multitier::TSocketConnection>()) {
    connection_->Close();
    connection_->SetServerName(AssetProgId);
    connection_->SetAddress("127.0.0.1");
    connection_->SetPort(DefaultServerPort);
    instance = this;
}

TDataModuleConnect::~TDataModuleConnect() {
    // A module created later has replaced the pointer, and it must stay reachable when an earlier
    // one goes.
    if (instance == this) instance = nullptr;
}

TDataModuleConnect& TDataModuleConnect::Instance() {
    if (!instance) throw base::EInvalidOperation("the connection module has not been created");
    return *instance;
}

void TDataModuleConnect::SetLocation(const TServerLocation& location) {
    connection_->Close();
    connection_->SetAddress(location.Address);
    connection_->SetHost(location.Host);
    connection_->SetPort(location.Port);
}

std::string TDataModuleConnect::Place() const {
    const std::string& where =
        connection_->Address().empty() ? connection_->Host() : connection_->Address();
    return where + ":" + std::to_string(connection_->Port());
}

}  // namespace assetdesk
