#pragma once

#include <string>
#include <string_view>

#include "platform/bde/database.h"
#include "platform/bde/session.h"
#include "platform/sqlserver/server.h"

namespace acctserver {

// A module instance's connection to the database server: a database component of the
// engine's SQL Server driver, known under the module's alias in a session of the instance's
// own, with the connection parameters the server sets at login (SERVER NAME, DATABASE NAME,
// USER NAME, PASSWORD). A statement connects it when it is not connected.
class TServerDatabase {
public:
    explicit TServerDatabase(const std::string& alias);
    TServerDatabase(const TServerDatabase&) = delete;
    TServerDatabase& operator=(const TServerDatabase&) = delete;

    std::string Param(const std::string& name) const;
    void SetParam(const std::string& name, const std::string& value);
    void ClearParams();

    bool Connected() const { return database_.Connected(); }
    // Raises bde::EDBEngineError when the database cannot be reached.
    void Open() { database_.Open(); }
    // A transaction still open is rolled back by the database.
    void Close() { database_.Close(); }

    // Runs one batch; raises bde::EDBEngineError with the database's messages when it fails.
    sqlserver::BatchResult Execute(std::string_view sql);
    // Whether the connection has a transaction open, however it was begun.
    bool InTransaction();

private:
    bde::TSession session_;
    bde::TDatabase database_;
};

// The first result set of a batch, or nullptr.
const sqlserver::ResultSet* FirstResultSet(const sqlserver::BatchResult& result);

}  // namespace acctserver
