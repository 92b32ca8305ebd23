#pragma once

#include <memory>
#include <string>

#include "common/session/optionsfile.h"
#include "common/session/serverlocation.h"
#include "platform/multitier/socketconnection.h"

namespace common {

// A client's socket connection to one remote data module of the application server (named
// by its ProgID), secured as the client's options file says.
class TClientConnection {
public:
    TClientConnection(const std::string& progId, const TOptionsFile& options);
    ~TClientConnection();
    TClientConnection(const TClientConnection&) = delete;
    TClientConnection& operator=(const TClientConnection&) = delete;

    multitier::TSocketConnection& Connection() { return *connection_; }
    // Closes the connection and points it at the location, over the link of the options
    // (ConfigureLink, which raises EDatabaseError for an unusable fixed key).
    void SetLocation(const TServerLocation& location);
    // "host:port" of the location last set, for messages.
    std::string Place() const;

private:
    const TOptionsFile& options_;
    std::unique_ptr<multitier::TSocketConnection> connection_;
};

}  // namespace common
