#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/exec/batchcache.h"
#include "platform/sqlserver/exec/ddlengine.h"
#include "platform/sqlserver/exec/sessionstate.h"
#include "platform/sqlserver/result.h"
#include "platform/sqlserver/storage/connection.h"
#include "platform/sqlserver/translate/translator.h"

// The statement runner: runs the statements of a batch or a routine one after the other, with
// their control of flow, the plans of the running batch, the values of expressions, and every
// error as the batch's message. It runs the statements that need only the storage and the
// session state itself (SELECT, INSERT, UPDATE, DELETE, DECLARE, SET, PRINT, RAISERROR,
// transactions, WAITFOR) and hands the others to its host.
namespace sqlserver {

// How a statement leaves the list it stands in.
enum class Flow { Next, Break, Continue, Return, Goto };
// Thrown to end the running batch: its error has been reported.
struct BatchAbort {};

// The storage does not know a table or column that the statement was planned against: the
// catalogs are older than the storage (a session of another process changed a definition).
struct StaleCatalog : SqlException {
    using SqlException::SqlException;
};

// A literal token's value.
Value LiteralValue(TokenKind kind, std::string_view text);
// The types of a batch's literals by slot, as its text writes them, in place of what `types`
// held.
void ReadLiteralTypes(const std::vector<LiteralText>& literals, std::vector<SqlType>& types);

// What the statement runner asks of the session it runs in.
class StatementHost {
public:
    virtual ~StatementHost() = default;
    // The statements of the session's other jobs: definitions, databases, routines, cursors,
    // administration, and INSERT, UPDATE and DELETE with the triggers they fire.
    virtual void ExecStatement(const Stmt& s) = 0;
    virtual Flow ExecReturn(const SimpleStmt& s) = 0;
    // @@NESTLEVEL, @@PROCID and the other globals a running routine answers.
    virtual bool RoutineGlobal(const std::string& name, Value& value) const = 0;
    virtual DatabaseCatalog& Catalog(const std::string& database) = 0;
    virtual void Atomically(const std::function<void()>& change) = 0;
    virtual DdlEngine& Ddl() = 0;
    // The storage triggers that keep a table's rows for the server's triggers.
    virtual int CaptureTriggersPresent(const TableInfo& table) = 0;
    virtual void PrepareCapture(const TableInfo& table) = 0;
    // The outermost transaction ended: committed, or rolled back with what it defined.
    virtual void TransactionEnded(bool committed) = 0;
    // Reads the catalogs that changed in the storage now, not at the next batch; true when
    // one had (the plans made from it are then stale).
    virtual bool RefreshCatalogsNow() = 0;
};

class StatementRunner {
public:
    // What a running batch (or routine) works with: its literals, its tree and plans, where
    // its output goes.
    struct Run {
        std::vector<Value> literals;
        // Their types as this text writes them (a decimal's digits make its precision and
        // scale), as the tree serves every text of its shape. Empty where the plans are of
        // these literals alone (a routine's own text, a cursor's reading): a parameter then
        // has the type it was made for.
        std::vector<SqlType> literalTypes;
        CachedBatch* batch = nullptr;
        BatchResult* out = nullptr;
        std::string gotoLabel;
    };

    StatementRunner(StatementHost& host, BindContext& names, SessionState& state,
                    Connection& storage, const std::atomic<bool>& cancel)
        : host_(host), names_(names), state_(state), storage_(storage), cancel_(cancel) {}

    Run* Current() const { return run_; }
    void SetCurrent(Run* run) { run_ = run; }
    // Hands the first result set of the output `out` (the outermost batch's) to the receiver
    // as a SELECT reads it (RowReceiver); null for none.
    void SetReceiver(RowReceiver* receiver, const BatchResult* out) {
        receiver_ = receiver;
        receiverOut_ = out;
    }
    // The session's SET options or schema changed: every plan is made anew when next run.
    void StalePlans() { ++epoch_; }
    // Drops the view checks' triggers the session made (WithViewCheck), before a database is
    // detached: the storage would keep a trigger on a table of the file as one on no table,
    // which the next statement through the view would take for its check.
    void DropViewChecks();
    int Epoch() const { return epoch_; }  // what a plan made now is valid for

    Flow ExecList(const std::vector<StmtPtr>& list);
    Flow ExecStmt(const Stmt& s);
    // Runs the statements of a batch or a procedure call to their end: an error that ends them
    // is reported as the batch's last message.
    void RunToEnd(const std::function<void()>& work);
    // An error as a message of the batch; `statement` is the statement it ended, if any.
    void Report(const SqlException& e, int line, const Stmt* statement = nullptr);
    void ReportMessage(int number, int severity, int state, int line, const std::string& text);
    void AddRowCount(std::int64_t n);

    // The plan of a statement or expression of the running batch, made by `build` when there
    // is none of this epoch or it was made for literals of other types.
    template <typename Build>
    Plan& PlanFor(const void* key, Build&& build) {
        Plan& p = run_->batch->plans[key];
        if (p.epoch != epoch_ || !MadeForLiterals(p)) {
            p = Plan{};
            Translator tr(names_, p.params);
            build(p, tr);
            p.epoch = epoch_;
        }
        return p;
    }
    // The plan's storage statement with the values of its parameters bound.
    Statement& Bind(Plan& plan);
    // The same for another text of the plan's, with its parameters, prepared into `statement`.
    Statement& Bind(Plan& plan, const std::string& sql, Statement*& statement, long& generation);
    // A literal's type in the running text.
    SqlType LiteralTypeOf(const Expr& literal) const;
    Value Evaluate(const Expr& e, const SqlType* as = nullptr);
    bool Test(const Expr& condition);
    std::vector<Value> ReadRow(Statement& st, const std::vector<OutputColumn>& columns);
    // The same into `row`, whatever it held: each value is written over in place.
    void ReadRow(Statement& st, const std::vector<OutputColumn>& columns, std::vector<Value>& row);
    void Assign(const std::string& variable, const Value& value);
    // A storage error as the server's error of the statement.
    [[noreturn]] void RaiseStorage(const StorageError& e, const TableInfo* table, const char* verb);
    void StepWrite(Statement& st, const TableInfo* table, const char* verb);
    // The rows a statement wrote into `table`, which the storage's statistics follow.
    void RowsChanged(const TableInfo& table, std::int64_t rows);
    // A write of the session to `table` (nullptr: to any table), which may put its rows in the
    // key's order.
    void ForgetStoredOrder(const TableInfo* table);
    void RollbackAll();

    void ExecInsert(const InsertStmt& s);
    void ExecUpdate(const UpdateStmt& s);
    void ExecDelete(const DeleteStmt& s);

private:
    StatementHost& host_;
    BindContext& names_;
    SessionState& state_;
    Connection& storage_;
    const std::atomic<bool>& cancel_;
    Run* run_ = nullptr;
    int epoch_ = 0;
    RowReceiver* receiver_ = nullptr;
    const BatchResult* receiverOut_ = nullptr;
    // The receiver of the result set a SELECT is about to produce: the armed one when the set
    // goes to its output and is that output's first; it is given no other.
    RowReceiver* TakeReceiver();

    Value GlobalValue(const std::string& name) const;
    const SqlType& LiteralTypeOf(const Param& literal) const;
    bool MadeForLiterals(const Plan& plan) const;
    std::optional<bool> Condition(const Expr& condition, int line);
    void ExecSimple(const Stmt& s);
    void ExecSelect(const SelectStmt& s);
    bool ReadInStorageOrder(Plan& p, std::vector<Value>& row, const std::function<void()>& hand);
    // The tables a read in stored order met a key out of order in: a new plan of a whole-table
    // select of one reads by the key at once. Each holds while the table's definition is the one
    // it was found under, no other connection committed to its file (the file's data version)
    // and the session wrote nothing to it (ForgetStoredOrder).
    struct OutOfOrder {
        std::weak_ptr<const TableInfo> table;
        std::int64_t dataVersion = 0;
    };
    std::unordered_map<std::string, OutOfOrder> outOfOrder_;  // by the table's storage name
    bool KnownOutOfOrder(const std::shared_ptr<const TableInfo>& table);
    bool ReadByteGroups(Plan& p, std::vector<Value>& row, const std::function<void()>& hand);
    void UpdateWithDeferredUniqueness(Plan& plan);
    void ExecDeclare(const DeclareStmt& s);
    void ExecSetOption(const SetOptionStmt& s);
    void SetNullDefault(SessionOptions::NullDefault setting, bool on);
    void WithViewCheck(const Plan& p, const std::function<void()>& write);
    // Makes the storage's trigger of the plan's view check unless the storage holds it.
    void MakeViewCheck(const Plan& p);
    void ExecRaiserror(const RaiserrorStmt& s);
    void ExecTransaction(const SimpleStmt& s);
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
