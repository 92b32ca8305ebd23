#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/binder/boundtree.h"
#include "platform/sqlserver/binder/scope.h"
#include "platform/sqlserver/binder/typerules.h"
#include "platform/sqlserver/catalog/catalog.h"

// Binding: one walk over a statement that resolves its names (tables, columns, variables,
// functions), types every expression, checks what the server checks before anything runs
// (grouping, select lists, ORDER BY, INSERT lists) and writes every implicit conversion into
// the bound tree. It asks the session through BindContext and the catalog through the
// TableInfo it returns; it writes no SQL of the storage's.
namespace sqlserver {

// Which rows of an INSERT ... VALUES have their literals converted when the statement's
// parameters are bound: the first row's up to the first value the storage works out that
// may fail, so that any error is the one the storage meets first; or every literal of every
// row, for a statement run only while each of those conversions succeeds (a failing one
// leaves the statement to be made with `First`).
enum class BoundRows { First, Every };

class Binder {
public:
    // With `inlineLiterals` the statement is kept as text (views, defaults, checks): its
    // literals are written into it and variables are refused.
    Binder(BindContext& context, bool inlineLiterals);

    BoundExpr Expression(const Expr& e, const Scope& scope);
    std::shared_ptr<const BoundQuery> Query(const Select& s, const Scope* outer);
    // SELECT INTO: the select list may hold IDENTITY(type, seed, increment).
    std::shared_ptr<const BoundQuery> IntoQuery(const Select& s);
    // The select list of a cursor over one table, for one row: no condition, no order.
    std::shared_ptr<const BoundQuery> CursorRowQuery(const Select& s);
    std::unique_ptr<const BoundInsert> Insert(const InsertStmt& s,
                                              BoundRows rows = BoundRows::First);
    std::unique_ptr<const BoundChange> Update(const UpdateStmt& s);
    std::unique_ptr<const BoundChange> Delete(const DeleteStmt& s);
    // A column's default converted to the column's type (Null when it has none).
    BoundExpr Default(const ColumnInfo& column);
    // How a value is fitted to a column it is stored into, by ANSI_WARNINGS.
    Fit ColumnStore() const;
    // `e` converted to `to`; `keepColumn` keeps e's table column on the result.
    BoundExpr Converted(BoundExpr e, const SqlType& to, Fit fit, bool keepColumn = false) const;

private:
    BindContext& context_;
    bool inline_;
    bool assigning_ = false;  // binding the items of a SELECT (or SETs) that assign variables
    bool into_ = false;       // binding the items of a SELECT INTO
    bool cursorRow_ = false;  // binding a cursor's row by its rowid
    BoundExpr subject_;       // the value a simple CASE or NULLIF compares
    int caseDepth_ = 0;       // the CASE expressions being bound around the one at hand
    // The source of the table an UPDATE or DELETE writes, and whether the statement reads its
    // columns (WHERE, a join condition, a SET's value): only then it needs the right to read it.
    const SourceScope* written_ = nullptr;
    bool writtenRead_ = false;
    std::vector<BoundExpr> derived_;  // the values of the derived columns of ViewSource

    // Marks what is bound as assigning variables row by row (its own items, or an outer
    // statement's), until End or the end of the scope.
    class AssigningScope {
    public:
        AssigningScope(bool& flag, bool assigns) : flag_(flag), saved_(flag) {
            flag = flag || assigns;
        }
        ~AssigningScope() { End(); }
        void End() { flag_ = saved_; }

    private:
        bool& flag_;
        bool saved_;
    };

    // A view an INSERT, UPDATE or DELETE writes: the one table beneath it (4405 when the view
    // reads more, 4403 when it groups), its columns there (-1: a derived or constant one), the
    // conditions of the view and the views beneath it over the row as `sqlAlias` names it, the
    // same over the new row, and those that WITH CHECK OPTION asks of the rows written.
    // Each derived column's value over the row as `sqlAlias` names it is among `values`, where
    // `valued` says the view gives one (from the base table's columns alone).
    struct ViewWrite {
        std::shared_ptr<const TableInfo> base;
        std::vector<int> baseColumn;
        std::vector<BoundExpr> values;
        std::vector<bool> valued;
        std::vector<BoundExpr> conditions, newRow, checks;
        std::string checkedView;
    };
    ViewWrite WritableView(const TableInfo& view, const std::string& sqlAlias, int depth = 0);
    static BoundExpr AllOf(std::vector<BoundExpr> conditions);
    static void WhereOfView(BoundChange& d, std::vector<BoundExpr> conditions);
    // The view as the source of the statement's own names: its columns that are the base
    // table's, and those derived from them with their values.
    SourceScope ViewSource(const TableInfo& view, ViewWrite& w, const std::string& sqlAlias);
    // The view an UPDATE or DELETE writes: `d` writes its table, and the statement's source of
    // it (`source`, and `bound` when it stands in FROM) reads that table by the view's columns.
    struct TargetView {
        std::shared_ptr<const TableInfo> view;  // none when the target is a table
        std::vector<BoundExpr> conditions;      // the rows the view shows
        std::vector<int> columns;               // each view column's base column (-1: derived)
    };
    TargetView ThroughView(BoundChange& d, SourceScope& source, BoundSource* bound);
    // The base columns an INSERT through the view writes, by its column list (none: all).
    static std::vector<int> ViewTargets(const TableInfo& view, const ViewWrite& w,
                                        const std::vector<std::string>& columns);
    [[noreturn]] static void ThrowDerived(const TableInfo& view);

    BoundExpr Literal(const Expr& e) const;
    BoundExpr Column(const Expr& e, const Scope& scope);
    BoundExpr Variable(const Expr& e) const;  // @variables and @@globals
    BoundExpr Unary(const Expr& e, const Scope& scope);
    BoundExpr Binary(const Expr& e, const Scope& scope);
    BoundExpr Compare(const std::string& op, BoundExpr a, BoundExpr b, bool variableOrNull);
    void CoerceForCompare(BoundExpr& a, BoundExpr& b) const;
    BoundExpr Predicate(const Expr& e, const Scope& scope);  // LIKE, BETWEEN, IN (list)
    BoundExpr Subquery(const Expr& e, const Scope& scope);   // IN, EXISTS, ANY/ALL, scalar
    BoundExpr Case(const Expr& e, const Scope& scope);
    BoundExpr Cast(const Expr& e, const Scope& scope);
    BoundExpr Function(const Expr& e, const Scope& scope);
    BoundExpr Aggregate(const BuiltinFunction& fn, const Expr& e, const Scope& scope);
    BoundExpr Call(const BuiltinFunction& fn, const Expr& e, const Scope& scope);
    BoundExpr NullForms(const BuiltinFunction& fn, const Expr& e, const Scope& scope);

    std::shared_ptr<BoundQuery> Core(const Select& s, const Scope* outer, bool member);
    // A subquery whose rows are a set to test values against (IN, EXISTS, ANY, ALL): without
    // TOP the order of its rows means nothing, and it is given none.
    std::shared_ptr<const BoundQuery> SetQuery(const Select& s, const Scope* outer);
    std::shared_ptr<BoundQuery> Compound(const Select& s, const Scope* outer);
    void From(const std::vector<TableSource>& from, Scope& scope, const Scope* outer,
              std::vector<BoundSource>& out);
    // From in two steps: the sources of the list, each table checked for reading unless `read`
    // is false; then their join conditions, which see every source.
    void Sources(const std::vector<TableSource>& from, Scope& scope, const Scope* outer,
                 std::vector<BoundSource>& out, bool read);
    void Joins(const std::vector<TableSource>& from, const Scope& scope,
               std::vector<BoundSource>& out);
    void SelectList(const Select& s, const Scope* outer, BoundQuery& q);
    void StarColumns(const Expr& e, const Scope& scope, BoundQuery& q);
    BoundItem IdentityColumn(const Expr& e, const std::string& alias, const Scope* outer) const;
    void CheckGrouping(const Select& s, const Scope& scope) const;
    void Order(const Select& s, const Scope& scope, const BoundQuery& q, bool compound,
               std::vector<BoundOrder>& out);
    void ClusteredOrder(const Select& s, BoundQuery& q, bool anyAssign) const;
    void ConvertWhenBound(const BoundInsert& d, std::vector<BoundExpr>& row) const;
    void ConvertEveryRowWhenBound(BoundInsert& d) const;
    void ConvertFromBound(BoundExpr& x) const;
    // UPDATE and DELETE: binds the FROM list and finds the target among its sources; every
    // other source is checked for reading.
    bool FromTarget(const std::vector<TableSource>& from, const ObjectName& table, Scope& scope,
                    BoundChange& d, TargetView& view);
    // The target the statement writes, found without the read check: its columns are watched
    // for reads, and after binding ReadWritten checks it where they were read.
    void Writes(const SourceScope& target);
    void ReadWritten(const TableInfo& target);
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_BINDER
#error "binder/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
