#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/session/serverlocation.h"
#include "platform/multitier/socketconnection.h"

namespace assetdesk {

inline constexpr const char* AssetProgId = "Corvex.FAQuery";

// The one socket connection of the client to the fixed-asset module of the application server.
class TDataModuleConnect {
public:
    TDataModuleConnect();
    static TDataModuleConnect& Instance();
    ~TDataModuleConnect();

    multitier::TSocketConnection& Connection() { return *connection_; }
    // Closes the connection and points it at the location, over the link of the options
    // (ConfigureLink).
    void SetLocation(const common::TServerLocation& location);
    // "host:port" of the location last set, for messages.
    std::string Place() const;

private:
    std::unique_ptr<multitier::TSocketConnection> connection_;
};

}  // namespace assetdesk
