#pragma once

#include <atomic>
#include <chrono>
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
#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/ast/routines.h"
#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/exec/batchcache.h"
#include "platform/sqlserver/exec/ddlengine.h"
#include "platform/sqlserver/exec/sessionstate.h"
#include "platform/sqlserver/exec/statementrunner.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/result.h"
#include "platform/sqlserver/storage/connection.h"
#include "platform/sqlserver/translate/translator.h"

namespace sqlserver {

// One login's connection to the server: its current database, options, variables of the
// running batch, transaction count, and the statement cache.
class SessionImpl : public FunctionHost, public DdlHost, public AdminHost, public StatementHost {
public:
    SessionImpl(std::shared_ptr<ServerImpl> server, std::string login, const std::string& database);
    ~SessionImpl() override;

    BatchResult Execute(std::string_view text);
    void Cancel() {
        cancel_ = true;
        connection_.Interrupt();
    }
    std::string CurrentDatabase() const override { return state_.database; }
    ProcedureResult CallProcedure(const std::string& name, std::vector<ProcArgument> arguments);

    // BindContext
    std::shared_ptr<const TableInfo> ResolveTable(const sqlserver::ObjectName& name) override;
    const SqlType* VariableType(const std::string& name) const override;
    const SessionOptions& Options() const override { return state_.options; }

    // FunctionHost
    DateOrder DateFormat() const override { return state_.dateOrder; }
    bool ConcatNullYieldsNull() const override { return state_.options.concatNullYieldsNull; }
    Value ObjectId(const std::string& name) override;
    Value ObjectNameOf(std::int64_t id) override;
    Value ColumnName(std::int64_t id, std::int64_t colid) override;
    Value ColumnLength(const std::string& table, const std::string& column) override;
    Value DatabaseId(const std::string& name) override;
    Value DatabaseName(std::int64_t id) override;
    Value VariableValue(const std::string& name) override;
    void SetVariable(const std::string& name, const Value& value) override { Assign(name, value); }
    std::string LoginName() const override { return state_.login; }
    std::string UserName() const override { return "dbo"; }

    // AdminHost
    int Spid() const override { return state_.spid; }
    int TranCount() const override { return state_.tranCount; }
    ServerImpl& Server() override { return *server_; }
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
    int FindRoutineId(DatabaseCatalog& catalog, const std::string& name, const char* type) override;
    void ExecCreateDatabase(const DatabaseStmt& s) override;
    void CreateDatabaseFrom(const DatabaseStmt& s, const std::string& completeFile) override;
    void ExecDropDatabase(const DropStmt& s) override;

private:
    using Variable = SessionState::Variable;
    using Run = StatementRunner::Run;

    std::shared_ptr<ServerImpl> server_;
    SessionState state_;
    Connection connection_;
    std::map<std::string, std::unique_ptr<DatabaseCatalog>> catalogs_;
    std::vector<std::string> attachOrder_;
    std::vector<std::string> globalTables_;  // the ## tables this session made
    long seenSchemaChanges_ = 0;
    std::chrono::steady_clock::time_point lastSchemaCheck_{};
    std::atomic<bool> cancel_{false};
    BatchCache cache_;
    StatementRunner runner_{*this, *this, state_, connection_, cancel_};

    // Catalogs and databases.
    DatabaseCatalog* FindCatalog(const std::string& database);
    void RefreshCatalogs();
    void Reload(DatabaseCatalog& catalog);
    void AttachDatabase(const std::string& name);

    // StatementHost: what the statement runner hands on, and what it asks.
    void ExecStatement(const Stmt& s) override;
    Flow ExecReturn(const SimpleStmt& s) override;
    bool RoutineGlobal(const std::string& name, Value& value) const override;
    DdlEngine& Ddl() override { return ddl_; }
    int CaptureTriggersPresent(const TableInfo& table) override;
    void PrepareCapture(const TableInfo& table) override;
    void TransactionEnded(bool committed) override;
    [[noreturn]] void RaiseStorage(const StorageError& e, const TableInfo* table,
                                   const char* verb) override {
        runner_.RaiseStorage(e, table, verb);
    }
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
    DdlEngine ddl_{*this};

    // Procedures, triggers and cursors (procedures.cpp, triggers.cpp, cursors.cpp).
    struct Routine;  // a procedure or trigger read from its text in syscomments
    // Records in sysobjects whether the routine `id` was written under QUOTED_IDENTIFIER ON.
    void KeepQuotedIdentifier(const std::string& schema, int id);
    struct Cursor;
    struct Firing;  // a trigger running for its statement
    struct TableTriggers;
    struct CallArgument {
        std::string name;  // "" for a positional argument
        Value value;
        SqlType type;
        bool isDefault = false;
        bool output = false;
    };
    std::unordered_map<std::string, std::shared_ptr<Routine>> routines_;
    std::unordered_map<std::string, std::shared_ptr<TableTriggers>> tableTriggers_;
    std::unordered_map<std::string, std::shared_ptr<Cursor>> cursors_;
    std::vector<std::shared_ptr<Firing>> firings_;

    void ExecCreateProcedure(const CreateProcedureStmt& s);
    void ExecCreateTrigger(const CreateTriggerStmt& s);
    void ExecDropRoutine(const DropStmt& s);
    void ExecProcedure(const ExecuteStmt& s);
    void ExecInsertExec(const InsertStmt& s);
    // Runs a procedure; the values of its OUTPUT parameters replace those of the arguments.
    std::optional<std::int64_t> InvokeProcedure(const sqlserver::ObjectName& name, int number,
                                                std::vector<CallArgument>& arguments, int line);
    // `context`: the database a system procedure runs in, which its plans depend on.
    std::shared_ptr<Routine> LoadRoutine(const std::string& schema, int id, int number,
                                         const std::string& context = "");
    // Runs a routine in its own database, with variables, # tables, local cursors and SET
    // options of its own.
    Flow RunRoutine(Routine& routine, const std::string& database,
                    const std::function<void()>& enter, const std::function<void()>& exit);

    void ExecDml(const Stmt& s);  // INSERT, UPDATE, DELETE and the triggers they fire
    void ExecDmlStatement(const Stmt& s);
    bool FiresItself(int triggerId) const;  // the trigger running innermost is this one
    std::shared_ptr<TableTriggers> TriggersOf(const TableInfo& table);
    void ClearCapture(const TableInfo& table);
    void FireTriggers(const TableInfo& table, TableTriggers& triggers, const Stmt& s);
    // The newest # table's id, and dropping the # tables made after such a mark: those of a
    // routine or a dynamic batch that has ended.
    std::int64_t TempTableMark();
    void DropTempTablesSince(std::int64_t mark);
    std::shared_ptr<const TableInfo> PseudoTable(const sqlserver::ObjectName& name);

    void ExecDeclareCursor(const DeclareCursorStmt& s);
    void ExecCursor(const CursorStmt& s);
    // Runs `work` as the batch that declared the cursor, with its literals.
    void AsCursorBatch(const Cursor& c, const std::function<void()>& work);
    void ExecCurrentOf(const Stmt& s);
    Cursor* FindCursor(const std::string& name, bool global);
    void EndBatchCursors();
};

// A literal token's value.
Value LiteralValue(const Token& t);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
