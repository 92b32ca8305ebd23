#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/storage/connection.h"

// The DDL engine: tables, their columns, constraints, indexes, views and defaults, kept in the
// storage and in the catalog rows that describe them. It runs on the session through DdlHost
// and keeps no state of its own.
namespace sqlserver {

// What the DDL engine asks of the session that runs it.
class DdlHost : public BindContext {
public:
    virtual Connection& Storage() = 0;
    virtual DatabaseCatalog& CatalogFor(const ObjectName& name) = 0;
    // The catalog's object changed: the session reads it again and its plans are stale.
    virtual void SchemaChanged(DatabaseCatalog& catalog, const std::string& object) = 0;
    // Runs a multi-step change as one: all of it or nothing.
    virtual void Atomically(const std::function<void()>& change) = 0;
    // A storage error as the server's error of the statement.
    [[noreturn]] virtual void RaiseStorage(const StorageError& e, const TableInfo* table,
                                           const char* verb) = 0;
    // A ## table the session made, which goes when the session ends.
    virtual void NoteGlobalTable(const std::string& name) = 0;
    // Whether a new column of the database allows nulls when its declaration does not say:
    // the session's setting, else the database's option.
    virtual bool NullsByDefault(const std::string& database) = 0;
};

class DdlEngine {
public:
    explicit DdlEngine(DdlHost& session) : s_(session) {}

    void ExecCreateTable(const CreateTableStmt& s);
    void ExecAlterTable(const AlterTableStmt& s);
    void ExecDrop(const DropStmt& s);
    void ExecCreateIndex(const CreateIndexStmt& s);
    void ExecDropIndex(const DropIndexStmt& s);
    void ExecCreateView(const CreateViewStmt& s);
    void ExecCreateDefault(const CreateDefaultStmt& s);
    void ExecTruncate(const TruncateStmt& s);
    struct PendingConstraint {
        const ConstraintDef* def;
        std::string column;  // a column constraint's column
    };
    // Returns the new table as its catalog rows describe it.
    TableInfo CreateTableObjects(DatabaseCatalog& catalog, const std::string& name,
                                 std::vector<ColumnInfo> columns,
                                 const std::vector<PendingConstraint>& constraints);
    // Rebuilds the storage table with its columns as they are, keyed or by rowid alone.
    void RekeyTable(DatabaseCatalog& catalog, const TableInfo& table, bool keyed);
    std::string IndexSql(const TableInfo& table, const IndexInfo& index) const;
    // The column the storage table keys its rows by (TableInfo::RowidKey when it was made, or an
    // identity column), "" for none.
    std::string StorageKeyColumn(const TableInfo& table);
    // True when `keyColumn` alone is the index's key, so that the index needs no storage index.
    static bool KeyedBy(const IndexInfo& index, const std::string& keyColumn);

private:
    void AddColumns(DatabaseCatalog& catalog, const TableInfo& table, const AlterTableStmt& s);
    void DropColumns(DatabaseCatalog& catalog, const TableInfo& table,
                     const std::vector<std::string>& names);
    void AddConstraint(DatabaseCatalog& catalog, const TableInfo& table, const ConstraintDef& c,
                       const std::string& forColumn);
    void AddForeignKey(DatabaseCatalog& catalog, const TableInfo& table, const ConstraintDef& c,
                       std::string name, int id);
    // Raises 2714 when the database has an object of that name.
    void CheckNewObjectName(DatabaseCatalog& catalog, const std::string& name);
    // Makes the storage table anew with `columns`, each filled from the old column
    // `sourceOf[i]` (or its default when -1). `keyed` false keeps the rows by rowid alone,
    // without a key column of the storage.
    void RebuildTable(DatabaseCatalog& catalog, const TableInfo& table,
                      const std::vector<ColumnInfo>& columns, const std::vector<int>& sourceOf,
                      bool keyed = true);
    // Check constraints are kept by triggers of the storage, one for INSERT and one for UPDATE.
    void CreateCheckTriggers(const TableInfo& table, const CheckInfo& check);
    void DropCheckTriggers(const TableInfo& table, const std::string& check);
    // Foreign keys likewise: on the referencing table for its INSERT and UPDATE, on the
    // referenced one for its DELETE and UPDATE.
    void CreateReferencingTriggers(const std::string& schema, const std::string& database,
                                   const ForeignKeyInfo& fk);
    void CreateReferencedTriggers(const std::string& schema, const std::string& database,
                                  const ForeignKeyInfo& fk);
    void DropForeignKeyTriggers(const std::string& schema, const ForeignKeyInfo& fk);

    DdlHost& s_;
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
