#pragma once

#include <functional>
#include <string>
#include <vector>

namespace data {
class TCustomRemoteServer;
}

namespace common {

// Runs a change inside one transaction of the connection's session, begun and ended through a
// statement provider: the change's requests (on any provider of the connection) all hold or, at
// the first failure, none do: the transaction is rolled back and the failure raised again.
void InTransaction(data::TCustomRemoteServer* connection, const char* provider,
                   const std::function<void()>& change);

// Statements through the provider, one request each, in one transaction.
void RunInTransaction(data::TCustomRemoteServer* connection, const char* provider,
                      const std::vector<std::string>& statements);

}  // namespace common
