/*
 * Creates, alters and drops tables, indexes, views, defaults and rules by keeping SQLite's own
 * objects in step with the system table rows that describe them. The Exec methods check a
 * statement against the catalog, make their changes inside Atomically, and those that change a
 * definition then call SchemaChanged so that later lookups see the result. CREATE TABLE and ALTER
 * TABLE share AddConstraint, while changes to existing columns go through RebuildTable, which
 * copies the rows into a new table and makes its indexes and triggers again. CHECK and foreign key
 * constraints are enforced by triggers whose names derive from table and constraint, so the code
 * that creates them and the code that drops them must build identical names.
 */
#include "platform/sqlserver/exec/ddlengine.h"

#include <cstdio>
#include <filesystem>

#include "platform/sqlserver/admin/usertypes.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/parser.h"
#include "platform/sqlserver/translate/translator.h"

// The data definition statements: each writes the storage schema and the system tables in
// one step and reloads the catalog it changed.
namespace sqlserver {
namespace {

// Gives the suffix of generated constraint names, always eight digits: 255 becomes 000000FF. The
// cast lets a negative id print as its bit pattern, which also fits in eight digits.
std::string Hex8(int id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(id));
    return buf;
}

// Text already in parentheses gains no second pair: 0 becomes (0), and (0) is returned as it is.
std::string Parenthesized(const std::string& text) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') return text;
    return "(" + text + ")";
}

// Turns a parsed column into the catalog's form. A user type, when one was found, supplies the
// base type and its own rule on nulls; defaultNullable counts only if neither the column nor a
// user type decides. The caller chooses colid and has to keep it unique within the table.
ColumnInfo ColumnFromSpec(const ColumnSpec& columnSpec, int colid, bool defaultNullable,
                          const std::optional<UserTypeInfo>& user = std::nullopt) {
    if (!columnSpec.type.known && !user)
        throw SqlException(2715, 16,
                           "Column or parameter #" + std::to_string(colid) +
                               ": Cannot find data type " + columnSpec.type.name + ".");
    ColumnInfo c;
    c.name = columnSpec.name;
    c.type = user ? user->type : columnSpec.type.type;
    c.userType = user ? user->number : 0;
    c.identity = columnSpec.identity;
    if (c.identity) c.seed = columnSpec.seed, c.increment = columnSpec.increment;
    // What the column says comes first, then the user type, then the caller's default. The lines
    // after this one can still overrule the result.
    c.nullable = columnSpec.nullGiven ? columnSpec.nullable
                 : user               ? user->allowNulls
                                      : defaultNullable;
    // An identity column never allows nulls, even if it says NULL. A bit column allows them only
    // when it says so: a plain "b bit" is NOT NULL even where defaultNullable is true.
    if (c.identity || c.type.kind == TypeKind::Bit)
        c.nullable = columnSpec.nullGiven && columnSpec.nullable && !c.identity;
    // This sees only a PRIMARY KEY written on the column itself. One written at table level is
    // applied by ExecCreateTable.
    for (const auto& k : columnSpec.constraints)
        if (k.kind == ConstraintKind::PrimaryKey) c.nullable = false;
    c.colid = colid;
    // A numeric(10, 0) may number rows, a numeric(10, 2) may not, since identity values are whole
    // numbers.
    if (c.identity && !(IsInteger(c.type.kind) ||
                        ((c.type.kind == TypeKind::Numeric || c.type.kind == TypeKind::Decimal) &&
                         c.type.scale == 0)))
        throw SqlException(
            2749, 16,
            "Identity column '" + c.name +
                "' must be of data type int, smallint, tinyint, decimal, or numeric with a "
                "scale of 0, and constrained to be nonnullable.");
    return c;
}

// The source of each column when a rebuild keeps the columns as they are.
std::vector<int> SameColumns(const TableInfo& table) {
    // For a table of three columns this gives 0, 1, 2: each new column is filled from the old one
    // at the same place.
    std::vector<int> sourceOf;
    for (std::size_t k = 0; k < table.columns.size(); ++k) sourceOf.push_back(static_cast<int>(k));
    return sourceOf;
}

// The zero of a type, as the storage's default for rows that exist when a NOT NULL column
// without a default comes to an empty table.
std::string ZeroLiteral(const SqlType& t) {
    if (IsNumber(t.kind)) return "0";
    if (IsBinary(t.kind)) return "X''";
    return "''";
}

}  // namespace

// In SQLite the schema belongs to the index's name and may not stand before the table after ON, so
// the table is named bare.
std::string DdlEngine::IndexSql(const TableInfo& table, const IndexInfo& ix) const {
    std::string cols;
    for (const auto& c : ix.columns) cols += (cols.empty() ? "" : ", ") + QuoteName(c);
    return std::string("CREATE ") + (ix.unique ? "UNIQUE " : "") + "INDEX " +
           table.IndexSqlName(ix.name) + " ON " + QuoteName(table.name) + " (" + cols + ")";
}

// Asks the storage and not the catalog, because the catalog's primary key may be enforced by an
// ordinary unique index instead. The result is the column SQLite itself holds as the first of its
// key, or an empty string when the table has none.
std::string DdlEngine::StorageKeyColumn(const TableInfo& table) {
    Statement& st = s_.Storage().Prepare("SELECT name FROM pragma_table_info(?1, ?2) WHERE pk = 1");
    StatementReset reset{st};
    st.Bind(1, table.name);
    st.Bind(2, table.schema);
    if (!st.Step()) return "";
    const Value key = st.ColumnValue(0);
    const auto* name = std::get_if<std::string>(&key);
    return name ? *name : "";
}

// True when the storage table's own key already enforces what the index would. With key column id,
// a unique index on (id) qualifies, but one on (id, n) does not. AddConstraint then makes no
// index, so DropConstraint has none to drop and rebuilds the table instead.
bool DdlEngine::KeyedBy(const IndexInfo& ix, const std::string& keyColumn) {
    return ix.unique && ix.columns.size() == 1 && !keyColumn.empty() &&
           CatalogKey(ix.columns.front()) == CatalogKey(keyColumn);
}

// Enforces a CHECK on later writes through two BEFORE triggers. Rows already in the table are not
// looked at here; AddConstraint tests them before it calls this.
void DdlEngine::CreateCheckTriggers(const TableInfo& table, const CheckInfo& check) {
    // SQLite takes no bound parameters in a trigger, so the condition has to be complete as text
    // and this list is not used afterwards.
    std::vector<Param> none;
    Translator tr(s_, none, true);
    Scope scope;
    SourceScope row;
    row.table = std::make_shared<TableInfo>(table);
    row.alias = row.tableName = table.name;
    // Columns in the condition resolve to the row being written, because the scope's only source
    // goes by the name NEW.
    row.sqlAlias = "NEW";
    scope.sources.push_back(row);
    std::vector<Token> tokens = Tokenize(check.text, false);
    ExprPtr cond = ParseExpression(check.text, tokens);
    std::string sql = tr.Condition(*cond, scope);
    // A SQLite trigger has one event, and the message names the statement that failed, so each
    // verb gets a trigger of its own.
    for (const char* verb : {"INSERT", "UPDATE"}) {
        SqlException error(547, 16,
                           std::string(verb) + " statement conflicted with " +
                               (check.column.empty() ? "TABLE" : "COLUMN") + " CHECK constraint '" +
                               check.name + "'. The conflict occurred in database '" +
                               table.database + "', table '" + table.name + "'" +
                               (check.column.empty() ? "" : ", column '" + check.column + "'") +
                               ".");
        std::string trigger =
            QuoteName(table.schema) + "." +
            QuoteName(CatalogKey(table.name) + "$" + CatalogKey(check.name) + "$" + verb);
        // WHEN fires only if its expression is true. NOT applied to null is null, so a condition
        // that comes out as null lets the row through, as the SQL rule for CHECK wants: with a
        // null price, price > 0 is no violation.
        s_.Storage().Exec("CREATE TRIGGER " + trigger + " BEFORE " + verb + " ON " +
                          QuoteName(table.name) + " WHEN NOT " + sql + " BEGIN " + RaiseSql(error) +
                          "; END");
    }
}

// The names must be built exactly as in CreateCheckTriggers. Because of IF EXISTS a different
// spelling would raise no error, and the old trigger would go on refusing rows.
void DdlEngine::DropCheckTriggers(const TableInfo& table, const std::string& check) {
    for (const char* verb : {"INSERT", "UPDATE"})
        s_.Storage().Exec("DROP TRIGGER IF EXISTS " + QuoteName(table.schema) + "." +
                          QuoteName(CatalogKey(table.name) + "$" + CatalogKey(check) + "$" + verb));
}

namespace {

// Pairs the columns by position: for columns (a, b) referring to (x, y) it gives parent.x =
// child.a AND parent.y = child.b. Both lists must have the same length, which AddForeignKey checks
// before calling.
std::string ForeignKeyMatch(const ForeignKeyInfo& fk, const std::string& parentRow,
                            const std::string& childRow) {
    std::string sql;
    for (std::size_t i = 0; i < fk.columns.size(); ++i)
        sql += (i ? " AND " : "") + parentRow + "." + QuoteName(fk.refColumns[i]) + " = " +
               childRow + "." + QuoteName(fk.columns[i]);
    return sql;
}

// The flag tells which side is being written. False is for a write to the referencing table, and
// the message then names the referenced one; true is for a delete or key change in the referenced
// table, and names the table whose rows still use it. The column is given only for a key of one
// column.
std::string ForeignKeyMessage(const char* verb, const ForeignKeyInfo& fk,
                              const std::string& database, bool reference) {
    bool single = fk.columns.size() == 1;
    const std::string& table = reference ? fk.table : fk.refTable;
    const std::string& column = reference ? fk.columns.front() : fk.refColumns.front();
    return std::string(verb) + " statement conflicted with " + (single ? "COLUMN " : "TABLE ") +
           (reference ? "REFERENCE" : "FOREIGN KEY") + " constraint '" + fk.name +
           "'. The conflict occurred in " + "database '" + database + "', table '" + table + "'" +
           (single ? ", column '" + column + "'" : "") + ".";
}

// The table in the name is the one the trigger stands on, not always the one that declares the
// key. For a table that refers to itself both sets stand on the same table, which is why the
// referenced side uses KEYUPDATE: a second UPDATE would collide with the first.
std::string TriggerName(const std::string& schema, const std::string& table, const std::string& fk,
                        const char* what) {
    return QuoteName(schema) + "." +
           QuoteName(CatalogKey(table) + "$" + CatalogKey(fk) + "$" + what);
}

}  // namespace

// Guards the referencing table: a row may be inserted, or its key columns changed, only if the
// matching parent row exists.
void DdlEngine::CreateReferencingTriggers(const std::string& schema, const std::string& database,
                                          const ForeignKeyInfo& fk) {
    std::string notNull, columns;
    for (std::size_t i = 0; i < fk.columns.size(); ++i) {
        // One null among the key columns is enough to skip the check. With a key of two columns,
        // the pair (1, NULL) is accepted without a look at the parent table.
        notNull +=
            (i ? " AND " : "") + std::string("NEW.") + QuoteName(fk.columns[i]) + " IS NOT NULL";
        columns += (i ? ", " : "") + QuoteName(fk.columns[i]);
    }
    std::string missing = " WHEN " + notNull + " AND NOT EXISTS (SELECT 1 FROM " +
                          QuoteName(fk.refTable) + " AS \"_p\" WHERE " +
                          ForeignKeyMatch(fk, "\"_p\"", "NEW") + ")";
    for (const char* verb : {"INSERT", "UPDATE"}) {
        SqlException error(547, 16, ForeignKeyMessage(verb, fk, database, false));
        // The OF list keeps the lookup away from updates that do not name a key column. The tables
        // stand without a schema because SQLite resolves names in such a trigger within the
        // trigger's own database.
        s_.Storage().Exec("CREATE TRIGGER " + TriggerName(schema, fk.table, fk.name, verb) +
                          " BEFORE " + verb +
                          (std::string(verb) == "UPDATE" ? " OF " + columns : "") + " ON " +
                          QuoteName(fk.table) + missing + " BEGIN " + RaiseSql(error) + "; END");
    }
}

// Guards the referenced table: a row that others still refer to can be neither deleted nor given
// another key. There is no cascading; the statement fails and the referencing rows stay as they
// were.
void DdlEngine::CreateReferencedTriggers(const std::string& schema, const std::string& database,
                                         const ForeignKeyInfo& fk) {
    std::string changed, columns;
    for (std::size_t i = 0; i < fk.refColumns.size(); ++i) {
        // IS NOT compares nulls as values, so the result is true or false and never null. Writing
        // the same key again passes: 5 to 5 is no change, while 5 to 6 is refused as long as a row
        // refers to 5.
        changed += (i ? " OR " : "") + std::string("NEW.") + QuoteName(fk.refColumns[i]) +
                   " IS NOT OLD." + QuoteName(fk.refColumns[i]);
        columns += (i ? ", " : "") + QuoteName(fk.refColumns[i]);
    }
    // The lookup uses OLD, since the referencing rows hold the key as it was before the statement.
    std::string used = "EXISTS (SELECT 1 FROM " + QuoteName(fk.table) + " AS \"_c\" WHERE " +
                       ForeignKeyMatch(fk, "OLD", "\"_c\"") + ")";
    SqlException deleted(547, 16, ForeignKeyMessage("DELETE", fk, database, true));
    s_.Storage().Exec("CREATE TRIGGER " + TriggerName(schema, fk.refTable, fk.name, "DELETE") +
                      " BEFORE DELETE ON " + QuoteName(fk.refTable) + " WHEN " + used + " BEGIN " +
                      RaiseSql(deleted) + "; END");
    SqlException updated(547, 16, ForeignKeyMessage("UPDATE", fk, database, true));
    s_.Storage().Exec("CREATE TRIGGER " + TriggerName(schema, fk.refTable, fk.name, "KEYUPDATE") +
                      " BEFORE UPDATE OF " + columns + " ON " + QuoteName(fk.refTable) + " WHEN (" +
                      changed + ") AND " + used + " BEGIN " + RaiseSql(updated) + "; END");
}

// The four triggers stand on two tables. Dropping the referencing table takes only its own pair
// along, so the pair on the referenced table has to be removed by name; left there, it would query
// a table that no longer exists.
void DdlEngine::DropForeignKeyTriggers(const std::string& schema, const ForeignKeyInfo& fk) {
    for (const char* verb : {"INSERT", "UPDATE"})
        s_.Storage().Exec("DROP TRIGGER IF EXISTS " + TriggerName(schema, fk.table, fk.name, verb));
    for (const char* verb : {"DELETE", "KEYUPDATE"})
        s_.Storage().Exec("DROP TRIGGER IF EXISTS " +
                          TriggerName(schema, fk.refTable, fk.name, verb));
}

// Adds one constraint to a table that already exists in the storage. It opens no transaction, so
// callers wrap it in Atomically, or a failure halfway would leave an index or a trigger without
// its catalog rows. The table passed in must reflect the constraints added earlier in the same
// statement, because second keys and second defaults are detected from it alone.
void DdlEngine::AddConstraint(DatabaseCatalog& cat, const TableInfo& table, const ConstraintDef& c,
                              const std::string& forColumn) {
    Connection& conn = s_.Storage();
    const std::string& schema = cat.Schema();
    // A column named in a FOR clause goes before the column the constraint was written on. An
    // empty result means a constraint of the whole table.
    std::string column = !c.forColumn.empty() ? c.forColumn : forColumn;
    // The id is taken before the name is settled, because a generated name contains it: a primary
    // key on t with id 255 is called PK__t__000000FF.
    int id = NextObjectId(conn, schema);
    std::string name = c.name;
    // Captures name by reference, so it has to be called after an empty name has been replaced by
    // the generated one.
    auto checkName = [&]() { CheckNewObjectName(cat, name); };
    switch (c.kind) {
        case ConstraintKind::PrimaryKey:
        case ConstraintKind::Unique: {
            bool pk = c.kind == ConstraintKind::PrimaryKey;
            if (name.empty())
                name = std::string(pk ? "PK__" : "UQ__") + table.name + "__" + Hex8(id);
            checkName();
            IndexInfo ix;
            ix.name = name;
            ix.unique = true;
            ix.primaryKey = pk;
            ix.uniqueConstraint = !pk;
            // Without a word on it, a primary key is clustered and a UNIQUE constraint is not.
            ix.clustered = c.clusteredGiven ? c.clustered : pk;
            for (const auto& col : c.columns) {
                int i = table.FindColumn(col);
                if (i < 0)
                    throw SqlException(
                        1911, 16, "Column name '" + col + "' does not exist in the target table.");
                const ColumnInfo& info = table.columns[static_cast<std::size_t>(i)];
                if (pk && info.nullable)
                    throw SqlException(
                        8111, 16,
                        "Cannot define PRIMARY KEY constraint on nullable column in table '" +
                            table.name + "'.");
                // Takes the catalog's spelling of the column and not the statement's, so what is
                // written to the storage and the system tables stays uniform.
                ix.columns.push_back(info.name);
            }
            // Number 1 belongs to the clustered index, so starting from 1 makes the first other
            // index number 2 even in a table without a clustered one.
            int maxIndid = 1;
            for (const auto& other : table.indexes) {
                if (pk && other.primaryKey)
                    throw SqlException(
                        1779, 16,
                        "Table '" + table.name + "' already has a primary key defined on it.");
                if (ix.clustered && other.clustered)
                    throw SqlException(1902, 16,
                                       "Cannot create more than one clustered index on table '" +
                                           table.name + "'. Drop the existing clustered index '" +
                                           other.name + "' before creating another.");
                maxIndid = std::max(maxIndid, other.indid);
            }
            // One more than the highest number in use, so gaps are not filled: with indexes 1, 2
            // and 4 the next is 5.
            ix.indid = ix.clustered ? 1 : maxIndid + 1;
            try {
                // If the storage table is built on this very column, a duplicate is impossible
                // already and a second index would only cost writes. The catalog rows below are
                // written in both cases, so the constraint looks the same from outside.
                if (!KeyedBy(ix, StorageKeyColumn(table))) conn.Exec(IndexSql(table, ix));
            } catch (const StorageError& e) {
                // The table's rows already hold a duplicate. Any other storage failure is passed
                // on unchanged.
                if (e.IsUnique())
                    throw SqlException(1505, 16,
                                       "CREATE UNIQUE INDEX terminated because a duplicate key was "
                                       "found for index ID " +
                                           std::to_string(ix.indid) +
                                           ". Most significant primary key is '" +
                                           ix.columns.front() + "'.");
                throw;
            }
            InsertObject(conn, schema, {name, id, "K", table.id}, 0);
            InsertIndex(conn, schema, table.id, ix, table);
            break;
        }
        case ConstraintKind::Default: {
            int i = table.FindColumn(column);
            if (i < 0) ThrowInvalidColumn(column);
            const ColumnInfo& col = table.columns[static_cast<std::size_t>(i)];
            // A column holds a single default id, so the old default has to be dropped before
            // another is added.
            if (col.defaultId)
                throw SqlException(1781, 16, "Column already has a DEFAULT bound to it.");
            if (name.empty()) name = "DF__" + table.name + "__" + col.name + "__" + Hex8(id);
            checkName();
            InsertObject(conn, schema, {name, id, "D", table.id}, 6);
            // The default is recorded in the system tables only: its text under the constraint's
            // id, and that id in the column's cdefault. The storage table is not altered, so rows
            // already there keep their values.
            InsertComment(conn, schema, id, Parenthesized(c.exprText));
            Statement& st =
                conn.Prepare("UPDATE " + QuoteName(schema) +
                             ".syscolumns SET cdefault = ?1 WHERE id = ?2 AND colid = ?3");
            st.Bind(1, std::int64_t{id});
            st.Bind(2, std::int64_t{table.id});
            st.Bind(3, std::int64_t{col.colid});
            st.Step();
            st.Reset();
            break;
        }
        case ConstraintKind::Check: {
            if (name.empty()) name = "CK__" + table.name + "__" + Hex8(id);
            checkName();
            CheckInfo check{name, Parenthesized(c.exprText), column};
            // Stays 0 for a constraint of the whole table, and sysobjects.info is then left as
            // InsertObject wrote it.
            int colid = 0;
            if (!column.empty()) {
                int i = table.FindColumn(column);
                if (i >= 0) colid = table.columns[static_cast<std::size_t>(i)].colid;
            }
            // Rows already there must meet the condition.
            {
                std::vector<Param> none;
                Translator tr(s_, none, true);
                Scope scope;
                SourceScope self;
                self.table = std::make_shared<TableInfo>(table);
                // The query below gives the table an alias equal to its bare name, so the columns
                // in the translated condition resolve although the table itself is named with its
                // schema.
                self.alias = self.tableName = self.sqlAlias = table.name;
                scope.sources.push_back(self);
                std::vector<Token> tokens = Tokenize(check.text, false);
                ExprPtr cond = ParseExpression(check.text, tokens);
                std::string sql = tr.Condition(*cond, scope);
                // One violating row settles the matter, hence LIMIT 1. As in the triggers, a row
                // for which the condition is null does not match WHERE NOT and counts as valid.
                Statement& st =
                    conn.Prepare("SELECT 1 FROM " + table.SqlName() + " AS " +
                                 QuoteName(table.name) + " WHERE NOT " + sql + " LIMIT 1");
                bool violated = st.Step();
                // Reset before the throw, so that no unfinished read is left on the table while
                // the transaction is undone.
                st.Reset();
                if (violated)
                    throw SqlException(547, 16,
                                       "ALTER TABLE statement conflicted with " +
                                           std::string(column.empty() ? "TABLE" : "COLUMN") +
                                           " CHECK constraint '" + name +
                                           "'. The conflict occurred in database '" +
                                           table.database + "', table '" + table.name + "'" +
                                           (column.empty() ? "" : ", column '" + column + "'") +
                                           ".");
            }
            InsertObject(conn, schema, {name, id, "C", table.id}, 0);
            if (colid)
                conn.Exec("UPDATE " + QuoteName(schema) + ".sysobjects SET info = " +
                          std::to_string(colid) + " WHERE id = " + std::to_string(id));
            InsertComment(conn, schema, id, check.text);
            CreateCheckTriggers(table, check);
            break;
        }
        case ConstraintKind::ForeignKey:
            AddForeignKey(cat, table, c, name, id);
            break;
    }
}

// Looks in two places, because the catalog in memory does not know objects written since it was
// last loaded. When one CREATE TABLE gives two constraints the same name, the second is found only
// through sysobjects.
void DdlEngine::CheckNewObjectName(DatabaseCatalog& cat, const std::string& name) {
    if (cat.FindObject(name)) ThrowObjectExists(name);
    if (!s_.Storage()
             .Rows("SELECT 1 FROM " + QuoteName(cat.Schema()) + ".sysobjects WHERE name = ?1",
                   {name})
             .empty())
        ThrowObjectExists(name);
}

// Checks the key from the outside in: the referenced table, the columns on both sides, their
// number, a unique index over the referenced ones, and last the rows already there. Only after all
// of that does it write catalog rows and triggers.
void DdlEngine::AddForeignKey(DatabaseCatalog& cat, const TableInfo& table, const ConstraintDef& c,
                              std::string name, int id) {
    Connection& conn = s_.Storage();
    const std::string& schema = cat.Schema();
    if (name.empty()) name = "FK__" + table.name + "__" + Hex8(id);
    CheckNewObjectName(cat, name);
    std::shared_ptr<const TableInfo> found;
    // A table that refers to itself is its own parent and needs no lookup. Otherwise found keeps
    // the parent alive for as long as this raw pointer is used.
    const TableInfo* parent = &table;
    if (CatalogKey(c.refTable.name) != CatalogKey(table.name)) {
        DatabaseCatalog& refCat = s_.CatalogFor(c.refTable);
        found = refCat.FindTable(c.refTable.name);
        if (!found || found->type != "U")
            throw SqlException(
                1767, 16,
                "Foreign key '" + name + "' references invalid table '" + c.refTable.name + "'.");
        // A SQLite trigger of an attached database cannot read tables of another one, so a key
        // across databases could not be enforced.
        if (&refCat != &cat)
            throw SqlException(
                1763, 16,
                "Cross-database foreign key references are not supported. Foreign key '" +
                    c.refTable.Display() + "'.");
        parent = found.get();
    }
    ForeignKeyInfo fk;
    fk.name = name;
    fk.id = id;
    fk.table = table.name;
    fk.refTable = parent->name;
    for (const auto& col : c.columns) {
        int i = table.FindColumn(col);
        if (i < 0)
            throw SqlException(1769, 16,
                               "Foreign key '" + name + "' references invalid column '" + col +
                                   "' in referencing table '" + table.name + "'.");
        fk.columns.push_back(table.columns[static_cast<std::size_t>(i)].name);
    }
    // Without a column list the key refers to the parent's primary key. If the parent has none,
    // the list stays empty and the comparison of the counts below reports it.
    std::vector<std::string> refs = c.refColumns;
    if (refs.empty())
        for (const auto& ix : parent->indexes)
            if (ix.primaryKey) refs = ix.columns;
    for (const auto& col : refs) {
        int i = parent->FindColumn(col);
        if (i < 0)
            throw SqlException(1770, 16,
                               "Foreign key '" + name + "' references invalid column '" + col +
                                   "' in referenced table '" + parent->name + "'.");
        fk.refColumns.push_back(parent->columns[static_cast<std::size_t>(i)].name);
    }
    // The sides are paired by position from here on, so the loops over one list index the other
    // without a further check.
    if (fk.refColumns.size() != fk.columns.size())
        throw SqlException(8139, 16,
                           "Number of referencing columns in foreign key differs from "
                           "number of referenced "
                           "columns, table '" +
                               table.name + "'.");
    // The referenced columns are a key of their table.
    bool keyed = false;
    for (const auto& ix : parent->indexes) {
        // The index must cover exactly the referenced columns, in any order: a unique index on (a,
        // b) serves a reference to (b, a). One on (a, b, c) does not, since it allows the same
        // pair (a, b) twice.
        if (!ix.unique || ix.columns.size() != fk.refColumns.size()) continue;
        bool same = true;
        for (const auto& col : fk.refColumns) {
            bool in = false;
            for (const auto& k : ix.columns) in = in || CatalogKey(k) == CatalogKey(col);
            same = same && in;
        }
        keyed = keyed || same;
    }
    if (!keyed)
        throw SqlException(1776, 16,
                           "There are no primary or candidate keys in the referenced table '" +
                               parent->name +
                               "' that match the referencing column list in the foreign "
                               "key '" +
                               name + "'.");
    {
        // Rows with a null in the key are left out, the same rule the triggers apply to new rows.
        // The WHERE 1 below lets each condition be appended with a leading AND.
        std::string notNull;
        for (const auto& col : fk.columns)
            notNull += " AND \"_c\"." + QuoteName(col) + " IS NOT NULL";
        Statement& st = conn.Prepare(
            "SELECT 1 FROM " + table.SqlName() + " AS \"_c\" WHERE 1" + notNull +
            " AND NOT EXISTS (SELECT 1 FROM " + QuoteName(schema) + "." + QuoteName(parent->name) +
            " AS \"_p\" WHERE " + ForeignKeyMatch(fk, "\"_p\"", "\"_c\"") + ") LIMIT 1");
        bool violated = st.Step();
        st.Reset();
        if (violated)
            throw SqlException(547, 16,
                               ForeignKeyMessage("ALTER TABLE", fk, table.database, false));
    }
    InsertObject(conn, schema, {name, id, "F", table.id}, 0);
    std::string cols = "constid, fkeyid, rkeyid, rkeyindid, keycnt, fkeydbid, rkeydbid";
    std::string values = std::to_string(id) + ", " + std::to_string(table.id) + ", " +
                         std::to_string(parent->id) + ", 1, " + std::to_string(fk.columns.size()) +
                         ", 0, 0";
    // The row has 16 pairs of column numbers, fkey1 with rkey1 and so on, filled by position. A
    // key over columns 3 and 4 referring to columns 1 and 2 gives fkey1 = 3, rkey1 = 1, fkey2 = 4,
    // rkey2 = 2.
    for (std::size_t k = 0; k < fk.columns.size() && k < 16; ++k) {
        cols += ", fkey" + std::to_string(k + 1) + ", rkey" + std::to_string(k + 1);
        values +=
            ", " +
            std::to_string(
                table.columns[static_cast<std::size_t>(table.FindColumn(fk.columns[k]))].colid) +
            ", " +
            std::to_string(
                parent->columns[static_cast<std::size_t>(parent->FindColumn(fk.refColumns[k]))]
                    .colid);
    }
    conn.Exec("INSERT INTO " + QuoteName(schema) + ".sysreferences (" + cols + ") VALUES (" +
              values + ")");
    // Both sides are needed: the first set stops rows without a parent from coming in, the second
    // stops a parent from leaving while it is in use.
    CreateReferencingTriggers(schema, table.database, fk);
    CreateReferencedTriggers(schema, table.database, fk);
}

// Makes the table, its catalog rows and its constraints in one transaction, for CREATE TABLE as
// well as SELECT INTO. The columns must arrive with their colids set, since the storage key is
// matched by that number. The returned description is built here and not loaded; it is the callers
// who announce the change to the catalog.
TableInfo DdlEngine::CreateTableObjects(DatabaseCatalog& cat, const std::string& name,
                                        std::vector<ColumnInfo> columns,
                                        const std::vector<PendingConstraint>& constraints) {
    if (cat.FindObject(name)) ThrowObjectExists(name);
    // Compares each pair once, through CatalogKey, so that names which the catalog treats as equal
    // count as duplicates.
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (CatalogKey(columns[i].name) == CatalogKey(columns[j].name))
                throw SqlException(2705, 16,
                                   "Column names in each table must be unique. Column name '" +
                                       columns[i].name + "' in table '" + name +
                                       "' specified more than once.");
    int identities = 0;
    for (const auto& c : columns) identities += c.identity;
    if (identities > 1)
        throw SqlException(2744, 16,
                           "Multiple identity columns specified for table '" + name +
                               "'. Only one identity column per table is allowed.");
    const std::string& schema = cat.Schema();
    // The constraints' indexes as they will be, to choose the storage table's key.
    TableInfo planned;
    // A sketch of the table that is never stored. SQLite fixes a table's own key when the table is
    // created, so the choice has to be made before the constraints are really added.
    planned.columns = columns;
    for (const auto& pc : constraints) {
        const ConstraintDef& c = *pc.def;
        if (c.kind != ConstraintKind::PrimaryKey && c.kind != ConstraintKind::Unique) continue;
        IndexInfo ix;
        ix.primaryKey = c.kind == ConstraintKind::PrimaryKey;
        ix.uniqueConstraint = !ix.primaryKey;
        ix.unique = true;
        ix.clustered = c.clusteredGiven ? c.clustered : ix.primaryKey;
        // A constraint written on a column has no list of its own and covers just that column.
        ix.columns = c.columns.empty() ? std::vector<std::string>{pc.column} : c.columns;
        planned.indexes.push_back(ix);
    }
    // Points into planned, so planned has to outlive the lambda below. Null means that no column
    // becomes the storage's key, and the unique constraints then get ordinary indexes.
    const ColumnInfo* key = planned.RowidKey();
    TableInfo table;
    s_.Atomically([&] {
        // Taken inside the transaction, so the number is read and used in one step with the rows
        // that claim it.
        int id = NextObjectId(s_.Storage(), schema);
        std::string sql = "CREATE TABLE " + QuoteName(schema) + "." + QuoteName(name) + " (";
        for (std::size_t i = 0; i < columns.size(); ++i)
            sql += (i ? ", " : "") + QuoteName(columns[i].name) + " " +
                   StorageDeclaration(columns[i], key && key->colid == columns[i].colid);
        s_.Storage().Exec(sql + ")");
        InsertObject(s_.Storage(), schema, {name, id, "U", 0}, 3);
        InsertColumns(s_.Storage(), schema, id, columns);
        table.database = cat.Name();
        table.schema = schema;
        table.name = name;
        table.id = id;
        table.type = "U";
        table.columns = columns;
        if (identities) ResetIdentity(s_.Storage(), table);
        for (const auto& pc : constraints) {
            // The table and its object row exist by now: the constraint's index and triggers need
            // the first, and its own row names the table's id as parent.
            AddConstraint(cat, table, *pc.def, pc.column);
            // Later constraints see the indexes and defaults made before them.
            if (pc.def->kind == ConstraintKind::PrimaryKey ||
                pc.def->kind == ConstraintKind::Unique) {
                IndexInfo ix;
                ix.primaryKey = pc.def->kind == ConstraintKind::PrimaryKey;
                ix.clustered = pc.def->clusteredGiven ? pc.def->clustered : ix.primaryKey;
                ix.indid = ix.clustered ? 1 : 2 + static_cast<int>(table.indexes.size());
                ix.name = pc.def->name;
                table.indexes.push_back(ix);
            } else if (pc.def->kind == ConstraintKind::Default) {
                int i = table.FindColumn(pc.def->forColumn.empty() ? pc.column : pc.def->forColumn);
                // The 1 is only a mark and not the id of the default. AddConstraint tests for
                // nonzero, so a second DEFAULT on the same column fails with error 1781.
                if (i >= 0) table.columns[static_cast<std::size_t>(i)].defaultId = 1;
            }
        }
    });
    return table;
}

// Gathers the columns and all constraints first, so that CreateTableObjects can choose the storage
// key with the whole definition in view.
void DdlEngine::ExecCreateTable(const CreateTableStmt& s) {
    DatabaseCatalog& cat = s_.CatalogFor(s.table);
    std::vector<ColumnInfo> columns;
    std::vector<PendingConstraint> constraints;
    // A column that says neither NULL nor NOT NULL follows the session's setting or the
    // database's option; both are off unless set, and such a column is NOT NULL.
    const bool nullable = s_.NullsByDefault(cat.Name());
    int colid = 1;
    for (const auto& columnSpec : s.columns) {
        columns.push_back(
            ColumnFromSpec(columnSpec, colid++, nullable,
                           FindUserType(s_.Storage(), cat.Schema(), columnSpec.type)));
        // The list keeps pointers into the parsed statement, which outlives it. Column constraints
        // come before table constraints and are added in that order.
        for (const auto& k : columnSpec.constraints) constraints.push_back({&k, columnSpec.name});
    }
    for (const auto& k : s.constraints) {
        constraints.push_back({&k, ""});
        // Key columns named at table level become NOT NULL here, even if they allowed nulls by
        // default. AddConstraint would otherwise refuse the key with error 8111.
        if (k.kind == ConstraintKind::PrimaryKey)
            for (const auto& col : k.columns)
                for (auto& c : columns)
                    if (CatalogKey(c.name) == CatalogKey(col)) c.nullable = false;
    }
    CreateTableObjects(cat, s.table.name, columns, constraints);
    // Names that start with ## are global temporary tables, which the session keeps a note of.
    if (s.table.name.rfind("##", 0) == 0) s_.NoteGlobalTable(s.table.name);
    s_.SchemaChanged(cat, s.table.name);
}

// Replaces a table by a copy with other columns, under the same name and object id. Entry i of
// sourceOf is the index of the old column that fills new column i, or negative to fill it with its
// default, so both lists must have equal length. Callers wrap this in Atomically: between the DROP
// and the end, the table lacks its indexes, triggers or catalog rows.
void DdlEngine::RebuildTable(DatabaseCatalog& cat, const TableInfo& table,
                             const std::vector<ColumnInfo>& columns,
                             const std::vector<int>& sourceOf, bool keyed) {
    const std::string& schema = cat.Schema();
    std::string temp = table.name + "$rebuild";
    TableInfo rebuilt = table;
    rebuilt.columns = columns;
    // With keyed false the new table gets no column as its storage key, which is how a dropped key
    // constraint loses its hold on the table.
    const ColumnInfo* key = keyed ? rebuilt.RowidKey() : nullptr;
    // A key column or an identity column brings the rowid with it, and keeps its unique index
    // itself.
    const ColumnInfo* rowidColumn = key ? key : rebuilt.IdentityColumn();
    const std::string keyColumn = rowidColumn ? rowidColumn->name : "";
    std::string sql = "CREATE TABLE " + QuoteName(schema) + "." + QuoteName(temp) + " (";
    // Where no column carries the rowid it is copied by name, so rows keep their numbers. Cursors
    // hold rowids as keys and would otherwise find other rows after a rebuild.
    std::string cols = rowidColumn ? "" : "rowid", values = rowidColumn ? "" : "rowid";
    std::vector<Param> none;
    Translator tr(s_, none, true);
    // Builds three lists in step. Dropping b from (a, b, c) arrives with sourceOf 0, 2 and,
    // without a key or identity column, copies rowid, a, c.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + QuoteName(columns[i].name) + " " +
               StorageDeclaration(columns[i], key && key->colid == columns[i].colid);
        cols += (cols.empty() ? "" : ", ") + QuoteName(columns[i].name);
        std::string v;
        if (sourceOf[i] >= 0) {
            const ColumnInfo& from = table.columns[static_cast<std::size_t>(sourceOf[i])];
            // The old column is wrapped as an expression with its old type, so Convert can produce
            // the conversion from that type to the new one.
            ExprSql x;
            x.sql = QuoteName(from.name);
            x.type = from.type;
            // A rebuild keeps every row whole whatever ANSI_WARNINGS says: a column made too
            // short for its data is an error, never a silent cut.
            v = tr.Convert(x, columns[i].type, Fit::Store);
        } else {
            v = tr.DefaultSql(columns[i]);
        }
        values += (values.empty() ? "" : ", ") + v;
    }
    s_.Storage().Exec(sql + ")");
    try {
        // The copy is where old data meets the new definition. A null in a column that is now NOT
        // NULL fails here and is reported as an error of an UPDATE.
        s_.Storage().Exec("INSERT INTO " + QuoteName(schema) + "." + QuoteName(temp) + " (" + cols +
                          ") SELECT " + values + " FROM " + table.SqlName());
    } catch (const StorageError& e) {
        s_.RaiseStorage(e, &table, "UPDATE");
    }
    if (rebuilt.HasIdentity()) {
        // The new table goes on numbering where the old one was, not after its highest row.
        std::string sequence = QuoteName(schema) + ".sqlite_sequence";
        // The copy has already given the new table a sequence row with its highest value, so that
        // row goes first. It all has to happen before the DROP below, since SQLite removes the old
        // table's sequence row with the table. If the old table stood at 10 and its highest row is
        // 7, the next number is still 11.
        s_.Storage().Exec("DELETE FROM " + sequence + " WHERE name = " + QuoteText(temp));
        s_.Storage().Exec("INSERT INTO " + sequence + " (name, seq) SELECT " + QuoteText(temp) +
                          ", seq FROM " + sequence + " WHERE name = " + QuoteText(table.name));
    }
    // In legacy mode SQLite renames without checking or rewriting the views and triggers that
    // mention the table. Those still name the dropped table at this moment, and the rename would
    // otherwise fail on them.
    s_.Storage().Exec("PRAGMA legacy_alter_table = ON");
    // Takes the table's indexes and triggers with it, which is why everything from here to the end
    // makes them again.
    s_.Storage().Exec("DROP TABLE " + table.SqlName());
    s_.Storage().Exec("ALTER TABLE " + QuoteName(schema) + "." + QuoteName(temp) + " RENAME TO " +
                      QuoteName(table.name));
    s_.Storage().Exec("PRAGMA legacy_alter_table = OFF");
    for (const auto& ix : table.indexes) {
        bool kept = true;
        for (const auto& c : ix.columns) {
            bool found = false;
            for (const auto& nc : columns) found = found || CatalogKey(nc.name) == CatalogKey(c);
            kept = kept && found;
        }
        // Skips an index that has lost a column and one that the new table's key column enforces
        // by itself.
        if (kept && !KeyedBy(ix, keyColumn)) {
            try {
                // A changed type can make values equal that were different: 1.2 and 1.4 both
                // become 1 as int, and a unique index then fails here.
                s_.Storage().Exec(IndexSql(table, ix));
            } catch (const StorageError& e) {
                s_.RaiseStorage(e, &table, "UPDATE");
            }
        }
    }
    // The column rows are replaced as a whole, while the table keeps its id, so rows that refer to
    // the table by id stay valid.
    s_.Storage().Exec("DELETE FROM " + QuoteName(schema) +
                      ".syscolumns WHERE id = " + std::to_string(table.id));
    InsertColumns(s_.Storage(), schema, table.id, columns);
    // Uses the rebuilt description, so the conditions are translated against the new columns and
    // types.
    for (const auto& check : table.checks) CreateCheckTriggers(rebuilt, check);
    for (const auto& fk : table.foreignKeys) {
        // A key of the table to itself also stands in referencedBy, where both sets of triggers
        // are made. Creating them here as well would fail, since the names would already exist.
        if (CatalogKey(fk.refTable) == CatalogKey(table.name)) continue;
        CreateReferencingTriggers(schema, table.database, fk);
    }
    for (const auto& fk : table.referencedBy) {
        if (CatalogKey(fk.table) == CatalogKey(table.name)) {
            CreateReferencingTriggers(schema, table.database, fk);
            CreateReferencedTriggers(schema, table.database, fk);
            continue;
        }
        // The other table was not touched and still has its own pair of triggers. Only the pair
        // that stood on the dropped table is missing.
        CreateReferencedTriggers(schema, table.database, fk);
    }
}

// Rebuilds with the columns unchanged, so the only difference is whether a column serves as the
// storage's key.
void DdlEngine::RekeyTable(DatabaseCatalog& cat, const TableInfo& table, bool keyed) {
    RebuildTable(cat, table, table.columns, SameColumns(table), keyed);
}

// Uses SQLite's ADD COLUMN and no rebuild, so existing rows are not copied. All columns and
// constraints of the statement go in together or not at all.
void DdlEngine::AddColumns(DatabaseCatalog& cat, const TableInfo& table, const AlterTableStmt& s) {
    const std::string& schema = cat.Schema();
    // A column added that says neither NULL nor NOT NULL allows nulls, which the rows already
    // there hold, unless the session says SET ANSI_NULL_DFLT_OFF ON.
    const bool nullable = s_.Options().nullDefault != SessionOptions::NullDefault::NotNull;
    s_.Atomically([&] {
        // A working copy that grows with each column, so a name given twice in one statement is
        // caught and constraints can find columns just added.
        TableInfo current = table;
        int colid = 0;
        // New columns are numbered after the highest number in use: with columns 1 to 3 the next
        // gets 4.
        for (const auto& c : current.columns) colid = std::max(colid, c.colid);
        for (const auto& columnSpec : s.columns) {
            if (current.FindColumn(columnSpec.name) >= 0)
                throw SqlException(2705, 16,
                                   "Column names in each table must be unique. Column name '" +
                                       columnSpec.name + "' in table '" + current.name +
                                       "' specified more than once.");
            ColumnInfo c =
                ColumnFromSpec(columnSpec, ++colid, nullable,
                               FindUserType(s_.Storage(), cat.Schema(), columnSpec.type));
            const ConstraintDef* def = nullptr;
            for (const auto& k : columnSpec.constraints)
                if (k.kind == ConstraintKind::Default) def = &k;
            std::string decl = StorageDeclaration(c);
            if (c.identity)
                throw SqlException(
                    4901, 16,
                    "ALTER TABLE only allows columns to be added that can contain nulls or "
                    "have a DEFAULT definition specified.");
            // SQLite adds a NOT NULL column only with a constant default that is not null, so a
            // value must be found first. A nullable column skips this, and existing rows then read
            // null even if the column has a DEFAULT.
            if (!c.nullable) {
                std::string fill;
                if (def) {
                    // Rows already there take the default's value.
                    ColumnInfo withDefault = c;
                    withDefault.defaultText = def->exprText;
                    std::vector<Param> none;
                    Translator tr(s_, none, true);
                    // The default may be an expression, while ADD COLUMN wants a constant, so it
                    // is computed once and written as a literal. With getdate(), all existing rows
                    // therefore get the same moment.
                    Statement& st = s_.Storage().Prepare("SELECT " + tr.DefaultSql(withDefault));
                    Value v;
                    try {
                        if (st.Step()) v = st.ColumnValue(0);
                    } catch (const StorageError& e) {
                        st.Reset();
                        s_.RaiseStorage(e, &table, "ALTER TABLE");
                    }
                    st.Reset();
                    if (auto* t = std::get_if<std::string>(&v))
                        fill = QuoteText(*t);
                    else if (auto* i = std::get_if<std::int64_t>(&v))
                        fill = std::to_string(*i);
                    else if (auto* d = std::get_if<double>(&v))
                        fill = FormatFloat15(*d);
                    else
                        fill = ZeroLiteral(c.type);
                } else {
                    // Without a default only an empty table can take the column. The zero used
                    // then is there to satisfy SQLite and is not recorded as a default in the
                    // system tables.
                    Statement& st =
                        s_.Storage().Prepare("SELECT 1 FROM " + current.SqlName() + " LIMIT 1");
                    bool any = st.Step();
                    st.Reset();
                    if (any)
                        throw SqlException(4901, 16,
                                           "ALTER TABLE only allows columns to be added "
                                           "that can contain nulls or "
                                           "have a DEFAULT definition specified.");
                    fill = ZeroLiteral(c.type);
                }
                decl += " DEFAULT " + fill;
            }
            s_.Storage().Exec("ALTER TABLE " + current.SqlName() + " ADD COLUMN " +
                              QuoteName(c.name) + " " + decl);
            InsertColumns(s_.Storage(), schema, current.id, {c});
            // Has to come before the constraints, because AddConstraint looks its columns up in
            // current.
            current.columns.push_back(c);
            for (const auto& k : columnSpec.constraints)
                AddConstraint(cat, current, k, columnSpec.name);
            // Marks the column as having a default, so that a table-level DEFAULT for it in the
            // same statement is refused.
            if (def) current.columns.back().defaultId = 1;
        }
        // Added last, so they may name any of the columns the statement adds.
        for (const auto& k : s.constraints) AddConstraint(cat, current, k, "");
    });
}

// Checks every name before it changes anything, then rebuilds the table without these columns.
void DdlEngine::DropColumns(DatabaseCatalog& cat, const TableInfo& table,
                            const std::vector<std::string>& names) {
    const std::string& schema = cat.Schema();
    std::vector<ColumnInfo> columns;
    std::vector<int> sourceOf;
    for (const auto& name : names) {
        int i = table.FindColumn(name);
        if (i < 0)
            throw SqlException(4924, 16,
                               "ALTER TABLE DROP COLUMN failed because column '" + name +
                                   "' does not exist in table '" + table.name + "'.");
        const ColumnInfo& c = table.columns[static_cast<std::size_t>(i)];
        // A default or an index on the column blocks the drop, so those have to be dropped by
        // their own statements first. The index test also covers primary key and UNIQUE
        // constraints, which are listed as indexes.
        bool used = c.defaultId != 0;
        for (const auto& ix : table.indexes)
            for (const auto& col : ix.columns) used = used || CatalogKey(col) == CatalogKey(name);
        if (used)
            throw SqlException(4922, 16,
                               "ALTER TABLE DROP COLUMN " + c.name +
                                   " failed because one or more objects access this column.");
    }
    // The remaining columns are numbered anew without gaps. Dropping b from a = 1, b = 2, c = 3
    // leaves a = 1, c = 2, and sourceOf becomes 0, 2 so that c is still filled from the third old
    // column.
    int colid = 1;
    for (std::size_t k = 0; k < table.columns.size(); ++k) {
        bool dropped = false;
        for (const auto& name : names)
            dropped = dropped || CatalogKey(name) == CatalogKey(table.columns[k].name);
        if (dropped) continue;
        ColumnInfo c = table.columns[k];
        c.colid = colid++;
        columns.push_back(c);
        sourceOf.push_back(static_cast<int>(k));
    }
    if (columns.empty())
        throw SqlException(4923, 16,
                           "ALTER TABLE DROP COLUMN failed because '" + names.front() +
                               "' is the only data column in table '" + table.name +
                               "'. A table must have at least one data column.");
    s_.Atomically([&] {
        RebuildTable(cat, table, columns, sourceOf);
        // The index keys name columns by number: they follow the new numbering.
        s_.Storage().Exec("DELETE FROM " + QuoteName(schema) +
                          ".sysindexkeys WHERE id = " + std::to_string(table.id));
        // An index on c above pointed to column 3 and must now say 2. The numbers come from the
        // new list, while keyno keeps the order of the columns within the index, from 1.
        for (const auto& ix : table.indexes) {
            Statement& keys = s_.Storage().Prepare(
                "INSERT INTO " + QuoteName(schema) +
                ".sysindexkeys (id, indid, colid, keyno) VALUES (?1, ?2, ?3, ?4)");
            int keyno = 1;
            for (const auto& col : ix.columns) {
                for (const auto& nc : columns)
                    if (CatalogKey(nc.name) == CatalogKey(col)) {
                        // SQLite refuses to bind to a statement that has been stepped and not
                        // reset, so each round starts with a reset.
                        keys.Reset();
                        keys.Bind(1, std::int64_t{table.id});
                        keys.Bind(2, std::int64_t{ix.indid});
                        keys.Bind(3, std::int64_t{nc.colid});
                        keys.Bind(4, std::int64_t{keyno++});
                        keys.Step();
                    }
            }
            keys.Reset();
        }
    });
}

// Picks the work by action; each action runs in a transaction of its own making. The catalog is
// told of the change at the end, so a failed action announces nothing.
void DdlEngine::ExecAlterTable(const AlterTableStmt& s) {
    DatabaseCatalog& cat = s_.CatalogFor(s.table);
    auto table = s_.ResolveTable(s.table);
    // A view resolves by name as well, so the type has to be tested.
    if (table->type != "U")
        throw SqlException(4902, 16,
                           "Cannot alter '" + table->name + "' because it is not a table.");
    const std::string& schema = cat.Schema();
    using Action = AlterTableStmt::Action;
    switch (s.action) {
        case Action::AddColumns:
            AddColumns(cat, *table, s);
            break;
        case Action::AddConstraints:
            s_.Atomically([&] {
                for (const auto& k : s.constraints) {
                    AddConstraint(cat, *table, k, "");
                    // The next constraint sees this one.
                    cat.ReloadObject(s_.Storage(), table->name);
                    table = s_.ResolveTable(s.table);
                }
            });
            break;
        case Action::DropConstraint:
            s_.Atomically([&] {
                // Set when a dropped key is the one the storage table is built on. The rebuild
                // waits until all names are handled, so it runs once and no longer sees the
                // constraints that went.
                bool unkey = false;
                for (const auto& name : s.names) {
                    const ObjectInfo* o = cat.FindObject(name);
                    // A constraint that exists but belongs to another table is refused like one
                    // that does not exist.
                    if (!o || o->parent != table->id)
                        throw SqlException(3728, 16, "'" + name + "' is not a constraint.");
                    if (o->type == "K") {
                        const IndexInfo* ix = table->FindIndex(name);
                        if (ix) {
                            // A key the storage table is built on goes with a rebuild.
                            if (KeyedBy(*ix, StorageKeyColumn(*table)))
                                unkey = true;
                            else
                                s_.Storage().Exec("DROP INDEX " + table->IndexSqlName(ix->name));
                            DeleteIndexRows(s_.Storage(), schema, table->id, ix->indid);
                        }
                    } else if (o->type == "C") {
                        DropCheckTriggers(*table, o->name);
                    } else if (o->type == "F") {
                        // The catalog object has only the id, but the trigger names need both
                        // table names, so the key's full description is looked up.
                        for (const auto& fk : table->foreignKeys)
                            if (fk.id == o->id) DropForeignKeyTriggers(schema, fk);
                    } else if (o->type == "D") {
                        s_.Storage().Exec(
                            "UPDATE " + QuoteName(schema) +
                            ".syscolumns SET cdefault = 0 WHERE id = " + std::to_string(table->id) +
                            " AND cdefault = " + std::to_string(o->id));
                    }
                    DeleteObjectRows(s_.Storage(), schema, o->id);
                }
                if (unkey) {
                    // RebuildTable makes an index again for each one listed in the description it
                    // is given. Without the reload the dropped key would still be listed and would
                    // come back as an index.
                    cat.ReloadObject(s_.Storage(), table->name);
                    RekeyTable(cat, *s_.ResolveTable(s.table), false);
                }
            });
            break;
        case Action::AlterColumn: {
            const ColumnSpec& columnSpec = s.columns.front();
            int i = table->FindColumn(columnSpec.name);
            if (i < 0)
                throw SqlException(4924, 16,
                                   "ALTER TABLE ALTER COLUMN failed because column '" +
                                       columnSpec.name + "' does not exist in table '" +
                                       table->name + "'.");
            std::vector<ColumnInfo> columns = table->columns;
            ColumnInfo& c = columns[static_cast<std::size_t>(i)];
            // A column that says neither NULL nor NOT NULL is altered to allow nulls, whatever it
            // was before; a bit column stays the exception and becomes NOT NULL.
            ColumnInfo changed =
                ColumnFromSpec(columnSpec, c.colid, true,
                               FindUserType(s_.Storage(), cat.Schema(), columnSpec.type));
            // ALTER COLUMN states a type and nullability only. The rebuild writes the column's
            // catalog row from this description, so a default or identity not carried over would
            // be lost.
            changed.defaultId = c.defaultId;
            changed.defaultText = c.defaultText;
            changed.identity = c.identity;
            changed.seed = c.seed;
            changed.increment = c.increment;
            c = changed;
            // Each column is filled from itself, and the conversion to the new type happens in the
            // copy.
            s_.Atomically([&] { RebuildTable(cat, *table, columns, SameColumns(*table)); });
            break;
        }
        case Action::DropColumn:
            DropColumns(cat, *table, s.names);
            break;
    }
    s_.SchemaChanged(cat, table->name);
}

// Serves tables, views, rules and defaults. Each name has its own transaction, so in DROP TABLE a,
// b the first stays dropped if the second fails.
void DdlEngine::ExecDrop(const DropStmt& s) {
    for (const auto& n : s.names) {
        DatabaseCatalog& cat = s_.CatalogFor(n);
        const ObjectInfo* o = cat.FindObject(n.name);
        const char* what = s.kind == StmtKind::DropTable  ? "table"
                           : s.kind == StmtKind::DropView ? "view"
                           : s.kind == StmtKind::DropRule ? "rule"
                                                          : "default";
        const char* type = s.kind == StmtKind::DropTable  ? "U"
                           : s.kind == StmtKind::DropView ? "V"
                           : s.kind == StmtKind::DropRule ? "R"
                                                          : "D";
        // The type must fit the statement: DROP VIEW on a table reports that no such view exists
        // and leaves the table alone.
        if (!o || o->type != type)
            throw SqlException(s.kind == StmtKind::DropTable ? 3701 : 3701, 11,
                               std::string("Cannot drop the ") + what + " '" + n.Display() +
                                   "', because it does not exist in the system catalog.");
        int id = o->id;
        auto table = cat.FindTable(n.name);
        // Only keys of other tables stand in the way, since a table's references to itself
        // disappear with it.
        if (s.kind == StmtKind::DropTable && table)
            for (const auto& fk : table->referencedBy)
                if (CatalogKey(fk.table) != CatalogKey(table->name))
                    throw SqlException(
                        3726, 16,
                        "Could not drop object '" + table->name +
                            "' because it is referenced by a FOREIGN KEY constraint.");
        s_.Atomically([&] {
            if (s.kind == StmtKind::DropTable && table) {
                // Must happen while the description is at hand: the triggers on the referenced
                // tables do not go with this table and would query it on the next delete.
                for (const auto& fk : table->foreignKeys) DropForeignKeyTriggers(cat.Schema(), fk);
                DropIdentity(s_.Storage(), *table);
            }
            // SQLite removes the table's indexes and its own triggers along with it.
            if (s.kind == StmtKind::DropTable)
                s_.Storage().Exec("DROP TABLE " + QuoteName(cat.Schema()) + "." +
                                  QuoteName(o->name));
            if (s.kind == StmtKind::DropView)
                s_.Storage().Exec("DROP VIEW " + QuoteName(cat.Schema()) + "." +
                                  QuoteName(o->name));
            // For a rule or a default this is the whole work, as neither has an object in the
            // storage.
            DeleteObjectRows(s_.Storage(), cat.Schema(), id);
        });
        s_.SchemaChanged(cat, n.name);
    }
}

// Works like the key branch of AddConstraint but writes no object row: an index is known by its
// table and number only, and its name has to be unique just within the table.
void DdlEngine::ExecCreateIndex(const CreateIndexStmt& s) {
    DatabaseCatalog& cat = s_.CatalogFor(s.table);
    auto table = s_.ResolveTable(s.table);
    if (table->FindIndex(s.name))
        throw SqlException(
            1913, 16,
            "There is already an index on table '" + table->name + "' named '" + s.name + "'.");
    IndexInfo ix;
    ix.name = s.name;
    ix.unique = s.unique;
    ix.clustered = s.clustered;
    int maxIndid = 1;
    for (const auto& other : table->indexes) {
        if (ix.clustered && other.clustered)
            throw SqlException(1902, 16,
                               "Cannot create more than one clustered index on table '" +
                                   table->name + "'. Drop the existing clustered index '" +
                                   other.name + "' before creating another.");
        maxIndid = std::max(maxIndid, other.indid);
    }
    ix.indid = ix.clustered ? 1 : maxIndid + 1;
    for (const auto& col : s.columns) {
        int i = table->FindColumn(col);
        if (i < 0) ThrowInvalidColumn(col);
        ix.columns.push_back(table->columns[static_cast<std::size_t>(i)].name);
    }
    s_.Atomically([&] {
        try {
            s_.Storage().Exec(IndexSql(*table, ix));
        } catch (const StorageError& e) {
            // Existing rows hold a duplicate. The throw leaves Atomically, so no catalog row is
            // written for the index.
            if (e.IsUnique())
                throw SqlException(1505, 16,
                                   "CREATE UNIQUE INDEX terminated because a duplicate key was "
                                   "found for index ID " +
                                       std::to_string(ix.indid) +
                                       ". Most significant primary key is '" + ix.columns.front() +
                                       "'.");
            throw;
        }
        InsertIndex(s_.Storage(), cat.Schema(), table->id, ix, *table);
    });
    s_.Storage().IndexMade(table->schema, table->name);
    s_.SchemaChanged(cat, table->name);
}

// Handles each table and index pair in a transaction of its own, so pairs already dropped stay
// dropped if a later one fails.
void DdlEngine::ExecDropIndex(const DropIndexStmt& s) {
    for (const auto& [tableName, indexName] : s.indexes) {
        DatabaseCatalog& cat = s_.CatalogFor(tableName);
        auto table = cat.FindTable(tableName.name);
        // A missing table and a missing index give the same error. The pointer reaches into table,
        // whose shared pointer keeps it valid until the end of the round.
        const IndexInfo* ix = table ? table->FindIndex(indexName) : nullptr;
        if (!ix)
            throw SqlException(3703, 11,
                               "Cannot drop the index '" + tableName.name + "." + indexName +
                                   "', because it does not exist in the system catalog.");
        // Such an index goes only with ALTER TABLE ... DROP CONSTRAINT. Dropped alone, it would
        // leave the constraint listed but no longer enforced.
        if (ix->primaryKey || ix->uniqueConstraint)
            throw SqlException(3723, 16,
                               "An explicit DROP INDEX is not allowed on index '" + tableName.name +
                                   "." + indexName + "'. It is being used for " +
                                   (ix->primaryKey ? "PRIMARY KEY" : "UNIQUE KEY") +
                                   " constraint enforcement.");
        s_.Atomically([&] {
            s_.Storage().Exec("DROP INDEX " + table->IndexSqlName(ix->name));
            DeleteIndexRows(s_.Storage(), cat.Schema(), table->id, ix->indid);
        });
        s_.SchemaChanged(cat, table->name);
    }
}

// Translates the query once and stores the result as a SQLite view, next to the statement's own
// text in the system tables. SQLite allows no bound parameters in a view, so the translation has
// to be complete as text.
void DdlEngine::ExecCreateView(const CreateViewStmt& s) {
    DatabaseCatalog& cat = s_.CatalogFor(s.view);
    if (cat.FindObject(s.view.name)) ThrowObjectExists(s.view.name);
    std::vector<Param> none;
    Translator tr(s_, none, true);
    QuerySql q = tr.Query(*s.select, nullptr);
    std::vector<ColumnInfo> columns;
    for (std::size_t i = 0; i < q.columns.size(); ++i) {
        ColumnInfo c;
        // A name from the view's own list goes before the one the query gives. An expression
        // without an alias has an empty name, so it needs an entry in that list.
        c.name = i < s.columns.size() ? s.columns[i] : q.columns[i].name;
        if (c.name.empty())
            throw SqlException(
                4511, 16,
                "Create View or Function failed because no column name was specified for column " +
                    std::to_string(i + 1) + ".");
        // A column that is just NULL has no type of its own and is described as int.
        c.type = q.columns[i].type.kind == TypeKind::Null
                     ? CompleteType(TypeKind::Int, 0, 0, 0, false, false)
                     : q.columns[i].type;
        c.nullable = q.columns[i].nullable;
        c.colid = static_cast<int>(i + 1);
        for (const auto& other : columns)
            if (CatalogKey(other.name) == CatalogKey(c.name))
                throw SqlException(
                    4506, 16,
                    "Column names in each view or function must be unique. Column name '" + c.name +
                        "' in view or function '" + s.view.name + "' is specified more than once.");
        columns.push_back(c);
    }
    s_.Atomically([&] {
        std::string names;
        for (const auto& c : columns) names += (names.empty() ? "" : ", ") + QuoteName(c.name);
        s_.Storage().Exec("CREATE VIEW " + QuoteName(cat.Schema()) + "." + QuoteName(s.view.name) +
                          " (" + names + ") AS " + q.sql);
        int id = NextObjectId(s_.Storage(), cat.Schema());
        InsertObject(s_.Storage(), cat.Schema(), {s.view.name, id, "V", 0}, 2);
        InsertColumns(s_.Storage(), cat.Schema(), id, columns);
        InsertComment(s_.Storage(), cat.Schema(), id, s.text);
    });
    s_.SchemaChanged(cat, s.view.name);
}

// Creates a default or, when s.rule is set, a rule. Nothing is made in the storage: the object row
// and the statement's text are all there is.
void DdlEngine::ExecCreateDefault(const CreateDefaultStmt& s) {
    DatabaseCatalog& cat = s_.CatalogFor(s.name);
    if (cat.FindObject(s.name.name)) ThrowObjectExists(s.name.name);
    s_.Atomically([&] {
        int id = NextObjectId(s_.Storage(), cat.Schema());
        InsertObject(s_.Storage(), cat.Schema(), {s.name.name, id, s.rule ? "R" : "D", 0},
                     s.rule ? 7 : 6);
        InsertComment(s_.Storage(), cat.Schema(), id, s.text);
    });
    s_.SchemaChanged(cat, s.name.name);
}

// Empties the table and, unlike a DELETE, starts its identity numbering over. No definition
// changes, so the catalog needs no reload.
void DdlEngine::ExecTruncate(const TruncateStmt& s) {
    auto table = s_.ResolveTable(s.table);
    if (table->type != "U")
        throw SqlException(
            4708, 16, "Could not truncate object '" + table->name + "' because it is not a table.");
    // Even an empty referencing table blocks this: the test looks at the definition and not at the
    // rows.
    for (const auto& fk : table->referencedBy)
        if (CatalogKey(fk.table) != CatalogKey(table->name))
            throw SqlException(4712, 16,
                               "Cannot truncate table '" + table->name +
                                   "' because it is being referenced by a FOREIGN KEY constraint.");
    s_.Atomically([&] {
        s_.Storage().Exec("DELETE FROM " + table->SqlName());
        if (table->HasIdentity()) ResetIdentity(s_.Storage(), *table);
    });
}

}  // namespace sqlserver
