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
#include "platform/sqlserver/admin/permissions.h"
#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/ast/routines.h"
#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/exec/batchcache.h"
#include "platform/sqlserver/exec/ddlengine.h"
#include "platform/sqlserver/exec/sessionstate.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/result.h"
#include "platform/sqlserver/storage/connection.h"
#include "platform/sqlserver/translate/translator.h"

namespace sqlserver {

// One login's connection to the server: its current database, options, variables of the
// running batch, transaction count, and the statement cache.
class SessionImpl : public FunctionHost, public DdlHost, public AdminHost {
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
    bool OwnsDatabase(const std::string& database) override;
    void Emit(ResultItem item) override { run_->out->items.push_back(std::move(item)); }
    void SetLastError(int number) override { state_.lastError = number; }
    void SetLastRowCount(std::int64_t rows) override { state_.lastRowCount = rows; }
    Value ValueOf(const Expr& expression) override { return Evaluate(expression); }
    void Assign(const std::string& variable, const Value& value) override;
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
    enum class Flow { Next, Break, Continue, Return, Goto };
    struct BatchAbort {};

    struct Run {
        std::vector<Value> literals;
        CachedBatch* batch = nullptr;
        BatchResult* out = nullptr;
        std::string gotoLabel;
    };

    std::shared_ptr<ServerImpl> server_;
    SessionState state_;
    Connection connection_;
    std::map<std::string, std::unique_ptr<DatabaseCatalog>> catalogs_;
    std::vector<std::string> attachOrder_;
    std::vector<std::string> globalTables_;  // the ## tables this session made
    int epoch_ = 0;
    long seenSchemaChanges_ = 0;
    std::chrono::steady_clock::time_point lastSchemaCheck_{};
    std::atomic<bool> cancel_{false};
    BatchCache cache_;
    Run* run_ = nullptr;

    // Catalogs and databases.
    DatabaseCatalog* FindCatalog(const std::string& database);
    void RefreshCatalogs();
    void Reload(DatabaseCatalog& catalog);
    void AttachDatabase(const std::string& name);

    // Permissions (permissions.cpp): the login's rights by database schema.
    std::map<std::string, DatabaseRights> rights_;
    long seenPermissionChanges_ = 0;
    void ForgetChangedRights();  // when a session changed a grant since they were read
    // The rights in a database; Msg 916 when the login may not use it.
    const DatabaseRights& RightsIn(const std::string& database, const std::string& schema);
    bool Checked() const;  // statements of the batch itself, not of a routine it runs
    void RequireRight(const TableInfo& table, Right right);
    void RequireExecuteRight(DatabaseCatalog& catalog, int id, const std::string& name);
    void RequireDefinitionRight(const Stmt& s);

    // Running statements.
    Flow ExecList(const std::vector<StmtPtr>& list);
    Flow ExecStmt(const Stmt& s);
    void ExecSimple(const Stmt& s);
    // Runs the statements of a batch or a procedure call to their end: an error that ends them
    // is reported as the batch's last message.
    void RunToEnd(const std::function<void()>& work);
    // An error as a message of the batch; `statement` is the statement it ended, if any.
    void Report(const SqlException& e, int line, const Stmt* statement = nullptr);
    template <typename Build>
    Plan& PlanFor(const void* key, Build&& build) {
        Plan& p = run_->batch->plans[key];
        if (p.epoch != epoch_) {
            p = Plan{};
            Translator tr(*this, p.params);
            build(p, tr);
            p.epoch = epoch_;
        }
        return p;
    }
    Statement& Bind(Plan& plan);
    Value GlobalValue(const std::string& name) const;
    Value Evaluate(const Expr& e, const SqlType* as = nullptr);
    bool Test(const Expr& condition);
    std::vector<Value> ReadRow(Statement& st, const std::vector<OutputColumn>& columns);
    [[noreturn]] void RaiseStorage(const StorageError& e, const TableInfo* table,
                                   const char* verb) override;
    void StepWrite(Statement& st, const TableInfo* table, const char* verb);
    void AddRowCount(std::int64_t n);

    void ExecSelect(const SelectStmt& s);
    void ExecSelectInto(const SelectStmt& s);
    void ExecInsert(const InsertStmt& s);
    void ExecUpdate(const UpdateStmt& s);
    void ExecDelete(const DeleteStmt& s);
    void ExecDeclare(const DeclareStmt& s);
    void ExecSetOption(const SetOptionStmt& s);
    void ExecRaiserror(const RaiserrorStmt& s);
    void ExecExecute(const ExecuteStmt& s);
    void ExecTransaction(const SimpleStmt& s);
    void RollbackAll();
    void UpdateWithDeferredUniqueness(Plan& plan);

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
    Flow ExecReturn(const SimpleStmt& s);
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
    void ReportMessage(int number, int severity, int state, int line, const std::string& text);
    bool RoutineGlobal(const std::string& name, Value& value) const;

    void ExecDml(const Stmt& s);  // INSERT, UPDATE, DELETE and the triggers they fire
    void ExecDmlStatement(const Stmt& s);
    bool FiresItself(int triggerId) const;  // the trigger running innermost is this one
    std::shared_ptr<TableTriggers> TriggersOf(const TableInfo& table);
    void PrepareCapture(const TableInfo& table);
    // How many of the table's capture triggers the storage holds now.
    int CaptureTriggersPresent(const TableInfo& table);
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
