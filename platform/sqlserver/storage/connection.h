#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sqlserver/storage/function.h"
#include "platform/sqlserver/value.h"

struct sqlite3;
struct sqlite3_stmt;

// The one place that talks to the storage engine: a connection with its attached database
// files, prepared statements kept by their text, and errors as StorageError.
namespace sqlserver {

class StorageError : public std::exception {
public:
    StorageError(int code, std::string message) : code_(code), message_(std::move(message)) {}
    int Code() const noexcept { return code_; }  // the extended result code
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    bool IsConstraint() const noexcept { return (code_ & 0xFF) == 19; }
    bool IsUnique() const noexcept { return code_ == 2067 || code_ == 1555; }
    bool IsNotNull() const noexcept { return code_ == 1299; }
    bool IsCheck() const noexcept { return code_ == 275; }
    bool IsBusy() const noexcept { return (code_ & 0xFF) == 5 || (code_ & 0xFF) == 6; }
    // The statement names a table or column the storage does not have (any more).
    bool IsMissingObject() const noexcept {
        return code_ == 1 && (message_.rfind("no such table:", 0) == 0 ||
                              message_.rfind("no such column:", 0) == 0);
    }

private:
    int code_;
    std::string message_;
};

class Connection;

// A prepared statement. Its text numbers parameters ?1, ?2, ... (in any order, each as often as
// it likes); the storage is handed them as anonymous slots in the order they stand, since it looks
// up every numbered one by a walk over all of them and a long IN list would cost the square of
// its length. `slots[n]` lists the slots of parameter n.
class Statement {
public:
    Statement(Connection& connection, sqlite3_stmt* stmt, std::vector<std::vector<int>> slots)
        : connection_(connection), stmt_(stmt), slots_(std::move(slots)) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Texts up to this length are bound from room the statement keeps, the storage reading
    // them in place.
    static constexpr std::size_t kKeptText = 256;

    // Every use of a kept statement starts with a reset, which marks it used for the
    // connection's cache.
    void Reset();
    void Bind(int number, const Value& value);  // parameter ?number, 1-based
    // The room kept for a text of parameter ?number, to write it into and then bind it with
    // BindKept: a text made for the statement needs no copy of its own.
    std::string& Kept(int number);
    void BindKept(int number);
    bool Step();  // true while a row is ready
    int ColumnCount() const;
    Value ColumnValue(int index) const;  // 0-based
    // The same value written straight into `into`, as a row's values are read.
    void ReadColumn(int index, Value& into) const;
    std::string ColumnName(int index) const;
    bool ReadOnly() const;

private:
    friend class Connection;
    void BindSlot(int index, const Value& value);

    Connection& connection_;
    sqlite3_stmt* stmt_;
    std::vector<std::vector<int>> slots_;
    std::vector<std::string> kept_;  // by parameter number
    bool stepped_ = false;           // since it was made or last reset
    std::uint64_t lastUse_ = 0;      // the connection's count of uses when last used
};

// The order the storage sorts a column's values in: NULL first, then numbers, texts (by
// `text`, or by their bytes where it is null), binaries.
int CompareStored(const Value& a, const Value& b, CollationCompare text);

// Resets a statement when it goes out of use, so that it holds no read snapshot.
struct StatementReset {
    Statement& st;
    ~StatementReset() { st.Reset(); }
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Registers a function of the engine under `name` for `arity` arguments (-1: any number);
    // `host` is what its calls are given. A deterministic function's result depends on its
    // arguments alone.
    void Register(const char* name, int arity, bool deterministic, FunctionBody body, void* host);
    void RegisterCollation(const char* name, CollationCompare compare);
    // The comparison registered under `name`; nullptr for none.
    CollationCompare Collation(const std::string& name) const;
    // Copies the database `fromSchema` of `from` over `toSchema` of this connection, whole, as
    // one consistent image; false when the storage could not, with its message.
    bool CopyDatabase(const std::string& toSchema, Connection& from, const std::string& fromSchema,
                      std::string* message);
    // The database's file image, as it would be written to disk.
    std::vector<unsigned char> Image(const std::string& schema);
    // Attaches `file` as `schema`, waiting up to the lock timeout for a file that is busy; on
    // failure the connection is as it was.
    void Attach(const std::string& file, const std::string& schema);
    void Detach(const std::string& schema);
    void Exec(const std::string& sql);
    // A prepared statement kept by its text until the cache trims it (TrimCache) or is cleared.
    Statement& Prepare(const std::string& sql);
    void ClearCache();
    // Runs a statement of the engine's own bookkeeping with its parameters (?1, ?2, ...): all
    // its rows, or to its end.
    std::vector<std::vector<Value>> Rows(const std::string& sql,
                                         const std::vector<Value>& params = {});
    void Run(const std::string& sql, const std::vector<Value>& params = {});
    // Changes whenever cached statements were dropped: a holder of one checks it.
    long Generation() const { return generation_; }
    // The cache keeps at most this many statements between statements. Past it, TrimCache
    // drops the least recently used down to kTrimmedCache, so that a long run of ever new
    // statements makes again only the old ones, and holders look theirs up again only once
    // in a while.
    static constexpr std::size_t kCacheCapacity = 2000;
    static constexpr std::size_t kTrimmedCache = kCacheCapacity * 3 / 4;
    void TrimCache();  // between statements, when no prepared statement is in use
    std::size_t CachedStatements() const { return cache_.size(); }
    // How many statements the storage was given to prepare since the connection opened.
    std::int64_t StatementsMade() const { return statementsMade_; }
    std::int64_t Changes() const;
    std::int64_t LastInsertRowid() const;
    bool InTransaction() const;
    int SchemaVersion(const std::string& schema);
    // The file's own counter in its header (user_version): the server's rights version.
    int UserVersion(const std::string& schema);
    // Moves whenever another connection commits a change to the file (data_version).
    std::int64_t DataVersion(const std::string& schema);
    void Interrupt();
    void SetBusyTimeout(int milliseconds);

    // The storage plans a statement by what it knows of a table's rows: how many, and how many
    // share each leading part of each index's key. Without that it takes every equality on an
    // index's first column for as good as a key, and may read a change kind of five values in
    // place of the card an index finds. A table is analysed (statistics.cpp) when an index is
    // made on it while it holds rows, and when the rows this connection changed in it reach
    // the count it held when last looked at (a hundred the first time, a thousand after) and
    // it now holds rows never analysed, or twice or half as many as when it last was.
    void IndexMade(const std::string& schema, const std::string& table);
    void RowsChanged(const std::string& schema, const std::string& table, std::int64_t rows);

private:
    friend class Statement;
    // How long a statement waits for another connection's lock before it fails.
    static constexpr int kLockTimeoutMs = 10000;
    void AttachOnce(const std::string& file, const std::string& schema);
    struct Registration;
    static void Call(sqlite3_context* context, int count, sqlite3_value** values);
    // The exception a function raised in the statement that is running, until the statement
    // hands it on.
    void ThrowFunctionError();

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
    std::vector<std::unique_ptr<Registration>> registrations_;
    std::unordered_map<std::string, CollationCompare> collations_;
    std::exception_ptr functionError_;
    long generation_ = 0;
    std::uint64_t uses_ = 0;  // of kept statements, for their order of use
    std::int64_t statementsMade_ = 0;
    int busyTimeoutMs_ = kLockTimeoutMs;

    // The rows changed in a table since it was last looked at, and how many make it due.
    struct TableChanges {
        std::int64_t rows = 0;
        std::int64_t due = 0;
        bool analysed = false;  // looked at while it held rows
    };
    std::unordered_map<std::string, TableChanges> changes_;  // by schema and table
    std::int64_t AnalysedRows(const std::string& schema, const std::string& table);
    std::int64_t RowCount(const std::string& schema, const std::string& table);
    void Analyse(const std::string& schema, const std::string& table);
};

// Quotes a name for the storage's SQL: "name" with quotes doubled.
std::string QuoteName(std::string_view name);
// A text literal of the storage's SQL: 'text' with quotes doubled.
std::string QuoteText(std::string_view text);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_STORAGE
#error "storage/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
