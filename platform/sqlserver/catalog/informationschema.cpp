/*
 * Serves INFORMATION_SCHEMA through temporary views over a database's system tables.
 * InformationSchemaView looks the name up in a table of definitions, gets the column types from
 * the entry's declaration, has Filled put the schema and database name into its SELECT, and
 * creates the view on the connection. The caller receives a TableInfo describing that view. Rows
 * are computed when the view is read, so later catalog changes show without making it again.
 */
#include "platform/sqlserver/catalog/informationschema.h"

#include <string_view>

#include "platform/sqlserver/storage/connection.h"

namespace sqlserver {
namespace {

// A view: its columns, and its query over the database's system tables, where {S} stands for
// the storage's schema of the database and {DB} for the database's name as a text.
struct InformationView {
    const char* name;
    // ParseColumns reads names and types from this. They meet the query's results by position
    // alone, so both must list the same columns in the same order.
    const char* columns;
    const char* query;
};

// As a scalar subquery it gives NULL when the uid has no sysusers row, where a join would drop the
// object. The argument must be a string literal, because it is joined to its neighbours by literal
// concatenation.
#define IS_OWNER(o) "(SELECT name FROM {S}.sysusers WHERE uid = " o ".uid)"
// The type of a column or parameter `c` by its base type `t`.
#define IS_TYPE_COLUMNS                                                                        \
    "t.name AS DATA_TYPE, "                                                                    \
    "CASE WHEN t.name IN ('char', 'varchar', 'binary', 'varbinary') THEN c.length "            \
    "WHEN t.name IN ('nchar', 'nvarchar') THEN c.length / 2 "                                  \
    "WHEN t.name IN ('text', 'image') THEN 2147483647 "                                        \
    "WHEN t.name = 'ntext' THEN 1073741823 END AS CHARACTER_MAXIMUM_LENGTH, "                  \
    "CASE WHEN t.name IN ('char', 'varchar', 'binary', 'varbinary', 'nchar', 'nvarchar') "     \
    "THEN c.length WHEN t.name IN ('text', 'image', 'ntext') THEN 2147483647 END "             \
    "AS CHARACTER_OCTET_LENGTH, "                                                              \
    "CASE WHEN t.name IN ('tinyint', 'smallint', 'int', 'decimal', 'numeric', 'money', "       \
    "'smallmoney') THEN c.prec WHEN t.name = 'float' THEN 53 WHEN t.name = 'real' THEN 24 END " \
    "AS NUMERIC_PRECISION, "                                                                   \
    "CASE WHEN t.name IN ('tinyint', 'smallint', 'int', 'decimal', 'numeric', 'money', "       \
    "'smallmoney') THEN 10 WHEN t.name IN ('float', 'real') THEN 2 END "                       \
    "AS NUMERIC_PRECISION_RADIX, "                                                             \
    "CASE WHEN t.name IN ('tinyint', 'smallint', 'int') THEN 0 "                               \
    "WHEN t.name IN ('decimal', 'numeric') THEN coalesce(c.scale, 0) "                         \
    "WHEN t.name IN ('money', 'smallmoney') THEN 4 END AS NUMERIC_SCALE, "                     \
    "CASE t.name WHEN 'datetime' THEN 3 WHEN 'smalldatetime' THEN 0 END AS DATETIME_PRECISION"
// Declares the results of IS_TYPE_COLUMNS in the same order, so the two must change together.
// There c.length counts bytes: an nvarchar column of length 40 reports 20 characters and 40
// octets, a varchar of length 40 reports 40 for both. A type its CASE does not list gets NULL, as
// int does for both lengths.
#define IS_TYPE_DECLARATIONS                                                          \
    "DATA_TYPE sysname, CHARACTER_MAXIMUM_LENGTH int, CHARACTER_OCTET_LENGTH int, " \
    "NUMERIC_PRECISION tinyint, NUMERIC_PRECISION_RADIX smallint, NUMERIC_SCALE int, "  \
    "DATETIME_PRECISION smallint"
// Takes the first syscomments row alone, so a definition spread over several rows shows just its
// beginning.
#define IS_FIRST_TEXT(o) "(SELECT text FROM {S}.syscomments WHERE id = " o ".id AND colid = 1)"

// TABLE_CONSTRAINTS tells PRIMARY KEY from UNIQUE by bit 2048 in the status of the index named
// like the constraint. In KEY_COLUMN_USAGE a foreign key is one sysreferences row with its columns
// side by side, fkey1 to fkey16. The recursive n turns them into rows: with keycnt 2 it joins n =
// 1 and 2, giving one row for fkey1 and one for fkey2. VIEWS joins all text rows before looking
// for the check option, which may stand in a later row.
const InformationView kViews[] = {
    {"TABLES",
     "TABLE_CATALOG sysname, TABLE_SCHEMA sysname, TABLE_NAME sysname, TABLE_TYPE varchar(10)",
     "SELECT {DB}, " IS_OWNER("o") ", o.name, CASE rtrim(o.type) WHEN 'U' THEN 'BASE TABLE' "
     "ELSE 'VIEW' END FROM {S}.sysobjects o WHERE rtrim(o.type) IN ('U', 'V')"},
    {"COLUMNS",
     "TABLE_CATALOG sysname, TABLE_SCHEMA sysname, TABLE_NAME sysname, COLUMN_NAME sysname, "
     "ORDINAL_POSITION smallint, COLUMN_DEFAULT nvarchar(4000), IS_NULLABLE varchar(3), "
     IS_TYPE_DECLARATIONS,
     "SELECT {DB}, " IS_OWNER("o") ", o.name, c.name, c.colid, (SELECT text FROM "
     "{S}.syscomments WHERE id = c.cdefault AND colid = 1), CASE c.isnullable WHEN 1 THEN "
     "'YES' ELSE 'NO' END, " IS_TYPE_COLUMNS " FROM {S}.sysobjects o JOIN {S}.syscolumns c ON "
     "c.id = o.id LEFT JOIN {S}.systypes t ON t.xusertype = c.xtype "
     "WHERE rtrim(o.type) IN ('U', 'V')"},
    {"VIEWS",
     "TABLE_CATALOG sysname, TABLE_SCHEMA sysname, TABLE_NAME sysname, VIEW_DEFINITION "
     "nvarchar(4000), CHECK_OPTION varchar(7), IS_UPDATABLE varchar(2)",
     "SELECT {DB}, " IS_OWNER("o") ", o.name, " IS_FIRST_TEXT("o") ", CASE WHEN (SELECT "
     "group_concat(text, '') FROM {S}.syscomments WHERE id = o.id) LIKE '%with check option%' "
     "THEN 'CASCADE' ELSE 'NONE' END, 'NO' FROM {S}.sysobjects o WHERE rtrim(o.type) = 'V'"},
    {"ROUTINES",
     "SPECIFIC_CATALOG sysname, SPECIFIC_SCHEMA sysname, SPECIFIC_NAME sysname, ROUTINE_CATALOG "
     "sysname, ROUTINE_SCHEMA sysname, ROUTINE_NAME sysname, ROUTINE_TYPE varchar(20), "
     "ROUTINE_BODY varchar(30), ROUTINE_DEFINITION nvarchar(4000), CREATED datetime, "
     "LAST_ALTERED datetime",
     "SELECT {DB}, " IS_OWNER("o") ", o.name, {DB}, " IS_OWNER("o") ", o.name, 'PROCEDURE', "
     "'SQL', " IS_FIRST_TEXT("o") ", o.crdate, o.crdate FROM {S}.sysobjects o "
     "WHERE rtrim(o.type) = 'P'"},
    {"TABLE_CONSTRAINTS",
     "CONSTRAINT_CATALOG sysname, CONSTRAINT_SCHEMA sysname, CONSTRAINT_NAME sysname, "
     "TABLE_CATALOG sysname, TABLE_SCHEMA sysname, TABLE_NAME sysname, CONSTRAINT_TYPE "
     "varchar(11), IS_DEFERRABLE varchar(2), INITIALLY_DEFERRED varchar(2)",
     "SELECT {DB}, " IS_OWNER("k") ", k.name, {DB}, " IS_OWNER("p") ", p.name, "
     "CASE rtrim(k.type) WHEN 'F' THEN 'FOREIGN KEY' WHEN 'C' THEN 'CHECK' ELSE CASE WHEN "
     "(SELECT i.status FROM {S}.sysindexes i WHERE i.id = p.id AND i.name = k.name) & 2048 "
     "THEN 'PRIMARY KEY' ELSE 'UNIQUE' END END, 'NO', 'NO' FROM {S}.sysobjects k JOIN "
     "{S}.sysobjects p ON p.id = k.parent_obj WHERE rtrim(k.type) IN ('K', 'F', 'C')"},
    {"KEY_COLUMN_USAGE",
     "CONSTRAINT_CATALOG sysname, CONSTRAINT_SCHEMA sysname, CONSTRAINT_NAME sysname, "
     "TABLE_CATALOG sysname, TABLE_SCHEMA sysname, TABLE_NAME sysname, COLUMN_NAME sysname, "
     "ORDINAL_POSITION int",
     "SELECT {DB}, " IS_OWNER("k") ", k.name, {DB}, " IS_OWNER("p") ", p.name, c.name, x.keyno "
     "FROM {S}.sysobjects k JOIN {S}.sysobjects p ON p.id = k.parent_obj JOIN {S}.sysindexes i "
     "ON i.id = p.id AND i.name = k.name JOIN {S}.sysindexkeys x ON x.id = i.id AND x.indid = "
     "i.indid JOIN {S}.syscolumns c ON c.id = p.id AND c.colid = x.colid "
     "WHERE rtrim(k.type) = 'K' "
     "UNION ALL SELECT {DB}, " IS_OWNER("k") ", k.name, {DB}, " IS_OWNER("p") ", p.name, "
     "c.name, n.n FROM {S}.sysobjects k JOIN {S}.sysobjects p ON p.id = k.parent_obj JOIN "
     "{S}.sysreferences r ON r.constid = k.id JOIN (WITH RECURSIVE n(n) AS (SELECT 1 UNION ALL "
     "SELECT n + 1 FROM n WHERE n < 16) SELECT n FROM n) n ON n.n <= r.keycnt JOIN "
     "{S}.syscolumns c ON c.id = r.fkeyid AND c.colid = CASE n.n WHEN 1 THEN r.fkey1 WHEN 2 "
     "THEN r.fkey2 WHEN 3 THEN r.fkey3 WHEN 4 THEN r.fkey4 WHEN 5 THEN r.fkey5 WHEN 6 THEN "
     "r.fkey6 WHEN 7 THEN r.fkey7 WHEN 8 THEN r.fkey8 WHEN 9 THEN r.fkey9 WHEN 10 THEN r.fkey10 "
     "WHEN 11 THEN r.fkey11 WHEN 12 THEN r.fkey12 WHEN 13 THEN r.fkey13 WHEN 14 THEN r.fkey14 "
     "WHEN 15 THEN r.fkey15 ELSE r.fkey16 END WHERE rtrim(k.type) = 'F'"},
    {"PARAMETERS",
     "SPECIFIC_CATALOG sysname, SPECIFIC_SCHEMA sysname, SPECIFIC_NAME sysname, "
     "ORDINAL_POSITION smallint, PARAMETER_MODE varchar(10), IS_RESULT varchar(10), AS_LOCATOR "
     "varchar(10), PARAMETER_NAME sysname, " IS_TYPE_DECLARATIONS,
     "SELECT {DB}, " IS_OWNER("o") ", o.name, c.colid, CASE c.isoutparam WHEN 1 THEN 'INOUT' "
     "ELSE 'IN' END, 'NO', 'NO', c.name, " IS_TYPE_COLUMNS " FROM {S}.sysobjects o JOIN "
     "{S}.syscolumns c ON c.id = o.id LEFT JOIN {S}.systypes t ON t.xusertype = c.xtype "
     "WHERE rtrim(o.type) = 'P'"},
};

// Works in one pass from left to right and does not scan what it put in, so a database name that
// itself contains {S} stays as it is.
std::string Filled(std::string_view query, const DatabaseCatalog& database) {
    std::string out;
    for (std::size_t i = 0; i < query.size(); ++i) {
        // compare clips its length at the end of the query, so looking ahead needs no bounds
        // check.
        if (query.compare(i, 3, "{S}") == 0) {
            out += QuoteName(database.Schema());
            // The loop's own step passes the closing brace: 2 + 1 characters for {S}, 3 + 1 for
            // {DB}.
            i += 2;
        } else if (query.compare(i, 4, "{DB}") == 0) {
            out += QuoteText(database.Name());
            i += 3;
        } else {
            out += query[i];
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<const TableInfo> InformationSchemaView(Connection& connection,
                                                       const DatabaseCatalog& database,
                                                       const std::string& name) {
    for (const InformationView& v : kViews) {
        // Both sides are folded, so a statement may write tables or TABLES.
        if (CatalogKey(v.name) != CatalogKey(name)) continue;
        auto table = std::make_shared<TableInfo>();
        table->database = database.Name();
        table->schema = "temp";
        // The schema is part of the name because the views of all databases share the connection's
        // temp schema. Using v.name rather than the caller's spelling gives one view however it
        // was written: for a schema db1, ss$is$db1$TABLES.
        table->name = "ss$is$" + database.Schema() + "$" + v.name;
        table->type = "V";
        table->columns = ParseColumns(v.columns);
        std::string names;
        // The view needs an explicit column list, since the queries leave many results without an
        // alias and some select several columns called name.
        for (const auto& c : table->columns)
            names += (names.empty() ? "" : ", ") + QuoteName(c.name);
        // A view already made on this connection is kept, so repeated calls cost no second
        // creation.
        connection.Exec("CREATE TEMP VIEW IF NOT EXISTS " + QuoteName(table->name) + " (" + names +
                        ") AS " + Filled(v.query, database));
        return table;
    }
    return nullptr;
}

}  // namespace sqlserver
