#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/exceptions.h"
#include "platform/sqlserver/server.h"

namespace acctserver {

// The data folder of the database server that the server names ".", "(local)", "local", an
// empty name and this computer's name stand for.
std::string LocalServerFolder();

// A module instance's connection to the database server, as the database engine's database
// object: connection parameters by name (SERVER NAME, DATABASE NAME, USER NAME, PASSWORD),
// opened on demand by the first statement. Parameter names compare without regard to case.
class TServerDatabase {
public:
    TServerDatabase() = default;
    ~TServerDatabase();
    TServerDatabase(const TServerDatabase&) = delete;
    TServerDatabase& operator=(const TServerDatabase&) = delete;

    std::string Param(const std::string& name) const;
    void SetParam(const std::string& name, std::string value);
    void ClearParams();

    bool Connected() const { return session_ != nullptr; }
    // Connects with the parameters; base::EDatabaseError when that fails.
    void Open();
    // Disconnects; a transaction still open is rolled back by the database.
    void Close();

    // Runs one batch, connecting first when needed; raises base::EDatabaseError with the
    // database's message when the batch reports an error.
    sqlserver::BatchResult Execute(std::string_view sql);
    // The same, returning a failed batch instead of raising.
    sqlserver::BatchResult Run(std::string_view sql);
    bool InTransaction();

private:
    static std::string Key(const std::string& name);
    std::map<std::string, std::string> params_;
    std::unique_ptr<sqlserver::Server> server_;
    std::unique_ptr<sqlserver::Session> session_;
};

// The first error of a batch, as a message.
std::string FirstError(const sqlserver::BatchResult& result);
// The first result set of a batch, or nullptr.
const sqlserver::ResultSet* FirstResultSet(const sqlserver::BatchResult& result);

}  // namespace acctserver
