#include "platform/sqlserver/exec/session.h"

#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/base/gbk.h"
#include "platform/base/heap.h"
#include "platform/sqlserver/admin/commands.h"
#include "platform/sqlserver/admin/usertypes.h"
#include "platform/sqlserver/catalog/informationschema.h"
#include "platform/sqlserver/exec/routines.h"
#include "platform/sqlserver/exec/tempsystemtables.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/parser.h"

namespace sqlserver {
namespace {

// A decimal of up to 15 digits and a point, such as amounts are, read as the nearest double
// in one division of two exact numbers (what a full conversion gives too); false for others.
bool ReadShortDecimal(std::string_view text, double& d) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::int64_t value = 0;  // below 10^15: exact as a double
    int digits = 0;
    int scale = -1;  // the digits after the point, -1 before it
    for (const char c : text) {
        if (c == '.' && scale < 0) {
            scale = 0;
        } else if (c >= '0' && c <= '9' && digits < 15) {
            value = value * 10 + (c - '0');
            ++digits;
            if (scale >= 0) ++scale;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    d = static_cast<double>(value) / kPowers[scale < 0 ? 0 : scale];
    return true;
}

// A float literal beyond the range of a double refuses its batch, as a syntax error does, so
// that none of it runs; one too small for a double is 0.
// The digits a number literal's precision counts: those after its leading zeros.
std::size_t Precision(std::string_view number) {
    std::size_t digits = 0;
    bool leading = true;
    for (const char c : number) {
        if (c == '.') {
            leading = false;
        } else if (c != '0' || !leading) {
            leading = false;
            ++digits;
        }
    }
    return digits;
}

// A number literal the server cannot hold refuses its batch: a float beyond a double's range,
// an integer or decimal of more than 38 digits.
void CheckNumberRange(std::string_view batch, const LiteralText& t, const Value& v) {
    const bool exact = t.kind == TokenKind::Integer || t.kind == TokenKind::Decimal;
    const double* d = std::get_if<double>(&v);
    if (exact ? t.text.size() <= 38 || Precision(t.text) <= 38
              : t.kind != TokenKind::Float || !d || !std::isinf(*d))
        return;
    // A number's text is a view into the batch: the lines before it are the batch's.
    const int line = 1 + static_cast<int>(std::count(batch.data(), t.text.data(), '\n'));
    if (exact)
        throw SqlException(1007, 15,
                           "The number '" + std::string(t.text) +
                               "' is out of the range for numeric representation (maximum "
                               "precision 38).",
                           ErrorScope::Batch, line);
    throw SqlException(168, 15,
                       "The floating point value '" + std::string(t.text) +
                           "' is out of the range of computer representation (8 bytes).",
                       ErrorScope::Batch, line);
}

}  // namespace

Value LiteralValue(TokenKind kind, std::string_view text) {
    // A number's text parses whole, to what the C library's conversion gives; one out of the
    // range of a double goes to that conversion for its infinity or zero.
    auto real = [&] {
        double d = 0;
        if (ReadShortDecimal(text, d)) return d;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec == std::errc() && end == text.data() + text.size()) return d;
        return std::strtod(std::string(text).c_str(), nullptr);
    };
    switch (kind) {
        case TokenKind::String:
            return std::string(text);
        case TokenKind::Integer: {
            // An integer literal is an int when it fits one, else a numeric one.
            std::int64_t n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec == std::errc() && n <= std::numeric_limits<std::int32_t>::max()) return n;
            return real();
        }
        case TokenKind::Hex: {
            std::vector<unsigned char> bytes;
            std::string h = text.size() % 2 ? "0" + std::string(text) : std::string(text);
            bytes.reserve(h.size() / 2);
            for (std::size_t i = 0; i + 1 < h.size(); i += 2)
                bytes.push_back(static_cast<unsigned char>(std::stoi(h.substr(i, 2), nullptr, 16)));
            return bytes;
        }
        default:
            return real();
    }
}

SessionImpl::SessionImpl(std::shared_ptr<ServerImpl> server, std::string login,
                         const std::string& database, std::string actingUser)
    : server_(std::move(server)) {
    state_.login = std::move(login);
    state_.actingUser = std::move(actingUser);
    state_.spid = server_->NextSpid();
    RegisterBuiltins(connection_, this);
    connection_.Exec("PRAGMA temp_store = MEMORY");
    // Each session's tempdb holds its # tables, with system tables of its own, copied in first:
    // the copy makes the storage read every other file's definitions afresh.
    catalogs_["tempdb"] = std::make_unique<DatabaseCatalog>("tempdb", "temp");
    TempSystemTables::Shared().CopyInto(connection_, *catalogs_["tempdb"]);
    connection_.Attach(server_->MasterFile(), "master");
    catalogs_["master"] = std::make_unique<DatabaseCatalog>("master", "master");
    Reload(*catalogs_["master"]);
    connection_.Attach(server_->GlobalTempFile(), "tempdb_global");
    // The first session of a data folder gives the ## tables their system tables; the others
    // only read that they are there, taking no lock that a running transaction would hold up.
    auto globalReady = [&] {
        Statement& st = connection_.Prepare(
            "SELECT count(*) FROM tempdb_global.sqlite_master WHERE name = 'sysobjects'");
        bool exists = st.Step() && IntegerOf(st.ColumnValue(0)) > 0;
        st.Reset();
        return exists;
    };
    if (!globalReady()) {
        connection_.Exec("BEGIN IMMEDIATE");
        try {
            if (!globalReady()) CreateSystemTables(connection_, "tempdb_global", false);
            connection_.Exec("COMMIT");
        } catch (...) {
            connection_.Exec("ROLLBACK");
            throw;
        }
    }
    catalogs_["##"] = std::make_unique<DatabaseCatalog>("tempdb", "tempdb_global");
    Reload(*catalogs_["##"]);
    std::string db = database.empty() ? "master" : database;
    std::string canonical;
    if (!DatabaseExists(db, &canonical))
        throw SqlException(4063, 11,
                           "Cannot open database requested in login '" + db + "'. Login fails.");
    try {
        Catalog(canonical);
    } catch (const SqlException& e) {
        if (e.Number() != 916) throw;
        throw SqlException(
            4060, 11, "Cannot open database requested in login '" + canonical + "'. Login fails.");
    }
    state_.database = canonical;
    server_->processes.Add(state_.spid, state_.login, state_.database);
}

SessionImpl::~SessionImpl() {
    server_->processes.Remove(state_.spid);
    try {
        if (connection_.InTransaction()) connection_.Exec("ROLLBACK");
        // The ## tables go with the session that made them.
        DatabaseCatalog& global = *catalogs_["##"];
        if (!globalTables_.empty()) Reload(global);
        for (const auto& name : globalTables_) {
            const ObjectInfo* o = global.FindObject(name);
            if (!o) continue;
            int id = o->id;
            connection_.Exec("BEGIN IMMEDIATE");
            connection_.Exec("DROP TABLE IF EXISTS tempdb_global." + QuoteName(name));
            DeleteObjectRows(connection_, "tempdb_global", id);
            connection_.Exec("COMMIT");
        }
        if (!globalTables_.empty()) ++server_->schemaChanges;
    } catch (const StorageError&) {
    } catch (const SqlException&) {
    }
}

// ---- databases and catalogs ----

bool SessionImpl::DatabaseExists(const std::string& name, std::string* canonical) {
    if (CatalogKey(name) == "tempdb") {
        if (canonical) *canonical = "tempdb";
        return true;
    }
    Statement& st = connection_.Prepare("SELECT name FROM master.sysdatabases WHERE name = ?1");
    StatementReset reset{st};
    st.Bind(1, name);
    if (!st.Step()) return false;
    if (canonical) *canonical = TextOf(st.ColumnValue(0));
    return true;
}

void SessionImpl::AttachDatabase(const std::string& name) {
    if (connection_.InTransaction())
        throw SqlException(3906, 16,
                           "Could not open database '" + name + "' inside a transaction.");
    // The storage keeps a few files open at once: the least recently used one goes.
    if (attachOrder_.size() >= 7) {
        for (auto it = attachOrder_.begin(); it != attachOrder_.end(); ++it) {
            if (CatalogKey(*it) == CatalogKey(state_.database)) continue;
            runner_.DropViewChecks();
            connection_.Detach(CatalogKey(*it));
            catalogs_.erase(CatalogKey(*it));
            attachOrder_.erase(it);
            runner_.StalePlans();
            break;
        }
    }
    connection_.Attach(server_->DatabaseFile(name), CatalogKey(name));
    attachOrder_.push_back(name);
}

DatabaseCatalog* SessionImpl::FindCatalog(const std::string& database) {
    auto it = catalogs_.find(CatalogKey(database));
    return it == catalogs_.end() ? nullptr : it->second.get();
}

DatabaseCatalog& SessionImpl::Catalog(const std::string& database) {
    if (DatabaseCatalog* c = FindCatalog(database)) return *c;
    std::string canonical;
    if (!DatabaseExists(database, &canonical))
        throw SqlException(
            911, 16,
            "Could not locate entry in sysdatabases for database '" + database +
                "'. No entry found with that name. Make sure that the name is entered correctly.",
            ErrorScope::Batch);
    AttachDatabase(canonical);
    auto cat = std::make_unique<DatabaseCatalog>(canonical, CatalogKey(canonical));
    DatabaseCatalog& ref = *cat;
    catalogs_[CatalogKey(canonical)] = std::move(cat);
    try {
        Reload(ref);
        RightsIn(canonical, ref.Schema());
    } catch (...) {
        // The first use failed: the session is as it was, and the next use tries afresh.
        catalogs_.erase(CatalogKey(canonical));
        attachOrder_.pop_back();
        connection_.Detach(CatalogKey(canonical));
        throw;
    }
    return ref;
}

std::string SessionImpl::CatalogFile(const DatabaseCatalog& catalog) const {
    if (catalog.Schema() == "temp") return {};
    if (catalog.Schema() == "master") return server_->MasterFile();
    if (catalog.Schema() == "tempdb_global") return server_->GlobalTempFile();
    return server_->DatabaseFile(catalog.Name());
}

void SessionImpl::Reload(DatabaseCatalog& catalog) {
    runner_.StalePlans();
    // Outside a transaction a file's definitions are what every session sees: another
    // session's reading at the same version serves, and this one's serves the others.
    const std::string file = connection_.InTransaction() ? std::string() : CatalogFile(catalog);
    const long generation = server_->schemaChanges.load();
    const int version = connection_.SchemaVersion(catalog.Schema());
    if (!file.empty() && server_->catalogs.CopyInto(file, version, generation, catalog)) return;
    catalog.Load(connection_);
    catalog.SetLoadedVersion(connection_.SchemaVersion(catalog.Schema()));
    // A definition that changed while the catalog was read may or may not be in it.
    if (!file.empty() && catalog.LoadedVersion() == version &&
        generation == server_->schemaChanges.load())
        server_->catalogs.Keep(file, generation, catalog);
}

bool SessionImpl::RefreshCatalogs(bool now) {
    // Definitions change seldom, and reading each file's schema version costs a lock on it:
    // the files are read again when a session of this process changed a definition, and
    // otherwise now and then for the changes of other processes.
    ForgetChangedRights();
    if (!schemaCheck_.Due(server_->schemaChanges.load()) && !now) return false;
    // Rights given or taken by another process: the files' rights versions.
    ForgetRightsChangedElsewhere();
    bool reloaded = false;
    for (auto& [key, cat] : catalogs_)
        if (cat->Schema() != "temp" &&
            connection_.SchemaVersion(cat->Schema()) != cat->LoadedVersion()) {
            Reload(*cat);
            reloaded = true;
        }
    return reloaded;
}

void SessionImpl::SchemaChanged(DatabaseCatalog& catalog, const std::string& object) {
    catalog.ReloadObject(connection_, object);
    catalog.SetLoadedVersion(connection_.SchemaVersion(catalog.Schema()));
    runner_.StalePlans();
    if (catalog.Schema() != "temp") ++server_->schemaChanges;
}

void SessionImpl::SchemaChanged(DatabaseCatalog& catalog) {
    // Counted first: the readings the server keeps of the file are the old definitions.
    if (catalog.Schema() != "temp") ++server_->schemaChanges;
    Reload(catalog);
}

DatabaseCatalog& SessionImpl::CatalogFor(const sqlserver::ObjectName& name) {
    if (name.name.rfind("##", 0) == 0) return *catalogs_["##"];
    if (!name.name.empty() && name.name[0] == '#') return *catalogs_["tempdb"];
    return Catalog(name.database.empty() ? state_.database : name.database);
}

std::shared_ptr<const TableInfo> SessionImpl::ResolveTable(const sqlserver::ObjectName& name) {
    if (routines_.InTrigger())
        if (auto pseudo = routines_.PseudoTable(name)) return pseudo;
    auto t = ResolveTarget(name);
    RequireRight(*t, Right::Select);
    return t;
}

std::shared_ptr<const TableInfo> SessionImpl::ResolveTarget(const sqlserver::ObjectName& name) {
    if (routines_.InTrigger())
        if (auto pseudo = routines_.PseudoTable(name)) return pseudo;
    if (CatalogKey(name.owner) == "information_schema")
        if (auto view = InformationSchemaView(connection_, CatalogFor(name), name.name))
            return view;
    DatabaseCatalog& catalog = CatalogFor(name);
    auto t = catalog.FindTable(name.name);
    if (!t) ThrowInvalidObject(name.Display());
    if (auto view = UsersViewOf(catalog, *t, name)) return view;
    return t;
}

const SqlType* SessionImpl::VariableType(const std::string& name) const {
    auto it = state_.variables.find(name);
    return it == state_.variables.end() ? nullptr : &it->second.type;
}

// ---- functions that read the catalog ----

Value SessionImpl::ObjectId(const std::string& text) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == '.') {
            parts.push_back(cur);
            cur.clear();
        } else if (c != '[' && c != ']') {
            cur += c;
        }
    }
    parts.push_back(cur);
    sqlserver::ObjectName n;
    n.name = parts.back();
    if (parts.size() >= 3) n.database = parts[parts.size() - 3];
    try {
        // Called while a statement runs: only databases already open can be read.
        if (!n.database.empty() && CatalogKey(n.database) != "tempdb" && !FindCatalog(n.database))
            return std::monostate{};
        DatabaseCatalog& cat = n.name.rfind('#', 0) == 0
                                   ? CatalogFor(sqlserver::ObjectName{"", "", n.name})
                                   : CatalogFor(n);
        const ObjectInfo* o = cat.FindObject(n.name);
        if (!o) return std::monostate{};
        return std::int64_t{o->id};
    } catch (const SqlException&) {
        return std::monostate{};
    }
}

Value SessionImpl::ObjectNameOf(std::int64_t id) {
    const ObjectInfo* o = Catalog(state_.database).FindObjectById(static_cast<int>(id));
    if (!o) return std::monostate{};
    return o->name;
}

Value SessionImpl::ColumnName(std::int64_t id, std::int64_t colid) {
    auto t = Catalog(state_.database).FindTableById(static_cast<int>(id));
    if (!t) t = catalogs_["tempdb"]->FindTableById(static_cast<int>(id));
    if (!t) return std::monostate{};
    for (const auto& c : t->columns)
        if (c.colid == colid) return c.name;
    return std::monostate{};
}

std::shared_ptr<const TableInfo> SessionImpl::TableNamed(const std::string& table) {
    Value id = ObjectId(table);
    if (!std::holds_alternative<std::int64_t>(id)) return nullptr;
    int number = static_cast<int>(std::get<std::int64_t>(id));
    auto t = Catalog(state_.database).FindTableById(number);
    return t ? t : catalogs_["tempdb"]->FindTableById(number);
}

Value SessionImpl::ColumnLength(const std::string& table, const std::string& column) {
    auto t = TableNamed(table);
    if (!t) return std::monostate{};
    int i = t->FindColumn(column);
    if (i < 0) return std::monostate{};
    return std::int64_t{t->columns[static_cast<std::size_t>(i)].type.length};
}

Value SessionImpl::IndexColumn(const std::string& table, std::int64_t indid, std::int64_t keyid) {
    auto t = TableNamed(table);
    if (!t) return std::monostate{};
    for (const auto& ix : t->indexes)
        if (ix.indid == indid) {
            if (keyid < 1 || keyid > static_cast<std::int64_t>(ix.columns.size()))
                return std::monostate{};
            return ix.columns[static_cast<std::size_t>(keyid - 1)];
        }
    return std::monostate{};
}

Value SessionImpl::DatabaseId(const std::string& name) {
    Statement& st =
        connection_.Prepare("SELECT dbid FROM master.sysdatabases WHERE name = ?1 /* db_id */");
    StatementReset reset{st};
    st.Bind(1, name.empty() ? state_.database : name);
    if (!st.Step()) return std::monostate{};
    return st.ColumnValue(0);
}

Value SessionImpl::DatabaseName(std::int64_t id) {
    if (id == 0) return state_.database;
    Statement& st =
        connection_.Prepare("SELECT name FROM master.sysdatabases WHERE dbid = ?1 /* db_name */");
    StatementReset reset{st};
    st.Bind(1, id);
    if (!st.Step()) return std::monostate{};
    return st.ColumnValue(0);
}

// ---- batches ----

BatchResult SessionImpl::Execute(std::string_view text) {
    BatchResult out;
    cancel_ = false;
    // The shape is read into the session's own, whose buffers are kept from batch to batch; a
    // batch run from within this one (EXEC of a text) comes after it is read.
    BatchShape& shape = shape_;
    // The values go into the room the last batch left.
    std::vector<Value> literals = std::move(literalValues_);
    literals.clear();
    // A long batch is not kept for its shape, and the reader keeps no copy of it.
    const bool longBatch = text.size() >= kLongBatchBytes;
    try {
        if (longBatch)
            ReadShape(text, state_.options.quotedIdentifier, shape);
        else
            shapeReader_.Read(text, state_.options.quotedIdentifier, shape);
        literals.reserve(shape.literals.size());
        for (const LiteralText& t : shape.literals) {
            literals.push_back(LiteralValue(t.kind, t.text));
            CheckNumberRange(text, t, literals.back());
        }
    } catch (const SqlException& e) {
        literalValues_ = std::move(literals);
        out.items.push_back(MessageItem(e.ToMessage(1)));
        state_.lastError = e.Number();
        return out;
    }
    if (longBatch) {
        try {
            if (RunsInParts(text)) {
                ExecuteInRuns(text, std::move(literals), shape, out);
                // Nor does the session keep the room of its literals.
                shape_ = BatchShape{};
                literalValues_ = {};
                literalTypes_ = {};
                return out;
            }
        } catch (const SqlException& e) {
            out.items.push_back(MessageItem(e.ToMessage(1)));
            state_.lastError = e.Number();
            return out;
        }
    }
    if (state_.options.quotedIdentifier) shape.key += "\x04Q";
    CachedBatch* batch = cache_.Find(shape.key, shape.literals);
    std::unique_ptr<CachedBatch> once;
    if (!batch) {
        auto parsed = std::make_unique<CachedBatch>();
        try {
            parsed->batch = ParseBatch(text, Tokenize(text, state_.options.quotedIdentifier));
        } catch (const SqlException& e) {
            out.items.push_back(MessageItem(e.ToMessage(1)));
            state_.lastError = e.Number();
            return out;
        }
        for (int slot : parsed->batch.structuralSlots)
            parsed->structural.emplace_back(
                slot, std::string(shape.literals[static_cast<std::size_t>(slot)].text));
        // A batch run from within another (EXEC of a text) is not kept: the cache must not
        // drop the tree that is running.
        if (parsed->batch.cacheable && !runner_.Current()) {
            batch = cache_.Keep(shape.key, std::move(parsed));
        } else {
            once = std::move(parsed);
            batch = once.get();
        }
    }
    Run run;
    run.literals = std::move(literals);
    run.literalTypes = std::move(literalTypes_);
    ReadLiteralTypes(shape.literals, run.literalTypes);
    run.batch = batch;
    run.out = &out;
    Run* outer = runner_.Current();
    runner_.SetCurrent(&run);
    if (!outer) runner_.SetReceiver(receiver_, &out);
    state_.variables.clear();
    runner_.RunToEnd([&] {
        RefreshCatalogs();
        runner_.ExecList(batch->batch.statements);
    });
    if (!outer) runner_.SetReceiver(nullptr, nullptr);
    runner_.SetCurrent(outer);
    state_.variables.clear();
    if (!outer) routines_.EndBatchCursors();
    if (!outer) EndOfBatch();
    literalValues_ = std::move(run.literals);
    literalValues_.clear();
    literalTypes_ = std::move(run.literalTypes);
    return out;
}

void SessionImpl::EndOfBatch() {
    connection_.TrimCache();
    // A transaction that ended gave the pages of a large trigger firing back: so does the heap.
    if (state_.tempPagesFilled && !connection_.InTransaction()) {
        if (TempPages(connection_) + kLargeFiringPages <= state_.tempPagesFilled)
            base::GiveBackFreeHeap();
        state_.tempPagesFilled = 0;
    }
}

namespace {

// The tokens a long batch is read in at a time.
constexpr std::size_t kRunTokens = 1 << 14;

// Whether a statement means the same run on its own as among the batch's others: no label a
// GOTO elsewhere could jump to, no definition that must be its batch's only statement.
bool StandsAlone(StmtKind kind) {
    switch (kind) {
        case StmtKind::Select:
        case StmtKind::Insert:
        case StmtKind::Update:
        case StmtKind::Delete:
        case StmtKind::Declare:
        case StmtKind::Set:
        case StmtKind::SetOption:
        case StmtKind::Print:
        case StmtKind::Begin:
        case StmtKind::Commit:
        case StmtKind::Rollback:
        case StmtKind::Save:
        case StmtKind::Execute:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool SessionImpl::RunsInParts(std::string_view text) {
    // The whole batch is parsed first, as a syntax error anywhere runs none of it; the trees
    // are let go run by run.
    bool parts = true, first = true;
    std::vector<StmtPtr> statements;
    TokenizeInRuns(text, state_.options.quotedIdentifier, kRunTokens,
                   [&](const std::vector<Token>& tokens, bool last) {
                       statements.clear();
                       const std::size_t taken = ParseRun(text, tokens, first, last, statements);
                       for (const StmtPtr& s : statements) {
                           parts = parts && StandsAlone(s->kind);
                           first = false;
                       }
                       return taken;
                   });
    return parts;
}

void SessionImpl::ExecuteInRuns(std::string_view text, std::vector<Value> literals,
                                const BatchShape& shape, BatchResult& out) {
    Run run;
    run.literals = std::move(literals);
    run.literalTypes = std::move(literalTypes_);
    ReadLiteralTypes(shape.literals, run.literalTypes);
    run.out = &out;
    Run* outer = runner_.Current();
    runner_.SetCurrent(&run);
    if (!outer) runner_.SetReceiver(receiver_, &out);
    state_.variables.clear();
    runner_.RunToEnd([&] {
        RefreshCatalogs();
        bool first = true, ended = false;
        TokenizeInRuns(text, state_.options.quotedIdentifier, kRunTokens,
                       [&](const std::vector<Token>& tokens, bool last) {
                           if (ended) return tokens.size() - 1;
                           // Each run's statements with their plans, gone when they have run.
                           CachedBatch part;
                           const std::size_t taken =
                               ParseRun(text, tokens, first, last, part.batch.statements);
                           if (part.batch.statements.empty()) return taken;
                           first = false;
                           run.batch = &part;
                           ended = runner_.ExecList(part.batch.statements) != Flow::Next;
                           run.batch = nullptr;
                           return taken;
                       });
    });
    if (!outer) runner_.SetReceiver(nullptr, nullptr);
    runner_.SetCurrent(outer);
    state_.variables.clear();
    if (!outer) routines_.EndBatchCursors();
    if (!outer) EndOfBatch();
    literalValues_ = std::move(run.literals);
    literalValues_.clear();
    literalTypes_ = std::move(run.literalTypes);
}

Value SessionImpl::VariableValue(const std::string& name) {
    auto it = state_.variables.find(name);
    return it == state_.variables.end() ? Value{} : it->second.value;
}

// ---- statements ----

void SessionImpl::ExecStatement(const Stmt& s) {
    RequireDefinitionRight(s);
    switch (s.kind) {
        case StmtKind::Select:
            ExecSelectInto(static_cast<const SelectStmt&>(s));
            break;
        case StmtKind::Insert:
        case StmtKind::Update:
        case StmtKind::Delete:
            routines_.ExecDml(s);
            break;
        case StmtKind::Truncate:
            ddl_.ExecTruncate(static_cast<const TruncateStmt&>(s));
            runner_.ForgetStoredOrder(nullptr);
            break;
        case StmtKind::CreateTable:
            ddl_.ExecCreateTable(static_cast<const CreateTableStmt&>(s));
            break;
        case StmtKind::AlterTable:
            ddl_.ExecAlterTable(static_cast<const AlterTableStmt&>(s));
            break;
        case StmtKind::DropTable:
        case StmtKind::DropView:
        case StmtKind::DropDefault:
        case StmtKind::DropRule:
            ddl_.ExecDrop(static_cast<const DropStmt&>(s));
            break;
        case StmtKind::DropDatabase:
            ExecDropDatabase(static_cast<const DropStmt&>(s));
            break;
        case StmtKind::CreateIndex:
            ddl_.ExecCreateIndex(static_cast<const CreateIndexStmt&>(s));
            break;
        case StmtKind::DropIndex:
            ddl_.ExecDropIndex(static_cast<const DropIndexStmt&>(s));
            break;
        case StmtKind::CreateView:
            ddl_.ExecCreateView(static_cast<const CreateViewStmt&>(s));
            break;
        case StmtKind::CreateDefault:
            ddl_.ExecCreateDefault(static_cast<const CreateDefaultStmt&>(s));
            break;
        case StmtKind::CreateDatabase:
            ExecCreateDatabase(static_cast<const DatabaseStmt&>(s));
            break;
        case StmtKind::Use:
            ExecUse(static_cast<const DatabaseStmt&>(s));
            break;
        case StmtKind::Execute:
            ExecExecute(static_cast<const ExecuteStmt&>(s));
            break;
        case StmtKind::CreateProcedure:
            routines_.ExecCreateProcedure(static_cast<const CreateProcedureStmt&>(s));
            break;
        case StmtKind::CreateTrigger:
            routines_.ExecCreateTrigger(static_cast<const CreateTriggerStmt&>(s));
            break;
        case StmtKind::DropProcedure:
        case StmtKind::DropTrigger:
            routines_.ExecDropRoutine(static_cast<const DropStmt&>(s));
            break;
        case StmtKind::DeclareCursor:
            routines_.ExecDeclareCursor(static_cast<const DeclareCursorStmt&>(s));
            break;
        case StmtKind::OpenCursor:
        case StmtKind::FetchCursor:
        case StmtKind::CloseCursor:
        case StmtKind::DeallocateCursor:
            routines_.ExecCursor(static_cast<const CursorStmt&>(s));
            break;
        case StmtKind::Admin:
            AdminCommands(*this).Run(static_cast<const AdminStmt&>(s));
            break;
        default:
            break;
    }
}

void SessionImpl::TransactionEnded(bool committed) {
    // Definitions a committed transaction made are now there for the other sessions; those of
    // one rolled back are gone with it.
    if (committed)
        ++server_->schemaChanges;
    else
        for (auto& [k, c] : catalogs_) Reload(*c);
}

void SessionImpl::ExecExecute(const ExecuteStmt& s) {
    if (!s.dynamicText && AdminCommands(*this).RunSystemProcedure(s)) return;
    if (!s.dynamicText) return routines_.ExecProcedure(s);
    SqlType text = MakeType(TypeKind::VarChar, 8000);
    Value v = runner_.Evaluate(*s.dynamicText, &text);
    std::string sql = TextOf(v);
    auto saved = std::move(state_.variables);
    Run* outer = runner_.Current();
    // The # tables the dynamic batch makes are its own and go when it ends.
    const std::int64_t tempMark = routines_.TempTableMark();
    // The text is checked as the caller's own, also inside a module: no ownership chain runs
    // through a text made at run time.
    struct Dynamic {
        std::vector<std::string>& modules;
        explicit Dynamic(std::vector<std::string>& m) : modules(m) { modules.emplace_back(); }
        ~Dynamic() { modules.pop_back(); }
    } dynamic{state_.modules};
    BatchResult inner = Execute(sql);
    routines_.DropTempTablesSince(tempMark);
    runner_.SetCurrent(outer);
    state_.variables = std::move(saved);
    for (auto& item : inner.items) runner_.Current()->out->items.push_back(std::move(item));
}

void SessionImpl::Atomically(const std::function<void()>& change) {
    connection_.Exec("SAVEPOINT ss_statement");
    try {
        change();
        connection_.Exec("RELEASE ss_statement");
    } catch (...) {
        connection_.Exec("ROLLBACK TO ss_statement");
        connection_.Exec("RELEASE ss_statement");
        throw;
    }
}

ProcedureResult SessionImpl::CallProcedure(const std::string& name,
                                           std::vector<ProcArgument> arguments) {
    ProcedureResult result;
    cancel_ = false;
    int number = 0;
    sqlserver::ObjectName procedure = ProcedureNameOf(name, number);

    std::vector<RoutineRunner::CallArgument> calls;
    for (const auto& a : arguments) {
        RoutineRunner::CallArgument c;
        c.name = a.name.empty() || a.name[0] == '@' ? a.name : "@" + a.name;
        c.value = a.value;
        c.type = TypeOfValue(a.value);
        c.output = a.output;
        calls.push_back(std::move(c));
    }
    CachedBatch none;
    Run run;
    run.batch = &none;
    run.out = &result.result;
    Run* outer = runner_.Current();
    runner_.SetCurrent(&run);
    if (!outer) runner_.SetReceiver(receiver_, &result.result);
    state_.variables.clear();
    runner_.RunToEnd([&] {
        RefreshCatalogs();
        if (std::optional<std::int64_t> status =
                routines_.InvokeProcedure(procedure, number, calls, 1)) {
            result.returnStatus = *status;
            for (std::size_t i = 0; i < arguments.size(); ++i)
                if (arguments[i].output) arguments[i].value = calls[i].value;
        }
    });
    if (!outer) runner_.SetReceiver(nullptr, nullptr);
    runner_.SetCurrent(outer);
    state_.variables.clear();
    if (!outer) routines_.EndBatchCursors();
    if (!outer) EndOfBatch();
    result.arguments = std::move(arguments);
    return result;
}

}  // namespace sqlserver
