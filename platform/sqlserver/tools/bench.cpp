// sqlserver_bench: the engine against SQLite itself, same data, same machine, same process.
// SQLite runs at its best: every statement is prepared once and run again with new bound
// values, where the engine is handed each statement's text with its literals (as the clients
// send them) and relies on its plan cache.
//
// Runs are paired: each run times the engine and then SQLite on the same work, one after the
// other, and gives one ratio engine / SQLite; a busy machine slows both halves of a pair
// alike. The table prints the least, the median and the greatest ratio of the runs beside the
// goal, which holds for the median. Every value of every row is read on both sides, and each
// workload's check must give both sides the same answer, or the timing means nothing.

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/sqlserver/server.h"

namespace {

namespace fs = std::filesystem;

constexpr int Runs = 5;
constexpr int InsertRows = 100000;
constexpr int Cards = 100000;
constexpr int Categories = 20;
constexpr int Departments = 50;
constexpr int PointSelects = 10000;
constexpr int JoinRows = 10000;
constexpr int Employees = 10000;
constexpr int PayItems = 60;
constexpr int SetRuns = 10;  // short set-based statements: time several runs

// A statement's variable values, bound on SQLite's side and written as literals on the
// engine's.
using Arg = std::variant<long long, double, std::string>;
using Args = std::vector<Arg>;

// One side of the comparison.
class Side {
public:
    virtual ~Side() = default;
    // Runs a statement text and reads every value it returns.
    virtual void Run(const std::string& sql) = 0;
    // The same with the engine's result held whole (every row of it as values) before its
    // values are read, as a caller that asks for the rows without a receiver has them; a side
    // with no such form runs the statement as Run does.
    virtual void RunWhole(const std::string& sql) { Run(sql); }
    // Runs a statement whose variable values stand as ? in its text.
    virtual void Run(const std::string& sql, const Args& args) = 0;
    // The integer in the first column of the first row.
    virtual long long Scalar(const std::string& sql) = 0;
    // The first column of the first row, as text.
    virtual std::string Text(const std::string& sql) = 0;
};

// What every value read on either side goes into, so that no reading is left out.
struct Sink {
    long long integer = 0;
    double real = 0;
    std::string text;
};

// The rows of the engine's first result set as the server takes them (a receiver handed each
// row as the engine reads it), every value read into the sink where the engine left it.
class SinkReceiver : public sqlserver::RowReceiver {
public:
    explicit SinkReceiver(Sink& sink) : sink_(sink) {}
    void Begin(const std::vector<sqlserver::Column>&) override {}
    void Row(std::vector<sqlserver::Value>& values) override {
        for (const sqlserver::Value& v : values) Read(v);
    }
    void Restart() override {}
    void End() override {}
    void Read(const sqlserver::Value& v) {
        if (auto* n = std::get_if<std::int64_t>(&v))
            sink_.integer += *n;
        else if (auto* d = std::get_if<double>(&v))
            sink_.real += *d;
        else if (auto* s = std::get_if<std::string>(&v))
            sink_.text.assign(*s);
    }

private:
    Sink& sink_;
};

class EngineSide : public Side {
public:
    explicit EngineSide(std::unique_ptr<sqlserver::Session> session)
        : session_(std::move(session)) {}
    void Run(const std::string& sql) override { Execute(sql, &receiver_); }
    void RunWhole(const std::string& sql) override {
        for (const sqlserver::ResultSet* set : Execute(sql, nullptr).ResultSets())
            for (const std::vector<sqlserver::Value>& row : set->rows)
                for (const sqlserver::Value& v : row) receiver_.Read(v);
    }
    void Run(const std::string& sql, const Args& args) override {
        std::string& text = text_;
        text.clear();
        std::size_t next = 0;
        for (std::size_t at = 0;;) {
            const std::size_t mark = sql.find('?', at);
            text.append(sql, at, mark == std::string::npos ? std::string::npos : mark - at);
            if (mark == std::string::npos) break;
            at = mark + 1;
            const Arg& arg = args.at(next++);
            // Numbers are written without the C library's printf (%.15g for a double), whose
            // cost would be the client's, not the engine's.
            char buffer[32];
            if (auto* n = std::get_if<long long>(&arg))
                text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, *n).ptr);
            else if (auto* d = std::get_if<double>(&arg)) {
                text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, *d,
                                                  std::chars_format::general, 15)
                                        .ptr);
            } else {
                text += '\'';
                text += std::get<std::string>(arg);
                text += '\'';
            }
        }
        Execute(text, &receiver_);
    }
    long long Scalar(const std::string& sql) override {
        const sqlserver::Value& v = First(sql);
        if (auto* n = std::get_if<std::int64_t>(&v)) return *n;
        throw std::runtime_error("engine: no number from " + sql);
    }
    std::string Text(const std::string& sql) override {
        const sqlserver::Value& v = First(sql);
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
        if (auto* d = std::get_if<double>(&v)) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.2f", *d);
            return buffer;
        }
        return "NULL";
    }

private:
    // The rest of the batch's output, and every set but its first, stand in the result.
    const sqlserver::BatchResult& Execute(const std::string& sql, SinkReceiver* receiver) {
        last_ = receiver ? session_->Execute(sql, *receiver) : session_->Execute(sql);
        if (last_.Failed())
            throw std::runtime_error("engine: " + sql + "\n" + sqlserver::IsqlText(last_));
        return last_;
    }
    const sqlserver::Value& First(const std::string& sql) {
        for (const sqlserver::ResultItem& item : Execute(sql, nullptr).items)
            if (item.kind == sqlserver::ResultItem::Kind::ResultSet &&
                !item.resultSet.rows.empty() && !item.resultSet.rows[0].empty())
                return item.resultSet.rows[0][0];
        throw std::runtime_error("engine: no row from " + sql);
    }
    std::unique_ptr<sqlserver::Session> session_;
    sqlserver::BatchResult last_;
    std::string text_;  // the statement being written, its room kept from one to the next
    Sink sink_;
    SinkReceiver receiver_{sink_};
};

class SqliteSide : public Side {
public:
    explicit SqliteSide(const fs::path& file) {
        // The storage settings the engine's sessions run with: one thread to a connection,
        // a file's pages cached up to 8 MiB, temporary storage in memory.
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            Fail("open");
        Run("pragma journal_mode=wal");
        Run("pragma synchronous=normal");
        Run("pragma cache_size=-8192");
        Run("pragma temp_store=memory");
    }
    ~SqliteSide() override {
        for (auto& [text, stmt] : prepared_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    void Run(const std::string& sql) override { Run(sql, {}); }
    void Run(const std::string& sql, const Args& args) override {
        sqlite3_stmt* stmt = Prepared(sql);
        for (std::size_t i = 0; i < args.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            if (auto* n = std::get_if<long long>(&args[i]))
                sqlite3_bind_int64(stmt, at, *n);
            else if (auto* d = std::get_if<double>(&args[i]))
                sqlite3_bind_double(stmt, at, *d);
            else {
                const std::string& s = std::get<std::string>(args[i]);
                sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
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
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) Fail(sql);
    }
    long long Scalar(const std::string& sql) override {
        sqlite3_stmt* stmt = Prepared(sql);
        const bool row = sqlite3_step(stmt) == SQLITE_ROW;
        const long long n = row ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_reset(stmt);
        if (!row) Fail(sql);
        return n;
    }
    std::string Text(const std::string& sql) override {
        sqlite3_stmt* stmt = Prepared(sql);
        std::string s = "NULL";
        if (sqlite3_step(stmt) != SQLITE_ROW) Fail(sql);
        if (sqlite3_column_type(stmt, 0) == SQLITE_FLOAT) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.2f", sqlite3_column_double(stmt, 0));
            s = buffer;
        } else if (sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
            s = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_reset(stmt);
        return s;
    }

private:
    // Each text is prepared once, on its first run.
    sqlite3_stmt* Prepared(const std::string& sql) {
        auto found = prepared_.find(sql);
        if (found != prepared_.end()) return found->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
            SQLITE_OK)
            Fail(sql);
        return prepared_.emplace(sql, stmt).first->second;
    }
    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error("sqlite: " + what + ": " + sqlite3_errmsg(db_));
    }
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> prepared_;
    Sink sink_;
};

// A text for each side: the engine's T-SQL and SQLite's own dialect.
struct Dialect {
    std::string engine, sqlite;
    const std::string& For(bool engineSide) const { return engineSide ? engine : sqlite; }
};

struct Workload {
    std::string title;
    double goal;                                            // the median engine / SQLite at most
    std::function<void(Side&, bool engine)> prepare;        // once per side, not timed
    std::function<void(Side&, bool engine, int run)> body;  // timed
    Dialect check;  // not timed: both sides must answer alike after every run
};

// --- the engine's own workloads: integer keys, varchar names ---

void CreateTable(Side& side, bool engine, const std::string& name) {
    side.Run(engine ? "create table " + name +
                          " (k int not null primary key, name varchar(30) not null, "
                          "amount numeric(12,2) not null, grp int not null)"
                    : "create table " + name +
                          " (k integer not null primary key, name text not null, "
                          "amount real not null, grp integer not null)");
}

void InsertRowsInto(Side& side, const std::string& name) {
    side.Run("begin transaction");
    for (int k = 1; k <= InsertRows; ++k)
        side.Run("insert into " + name + " values (?, ?, ?, ?)",
                 {k, "name " + std::to_string(k), k + 0.25, static_cast<long long>(k % 100)});
    side.Run("commit transaction");
}

void FillTable(Side& side, bool engine) {
    CreateTable(side, engine, "t");
    InsertRowsInto(side, "t");
}

void FillJoinTables(Side& side, bool engine) {
    side.Run(engine ? "create table a (k int not null primary key, name varchar(30) not null)"
                    : "create table a (k integer not null primary key, name text not null)");
    side.Run(engine ? "create table b (k int not null primary key, v numeric(12,2) not null)"
                    : "create table b (k integer not null primary key, v real not null)");
    side.Run("begin transaction");
    for (int k = 1; k <= JoinRows; ++k) {
        side.Run("insert into a values (?, ?)", {k, "a" + std::to_string(k)});
        side.Run("insert into b values (?, ?)", {JoinRows + 1 - k, k + 0.5});
    }
    side.Run("commit transaction");
}

// --- the suite's shapes of work: asset cards and a payroll ---

// A card's code: category, department and serial, as the cards number them.
std::string CardCode(int k) {
    char code[16];
    std::snprintf(code, sizeof code, "%02d%02d%08d", k % Categories + 1, k % Departments + 1, k);
    return code;
}

void CreateCards(Side& side, bool engine, const std::string& name) {
    side.Run(engine ? "create table " + name +
                          " (code char(12) not null primary key, dept char(6) not null, "
                          "value numeric(18,2) not null, cat int not null)"
                    : "create table " + name +
                          " (code text not null primary key, dept text not null, "
                          "value real not null, cat integer not null)");
}

void LoadCards(Side& side, const std::string& name) {
    side.Run("begin transaction");
    for (int k = 1; k <= Cards; ++k) {
        char dept[8];
        std::snprintf(dept, sizeof dept, "D%03d", k % Departments + 1);
        side.Run("insert into " + name + " values (?, ?, ?, ?)",
                 {CardCode(k), std::string(dept), 1000 + (k % 9973) * 3.17,
                  static_cast<long long>(k % Categories + 1)});
    }
    side.Run("commit transaction");
}

void FillCards(Side& side, bool engine) {
    CreateCards(side, engine, "cards");
    LoadCards(side, "cards");
    side.Run("create index cards_cat on cards (cat)");
    side.Run(engine ? "create table categories (cat int not null primary key, rate numeric(9,6))"
                    : "create table categories (cat integer not null primary key, rate real)");
    side.Run("begin transaction");
    for (int c = 1; c <= Categories; ++c)
        side.Run("insert into categories values (?, ?)", {c, c * 0.0005});
    side.Run("commit transaction");
}

// The departments of the cards (two share each name) and a month's depreciation of every
// card, named by the department that bore it, as the allocation reads them.
void FillAllocation(Side& side, bool engine) {
    FillCards(side, engine);
    side.Run(engine ? "create table depts (dept char(6) not null primary key, name char(30) not "
                      "null)"
                    : "create table depts (dept text not null primary key, name text not null)");
    side.Run(engine ? "create table zjfp (code char(12) not null primary key, dname char(30) "
                      "null, zj numeric(16,2) null)"
                    : "create table zjfp (code text not null primary key, dname text, zj real)");
    side.Run("begin transaction");
    for (int d = 1; d <= Departments; ++d) {
        char dept[8];
        std::snprintf(dept, sizeof dept, "D%03d", d);
        side.Run("insert into depts values (?, ?)",
                 {std::string(dept), "department " + std::to_string(d % (Departments / 2))});
    }
    // In the order of the cards' codes, as cards are mostly entered.
    std::vector<std::pair<std::string, int>> cards;
    for (int k = 1; k <= Cards; ++k) cards.emplace_back(CardCode(k), k);
    std::sort(cards.begin(), cards.end());
    for (const auto& [code, k] : cards)
        side.Run("insert into zjfp values (?, ?, ?)",
                 {code, "department " + std::to_string((k % Departments + 1) % (Departments / 2)),
                  100 + (k % 997) * 1.5});
    side.Run("commit transaction");
}

// Statements run one after the other: on the engine's side as one batch, as a procedure
// runs them; on SQLite's each prepared by itself.
void RunStatements(Side& side, bool engine, const std::vector<Dialect>& statements) {
    std::string batch;
    for (const Dialect& statement : statements)
        if (engine)
            batch += statement.engine + "\n";
        else
            side.Run(statement.sqlite);
    if (engine) side.Run(batch);
}

// What a card-state procedure does: the cards into a work table keyed by the card, the
// month's depreciation grouped by card joined to it, the work table updated from that and
// read in the cards' order.
std::vector<Dialect> CardStateStatements(int run) {
    std::vector<Dialect> statements;
    if (run > 0) {
        statements.push_back({"drop table #kp", "drop table kp"});
        statements.push_back({"drop table #zj", "drop table zj"});
    }
    statements.insert(
        statements.end(),
        {{"select code, dept, value, cat into #kp from cards where cat <= 15",
          "create temp table kp as select code, dept, value, cat from cards where cat <= 15"},
         {"create unique index i_kp on #kp (code)", "create unique index kp_code on kp (code)"},
         {"select z.code, later = sum(z.zj), big = sum(case when z.zj > 1000 then 1 else 0 end) "
          "into #zj from zjfp z, #kp k where z.code = k.code group by z.code",
          "create temp table zj as select z.code, sum(z.zj) as later, sum(case when z.zj > "
          "1000 then 1 else 0 end) as big from zjfp z, kp k where z.code = k.code group by "
          "z.code"},
         {"create index i_zj on #zj (code)", "create index zj_code on zj (code)"},
         {"update #kp set value = value - isnull(d.later, 0) from #zj d where d.code = #kp.code",
          "update kp set value = round(value - coalesce(d.later, 0), 2) from zj d where d.code "
          "= kp.code"},
         {"select code, dept, value, cat from #kp order by code",
          "select code, dept, value, cat from kp order by code"}});
    return statements;
}

// The month's run saves its results a batch of cards at a time: the batch's rows into a work
// table keyed by the card in one INSERT of many rows, the cards updated from it by the key.
constexpr int SaveBatch = 500;

void MakeSaveTable(Side& side, bool engine) {
    FillCards(side, engine);
    side.Run(engine ? "create table #run (code char(12) not null primary key, k int not null, "
                      "zj float not null, zjl float not null, ljzj float not null, dname "
                      "varchar(30) null, fresh int not null)"
                    : "create temp table run (code text not null primary key, k integer not "
                      "null, zj real not null, zjl real not null, ljzj real not null, dname text, "
                      "fresh integer not null)");
}

// The engine is sent each batch's statements as one text, as the run sends them.
void SaveInBatches(Side& side, bool engine, int run) {
    const std::string table = engine ? "#run" : "run";
    std::string insert = "insert into " + table + " values ";
    for (int i = 0; i < SaveBatch; ++i) insert += i ? ", (?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?)";
    const std::string update =
        "update cards set value = r.ljzj from " + table + " r where cards.code = r.code";
    Args args;
    for (int first = 1; first <= Cards; first += SaveBatch) {
        args.clear();
        for (int k = first; k < first + SaveBatch && k <= Cards; ++k) {
            const double zj = (k % 997) * 0.25 + run;
            args.insert(args.end(), {CardCode(k), static_cast<long long>(k), zj, 0.0025,
                                     (k % 9973) * 2.5 + zj,
                                     "department " + std::to_string(k % Departments),
                                     static_cast<long long>(k % 2)});
        }
        if (engine) {
            side.Run("begin transaction\ndelete from " + table + "\n" + insert + "\n" + update +
                         "\ncommit transaction",
                     args);
            continue;
        }
        side.Run("begin transaction");
        side.Run("delete from " + table);
        side.Run(insert, args);
        side.Run(update);
        side.Run("commit transaction");
    }
}

void FillPayroll(Side& side, bool engine) {
    std::string columns;
    for (int i = 1; i <= PayItems; ++i)
        columns += ", f" + std::to_string(i) + (engine ? " numeric(18,2) null" : " real");
    side.Run(engine ? "create table pay (emp int not null primary key, base numeric(18,2) not "
                      "null" +
                          columns + ")"
                    : "create table pay (emp integer not null primary key, base real not null" +
                          columns + ")");
    side.Run("begin transaction");
    for (int e = 1; e <= Employees; ++e)
        side.Run("insert into pay (emp, base) values (?, ?)", {e, 1500 + (e % 701) * 2.35});
    side.Run("commit transaction");
}

// The i-th item of the payroll: a formula over the base pay and the items before it, rounded
// to the fen as the column stores it.
std::string PayFormula(int i, bool engine) {
    const std::string f = "f" + std::to_string(i);
    const std::string before = i == 1 ? "base" : "f" + std::to_string(i - 1);
    const std::string formula = "base * 0.0" + std::to_string(i % 9 + 1) + " + " + before +
                                " * 0.5 + " + std::to_string(i) + ".125";
    return "update pay set " + f + " = " + (engine ? formula : "round(" + formula + ", 2)");
}

// The allocation's departments' rows read whole, their texts padded. Without ORDER BY the
// engine gives the rows in the order of the table's key, as the server does, and SQLite in
// the order they were entered: here the same. `whole`: the engine's result held whole, as a
// caller without a receiver has it.
Workload PaddedSelect(const char* title, bool whole) {
    return {title,
            1.2,
            FillAllocation,
            [whole](Side& side, bool, int) {
                const std::string select = "select code, dname, zj from zjfp";
                for (int i = 0; i < 3; ++i) whole ? side.RunWhole(select) : side.Run(select);
            },
            {"select count(*) from zjfp", "select count(*) from zjfp"}};
}

std::vector<Workload> Workloads() {
    const Dialect cardsSum{"select convert(varchar(30), sum(value)) from cards",
                           "select printf('%.2f', sum(value)) from cards"};
    return {
        {"100,000 single-row INSERTs in one transaction",
         3.0,
         [](Side&, bool) {},
         [](Side& side, bool engine, int run) {
             CreateTable(side, engine, "t" + std::to_string(run));
             InsertRowsInto(side, "t" + std::to_string(run));
         },
         {"select count(*) from t0 where amount > 0", "select count(*) from t0 where amount > 0"}},
        {"10,000 point SELECTs by primary key",
         3.0,
         FillTable,
         [](Side& side, bool, int) {
             for (int i = 0; i < PointSelects; ++i)
                 side.Run("select k, name, amount from t where k = ?",
                          {static_cast<long long>((i * 7919) % InsertRows + 1)});
         },
         {"select count(*) from t", "select count(*) from t"}},
        {"GROUP BY int over 100,000 rows (x10)",
         1.5,
         FillTable,
         [](Side& side, bool, int) {
             for (int i = 0; i < SetRuns; ++i)
                 side.Run("select grp, count(*), sum(amount), max(name) from t group by grp");
         },
         {"select count(*) from (select grp from t group by grp) g",
          "select count(*) from (select grp from t group by grp) g"}},
        {"join of two tables of 10,000 rows (x10)",
         1.5,
         FillJoinTables,
         [](Side& side, bool, int) {
             for (int i = 0; i < SetRuns; ++i)
                 side.Run("select a.k, a.name, b.v from a, b where a.k = b.k");
         },
         {"select count(*) from a, b where a.k = b.k",
          "select count(*) from a, b where a.k = b.k"}},
        {"cards: load 100,000, one transaction",
         1.5,
         [](Side&, bool) {},
         [](Side& side, bool engine, int run) {
             CreateCards(side, engine, "load" + std::to_string(run));
             LoadCards(side, "load" + std::to_string(run));
         },
         {"select convert(varchar(30), sum(value)) from load0",
          "select printf('%.2f', sum(value)) from load0"}},
        {"cards: depreciation UPDATE ... FROM", 1.2, FillCards,
         [](Side& side, bool engine, int) {
             side.Run(engine ? "update cards set value = value - value * c.rate "
                               "from cards, categories c where cards.cat = c.cat"
                             : "update cards set value = round(value - value * c.rate, 2) "
                               "from categories c where cards.cat = c.cat");
         },
         cardsSum},
        {"month's save: 500 rows a batch INSERTed, UPDATE ... FROM by char(12)",
         1.2,
         MakeSaveTable,
         [](Side& side, bool engine, int run) { SaveInBatches(side, engine, run); },
         cardsSum},
        {"allocation: LEFT JOIN to grouped departments (x3)",
         1.2,
         FillAllocation,
         [](Side& side, bool engine, int) {
             for (int i = 0; i < 3; ++i)
                 side.Run(engine
                              ? "select dept = rtrim(isnull(n.dept, c.dept)), count(*), "
                                "sum(z.zj) from zjfp z join cards c on c.code = z.code left join "
                                "(select name, dept = min(dept) from depts group by name) n on "
                                "n.name = z.dname group by rtrim(isnull(n.dept, c.dept)) "
                                "order by 1"
                              : "select rtrim(coalesce(n.dept, c.dept)) as dept, count(*), "
                                "sum(z.zj) from zjfp z join cards c on c.code = z.code left join "
                                "(select name, min(dept) as dept from depts group by name) n on "
                                "n.name = z.dname group by 1 order by 1");
         },
         {"select count(distinct isnull(n.dept, c.dept)) from zjfp z join cards c on c.code = "
          "z.code left join (select name, dept = min(dept) from depts group by name) n on n.name "
          "= z.dname",
          "select count(distinct coalesce(n.dept, c.dept)) from zjfp z join cards c on c.code = "
          "z.code left join (select name, min(dept) as dept from depts group by name) n on "
          "n.name = z.dname"}},
        {"allocation: LEFT JOIN to a group per card",
         1.2,
         FillAllocation,
         [](Side& side, bool, int) {
             side.Run("select c.code, c.value, s.total from cards c left join (select code, "
                      "sum(zj) as total from zjfp group by code) s on s.code = c.code");
         },
         {"select count(*) from cards c left join (select code, sum(zj) as total from zjfp "
          "group by code) s on s.code = c.code where s.total > 1000",
          "select count(*) from cards c left join (select code, sum(zj) as total from zjfp "
          "group by code) s on s.code = c.code where s.total > 1000"}},
        {"card state: the statements of a card-state procedure",
         1.2,
         FillAllocation,
         [](Side& side, bool engine, int run) {
             RunStatements(side, engine, CardStateStatements(run));
         },
         {"select convert(varchar(30), sum(value)) from #kp",
          "select printf('%.2f', sum(value)) from kp"}},
        {"cards: x IN (SELECT ...) on char(12) (x3)",
         1.2,
         FillAllocation,
         [](Side& side, bool, int) {
             for (int i = 0; i < 3; ++i)
                 side.Run("select count(*), sum(value) from cards where code in (select code "
                          "from zjfp where zj > 1000)");
         },
         {"select count(*) from cards where code in (select code from zjfp where zj > 1000)",
          "select count(*) from cards where code in (select code from zjfp where zj > 1000)"}},
        // The server's road: its rows taken as the engine reads them.
        PaddedSelect("allocation: padded SELECT of every row (x3)", false),
        PaddedSelect("allocation: padded SELECT of all rows, whole result (x3)", true),
        {"cards: SUM(CASE ...) by category (x10)",
         1.2,
         FillCards,
         [](Side& side, bool, int) {
             for (int i = 0; i < SetRuns; ++i)
                 side.Run("select cat, sum(case when dept = 'D001' then value else 0 end), "
                          "sum(case when value > 2000 then value else 0 end), count(*) from "
                          "cards group by cat");
         },
         {"select count(*) from (select cat from cards group by cat) g",
          "select count(*) from (select cat from cards group by cat) g"}},
        {"cards: GROUP BY char(6) with SUM (x10)",
         1.2,
         FillCards,
         [](Side& side, bool, int) {
             for (int i = 0; i < SetRuns; ++i)
                 side.Run("select dept, count(*), sum(value) from cards group by dept");
         },
         {"select count(*) from (select dept from cards group by dept) g",
          "select count(*) from (select dept from cards group by dept) g"}},
        {"cards: DISTINCT char(6) (x10)",
         1.2,
         FillCards,
         [](Side& side, bool, int) {
             for (int i = 0; i < SetRuns; ++i) side.Run("select distinct dept from cards");
         },
         {"select count(*) from (select distinct dept from cards) d",
          "select count(*) from (select distinct dept from cards) d"}},
        {"cards: ORDER BY char(12), all rows",
         1.2,
         FillCards,
         [](Side& side, bool, int) {
             side.Run("select code, dept, value from cards order by code");
         },
         {"select count(*) from cards", "select count(*) from cards"}},
        // SQLite at its best reads the prefix's range of its own index on the code; its LIKE
        // would read every row.
        {"cards: LIKE '0101%' on char(12), SQLite's range (x10)",
         1.0,
         FillCards,
         [](Side& side, bool engine, int) {
             for (int i = 0; i < SetRuns; ++i)
                 side.Run(engine ? "select code, value from cards where code like '0101%'"
                                 : "select code, value from cards where code >= '0101' and "
                                   "code < '0102'");
         },
         {"select count(*) from cards where code like '0101%'",
          "select count(*) from cards where code >= '0101' and code < '0102'"}},
        {"cards: LIKE '%0101' on char(12), SQLite's scan (x10)",
         1.2,
         FillCards,
         [](Side& side, bool, int) {
             for (int i = 0; i < SetRuns; ++i)
                 side.Run("select code, value from cards where code like '%0101'");
         },
         {"select count(*) from cards where code like '%0101'",
          "select count(*) from cards where code like '%0101'"}},
        // The users' views look for the operator's mode letters in a text this way.
        {"cards: CHARINDEX in char(12) (x10)",
         1.5,
         FillCards,
         [](Side& side, bool engine, int) {
             for (int i = 0; i < SetRuns; ++i)
                 side.Run(engine ? "select count(*) from cards where charindex('0101', code) > 0"
                                 : "select count(*) from cards where instr(code, '0101') > 0");
         },
         {"select count(*) from cards where charindex('0101', code) > 0",
          "select count(*) from cards where instr(code, '0101') > 0"}},
        {"cards: correlated count (x10)",
         1.5,
         FillCards,
         [](Side& side, bool, int) {
             for (int i = 0; i < SetRuns; ++i)
                 side.Run(
                     "select c.cat, (select count(*) from cards k where k.cat = c.cat) "
                     "from categories c");
         },
         {"select count(*) from categories c where (select count(*) from cards k where "
          "k.cat = c.cat) > 0",
          "select count(*) from categories c where (select count(*) from cards k where "
          "k.cat = c.cat) > 0"}},
        {"cards: 10,000 point queries by char(12) code",
         1.5,
         FillCards,
         [](Side& side, bool, int) {
             for (int i = 0; i < PointSelects; ++i)
                 side.Run("select code, dept, value from cards where code = ?",
                          {CardCode((i * 7919) % Cards + 1)});
         },
         {"select count(*) from cards", "select count(*) from cards"}},
        {"payroll: 60 formula UPDATEs, 10,000 employees",
         1.5,
         FillPayroll,
         [](Side& side, bool engine, int) {
             side.Run("begin transaction");
             for (int i = 1; i <= PayItems; ++i) side.Run(PayFormula(i, engine));
             side.Run("commit transaction");
         },
         {"select convert(varchar(30), sum(f60)) from pay",
          "select printf('%.2f', sum(f60)) from pay"}},
        {"SELECT with an IN list of 100,000 literals (x3)",
         3.0,
         FillTable,
         [](Side& side, bool, int) {
             std::string list;
             for (int k = 0; k < InsertRows; ++k) list += (k ? "," : "") + std::to_string(k * 2);
             for (int i = 0; i < 3; ++i)
                 side.Run("select count(*) from t where k in (" + list + ")");
         },
         {"select count(*) from t where k in (2, 4, 6)",
          "select count(*) from t where k in (2, 4, 6)"}},
    };
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The process's resident set and its peak since the peak was last reset, in MiB, from
// /proc/self/status; -1 where the system tells neither.
double StatusMiB(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    double mib = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            mib = std::strtod(line + length + 1, nullptr) / 1024;
    std::fclose(status);
    return mib;
}

// Starts the peak of the resident set again from what the process holds now.
bool ResetPeak() {
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

// The memory of one batch of many INSERTs, as a client sends a table's rows in one text: the
// peak resident set above what the process held before the batch, beside the text's own size.
bool BatchMemory(sqlserver::Server& server, const std::string& password, double goalMiB) {
    EngineSide(server.Login("sa", password)).Run("create database batchmemory");
    EngineSide side(server.Login("sa", password, "batchmemory"));
    CreateTable(side, true, "batch");
    std::string text = "begin transaction\n";
    for (int k = 1; k <= InsertRows; ++k)
        text += "insert into batch values (" + std::to_string(k) + ", 'name " + std::to_string(k) +
                "', " + std::to_string(k) + ".25, " + std::to_string(k % 100) + ")\n";
    text += "commit transaction\n";
    const double before = StatusMiB("VmRSS");
    if (before < 0 || !ResetPeak()) {
        std::printf("one batch of %d INSERTs: the system reports no peak memory\n", InsertRows);
        return true;
    }
    const double seconds = Seconds([&] { side.Run(text); });
    const double peak = StatusMiB("VmHWM") - before;
    if (side.Scalar("select count(*) from batch") != InsertRows)
        throw std::runtime_error("the batch of INSERTs left another count of rows");
    const bool within = peak <= goalMiB;
    std::printf(
        "one batch of %d INSERTs (%.1f MiB of text): %.0f ms, peak %.0f MiB above the "
        "%.0f MiB held before (goal %.0f MiB) %s\n",
        InsertRows, text.size() / 1048576.0, seconds * 1e3, peak, before, goalMiB,
        within ? "within goal" : "OVER GOAL");
    return within;
}

fs::path MakeScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "sqlbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    return pattern;
}

int Bench(const std::string& only) {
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

    // First, while the process holds little: memory the workloads freed would hide the peak.
    bool allWithin = true;
    if (only.empty() || std::string("one batch of INSERTs").find(only) != std::string::npos)
        allWithin = BatchMemory(*server, password, 100);
    std::printf("%-56s %9s %9s %7s %7s %7s %6s\n", "workload (paired runs)", "engine ms",
                "SQLite ms", "min", "median", "max", "goal");
    std::fflush(stdout);
    for (const Workload& w : Workloads()) {
        if (!only.empty() && w.title.find(only) == std::string::npos) continue;
        auto engine = freshEngine();
        auto sqlite = freshSqlite();
        w.prepare(*engine, true);
        w.prepare(*sqlite, false);
        std::vector<double> ratios, engineTimes, sqliteTimes;
        for (int run = 0; run < Runs; ++run) {
            engineTimes.push_back(Seconds([&] { w.body(*engine, true, run); }));
            sqliteTimes.push_back(Seconds([&] { w.body(*sqlite, false, run); }));
            ratios.push_back(engineTimes.back() / sqliteTimes.back());
            const std::string e = engine->Text(w.check.engine), s = sqlite->Text(w.check.sqlite);
            if (e != s)
                throw std::runtime_error(w.title + ": the engine answered " + e + ", SQLite " + s);
        }
        for (auto* v : {&ratios, &engineTimes, &sqliteTimes}) std::sort(v->begin(), v->end());
        const double median = ratios[Runs / 2];
        const bool within = median <= w.goal;
        allWithin = allWithin && within;
        std::printf("%-56s %9.1f %9.1f %6.2fx %6.2fx %6.2fx %5.1fx %s\n", w.title.c_str(),
                    engineTimes[Runs / 2] * 1e3, sqliteTimes[Runs / 2] * 1e3, ratios.front(),
                    median, ratios.back(), w.goal, within ? "within goal" : "OVER GOAL");
        std::fflush(stdout);
    }
    std::printf("%s\n",
                allWithin ? "every workload within its goal" : "some workload is over its goal");
    return 0;
}

}  // namespace

// An argument runs only the workloads whose title contains it.
int main(int argc, char** argv) {
    try {
        return Bench(argc > 1 ? argv[1] : "");
    } catch (const std::exception& e) {
        std::cerr << "sqlserver_bench: " << e.what() << "\n";
        return 1;
    }
}
