#pragma once

#include <memory>
#include <string>

#include "platform/sqlserver/server.h"

namespace acctserver {

// The application server's way into the database server of the local data folder. All module
// instances share one server object, and a login's password is checked once: later sessions
// of that login and password reuse the check instead of hashing the password again, which
// would cost every NewLogin tens of megabytes and a tenth of a second. Sessions open in
// parallel, as many at once as there are cores. Safe from any thread.
//
// A session of `login` in `database` (its default database when empty); raises
// sqlserver::SqlError as sqlserver::Server::Login does.
std::unique_ptr<sqlserver::Session> OpenEngineSession(const std::string& login,
                                                      const std::string& password,
                                                      const std::string& database);
// A session acting as the database user without a login `actAs` of the database, opened for it
// by `login` (a sysadmin or the database's owner; sqlserver::Server::LoginFor); fails as
// OpenEngineSession.
std::unique_ptr<sqlserver::Session> OpenEngineSessionFor(const std::string& login,
                                                         const std::string& password,
                                                         const std::string& actAs,
                                                         const std::string& database);

}  // namespace acctserver
