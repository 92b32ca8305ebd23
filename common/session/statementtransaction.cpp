/*
 * Wraps a change in begin, commit and rollback statements sent through a data set bound to the
 * provider. RunInTransaction passes InTransaction a loop over its statements as the change.
 */
#include "common/session/statementtransaction.h"

#include "common/session/datamodulepubvexo.h"

namespace common {

void InTransaction(data::TCustomRemoteServer* connection, const char* provider,
                   const std::function<void()>& change) {
    data::TClientDataSet statement;
    BindToProvider(statement, connection, provider);
    auto run = [&](const std::string& sql) { statement.DataRequest(data::Variant(sql)); };
    // Outside the try: when the begin itself fails there is no change to undo.
    run("begin transaction");
    try {
        change();
        run("commit transaction");
    } catch (...) {
        // A failing rollback is swallowed so that the caller gets the change's own failure.
        try {
            // A failing statement may have ended the transaction already.
            run("if @@trancount > 0 rollback transaction");
        } catch (const std::exception&) {
        }
        throw;
    }
}

void RunInTransaction(data::TCustomRemoteServer* connection, const char* provider,
                      const std::vector<std::string>& statements) {
    data::TClientDataSet statement;
    BindToProvider(statement, connection, provider);
    InTransaction(connection, provider, [&] {
        for (const std::string& sql : statements) statement.DataRequest(data::Variant(sql));
    });
}

}  // namespace common
