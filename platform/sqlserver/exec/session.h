#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sqlserver/admin/adminhost.h"
#include "platform/sqlserver/admin/permissions.h"
#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/ast/routines.h"
#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/exec/batchcache.h"
#include "platform/sqlserver/exec/ddlengine.h"
#include "platform/sqlserver/exec/definitioncheck.h"
#include "platform/sqlserver/exec/routinerunner.h"
#include "platform/sqlserver/exec/sessionstate.h"
#include "platform/sqlserver/exec/statementrunner.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/lexer/shapereader.h"
#include "platform/sqlserver/result.h"
#include "platform/sqlserver/storage/connection.h"
#include "platform/sqlserver/translate/translator.h"

namespace sqlserver {

// One login's connection to the server: its state, its storage connection and catalogs, the
// batches it is sent (parsed once per shape, in the statement cache), and the jobs that run
// them: the statement runner, the routine runner and the DDL engine, each seeing the session
// through the host interface it declares.
class SessionImpl : public FunctionHost,
                    public DdlHost,
                    public AdminHost,
                    public StatementHost,
                    public RoutineHost {
public:
    // A session of the login, or one acting as the database user without a login `actingUser`
    // of `database` (`login` then names no one).
    SessionImpl(std::shared_ptr<ServerImpl> server, std::string login, const std::string& database,
                std::string actingUser = "");
    ~SessionImpl() override;

    BatchResult Execute(std::string_view text);
    // Hands the first result set of the outermost batch or procedure call run meanwhile to
    // the receiver (RowReceiver).
    class Receiving {
    public:
        Receiving(SessionImpl& session, RowReceiver& receiver) : session_(session) {
            session_.receiver_ = &receiver;
        }
        ~Receiving() { session_.receiver_ = nullptr; }
        Receiving(const Receiving&) = delete;
        Receiving& operator=(const Receiving&) = delete;

    private:
        SessionImpl& session_;
    };
    void Cancel() {
        cancel_ = true;
        connection_.Interrupt();
    }
    std::string CurrentDatabase() const override { return state_.database; }
    ProcedureResult CallProcedure(const std::string& name, std::vector<ProcArgument> arguments);

    // BindContext
    std::shared_ptr<const TableInfo> ResolveTable(const sqlserver::ObjectName& name) override;
    std::shared_ptr<const TableInfo> ResolveTarget(const sqlserver::ObjectName& name) override;
    void RequireRead(const TableInfo& table) override { RequireRight(table, Right::Select); }
    bool MayUseColumn(const TableInfo& table, const std::string& column, bool update) override;
    const SqlType* VariableType(const std::string& name) const override;
    const SessionOptions& Options() const override { return state_.options; }
    SqlType LiteralTypeOf(const Expr& literal) const override {
        return runner_.LiteralTypeOf(literal);
    }
    std::string DefinitionOf(const TableInfo& view) override {
        return ObjectText(connection_, view.schema, view.id);
    }

    // FunctionHost
    DateOrder DateFormat() const override { return state_.dateOrder; }
    bool ConcatNullYieldsNull() const override { return state_.options.concatNullYieldsNull; }
    Value ObjectId(const std::string& name) override;
    Value ObjectNameOf(std::int64_t id) override;
    Value ColumnName(std::int64_t id, std::int64_t colid) override;
    Value ColumnLength(const std::string& table, const std::string& column) override;
    Value IndexColumn(const std::string& table, std::int64_t indid, std::int64_t keyid) override;
    Value DatabaseId(const std::string& name) override;
    Value DatabaseName(std::int64_t id) override;
    Value VariableValue(const std::string& name) override;
    void SetVariable(const std::string& name, const Value& value) override { Assign(name, value); }
    std::string LoginName() const override { return state_.login; }
    // The user a session acting for one is (a trigger it sets off sees him too); dbo otherwise.
    std::string UserName() const override {
        return state_.actingUser.empty() ? "dbo" : state_.actingUser;
    }
    std::string RunningViewCheck() const override { return state_.viewCheck; }
    const std::string& RunningCapture() const override { return state_.capturing; }

    // AdminHost
    int Spid() const override { return state_.spid; }
    int TranCount() const override { return state_.tranCount; }
    ServerImpl& Server() override { return *server_; }
    bool OwnsDatabase(const std::string& database) override;
    void Emit(ResultItem item) override {
        runner_.Current()->out->items.push_back(std::move(item));
    }
    void SetLastError(int number) override { state_.lastError = number; }
    void SetLastRowCount(std::int64_t rows) override { state_.lastRowCount = rows; }
    Value ValueOf(const Expr& expression) override { return runner_.Evaluate(expression); }
    void Assign(const std::string& variable, const Value& value) override {
        runner_.Assign(variable, value);
    }
    Connection& Storage() override { return connection_; }
    DatabaseCatalog& Catalog(const std::string& database) override;
    bool DatabaseExists(const std::string& name, std::string* canonical = nullptr) override;
    void SchemaChanged(DatabaseCatalog& catalog) override;
    int FindRoutineId(DatabaseCatalog& catalog, const std::string& name,
                      const char* type) override {
        return routines_.FindRoutineId(catalog, name, type);
    }
    void ExecCreateDatabase(const DatabaseStmt& s) override;
    void CreateDatabaseFrom(const DatabaseStmt& s, const std::string& completeFile) override;
    void ExecDropDatabase(const DropStmt& s) override;

private:
    // The table a name given to a catalog function names (a # table from tempdb), or null.
    std::shared_ptr<const TableInfo> TableNamed(const std::string& table);
    // Between batches: what the last one's statements and transactions left to give back.
    void EndOfBatch();
    using Variable = SessionState::Variable;
    using Run = StatementRunner::Run;

    std::shared_ptr<ServerImpl> server_;
    SessionState state_;
    Connection connection_;
    std::map<std::string, std::unique_ptr<DatabaseCatalog>> catalogs_;
    std::vector<std::string> attachOrder_;
    std::vector<std::string> globalTables_;  // the ## tables this session made
    DefinitionCheck schemaCheck_;            // when the catalogs are read again
    std::atomic<bool> cancel_{false};
    RowReceiver* receiver_ = nullptr;    // while a Receiving is
    BatchCache cache_;
    BatchShape shape_;                   // the shape of the batch being read
    ShapeReader shapeReader_;            // reads it, from the last one's where it can
    std::vector<Value> literalValues_;   // room for the next batch's literals
    std::vector<SqlType> literalTypes_;  // and for their types
    StatementRunner runner_{*this, *this, state_, connection_, cancel_};

    // Catalogs and databases.
    DatabaseCatalog* FindCatalog(const std::string& database);
    // Reads again the catalogs whose storage changed; true when one had. Unless `now`, the
    // storage is asked only after a change by this process or now and then.
    bool RefreshCatalogs(bool now = false);
    bool RefreshCatalogsNow() override { return RefreshCatalogs(true); }
    void Reload(DatabaseCatalog& catalog);
    // The file a catalog reads, for the server's shared readings; "" for the session's own
    // tempdb.
    std::string CatalogFile(const DatabaseCatalog& catalog) const;
    void AttachDatabase(const std::string& name);

    // Permissions (permissions.cpp): the login's rights by database schema.
    std::map<std::string, DatabaseRights> rights_;
    // The rights version of each database file whose rights were read (Connection::UserVersion).
    std::map<std::string, int> rightsVersions_;
    long seenPermissionChanges_ = 0;
    void ForgetChangedRights() override;  // when a session changed a grant since they were read
    // When another process changed a grant in a database whose rights were read.
    void ForgetRightsChangedElsewhere();
    // The rights in a database; Msg 916 when the login may not use it.
    const DatabaseRights& RightsIn(const std::string& database, const std::string& schema);
    // Whether a statement reaching an object of `database` passes unchecked: it belongs to a
    // module kept there, whose owner (the database's dbo) owns the object too. The batch itself
    // and a text run by EXEC are checked as the login's own.
    bool Chained(const std::string& database) const;
    bool ModulesOwnedBySysadmin() override;
    void RequireRight(const TableInfo& table, Right right) override;
    // The view through which a session acting as a user sees a table that a name without an
    // owner names (Server::LoginFor); null when the table has none or the name is the owner's.
    std::shared_ptr<const TableInfo> UsersViewOf(DatabaseCatalog& catalog, const TableInfo& table,
                                                 const sqlserver::ObjectName& name);
    void RequireExecuteRight(DatabaseCatalog& catalog, int id, const std::string& name) override;
    void RequireDefinitionRight(const Stmt& s);

    // StatementHost: what the statement runner hands on, and what it asks.
    void ExecStatement(const Stmt& s) override;
    Flow ExecReturn(const SimpleStmt& s) override { return routines_.ExecReturn(s); }
    bool RoutineGlobal(const std::string& name, Value& value) const override {
        return routines_.RoutineGlobal(name, value);
    }
    DdlEngine& Ddl() override { return ddl_; }
    int CaptureTriggersPresent(const TableInfo& table) override {
        return routines_.CaptureTriggersPresent(table);
    }
    void PrepareCapture(const TableInfo& table) override { routines_.PrepareCapture(table); }
    void TransactionEnded(bool committed) override;
    [[noreturn]] void RaiseStorage(const StorageError& e, const TableInfo* table,
                                   const char* verb) override {
        runner_.RaiseStorage(e, table, verb);
    }
    // A batch this long whose statements each stand on their own is parsed and run a run of
    // its tokens at a time (a client loading a table in one batch of INSERTs), so that its
    // memory is a run's, not the whole batch's tree; it is not kept for its shape.
    static constexpr std::size_t kLongBatchBytes = std::size_t{1} << 20;
    bool RunsInParts(std::string_view text);
    void ExecuteInRuns(std::string_view text, std::vector<Value> literals,
                       const BatchShape& shape, BatchResult& out);
    void ExecSelectInto(const SelectStmt& s);
    void ExecExecute(const ExecuteStmt& s);

    // Databases (databases.cpp); the tables and what belongs to them are the DDL engine's.
    void ExecUse(const DatabaseStmt& s);
    // DdlHost
    void Atomically(const std::function<void()>& change) override;
    using AdminHost::SchemaChanged;
    void SchemaChanged(DatabaseCatalog& catalog, const std::string& object) override;
    DatabaseCatalog& CatalogFor(const sqlserver::ObjectName& name) override;
    void NoteGlobalTable(const std::string& name) override { globalTables_.push_back(name); }
    bool NullsByDefault(const std::string& database) override;
    DdlEngine ddl_{*this};

    // Procedures, triggers and cursors.
    RoutineRunner routines_{*this, *this, state_, connection_, runner_};
    void TempTablesChanged() override { Reload(*catalogs_["tempdb"]); }
    long SchemaChanges() const override { return server_->schemaChanges.load(); }
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
