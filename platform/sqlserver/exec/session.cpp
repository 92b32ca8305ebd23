#include "platform/sqlserver/exec/session.h"

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/base/gbk.h"
#include "platform/sqlserver/admin/commands.h"
#include "platform/sqlserver/admin/usertypes.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/parser.h"

namespace sqlserver {
namespace {

// The programs read the version from its first line, at the server's own places
// (substring(@@version, 23, 4) is "7.00").
const char* const kVersion = "Microsoft SQL Server  7.00 - 7.00 (stand-in server on SQLite)\n";

}  // namespace

Value LiteralValue(const Token& t) {
    switch (t.kind) {
        case TokenKind::String:
            return t.text;
        case TokenKind::Integer: {
            SqlType type = LiteralType(static_cast<int>(t.kind), t.text);
            if (type.kind == TypeKind::Int)
                return static_cast<std::int64_t>(std::strtoll(t.text.c_str(), nullptr, 10));
            return std::strtod(t.text.c_str(), nullptr);
        }
        case TokenKind::Hex: {
            std::vector<unsigned char> bytes;
            std::string h = t.text.size() % 2 ? "0" + t.text : t.text;
            for (std::size_t i = 0; i + 1 < h.size(); i += 2)
                bytes.push_back(static_cast<unsigned char>(std::stoi(h.substr(i, 2), nullptr, 16)));
            return bytes;
        }
        default:
            return std::strtod(t.text.c_str(), nullptr);
    }
}

namespace {

// The time a WAITFOR DELAY text gives: hh:mm[:ss[.mmm]], less than a day.
long long DelayMilliseconds(const std::string& text) {
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    bool sound = true;
    while (sound && count < 4) {
        std::size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t digits = i - start;
        sound = digits >= 1 && digits <= (count == 3 ? 3u : 2u);
        if (!sound) break;
        parts[count] = std::stoi(text.substr(start, digits));
        if (count == 3) parts[3] *= digits == 1 ? 100 : digits == 2 ? 10 : 1;
        ++count;
        if (i == text.size()) break;
        char separator = count == 3 ? '.' : ':';
        sound = text[i] == separator && count < 4;
        ++i;
    }
    sound =
        sound && count >= 2 && i == text.size() && parts[0] < 24 && parts[1] < 60 && parts[2] < 60;
    if (!sound)
        throw SqlException(148, 15,
                           "Incorrect time syntax in time string '" + text + "' used with WAITFOR.",
                           ErrorScope::Batch);
    return ((parts[0] * 60LL + parts[1]) * 60 + parts[2]) * 1000 + parts[3];
}

// A value from the storage in the form its column's type gives it.
Value Normalize(Value v, const SqlType& t) {
    if (std::holds_alternative<std::monostate>(v) || t.kind == TypeKind::Null) return v;
    if (IsInteger(t.kind)) {
        if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(std::trunc(*d));
        return v;
    }
    if (IsNumber(t.kind)) {
        if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
        return v;
    }
    if (IsText(t.kind) || IsDate(t.kind)) {
        if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
        if (auto* d = std::get_if<double>(&v)) return FormatFloat15(*d);
        return v;
    }
    return v;
}

Column ResultColumn(const OutputColumn& c) {
    Column col;
    col.name = c.name;
    col.typeName = TypeName(c.type.kind);
    SqlType t =
        c.type.kind == TypeKind::Null ? CompleteType(TypeKind::Int, 0, 0, 0, false, false) : c.type;
    col.size = t.length;
    col.precision = t.precision;
    col.scale = t.scale;
    return col;
}

}  // namespace

SessionImpl::SessionImpl(std::shared_ptr<ServerImpl> server, std::string login,
                         const std::string& database)
    : server_(std::move(server)) {
    state_.login = std::move(login);
    state_.spid = server_->NextSpid();
    RegisterBuiltins(connection_, this);
    connection_.Exec("PRAGMA temp_store = MEMORY");
    // The storage's automatic indexes compare texts by bytes, not by the server's collation:
    // a join filtered on a padded text would find nothing.
    connection_.Exec("PRAGMA automatic_index = OFF");
    connection_.Attach(server_->MasterFile(), "master");
    catalogs_["master"] = std::make_unique<DatabaseCatalog>("master", "master");
    Reload(*catalogs_["master"]);
    // Each session's tempdb holds its # tables, with system tables of its own.
    CreateSystemTables(connection_, "temp", false);
    catalogs_["tempdb"] = std::make_unique<DatabaseCatalog>("tempdb", "temp");
    Reload(*catalogs_["tempdb"]);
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
        throw SqlException(4060, 11,
                           "Cannot open database requested in login '" + canonical +
                               "'. Login fails.");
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
            connection_.Detach(CatalogKey(*it));
            catalogs_.erase(CatalogKey(*it));
            attachOrder_.erase(it);
            ++epoch_;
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

void SessionImpl::Reload(DatabaseCatalog& catalog) {
    catalog.Load(connection_);
    catalog.SetLoadedVersion(connection_.SchemaVersion(catalog.Schema()));
    ++epoch_;
}

void SessionImpl::RefreshCatalogs() {
    // Definitions change seldom, and reading each file's schema version costs a lock on it:
    // the files are read again when a session of this process changed a definition, and
    // otherwise now and then for the changes of other processes.
    ForgetChangedRights();
    long changes = server_->schemaChanges.load();
    auto now = std::chrono::steady_clock::now();
    if (changes == seenSchemaChanges_ && now - lastSchemaCheck_ < std::chrono::milliseconds(200))
        return;
    seenSchemaChanges_ = changes;
    lastSchemaCheck_ = now;
    for (auto& [key, cat] : catalogs_)
        if (cat->Schema() != "temp" &&
            connection_.SchemaVersion(cat->Schema()) != cat->LoadedVersion())
            Reload(*cat);
}

void SessionImpl::SchemaChanged(DatabaseCatalog& catalog, const std::string& object) {
    catalog.ReloadObject(connection_, object);
    catalog.SetLoadedVersion(connection_.SchemaVersion(catalog.Schema()));
    ++epoch_;
    if (catalog.Schema() != "temp") ++server_->schemaChanges;
}

void SessionImpl::SchemaChanged(DatabaseCatalog& catalog) {
    Reload(catalog);
    if (catalog.Schema() != "temp") ++server_->schemaChanges;
}

DatabaseCatalog& SessionImpl::CatalogFor(const sqlserver::ObjectName& name) {
    if (name.name.rfind("##", 0) == 0) return *catalogs_["##"];
    if (!name.name.empty() && name.name[0] == '#') return *catalogs_["tempdb"];
    return Catalog(name.database.empty() ? state_.database : name.database);
}

std::shared_ptr<const TableInfo> SessionImpl::ResolveTable(const sqlserver::ObjectName& name) {
    if (!firings_.empty())
        if (auto pseudo = PseudoTable(name)) return pseudo;
    DatabaseCatalog& cat = CatalogFor(name);
    auto t = cat.FindTable(name.name);
    if (!t) ThrowInvalidObject(name.Display());
    RequireRight(*t, Right::Select);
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

Value SessionImpl::ColumnLength(const std::string& table, const std::string& column) {
    Value id = ObjectId(table);
    if (!std::holds_alternative<std::int64_t>(id)) return std::monostate{};
    auto t = Catalog(state_.database).FindTableById(static_cast<int>(std::get<std::int64_t>(id)));
    if (!t) t = catalogs_["tempdb"]->FindTableById(static_cast<int>(std::get<std::int64_t>(id)));
    if (!t) return std::monostate{};
    int i = t->FindColumn(column);
    if (i < 0) return std::monostate{};
    return std::int64_t{t->columns[static_cast<std::size_t>(i)].type.length};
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
    std::vector<Token> tokens;
    try {
        tokens = Tokenize(text, state_.options.quotedIdentifier);
    } catch (const SqlException& e) {
        out.items.push_back(MessageItem(e.ToMessage(1)));
        state_.lastError = e.Number();
        return out;
    }
    std::string shape = ShapeKey(tokens);
    if (state_.options.quotedIdentifier) shape += "\x04Q";
    std::vector<Value> literals;
    std::vector<const Token*> literalTokens;
    for (const Token& t : tokens)
        if (t.slot >= 0) {
            literals.push_back(LiteralValue(t));
            literalTokens.push_back(&t);
        }
    CachedBatch* batch = cache_.Find(shape, literalTokens);
    std::unique_ptr<CachedBatch> once;
    if (!batch) {
        auto parsed = std::make_unique<CachedBatch>();
        try {
            parsed->batch = ParseBatch(text, tokens);
        } catch (const SqlException& e) {
            out.items.push_back(MessageItem(e.ToMessage(1)));
            state_.lastError = e.Number();
            return out;
        }
        for (int slot : parsed->batch.structuralSlots)
            parsed->structural.emplace_back(slot,
                                            literalTokens[static_cast<std::size_t>(slot)]->text);
        // A batch run from within another (EXEC of a text) is not kept: the cache must not
        // drop the tree that is running.
        if (parsed->batch.cacheable && !run_) {
            batch = cache_.Keep(shape, std::move(parsed));
        } else {
            once = std::move(parsed);
            batch = once.get();
        }
    }
    Run run;
    run.literals = std::move(literals);
    run.batch = batch;
    run.out = &out;
    Run* outer = run_;
    run_ = &run;
    state_.variables.clear();
    RunToEnd([&] {
        RefreshCatalogs();
        ExecList(batch->batch.statements);
    });
    run_ = outer;
    state_.variables.clear();
    if (!outer) EndBatchCursors();
    if (!outer) connection_.TrimCache();
    return out;
}

void SessionImpl::RunToEnd(const std::function<void()>& work) {
    try {
        work();
    } catch (const BatchAbort&) {
    } catch (const SqlException& e) {
        try {
            Report(e, 1);
        } catch (const BatchAbort&) {
        }
    } catch (const StorageError& e) {
        // What the storage could not do at all: a lock it waited for in vain.
        ReportMessage(1222, 16, 1, 1, e.Message());
    }
}

void SessionImpl::Report(const SqlException& e, int line, const Stmt* statement) {
    const Message message = e.ToMessage(line);
    run_->out->items.push_back(MessageItem(message));
    state_.lastError = e.Number();
    // Under SET XACT_ABORT ON a run-time error undoes the whole transaction and ends the batch.
    if (state_.xactAbort && e.Severity() > 10 && e.Number() != 50000 && state_.tranCount > 0) {
        RollbackAll();
        throw BatchAbort{};
    }
    bool changesData = false;
    if (statement) {
        switch (statement->kind) {
            case StmtKind::Insert:
            case StmtKind::Update:
            case StmtKind::Delete:
            case StmtKind::AlterTable:
                changesData = true;
                break;
            case StmtKind::Select:
                changesData = !static_cast<const SelectStmt*>(statement)->select->into.Empty();
                break;
            default:
                break;
        }
    }
    if (changesData && TerminatesStatement(e.Number())) {
        run_->out->items.push_back(
            MessageItem(Message{3621, 0, 1, message.line, "The statement has been terminated."}));
    }
    if (e.Scope() == ErrorScope::Batch || e.Severity() > 16) throw BatchAbort{};
}

void SessionImpl::RollbackAll() {
    if (connection_.InTransaction()) connection_.Exec("ROLLBACK");
    state_.tranCount = 0;
    state_.savepoints.clear();
    // What the transaction defined is gone with it.
    for (auto& [k, c] : catalogs_) Reload(*c);
}

void SessionImpl::AddRowCount(std::int64_t n) {
    state_.lastRowCount = n;
    if (state_.options.noCount) return;
    ResultItem item{ResultItem::Kind::RowCount, {}, n, {}};
    run_->out->items.push_back(std::move(item));
}

SessionImpl::Flow SessionImpl::ExecList(const std::vector<StmtPtr>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Flow f = ExecStmt(*list[i]);
        if (f == Flow::Goto) {
            bool found = false;
            for (std::size_t j = 0; j < list.size(); ++j) {
                const Stmt& s = *list[j];
                if (s.kind == StmtKind::Label &&
                    static_cast<const SimpleStmt&>(s).name == run_->gotoLabel) {
                    i = j;
                    found = true;
                    break;
                }
            }
            if (found) continue;
            return f;
        }
        if (f != Flow::Next) return f;
    }
    return Flow::Next;
}

SessionImpl::Flow SessionImpl::ExecStmt(const Stmt& s) {
    if (cancel_) throw BatchAbort{};
    if (state_.tranCount > 0 && !connection_.InTransaction()) {
        state_.tranCount = 0;
        state_.savepoints.clear();
    }
    switch (s.kind) {
        case StmtKind::Block:
            return ExecList(static_cast<const BlockStmt&>(s).body);
        case StmtKind::If: {
            const auto& st = static_cast<const IfStmt&>(s);
            bool yes;
            try {
                yes = Test(*st.condition);
            } catch (const SqlException& e) {
                Report(e, s.line);
                return Flow::Next;
            }
            state_.lastError = 0;
            if (yes) return ExecStmt(*st.then);
            if (st.otherwise) return ExecStmt(*st.otherwise);
            return Flow::Next;
        }
        case StmtKind::While: {
            const auto& st = static_cast<const WhileStmt&>(s);
            for (;;) {
                if (cancel_) throw BatchAbort{};
                bool yes;
                try {
                    yes = Test(*st.condition);
                } catch (const SqlException& e) {
                    Report(e, s.line);
                    return Flow::Next;
                }
                state_.lastError = 0;
                if (!yes) break;
                Flow f = ExecStmt(*st.body);
                if (f == Flow::Break) break;
                if (f == Flow::Continue || f == Flow::Next) continue;
                return f;
            }
            return Flow::Next;
        }
        case StmtKind::Break:
            return Flow::Break;
        case StmtKind::Continue:
            return Flow::Continue;
        case StmtKind::Return:
            return ExecReturn(static_cast<const SimpleStmt&>(s));
        case StmtKind::Goto:
            run_->gotoLabel = static_cast<const SimpleStmt&>(s).name;
            return Flow::Goto;
        case StmtKind::Label:
            return Flow::Next;
        default:
            break;
    }
    try {
        ExecSimple(s);
        // After EXEC, @@ERROR tells what the procedure's last statement left.
        if (s.kind != StmtKind::Raiserror && s.kind != StmtKind::Execute) state_.lastError = 0;
    } catch (const SqlException& e) {
        Report(e, s.line, &s);
    } catch (const StorageError& e) {
        try {
            RaiseStorage(e, nullptr, "");
        } catch (const SqlException& mapped) {
            Report(mapped, s.line, &s);
        }
    }
    return Flow::Next;
}

Value SessionImpl::GlobalValue(const std::string& name) const {
    if (Value v; RoutineGlobal(name, v)) return v;
    if (name == "@@error") return state_.lastError;
    if (name == "@@rowcount") return state_.lastRowCount;
    if (name == "@@identity") return state_.lastIdentity;
    if (name == "@@trancount") return std::int64_t{state_.tranCount};
    if (name == "@@spid") return std::int64_t{state_.spid};
    if (name == "@@version") return std::string(kVersion);
    if (name == "@@servername" || name == "@@servicename") {
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
        std::string h = host;
        for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name == "@@servicename" ? std::string("MSSQLServer") : h;
    }
    if (name == "@@language") return std::string("us_english");
    if (name == "@@datefirst") return std::int64_t{7};
    if (name == "@@max_connections") return std::int64_t{32767};
    if (name == "@@textsize") return std::int64_t{64512};
    if (name == "@@microsoftversion") return std::int64_t{117440512};
    return std::int64_t{0};
}

Statement& SessionImpl::Bind(Plan& plan) {
    if (!plan.statement || plan.generation != connection_.Generation()) {
        plan.statement = &connection_.Prepare(plan.sql);
        plan.generation = connection_.Generation();
    } else {
        plan.statement->Reset();
    }
    Statement& st = *plan.statement;
    for (std::size_t i = 0; i < plan.params.size(); ++i) {
        const Param& p = plan.params[i];
        int index = static_cast<int>(i + 1);
        switch (p.kind) {
            case Param::Kind::Literal:
                st.Bind(index, run_->literals[static_cast<std::size_t>(p.slot)]);
                break;
            case Param::Kind::Variable: {
                auto it = state_.variables.find(p.name);
                st.Bind(index, it == state_.variables.end() ? Value{} : it->second.value);
                break;
            }
            case Param::Kind::Global:
                st.Bind(index, GlobalValue(p.name));
                break;
        }
    }
    return st;
}

std::vector<Value> SessionImpl::ReadRow(Statement& st, const std::vector<OutputColumn>& columns) {
    std::vector<Value> row;
    row.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        row.push_back(Normalize(st.ColumnValue(static_cast<int>(i)), columns[i].type));
    return row;
}

Value SessionImpl::VariableValue(const std::string& name) {
    auto it = state_.variables.find(name);
    return it == state_.variables.end() ? Value{} : it->second.value;
}

void SessionImpl::Assign(const std::string& variable, const Value& value) {
    auto it = state_.variables.find(variable);
    if (it == state_.variables.end())
        throw SqlException(137, 15, "Must declare the variable '" + variable + "'.",
                           ErrorScope::Batch);
    it->second.value = Normalize(value, it->second.type);
}

Value SessionImpl::Evaluate(const Expr& e, const SqlType* as) {
    Plan& p = PlanFor(&e, [&](Plan& plan, Translator& tr) {
        Scope none;
        ExprSql x = tr.Expression(e, none);
        OutputColumn c;
        c.type = as ? *as : x.type;
        plan.sql = "SELECT " + (as ? tr.Convert(x, *as, Fit::Convert) : x.sql);
        plan.columns.push_back(c);
    });
    Statement& st = Bind(p);
    StatementReset reset{st};
    try {
        if (!st.Step()) return std::monostate{};
    } catch (const StorageError& err) {
        RaiseStorage(err, nullptr, "");
    }
    return Normalize(st.ColumnValue(0), p.columns[0].type);
}

bool SessionImpl::Test(const Expr& condition) {
    Plan& p = PlanFor(&condition, [&](Plan& plan, Translator& tr) {
        Scope none;
        plan.sql = "SELECT CASE WHEN " + tr.Condition(condition, none) + " THEN 1 ELSE 0 END";
    });
    Statement& st = Bind(p);
    StatementReset reset{st};
    try {
        if (!st.Step()) return false;
    } catch (const StorageError& err) {
        RaiseStorage(err, nullptr, "");
    }
    return IntegerOf(st.ColumnValue(0)) != 0;
}

void SessionImpl::RaiseStorage(const StorageError& e, const TableInfo* table, const char* verb) {
    int number, severity;
    bool batch;
    std::string text;
    if (DecodeError(e.Message(), number, severity, batch, text))
        throw SqlException(number, severity, text,
                           batch ? ErrorScope::Batch : ErrorScope::Statement);
    const std::string& m = e.Message();
    if (e.IsNotNull() && table) {
        std::string column = m.substr(m.rfind('.') + 1);
        int i = table->FindColumn(column);
        if (i >= 0) column = table->columns[static_cast<std::size_t>(i)].name;
        throw SqlException(515, 16,
                           "Cannot insert the value NULL into column '" + column + "', table '" +
                               table->database + ".dbo." + table->name +
                               "'; column does not allow nulls. " + verb + " fails.");
    }
    if (e.IsUnique() && table) {
        std::vector<std::string> columns;
        std::size_t pos = m.find(": ");
        std::string list = pos == std::string::npos ? "" : m.substr(pos + 2);
        std::size_t start = 0;
        while (start < list.size()) {
            std::size_t comma = list.find(", ", start);
            std::string item =
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            columns.push_back(CatalogKey(item.substr(item.rfind('.') + 1)));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
        for (const auto& ix : table->indexes) {
            if (!ix.unique || ix.columns.size() != columns.size()) continue;
            bool same = true;
            for (std::size_t k = 0; k < columns.size(); ++k)
                if (CatalogKey(ix.columns[k]) != columns[k]) same = false;
            if (!same) continue;
            if (ix.primaryKey || ix.uniqueConstraint)
                throw SqlException(
                    2627, 14,
                    std::string("Violation of ") + (ix.primaryKey ? "PRIMARY KEY" : "UNIQUE KEY") +
                        " constraint '" + ix.name + "'. Cannot insert duplicate key in object '" +
                        table->name + "'.");
            throw SqlException(2601, 14,
                               "Cannot insert duplicate key row in object '" + table->name +
                                   "' with unique index '" + ix.name + "'.");
        }
        throw SqlException(2627, 14,
                           "Cannot insert duplicate key in object '" + table->name + "'.");
    }
    if (e.IsBusy()) throw SqlException(1222, 16, "Lock request time out period exceeded.");
    if ((e.Code() & 0xFF) == 9)
        throw SqlException(3617, 11, "The query was cancelled.", ErrorScope::Batch);
    if (e.IsCheck() && table && m.find(IdentityRangeCheck) != std::string::npos) {
        for (const auto& c : table->columns)
            if (c.identity)
                throw SqlException(8115, 16,
                                   std::string("Arithmetic overflow error converting IDENTITY to "
                                               "data type ") +
                                       TypeName(c.type.kind) + ".");
    }
    if (e.IsCheck() && table)
        throw SqlException(547, 16,
                           std::string(verb) +
                               " statement conflicted with COLUMN CHECK constraint. The "
                               "conflict occurred in database '" +
                               table->database + "', table '" + table->name + "'.");
    throw SqlException(8180, 16, m, ErrorScope::Statement);
}

void SessionImpl::StepWrite(Statement& st, const TableInfo* table, const char* verb) {
    try {
        while (st.Step()) {
        }
    } catch (const StorageError& e) {
        RaiseStorage(e, table, verb);
    }
}

// ---- statements ----

void SessionImpl::ExecSimple(const Stmt& s) {
    RequireDefinitionRight(s);
    switch (s.kind) {
        case StmtKind::Select:
            ExecSelect(static_cast<const SelectStmt&>(s));
            break;
        case StmtKind::Insert:
        case StmtKind::Update:
        case StmtKind::Delete:
            ExecDml(s);
            break;
        case StmtKind::Truncate:
            ddl_.ExecTruncate(static_cast<const TruncateStmt&>(s));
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
        case StmtKind::Declare:
            ExecDeclare(static_cast<const DeclareStmt&>(s));
            break;
        case StmtKind::Set: {
            const auto& st = static_cast<const SetStmt&>(s);
            const SqlType* t = VariableType(st.variable);
            if (!t)
                throw SqlException(137, 15, "Must declare the variable '" + st.variable + "'.",
                                   ErrorScope::Batch, s.line);
            SqlType type = *t;
            Assign(st.variable, Evaluate(*st.value, &type));
            state_.lastRowCount = 1;
            break;
        }
        case StmtKind::SetOption:
            ExecSetOption(static_cast<const SetOptionStmt&>(s));
            break;
        case StmtKind::Print: {
            const auto& st = static_cast<const SimpleStmt&>(s);
            SqlType text = MakeType(TypeKind::VarChar, 8000);
            Value v = Evaluate(*st.expr, &text);
            ReportMessage(0, 0, 1, s.line, TextOf(v));
            break;
        }
        case StmtKind::Raiserror:
            ExecRaiserror(static_cast<const RaiserrorStmt&>(s));
            break;
        case StmtKind::Begin:
        case StmtKind::Commit:
        case StmtKind::Rollback:
        case StmtKind::Save:
            ExecTransaction(static_cast<const SimpleStmt&>(s));
            break;
        case StmtKind::Waitfor: {
            const auto& st = static_cast<const SimpleStmt&>(s);
            Value v = Evaluate(*st.expr);
            if (st.name == "delay") {
                long long ms = DelayMilliseconds(TextOf(v));
                auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
                while (std::chrono::steady_clock::now() < until) {
                    if (cancel_) throw BatchAbort{};
                    std::this_thread::sleep_for(
                        std::chrono::milliseconds(std::min<long long>(20, ms)));
                }
            }
            break;
        }
        case StmtKind::Execute:
            ExecExecute(static_cast<const ExecuteStmt&>(s));
            break;
        case StmtKind::CreateProcedure:
            ExecCreateProcedure(static_cast<const CreateProcedureStmt&>(s));
            break;
        case StmtKind::CreateTrigger:
            ExecCreateTrigger(static_cast<const CreateTriggerStmt&>(s));
            break;
        case StmtKind::DropProcedure:
        case StmtKind::DropTrigger:
            ExecDropRoutine(static_cast<const DropStmt&>(s));
            break;
        case StmtKind::DeclareCursor:
            ExecDeclareCursor(static_cast<const DeclareCursorStmt&>(s));
            break;
        case StmtKind::OpenCursor:
        case StmtKind::FetchCursor:
        case StmtKind::CloseCursor:
        case StmtKind::DeallocateCursor:
            ExecCursor(static_cast<const CursorStmt&>(s));
            break;
        case StmtKind::Admin:
            AdminCommands(*this).Run(static_cast<const AdminStmt&>(s));
            break;
        default:
            break;
    }
}

void SessionImpl::ExecSelect(const SelectStmt& s) {
    if (!s.select->into.Empty()) return ExecSelectInto(s);
    Plan& p = PlanFor(&s, [&](Plan& plan, Translator& tr) {
        QuerySql q = tr.Query(*s.select, nullptr);
        plan.sql = q.sql;
        plan.columns = q.columns;
        plan.assignments = q.assignments;
    });
    Statement& st = Bind(p);
    StatementReset reset{st};
    bool assigns = !p.assignments.empty() && !p.assignments[0].empty();
    std::int64_t rows = 0;
    try {
        if (assigns) {
            // The statement assigns the variables itself, row after row.
            while (st.Step()) {
                ++rows;
                if (state_.options.rowCount > 0 && rows >= state_.options.rowCount) break;
            }
            state_.lastRowCount = rows;
            return;
        }
        ResultItem item{ResultItem::Kind::ResultSet, {}, 0, {}};
        for (const auto& c : p.columns) {
            item.resultSet.columns.push_back(ResultColumn(c));
            // The plan may come from a text whose literal was shorter or longer.
            if (c.literalSlot >= 0)
                if (auto* text = std::get_if<std::string>(
                        &run_->literals[static_cast<std::size_t>(c.literalSlot)]))
                    item.resultSet.columns.back().size =
                        std::max<int>(1, static_cast<int>(base::GbkLength(*text)));
        }
        while (st.Step()) {
            if (cancel_) throw BatchAbort{};
            item.resultSet.rows.push_back(ReadRow(st, p.columns));
            if (state_.options.rowCount > 0 &&
                static_cast<long long>(item.resultSet.rows.size()) >= state_.options.rowCount)
                break;
        }
        state_.lastRowCount = static_cast<std::int64_t>(item.resultSet.rows.size());
        run_->out->items.push_back(std::move(item));
    } catch (const StorageError& e) {
        RaiseStorage(e, nullptr, "SELECT");
    }
}

void SessionImpl::ExecInsert(const InsertStmt& s) {
    Plan& p = PlanFor(&s, [&](Plan& plan, Translator& tr) {
        DmlSql d = tr.Insert(s);
        plan.sql = d.sql;
        plan.table = d.table;
    });
    std::int64_t n = 0;
    auto insert = [&] {
        Statement& st = Bind(p);
        StatementReset reset{st};
        StepWrite(st, p.table.get(), "INSERT");
        n = connection_.Changes();
    };
    if (p.table->IdentityCountsDown())
        Atomically([&] {
            insert();
            FollowLowestIdentity(connection_, *p.table);
        });
    else
        insert();
    // @@IDENTITY follows the last insert: NULL when its table numbers no rows.
    if (n > 0)
        state_.lastIdentity =
            p.table->HasIdentity() ? Value{connection_.LastInsertRowid()} : Value{};
    AddRowCount(n);
}

void SessionImpl::ExecUpdate(const UpdateStmt& s) {
    Plan& p = PlanFor(&s, [&](Plan& plan, Translator& tr) {
        DmlSql d = tr.Update(s);
        plan.sql = d.sql;
        plan.table = d.table;
    });
    {
        Statement& st = Bind(p);
        StatementReset reset{st};
        try {
            while (st.Step()) {
            }
            AddRowCount(connection_.Changes());
            return;
        } catch (const StorageError& e) {
            if (!e.IsUnique()) RaiseStorage(e, p.table.get(), "UPDATE");
        }
    }
    UpdateWithDeferredUniqueness(p);
}

// The storage checks uniqueness row by row; the server checks it when the statement ends.
// An update that collides on the way (k = k + 1) runs again without the unique indexes,
// which are then rebuilt: only a result that is not unique fails.
void SessionImpl::UpdateWithDeferredUniqueness(Plan& p) {
    const TableInfo& t = *p.table;
    std::int64_t changed = 0;
    Atomically([&] {
        // A table keyed by its storage is kept by rowid alone while the update runs.
        DatabaseCatalog& cat = Catalog(t.database);
        const std::string keyColumn = ddl_.StorageKeyColumn(t);
        bool keyed = false;
        for (const auto& ix : t.indexes) keyed = keyed || DdlEngine::KeyedBy(ix, keyColumn);
        // The rebuild drops the storage's triggers that keep the rows for the server's own.
        bool capturing = keyed && CaptureTriggersPresent(t) > 0;
        if (keyed) ddl_.RekeyTable(cat, t, false);
        if (capturing) PrepareCapture(t);
        for (const auto& ix : t.indexes)
            if (ix.unique) connection_.Exec("DROP INDEX " + t.IndexSqlName(ix.name));
        {
            Statement& st = Bind(p);
            StatementReset reset{st};
            StepWrite(st, &t, "UPDATE");
            changed = connection_.Changes();
        }
        // The keyed table made anew checks the key and makes every index again.
        if (keyed) {
            ddl_.RekeyTable(cat, t, true);
            return;
        }
        for (const auto& ix : t.indexes) {
            if (!ix.unique) continue;
            try {
                connection_.Exec(ddl_.IndexSql(t, ix));
            } catch (const StorageError& e) {
                RaiseStorage(e, &t, "UPDATE");
            }
        }
    });
    AddRowCount(changed);
}

void SessionImpl::ExecDelete(const DeleteStmt& s) {
    Plan& p = PlanFor(&s, [&](Plan& plan, Translator& tr) {
        DmlSql d = tr.Delete(s);
        plan.sql = d.sql;
        plan.table = d.table;
    });
    Statement& st = Bind(p);
    StatementReset reset{st};
    StepWrite(st, p.table.get(), "DELETE");
    AddRowCount(connection_.Changes());
}

void SessionImpl::ExecDeclare(const DeclareStmt& s) {
    for (const auto& v : s.vars) {
        std::optional<UserTypeInfo> user =
            FindUserType(connection_, Catalog(state_.database).Schema(), v.type);
        if (!v.type.known && !user)
            throw SqlException(2715, 16,
                               "Column or parameter #1: Cannot find data type " + v.type.name + ".",
                               ErrorScope::Batch, s.line);
        if (state_.variables.count(v.name))
            throw SqlException(134, 15,
                               "The variable name '" + v.name +
                                   "' has already been declared. Variable names must be unique "
                                   "within a query batch "
                                   "or stored procedure.",
                               ErrorScope::Batch, s.line);
        state_.variables[v.name] = Variable{user ? user->type : v.type.type, std::monostate{}};
    }
}

void SessionImpl::ExecSetOption(const SetOptionStmt& s) {
    bool on = s.value == "on";
    if (!s.options.empty() && s.options[0] == "identity_insert") {
        auto t = ResolveTable(s.table);
        std::string key = CatalogKey(t->database + "." + t->name);
        if (on)
            state_.options.identityInsertTable = key;
        else if (state_.options.identityInsertTable == key)
            state_.options.identityInsertTable.clear();
        ++epoch_;
        return;
    }
    for (const auto& o : s.options) {
        if (o == "xact_abort")
            state_.xactAbort = on;
        else if (o == "nocount")
            state_.options.noCount = on;
        else if (o == "ansi_nulls")
            state_.options.ansiNulls = on, ++epoch_;
        else if (o == "concat_null_yields_null")
            state_.options.concatNullYieldsNull = on, ++epoch_;
        else if (o == "quoted_identifier")
            state_.options.quotedIdentifier = on;
        else if (o == "ansi_warnings")
            state_.options.ansiWarnings = on, ++epoch_;
        else if (o == "ansi_defaults")
            state_.options.ansiNulls = state_.options.quotedIdentifier =
                state_.options.ansiWarnings = on,
            ++epoch_;
        else if (o == "lock_timeout") {
            // Milliseconds a statement waits for another session's lock; -1 waits on.
            std::int64_t ms = IntegerOf(s.expr ? Evaluate(*s.expr) : Value{std::int64_t{-1}});
            connection_.SetBusyTimeout(
                ms < 0 ? 24 * 3600 * 1000
                       : static_cast<int>(std::min<std::int64_t>(ms, INT32_MAX)));
        } else if (o == "rowcount") {
            Value v = s.expr ? Evaluate(*s.expr) : Value{std::int64_t{0}};
            state_.options.rowCount = IntegerOf(v);
            ++epoch_;  // UPDATE and DELETE plans follow the limit
        } else if (o == "dateformat") {
            static const std::pair<const char*, DateOrder> orders[] = {
                {"mdy", DateOrder::MDY}, {"dmy", DateOrder::DMY}, {"ymd", DateOrder::YMD},
                {"ydm", DateOrder::YDM}, {"myd", DateOrder::MYD}, {"dym", DateOrder::DYM}};
            bool found = false;
            for (const auto& [n, d] : orders)
                if (s.value == n) state_.dateOrder = d, found = true;
            if (!found)
                throw SqlException(1005, 15,
                                   "Line " + std::to_string(s.line) +
                                       ": Invalid format specified for SET DATEFORMAT.",
                                   ErrorScope::Batch, s.line);
        }
        // The other options (TEXTSIZE, isolation levels...) have
        // no effect on this server and are accepted as they are.
    }
}

void SessionImpl::ExecRaiserror(const RaiserrorStmt& s) {
    std::vector<Value> args;
    for (const auto& a : s.args) args.push_back(Evaluate(*a));
    if (args.size() < 2)
        throw SqlException(
            170, 15, "Line " + std::to_string(s.line) + ": Incorrect syntax near 'RAISERROR'.",
            ErrorScope::Batch, s.line);
    int severity = static_cast<int>(IntegerOf(args[1]));
    int state = args.size() > 2 ? static_cast<int>(IntegerOf(args[2])) : 1;
    int number = 50000;
    std::string text;
    if (std::holds_alternative<std::string>(args[0])) {
        const std::string& format = std::get<std::string>(args[0]);
        std::size_t next = 3;
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (format[i] != '%') {
                text += format[i];
                continue;
            }
            if (i + 1 < format.size() && format[i + 1] == '%') {
                text += '%';
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            while (j < format.size() && std::string_view("-+ #0123456789.lhI64").find(format[j]) !=
                                            std::string_view::npos)
                ++j;
            if (j >= format.size()) break;
            char type = format[j];
            std::string arg =
                next < args.size()
                    ? (std::holds_alternative<std::monostate>(args[next]) ? "(null)"
                                                                          : TextOf(args[next]))
                    : "(null)";
            ++next;
            if (type == 'x' || type == 'X') {
                char buf[32];
                std::snprintf(
                    buf, sizeof buf, type == 'x' ? "%llx" : "%llX",
                    static_cast<unsigned long long>(std::strtoll(arg.c_str(), nullptr, 10)));
                arg = buf;
            }
            text += arg;
            i = j;
        }
    } else {
        number = static_cast<int>(IntegerOf(args[0]));
        text = "RAISERROR could not locate entry for error " + std::to_string(number) +
               " in sysmessages.";
        if (number < 50000) number = 2758;
    }
    severity = std::clamp(severity, 0, 25);
    ReportMessage(number, severity, state, s.line, text);
    if (severity <= 10) state_.lastError = 0;
}

void SessionImpl::ExecExecute(const ExecuteStmt& s) {
    if (!s.dynamicText && AdminCommands(*this).RunSystemProcedure(s)) return;
    if (!s.dynamicText) return ExecProcedure(s);
    SqlType text = MakeType(TypeKind::VarChar, 8000);
    Value v = Evaluate(*s.dynamicText, &text);
    std::string sql = TextOf(v);
    auto saved = std::move(state_.variables);
    Run* outer = run_;
    // The # tables the dynamic batch makes are its own and go when it ends.
    const std::int64_t tempMark = TempTableMark();
    BatchResult inner = Execute(sql);
    DropTempTablesSince(tempMark);
    run_ = outer;
    state_.variables = std::move(saved);
    for (auto& item : inner.items) run_->out->items.push_back(std::move(item));
}

void SessionImpl::ExecTransaction(const SimpleStmt& s) {
    switch (s.kind) {
        case StmtKind::Begin:
            if (state_.tranCount == 0) {
                // The transaction takes the current database for writing at once (so that its
                // reads and writes see one state) and the others when it first writes to them.
                try {
                    connection_.Exec("BEGIN");
                    connection_.Exec("UPDATE " + QuoteName(Catalog(state_.database).Schema()) +
                                     ".sysobjects SET id = id WHERE 0");
                } catch (const StorageError& e) {
                    if (connection_.InTransaction()) connection_.Exec("ROLLBACK");
                    RaiseStorage(e, nullptr, "");
                }
                state_.tranName = s.name;
            }
            ++state_.tranCount;
            break;
        case StmtKind::Commit:
            if (state_.tranCount == 0)
                throw SqlException(
                    3902, 16,
                    "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
            if (--state_.tranCount == 0) {
                connection_.Exec("COMMIT");
                state_.savepoints.clear();
                // Definitions the transaction made are now there for the other sessions.
                ++server_->schemaChanges;
            }
            break;
        case StmtKind::Rollback: {
            if (state_.tranCount == 0)
                throw SqlException(
                    3903, 16,
                    "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
            if (!s.name.empty() && CatalogKey(s.name) != CatalogKey(state_.tranName)) {
                auto it = std::find_if(
                    state_.savepoints.rbegin(), state_.savepoints.rend(),
                    [&](const std::string& n) { return CatalogKey(n) == CatalogKey(s.name); });
                if (it == state_.savepoints.rend())
                    throw SqlException(6401, 16,
                                       "Cannot roll back " + s.name +
                                           ". No transaction or savepoint of that name was found.");
                connection_.Exec("ROLLBACK TO " + QuoteName(CatalogKey(s.name)));
                state_.savepoints.erase(it.base() - 1 + 1, state_.savepoints.end());
                break;
            }
            RollbackAll();
            break;
        }
        case StmtKind::Save:
            if (state_.tranCount == 0)
                throw SqlException(
                    628, 16, "Cannot issue SAVE TRANSACTION when there is no active transaction.");
            connection_.Exec("SAVEPOINT " + QuoteName(CatalogKey(s.name)));
            state_.savepoints.push_back(s.name);
            break;
        default:
            break;
    }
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

}  // namespace sqlserver
