/*
 * Wraps one socket connection to the application server: the constructor sets the server name and
 * a local default place, and SetLocation moves the connection elsewhere.
 */
#include "common/session/clientconnection.h"

#include "common/session/linksecurity.h"

namespace common {

TClientConnection::TClientConnection(const std::string& progId, const TOptionsFile& options)
    : options_(options), connection_(std::make_unique<multitier::TSocketConnection>()) {
    connection_->SetServerName(progId);
    connection_->SetAddress("127.0.0.1");
    connection_->SetPort(DefaultServerPort);
}

TClientConnection::~TClientConnection() = default;

void TClientConnection::SetLocation(const TServerLocation& location) {
    // The old link is closed before its place changes, and link settings are applied last, to the
    // new place.
    connection_->Close();
    connection_->SetAddress(location.Address);
    connection_->SetHost(location.Host);
    connection_->SetPort(location.Port);
    ConfigureLink(options_, *connection_);
}

std::string TClientConnection::Place() const {
    // The address wins; the host name is shown only when no address is set.
    const std::string& where =
        connection_->Address().empty() ? connection_->Host() : connection_->Address();
    return where + ":" + std::to_string(connection_->Port());
}

}  // namespace common
