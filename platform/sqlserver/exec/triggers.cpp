// Triggers: their definitions, and their firing once per INSERT, UPDATE or DELETE statement,
// after it and inside its transaction, with the rows it wrote as `inserted` and `deleted`.
//
// The storage keeps the rows a statement writes: temporary storage triggers on a table with
// triggers copy each new and old row into the session's capture tables, from which every
// firing trigger takes its own `inserted` and `deleted`. They copy only while a statement runs
// whose triggers fire (ss_capturing() names its table): a trigger that would return at once,
// such as one opening with IF NOT UPDATE(c) RETURN for a statement that does not set c, is
// not fired, and its statement keeps no rows. Once the triggers ran, all of these
// are emptied, and the tempdb gives their pages back when the transaction ends
// (TempSystemTables): an update of every card would otherwise keep four copies of the cards in
// the session's memory until it closes.

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "platform/sqlserver/exec/routines.h"
#include "platform/sqlserver/exec/tempsystemtables.h"

namespace sqlserver {

namespace {

std::string Tag(const TableInfo& table) {
    return CatalogKey(table.schema) + "$" + std::to_string(table.id);
}

std::string ColumnShape(const TableInfo& table) {
    std::string shape;
    for (const auto& c : table.columns) shape += QuoteName(c.name) + ",";
    return shape;
}

std::string ColumnList(const TableInfo& table, const std::string& prefix) {
    std::string list;
    for (const auto& c : table.columns)
        list += (list.empty() ? "" : ", ") + prefix + QuoteName(c.name);
    return list;
}

bool Fires(const CreateTriggerStmt& t, StmtKind kind) {
    return kind == StmtKind::Insert   ? t.onInsert
           : kind == StmtKind::Update ? t.onUpdate
                                      : t.onDelete;
}

// The columns UPDATE() names in the triggers of `s`: every one for an INSERT, those of its SET
// list for an UPDATE, none for a DELETE.
void SetUpdated(RoutineRunner::Firing& f, const Stmt& s) {
    f.allColumns = s.kind == StmtKind::Insert;
    f.updated.clear();
    if (s.kind == StmtKind::Update)
        for (const auto& set : static_cast<const UpdateStmt&>(s).sets)
            if (!set.column.empty()) f.updated.push_back(CatalogKey(set.column));
}

// A condition of UPDATE() alone, with NOT, AND and OR: its value, the same in every firing of
// one statement; nothing when it reads anything else.
std::optional<bool> UpdatedCondition(const Expr& e, const RoutineRunner::Firing& f) {
    switch (e.kind) {
        case ExprKind::GlobalVariable:
            if (e.op.rfind("update(", 0) != 0) return std::nullopt;
            return f.Updates(e.op.substr(7, e.op.size() - 8));
        case ExprKind::Not: {
            std::optional<bool> v = UpdatedCondition(*e.args[0], f);
            if (!v) return std::nullopt;
            return !*v;
        }
        case ExprKind::And:
        case ExprKind::Or: {
            std::optional<bool> a = UpdatedCondition(*e.args[0], f);
            std::optional<bool> b = UpdatedCondition(*e.args[1], f);
            if (!a || !b) return std::nullopt;
            return e.kind == ExprKind::And ? *a && *b : *a || *b;
        }
        default:
            return std::nullopt;
    }
}

bool IsReturn(const Stmt& s) {
    if (s.kind == StmtKind::Block) {
        const auto& body = static_cast<const BlockStmt&>(s).body;
        return !body.empty() && IsReturn(*body.front());
    }
    return s.kind == StmtKind::Return && !static_cast<const SimpleStmt&>(s).expr;
}

// The trigger's first statement past SET NOCOUNT and DECLAREs of built-in types, which leave
// nothing behind once it returns; nullptr where one of those may do more or fail, or where
// nothing follows them.
const Stmt* FirstStatement(const CreateTriggerStmt& t) {
    std::vector<std::string> declared;
    for (const StmtPtr& st : t.body) {
        switch (st->kind) {
            case StmtKind::SetOption: {
                const auto& set = static_cast<const SetOptionStmt&>(*st);
                if (set.options.size() != 1 || set.options[0] != "nocount") return nullptr;
                continue;
            }
            case StmtKind::Declare:
                // An unknown type or a name declared twice fails the firing.
                for (const auto& v : static_cast<const DeclareStmt&>(*st).vars) {
                    if (!v.type.known ||
                        std::find(declared.begin(), declared.end(), v.name) != declared.end())
                        return nullptr;
                    declared.push_back(v.name);
                }
                continue;
            default:
                return st.get();
        }
    }
    return nullptr;
}

// Whether the trigger returns before it does anything in the firing `f`: its first statement
// (FirstStatement) is a RETURN, or an IF of UPDATE() alone that holds and returns (IF NOT
// UPDATE(c) RETURN).
bool ReturnsAtOnce(const CreateTriggerStmt& t, const RoutineRunner::Firing& f) {
    const Stmt* first = FirstStatement(t);
    if (!first) return false;
    if (first->kind != StmtKind::If) return IsReturn(*first);
    const auto& when = static_cast<const IfStmt&>(*first);
    if (when.otherwise || !IsReturn(*when.then)) return false;
    std::optional<bool> holds = UpdatedCondition(*when.condition, f);
    return holds && *holds;
}

// The columns UPDATE() names in a condition, case folded.
void NamedColumns(const Expr& e, std::set<std::string>& columns) {
    if (e.kind == ExprKind::GlobalVariable && e.op.rfind("update(", 0) == 0)
        columns.insert(e.op.substr(7, e.op.size() - 8));
    for (const auto& arg : e.args)
        if (arg) NamedColumns(*arg, columns);
}

// Whether the trigger may act for a statement of `kind`, and for an UPDATE the columns it must
// set for that (`columns`, case folded; `anyColumns` where whatever it sets may do). What
// UPDATE() answers depends on the columns it names alone: a trigger that returns at once for an
// UPDATE setting none of them does so for every UPDATE that sets none of them.
bool MayAct(const CreateTriggerStmt& t, StmtKind kind, bool& anyColumns,
            std::set<std::string>& columns) {
    if (!Fires(t, kind)) return false;
    RoutineRunner::Firing none;
    none.allColumns = kind == StmtKind::Insert;
    if (!ReturnsAtOnce(t, none)) {
        anyColumns = true;
        return true;
    }
    if (kind != StmtKind::Update) return false;
    const Stmt* first = FirstStatement(t);
    const std::size_t before = columns.size();
    if (first->kind == StmtKind::If)
        NamedColumns(*static_cast<const IfStmt&>(*first).condition, columns);
    return columns.size() > before;
}

// The table a data statement writes: UPDATE and DELETE may name it by an alias of their FROM list.
const ObjectName* TargetName(const Stmt& s, const std::vector<TableSource>*& from) {
    switch (s.kind) {
        case StmtKind::Insert:
            from = nullptr;
            return &static_cast<const InsertStmt&>(s).table;
        case StmtKind::Update:
            from = &static_cast<const UpdateStmt&>(s).from;
            return &static_cast<const UpdateStmt&>(s).table;
        default:
            from = &static_cast<const DeleteStmt&>(s).from;
            return &static_cast<const DeleteStmt&>(s).table;
    }
}

}  // namespace

bool RoutineRunner::Firing::Updates(const std::string& column) const {
    return allColumns || std::find(updated.begin(), updated.end(), column) != updated.end();
}

void RoutineRunner::ExecCreateTrigger(const CreateTriggerStmt& s) {
    DatabaseCatalog& cat = host_.CatalogFor(s.name);
    auto table = names_.ResolveTable(s.table);
    if (table->type != "U")
        throw SqlException(
            8197, 16,
            "Object '" + s.table.name + "' does not exist or is invalid for this operation.");
    int existing = FindRoutineId(cat, s.name.name, "TR");
    if (s.alter && !existing) ThrowInvalidObject(s.name.name);
    if (!s.alter && (existing || cat.FindObject(s.name.name))) ThrowObjectExists(s.name.name);
    std::string schema = QuoteName(cat.Schema()) + ".";
    host_.Atomically([&] {
        int id = existing;
        if (id) {
            connection_.Exec("DELETE FROM " + schema +
                             "syscomments WHERE id = " + std::to_string(id));
        } else {
            id = NextObjectId(connection_, cat.Schema());
            InsertObject(connection_, cat.Schema(), {s.name.name, id, "TR", table->id}, 8);
        }
        KeepQuotedIdentifier(cat.Schema(), id);
        InsertComment(connection_, cat.Schema(), id, s.text);
        // The table's row names its triggers of each kind, as older clients read them.
        std::string ids = std::to_string(id);
        std::string sets;
        for (const auto& [column, fires] : {std::pair<std::string, bool>{"instrig", s.onInsert},
                                            {"updtrig", s.onUpdate},
                                            {"deltrig", s.onDelete}})
            sets +=
                (sets.empty() ? "" : ", ") + column + " = " +
                (fires ? ids
                       : "CASE WHEN " + column + " = " + ids + " THEN 0 ELSE " + column + " END");
        connection_.Exec("UPDATE " + schema + "sysobjects SET " + sets +
                         " WHERE id = " + std::to_string(table->id));
    });
    host_.SchemaChanged(cat);
}

std::shared_ptr<RoutineRunner::TableTriggers> RoutineRunner::TriggersOf(const TableInfo& table) {
    std::shared_ptr<TableTriggers>& tt = tableTriggers_[Tag(table)];
    if (!tt) tt = std::make_shared<TableTriggers>();
    RefreshTriggers(table, *tt);
    return tt;
}

void RoutineRunner::RefreshTriggers(const TableInfo& table, TableTriggers& tt) {
    if (!tt.check.Due(host_.SchemaChanges())) return;
    std::vector<int> ids;
    {
        Statement& st =
            connection_.Prepare("SELECT id FROM " + QuoteName(table.schema) +
                                ".sysobjects WHERE parent_obj = ?1 AND type = 'TR' ORDER BY id");
        StatementReset reset{st};
        st.Bind(1, std::int64_t{table.id});
        while (st.Step()) ids.push_back(static_cast<int>(IntegerOf(st.ColumnValue(0))));
    }
    tt.triggers.clear();
    for (int id : ids)
        if (auto routine = LoadRoutine(table.schema, id, 0); routine && routine->trigger)
            tt.triggers.push_back({id, routine});
}

// Makes the capture tables and storage triggers of a table (again, when its columns changed
// or a rebuild took the storage triggers with the old table), and empties the capture tables.
int RoutineRunner::CaptureTriggersPresent(const TableInfo& table) {
    std::string tag = Tag(table);
    Statement& st = connection_.Prepare(
        "SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger' AND name IN (?1, ?2, ?3)");
    StatementReset reset{st};
    st.Bind(1, "ss$i$" + tag);
    st.Bind(2, "ss$u$" + tag);
    st.Bind(3, "ss$d$" + tag);
    return st.Step() ? static_cast<int>(IntegerOf(st.ColumnValue(0))) : 0;
}

void RoutineRunner::PrepareCapture(const TableInfo& table) {
    std::shared_ptr<TableTriggers> tt = TriggersOf(table);
    std::string tag = Tag(table);
    // Only the kinds of statement a trigger may act for keep their rows, and an UPDATE only
    // where it sets a column that makes one act (the storage's UPDATE OF): a statement that
    // fires nothing then runs no trigger of the storage's at all, not even its check.
    bool kinds[3] = {false, false, false};
    bool anyColumns = false;
    std::set<std::string> named;
    for (const auto& t : tt->triggers) {
        const CreateTriggerStmt& trigger = *t.routine->trigger;
        bool ignored = false;
        kinds[0] = MayAct(trigger, StmtKind::Insert, ignored, named) || kinds[0];
        kinds[1] = MayAct(trigger, StmtKind::Update, anyColumns, named) || kinds[1];
        kinds[2] = MayAct(trigger, StmtKind::Delete, ignored, named) || kinds[2];
    }
    std::string updateOf;
    if (!anyColumns)
        for (const auto& c : table.columns)
            if (named.count(CatalogKey(c.name)))
                updateOf += (updateOf.empty() ? " OF " : ", ") + QuoteName(c.name);
    kinds[1] = kinds[1] && (anyColumns || !updateOf.empty());
    std::string shape = ColumnShape(table) + (kinds[0] ? "i" : "") +
                        (kinds[1] ? "u" + updateOf : "") + (kinds[2] ? "d" : "");
    std::string newRows = QuoteName("ss$new$" + tag), oldRows = QuoteName("ss$old$" + tag);
    int present = CaptureTriggersPresent(table);
    if (present != kinds[0] + kinds[1] + kinds[2] || tt->captureShape != shape) {
        for (const char* kind : {"i", "u", "d"})
            connection_.Exec("DROP TRIGGER IF EXISTS temp." +
                             QuoteName(std::string("ss$") + kind + "$" + tag));
        connection_.Exec("DROP TABLE IF EXISTS temp." + newRows);
        connection_.Exec("DROP TABLE IF EXISTS temp." + oldRows);
        std::string columns = ColumnList(table, "");
        connection_.Exec("CREATE TEMP TABLE " + newRows + " (" + columns + ")");
        connection_.Exec("CREATE TEMP TABLE " + oldRows + " (" + columns + ")");
        std::string on = " ON " + table.SqlName() + " WHEN ss_capturing() = " + QuoteText(tag) +
                         " BEGIN ";
        std::string keepNew =
            "INSERT INTO " + newRows + " VALUES (" + ColumnList(table, "NEW.") + "); ";
        std::string keepOld =
            "INSERT INTO " + oldRows + " VALUES (" + ColumnList(table, "OLD.") + "); ";
        if (kinds[0])
            connection_.Exec("CREATE TEMP TRIGGER " + QuoteName("ss$i$" + tag) + " AFTER INSERT" +
                             on + keepNew + "END");
        if (kinds[1])
            connection_.Exec("CREATE TEMP TRIGGER " + QuoteName("ss$u$" + tag) + " AFTER UPDATE" +
                             updateOf + on + keepOld + keepNew + "END");
        if (kinds[2])
            connection_.Exec("CREATE TEMP TRIGGER " + QuoteName("ss$d$" + tag) + " AFTER DELETE" +
                             on + keepOld + "END");
        tt->captureShape = shape;
    }
    ClearCapture(table);
}

void RoutineRunner::ClearCapture(const TableInfo& table) {
    connection_.Exec("DELETE FROM temp." + QuoteName("ss$new$" + Tag(table)));
    connection_.Exec("DELETE FROM temp." + QuoteName("ss$old$" + Tag(table)));
}

void RoutineRunner::ExecDmlStatement(const Stmt& s) {
    switch (s.kind) {
        case StmtKind::Insert: {
            const auto& st = static_cast<const InsertStmt&>(s);
            if (st.execute)
                ExecInsertExec(st);
            else
                runner_.ExecInsert(st);
            break;
        }
        case StmtKind::Update:
            if (static_cast<const UpdateStmt&>(s).currentOf.empty())
                runner_.ExecUpdate(static_cast<const UpdateStmt&>(s));
            else
                ExecCurrentOf(s);
            break;
        default:
            if (static_cast<const DeleteStmt&>(s).currentOf.empty())
                runner_.ExecDelete(static_cast<const DeleteStmt&>(s));
            else
                ExecCurrentOf(s);
            break;
    }
}

// The storage keeps a statement's rows only for the table whose triggers wait for them, and
// none of a statement that fires nothing (an INSERT ... EXEC's procedure may write that table).
void RoutineRunner::ExecCapturing(const std::string& tag, const Stmt& s) {
    const std::string outer = std::exchange(state_.capturing, tag);
    try {
        ExecDmlStatement(s);
    } catch (...) {
        state_.capturing = outer;
        throw;
    }
    state_.capturing = outer;
}

// A trigger fires for its kinds of statement, unless it is the one running (below), or it
// would return at once: UPDATE() answers for the whole statement, so such a firing changes
// nothing, and the storage need not keep the statement's rows for it. At the nesting limit it
// fires, to fail as it would.
bool RoutineRunner::Acts(int triggerId, const CreateTriggerStmt& trigger, const Firing& f,
                         const Stmt& s) const {
    if (FiresItself(triggerId) || !Fires(trigger, s.kind)) return false;
    return state_.nestLevel >= kMaxNesting || !ReturnsAtOnce(trigger, f);
}

// Triggers nest: one that writes a table fires that table's triggers, and so on to the routines'
// nesting limit (Msg 217), so that a cycle through other tables fires a trigger again. A trigger
// writing its own table does not fire itself, as recursive triggers are off.
bool RoutineRunner::FiresItself(int triggerId) const {
    return !firings_.empty() && firings_.back()->triggerId == triggerId;
}

DmlTarget& RoutineRunner::TargetOf(const Stmt& s, DmlTarget& fresh) {
    // Inside a trigger, `inserted` and `deleted` name the firing's own tables: found anew.
    DmlTarget* target = &fresh;
    if (!InTrigger()) {
        std::shared_ptr<DmlTarget>& kept = runner_.Current()->batch->targets[&s];
        if (!kept) kept = std::make_shared<DmlTarget>();
        target = kept.get();
    }
    // The table was found under the rights of its epoch: a grant changed since starts another.
    host_.ForgetChangedRights();
    if (target->epoch == runner_.Epoch()) return *target;
    const std::vector<TableSource>* from = nullptr;
    const ObjectName* name = TargetName(s, from);
    std::shared_ptr<const TableInfo> table;
    try {
        if (from)
            for (const TableSource* src : SourcesOf(*from))
                if (!src->derived && name->database.empty() &&
                    CatalogKey(src->alias) == CatalogKey(name->name))
                    table = names_.ResolveTarget(src->table);
        if (!table) table = names_.ResolveTarget(*name);
    } catch (const SqlException&) {
        // The statement itself reports the name it cannot find.
    }
    target->table = table;
    target->triggers = nullptr;
    // A name not found is looked for again on the next run.
    target->epoch = table ? runner_.Epoch() : -1;
    return *target;
}

void RoutineRunner::ExecDml(const Stmt& s) {
    DmlTarget fresh;
    DmlTarget& target = TargetOf(s, fresh);
    const std::shared_ptr<const TableInfo> table = target.table;
    if (table)
        host_.RequireRight(*table, s.kind == StmtKind::Insert   ? Right::Insert
                                   : s.kind == StmtKind::Update ? Right::Update
                                                                : Right::Delete);
    if (target.triggers)
        RefreshTriggers(*table, *target.triggers);
    else if (table && table->type == "U" && table->schema != "temp")
        target.triggers = TriggersOf(*table);
    const std::shared_ptr<TableTriggers> tt = target.triggers;
    bool fires = false;
    if (tt) {
        Firing probe;
        SetUpdated(probe, s);
        for (const auto& t : tt->triggers) fires = fires || Acts(t.id, *t.routine->trigger, probe, s);
    }
    if (!fires) return ExecCapturing("", s);

    PrepareCapture(*table);
    // Outside a transaction, the statement and its triggers are one transaction of their own.
    bool own = state_.tranCount == 0 && !connection_.InTransaction();
    if (own) {
        try {
            connection_.Exec("BEGIN IMMEDIATE");
        } catch (const StorageError& e) {
            runner_.RaiseStorage(e, nullptr, "");
        }
        state_.tranCount = 1;
    }
    auto undo = [&] {
        if (own && connection_.InTransaction()) {
            connection_.Exec("ROLLBACK");
            state_.tranCount = 0;
            state_.savepoints.clear();
        }
    };
    std::size_t mark = runner_.Current()->out->items.size();
    try {
        ExecCapturing(Tag(*table), s);
    } catch (...) {
        undo();
        throw;
    }
    // The statement's own row count follows what its triggers produce.
    std::vector<ResultItem> counted(std::make_move_iterator(runner_.Current()->out->items.begin() +
                                                            static_cast<std::ptrdiff_t>(mark)),
                                    std::make_move_iterator(runner_.Current()->out->items.end()));
    runner_.Current()->out->items.resize(mark);
    std::int64_t rowCount = state_.lastRowCount;
    try {
        FireTriggers(*table, *tt, s);
        const std::int64_t pages = TempPages(connection_);
        if (pages >= kLargeFiringPages)
            state_.tempPagesFilled = std::max(state_.tempPagesFilled, pages);
    } catch (...) {
        undo();
        throw;
    }
    if (!connection_.InTransaction()) {
        // A trigger rolled the transaction back: the statement is undone and the batch ends.
        state_.tranCount = 0;
        state_.savepoints.clear();
        throw BatchAbort{};
    }
    for (auto& item : counted) runner_.Current()->out->items.push_back(std::move(item));
    state_.lastRowCount = rowCount;
    if (own && state_.tranCount == 1) {
        connection_.Exec("COMMIT");
        state_.tranCount = 0;
    }
}

void RoutineRunner::FireTriggers(const TableInfo& table, TableTriggers& tt, const Stmt& s) {
    std::string tag = Tag(table);
    std::string shape = ColumnShape(table);
    std::string columns = ColumnList(table, "");
    auto present = [&](const std::string& name) {
        if (tt.pseudoShapes[name] != shape) {
            connection_.Exec("DROP TABLE IF EXISTS temp." + QuoteName(name));
            tt.pseudoShapes[name] = shape;
        }
        // A rolled back transaction takes tables it made with it.
        connection_.Exec("CREATE TEMP TABLE IF NOT EXISTS " + QuoteName(name) + " (" + columns +
                         ")");
    };
    auto copy = [&](const std::string& from, const std::string& to) {
        connection_.Exec("DELETE FROM temp." + QuoteName(to));
        connection_.Exec("INSERT INTO temp." + QuoteName(to) + " SELECT * FROM temp." +
                         QuoteName(from));
    };
    // Every trigger takes its rows before any of them runs: they may write the table again.
    std::vector<std::pair<TableTriggers::Trigger, std::shared_ptr<Firing>>> ready;
    // A trigger's statements name its own tables, so that their plans serve every firing. One
    // fired again through other tables' triggers while it runs keeps the rows of the firing it
    // runs within aside (by that one's depth) and gives them back when it is done.
    std::vector<std::pair<std::string, std::string>> keptAside;  // its table, the rows' room
    for (const auto& t : tt.triggers) {
        auto f = std::make_shared<Firing>();
        SetUpdated(*f, s);
        if (!Acts(t.id, *t.routine->trigger, *f, s)) continue;
        f->triggerId = t.id;
        const auto depth =
            std::count_if(firings_.begin(), firings_.end(),
                          [&](const auto& running) { return running->triggerId == t.id; });
        for (const auto& [pseudo, prefix, rows] :
             {std::tuple{&f->inserted, "ss$inserted$", "ss$new$"},
              std::tuple{&f->deleted, "ss$deleted$", "ss$old$"}}) {
            std::string name = prefix + std::to_string(t.id);
            present(name);
            if (depth) {
                std::string aside = name + "$" + std::to_string(depth);
                present(aside);
                copy(name, aside);
                keptAside.emplace_back(name, aside);
            }
            copy(rows + tag, name);
            auto info = std::make_shared<TableInfo>(table);
            info->schema = "temp";
            info->database = "tempdb";
            info->name = name;
            info->type = "U";
            info->indexes.clear();
            *pseudo = info;
        }
        ready.emplace_back(t, f);
    }
    // The rows are given up when the triggers are done, or when one fails inside a transaction
    // that goes on; a rollback took them with the rest, and the tables when it made them.
    auto release = [&] {
        if (!connection_.InTransaction()) return;
        ClearCapture(table);
        for (const auto& [t, f] : ready) {
            connection_.Exec("DELETE FROM temp." + QuoteName(f->inserted->name));
            connection_.Exec("DELETE FROM temp." + QuoteName(f->deleted->name));
        }
        for (const auto& [name, aside] : keptAside) {
            copy(aside, name);
            connection_.Exec("DELETE FROM temp." + QuoteName(aside));
        }
    };
    try {
        for (auto& [t, f] : ready) {
            firings_.push_back(f);
            try {
                RunRoutine(
                    *t.routine, table.database, table.database, [] {}, [] {});
            } catch (...) {
                firings_.pop_back();
                throw;
            }
            firings_.pop_back();
            // A ROLLBACK in the trigger ends the statement's work; the rest do not run.
            if (!connection_.InTransaction()) return;
        }
    } catch (...) {
        release();
        throw;
    }
    release();
}

std::shared_ptr<const TableInfo> RoutineRunner::PseudoTable(const sqlserver::ObjectName& name) {
    if (!name.database.empty()) return nullptr;
    std::string key = CatalogKey(name.name);
    if (key == "inserted") return firings_.back()->inserted;
    if (key == "deleted") return firings_.back()->deleted;
    return nullptr;
}

bool RoutineRunner::RoutineGlobal(const std::string& name, Value& value) const {
    if (name == "@@nestlevel")
        value = std::int64_t{state_.nestLevel};
    else if (name == "@@fetch_status")
        value = state_.fetchStatus;
    else if (name == "@@cursor_rows")
        value = state_.cursorRows;
    else if (name == kCurrentRowParam)
        value = state_.currentRowid;
    else if (name.rfind("update(", 0) == 0) {
        bool set = !firings_.empty() && firings_.back()->Updates(name.substr(7, name.size() - 8));
        value = std::int64_t{set ? 1 : 0};
    } else {
        return false;
    }
    return true;
}

}  // namespace sqlserver
