#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/base/gbk.h"
#include "platform/sqlserver/admin/usertypes.h"
#include "platform/sqlserver/exec/statementrunner.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/translate/bytegroupproof.h"

// The statements the runner runs itself: SELECT, INSERT, UPDATE, DELETE, DECLARE, SET options,
// RAISERROR and transactions.
namespace sqlserver {
namespace {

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

// A result makes room at once for the rows its plan read when it last ran, up to this many: a
// plan that once read a whole large table keeps no such room for the few rows of its next run.
constexpr std::size_t kRowsReserved = 1 << 16;

// A row's key kept for the next row's check: a text into the room the key before left.
void KeepKey(const Value& key, Value& kept) {
    if (const auto* text = std::get_if<std::string>(&key))
        if (auto* room = std::get_if<std::string>(&kept)) {
            room->assign(*text);
            return;
        }
    kept = key;
}

// Two keys in the storage's order; two texts, the key a table mostly has, straight under
// their collation.
int CompareKeys(const Value& a, const Value& b, CollationCompare text) {
    const auto* ta = std::get_if<std::string>(&a);
    const auto* tb = std::get_if<std::string>(&b);
    if (ta && tb && text) return text(*ta, *tb);
    return CompareStored(a, b, text);
}

}  // namespace

void StatementRunner::ExecSelect(const SelectStmt& s) {
    Plan& p = PlanFor(&s, [&](Plan& plan, Translator& tr) {
        QuerySql q = tr.Query(*s.select, nullptr);
        plan.sql = q.sql;
        plan.columns = q.columns;
        plan.assignments = q.assignments;
        plan.storageOrderSql = q.storageOrderSql;
        plan.storageOrderKeys = q.storageOrderKeys;
        plan.storageOrderCollations = q.storageOrderCollations;
        plan.storageOrderTable = q.storageOrderTable;
        plan.byteGroupSql = q.byteGroupSql;
        plan.byteGroupTexts = q.byteGroupTexts;
    });
    bool assigns = !p.assignments.empty() && !p.assignments[0].empty();
    std::int64_t rows = 0;
    try {
        if (assigns) {
            Statement& st = Bind(p);
            StatementReset reset{st};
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
        RowReceiver* receiver = TakeReceiver();
        if (receiver)
            receiver->Begin(item.resultSet.columns);
        else
            item.resultSet.rows.reserve(std::min(p.rowsRead, kRowsReserved));
        std::int64_t read = 0;
        // Each row is read into this one in place: what a receiver leaves of it, the vector and
        // its texts' room, the next row is read into, so that a row it only reads costs no
        // allocation. The rows of a result kept whole are moved into it.
        std::vector<Value> row;
        auto hand = [&] {
            if (receiver)
                receiver->Row(row);
            else
                item.resultSet.rows.push_back(std::move(row));
            ++read;
        };
        if (!ReadInStorageOrder(p, row, hand) && !ReadByteGroups(p, row, hand)) {
            item.resultSet.rows.clear();
            if (receiver && read > 0) receiver->Restart();
            read = 0;
            Statement& st = Bind(p);
            StatementReset reset{st};
            while (st.Step()) {
                if (cancel_) throw BatchAbort{};
                ReadRow(st, p.columns, row);
                hand();
                if (state_.options.rowCount > 0 && read >= state_.options.rowCount) break;
            }
        }
        state_.lastRowCount = read;
        p.rowsRead = static_cast<std::size_t>(read);
        if (receiver) receiver->End();
        run_->out->items.push_back(std::move(item));
    } catch (const StorageError& e) {
        RaiseStorage(e, nullptr, "SELECT");
    }
}

// A table's rows read in the order the storage keeps them are in its clustered key's order
// whenever their keys come in that order, and such a scan costs less than reading the rows
// through the key's index and looking each up. The keys are checked as they come: at the
// first that comes before the one ahead of it, or at an error (which the reading by the key
// then meets in its own order), the plan reads by the key from then on. Each row is read into
// `row` and handed on as it is read; false when the rows are to be read by the key, those
// handed on void.
bool StatementRunner::ReadInStorageOrder(Plan& p, std::vector<Value>& row,
                                         const std::function<void()>& hand) {
    if (p.storageOrderSql.empty() || p.storageOrderFailed || state_.options.rowCount > 0)
        return false;
    if (KnownOutOfOrder(p.storageOrderTable)) {
        p.storageOrderFailed = true;
        return false;
    }
    const std::size_t keys = p.storageOrderKeys.size(), columns = p.columns.size();
    std::vector<CollationCompare> compare;
    for (const std::string& name : p.storageOrderCollations)
        compare.push_back(name.empty() ? nullptr : storage_.Collation(name));
    try {
        Statement& st = Bind(p, p.storageOrderSql, p.storageOrderStatement,
                             p.storageOrderGeneration);
        StatementReset reset{st};
        // The keys of the last row and of the row read: the rows themselves are handed on.
        std::vector<Value> last(keys), next(keys);
        bool inOrder = true, any = false;
        while (st.Step()) {
            if (cancel_) throw BatchAbort{};
            ReadRow(st, p.columns, row);
            int order = 0;
            for (std::size_t k = 0; k < keys; ++k) {
                const auto place = static_cast<std::size_t>(p.storageOrderKeys[k]);
                if (place >= columns)
                    st.ReadColumn(static_cast<int>(place), next[k]);
                else
                    KeepKey(row[place], next[k]);
                if (any && order == 0) order = CompareKeys(last[k], next[k], compare[k]);
            }
            if (order > 0) {
                inOrder = false;
                break;
            }
            last.swap(next);
            any = true;
            hand();
        }
        if (inOrder) return true;
        const TableInfo& t = *p.storageOrderTable;
        outOfOrder_[t.SqlName()] = {p.storageOrderTable, storage_.DataVersion(t.schema)};
    } catch (const StorageError&) {
    } catch (const SqlException&) {
    }
    p.storageOrderFailed = true;
    return false;
}

bool StatementRunner::KnownOutOfOrder(const std::shared_ptr<const TableInfo>& table) {
    auto it = outOfOrder_.find(table->SqlName());
    if (it == outOfOrder_.end()) return false;
    if (it->second.table.lock() == table &&
        it->second.dataVersion == storage_.DataVersion(table->schema))
        return true;
    outOfOrder_.erase(it);
    return false;
}

void StatementRunner::ForgetStoredOrder(const TableInfo* table) {
    if (outOfOrder_.empty()) return;
    // A view's rows are another table's.
    if (!table || table->type == "V")
        outOfOrder_.clear();
    else
        outOfOrder_.erase(table->SqlName());
}

// Texts grouped by their bytes as they stand cost the storage no key for every row, and give
// the collation's groups where the texts prove it (ByteGroupProof), which only the groups
// themselves can tell. Each group's texts are looked at as it comes: at the first that does
// not prove the groups, or at an error (which the grouping by keys then meets in its own
// order), the plan groups by the texts' keys from then on. Only a select whose rows go to its
// client may be run again so; each group is read into `row` and handed on as it is read, and
// false tells that the groups are to be made by the keys, those handed on void.
bool StatementRunner::ReadByteGroups(Plan& p, std::vector<Value>& row,
                                     const std::function<void()>& hand) {
    if (p.byteGroupSql.empty() || p.byteGroupFailed || state_.options.rowCount > 0) return false;
    try {
        Statement& st = Bind(p, p.byteGroupSql, p.byteGroupStatement, p.byteGroupGeneration);
        StatementReset reset{st};
        ByteGroupProof proof(p.byteGroupTexts.size());
        Value text;
        bool proven = true;
        while (st.Step()) {
            if (cancel_) throw BatchAbort{};
            for (std::size_t k = 0; proven && k < p.byteGroupTexts.size(); ++k) {
                st.ReadColumn(p.byteGroupTexts[k], text);
                proven = proof.Take(k, text);
            }
            if (!proven) break;
            ReadRow(st, p.columns, row);
            hand();
        }
        if (proven) return true;
    } catch (const StorageError&) {
    } catch (const SqlException&) {
    }
    p.byteGroupFailed = true;
    return false;
}

RowReceiver* StatementRunner::TakeReceiver() {
    if (!receiver_ || run_->out != receiverOut_) return nullptr;
    RowReceiver* receiver = receiver_;
    receiver_ = nullptr;
    for (const ResultItem& item : run_->out->items)
        if (item.kind == ResultItem::Kind::ResultSet) return nullptr;
    return receiver;
}

void StatementRunner::ExecInsert(const InsertStmt& s) {
    auto build = [&](BoundRows rows) {
        return [&s, rows](Plan& plan, Translator& tr) {
            DmlSql d = tr.Insert(s, rows);
            plan.sql = d.sql;
            plan.table = d.table;
            plan.checkTrigger = d.checkTrigger;
            plan.checkName = d.checkName;
            plan.everyRowBound = rows == BoundRows::Every;
        };
    };
    Plan& p = PlanFor(&s, build(BoundRows::Every));
    std::int64_t n = 0;
    auto insert = [&] {
        Statement* bound;
        try {
            bound = &Bind(p);
        } catch (const SqlException&) {
            if (!p.everyRowBound) throw;
            // A literal that does not convert: the statement is made again with the rows after
            // the first left to the storage, which meets the errors of its rows in its order.
            p = Plan{};
            Translator tr(names_, p.params);
            build(BoundRows::First)(p, tr);
            p.epoch = epoch_;
            bound = &Bind(p);
        }
        Statement& st = *bound;
        StatementReset reset{st};
        StepWrite(st, p.table.get(), "INSERT");
        n = storage_.Changes();
    };
    WithViewCheck(p, [&] {
        if (p.table->IdentityCountsDown())
            host_.Atomically([&] {
                insert();
                FollowLowestIdentity(storage_, *p.table);
            });
        else
            insert();
    });
    // @@IDENTITY follows the last insert: NULL when its table numbers no rows.
    if (n > 0)
        state_.lastIdentity = p.table->HasIdentity() ? Value{storage_.LastInsertRowid()} : Value{};
    RowsChanged(*p.table, n);
    AddRowCount(n);
}

void StatementRunner::ExecUpdate(const UpdateStmt& s) {
    Plan& p = PlanFor(&s, [&](Plan& plan, Translator& tr) {
        DmlSql d = tr.Update(s);
        plan.sql = d.sql;
        plan.table = d.table;
        plan.checkTrigger = d.checkTrigger;
        plan.checkName = d.checkName;
    });
    WithViewCheck(p, [&] {
        {
            Statement& st = Bind(p);
            StatementReset reset{st};
            try {
                while (st.Step()) {
                }
                RowsChanged(*p.table, storage_.Changes());
                AddRowCount(storage_.Changes());
                return;
            } catch (const StorageError& e) {
                if (!e.IsUnique()) RaiseStorage(e, p.table.get(), "UPDATE");
            }
        }
        UpdateWithDeferredUniqueness(p);
    });
}

// A statement through a view WITH CHECK OPTION runs with the storage's trigger that refuses
// the rows the view would not show. The trigger is made when the session first needs it (or
// again, when a rollback or the table's drop took it away) and stays: one made and dropped for
// every statement changed the storage's schema twice a statement, so that each write was
// prepared anew, with the view's condition. It acts only while its statement runs.
void StatementRunner::WithViewCheck(const Plan& p, const std::function<void()>& write) {
    if (p.checkTrigger.empty()) return write();
    MakeViewCheck(p);
    const std::string outer = std::exchange(state_.viewCheck, p.checkName);
    try {
        write();
    } catch (...) {
        state_.viewCheck = outer;
        throw;
    }
    state_.viewCheck = outer;
}

void StatementRunner::MakeViewCheck(const Plan& p) {
    if (storage_
            .Rows("SELECT 1 FROM temp.sqlite_master WHERE type = 'trigger' AND name = ?1",
                  {Value{p.checkName}})
            .empty())
        storage_.Exec(p.checkTrigger);
}

void StatementRunner::DropViewChecks() {
    for (const auto& row : storage_.Rows("SELECT name FROM temp.sqlite_master WHERE type = "
                                         "'trigger' AND substr(name, 1, ?2) = ?1",
                                         {std::string(kViewCheckTrigger),
                                          std::int64_t(std::string_view(kViewCheckTrigger).size())}))
        storage_.Exec("DROP TRIGGER temp." + QuoteName(TextOf(row[0])));
}

// The storage checks uniqueness row by row; the server checks it when the statement ends.
// An update that collides on the way (k = k + 1) runs again without the unique indexes,
// which are then rebuilt: only a result that is not unique fails.
void StatementRunner::UpdateWithDeferredUniqueness(Plan& p) {
    const TableInfo& t = *p.table;
    std::int64_t changed = 0;
    host_.Atomically([&] {
        // A table keyed by its storage is kept by rowid alone while the update runs.
        DatabaseCatalog& cat = host_.Catalog(t.database);
        const std::string keyColumn = host_.Ddl().StorageKeyColumn(t);
        bool keyed = false;
        for (const auto& ix : t.indexes) keyed = keyed || DdlEngine::KeyedBy(ix, keyColumn);
        // The rebuild drops the storage's triggers that keep the rows for the server's own, and
        // the check of the view the statement writes through, which must hold its rows still.
        bool capturing = keyed && host_.CaptureTriggersPresent(t) > 0;
        if (keyed) host_.Ddl().RekeyTable(cat, t, false);
        if (capturing) host_.PrepareCapture(t);
        if (keyed && !p.checkTrigger.empty()) MakeViewCheck(p);
        for (const auto& ix : t.indexes)
            if (ix.unique) storage_.Exec("DROP INDEX " + t.IndexSqlName(ix.name));
        {
            Statement& st = Bind(p);
            StatementReset reset{st};
            StepWrite(st, &t, "UPDATE");
            changed = storage_.Changes();
        }
        // The keyed table made anew checks the key and makes every index again.
        if (keyed) {
            host_.Ddl().RekeyTable(cat, t, true);
            return;
        }
        for (const auto& ix : t.indexes) {
            if (!ix.unique) continue;
            try {
                storage_.Exec(host_.Ddl().IndexSql(t, ix));
            } catch (const StorageError& e) {
                RaiseStorage(e, &t, "UPDATE");
            }
        }
    });
    RowsChanged(t, changed);
    AddRowCount(changed);
}

void StatementRunner::ExecDelete(const DeleteStmt& s) {
    Plan& p = PlanFor(&s, [&](Plan& plan, Translator& tr) {
        DmlSql d = tr.Delete(s);
        plan.sql = d.sql;
        plan.table = d.table;
    });
    Statement& st = Bind(p);
    StatementReset reset{st};
    StepWrite(st, p.table.get(), "DELETE");
    RowsChanged(*p.table, storage_.Changes());
    AddRowCount(storage_.Changes());
}

void StatementRunner::ExecDeclare(const DeclareStmt& s) {
    for (const auto& v : s.vars) {
        std::optional<UserTypeInfo> user =
            FindUserType(storage_, host_.Catalog(state_.database).Schema(), v.type);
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
        state_.variables[v.name] =
            SessionState::Variable{user ? user->type : v.type.type, std::monostate{}};
    }
}

// The two settings exclude each other: one set on turns the other off, and with both off the
// database's option decides.
void StatementRunner::SetNullDefault(SessionOptions::NullDefault setting, bool on) {
    auto& current = state_.options.nullDefault;
    if (on)
        current = setting;
    else if (current == setting)
        current = SessionOptions::NullDefault::Database;
}

void StatementRunner::ExecSetOption(const SetOptionStmt& s) {
    bool on = s.value == "on";
    if (!s.options.empty() && s.options[0] == "identity_insert") {
        auto t = names_.ResolveTable(s.table);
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
        else if (o == "ansi_defaults") {
            state_.options.ansiNulls = state_.options.quotedIdentifier =
                state_.options.ansiWarnings = on;
            SetNullDefault(SessionOptions::NullDefault::Null, on);
            ++epoch_;
        } else if (o == "ansi_null_dflt_on")
            SetNullDefault(SessionOptions::NullDefault::Null, on);
        else if (o == "ansi_null_dflt_off")
            SetNullDefault(SessionOptions::NullDefault::NotNull, on);
        else if (o == "lock_timeout") {
            // Milliseconds a statement waits for another session's lock; -1 waits on.
            std::int64_t ms = IntegerOf(s.expr ? Evaluate(*s.expr) : Value{std::int64_t{-1}});
            storage_.SetBusyTimeout(ms < 0
                                        ? 24 * 3600 * 1000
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

void StatementRunner::ExecRaiserror(const RaiserrorStmt& s) {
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

void StatementRunner::ExecTransaction(const SimpleStmt& s) {
    switch (s.kind) {
        case StmtKind::Begin:
            if (state_.tranCount == 0) {
                // The transaction takes the current database for writing at once (so that its
                // reads and writes see one state) and the others when it first writes to them.
                try {
                    storage_.Exec("BEGIN");
                    storage_.Exec("UPDATE " + QuoteName(host_.Catalog(state_.database).Schema()) +
                                  ".sysobjects SET id = id WHERE 0");
                } catch (const StorageError& e) {
                    if (storage_.InTransaction()) storage_.Exec("ROLLBACK");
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
                storage_.Exec("COMMIT");
                state_.savepoints.clear();
                // Definitions the transaction made are now there for the other sessions.
                host_.TransactionEnded(true);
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
                storage_.Exec("ROLLBACK TO " + QuoteName(CatalogKey(s.name)));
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
            storage_.Exec("SAVEPOINT " + QuoteName(CatalogKey(s.name)));
            state_.savepoints.push_back(s.name);
            break;
        default:
            break;
    }
}

}  // namespace sqlserver
