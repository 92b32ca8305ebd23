/*
 * Calls a method by name on the server behind a connection, and sends the import statements by the
 * same way. The run-time type of the IAppServer picks the route, a socket proxy or a module in
 * this process.
 */
#include "common/session/servermethod.h"

#include "platform/base/exceptions.h"
#include "platform/multitier/remotedatamodule.h"
#include "platform/multitier/socketconnection.h"

namespace common {

data::Variant CallServerMethod(data::TCustomRemoteServer* connection, const std::string& name,
                               std::vector<data::Variant> args) {
    data::IAppServer& server = connection->GetAppServer();
    if (auto* proxy = dynamic_cast<multitier::TAppServerProxy*>(&server))
        return proxy->CallMethod(name, args);
    if (auto* module = dynamic_cast<multitier::TRemoteDataModule*>(&server))
        return module->CallMethod(name, args);
    throw base::EInvalidOperation("the connection offers no methods");
}

void RunImport(data::TCustomRemoteServer* connection, const std::vector<std::string>& statements) {
    std::vector<data::Variant> args;
    args.reserve(statements.size());
    // One argument per statement, in the order given, so the argument count varies with the
    // import.
    for (const std::string& statement : statements) args.emplace_back(statement);
    CallServerMethod(connection, "RunImport", std::move(args));
}

}  // namespace common
