#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/stringlist.h"
#include "platform/bde/errors.h"
#include "platform/bde/session.h"
#include "platform/sqlserver/server.h"

namespace bde {

class TDBDataSet;

// A connection to one database of the SQL Server stand-in, known to the queries of its session
// by DatabaseName. The SQL Server driver ("MSSQL") takes its connection from Params, a list of
// name=value lines: SERVER NAME (the local server only: see TSession::LocalDataFolder),
// DATABASE NAME (empty for the login's default database), USER NAME and PASSWORD. There is no
// login dialog. Outside an explicit transaction every statement commits by itself.
//
// Failures raise EDBEngineError: "Unable to connect to database." followed by the reason when
// connecting fails, "General SQL error." followed by the server's error messages when a
// statement fails.
class TDatabase {
public:
    TDatabase();
    ~TDatabase();  // disconnects
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // The name queries use to find this database. Raises EDatabaseError while connected, and
    // "Duplicate database name '<name>'" when another database of the session has it.
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name);
    // A configured alias (there are none here) or the driver: setting one clears the other.
    const std::string& AliasName() const { return aliasName_; }
    void SetAliasName(std::string name);
    const std::string& DriverName() const { return driverName_; }
    void SetDriverName(std::string name);
    base::TStringList& Params() { return params_; }
    const base::TStringList& Params() const { return params_; }

    // The session the database belongs to; "" is the default session. Only while disconnected.
    const std::string& SessionName() const { return sessionName_; }
    void SetSessionName(std::string name);
    TSession& Session() const { return *session_; }

    // A login dialog is not available: LoginPrompt must stay off (it is off from the start),
    // and connecting with it on raises EDatabaseError.
    bool LoginPrompt() const { return loginPrompt_; }
    void SetLoginPrompt(bool prompt) { loginPrompt_ = prompt; }
    // Whether the connection stays when the last of its data sets closes (the default).
    bool KeepConnection() const { return keepConnection_; }
    void SetKeepConnection(bool keep) { keepConnection_ = keep; }

    bool Connected() const { return connection_ != nullptr; }
    void SetConnected(bool connected) { connected ? Open() : Close(); }
    void Open();
    // Closes its data sets first; a transaction still open is rolled back.
    void Close();

    // An explicit transaction held across any number of statements of this connection.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

    // Runs a batch (connecting first when needed) and answers the rows its last INSERT, UPDATE
    // or DELETE affected (0 when there was none).
    int Execute(const std::string& sql);

    // Runs a batch and hands back everything it produced; raises EDBEngineError when the
    // server reported an error.
    sqlserver::BatchResult ExecuteBatch(std::string_view sql);
    // From another thread: ends the statement running on this connection, which then fails
    // as cancelled. Does nothing while disconnected.
    void Cancel();

    // The data sets open on this connection.
    int DataSetCount() const { return static_cast<int>(dataSets_.size()); }

    // The rows affected as Execute counts them.
    static int RowsAffected(const sqlserver::BatchResult& result);

private:
    friend class TDBDataSet;
    friend class TSession;
    // A data set holds the connection while it is open. When the last one closes, or a
    // statement of a data set has run with none open, the connection ends unless
    // KeepConnection is set or a transaction is open.
    void AttachDataSet(TDBDataSet* dataSet);
    void DetachDataSet(TDBDataSet* dataSet);
    void ReleaseUnused();
    void CheckDisconnected() const;

    std::string databaseName_;
    std::string aliasName_;
    std::string driverName_ = "MSSQL";
    base::TStringList params_;
    std::string sessionName_;
    TSession* session_;
    bool loginPrompt_ = false;
    bool keepConnection_ = true;
    bool inTransaction_ = false;
    std::shared_ptr<sqlserver::Server> server_;
    std::unique_ptr<sqlserver::Session> connection_;
    std::vector<TDBDataSet*> dataSets_;
};

}  // namespace bde
