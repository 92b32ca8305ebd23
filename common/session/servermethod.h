#pragma once

#include <string>
#include <vector>

#include "platform/data/variant.h"

namespace data {
class TCustomRemoteServer;
}

namespace common {

// Calls a method of the remote module's own interface on a connection: over the socket
// connection of a client, or on the module itself when it runs in this process. Raises what
// the server raised, and EInvalidOperation for a connection that offers no methods.
data::Variant CallServerMethod(data::TCustomRemoteServer* connection, const std::string& name,
                               std::vector<data::Variant> args);

// The data import's statements as one request to the module's RunImport: the server runs them
// only for an operator who holds the import's function right, in one transaction, all or none.
// Raises what the server raised.
void RunImport(data::TCustomRemoteServer* connection, const std::vector<std::string>& statements);

}  // namespace common
