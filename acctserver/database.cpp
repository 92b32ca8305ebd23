/*
 * Runs SQL batches and procedures over an engine session that is opened on first use and may be
 * shared between several TServerDatabase objects. Every call goes through Run, which opens the
 * session, takes its lock, tracks whether a batch is running and turns engine failures into
 * bde::EDBEngineError. The session's own lock puts batches in sequence, while cancelLock_ guards
 * session_, running_ and cancelled_ so that Cancel can reach a running batch. Results that carry
 * errors are raised afterwards by FailWith.
 */
#include "acctserver/database.h"

#include <map>

#include "acctserver/enginelogins.h"
#include "platform/base/strutils.h"
#include "platform/bde/errors.h"
#include "platform/bde/session.h"

namespace acctserver {

namespace {

// Keeps the server's number, severity and text; ErrNone marks the entry as having no code of the
// engine layer.
bde::TDBError ServerError(const sqlserver::Message& m) {
    return bde::TDBError{bde::ErrNone, m.number, m.severity, m.text};
}

// Raises two entries, the general failure first and the reason second. It never returns, so the
// checks in OpenShared need no else.
[[noreturn]] void CannotConnect(bde::TDBError reason) {
    throw bde::EDBEngineError(
        {bde::TDBError{bde::ErrCannotConnect, 0, 0, "Unable to connect to database."},
         std::move(reason)});
}

const bde::TDBError GeneralSqlError{bde::ErrGeneralSql, 0, 0, "General SQL error."};

}  // namespace

// Gives the session for the current parameters. With shared_ set, an open session with the same
// key is reused; otherwise a new one is made for this object alone.
std::shared_ptr<TServerDatabase::TSharedSession> TServerDatabase::OpenShared() {
    const std::string serverName(base::TrimBlanks(params_.Values("SERVER NAME")));
    if (!bde::TSession::IsLocalServerName(serverName))
        CannotConnect({bde::ErrCannotConnect, 0, 0,
                       "Unable to connect: SQL Server '" + serverName +
                           "' is unavailable or does not exist."});
    if (bde::TSession::LocalDataFolder().empty())
        CannotConnect({bde::ErrCannotConnect, 0, 0,
                       "No data folder is set for the local server (TAVO_SQL_DATA)."});
    const std::string database(base::TrimBlanks(params_.Values("DATABASE NAME")));
    const std::string actAs = params_.Values("ACT AS");
    // The sessions shared now, by the data folder and the parameters that made them.
    static std::mutex sharedLock;
    // Weak pointers, so the map keeps no session alive: it ends when the last database object
    // holding it lets go.
    static std::map<std::string, std::weak_ptr<TSharedSession>> sharedSessions;
    // Holds every value that goes into opening a session, so objects that differ in user, password
    // or ACT AS do not share one. A further parameter used for opening belongs in this key too.
    const std::string key = bde::TSession::LocalDataFolder().string() + '\n' + database + '\n' +
                            params_.Values("USER NAME") + '\n' + params_.Values("PASSWORD") +
                            '\n' + actAs;
    // Locked only for sharing objects, and then held until the return, so that two of them with
    // the same key cannot each open a session.
    std::unique_lock guard(sharedLock, std::defer_lock);
    if (shared_) {
        guard.lock();
        if (auto open = sharedSessions[key].lock()) return open;
    }
    auto opened = std::make_shared<TSharedSession>();
    try {
        opened->session = actAs.empty() ? OpenEngineSession(params_.Values("USER NAME"),
                                                            params_.Values("PASSWORD"), database)
                                        : OpenEngineSessionFor(params_.Values("USER NAME"),
                                                               params_.Values("PASSWORD"), actAs,
                                                               database);
    } catch (const sqlserver::SqlError& e) {
        CannotConnect(ServerError(e.Error()));
    } catch (const std::exception& e) {
        CannotConnect({bde::ErrCannotConnect, 0, 0, e.what()});
    }
    if (shared_) {
        // Entries of ended sessions are cleared whenever a new one is added, which keeps the map
        // from growing with every key once used.
        std::erase_if(sharedSessions, [](const auto& entry) { return entry.second.expired(); });
        sharedSessions[key] = opened;
    }
    return opened;
}

std::string TServerDatabase::Param(const std::string& name) const {
    return params_.Values(name);
}

void TServerDatabase::SetParam(const std::string& name, const std::string& value) {
    params_.SetValue(name, value);
}

void TServerDatabase::ClearParams() {
    params_.Clear();
}

void TServerDatabase::Open() {
    if (Connected()) return;
    // Connects before cancelLock_ is taken, so a slow connection does not hold up Cancel.
    std::shared_ptr<TSharedSession> session = OpenShared();
    std::lock_guard guard(cancelLock_);
    session_ = std::move(session);
}

void TServerDatabase::Close() {
    // Declared before the guard and so destroyed after it: if this was the last holder, the
    // session ends with cancelLock_ already released.
    std::shared_ptr<TSharedSession> ending;
    std::lock_guard guard(cancelLock_);
    ending = std::move(session_);
}

template <class Work>
auto TServerDatabase::Run(Work work) -> decltype(work(std::declval<sqlserver::Session&>())) {
    Open();
    // This copy keeps the session alive to the end of the batch, even if Close drops session_
    // meanwhile.
    const std::shared_ptr<TSharedSession> session = session_;
    // An unshared session's lock is taken by none but its own batches.
    std::lock_guard batches(session->lock);
    {
        std::lock_guard guard(cancelLock_);
        // Set only once the session's lock is held. While this object still waits for another's
        // batch, Cancel finds running_ false and does not stop that batch.
        running_ = true;
        cancelled_ = false;
    }
    decltype(work(std::declval<sqlserver::Session&>())) result;
    bool cancelled = false;
    try {
        result = work(*session->session);
    } catch (const sqlserver::SqlError& e) {
        std::lock_guard guard(cancelLock_);
        running_ = false;
        throw bde::EDBEngineError({GeneralSqlError, ServerError(e.Error())});
    } catch (...) {
        // running_ is cleared on every way out; left true, it would let a later Cancel hit a batch
        // of another object on the same session.
        std::lock_guard guard(cancelLock_);
        running_ = false;
        throw;
    }
    {
        std::lock_guard guard(cancelLock_);
        running_ = false;
        cancelled = cancelled_;
    }
    // A cancel that arrived while the batch was running raises even if the work returned normally,
    // and its result is dropped.
    if (cancelled)
        throw bde::EDBEngineError(
            {GeneralSqlError, bde::TDBError{bde::ErrNone, 3617, 11, "The query was cancelled."}});
    return result;
}

// Lists the general error first and then each error message of the batch in its order; messages
// that are not errors are left out.
void TServerDatabase::FailWith(const sqlserver::BatchResult& result) {
    std::vector<bde::TDBError> errors{GeneralSqlError};
    for (const sqlserver::ResultItem& item : result.items)
        if (item.kind == sqlserver::ResultItem::Kind::Message && item.message.IsError())
            errors.push_back(ServerError(item.message));
    throw bde::EDBEngineError(std::move(errors));
}

sqlserver::BatchResult TServerDatabase::Execute(std::string_view sql) {
    sqlserver::BatchResult result =
        Run([sql](sqlserver::Session& session) { return session.Execute(sql); });
    // A batch can return normally and still carry error messages, so the result is checked apart
    // from the exceptions Run handles.
    if (result.Failed()) FailWith(result);
    return result;
}

sqlserver::BatchResult TServerDatabase::Execute(std::string_view sql,
                                                sqlserver::RowReceiver& receiver) {
    sqlserver::BatchResult result = Run(
        [sql, &receiver](sqlserver::Session& session) { return session.Execute(sql, receiver); });
    if (result.Failed()) FailWith(result);
    return result;
}

sqlserver::ProcedureResult TServerDatabase::CallProcedure(
    const std::string& name, std::vector<sqlserver::ProcArgument> arguments) {
    sqlserver::ProcedureResult result = Run([&](sqlserver::Session& session) {
        // The arguments are moved into the call, so the work can run only once; Run calls it a
        // single time.
        return session.CallProcedure(name, std::move(arguments));
    });
    if (result.result.Failed()) FailWith(result.result);
    return result;
}

sqlserver::ProcedureResult TServerDatabase::CallProcedure(
    const std::string& name, std::vector<sqlserver::ProcArgument> arguments,
    sqlserver::RowReceiver& receiver) {
    sqlserver::ProcedureResult result = Run([&](sqlserver::Session& session) {
        return session.CallProcedure(name, std::move(arguments), receiver);
    });
    if (result.result.Failed()) FailWith(result.result);
    return result;
}

// Takes only cancelLock_, not the session's lock, which Run holds for the whole batch; waiting for
// that one would last until there was nothing left to cancel.
void TServerDatabase::Cancel() {
    std::lock_guard guard(cancelLock_);
    if (!running_ || !session_) return;
    cancelled_ = true;
    // Called with cancelLock_ held: Run needs it to clear running_, so the batch cannot give way
    // to another object's batch in between.
    session_->session->Cancel();
}

// Asks the server, and so opens the connection if there is none. A reply without rows or without
// an integer counts as no transaction.
bool TServerDatabase::InTransaction() {
    sqlserver::BatchResult result = Execute("select @@trancount");
    const sqlserver::ResultSet* rows = result.FirstResultSet();
    if (!rows || rows->rows.empty() || rows->rows[0].empty()) return false;
    const auto* count = std::get_if<std::int64_t>(&rows->rows[0][0]);
    return count && *count > 0;
}


}  // namespace acctserver
