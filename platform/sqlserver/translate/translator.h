#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/value.h"

// Bound statements to the storage's SQL: one storage statement per statement wherever the
// dialect allows, with the server's functions and collation doing what SQLite lacks.
namespace sqlserver {

struct BuiltinFunction;

// Where a parameter of a translated statement takes its value from.
struct Param {
    enum class Kind { Literal, Variable, Global } kind = Kind::Literal;
    int slot = -1;     // Literal: the batch's literal
    std::string name;  // Variable, Global: its name
};

struct ExprSql {
    std::string sql;
    SqlType type;
    bool nullLiteral = false;
    std::string name;                    // a column's name, for result columns
    const ColumnInfo* column = nullptr;  // when the expression is a table's column
};

struct QuerySql {
    std::string sql;
    std::vector<OutputColumn> columns;
    std::vector<std::string> assignments;  // SELECT @v = ...: the variable of each column
};

struct DmlSql {
    std::string sql;
    std::shared_ptr<const TableInfo> table;
};

// The value written to the column a storage table is keyed by (TableInfo::RowidKey): NULL is
// refused there as the server refuses it, since the storage would number the row instead.
std::string KeyValue(const TableInfo& table, const ColumnInfo& column, const std::string& value,
                     const char* verb);

class Translator {
public:
    // With `inlineLiterals` the literals are written into the SQL (views, defaults), else
    // they become parameters, so that the statement serves every text of its shape.
    Translator(BindContext& context, std::vector<Param>& params, bool inlineLiterals = false);

    ExprSql Expression(const Expr& e, const Scope& scope);
    std::string Condition(const Expr& e, const Scope& scope);
    QuerySql Query(const Select& s, const Scope* outer);
    // SELECT INTO: the select list may hold IDENTITY(type, seed, increment).
    QuerySql IntoQuery(const Select& s);
    // The select list of a cursor over one table, read again for the one row whose rowid the
    // parameter `rowParam` gives: the cursor's own condition and order do not apply.
    QuerySql CursorRowQuery(const Select& s, const Param& rowParam);
    // A value converted to a type; `store` for values going into a column.
    std::string Convert(const ExprSql& e, const SqlType& to, Fit fit);
    // How a value is fitted to a column it is stored into, by ANSI_WARNINGS.
    Fit ColumnStore() const;

    DmlSql Insert(const InsertStmt& s);
    DmlSql Update(const UpdateStmt& s);
    DmlSql Delete(const DeleteStmt& s);
    // A column's default as storage SQL, converted to the column's type; "NULL" when none.
    std::string DefaultSql(const ColumnInfo& column);

private:
    BindContext& context_;
    std::vector<Param>& params_;
    bool inline_;
    bool assigning_ = false;  // translating the items of a SELECT that assigns variables
    // Marks the statement being translated as one that assigns variables row by row (its
    // own items, or an outer statement's), until End or the end of the scope.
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
    bool into_ = false;                 // translating the items of a SELECT INTO
    const Param* cursorRow_ = nullptr;  // translating a cursor's row by its rowid

    std::string AddParam(Param p);
    ExprSql Literal(const Expr& e);
    std::string LikeIndexRange(const Expr& like, const ExprSql& value);
    ExprSql Binary(const Expr& e, const Scope& scope);
    std::string Compare(const std::string& op, ExprSql a, ExprSql b, bool variableOrNull);
    ExprSql Function(const Expr& e, const Scope& scope);
    ExprSql Variable(const Expr& e);                      // @variables and @@globals
    ExprSql Subquery(const Expr& e, const Scope& scope);  // IN, EXISTS, ANY/ALL and scalar ones
    ExprSql Aggregate(const Expr& e, const Scope& scope);
    ExprSql Builtin(const BuiltinFunction& fn, const Expr& e, const Scope& scope);
    ExprSql Case(const Expr& e, const Scope& scope);
    void CoerceForCompare(ExprSql& a, ExprSql& b);
    QuerySql Core(const Select& s, const Scope* outer, bool member);
    void CheckGrouping(const Select& s, const Scope& scope);
    QuerySql Compound(const Select& s, const Scope* outer);
    // Adds a column to the select list being built: its SQL, its description, the item it comes
    // from and the variable it assigns ("" for none).
    using AddColumn = std::function<void(const std::string& sql, const OutputColumn& column,
                                         const Expr* item, const std::string& variable)>;
    void StarColumns(const Expr& e, const Scope& scope, const AddColumn& add);
    void IdentityColumn(const Expr& e, const std::string& alias, const Scope* outer,
                        const AddColumn& add);
    std::string From(const std::vector<TableSource>& from, Scope& scope, const Scope* outer,
                     std::vector<std::string>* pieces = nullptr,
                     std::vector<std::string>* conditions = nullptr);
    std::string OrderBy(const Select& s, const Scope& scope,
                        const std::vector<OutputColumn>& columns,
                        const std::vector<const Expr*>& itemExprs,
                        const std::vector<std::string>& itemSqls, bool compound);
};

bool IsAggregateName(const std::string& name);

// What the translation's two sources share: the type of integer expressions, and a text
// compared by the server's collation wherever the storage would use its own.
const SqlType& IntType();
std::string Collated(const ExprSql& e);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_TRANSLATE
#error "translate/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
