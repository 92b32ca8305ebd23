#pragma once

// The connection of the user-defined reports: a database connection of their own to the
// account set's database, under the report login, that runs only what CheckOneSelect accepts
// and cancels a statement that runs past the time limit. Its queries know it as "dbZDY", so
// one exists at a time.

#include <chrono>
#include <string>

#include "platform/bde/database.h"
#include "platform/sqlserver/result.h"

namespace common {

class TUserReportConnection {
public:
    static constexpr std::chrono::seconds QueryTimeLimit{300};

    explicit TUserReportConnection(std::chrono::milliseconds timeLimit = QueryTimeLimit);
    ~TUserReportConnection();
    TUserReportConnection(const TUserReportConnection&) = delete;
    TUserReportConnection& operator=(const TUserReportConnection&) = delete;

    // Connects to the database of the local server; the password goes into the connection
    // and nowhere else (no message names it). Raises bde::EDBEngineError when that fails.
    void Open(const std::string& database, const std::string& login, const std::string& password);
    bool Connected() const { return database_.Connected(); }
    void Close() { database_.Close(); }

    // The rows of an operator's query. A text that is not one reading SELECT raises
    // EUserReportRefused before anything runs; a failing or cancelled statement raises
    // bde::EDBEngineError.
    sqlserver::ResultSet Query(const std::string& statement);

    // A statement of the program's own, never an operator's text: the designer's reads and
    // writes of the report definitions, whose values are quoted. Raises bde::EDBEngineError.
    sqlserver::ResultSet QueryOwn(const std::string& statement);
    void ExecuteOwn(const std::string& statement);
    void StartTransaction() { database_.StartTransaction(); }
    void Commit() { database_.Commit(); }
    void Rollback() { database_.Rollback(); }

private:
    sqlserver::BatchResult Run(const std::string& statement);

    std::chrono::milliseconds timeLimit_;
    bde::TDatabase database_;
};

}  // namespace common
