#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/catalog/catalog.h"

// The scopes of a statement's FROM lists and how a column name is found in them.
namespace sqlserver {

struct SessionOptions {
    bool ansiNulls = false;
    bool concatNullYieldsNull = false;
    bool ansiWarnings = false;  // OFF cuts an over-long text stored into a column
    bool quotedIdentifier = false;
    bool noCount = false;
    // Whether a column of CREATE TABLE whose declaration says neither NULL nor NOT NULL allows
    // nulls: SET ANSI_NULL_DFLT_ON or ANSI_NULL_DFLT_OFF, or, with both off, the database's
    // option "ANSI null default".
    enum class NullDefault { Database, Null, NotNull } nullDefault = NullDefault::Database;
    long long rowCount = 0;
    std::string identityInsertTable;  // "database.table" with IDENTITY_INSERT ON
};

// What binding asks of the session: tables by name, the types of variables and of the running
// text's literals.
class BindContext {
public:
    virtual ~BindContext() = default;
    // The table or view a statement reads, which the login must have the right to read;
    // raises 208 "Invalid object name" when there is none.
    virtual std::shared_ptr<const TableInfo> ResolveTable(const ObjectName& name) = 0;
    // The same for the table an INSERT, UPDATE or DELETE writes, without the right to read it:
    // the right to write it is checked when the statement runs.
    virtual std::shared_ptr<const TableInfo> ResolveTarget(const ObjectName& name) = 0;
    // Raises 229 "SELECT permission denied" unless the login may read the table: for a
    // table found by ResolveTarget that the statement reads after all.
    virtual void RequireRead(const TableInfo& table) = 0;
    // Whether the login may read a column of a table it may read: a denied column is named by
    // no statement (230) and left out of `*`; or set it by an UPDATE (`update`).
    virtual bool MayUseColumn(const TableInfo& table, const std::string& column, bool update) = 0;
    virtual const SqlType* VariableType(const std::string& name) const = 0;
    virtual const SessionOptions& Options() const = 0;
    // A literal's type in the running text, which may be another of the texts of the
    // statement's shape than the one it was parsed from: its digits make a number's type.
    virtual SqlType LiteralTypeOf(const Expr& literal) const = 0;
    // The text that defined a view (its CREATE VIEW statement).
    virtual std::string DefinitionOf(const TableInfo& view) = 0;
};

// A result column of a query, as the translation names it in the storage's SQL.
struct OutputColumn {
    std::string name;     // the name the client sees ("" when none)
    std::string sqlName;  // the name in the storage's SQL
    SqlType type;
    bool nullable = true;
    const ColumnInfo* source = nullptr;  // when the column is a table's column
    int literalSlot = -1;                // a bare text literal: its size is the literal's
    bool identity = false;               // IDENTITY(type, seed, increment) of a SELECT INTO
    long long seed = 1;
    // A derived column of a view that a statement writes through: its value over the base row
    // (the binder's Binder::derived_[derived]).
    int derived = -1;
};

// One source of a FROM list.
struct SourceScope {
    std::string alias;      // what qualifiers match
    std::string tableName;  // the table's own name (also matches when there is no alias)
    std::string sqlAlias;   // its name in the storage's SQL
    std::shared_ptr<const TableInfo> table;
    std::vector<OutputColumn> columns;  // derived tables
};

struct Scope {
    std::vector<SourceScope> sources;
    const Scope* outer = nullptr;
};

struct ResolvedColumn {
    std::string sql;
    SqlType type;
    std::string name;
    bool nullable = true;
    const ColumnInfo* column = nullptr;
    const SourceScope* source = nullptr;  // the source of the scope that has the column
    int derived = -1;                     // OutputColumn::derived
};

// Finds a column of the scope (or an outer one); raises 207 or 209 (ambiguous).
ResolvedColumn ResolveColumn(const Scope& scope, const ObjectName& qualifier,
                             const std::string& name);
// Finds the source a qualifier names; nullptr when none does.
const SourceScope* FindSource(const Scope& scope, const std::string& qualifier);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_BINDER
#error "binder/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
