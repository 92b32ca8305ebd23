#include "platform/sqlserver/storage/connection.h"

#include <sqlite3.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/storage/ownerfiles.h"

namespace sqlserver {
namespace {

[[noreturn]] void Fail(sqlite3* db, int rc) {
    throw StorageError(sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc,
                       sqlite3_errmsg(db));
}

// The text with each parameter ?N (or a bare ?, the one after the highest so far) made a bare ?,
// and for each parameter number the slots it fills. Quoted texts, names and comments are passed
// over whole.
std::string AnonymousSlots(const std::string& sql, std::vector<std::vector<int>>& slots) {
    std::string out;
    out.reserve(sql.size());
    int slot = 0;
    std::size_t i = 0;
    auto copyTo = [&](std::size_t end) {
        end = std::min(end, sql.size());
        out.append(sql, i, end - i);
        i = end;
    };
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::size_t end = i + 1;
            for (;;) {
                end = sql.find(close, end);
                if (end == std::string::npos || close == ']' || end + 1 >= sql.size() ||
                    sql[end + 1] != close)
                    break;
                end += 2;  // a doubled quote stands for itself
            }
            copyTo(end == std::string::npos ? end : end + 1);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            copyTo(sql.find('\n', i));
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            copyTo(end == std::string::npos ? end : end + 2);
        } else if (c == '?') {
            std::size_t end = i + 1;
            while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') ++end;
            const std::size_t number =
                end > i + 1 ? std::stoul(sql.substr(i + 1, end - i - 1)) : slots.size();
            if (number >= slots.size()) slots.resize(number + 1);
            slots[number].push_back(++slot);
            out += '?';
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    if (slots.empty()) slots.resize(1);
    return out;
}

}  // namespace

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::Reset() {
    lastUse_ = ++connection_.uses_;
    // Every use binds all parameters again: they need no clearing. A statement not stepped
    // since it was made or reset is reset already.
    if (!stepped_) return;
    stepped_ = false;
    sqlite3_reset(stmt_);
}

void Statement::Bind(int number, const Value& v) {
    if (number < 1 || static_cast<std::size_t>(number) >= slots_.size())
        Fail(connection_.db_, SQLITE_RANGE);
    // A short text is kept in the statement's room, which the storage reads in place instead
    // of taking a copy of its own.
    if (const auto* s = std::get_if<std::string>(&v); s && s->size() <= kKeptText) {
        Kept(number).assign(*s);
        BindKept(number);
        return;
    }
    for (int index : slots_[number]) BindSlot(index, v);
}

void Statement::BindSlot(int index, const Value& v) {
    int rc = SQLITE_OK;
    switch (v.index()) {
        case 0:
            rc = sqlite3_bind_null(stmt_, index);
            break;
        case 1:
            rc = sqlite3_bind_int64(stmt_, index, std::get<std::int64_t>(v));
            break;
        case 2:
            rc = sqlite3_bind_double(stmt_, index, std::get<double>(v));
            break;
        case 3: {
            const auto& s = std::get<std::string>(v);
            rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        case 4: {
            const auto& b = std::get<std::vector<unsigned char>>(v);
            rc = sqlite3_bind_blob(stmt_, index, b.data(), static_cast<int>(b.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
    }
    if (rc != SQLITE_OK) Fail(connection_.db_, rc);
}

std::string& Statement::Kept(int number) {
    if (number < 1 || static_cast<std::size_t>(number) >= slots_.size())
        Fail(connection_.db_, SQLITE_RANGE);
    // Sized once: a resize would move the texts the storage points into.
    if (kept_.empty()) kept_.resize(slots_.size());
    return kept_[static_cast<std::size_t>(number)];
}

void Statement::BindKept(int number) {
    const std::string& kept = Kept(number);
    for (int index : slots_[static_cast<std::size_t>(number)]) {
        int rc = sqlite3_bind_text(stmt_, index, kept.data(), static_cast<int>(kept.size()),
                                   SQLITE_STATIC);
        if (rc != SQLITE_OK) Fail(connection_.db_, rc);
    }
}

bool Statement::Step() {
    stepped_ = true;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    int code = sqlite3_extended_errcode(connection_.db_);
    std::string message = sqlite3_errmsg(connection_.db_);
    sqlite3_reset(stmt_);
    connection_.ThrowFunctionError();
    throw StorageError(code, message);
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

Value Statement::ColumnValue(int i) const {
    Value v;
    ReadColumn(i, v);
    return v;
}

void Statement::ReadColumn(int i, Value& into) const {
    // The column's value read through one call of the statement's interface and its type,
    // text and length from the value itself: each call of the statement's own readers enters
    // and leaves the connection and checks it for a failed allocation. The connection has no
    // mutex of its own (it is opened for one thread), so that the value needs none.
    sqlite3_value* v = sqlite3_column_value(stmt_, i);
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            into = static_cast<std::int64_t>(sqlite3_value_int64(v));
            return;
        case SQLITE_FLOAT:
            into = sqlite3_value_double(v);
            return;
        case SQLITE_TEXT: {
            const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const auto n = static_cast<std::size_t>(sqlite3_value_bytes(v));
            if (auto* kept = std::get_if<std::string>(&into))
                kept->assign(p, n);
            else
                into.emplace<std::string>(p, n);
            return;
        }
        case SQLITE_BLOB: {
            const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
            into.emplace<std::vector<unsigned char>>(p, p + sqlite3_value_bytes(v));
            return;
        }
        default:
            into = std::monostate{};
    }
}

std::string Statement::ColumnName(int i) const {
    const char* n = sqlite3_column_name(stmt_, i);
    return n ? n : "";
}

bool Statement::ReadOnly() const {
    return sqlite3_stmt_readonly(stmt_) != 0;
}

namespace {

// With its temporary storage in memory (the sessions keep #tables there), the storage's sorter
// allocates every row it sorts by itself and frees them all at the end. The C library's fast
// bins would hand those rows back to the next sort in the order they were freed, the sorted
// order, so that the rows of the next sort lie scattered over the heap and it runs at half
// speed; without fast bins freed rows merge into whole runs and a sort's rows lie together.
//
// Nor does the heap hand a sort's rows back to the system when the statement ends, only for
// the next statement to fault the same pages in again row by row: the heap keeps up to 64 MiB
// free at its top, and blocks under 32 MiB come from it, the ceilings the C library itself
// moves its thresholds up to once a program frees blocks that large (setting either stops
// that moving).
void KeepSortedRowsTogether() {
#if defined(__GLIBC__)
    static const bool once = [] {
        constexpr int MiB = 1024 * 1024;
        return mallopt(M_MXFAST, 0) == 1 && mallopt(M_TRIM_THRESHOLD, 64 * MiB) == 1 &&
               mallopt(M_MMAP_THRESHOLD, 32 * MiB) == 1;
    }();
    (void)once;
#endif
}

// The storage counts every allocation of every connection under one process-wide lock unless
// told not to, so that sessions on many threads wait for each other at each allocation. The
// server reads no such count; the setting must come before the storage starts.
void CountNoAllocations() {
    static const bool once = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    (void)once;
}

// The storage's switch of its Bloom filters among the optimizations a connection may leave
// out (SQLITE_BloomFilter in its sources).
constexpr unsigned kBloomFilter = 0x00080000;

}  // namespace

Connection::Connection() {
    KeepSortedRowsTogether();
    CountNoAllocations();
    int rc =
        sqlite3_open_v2(":memory:", &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) Fail(db_, rc);
    sqlite3_extended_result_codes(db_, 1);
    // A write waits for another session's write instead of failing at once.
    sqlite3_busy_timeout(db_, kLockTimeoutMs);
    sqlite3_limit(db_, SQLITE_LIMIT_COMPOUND_SELECT, 500);
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 125);
    // An analysis reads at most this many entries of each index: enough to tell a key from
    // a column of few values, at the price of a few milliseconds whatever the table's size.
    Exec("PRAGMA analysis_limit = 1000");
    // A join whose inner side is a derived table or a table without an index on its join
    // columns is read through an index the storage builds on it for the statement, keyed by
    // the comparison's collation, instead of reading the whole inner side again for every
    // outer row. The storage puts a Bloom filter in front of such an index, which hashes a
    // text by its bytes: under the server's collation texts of other lengths are equal
    // ('b' and 'B   '), and the filter would drop their matches. It is left out; a storage
    // built without the switch builds no such indexes at all.
    if (sqlite3_compileoption_used("SQLITE_UNTESTABLE"))
        Exec("PRAGMA automatic_index = OFF");
    else
        sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db_, kBloomFilter);
}

Connection::~Connection() {
    cache_.clear();
    sqlite3_close_v2(db_);
}

void Connection::Attach(const std::string& file, const std::string& schema) {
    // Sessions opening one file at once meet its locks and the setting up of its shared memory,
    // which fail at once instead of waiting: a busy file is tried again within the lock timeout.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockTimeoutMs);
    for (;;) {
        try {
            AttachOnce(file, schema);
            return;
        } catch (const StorageError& e) {
            const int primary = e.Code() & 0xFF;
            const bool busy = e.IsBusy() || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
            if (!busy || std::chrono::steady_clock::now() >= deadline) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Connection::AttachOnce(const std::string& file, const std::string& schema) {
    Exec("ATTACH DATABASE " + QuoteText(file) + " AS " + QuoteName(schema));
    try {
        // A new file is still empty here; its journals take its mode when they are made.
        KeepToOwner(file);
        Exec("PRAGMA " + QuoteName(schema) + ".journal_mode=WAL");
        Exec("PRAGMA " + QuoteName(schema) + ".synchronous=NORMAL");
        // The storage's own cache of a file's pages is 2 MiB, less than a table of a hundred
        // thousand cards with its key: a query reading its rows by the key would read most
        // pages from the file again at every statement. A file's pages are held up to 8 MiB,
        // taken only as the session reads them.
        Exec("PRAGMA " + QuoteName(schema) + ".cache_size=-8192");
    } catch (...) {
        // A failed attach leaves the connection as it was.
        sqlite3_exec(db_, ("DETACH DATABASE " + QuoteName(schema)).c_str(), nullptr, nullptr,
                     nullptr);
        throw;
    }
}

void Connection::Detach(const std::string& schema) {
    ClearCache();
    Exec("DETACH DATABASE " + QuoteName(schema));
}

void Connection::Exec(const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string message = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        ThrowFunctionError();
        throw StorageError(sqlite3_extended_errcode(db_), message);
    }
}

Statement& Connection::Prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        it->second->Reset();
        return *it->second;
    }
    std::vector<std::vector<int>> slots;
    const std::string text = AnonymousSlots(sql, slots);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) Fail(db_, rc);
    ++statementsMade_;
    auto owned = std::make_unique<Statement>(*this, stmt, std::move(slots));
    owned->lastUse_ = ++uses_;
    Statement& ref = *owned;
    cache_.emplace(sql, std::move(owned));
    return ref;
}

std::vector<std::vector<Value>> Connection::Rows(const std::string& sql,
                                                 const std::vector<Value>& params) {
    Statement& st = Prepare(sql);
    StatementReset reset{st};
    for (std::size_t i = 0; i < params.size(); ++i) st.Bind(static_cast<int>(i + 1), params[i]);
    std::vector<std::vector<Value>> rows;
    while (st.Step()) {
        std::vector<Value> row;
        for (int i = 0; i < st.ColumnCount(); ++i) row.push_back(st.ColumnValue(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

void Connection::Run(const std::string& sql, const std::vector<Value>& params) {
    Statement& st = Prepare(sql);
    StatementReset reset{st};
    for (std::size_t i = 0; i < params.size(); ++i) st.Bind(static_cast<int>(i + 1), params[i]);
    while (st.Step()) {
    }
}

void Connection::ClearCache() {
    cache_.clear();
    ++generation_;
}

void Connection::TrimCache() {
    if (cache_.size() <= kCacheCapacity) return;
    std::vector<std::uint64_t> uses;
    uses.reserve(cache_.size());
    for (const auto& [sql, st] : cache_) uses.push_back(st->lastUse_);
    // The use of the oldest statement kept: every use is counted once, so they differ.
    auto oldestKept = uses.end() - static_cast<std::ptrdiff_t>(kTrimmedCache);
    std::nth_element(uses.begin(), oldestKept, uses.end());
    const std::uint64_t cut = *oldestKept;
    std::erase_if(cache_, [cut](const auto& entry) { return entry.second->lastUse_ < cut; });
    ++generation_;
}

std::int64_t Connection::Changes() const {
    return sqlite3_changes64(db_);
}
std::int64_t Connection::LastInsertRowid() const {
    return sqlite3_last_insert_rowid(db_);
}
bool Connection::InTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}
void Connection::Interrupt() {
    sqlite3_interrupt(db_);
}
void Connection::SetBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    sqlite3_busy_timeout(db_, milliseconds);
}

int Connection::UserVersion(const std::string& schema) {
    Statement& s = Prepare("PRAGMA " + QuoteName(schema) + ".user_version");
    int v = 0;
    if (s.Step()) {
        Value x = s.ColumnValue(0);
        if (auto* i = std::get_if<std::int64_t>(&x)) v = static_cast<int>(*i);
    }
    s.Reset();
    return v;
}

std::int64_t Connection::DataVersion(const std::string& schema) {
    Statement& s = Prepare("PRAGMA " + QuoteName(schema) + ".data_version");
    StatementReset reset{s};
    if (!s.Step()) return 0;
    const Value v = s.ColumnValue(0);
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? *n : 0;
}

int Connection::SchemaVersion(const std::string& schema) {
    Statement& s = Prepare("PRAGMA " + QuoteName(schema) + ".schema_version");
    int v = 0;
    if (s.Step()) {
        Value x = s.ColumnValue(0);
        if (auto* i = std::get_if<std::int64_t>(&x)) v = static_cast<int>(*i);
    }
    s.Reset();
    return v;
}

// ---- the engine's functions ----

struct Connection::Registration {
    FunctionBody body;
    void* host;
    Connection* connection;
};

void Connection::Call(sqlite3_context* context, int count, sqlite3_value** values) {
    auto* r = static_cast<Registration*>(sqlite3_user_data(context));
    FunctionCall call(context, count, values, r->host);
    try {
        r->body(call);
    } catch (const SqlException&) {
        // The error leaves Step as it was raised; the storage only learns that the call failed.
        r->connection->functionError_ = std::current_exception();
        sqlite3_result_error(context, "a function of the engine failed", -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

void Connection::ThrowFunctionError() {
    if (functionError_) std::rethrow_exception(std::exchange(functionError_, nullptr));
}

void Connection::Register(const char* name, int arity, bool deterministic, FunctionBody body,
                          void* host) {
    registrations_.push_back(std::make_unique<Registration>(Registration{body, host, this}));
    int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    int rc = sqlite3_create_function_v2(db_, name, arity, flags, registrations_.back().get(), Call,
                                        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(db_, rc);
}

namespace {

int CompareCollated(void* compare, int na, const void* a, int nb, const void* b) {
    return reinterpret_cast<CollationCompare>(compare)(
        std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(na)),
        std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(nb)));
}

}  // namespace

void Connection::RegisterCollation(const char* name, CollationCompare compare) {
    int rc = sqlite3_create_collation_v2(db_, name, SQLITE_UTF8, reinterpret_cast<void*>(compare),
                                         CompareCollated, nullptr);
    if (rc != SQLITE_OK) Fail(db_, rc);
    collations_[name] = compare;
}

CollationCompare Connection::Collation(const std::string& name) const {
    auto it = collations_.find(name);
    return it == collations_.end() ? nullptr : it->second;
}

int CompareStored(const Value& a, const Value& b, CollationCompare text) {
    // The storage's classes in its order: NULL, numbers (integers and reals alike), texts,
    // binaries.
    auto rank = [](const Value& v) {
        switch (v.index()) {
            case 0: return 0;
            case 1:
            case 2: return 1;
            case 3: return 2;
            default: return 3;
        }
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    auto sign = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    switch (ra) {
        case 1: {
            const auto* ia = std::get_if<std::int64_t>(&a);
            const auto* ib = std::get_if<std::int64_t>(&b);
            if (ia && ib) return sign(*ia, *ib);
            const double da = ia ? static_cast<double>(*ia) : std::get<double>(a);
            const double db = ib ? static_cast<double>(*ib) : std::get<double>(b);
            return sign(da, db);
        }
        case 2: {
            const std::string& ta = std::get<std::string>(a);
            const std::string& tb = std::get<std::string>(b);
            if (text) return text(ta, tb);
            return sign(std::string_view(ta), std::string_view(tb));
        }
        case 3: {
            const auto& ba = std::get<std::vector<unsigned char>>(a);
            const auto& bb = std::get<std::vector<unsigned char>>(b);
            return sign(std::string_view(reinterpret_cast<const char*>(ba.data()), ba.size()),
                        std::string_view(reinterpret_cast<const char*>(bb.data()), bb.size()));
        }
        default:
            return 0;
    }
}

// ---- whole databases ----

bool Connection::CopyDatabase(const std::string& toSchema, Connection& from,
                              const std::string& fromSchema, std::string* message) {
    // One backup step copies every page under one read transaction of the source: the copy
    // holds one committed state of it.
    sqlite3_backup* b = sqlite3_backup_init(db_, toSchema.c_str(), from.db_, fromSchema.c_str());
    int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(db_);
    if (b) {
        int finish = sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE) rc = finish;
    }
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return true;
    if (message) *message = sqlite3_errstr(rc);
    return false;
}

std::vector<unsigned char> Connection::Image(const std::string& schema) {
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db_, schema.c_str(), &size, 0);
    if (!bytes) throw StorageError(SQLITE_NOMEM, "out of memory");
    std::vector<unsigned char> image(bytes, bytes + size);
    sqlite3_free(bytes);
    return image;
}

// ---- arguments and results ----

StorageClass FunctionArgument::Class() const {
    switch (sqlite3_value_type(value_)) {
        case SQLITE_INTEGER:
            return StorageClass::Integer;
        case SQLITE_FLOAT:
            return StorageClass::Real;
        case SQLITE_TEXT:
            return StorageClass::Text;
        case SQLITE_BLOB:
            return StorageClass::Blob;
        default:
            return StorageClass::Null;
    }
}

std::int64_t FunctionArgument::Integer() const {
    return sqlite3_value_int64(value_);
}

double FunctionArgument::Real() const {
    return sqlite3_value_double(value_);
}

std::string FunctionArgument::Text() const {
    const unsigned char* t = sqlite3_value_text(value_);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_value_bytes(value_)))
             : "";
}

std::string_view FunctionArgument::View() const {
    const unsigned char* t = sqlite3_value_text(value_);
    return t ? std::string_view(reinterpret_cast<const char*>(t),
                                static_cast<std::size_t>(sqlite3_value_bytes(value_)))
             : std::string_view();
}

std::optional<std::string_view> FunctionArgument::ViewUnlessNull() const {
    // The storage gives no text for NULL only (and when out of memory, which fails the
    // statement anyway).
    const unsigned char* t = sqlite3_value_text(value_);
    if (!t) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(t),
                            static_cast<std::size_t>(sqlite3_value_bytes(value_)));
}

int FunctionArgument::Bytes() const {
    return sqlite3_value_bytes(value_);
}

Value FunctionArgument::ToValue() const {
    switch (Class()) {
        case StorageClass::Integer:
            return Integer();
        case StorageClass::Real:
            return Real();
        case StorageClass::Text:
            return Text();
        case StorageClass::Blob: {
            const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(value_));
            return std::vector<unsigned char>(p, p + sqlite3_value_bytes(value_));
        }
        default:
            return std::monostate{};
    }
}

void FunctionCall::SetNull() {
    sqlite3_result_null(context_);
}
void FunctionCall::SetInteger(std::int64_t v) {
    sqlite3_result_int64(context_, v);
}
void FunctionCall::SetReal(double v) {
    sqlite3_result_double(context_, v);
}
void FunctionCall::SetText(std::string_view v) {
    sqlite3_result_text(context_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}
void FunctionCall::SetArgument(int i) {
    sqlite3_result_value(context_, values_[i]);
}

void FunctionCall::Set(const Value& v) {
    switch (v.index()) {
        case 0:
            return SetNull();
        case 1:
            return SetInteger(std::get<std::int64_t>(v));
        case 2:
            return SetReal(std::get<double>(v));
        case 3:
            return SetText(std::get<std::string>(v));
        case 4: {
            const auto& b = std::get<std::vector<unsigned char>>(v);
            sqlite3_result_blob(context_, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            return;
        }
    }
}

// ---- names and texts of the storage's SQL ----

std::string QuoteName(std::string_view name) {
    std::string s = "\"";
    for (char c : name) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + "\"";
}

std::string QuoteText(std::string_view text) {
    std::string s = "'";
    for (char c : text) {
        if (c == '\'') s += '\'';
        s += c;
    }
    return s + "'";
}

}  // namespace sqlserver
