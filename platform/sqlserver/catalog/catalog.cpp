/*
 * Keeps a SQL Server style catalog in SQLite tables and a memory copy of it for lookups.
 * CreateSystemTables lays down the system tables of a schema and must run before anything else
 * here touches it. The insert and delete functions change rows alone; DatabaseCatalog sees the
 * change after Load or ReloadObject, which both go through Read to rebuild TableInfo objects from
 * the rows. The maps of the catalog are keyed by CatalogKey, and tables are held by shared
 * pointer, so a table already handed out outlives a reload. The identity functions keep the
 * counters of identity columns and build the SQL that advances them.
 */
#include "platform/sqlserver/catalog/catalog.h"

#include <cctype>

#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/storage/connection.h"

namespace sqlserver {
namespace {

// One system table as text that ParseColumns can read. Columns are numbered from 1 in the order
// written, and those numbers go into syscolumns as colid, so inserting a column in the middle
// renumbers the ones after it. The separator must be a comma and one blank, with one blank between
// name and type.
struct SystemTableDef {
    const char* name;
    int id;
    const char* columns;  // "name type, name type, ..."
};

// The system tables of every database, with SQL Server's object ids.
const SystemTableDef kDatabaseTables[] = {
    {"sysobjects", 1,
     "name sysname, id int, xtype char(2), uid smallint, info smallint, status int, "
     "base_schema_ver int, "
     "replinfo int, parent_obj int, crdate datetime, ftcatid smallint, schema_ver int, "
     "stats_schema_ver int, "
     "type char(2), userstat smallint, sysstat smallint, indexdel smallint, refdate datetime, "
     "version int, "
     "deltrig int, instrig int, updtrig int, seltrig int, category int, cache smallint"},
    {"sysindexes", 2,
     "id int, status int, first binary(6), indid smallint, root binary(6), minlen smallint, keycnt "
     "smallint, "
     "groupid smallint, dpages int, reserved int, used int, rowcnt int, rowmodctr int, xmaxlen "
     "smallint, "
     "maxirow smallint, OrigFillFactor tinyint, StatVersion tinyint, FirstIAM binary(6), impid "
     "smallint, "
     "lockflags smallint, pgmodctr int, keys varbinary(816), name sysname, statblob image, maxlen "
     "int, rows int"},
    {"syscolumns", 3,
     "name sysname, id int, xtype tinyint, typestat tinyint, xusertype smallint, length smallint, "
     "xprec tinyint, "
     "xscale tinyint, colid smallint, xoffset smallint, bitpos tinyint, reserved tinyint, colstat "
     "smallint, "
     "cdefault int, domain int, number smallint, colorder smallint, autoval varbinary(255), offset "
     "smallint, "
     "status tinyint, type tinyint, usertype smallint, printfmt varchar(255), prec smallint, scale "
     "int, "
     "iscomputed int, isoutparam int, isnullable int"},
    {"systypes", 4,
     "name sysname, xtype tinyint, status tinyint, xusertype smallint, length smallint, xprec "
     "tinyint, "
     "xscale tinyint, tdefault int, domain int, uid smallint, reserved smallint, usertype "
     "smallint, "
     "variable bit, allownulls bit, type tinyint, printfmt varchar(255), prec smallint, scale "
     "tinyint"},
    {"syscomments", 6,
     "id int, number smallint, colid smallint, status smallint, ctext varbinary(8000), texttype "
     "smallint, "
     "language smallint, encrypted bit, compressed bit, text nvarchar(4000)"},
    {"sysusers", 10,
     "uid smallint, status smallint, name sysname, sid varbinary(85), roles varbinary(2048), "
     "createdate datetime, "
     "updatedate datetime, altuid smallint, password varbinary(256), gid smallint, environ "
     "varchar(255), "
     "hasdbaccess int, islogin int, isntname int, isntgroup int, isntuser int, issqluser int, "
     "isaliased int, "
     "issqlrole int, isapprole int"},
    {"sysindexkeys", 17, "id int, indid smallint, colid smallint, keyno smallint"},
    {"sysreferences", 18,
     "constid int, fkeyid int, rkeyid int, rkeyindid smallint, keycnt smallint, fkeydbid smallint, "
     "rkeydbid smallint, fkey1 smallint, fkey2 smallint, fkey3 smallint, fkey4 smallint, fkey5 "
     "smallint, fkey6 smallint, fkey7 smallint, fkey8 smallint, fkey9 smallint, fkey10 smallint, "
     "fkey11 smallint, fkey12 smallint, fkey13 smallint, fkey14 smallint, fkey15 smallint, fkey16 "
     "smallint, rkey1 smallint, rkey2 smallint, rkey3 smallint, rkey4 smallint, rkey5 smallint, "
     "rkey6 smallint, rkey7 smallint, rkey8 smallint, rkey9 smallint, rkey10 smallint, rkey11 "
     "smallint, rkey12 smallint, rkey13 smallint, rkey14 smallint, rkey15 smallint, rkey16 "
     "smallint"},
};

// These are added when CreateSystemTables is called for master. Their rows share sysobjects with
// the tables above, so their ids must not repeat any of those.
const SystemTableDef kMasterTables[] = {
    {"sysdatabases", 30,
     "name sysname, dbid smallint, sid varbinary(85), mode smallint, status int, status2 int, "
     "crdate datetime, "
     "reserved datetime, category int, cmptlevel tinyint, filename nvarchar(260), version "
     "smallint"},
    {"syslogins", 31,
     "sid varbinary(85), status smallint, createdate datetime, updatedate datetime, accdate "
     "datetime, "
     "totcpu int, totio int, spacelimit int, timelimit int, resultlimit int, name sysname, dbname "
     "sysname, "
     "password sysname, language sysname, denylogin int, hasaccess int, isntname int, isntgroup "
     "int, "
     "isntuser int, sysadmin int, securityadmin int, serveradmin int, setupadmin int, processadmin "
     "int, "
     "diskadmin int, dbcreator int, loginname sysname"},
    {"sysdevices", 32,
     "name sysname, numbers smallint, low int, high int, status smallint, size int, cntrltype "
     "smallint, "
     "phyname nvarchar(260)"},
    {"sysaltfiles", 33,
     "fileid smallint, groupid smallint, size int, maxsize int, growth int, status int, perf int, "
     "dbid smallint, name nvarchar(128), filename nvarchar(260)"},
};


// Types such as 'U ' are stored padded to two characters; Read trims them so that it can compare
// with "U".
std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// syscolumns.autoval of an identity column: its seed and increment, eight bytes each, low byte
// first; NULL for identity(1, 1) and for other columns.
Value AutoVal(const ColumnInfo& c) {
    // The NULL carries no numbers: ReadAutoVal then leaves seed and increment at whatever the
    // ColumnInfo started with.
    if (!c.identity || (c.seed == 1 && c.increment == 1)) return {};
    std::vector<unsigned char> bytes;
    // identity(10, 5) gives 0A and seven zero bytes, then 05 and seven zero bytes. The shift is
    // done on the unsigned value, so a negative number is written as its two's complement: -1
    // becomes eight bytes FF.
    for (long long v : {c.seed, c.increment})
        for (int i = 0; i < 8; ++i)
            bytes.push_back(
                static_cast<unsigned char>(static_cast<unsigned long long>(v) >> (8 * i)));
    return bytes;
}

// The inverse of AutoVal. The column's identity flag must be set before the call, and a value that
// is not a blob of exactly 16 bytes leaves the column unchanged.
void ReadAutoVal(const Value& v, ColumnInfo& c) {
    auto* bytes = std::get_if<std::vector<unsigned char>>(&v);
    if (!c.identity || !bytes || bytes->size() != 16) return;
    // The order must match the one in which AutoVal writes: seed in bytes 0 to 7, increment in
    // bytes 8 to 15.
    long long* fields[] = {&c.seed, &c.increment};
    for (int f = 0; f < 2; ++f) {
        unsigned long long u = 0;
        for (int i = 0; i < 8; ++i)
            u |= static_cast<unsigned long long>((*bytes)[static_cast<std::size_t>(8 * f + i)])
                 << (8 * i);
        *fields[f] = static_cast<long long>(u);
    }
}

// Identities counting up keep their last value where the storage's own numbering keeps it
// (which also follows the explicit values inserted above it); those counting down keep theirs
// in a table of the engine, by table id.
std::string IdentityTable(const TableInfo& t) {
    // SQLite makes sqlite_sequence by itself with the first AUTOINCREMENT table of a schema, while
    // ss$identity exists once ResetIdentity has run for an identity that counts down. SQL using
    // this name depends on that having happened.
    return QuoteName(t.schema) + "." +
           (t.IdentityCountsDown() ? "\"ss$identity\"" : "sqlite_sequence");
}

// Creates the table and then records it in sysobjects and syscolumns, so those two must already
// exist in the schema. That is why CreateSystemTables makes them separately.
void CreateTableWithRows(Connection& c, const std::string& schema, const SystemTableDef& def,
                         const std::string& now) {
    std::vector<ColumnInfo> cols = ParseColumns(def.columns);
    std::string sql = "CREATE TABLE " + QuoteName(schema) + "." + QuoteName(def.name) + " (";
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (i) sql += ", ";
        sql += QuoteName(cols[i].name) + " " + StorageDeclaration(cols[i]);
    }
    c.Exec(sql + ")");
    c.Exec("INSERT INTO " + QuoteName(schema) +
           ".sysobjects (name, id, xtype, uid, info, status, base_schema_ver, "
           "replinfo, parent_obj, crdate, ftcatid, schema_ver, stats_schema_ver, type, userstat, "
           "sysstat, indexdel, "
           "refdate, version, deltrig, instrig, updtrig, seltrig, category, cache) VALUES (" +
           QuoteText(def.name) + ", " + std::to_string(def.id) + ", 'S ', 1, 0, 0, 0, 0, 0, " +
           QuoteText(now) + ", 0, 0, 0, 'S ', 1, 113, 0, " + QuoteText(now) +
           ", 0, 0, 0, 0, 0, 2, 0)");
    InsertColumns(c, schema, def.id, cols);
}

}  // namespace

// "name sysname, id int" gives name as NVarChar of length 128 with colid 1, and id as Int with
// colid 2. Precision and scale are passed on as 0, and no nullability is read, since the text has
// no place for either. An empty definition gives no columns.
std::vector<ColumnInfo> ParseColumns(const char* definition) {
    std::vector<ColumnInfo> cols;
    std::string s = definition;
    std::size_t pos = 0;
    int colid = 1;
    while (pos < s.size()) {
        std::size_t comma = s.find(", ", pos);
        // The last item has no comma after it. Taking the end of the string instead puts pos past
        // the end, which stops the loop.
        if (comma == std::string::npos) comma = s.size();
        std::string item = s.substr(pos, comma - pos);
        pos = comma + 2;
        std::size_t space = item.find(' ');
        ColumnInfo c;
        c.name = item.substr(0, space);
        std::string type = item.substr(space + 1);
        int length = 0;
        bool lengthGiven = false;
        std::size_t paren = type.find('(');
        if (paren != std::string::npos) {
            // stoi stops at the closing parenthesis, so "char(2)" hands it "2)" and yields 2. The
            // type is cut back to "char" afterwards, because TypeFromName is given the bare name.
            length = std::stoi(type.substr(paren + 1));
            lengthGiven = true;
            type = type.substr(0, paren);
        }
        TypeKind kind = TypeKind::Int;
        if (type == "sysname") {
            kind = TypeKind::NVarChar;
            length = 128;
            lengthGiven = true;
        } else {
            TypeFromName(type, kind);
        }
        c.type = CompleteType(kind, length, 0, 0, lengthGiven, false);
        c.colid = colid++;
        cols.push_back(std::move(c));
    }
    return cols;
}

// Key under which the maps hold a name: lower case, without trailing blanks, so "Orders" and
// "ORDERS " both become "orders". Leading blanks count. The cast to unsigned char is needed
// because tolower is undefined for negative values.
std::string CatalogKey(std::string_view name) {
    std::string k(name);
    for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    while (!k.empty() && k.back() == ' ') k.pop_back();
    return k;
}

// Compares by the same rule as CatalogKey but without building two strings. The two must change
// together, or a column could be found by a spelling that fails for a table or an index.
bool SameCatalogName(std::string_view a, std::string_view b) {
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns the position in `columns`, counted from 0, and not the colid; -1 when there is no such
// column. Callers that store the result in the catalog must go through the column's colid, as
// InsertIndex does.
int TableInfo::FindColumn(std::string_view column) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (SameCatalogName(columns[i].name, column)) return static_cast<int>(i);
    return -1;
}

// The pointer leads into this table's own index list, so it is good for as long as the TableInfo
// is held and unchanged. Null means that no index is clustered.
const IndexInfo* TableInfo::ClusteredIndex() const {
    for (const auto& i : indexes)
        if (i.clustered) return &i;
    return nullptr;
}

const IndexInfo* TableInfo::FindIndex(std::string_view index) const {
    std::string key = CatalogKey(index);
    for (const auto& i : indexes)
        if (CatalogKey(i.name) == key) return &i;
    return nullptr;
}

std::string TableInfo::SqlName() const {
    return QuoteName(schema) + "." + QuoteName(name);
}

// Index IX_Date of table Orders is stored as orders$ix_date, so another table can have an IX_Date
// too. Both parts go through CatalogKey, which gives the same stored name however a statement
// spells them.
std::string TableInfo::IndexSqlName(std::string_view index) const {
    // Index names are the table's own; the storage keeps one name space per database.
    return QuoteName(schema) + "." + QuoteName(CatalogKey(name) + "$" + CatalogKey(index));
}

bool TableInfo::HasIdentity() const {
    for (const auto& c : columns)
        if (c.identity) return true;
    return false;
}

// Finds the column that can serve as SQLite's rowid: the single column of a clustered primary key
// or unique constraint, of an integer type and not nullable. A table with an identity is ruled out
// first, because StorageDeclaration already makes the identity its INTEGER PRIMARY KEY and SQLite
// allows one per table.
const ColumnInfo* TableInfo::RowidKey() const {
    if (HasIdentity()) return nullptr;
    for (const auto& ix : indexes) {
        // The first index to pass this test settles the answer: below it the function returns
        // either the column or null and looks at no further index.
        if (!ix.clustered || !(ix.primaryKey || ix.uniqueConstraint) || ix.columns.size() != 1)
            continue;
        int i = FindColumn(ix.columns.front());
        if (i < 0) return nullptr;
        const ColumnInfo& c = columns[static_cast<std::size_t>(i)];
        TypeKind k = c.type.kind;
        bool integer = k == TypeKind::TinyInt || k == TypeKind::SmallInt || k == TypeKind::Int;
        return integer && !c.nullable ? &c : nullptr;
    }
    return nullptr;
}

const ColumnInfo* TableInfo::IdentityColumn() const {
    for (const auto& c : columns)
        if (c.identity) return &c;
    return nullptr;
}

// False for a table without an identity too, so callers such as DropIdentity need not ask for one
// first.
bool TableInfo::IdentityCountsDown() const {
    const ColumnInfo* c = IdentityColumn();
    return c && c->increment < 0;
}

// True when SQLite's own numbering gives the values the identity should have. It steps by one and
// starts no lower than 1, so identity(100, 1) qualifies once ResetIdentity has stored 99, while
// identity(1, 2) and identity(0, 1) do not.
bool StorageNumbers(const ColumnInfo& c) {
    return c.increment == 1 && c.seed >= 1;
}

// Builds the expression last + increment * ordinal, where `ordinal` is SQL text counting the new
// rows from 1. After ResetIdentity for identity(10, 5) the last value is 5, so ordinal 1 gives 10
// and ordinal 2 gives 15. The table must have an identity column. With no counter row, as in a
// fresh identity(1, 1), the subselect is NULL and so is the sum.
std::string NextIdentitySql(const TableInfo& t, std::string_view ordinal) {
    std::string last =
        t.IdentityCountsDown()
            ? "(SELECT last FROM " + IdentityTable(t) + " WHERE id = " + std::to_string(t.id) + ")"
            : "(SELECT seq FROM " + IdentityTable(t) + " WHERE name = " + QuoteText(t.name) + ")";
    return last + " + " + std::to_string(t.IdentityColumn()->increment) + " * " +
           std::string(ordinal);
}

// Stores the value one step before the seed, so that the next one issued is the seed itself: 5 for
// identity(10, 5), 0 for identity(-1, -1). The table must have an identity column, and one that
// counts up needs sqlite_sequence to exist, which means its storage table is created first.
void ResetIdentity(Connection& c, const TableInfo& t) {
    const ColumnInfo& col = *t.IdentityColumn();
    std::string before = std::to_string(col.seed - col.increment);
    if (t.IdentityCountsDown()) {
        // Made on first need, once per schema; later tables that count down share it, each with a
        // row under its id.
        c.Exec("CREATE TABLE IF NOT EXISTS " + IdentityTable(t) +
               " (id INTEGER PRIMARY KEY, last INTEGER NOT NULL)");
        // The id is the primary key here, so one statement serves both a new table and a repeated
        // reset. sqlite_sequence has no unique key on its name, which is why the other branch
        // deletes before it inserts.
        c.Exec("INSERT OR REPLACE INTO " + IdentityTable(t) + " (id, last) VALUES (" +
               std::to_string(t.id) + ", " + before + ")");
        return;
    }
    c.Exec("DELETE FROM " + IdentityTable(t) + " WHERE name = " + QuoteText(t.name));
    // No row is the storage's "nothing issued" when the identity counts 1, 2, 3 ...
    if (col.seed != 1 || col.increment != 1)
        c.Exec("INSERT INTO " + IdentityTable(t) + " (name, seq) VALUES (" + QuoteText(t.name) +
               ", " + before + ")");
}

// Takes account of explicit values inserted below the counter. With last at -5 and a row of -20 in
// the table, min gives -20, and an increment of -1 then continues at -21. The counter is never
// raised, and on an empty table the inner min is NULL, so coalesce leaves it as it was.
void FollowLowestIdentity(Connection& c, const TableInfo& t) {
    if (!t.IdentityCountsDown()) return;
    std::string column = QuoteName(t.IdentityColumn()->name);
    c.Exec("UPDATE " + IdentityTable(t) + " SET last = min(last, coalesce((SELECT min(" + column +
           ") FROM " + t.SqlName() + "), last)) WHERE id = " + std::to_string(t.id));
}

// Nothing ties a row of ss$identity to its table, so it has to be removed here or it would remain
// under the old id.
void DropIdentity(Connection& c, const TableInfo& t) {
    // The storage forgets its own numbering with the table.
    if (t.IdentityCountsDown())
        c.Exec("DELETE FROM " + IdentityTable(t) + " WHERE id = " + std::to_string(t.id));
}

// Returns what follows the column's name in CREATE TABLE. The identity case comes first and
// ignores rowidKey. It must be declared INTEGER PRIMARY KEY, since SQLite accepts AUTOINCREMENT on
// nothing else, and that makes the column the rowid.
std::string StorageDeclaration(const ColumnInfo& c, bool rowidKey) {
    std::string d;
    TypeKind k = c.type.kind;
    if (c.identity) {
        // The storage numbers the rows in 64 bits; the column's type holds fewer.
        long long low = INT32_MIN, high = INT32_MAX;
        if (k == TypeKind::TinyInt)
            low = 0, high = 255;
        else if (k == TypeKind::SmallInt)
            low = INT16_MIN, high = INT16_MAX;
        else if (k == TypeKind::Numeric || k == TypeKind::Decimal) {
            // The range is that of the digits: precision 5 multiplies up to 100000, and the
            // decrement leaves high at 99999 and low at -99999. Precision is capped at 18 because
            // ten to the 19th no longer fits in a signed 64-bit number.
            high = 1;
            for (int i = 0; i < std::min(c.type.precision, 18); ++i) high *= 10;
            low = -(--high);
        }
        // The check is named so that its failure can be told from others: SQLite puts the
        // constraint's name in the error message.
        return "INTEGER PRIMARY KEY AUTOINCREMENT CONSTRAINT " + std::string(IdentityRangeCheck) +
               " CHECK (" + QuoteName(c.name) + " BETWEEN " + std::to_string(low) + " AND " +
               std::to_string(high) + ")";
    }
    // A NULL given to this column would become a new rowid: the statements check for it.
    if (rowidKey) return "INTEGER NOT NULL PRIMARY KEY";
    // These are storage classes, not the SQL Server types, whose exact kind, length and precision
    // live in syscolumns. SS is not among SQLite's built-in collations, so a connection must have
    // it registered before it compares such columns. Dates are kept as text without it.
    if (IsInteger(k))
        d = "INTEGER";
    else if (IsNumber(k))
        d = "REAL";
    else if (IsText(k))
        d = "TEXT COLLATE SS";
    else if (IsDate(k))
        d = "TEXT";
    else
        d = "BLOB";
    if (!c.nullable) d += " NOT NULL";
    return d;
}

// An `only` of 0 makes Read take in the whole catalog. Tables held by shared pointer elsewhere
// stay as they were, but pointers returned by FindObject are invalid after the clear.
void DatabaseCatalog::Load(Connection& c) {
    tables_.clear();
    objects_.clear();
    namesById_.clear();
    Read(c, 0);
}

// Copies the maps and the version but not the database name or schema. The TableInfo objects
// themselves are then shared by both catalogs, so a change to one must be made in a copy that
// replaces it, as ReloadObject and ReadForeignKeys do.
void DatabaseCatalog::CopyContents(const DatabaseCatalog& other) {
    if (&other == this) return;
    version_ = other.version_;
    tables_ = other.tables_;
    objects_ = other.objects_;
    namesById_ = other.namesById_;
}

// Brings one object up to date after its rows were inserted, changed or deleted. The old entry
// goes first, with its children and its traces in other tables, and is read again if sysobjects
// still has the name. The rows must therefore be written before the call.
void DatabaseCatalog::ReloadObject(Connection& c, std::string_view name) {
    std::string key = CatalogKey(name);
    auto old = objects_.find(key);
    if (old != objects_.end()) {
        // Taken by value, because the loop below erases the entry that `old` points to.
        int id = old->second.id;
        // The references it made leave the tables it referred to.
        if (auto t = tables_.find(key); t != tables_.end())
            for (const auto& fk : t->second->foreignKeys) {
                auto parent = tables_.find(CatalogKey(fk.refTable));
                // A table that refers to itself needs no clearing, since it is about to be removed
                // from the map as a whole. For another table the change is made in a copy, so that
                // holders of the present one do not see it change under them.
                if (parent == tables_.end() || parent->second == t->second) continue;
                auto copy = std::make_shared<TableInfo>(*parent->second);
                std::erase_if(copy->referencedBy,
                              [&](const ForeignKeyInfo& r) { return r.id == fk.id; });
                parent->second = copy;
            }
        tables_.erase(key);
        // Constraints are objects whose parent is the table, and they go with it. The id has to
        // leave namesById_ before the entry that holds it is erased; erase returns the next
        // position, so the iterator is advanced in the other branch alone.
        for (auto it = objects_.begin(); it != objects_.end();) {
            if (it->second.id == id || it->second.parent == id) {
                namesById_.erase(it->second.id);
                it = objects_.erase(it);
            } else {
                ++it;
            }
        }
    }
    Statement& st =
        c.Prepare("SELECT id FROM " + QuoteName(schema_) + ".sysobjects WHERE name = ?1");
    st.Bind(1, std::string(name));
    int id = st.Step() ? static_cast<int>(IntegerOf(st.ColumnValue(0))) : 0;
    // The query was stepped once and may have more to give. Resetting it ends the read before Read
    // starts its own queries.
    st.Reset();
    // A dropped object has no row, so id is 0 and it simply stays out of the maps. Passing that 0
    // on would read the whole catalog instead.
    if (id) Read(c, id);
}

// Foreign keys, known to both their tables: `fresh` are the tables being read, `all` every
// table of the database by id.
void DatabaseCatalog::ReadForeignKeys(
    Connection& c, int only, const std::unordered_map<int, std::shared_ptr<TableInfo>>& fresh,
    std::unordered_map<int, std::shared_ptr<TableInfo>>& all) {
    // The columns of both tables and the names of the constraints must be loaded before this runs,
    // because colids are turned into names here. With `only` set, the query takes the keys that
    // have that table at either end.
    std::string s = QuoteName(schema_) + ".";
    // Foreign keys, known to both their tables.
    std::string keys;
    // The pairs are selected alternately, fkey1, rkey1, fkey2, rkey2 and so on, after four fixed
    // columns. Pair k, counted from 0, is thus found at 4 + 2k and 5 + 2k; the second pair is at 6
    // and 7.
    for (int i = 1; i <= 16; ++i)
        keys += ", fkey" + std::to_string(i) + ", rkey" + std::to_string(i);
    Statement& st = c.Prepare("SELECT constid, fkeyid, rkeyid, keycnt" + keys + " FROM " + s +
                              "sysreferences" + (only ? " WHERE fkeyid = ?1 OR rkeyid = ?1" : ""));
    if (only) st.Bind(1, std::int64_t{only});
    while (st.Step()) {
        int constid = static_cast<int>(IntegerOf(st.ColumnValue(0)));
        auto child = all.find(static_cast<int>(IntegerOf(st.ColumnValue(1))));
        auto parent = all.find(static_cast<int>(IntegerOf(st.ColumnValue(2))));
        auto name = namesById_.find(constid);
        // A key is left out unless both tables and the constraint's own object are known.
        if (child == all.end() || parent == all.end() || name == namesById_.end()) continue;
        ForeignKeyInfo fk;
        fk.name = objects_[name->second].name;
        fk.id = constid;
        fk.table = child->second->name;
        fk.refTable = parent->second->name;
        int count = static_cast<int>(IntegerOf(st.ColumnValue(3)));
        auto columnName = [](const TableInfo& t, std::int64_t colid) {
            for (const auto& col : t.columns)
                if (col.colid == colid) return col.name;
            return std::string();
        };
        // keycnt says how many of the sixteen pairs are in use; the second limit keeps the reads
        // within the columns selected.
        for (int k = 0; k < count && k < 16; ++k) {
            fk.columns.push_back(columnName(*child->second, IntegerOf(st.ColumnValue(4 + 2 * k))));
            fk.refColumns.push_back(
                columnName(*parent->second, IntegerOf(st.ColumnValue(5 + 2 * k))));
        }
        // When just the parent is being read, the child keeps the list from its own reading, and
        // pushing here would enter the key twice.
        if (fresh.count(child->first)) child->second->foreignKeys.push_back(fk);
        if (fresh.count(parent->first)) {
            parent->second->referencedBy.push_back(fk);
        } else {
            // A table not read again learns of the reference in a copy of its own.
            auto copy = std::make_shared<TableInfo>(*parent->second);
            // The table may list this key already, so an entry with the same id is taken out
            // before the new one goes in.
            std::erase_if(copy->referencedBy,
                          [&](const ForeignKeyInfo& r) { return r.id == fk.id; });
            copy->referencedBy.push_back(fk);
            // Both maps must take the copy. tables_ is what lookups see, and `all` is what the
            // next row finds: if it kept the old pointer, a second key to the same table would
            // start from the list without the first and lose it.
            tables_[CatalogKey(copy->name)] = copy;
            all[copy->id] = copy;
        }
    }
}

// Reads all objects when `only` is 0, otherwise one object and its children. The order of the
// steps matters: objects create the tables that the rest is attached to, default texts come before
// the columns that use them, and columns and indexes come before the checks, foreign keys and
// index keys that refer to them by number.
void DatabaseCatalog::Read(Connection& c, int only) {
    std::string s = QuoteName(schema_) + ".";
    // Every query reads either the whole catalog or what belongs to one object.
    auto bindOnly = [&](Statement& st) {
        // The queries contain ?1 just when `only` is set, so without it there is nothing to bind.
        if (only) st.Bind(1, std::int64_t{only});
    };
    std::unordered_map<int, std::shared_ptr<TableInfo>> fresh;
    {
        Statement& st = c.Prepare("SELECT name, id, type, parent_obj FROM " + s + "sysobjects" +
                                  (only ? " WHERE id = ?1 OR parent_obj = ?1" : ""));
        bindOnly(st);
        while (st.Step()) {
            ObjectInfo o;
            o.name = TextOf(st.ColumnValue(0));
            o.id = static_cast<int>(IntegerOf(st.ColumnValue(1)));
            o.type = TrimRight(TextOf(st.ColumnValue(2)));
            o.parent = static_cast<int>(IntegerOf(st.ColumnValue(3)));
            // User tables, views and system tables get a TableInfo. Constraints and other objects
            // are known by their ObjectInfo alone.
            if (o.type == "U" || o.type == "V" || o.type == "S") {
                auto t = std::make_shared<TableInfo>();
                t->database = name_;
                t->schema = schema_;
                t->name = o.name;
                t->id = o.id;
                t->type = o.type;
                tables_[CatalogKey(o.name)] = t;
                fresh[o.id] = t;
            }
            // An id leads to a key, and the key to the object and the table, so the maps have to
            // be filled and emptied together.
            namesById_[o.id] = CatalogKey(o.name);
            objects_[CatalogKey(o.name)] = o;
        }
    }
    // Columns, indexes and checks go to the tables just read; references may reach others.
    const std::unordered_map<int, std::shared_ptr<TableInfo>>& byId = fresh;
    std::unordered_map<int, std::shared_ptr<TableInfo>> all;
    // Built after the new tables have entered tables_, so it holds both them and the ones left
    // from earlier reads. Foreign keys need the latter when one object is reloaded.
    for (auto& [k, t] : tables_) all[t->id] = t;
    std::unordered_map<int, std::string> defaults;
    {
        // A long default is spread over several rows of syscomments. The order by colid lets the
        // loop below join the pieces by appending.
        Statement& st = c.Prepare("SELECT c.id, c.text FROM " + s + "syscomments c JOIN " + s +
                                  "sysobjects o ON o.id = c.id WHERE o.type IN ('D ', 'D')" +
                                  (only ? " AND (o.id = ?1 OR o.parent_obj = ?1)" : "") +
                                  " ORDER BY c.id, c.colid");
        bindOnly(st);
        while (st.Step())
            defaults[static_cast<int>(IntegerOf(st.ColumnValue(0)))] += TextOf(st.ColumnValue(1));
    }
    {
        Statement& st = c.Prepare(
            "SELECT id, name, colid, xtype, length, xprec, xscale, isnullable, status, cdefault, "
            "usertype, autoval FROM " +
            s + "syscolumns" + (only ? " WHERE id = ?1" : "") + " ORDER BY id, colid");
        bindOnly(st);
        while (st.Step()) {
            auto it = byId.find(static_cast<int>(IntegerOf(st.ColumnValue(0))));
            if (it == byId.end()) continue;
            ColumnInfo col;
            col.name = TextOf(st.ColumnValue(1));
            col.colid = static_cast<int>(IntegerOf(st.ColumnValue(2)));
            TypeKind kind = KindFromXType(static_cast<int>(IntegerOf(st.ColumnValue(3))));
            col.type = MakeType(kind, static_cast<int>(IntegerOf(st.ColumnValue(4))),
                                static_cast<int>(IntegerOf(st.ColumnValue(5))),
                                static_cast<int>(IntegerOf(st.ColumnValue(6))));
            col.nullable = IntegerOf(st.ColumnValue(7)) != 0;
            col.identity = (IntegerOf(st.ColumnValue(8)) & 0x80) != 0;
            // ReadAutoVal tests the identity flag, so it has to come after the line that sets it.
            ReadAutoVal(st.ColumnValue(11), col);
            col.defaultId = static_cast<int>(IntegerOf(st.ColumnValue(9)));
            // Numbers below 100 are not kept, as InsertColumns works them out from the kind again
            // when userType is 0.
            if (IntegerOf(st.ColumnValue(10)) >= 100)
                col.userType = static_cast<int>(IntegerOf(st.ColumnValue(10)));
            if (col.defaultId) {
                auto d = defaults.find(col.defaultId);
                if (d != defaults.end()) col.defaultText = d->second;
            }
            it->second->columns.push_back(std::move(col));
        }
    }
    {
        // In SQL Server's numbering indid 0 is the table without a clustered index and 255 its
        // text and image data. Neither is an index that statements could name.
        Statement& st = c.Prepare("SELECT id, indid, name, status FROM " + s +
                                  "sysindexes WHERE indid > 0 AND indid < 255" +
                                  (only ? " AND id = ?1" : "") + " ORDER BY id, indid");
        bindOnly(st);
        while (st.Step()) {
            auto it = byId.find(static_cast<int>(IntegerOf(st.ColumnValue(0))));
            if (it == byId.end()) continue;
            IndexInfo ix;
            ix.indid = static_cast<int>(IntegerOf(st.ColumnValue(1)));
            ix.name = TextOf(st.ColumnValue(2));
            std::int64_t status = IntegerOf(st.ColumnValue(3));
            // The bits are those InsertIndex writes; the two places must agree.
            ix.unique = (status & 2) != 0;
            ix.clustered = (status & 16) != 0;
            ix.primaryKey = (status & 2048) != 0;
            ix.uniqueConstraint = (status & 4096) != 0;
            it->second->indexes.push_back(std::move(ix));
        }
    }
    {
        // Check constraints: the condition's text, and for a column constraint its column.
        Statement& st = c.Prepare(
            "SELECT o.parent_obj, o.name, o.info, c.text FROM " + s + "sysobjects o JOIN " + s +
            "syscomments c ON c.id = o.id WHERE o.type IN ('C ', 'C')" +
            (only ? " AND o.parent_obj = ?1" : "") + " ORDER BY o.id, c.colid");
        bindOnly(st);
        while (st.Step()) {
            auto it = byId.find(static_cast<int>(IntegerOf(st.ColumnValue(0))));
            if (it == byId.end()) continue;
            std::string name = TextOf(st.ColumnValue(1));
            auto& checks = it->second->checks;
            // Rows of one constraint arrive together, ordered by colid, so a row with the name of
            // the last check continues its text. Comparing with the last entry is enough because
            // of that order.
            if (!checks.empty() && checks.back().name == name) {
                checks.back().text += TextOf(st.ColumnValue(3));
                continue;
            }
            CheckInfo ck;
            ck.name = name;
            ck.text = TextOf(st.ColumnValue(3));
            int colid = static_cast<int>(IntegerOf(st.ColumnValue(2)));
            // A colid of 0 in info marks a condition on the whole table, and `column` then stays
            // unset.
            for (const auto& col : it->second->columns)
                if (colid && col.colid == colid) ck.column = col.name;
            checks.push_back(std::move(ck));
        }
    }
    // Index keys can still be attached through byId after this, because ReadForeignKeys puts
    // copies in place of tables outside `fresh` and never of those in it.
    ReadForeignKeys(c, only, fresh, all);
    {
        // The order by keyno fills each index's columns in key order. This is also the point from
        // which RowidKey can give an answer, as it looks at those columns.
        Statement& st = c.Prepare("SELECT id, indid, colid FROM " + s + "sysindexkeys" +
                                  (only ? " WHERE id = ?1" : "") + " ORDER BY id, indid, keyno");
        bindOnly(st);
        while (st.Step()) {
            auto it = byId.find(static_cast<int>(IntegerOf(st.ColumnValue(0))));
            if (it == byId.end()) continue;
            int indid = static_cast<int>(IntegerOf(st.ColumnValue(1)));
            int colid = static_cast<int>(IntegerOf(st.ColumnValue(2)));
            for (auto& ix : it->second->indexes) {
                if (ix.indid != indid) continue;
                for (const auto& col : it->second->columns)
                    if (col.colid == colid) ix.columns.push_back(col.name);
            }
        }
    }
}

// Null when there is no such table. The caller shares ownership, so the result stays valid and
// unchanged when the catalog is reloaded, but it then shows the older state.
std::shared_ptr<const TableInfo> DatabaseCatalog::FindTable(std::string_view name) const {
    auto it = tables_.find(CatalogKey(name));
    return it == tables_.end() ? nullptr : it->second;
}

// Unlike FindTable this returns a pointer into the map, which is good until the object is reloaded
// or the catalog is loaded or copied over. It should not be kept across such a call.
const ObjectInfo* DatabaseCatalog::FindObject(std::string_view name) const {
    auto it = objects_.find(CatalogKey(name));
    return it == objects_.end() ? nullptr : &it->second;
}

// Goes by way of the name, so it finds an object exactly when both maps know it.
const ObjectInfo* DatabaseCatalog::FindObjectById(int id) const {
    auto it = namesById_.find(id);
    return it == namesById_.end() ? nullptr : FindObject(it->second);
}

std::shared_ptr<const TableInfo> DatabaseCatalog::FindTableById(int id) const {
    auto it = namesById_.find(id);
    return it == namesById_.end() ? nullptr : FindTable(it->second);
}

std::string CurrentDateTimeText() {
    return StoreDateTime(Now());
}

// sysobjects and syscolumns are created by hand, since describing any table means writing to both.
// The loop then creates the others and records them all. The CREATE statements have no IF NOT
// EXISTS, so the schema must not have these tables yet.
void CreateSystemTables(Connection& c, const std::string& schema, bool master) {
    std::string now = CurrentDateTimeText();
    // sysobjects first: it records itself and the others.
    {
        // Position 0 must be sysobjects: the name in the SQL below is fixed, while the columns
        // come from the array.
        std::vector<ColumnInfo> cols = ParseColumns(kDatabaseTables[0].columns);
        std::string sql = "CREATE TABLE " + QuoteName(schema) + ".sysobjects (";
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i) sql += ", ";
            sql += QuoteName(cols[i].name) + " " + StorageDeclaration(cols[i]);
        }
        c.Exec(sql + ")");
        // In SQLite the schema goes before the index name, and the table after ON is named without
        // one.
        c.Exec("CREATE INDEX " + QuoteName(schema) + ".\"sysobjects$name\" ON sysobjects(name)");
        c.Exec("CREATE INDEX " + QuoteName(schema) + ".\"sysobjects$id\" ON sysobjects(id)");
    }
    {
        // Likewise position 2 must be syscolumns, so the entries before it cannot be rearranged
        // freely.
        std::vector<ColumnInfo> cols = ParseColumns(kDatabaseTables[2].columns);
        std::string sql = "CREATE TABLE " + QuoteName(schema) + ".syscolumns (";
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i) sql += ", ";
            sql += QuoteName(cols[i].name) + " " + StorageDeclaration(cols[i]);
        }
        c.Exec(sql + ")");
        c.Exec("CREATE INDEX " + QuoteName(schema) + ".\"syscolumns$id\" ON syscolumns(id, colid)");
    }
    for (const auto& def : kDatabaseTables) {
        std::string name = def.name;
        // These two exist already and need just their rows; CreateTableWithRows would try to
        // create them a second time.
        if (name == "sysobjects" || name == "syscolumns") {
            std::string now2 = now;
            c.Exec("INSERT INTO " + QuoteName(schema) +
                   ".sysobjects (name, id, xtype, uid, info, status, base_schema_ver, "
                   "replinfo, parent_obj, crdate, ftcatid, schema_ver, stats_schema_ver, type, "
                   "userstat, sysstat, "
                   "indexdel, refdate, version, deltrig, instrig, updtrig, seltrig, category, "
                   "cache) VALUES (" +
                   QuoteText(def.name) + ", " + std::to_string(def.id) +
                   ", 'S ', 1, 0, 0, 0, 0, 0, " + QuoteText(now2) + ", 0, 0, 0, 'S ', 1, 113, 0, " +
                   QuoteText(now2) + ", 0, 0, 0, 0, 0, 2, 0)");
            InsertColumns(c, schema, def.id, ParseColumns(def.columns));
            continue;
        }
        CreateTableWithRows(c, schema, def, now);
    }
    if (master)
        for (const auto& def : kMasterTables) CreateTableWithRows(c, schema, def, now);
    // The catalog reads one object's rows by these.
    static const char* const indexes[] = {"\"sysobjects$parent\" ON sysobjects(parent_obj)",
                                          "\"syscomments$id\" ON syscomments(id, colid)",
                                          "\"sysindexes$id\" ON sysindexes(id)",
                                          "\"sysindexkeys$id\" ON sysindexkeys(id)",
                                          "\"sysreferences$f\" ON sysreferences(fkeyid)",
                                          "\"sysreferences$r\" ON sysreferences(rkeyid)"};
    // Run after the loop because the indexed tables have to exist. The indexes on sysobjects and
    // syscolumns were made with those tables.
    for (const char* ix : indexes) c.Exec("CREATE INDEX " + QuoteName(schema) + "." + ix);
    // The built-in types.
    static const char* const typeNames[] = {
        "bit",        "tinyint", "smallint", "int",           "numeric", "decimal",   "money",
        "smallmoney", "real",    "float",    "char",          "varchar", "nchar",     "nvarchar",
        "text",       "ntext",   "datetime", "smalldatetime", "binary",  "varbinary", "image"};
    for (const char* tn : typeNames) {
        TypeKind k;
        TypeFromName(tn, k);
        // Text and binary types are asked for at length 8000 and the rest without a length;
        // CompleteType decides what each kind records.
        SqlType t = CompleteType(k, IsText(k) || IsBinary(k) ? 8000 : 0, 0, 0,
                                 IsText(k) || IsBinary(k), false);
        // numeric and decimal are listed with the largest precision and scale, 38, not with the
        // ones a declaration gets by default.
        if (k == TypeKind::Numeric || k == TypeKind::Decimal)
            t = CompleteType(k, 0, 38, 38, false, true);
        bool variable =
            k == TypeKind::VarChar || k == TypeKind::NVarChar || k == TypeKind::VarBinary;
        c.Exec("INSERT INTO " + QuoteName(schema) +
               ".systypes (name, xtype, status, xusertype, length, xprec, xscale, "
               "tdefault, domain, uid, reserved, usertype, variable, allownulls, type, printfmt, "
               "prec, scale) VALUES (" +
               QuoteText(tn) + ", " + std::to_string(XType(k)) + ", 0, " +
               std::to_string(XType(k)) + ", " + std::to_string(t.length) + ", " +
               std::to_string(t.precision) + ", " + std::to_string(t.scale) + ", 0, 0, 4, 0, " +
               std::to_string(UserType(k)) + ", " + (variable ? "1" : "0") + ", 1, " +
               std::to_string(OldType(k, false)) + ", NULL, " + std::to_string(t.precision) + ", " +
               std::to_string(t.scale) + ")");
    }
    // sysname has no TypeKind of its own, so its row is written out. It carries the xtype of
    // nvarchar, 231, with its own xusertype 256, a length of 256 bytes and a precision of 128
    // characters, which matches what ParseColumns makes of the name.
    c.Exec("INSERT INTO " + QuoteName(schema) +
           ".systypes (name, xtype, status, xusertype, length, xprec, xscale, "
           "tdefault, domain, uid, reserved, usertype, variable, allownulls, type, printfmt, prec, "
           "scale) VALUES "
           "('sysname', 231, 0, 256, 256, 0, 0, 0, 0, 4, 0, 18, 1, 0, 39, NULL, 128, 0)");
    // public is entered as a role, with no login. dbo and guest are entered as SQL users, and of
    // the three dbo alone has hasdbaccess set.
    for (auto [uid, name] : {std::pair{0, "public"}, std::pair{1, "dbo"}, std::pair{2, "guest"}}) {
        c.Exec("INSERT INTO " + QuoteName(schema) +
               ".sysusers (uid, status, name, createdate, updatedate, altuid, gid, "
               "hasdbaccess, islogin, isntname, isntgroup, isntuser, issqluser, isaliased, "
               "issqlrole, isapprole) VALUES (" +
               std::to_string(uid) + ", " + (uid == 0 ? "0" : "2") + ", " + QuoteText(name) + ", " +
               QuoteText(now) + ", " + QuoteText(now) + ", 0, 0, " + (uid == 1 ? "1" : "0") + ", " +
               (uid == 0 ? "0" : "1") + ", 0, 0, 0, " + (uid == 0 ? "0" : "1") + ", 0, " +
               (uid == 0 ? "1" : "0") + ", 0)");
    }
}

// With just system tables present the highest id is far below 100000000, so the first user object
// gets 117575457 and the next 117575473. Nothing is reserved: the object must be inserted before
// the function is called again, or the same id comes back.
int NextObjectId(Connection& c, const std::string& schema) {
    Statement& st = c.Prepare("SELECT max(id) FROM " + QuoteName(schema) + ".sysobjects");
    std::int64_t id = 0;
    if (st.Step()) id = IntegerOf(st.ColumnValue(0));
    st.Reset();
    // User objects get large ids, as the server's do; a step keeps them apart.
    return static_cast<int>(id < 100000000 ? 117575457 : id + 16);
}

// Writes the sysobjects row and nothing else; columns, texts and the storage table are separate
// steps, and the catalog in memory learns of the object through ReloadObject. The caller chooses
// the id, usually by NextObjectId.
void InsertObject(Connection& c, const std::string& schema, const ObjectInfo& o, int sysstat) {
    std::string now = CurrentDateTimeText();
    // The type columns are char(2), so "U" is stored as "U " while a type of two letters is left
    // alone. The same value goes into both xtype and type.
    std::string type = o.type.size() == 1 ? o.type + " " : o.type;
    Statement& st = c.Prepare("INSERT INTO " + QuoteName(schema) +
                              ".sysobjects (name, id, xtype, uid, info, status, base_schema_ver, "
                              "replinfo, parent_obj, crdate, ftcatid, "
                              "schema_ver, stats_schema_ver, type, userstat, sysstat, indexdel, "
                              "refdate, version, deltrig, instrig, "
                              "updtrig, seltrig, category, cache) VALUES (?1, ?2, ?3, 1, 0, 0, 0, "
                              "0, ?4, ?5, 0, 0, 0, ?3, ?6, ?7, 0, ?5, "
                              "0, 0, 0, 0, 0, 0, 0)");
    st.Bind(1, o.name);
    st.Bind(2, std::int64_t{o.id});
    st.Bind(3, type);
    st.Bind(4, std::int64_t{o.parent});
    st.Bind(5, now);
    st.Bind(6, std::int64_t{o.type == "U" ? 1 : 0});
    st.Bind(7, std::int64_t{sysstat});
    st.Step();
}

void InsertColumns(Connection& c, const std::string& schema, int id,
                   const std::vector<ColumnInfo>& cols) {
    // One statement is run again for each column. All sixteen parameters are bound every time, so
    // nothing carries over from the column before. Parameter 16 stands early in the list, in the
    // place of xusertype.
    Statement& st = c.Prepare("INSERT INTO " + QuoteName(schema) +
                              ".syscolumns (name, id, xtype, typestat, xusertype, length, xprec, "
                              "xscale, colid, xoffset, bitpos, "
                              "reserved, colstat, cdefault, domain, number, colorder, offset, "
                              "status, type, usertype, prec, scale, "
                              "iscomputed, isoutparam, isnullable, autoval) VALUES (?1, ?2, ?3, 0, "
                              "?16, ?4, ?5, ?6, ?7, 0, 0, 0, 0, ?8, 0, 0, "
                              "0, 0, ?9, ?10, ?11, ?12, ?13, 0, 0, ?14, ?15)");
    for (const auto& col : cols) {
        st.Reset();
        SqlType t = col.type;
        bool exact = t.kind == TypeKind::Numeric || t.kind == TypeKind::Decimal;
        st.Bind(1, col.name);
        st.Bind(2, std::int64_t{id});
        st.Bind(3, std::int64_t{XType(t.kind)});
        st.Bind(4, std::int64_t{t.length});
        st.Bind(5, std::int64_t{t.precision});
        st.Bind(6, std::int64_t{t.scale});
        st.Bind(7, std::int64_t{col.colid});
        st.Bind(8, std::int64_t{col.defaultId});
        // A nullable column has 8 and an identity 0x80. Read takes the identity from here, but
        // nullability from isnullable, so the two records of it must agree.
        st.Bind(9, std::int64_t{(col.nullable ? 8 : 0) | (col.identity ? 0x80 : 0)});
        st.Bind(10, std::int64_t{OldType(t.kind, col.nullable)});
        st.Bind(11, std::int64_t{col.userType ? col.userType : UserType(t.kind)});
        // For text and binary types prec repeats the length, as they have no precision.
        if (IsText(t.kind) || IsBinary(t.kind))
            st.Bind(12, std::int64_t{t.length});
        else
            st.Bind(12, std::int64_t{t.precision});
        // scale is NULL except for numeric and decimal. xscale holds the number in all cases, and
        // that is the one Read uses.
        st.Bind(13, exact ? Value{std::int64_t{t.scale}} : Value{});
        st.Bind(14, std::int64_t{col.nullable ? 1 : 0});
        st.Bind(15, AutoVal(col));
        // A column of a user type names that type's own entry of systypes, as sp_addtype
        // numbers it, so the usual join on xusertype finds the type's name.
        st.Bind(16, std::int64_t{col.userType ? UserTypeXType(col.userType) : XType(t.kind)});
        st.Step();
    }
}

void InsertIndex(Connection& c, const std::string& schema, int id, const IndexInfo& ix,
                 const TableInfo& table) {
    // A clustered primary key with its unique flag set has status 2 + 16 + 2048 = 2066. Read takes
    // the same bits apart again.
    int status = (ix.unique ? 2 : 0) | (ix.clustered ? 16 : 0) | (ix.primaryKey ? 2048 : 0) |
                 (ix.uniqueConstraint ? 4096 : 0);
    Statement& st = c.Prepare(
        "INSERT INTO " + QuoteName(schema) +
        ".sysindexes (id, status, indid, minlen, keycnt, groupid, dpages, reserved, used, rowcnt, "
        "rowmodctr, xmaxlen, maxirow, OrigFillFactor, StatVersion, impid, lockflags, pgmodctr, "
        "name, maxlen, rows) VALUES (?1, ?2, ?3, 0, ?4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?5, "
        "8000, 0)");
    st.Bind(1, std::int64_t{id});
    st.Bind(2, std::int64_t{status});
    st.Bind(3, std::int64_t{ix.indid});
    st.Bind(4, std::int64_t{static_cast<std::int64_t>(ix.columns.size())});
    st.Bind(5, ix.name);
    st.Step();
    Statement& keys = c.Prepare("INSERT INTO " + QuoteName(schema) +
                                ".sysindexkeys (id, indid, colid, keyno) VALUES (?1, ?2, ?3, ?4)");
    int keyno = 1;
    // keyno counts from 1 in the order of ix.columns. That order is the key's order, and Read
    // restores it by sorting on keyno.
    for (const auto& col : ix.columns) {
        keys.Reset();
        int at = table.FindColumn(col);
        keys.Bind(1, std::int64_t{id});
        keys.Bind(2, std::int64_t{ix.indid});
        // Index columns are known by name here but stored by colid, which is why the table is
        // passed in. A name the table does not have is recorded as 0.
        keys.Bind(3, std::int64_t{at >= 0 ? table.columns[static_cast<std::size_t>(at)].colid : 0});
        keys.Bind(4, std::int64_t{keyno++});
        keys.Step();
    }
}

// Joins the pieces InsertComment wrote, in colid order. It reads the storage and not the catalog
// in memory, so it also sees text that has not been loaded yet. Without any rows the result is an
// empty string.
std::string ObjectText(Connection& c, const std::string& schema, int id) {
    Statement& st = c.Prepare("SELECT text FROM " + QuoteName(schema) +
                              ".syscomments WHERE id = ?1 AND number = 0 ORDER BY colid");
    StatementReset reset{st};
    st.Bind(1, std::int64_t{id});
    std::string text;
    while (st.Step()) text += TextOf(st.ColumnValue(0));
    return text;
}

void InsertComment(Connection& c, const std::string& schema, int id, const std::string& text) {
    // Long texts go in pieces of 4000 characters, as the server keeps them.
    Statement& st = c.Prepare(
        "INSERT INTO " + QuoteName(schema) +
        ".syscomments (id, number, colid, status, texttype, language, encrypted, compressed, "
        "text) VALUES (?1, 0, ?2, 0, 2, 0, 0, 0, ?3)");
    std::size_t pos = 0;
    int colid = 1;
    // The body runs at least once, so an empty text still gets a row, with colid 1. The size is
    // counted in bytes: 9000 bytes of ASCII become pieces of 4000, 4000 and 1000 with colids 1, 2
    // and 3.
    do {
        std::size_t len = std::min<std::size_t>(4000, text.size() - pos);
        // Keeps a UTF-8 character in one piece. If a character takes bytes 3999 and 4000, the byte
        // after the cut is a continuation byte, so the piece shrinks to 3999 bytes and the
        // character opens the next one. The last piece ends with the text and needs no such check.
        while (pos + len < text.size() && len > 0 &&
               (static_cast<unsigned char>(text[pos + len]) & 0xC0) == 0x80)
            --len;
        st.Reset();
        st.Bind(1, std::int64_t{id});
        st.Bind(2, std::int64_t{colid++});
        st.Bind(3, text.substr(pos, len));
        st.Step();
        pos += len;
    } while (pos < text.size());
}

// Removes the catalog rows of an object and of the objects whose parent it is. The storage table
// itself, its identity counter and the catalog in memory are left to the caller.
void DeleteObjectRows(Connection& c, const std::string& schema, int id) {
    std::string s = QuoteName(schema) + ".";
    std::string ids = std::to_string(id);
    // Must come before the deletion from sysobjects: the subselect finds the constraints through
    // their parent_obj, and once those rows are gone their texts could no longer be found.
    c.Exec("DELETE FROM " + s + "syscomments WHERE id IN (SELECT id FROM " + s +
           "sysobjects WHERE parent_obj = " + ids + ") OR id = " + ids);
    c.Exec("DELETE FROM " + s + "sysobjects WHERE parent_obj = " + ids + " OR id = " + ids);
    c.Exec("DELETE FROM " + s + "syscolumns WHERE id = " + ids);
    c.Exec("DELETE FROM " + s + "sysindexes WHERE id = " + ids);
    c.Exec("DELETE FROM " + s + "sysindexkeys WHERE id = " + ids);
    // The id may be that of a constraint or of the table that has the foreign keys, so both
    // columns are tested. Rows in which the object is just the table referred to are kept.
    c.Exec("DELETE FROM " + s + "sysreferences WHERE constid = " + ids + " OR fkeyid = " + ids);
}

// Removes the description of one index. Dropping the storage's index, and the sysobjects row if a
// constraint owns it, are separate steps.
void DeleteIndexRows(Connection& c, const std::string& schema, int id, int indid) {
    std::string s = QuoteName(schema) + ".";
    std::string where =
        " WHERE id = " + std::to_string(id) + " AND indid = " + std::to_string(indid);
    c.Exec("DELETE FROM " + s + "sysindexes" + where);
    c.Exec("DELETE FROM " + s + "sysindexkeys" + where);
}

}  // namespace sqlserver
