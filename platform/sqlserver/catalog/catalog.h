#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sqlserver/ast/types.h"

// The catalog of a database as the system tables hold it (sysobjects, syscolumns, sysindexes,
// sysindexkeys, syscomments), read into memory for binding. Every DDL statement writes the
// system tables and reloads what it changed, so the two never disagree.
namespace sqlserver {

class Connection;

struct ColumnInfo {
    std::string name;
    SqlType type;
    bool nullable = true;
    bool identity = false;
    long long seed = 1, increment = 1;  // an identity column's first value and step
    int colid = 0;
    int userType = 0;         // the type's number in systypes when it is a user type, else 0
    int defaultId = 0;        // the default object bound to the column, 0 for none
    std::string defaultText;  // its expression text
};

struct IndexInfo {
    std::string name;
    int indid = 0;
    bool unique = false, clustered = false, primaryKey = false, uniqueConstraint = false;
    std::vector<std::string> columns;
};

struct CheckInfo {
    std::string name;
    std::string text;    // the condition's source text
    std::string column;  // a column constraint's column, "" for a table constraint
};

struct ForeignKeyInfo {
    std::string name;
    int id = 0;
    std::string table;                 // the referencing table
    std::vector<std::string> columns;  // its columns
    std::string refTable;              // the referenced table
    std::vector<std::string> refColumns;
};

struct TableInfo {
    std::string database;  // the server's database name ("tempdb" for # tables)
    std::string schema;    // where the storage keeps it
    std::string name;
    int id = 0;
    std::string type;  // "U", "V", "S"
    std::vector<ColumnInfo> columns;
    std::vector<IndexInfo> indexes;
    std::vector<CheckInfo> checks;
    std::vector<ForeignKeyInfo> foreignKeys;   // this table's references
    std::vector<ForeignKeyInfo> referencedBy;  // the references to this table

    int FindColumn(std::string_view column) const;  // -1 when absent
    const IndexInfo* ClusteredIndex() const;
    const IndexInfo* FindIndex(std::string_view index) const;
    std::string SqlName() const;  // the storage's qualified name
    std::string IndexSqlName(std::string_view index) const;
    bool HasIdentity() const;
    // The column a new storage table keys its rows by (its rowid), or null: the one NOT NULL
    // integer column of a clustered PRIMARY KEY or UNIQUE constraint, in a table without an
    // identity column (which takes the rowid itself). The storage then finds a row by its key
    // in one step, as the server's clustered index does.
    const ColumnInfo* RowidKey() const;
    const ColumnInfo* IdentityColumn() const;  // nullptr when the table numbers no rows
    bool IdentityCountsDown() const;           // its identity has a negative increment
};

struct ObjectInfo {
    std::string name;
    int id = 0;
    std::string type;  // U V S P TR D R K F C
    int parent = 0;
};

class DatabaseCatalog {
public:
    DatabaseCatalog(std::string name, std::string schema)
        : name_(std::move(name)), schema_(std::move(schema)) {}
    const std::string& Name() const { return name_; }
    const std::string& Schema() const { return schema_; }

    void Load(Connection& connection);
    // Reads one object again (a table with its columns, indexes and constraints), or forgets
    // it when it is gone: what a DDL statement changed, without reading everything.
    void ReloadObject(Connection& connection, std::string_view name);
    std::shared_ptr<const TableInfo> FindTable(std::string_view name) const;
    const ObjectInfo* FindObject(std::string_view name) const;
    const ObjectInfo* FindObjectById(int id) const;
    std::shared_ptr<const TableInfo> FindTableById(int id) const;
    int LoadedVersion() const { return version_; }
    void SetLoadedVersion(int v) { version_ = v; }
    // Becomes what `other` read, at its version, sharing its tables (which no catalog changes
    // in place); the name and schema stay this catalog's.
    void CopyContents(const DatabaseCatalog& other);

private:
    void Read(Connection& connection, int only);
    void ReadForeignKeys(Connection& connection, int only,
                         const std::unordered_map<int, std::shared_ptr<TableInfo>>& fresh,
                         std::unordered_map<int, std::shared_ptr<TableInfo>>& all);

    std::string name_, schema_;
    int version_ = -1;
    std::unordered_map<std::string, std::shared_ptr<TableInfo>> tables_;
    std::unordered_map<std::string, ObjectInfo> objects_;
    std::unordered_map<int, std::string> namesById_;
};

// A name as the catalog keys it: case folded.
std::string CatalogKey(std::string_view name);
// Whether two names have one CatalogKey, told without making either key: the column lookups
// of binding ask this for every column of a table.
bool SameCatalogName(std::string_view a, std::string_view b);

// The storage declaration of a column ("INTEGER NOT NULL", "TEXT COLLATE SS").
std::string StorageDeclaration(const ColumnInfo& column, bool rowidKey = false);
// The name of the storage's check that keeps an identity value within its column's type.
inline constexpr const char* IdentityRangeCheck = "ss$identity_range";

// Whether the storage numbers an identity column's rows itself, as it does 1, 2, 3 ... from a
// seed of 1 or more; an insert gives the other identities' rows their values.
bool StorageNumbers(const ColumnInfo& identity);
// The storage SQL of the identity value that the `ordinal`-th row (an SQL expression counting
// from 1) of an insert gets: the last value issued plus that many increments.
std::string NextIdentitySql(const TableInfo& table, std::string_view ordinal);
// Forgets the values a table's identity issued: the next row gets the seed.
void ResetIdentity(Connection& connection, const TableInfo& table);
// A table whose identity counts down continues below its lowest row: after rows went in, the
// last value follows them down.
void FollowLowestIdentity(Connection& connection, const TableInfo& table);
// Forgets the identity of a table being dropped.
void DropIdentity(Connection& connection, const TableInfo& table);

// The columns of a definition written "name type[(length)], ...": the system tables' and views'.
std::vector<ColumnInfo> ParseColumns(const char* definition);
// Creates the system tables of a new database (and master's own when `master`).
void CreateSystemTables(Connection& connection, const std::string& schema, bool master);

// Writers of catalog rows, for the DDL statements.
int NextObjectId(Connection& connection, const std::string& schema);
void InsertObject(Connection& connection, const std::string& schema, const ObjectInfo& object,
                  int sysstat);
void InsertColumns(Connection& connection, const std::string& schema, int id,
                   const std::vector<ColumnInfo>& columns);
void InsertIndex(Connection& connection, const std::string& schema, int id, const IndexInfo& index,
                 const TableInfo& table);
// The text of an object's definition (its syscomments rows joined); "" when it has none.
std::string ObjectText(Connection& connection, const std::string& schema, int id);
void InsertComment(Connection& connection, const std::string& schema, int id,
                   const std::string& text);
void DeleteObjectRows(Connection& connection, const std::string& schema, int id);
void DeleteIndexRows(Connection& connection, const std::string& schema, int id, int indid);
// The text of a storage literal of a stored value, for defaults kept in the storage schema.
std::string CurrentDateTimeText();

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_CATALOG
#error "catalog/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
