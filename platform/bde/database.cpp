/*
 * Connects to a SQL Server object opened on a local folder, runs batches on it and turns its
 * failures into EDBEngineError lists. A non-null connection_ is the one sign of being connected.
 * Statements go through ExecuteBatch, which opens on demand; only the rollback inside Close calls
 * the connection directly, since it must not reopen or throw. Open data sets are listed here, and
 * when the last one detaches the connection may close by itself.
 */
#include "platform/bde/database.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/base/strutils.h"
#include "platform/bde/dbdataset.h"

namespace bde {
namespace {

TDBError EngineError(int code, std::string message) {
    return TDBError{code, 0, 0, std::move(message)};
}

// The counterpart of EngineError: the server's number and severity are filled in and the engine
// code stays ErrNone, so a handler can tell the two kinds of entry apart.
TDBError ServerError(const sqlserver::Message& m) {
    return TDBError{ErrNone, m.number, m.severity, m.text};
}

[[noreturn]] void CannotConnect(TDBError reason) {
    throw EDBEngineError(
        {EngineError(ErrCannotConnect, "Unable to connect to database."), std::move(reason)});
}

// Every database of the process on one data folder shares one server object, so that the
// server-wide state (global temporary tables, the running sessions) is one; the server closes
// when its last connection ends.
std::shared_ptr<sqlserver::Server> SharedServer(const std::filesystem::path& folder) {
    // The map holds weak pointers so that it never keeps a server alive itself. The lock covers
    // the opening too; otherwise two threads could each open the same folder.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::weak_ptr<sqlserver::Server>> servers;
    std::lock_guard lock(mutex);
    // Different spellings of one folder, such as "data" and "data/../data", must reach the same
    // entry.
    std::filesystem::path key = std::filesystem::weakly_canonical(folder);
    // An expired or brand-new entry locks to null and falls through to a fresh open.
    if (auto server = servers[key].lock()) return server;
    std::shared_ptr<sqlserver::Server> server = sqlserver::Server::Open(key);
    servers[key] = server;
    return server;
}

}  // namespace

TDatabase::TDatabase() : session_(&bde::Session()) {
    session_->AddDatabase(this);
}

TDatabase::~TDatabase() {
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; the server ends the session's work either way.
    }
    // Runs even when Close threw, so that the session isn't left with a pointer to a destroyed
    // object.
    if (session_) session_->RemoveDatabase(this);
}

void TDatabase::CheckDisconnected() const {
    if (Connected())
        throw base::EDatabaseError("Cannot perform this operation on an open database");
}

void TDatabase::SetDatabaseName(std::string name) {
    CheckDisconnected();
    TDatabase* other = session_ ? session_->FindDatabase(name) : nullptr;
    // Finding this same object is no clash, so setting the current name again passes.
    if (other && other != this)
        throw base::EDatabaseError("Duplicate database name '" + name + "'");
    databaseName_ = std::move(name);
}

void TDatabase::SetAliasName(std::string name) {
    CheckDisconnected();
    aliasName_ = std::move(name);
    // An empty alias leaves the driver alone: after SetAliasName("") "MSSQL" stays, while a real
    // alias clears it.
    if (!aliasName_.empty()) driverName_.clear();
}

void TDatabase::SetDriverName(std::string name) {
    CheckDisconnected();
    driverName_ = std::move(name);
    if (!driverName_.empty()) aliasName_.clear();
}

void TDatabase::SetSessionName(std::string name) {
    CheckDisconnected();
    TSession* session = Sessions().FindSession(name);
    if (!session) throw base::EDatabaseError("Session name '" + name + "' not found");
    // Staying in the same session only stores the name; the duplicate check below would find this
    // very database.
    if (session == session_) {
        sessionName_ = std::move(name);
        return;
    }
    if (session->FindDatabase(databaseName_))
        throw base::EDatabaseError("Duplicate database name '" + databaseName_ + "'");
    // Both checks come before this move, so a refused change leaves the database registered where
    // it was.
    if (session_) session_->RemoveDatabase(this);
    session_ = session;
    session_->AddDatabase(this);
    sessionName_ = std::move(name);
}

void TDatabase::Open() {
    if (Connected()) return;
    if (loginPrompt_)
        throw base::EDatabaseError(
            "No login dialog is available: turn LoginPrompt off and give USER NAME and PASSWORD "
            "in Params");
    // Tested before the driver, because setting an alias empties the driver name and the error
    // would otherwise blame the driver.
    if (!aliasName_.empty())
        throw EDBEngineError({EngineError(ErrUnknownDatabase, "Unknown database."),
                              EngineError(ErrUnknownDatabase, "Alias: " + aliasName_)});
    if (!base::SameText(driverName_, "MSSQL"))
        throw EDBEngineError({EngineError(ErrInvalidDriver, "Cannot load driver."),
                              EngineError(ErrInvalidDriver, "Driver: " + driverName_)});

    std::string serverName(base::TrimBlanks(params_.Values("SERVER NAME")));
    if (!TSession::IsLocalServerName(serverName))
        CannotConnect(EngineError(ErrCannotConnect, "Unable to connect: SQL Server '" + serverName +
                                                        "' is unavailable or does not exist."));
    std::filesystem::path folder = TSession::LocalDataFolder();
    if (folder.empty())
        CannotConnect(EngineError(ErrCannotConnect,
                                  "No data folder is set for the local server (TAVO_SQL_DATA)."));

    std::shared_ptr<sqlserver::Server> server;
    try {
        server = SharedServer(folder);
        // User name and password go in untrimmed, so blanks in them count; only the database name
        // loses its outer blanks.
        connection_ = server->Login(params_.Values("USER NAME"), params_.Values("PASSWORD"),
                                    std::string(base::TrimBlanks(params_.Values("DATABASE NAME"))));
    } catch (const sqlserver::SqlError& e) {
        CannotConnect(ServerError(e.Error()));
    } catch (const std::exception& e) {
        CannotConnect(EngineError(ErrCannotConnect, e.what()));
    }
    // Stored only after a successful login, and kept so that the server lives at least as long as
    // the connection.
    server_ = std::move(server);
}

void TDatabase::Close() {
    if (!Connected()) return;
    // Works on a copy with the member list already empty: a data set that detaches while closing
    // is then not found, so DetachDataSet returns early and neither disturbs this loop nor starts
    // a nested Close.
    std::vector<TDBDataSet*> dataSets = dataSets_;
    dataSets_.clear();
    for (TDBDataSet* ds : dataSets) ds->Close();
    if (inTransaction_) {
        inTransaction_ = false;
        // The transaction goes with the connection whatever the server answers: one that
        // ended it already has nothing to undo, and the session's end undoes the rest.
        try {
            connection_->Execute("ROLLBACK TRANSACTION");
        } catch (const std::exception&) {
        }
    }
    // The connection goes before the reference to the server it runs on.
    connection_.reset();
    server_.reset();
}

void TDatabase::StartTransaction() {
    Open();
    if (inTransaction_)
        throw EDBEngineError(
            {EngineError(ErrActiveTransaction, "A user transaction is already in progress.")});
    ExecuteBatch("BEGIN TRANSACTION");
    // Set only once BEGIN has succeeded; a failed start leaves no transaction to commit.
    inTransaction_ = true;
}

void TDatabase::Commit() {
    if (!Connected() || !inTransaction_)
        throw EDBEngineError(
            {EngineError(ErrNoActiveTransaction, "No user transaction is currently in progress.")});
    // Cleared before the statement runs, so the transaction counts as over here even when COMMIT
    // raises.
    inTransaction_ = false;
    ExecuteBatch("COMMIT TRANSACTION");
}

void TDatabase::Rollback() {
    if (!Connected() || !inTransaction_)
        throw EDBEngineError(
            {EngineError(ErrNoActiveTransaction, "No user transaction is currently in progress.")});
    inTransaction_ = false;
    ExecuteBatch("ROLLBACK TRANSACTION");
}

int TDatabase::Execute(const std::string& sql) {
    return RowsAffected(ExecuteBatch(sql));
}

void TDatabase::Cancel() {
    if (connection_) connection_->Cancel();
}

sqlserver::BatchResult TDatabase::ExecuteBatch(std::string_view sql) {
    Open();
    sqlserver::BatchResult result;
    try {
        result = connection_->Execute(sql);
    } catch (const sqlserver::SqlError& e) {
        throw EDBEngineError(
            {EngineError(ErrGeneralSql, "General SQL error."), ServerError(e.Error())});
    }
    // Errors can also arrive as messages within a returned result. A batch with one plain message
    // and two errors raises three entries: the general one, then both errors in the server's
    // order. Any rows or counts it produced are dropped.
    if (result.Failed()) {
        std::vector<TDBError> errors{EngineError(ErrGeneralSql, "General SQL error.")};
        for (const sqlserver::ResultItem& item : result.items)
            if (item.kind == sqlserver::ResultItem::Kind::Message && item.message.IsError())
                errors.push_back(ServerError(item.message));
        throw EDBEngineError(std::move(errors));
    }
    return result;
}

int TDatabase::RowsAffected(const sqlserver::BatchResult& result) {
    // Searched from the end: counts of 3 and then 5 answer 5, not 8.
    for (auto it = result.items.rbegin(); it != result.items.rend(); ++it)
        if (it->kind == sqlserver::ResultItem::Kind::RowCount)
            return static_cast<int>(it->rowCount);
    return 0;
}

void TDatabase::AttachDataSet(TDBDataSet* dataSet) {
    // Opening first means a failed connect leaves the data set unlisted. Attaching twice keeps a
    // single entry, so one detach is enough.
    Open();
    if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
        dataSets_.push_back(dataSet);
}

void TDatabase::DetachDataSet(TDBDataSet* dataSet) {
    auto it = std::find(dataSets_.begin(), dataSets_.end(), dataSet);
    if (it == dataSets_.end()) return;
    dataSets_.erase(it);
    ReleaseUnused();
}

void TDatabase::ReleaseUnused() {
    // With KeepConnection off and two data sets open, the first detach changes nothing and the
    // second disconnects, unless a transaction is still running.
    if (!keepConnection_ && dataSets_.empty() && !inTransaction_) Close();
}

}  // namespace bde
