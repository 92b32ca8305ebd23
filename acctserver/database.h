#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/stringlist.h"
#include "platform/sqlserver/server.h"

namespace acctserver {

// A module instance's connection to the database server, known to the instance by the
// module's alias, with the connection parameters the server sets at login (SERVER NAME,
// DATABASE NAME, USER NAME, PASSWORD, and ACT AS: the database user of an operator whose
// session it is, opened for him by the server's login). A statement connects it when it is not connected.
// Failures raise bde::EDBEngineError as the engine's SQL Server driver does: "Unable to
// connect to database." and the reason, or "General SQL error." and the server's messages.
class TServerDatabase {
public:
    explicit TServerDatabase(std::string alias) : alias_(std::move(alias)) {}
    TServerDatabase(const TServerDatabase&) = delete;
    TServerDatabase& operator=(const TServerDatabase&) = delete;

    const std::string& Alias() const { return alias_; }
    std::string Param(const std::string& name) const;
    void SetParam(const std::string& name, const std::string& value);
    void ClearParams();

    // A shared database takes its session from the instances of the process that connect
    // with the same parameters (the same login acting as the same user in the same database),
    // and its batches run one at a time: what one does in the session (a transaction, a #
    // table) the others see. The session ends with the last of them. Set before Open.
    void SetShared(bool shared) { shared_ = shared; }

    bool Connected() const { return session_ != nullptr; }
    // Raises bde::EDBEngineError when the database cannot be reached.
    void Open();
    // A transaction still open is rolled back by the database.
    void Close();

    // Runs one batch; raises bde::EDBEngineError with the database's messages when it fails.
    sqlserver::BatchResult Execute(std::string_view sql);
    // The same, the rows of the batch's first result set handed to the receiver as the engine
    // reads them (sqlserver::RowReceiver).
    sqlserver::BatchResult Execute(std::string_view sql, sqlserver::RowReceiver& receiver);
    // Calls a stored procedure with its arguments as values, never as text; fails as Execute.
    sqlserver::ProcedureResult CallProcedure(const std::string& name,
                                             std::vector<sqlserver::ProcArgument> arguments);
    sqlserver::ProcedureResult CallProcedure(const std::string& name,
                                             std::vector<sqlserver::ProcArgument> arguments,
                                             sqlserver::RowReceiver& receiver);
    // Whether the connection has a transaction open, however it was begun.
    bool InTransaction();

    // Stops the batch running on the connection, from another thread; the batch fails with
    // "The query was cancelled.", also when the engine stopped it between two statements
    // without a word. Nothing happens while no batch runs.
    void Cancel();

private:
    // Runs work on the session as a request that Cancel can stop; fails as Execute.
    template <class Work>
    auto Run(Work work) -> decltype(work(std::declval<sqlserver::Session&>()));
    [[noreturn]] static void FailWith(const sqlserver::BatchResult& result);

    // A session and the lock its batches take, shared by the databases that opened it.
    struct TSharedSession {
        std::mutex lock;
        std::unique_ptr<sqlserver::Session> session;
    };
    std::shared_ptr<TSharedSession> OpenShared();

    std::string alias_;
    base::TStringList params_;
    bool shared_ = false;
    // Cancel reads the session and the marks while the instance's thread runs a batch.
    std::mutex cancelLock_;
    std::shared_ptr<TSharedSession> session_;
    bool running_ = false;
    bool cancelled_ = false;
};


}  // namespace acctserver
