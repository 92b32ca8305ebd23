#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sqlserver/admin/permissions.h"
#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/ast/routines.h"
#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/exec/sessionstate.h"
#include "platform/sqlserver/exec/statementrunner.h"
#include "platform/sqlserver/storage/connection.h"

// The routine runner: procedures and triggers (their definitions, calls, parameters, return
// status, the triggers a data change fires and their inserted and deleted tables) and cursors.
// It runs the statements of a routine through the statement runner, and asks the session for
// its catalogs through RoutineHost.
namespace sqlserver {

// What the routine runner asks of the session it runs in.
class RoutineHost {
public:
    virtual ~RoutineHost() = default;
    virtual DatabaseCatalog& Catalog(const std::string& database) = 0;
    virtual DatabaseCatalog& CatalogFor(const ObjectName& name) = 0;
    virtual void SchemaChanged(DatabaseCatalog& catalog) = 0;
    virtual void Atomically(const std::function<void()>& change) = 0;
    // A statement of the session's other jobs (the EXEC of INSERT ... EXEC).
    virtual void ExecStatement(const Stmt& s) = 0;
    // The session's # tables changed underneath its catalog of them.
    virtual void TempTablesChanged() = 0;
    // How many definition changes the server's sessions have committed so far.
    virtual long SchemaChanges() const = 0;
    // The login's right to write a table (INSERT, UPDATE, DELETE) or run a procedure: an error
    // when it has none; the statements of a routine pass unchecked on its own database's
    // objects, which its owner owns too.
    virtual void RequireRight(const TableInfo& table, Right right) = 0;
    // Forgets the rights read before a session changed a grant (and so the plans made under
    // them): what was checked before must then be checked again.
    virtual void ForgetChangedRights() = 0;
    virtual void RequireExecuteRight(DatabaseCatalog& catalog, int id, const std::string& name) = 0;
};

class RoutineRunner {
public:
    RoutineRunner(RoutineHost& host, BindContext& names, SessionState& state, Connection& storage,
                  StatementRunner& runner)
        : host_(host), names_(names), state_(state), connection_(storage), runner_(runner) {}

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
    // options of its own; `home` is the database that keeps it (master for a system procedure
    // run in the caller's database), whose owner owns it.
    Flow RunRoutine(Routine& routine, const std::string& database, const std::string& home,
                    const std::function<void()>& enter, const std::function<void()>& exit);

    void ExecDml(const Stmt& s);  // INSERT, UPDATE, DELETE and the triggers they fire
    void ExecDmlStatement(const Stmt& s);
    // Runs `s` with the storage keeping its rows for the triggers of the table `tag` ("": none).
    void ExecCapturing(const std::string& tag, const Stmt& s);
    bool FiresItself(int triggerId) const;  // the trigger running innermost is this one
    std::shared_ptr<TableTriggers> TriggersOf(const TableInfo& table);
    // Reads a table's triggers again when a definition changed since, or a moment passed.
    void RefreshTriggers(const TableInfo& table, TableTriggers& tt);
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
    int FindRoutineId(DatabaseCatalog& catalog, const std::string& name, const char* type);
    Flow ExecReturn(const SimpleStmt& s);
    bool RoutineGlobal(const std::string& name, Value& value) const;
    int CaptureTriggersPresent(const TableInfo& table);  // how many the storage holds now
    void PrepareCapture(const TableInfo& table);
    bool InTrigger() const { return !firings_.empty(); }

private:
    using Run = StatementRunner::Run;
    // The table `s` writes, kept with its triggers; the table null when the statement names
    // none (the statement itself reports the name it cannot find).
    DmlTarget& TargetOf(const Stmt& s, DmlTarget& fresh);
    // Whether the trigger fires for `s`, whose columns UPDATE() names are `f`'s.
    bool Acts(int triggerId, const CreateTriggerStmt& trigger, const Firing& f,
              const Stmt& s) const;
    RoutineHost& host_;
    BindContext& names_;
    SessionState& state_;
    Connection& connection_;
    StatementRunner& runner_;
    std::unordered_map<std::string, std::shared_ptr<Routine>> routines_;
    std::unordered_map<std::string, std::shared_ptr<TableTriggers>> tableTriggers_;
    std::unordered_map<std::string, std::shared_ptr<Cursor>> cursors_;
    std::vector<std::shared_ptr<Firing>> firings_;
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
