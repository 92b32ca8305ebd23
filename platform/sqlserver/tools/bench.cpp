// sqlserver_bench: the engine against SQLite itself, same schema, same data, same statement
// texts, same machine and run. SQLite gets each text as the engine does, prepared anew (the
// texts differ in their literals), and every value of every row is read on both sides.
//
// Each workload runs a few times, alternating the two sides; the best time of each side
// counts, which keeps out most of what a busy machine adds. The figure that matters is the
// ratio engine / SQLite, printed beside its goal.

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/sqlserver/server.h"

namespace {

namespace fs = std::filesystem;

constexpr int Repetitions = 3;
constexpr int InsertRows = 100000;
constexpr int PointSelects = 10000;
constexpr int JoinRows = 10000;
constexpr int SetRuns = 10;  // set-based statements are short: time several runs

// One side of the comparison: runs a statement text and reads every value it returns.
class Side {
public:
    virtual ~Side() = default;
    virtual void Run(const std::string& sql) = 0;
    // The integer in the first column of the first row.
    virtual long long Scalar(const std::string& sql) = 0;
};

class EngineSide : public Side {
public:
    explicit EngineSide(std::unique_ptr<sqlserver::Session> session)
        : session_(std::move(session)) {}
    void Run(const std::string& sql) override {
        const sqlserver::BatchResult result = session_->Execute(sql);
        if (result.Failed())
            throw std::runtime_error("engine: " + sql + "\n" + sqlserver::IsqlText(result));
    }
    long long Scalar(const std::string& sql) override {
        const sqlserver::BatchResult result = session_->Execute(sql);
        for (const sqlserver::ResultItem& item : result.items)
            if (item.kind == sqlserver::ResultItem::Kind::ResultSet &&
                !item.resultSet.rows.empty() && !item.resultSet.rows[0].empty())
                if (auto* n = std::get_if<std::int64_t>(&item.resultSet.rows[0][0])) return *n;
        throw std::runtime_error("engine: no number from " + sql + "\n" +
                                 sqlserver::IsqlText(result));
    }

private:
    std::unique_ptr<sqlserver::Session> session_;
};

class SqliteSide : public Side {
public:
    explicit SqliteSide(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) Fail("open");
        Run("pragma journal_mode=wal");
    }
    ~SqliteSide() override { sqlite3_close(db_); }
    void Run(const std::string& sql) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
            SQLITE_OK)
            Fail(sql);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int i = 0, n = sqlite3_column_count(stmt); i < n; ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                    case SQLITE_INTEGER:
                        sink_.integer += sqlite3_column_int64(stmt, i);
                        break;
                    case SQLITE_FLOAT:
                        sink_.real += sqlite3_column_double(stmt, i);
                        break;
                    case SQLITE_TEXT:
                        sink_.text.assign(
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                            sqlite3_column_bytes(stmt, i));
                        break;
                    default:
                        break;
                }
            }
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) Fail(sql);
    }
    long long Scalar(const std::string& sql) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) Fail(sql);
        const bool row = sqlite3_step(stmt) == SQLITE_ROW;
        const long long n = row ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        if (!row) Fail(sql);
        return n;
    }

private:
    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error("sqlite: " + what + ": " + sqlite3_errmsg(db_));
    }
    sqlite3* db_ = nullptr;
    struct {
        long long integer = 0;
        double real = 0;
        std::string text;
    } sink_;
};

struct Workload {
    std::string title;
    double goal;                                      // engine / SQLite at most
    std::function<void(Side&, bool engine)> prepare;  // not timed
    std::function<void(Side&)> body;                  // timed
    std::string check;                                // not timed: both sides must answer...
    long long expected;                               // ...this, or the timing means nothing
};

std::string InsertText(int k) {
    return "insert into t values (" + std::to_string(k) + ", 'name " + std::to_string(k) + "', " +
           std::to_string(k) + ".25, " + std::to_string(k % 100) + ")";
}

void CreateCardTable(Side& side, bool engine) {
    side.Run(engine ? "create table t (k int not null primary key, name varchar(30) not null, "
                      "amount numeric(12,2) not null, grp int not null)"
                    : "create table t (k integer not null primary key, name text not null, "
                      "amount real not null, grp integer not null)");
}

void FillCardTable(Side& side, bool engine) {
    CreateCardTable(side, engine);
    side.Run("begin transaction");
    for (int k = 1; k <= InsertRows; ++k) side.Run(InsertText(k));
    side.Run("commit transaction");
}

void FillJoinTables(Side& side, bool engine) {
    side.Run(engine ? "create table a (k int not null primary key, name varchar(30) not null)"
                    : "create table a (k integer not null primary key, name text not null)");
    side.Run(engine ? "create table b (k int not null primary key, v numeric(12,2) not null)"
                    : "create table b (k integer not null primary key, v real not null)");
    side.Run("begin transaction");
    for (int k = 1; k <= JoinRows; ++k) {
        side.Run("insert into a values (" + std::to_string(k) + ", 'a" + std::to_string(k) + "')");
        side.Run("insert into b values (" + std::to_string(JoinRows + 1 - k) + ", " +
                 std::to_string(k) + ".5)");
    }
    side.Run("commit transaction");
}

std::vector<Workload> Workloads() {
    return {
        {"100,000 single-row INSERTs in one transaction", 3.0, CreateCardTable,
         [](Side& side) {
             side.Run("begin transaction");
             for (int k = 1; k <= InsertRows; ++k) side.Run(InsertText(k));
             side.Run("commit transaction");
         },
         "select count(*) from t where amount > 0", InsertRows},
        {"10,000 point SELECTs by primary key", 3.0, FillCardTable,
         [](Side& side) {
             for (int i = 0; i < PointSelects; ++i)
                 side.Run("select k, name, amount from t where k = " +
                          std::to_string((i * 7919) % InsertRows + 1));
         },
         "select count(*) from t", InsertRows},
        {"GROUP BY over 100,000 rows (x10)", 1.5, FillCardTable,
         [](Side& side) {
             for (int i = 0; i < SetRuns; ++i)
                 side.Run("select grp, count(*), sum(amount), max(name) from t group by grp");
         },
         "select count(*) from (select grp from t group by grp) g", 100},
        {"join of two tables of 10,000 rows (x10)", 1.5, FillJoinTables,
         [](Side& side) {
             for (int i = 0; i < SetRuns; ++i)
                 side.Run("select a.k, a.name, b.v from a, b where a.k = b.k");
         },
         "select count(*) from a, b where a.k = b.k", JoinRows},
        {"SELECT with an IN list of 100,000 literals (x3)", 3.0, FillCardTable,
         [](Side& side) {
             std::string list;
             for (int k = 0; k < InsertRows; ++k) list += (k ? "," : "") + std::to_string(k * 2);
             for (int i = 0; i < 3; ++i)
                 side.Scalar("select count(*) from t where k in (" + list + ")");
         },
         "select count(*) from t where k in (2, 4, 6)", 3},
    };
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

fs::path MakeScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "sqlbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    return pattern;
}

int Bench() {
    const fs::path scratch = MakeScratchFolder();
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } cleanup{scratch};

    const std::string password = "bench";
    auto server = sqlserver::Server::Create(scratch / "data", password);
    int databases = 0;
    auto freshEngine = [&] {
        const std::string name = "bench" + std::to_string(++databases);
        EngineSide(server->Login("sa", password)).Run("create database " + name);
        return std::make_unique<EngineSide>(server->Login("sa", password, name));
    };
    auto freshSqlite = [&] {
        return std::make_unique<SqliteSide>(scratch / ("sqlite" + std::to_string(++databases)));
    };

    std::printf("%-48s %12s %12s %8s %6s\n", "workload", "engine ms", "SQLite ms", "ratio", "goal");
    std::fflush(stdout);
    bool allWithin = true;
    for (const Workload& w : Workloads()) {
        double engineBest = 1e300, sqliteBest = 1e300;
        for (int rep = 0; rep < Repetitions; ++rep) {
            auto engine = freshEngine();
            w.prepare(*engine, true);
            engineBest = std::min(engineBest, Seconds([&] { w.body(*engine); }));
            auto sqlite = freshSqlite();
            w.prepare(*sqlite, false);
            sqliteBest = std::min(sqliteBest, Seconds([&] { w.body(*sqlite); }));
            for (Side* side : {static_cast<Side*>(engine.get()), static_cast<Side*>(sqlite.get())})
                if (const long long n = side->Scalar(w.check); n != w.expected)
                    throw std::runtime_error(w.title + ": " + w.check + " answered " +
                                             std::to_string(n) + ", not " +
                                             std::to_string(w.expected));
        }
        const double ratio = engineBest / sqliteBest;
        const bool within = ratio <= w.goal;
        allWithin = allWithin && within;
        std::printf("%-48s %12.1f %12.1f %7.2fx %5.1fx %s\n", w.title.c_str(), engineBest * 1e3,
                    sqliteBest * 1e3, ratio, w.goal, within ? "within goal" : "OVER GOAL");
        std::fflush(stdout);
    }
    std::printf("%s\n",
                allWithin ? "every workload within its goal" : "some workload is over its goal");
    return 0;
}

}  // namespace

int main() {
    try {
        return Bench();
    } catch (const std::exception& e) {
        std::cerr << "sqlserver_bench: " << e.what() << "\n";
        return 1;
    }
}
