#include <unistd.h>

#include <filesystem>

#include "platform/sqlserver/exec/session.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/storage/ownerfiles.h"

// The statements the session runs itself although they define: CREATE and DROP DATABASE and
// USE, which change the set of catalogs the session holds, and SELECT INTO, which runs a query
// into the table the DDL engine makes for it.
namespace sqlserver {
namespace {

// The increment of IDENTITY(type, seed, increment) in a select list, 1 when none is given.
long long IdentityFunctionIncrement(const Select& select) {
    for (const auto& item : select.items) {
        const Expr& e = *item.expr;
        if (e.kind == ExprKind::Function && e.op == "identity" && e.args.size() >= 3)
            return SignedIntegerLiteral(*e.args[2], 1);
    }
    return 1;
}

}  // namespace

void SessionImpl::ExecSelectInto(const SelectStmt& s) {
    const Select& select = *s.select;
    DatabaseCatalog& cat = CatalogFor(select.into);
    if (cat.FindObject(select.into.name)) ThrowObjectExists(select.into.name);
    std::vector<Param> params;
    Translator tr(*this, params);
    QuerySql q = tr.IntoQuery(select);
    // A source's identity column, selected as it stands from one table, makes the new table's
    // identity, with the same seed and increment.
    bool inherits = select.from.size() == 1 && select.from[0].IsTable() && select.groupBy.empty() &&
                    select.unions.empty();
    int sourceIdentities = 0;
    for (const auto& oc : q.columns) {
        inherits = inherits && !oc.identity;
        sourceIdentities += oc.source && oc.source->identity;
    }
    inherits = inherits && sourceIdentities == 1;
    std::vector<ColumnInfo> columns;
    for (std::size_t i = 0; i < q.columns.size(); ++i) {
        const OutputColumn& oc = q.columns[i];
        if (oc.name.empty())
            throw SqlException(
                1038, 15,
                "Cannot use empty object or column names. Use a single space if necessary.",
                ErrorScope::Batch, s.line);
        ColumnInfo c;
        c.name = oc.name;
        c.type = oc.type.kind == TypeKind::Null ? CompleteType(TypeKind::Int, 0, 0, 0, false, false)
                                                : oc.type;
        c.nullable = oc.source ? oc.source->nullable : !oc.identity;
        c.identity = oc.identity || (inherits && oc.source && oc.source->identity);
        if (oc.identity) {
            c.seed = oc.seed;
            c.increment = IdentityFunctionIncrement(select);
        } else if (c.identity) {
            c.seed = oc.source->seed;
            c.increment = oc.source->increment;
        }
        c.colid = static_cast<int>(i + 1);
        columns.push_back(c);
    }
    std::int64_t rows = 0;
    Atomically([&] {
        TableInfo table = ddl_.CreateTableObjects(cat, select.into.name, columns, {});
        std::string cols, values;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            std::string value = QuoteName(q.columns[i].sqlName);
            if (q.columns[i].identity) {
                if (StorageNumbers(columns[i])) continue;
                value = NextIdentitySql(table, "row_number() OVER ()");
            }
            cols += (cols.empty() ? "" : ", ") + QuoteName(columns[i].name);
            values += (values.empty() ? "" : ", ") + value;
        }
        Plan plan;
        plan.sql = "INSERT INTO " + QuoteName(cat.Schema()) + "." + QuoteName(select.into.name) +
                   " (" + cols + ") SELECT " + values + " FROM (" + q.sql + ")";
        plan.params = params;
        Statement& st = runner_.Bind(plan);
        struct Reset {
            Statement& st;
            ~Reset() { st.Reset(); }
        } reset{st};
        runner_.StepWrite(st, nullptr, "INSERT");
        rows = connection_.Changes();
        FollowLowestIdentity(connection_, table);
        runner_.RowsChanged(table, rows);
    });
    if (select.into.name.rfind("##", 0) == 0) globalTables_.push_back(select.into.name);
    SchemaChanged(cat, select.into.name);
    runner_.AddRowCount(rows);
}

namespace {

// A database file with the system tables and nothing else, made under an exclusive lock whose
// descriptor is returned (LockTemporary).
int MakeEmptyDatabase(const std::string& file, const std::string& schema) {
    std::FILE* f = OpenOwnerOnly(file, "wb");
    if (!f || std::fclose(f) != 0) throw SqlException(3203, 16, "Write on '" + file + "' failed.");
    const int lock = LockTemporary(file);
    try {
        // The system tables' names compare by the server's collation.
        Connection building;
        RegisterBuiltins(building, nullptr);
        building.Exec("ATTACH DATABASE " + QuoteText(file) + " AS " + QuoteName(schema));
        building.Exec("BEGIN");
        CreateSystemTables(building, schema, false);
        building.Exec("COMMIT");
    } catch (...) {
        if (lock >= 0) ::close(lock);
        throw;
    }
    return lock;
}

}  // namespace

void SessionImpl::ExecCreateDatabase(const DatabaseStmt& s) {
    CreateDatabaseFrom(s, "");
}

void SessionImpl::CreateDatabaseFrom(const DatabaseStmt& s, const std::string& completeFile) {
    if (state_.tranCount > 0)
        throw SqlException(
            226, 16, "CREATE DATABASE statement not allowed within multi-statement transaction.");
    if (DatabaseExists(s.name) || CatalogKey(s.name) == "master")
        throw SqlException(1801, 16, "Database '" + s.name + "' already exists.");
    // The name becomes a file name in the data folder: nothing in it may lead elsewhere.
    if (s.name.empty() || s.name.size() > 123 || s.name.front() == '.' ||
        s.name.find_first_of("/\\:*?\"<>|") != std::string::npos)
        throw SqlException(102, 15, "Incorrect syntax near '" + s.name + "'.", ErrorScope::Batch,
                           s.line);
    std::string file = server_->DatabaseFile(s.name);
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file + suffix, ec);
    std::string schema = CatalogKey(s.name);
    // A new database is made whole in a copy of its own first and registered once it is in
    // place, as a restore's is: the storage's transaction spans the files without making them
    // one, and a kill on the way leaves a copy that the next start removes, never a registered
    // database with an empty file. The copy is held locked until the database is registered, so
    // that a server opening the folder meanwhile leaves it be (a restore's copy is held by the
    // restore).
    struct Held {
        std::string copy;
        int lock = -1;
        ~Held() {
            std::error_code ignored;
            if (!copy.empty())
                for (const char* suffix : {"", "-journal"})
                    std::filesystem::remove(copy + suffix, ignored);
            if (lock >= 0) ::close(lock);
        }
    } held;
    std::string complete = completeFile;
    if (complete.empty()) {
        held.copy = complete = file + ".writing";
        held.lock = MakeEmptyDatabase(complete, schema);
    }
    std::filesystem::rename(complete, file, ec);
    if (ec) throw SqlException(3203, 16, "Write on '" + file + "' failed: " + ec.message());
    held.copy.clear();
    AttachDatabase(s.name);
    try {
        Atomically([&] {
            Statement& st = connection_.Prepare(
                "INSERT INTO master.sysdatabases (name, dbid, sid, mode, status, status2, crdate, "
                "reserved, category, "
                "cmptlevel, filename, version) VALUES (?1, (SELECT coalesce(max(dbid), 4) + 1 FROM "
                "master.sysdatabases), "
                "coalesce((SELECT sid FROM master.syslogins WHERE name = ?5 COLLATE SS), X'01'), "
                "0, 16, 0, ?2, ?3, 0, 70, ?4, 515)");
            st.Bind(1, s.name);
            st.Bind(5, state_.login);
            st.Bind(2, CurrentDateTimeText());
            st.Bind(3, std::string("1900-01-01 00:00:00.000"));
            st.Bind(4, file);
            st.Step();
            st.Reset();
        });
    } catch (...) {
        connection_.Detach(schema);
        attachOrder_.pop_back();
        std::filesystem::remove(file, ec);
        throw;
    }
    // The descriptor of the lock stays open while the process lives: closing any descriptor of
    // a file drops every lock the process's storage holds on it.
    if (held.lock >= 0) KeepOpenForProcess(std::exchange(held.lock, -1));
    auto cat = std::make_unique<DatabaseCatalog>(s.name, schema);
    DatabaseCatalog& ref = *cat;
    catalogs_[schema] = std::move(cat);
    Reload(ref);
}

void SessionImpl::ExecDropDatabase(const DropStmt& s) {
    for (const auto& n : s.names) {
        std::string name = n.name, canonical;
        std::string key = CatalogKey(name);
        if (key == "master" || key == "tempdb" || key == "model" || key == "msdb")
            throw SqlException(
                3708, 16,
                "Cannot drop the database '" + name + "' because it is a system database.");
        if (!DatabaseExists(name, &canonical))
            throw SqlException(3701, 11,
                               "Cannot drop the database '" + name +
                                   "', because it does not exist in the system catalog.");
        if (CatalogKey(state_.database) == key)
            throw SqlException(
                3702, 16,
                "Cannot drop the database '" + canonical + "' because it is currently in use.");
        if (state_.tranCount > 0)
            throw SqlException(
                226, 16, "DROP DATABASE statement not allowed within multi-statement transaction.");
        if (catalogs_.count(key)) {
            runner_.DropViewChecks();
            connection_.Detach(key);
            catalogs_.erase(key);
            attachOrder_.erase(
                std::remove_if(attachOrder_.begin(), attachOrder_.end(),
                               [&](const std::string& a) { return CatalogKey(a) == key; }),
                attachOrder_.end());
            runner_.StalePlans();
        }
        Statement& st = connection_.Prepare("DELETE FROM master.sysdatabases WHERE name = ?1");
        st.Bind(1, canonical);
        st.Step();
        st.Reset();
        std::string file = server_->DatabaseFile(canonical);
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(file + suffix, ec);
    }
}

bool SessionImpl::NullsByDefault(const std::string& database) {
    using NullDefault = SessionOptions::NullDefault;
    if (state_.options.nullDefault != NullDefault::Database)
        return state_.options.nullDefault == NullDefault::Null;
    constexpr std::int64_t kAnsiNullDefault = 16384;  // sysdatabases.status2
    Statement& st = connection_.Prepare("SELECT status2 FROM master.sysdatabases WHERE name = ?1");
    StatementReset reset{st};
    st.Bind(1, database);
    return st.Step() && (IntegerOf(st.ColumnValue(0)) & kAnsiNullDefault) != 0;
}

void SessionImpl::ExecUse(const DatabaseStmt& s) {
    std::string canonical;
    if (!DatabaseExists(s.name, &canonical))
        throw SqlException(
            911, 16,
            "Could not locate entry in sysdatabases for database '" + s.name +
                "'. No entry found with that name. Make sure that the name is entered correctly.",
            ErrorScope::Batch);
    Catalog(canonical);
    state_.database = canonical;
    server_->processes.SetDatabase(state_.spid, state_.database);
    runner_.StalePlans();
}

}  // namespace sqlserver
