#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/binder/scope.h"
#include "platform/sqlserver/functions/convert.h"

// The bound tree: a statement with every name resolved to a catalog object or a variable,
// every expression typed and every implicit conversion written out as a node of its own. The
// binder makes it in one walk; the translation prints it as the storage's SQL and asks
// nothing more of the catalog, the session or the type rules.
namespace sqlserver {

struct BuiltinFunction;
struct BoundQuery;

enum class BoundKind {
    Literal,         // `syntax` is the literal; `inlined` writes it into the SQL
    Null,            // NULL
    Column,          // a column of a FROM source: `text` is its reference in the storage's SQL
    Variable,        // `text` names it; `rowByRow` reads it as each row is computed
    Global,          // @@name or UPDATE(column): `text` names it
    Reference,       // `text` as it stands: a column of a subquery the statement reads from
    Subject,         // the value a simple CASE or NULLIF compares, printed once by its owner
    Convert,         // args[0] converted to `type` by `fit` (an implicit conversion)
    Cast,            // CAST / CONVERT: args[0] to `type`, args[1] the style when given
    Unary,           // `op` args[0]
    Concat,          // args[0] + args[1] on texts; `nullYieldsNull` by CONCAT_NULL_YIELDS_NULL
    DateDifference,  // date - date, date + date
    DateShift,       // args[0] (a date) moved by args[1] days; `op` "+" or "-"
    Arithmetic,      // args[0] `op` args[1] on numbers
    Compare,         // args[0] `op` args[1]; `collate` for two texts, `nullTest` for IS forms
    NullCompare,     // x = NULL with ANSI_NULLS OFF: args[0] the other side, or none (NULL)
    And,
    Or,
    Not,
    IsNull,        // args[0] IS [NOT] NULL
    Like,          // args: value (a text), pattern[, escape]
    Between,       // args: value, low, high
    InList,        // args: value, items...
    InSelect,      // args[0] IN (query)
    Exists,        // EXISTS (query)
    Subquery,      // (query) as a value; `oneRow` when it gives one row by its form
    Quantified,    // args[0] is the comparison with the subquery's Reference; `op` "all" or "any"
    Case,          // args: [subject,] (when, then)..., [else]
    Aggregate,     // `function` over args[0] (or count(*): no args)
    Call,          // `function` called by its storage name over args
    NullIf,        // args[0] the first value (the Subject of args[1]), args[1] the comparison
    Default,       // a column's default: args[0] (its value converted), or none (NULL)
    NextIdentity,  // the identity value of the statement's `text`-th row
};

struct BoundExpr {
    BoundKind kind = BoundKind::Null;
    const Expr* syntax = nullptr;
    SqlType type;
    bool nullLiteral = false;
    std::string name;                    // a column's name, for result columns
    const ColumnInfo* column = nullptr;  // when the value is a table's column
    std::string text;
    std::string op;
    Fit fit = Fit::Convert;
    bool inlined = false;  // Literal, Convert: written for a statement without parameters
    // Literal: the statement made of it holds for its type only: a number's digits make its
    // type (a decimal's precision and scale), and another text of the shape may have others.
    bool typed = false;
    // Convert of a literal: done when the statement's parameters are bound, once, in place of
    // the storage converting the value of every row.
    bool whenBound = false;
    // Convert of a literal into a column's type: the storage converts it from the type of the
    // running text's literal, bound beside its value, so that the statement serves every
    // literal of its shape whatever digits it writes.
    bool fromBound = false;
    bool rowByRow = false;
    bool nullYieldsNull = false;
    bool collate = false;
    bool nullTest = false;
    bool negated = false;
    bool distinct = false;
    bool oneRow = false;
    // Arithmetic: an int result whose range the storage checks, or a float one it checks for
    // overflow (an infinity).
    bool checked = false;
    bool simpleCase = false;
    bool hasElse = false;
    const BuiltinFunction* function = nullptr;
    std::vector<BoundExpr> args;
    std::shared_ptr<const BoundQuery> query;
    std::shared_ptr<const Expr> ownedSyntax;  // Default: the default's parsed text
};

// One source of a FROM list.
struct BoundSource {
    JoinKind join = JoinKind::None;
    std::shared_ptr<const BoundQuery> derived;  // a derived table, else `table`
    std::shared_ptr<const TableInfo> table;
    std::vector<BoundSource> joined;  // or a joined table in parentheses
    std::string sqlAlias;             // its name in the storage's SQL
    bool hasOn = false;
    BoundExpr on;
};

// An item of a select list: a value, or a column `*` stands for (`columnSql`).
struct BoundItem {
    const Expr* syntax = nullptr;  // the item as written (none for the columns of `*`)
    OutputColumn column;
    std::string variable;  // SELECT @v = ...: the variable it assigns
    bool star = false;
    std::string columnSql;  // star: the column's reference
    bool identity = false;  // IDENTITY() of a SELECT INTO
    BoundExpr value;        // converted to the variable's type when it assigns
};

struct BoundOrder {
    int position = 0;  // > 0: ORDER BY that select-list position
    BoundExpr value;
    bool descending = false;
};

struct BoundQuery {
    const Select* select = nullptr;
    Scope scope;
    std::vector<BoundSource> from;
    std::vector<BoundItem> items;
    std::vector<OutputColumn> columns;
    std::vector<std::string> assignments;
    bool hasWhere = false, hasHaving = false;
    BoundExpr where, having;
    std::vector<BoundExpr> groupBy;
    // GROUP BY ALL with a WHERE: every row makes its group, and WHERE chooses the rows that
    // the aggregates take (a group without any has NULL sums and zero counts).
    bool groupAll = false;
    std::vector<BoundOrder> orderBy;
    std::vector<std::string> clusteredOrder;  // without ORDER BY: the clustered index's columns
    std::string firstAlias;                   // the first source's name in the storage's SQL
    bool hasTop = false;
    BoundExpr top;
    bool cursorRow = false;  // the row of a cursor, by its rowid
    // A union: its members (the first is this query's own select list and FROM).
    std::vector<std::shared_ptr<const BoundQuery>> members;
    std::vector<bool> all;
};

// A statement that writes through a view WITH CHECK OPTION (or over one): what each row it
// writes must meet, over the new row (the storage's NEW), and the view that asks it.
struct ViewCheck {
    std::string view;  // "" when nothing is checked
    BoundExpr condition;
};

// An INSERT: the values of each row for the columns written.
struct BoundInsert {
    std::shared_ptr<const TableInfo> table;
    std::vector<int> written;  // the table's columns the statement writes
    // The places of `written` in the order the storage works a row's values out: the table's
    // order, the column the storage keys its rows by last.
    std::vector<std::size_t> printOrder;
    // Per row, per written column: its value, or a Default, or a NextIdentity (whose `text`
    // is the row's number; "" for the rows of the SELECT).
    enum class Form { Values, Select, DefaultValues } form = Form::Values;
    std::vector<std::vector<BoundExpr>> rows;
    std::shared_ptr<const BoundQuery> select;
    ViewCheck check;
};

// UPDATE and DELETE.
struct BoundChange {
    std::shared_ptr<const TableInfo> table;
    std::vector<BoundSource> from;
    int target = -1;  // the FROM source that is the target, -1 when it is not in FROM
    std::string targetAlias;
    struct Set {
        std::string column;    // "" for a variable only
        std::string variable;  // the variable it assigns ("" for none)
        BoundExpr value;
    };
    std::vector<Set> sets;
    bool hasWhere = false;
    BoundExpr where;
    long long rowCount = 0;  // SET ROWCOUNT n
    ViewCheck check;
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_BINDER
#error "binder/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
