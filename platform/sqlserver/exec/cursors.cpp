// Cursors: DECLARE, OPEN, FETCH in every direction, CLOSE, DEALLOCATE, and the rows of a
// cursor changed through UPDATE or DELETE ... WHERE CURRENT OF.
//
// OPEN reads the rows of the query at once. A cursor over one table keeps each row's key, as
// the server's keyset cursors do: a fetch reads the row's values again, tells a row deleted
// since (@@FETCH_STATUS -2), and CURRENT OF finds the row.

#include "platform/sqlserver/exec/routines.h"
#include "platform/sqlserver/functions/convert.h"

namespace sqlserver {

namespace {

// The nesting level is part of the key, so the same name can be declared at two levels at once:
// cursor c at level 2 is stored under "2:c". A global key starts with "g:", which no level number
// can produce, so the two kinds share one map without clashing.
std::string LocalKey(int level, const std::string& name) {
    return std::to_string(level) + ":" + name;
}
std::string GlobalKey(const std::string& name) {
    return "g:" + name;
}

[[noreturn]] void NoSuchCursor(const std::string& name) {
    throw SqlException(16916, 16, "A cursor with the name '" + name + "' does not exist.");
}

}  // namespace

// A local cursor of the current level hides a global one of the same name, and a null result means
// that neither exists. Locals of other nesting levels are not searched. The pointer is borrowed
// from cursors_ and dies when that entry is erased.
RoutineRunner::Cursor* RoutineRunner::FindCursor(const std::string& name, bool global) {
    if (!global)
        if (auto it = cursors_.find(LocalKey(state_.nestLevel, name)); it != cursors_.end())
            return it->second.get();
    auto it = cursors_.find(GlobalKey(name));
    return it == cursors_.end() ? nullptr : it->second.get();
}

// The local cursors of a batch go when it ends.
void RoutineRunner::EndBatchCursors() {
    if (cursors_.empty()) return;
    // The prefix is "0:", matched at position 0 only, so a key such as "10:c" is kept although it
    // contains the same characters. Global cursors and those of deeper levels also stay.
    std::string prefix = LocalKey(0, "");
    for (auto it = cursors_.begin(); it != cursors_.end();)
        it = it->first.rfind(prefix, 0) == 0 ? cursors_.erase(it) : std::next(it);
}

// Declaring translates the query but reads no row. The cursor enters cursors_ in the last
// statement, so an error on the way leaves no half-made cursor behind.
void RoutineRunner::ExecDeclareCursor(const DeclareCursorStmt& s) {
    std::string key = s.global ? GlobalKey(s.name) : LocalKey(state_.nestLevel, s.name);
    if (cursors_.count(key))
        throw SqlException(16915, 16, "A cursor with the name '" + s.name + "' already exists.");
    auto c = std::make_shared<Cursor>();
    c->name = s.name;
    c->scroll = s.scroll;
    Translator tr(names_, c->plan.params);
    QuerySql q = tr.Query(*s.select, nullptr);
    if (!q.assignments.empty() && !q.assignments.front().empty())
        throw SqlException(16911, 16, "A cursor declaration may not assign variables.",
                           ErrorScope::Batch, s.line);
    c->plan.sql = q.sql;
    c->plan.columns = q.columns;
    c->readColumns = q.columns;
    const Select& sel = *s.select;
    // A row made by grouping, DISTINCT or a union can stand for several stored rows, so no single
    // key would identify it. The generated text must also begin with "SELECT ", because the key
    // column is spliced in right after that word.
    bool oneTable = sel.from.size() == 1 && sel.from[0].IsTable() && sel.groupBy.empty() &&
                    !sel.having && !sel.distinct && sel.unions.empty() && !s.readOnly &&
                    q.sql.rfind("SELECT ", 0) == 0;
    if (oneTable) {
        auto table = names_.ResolveTable(sel.from[0].table);
        // For an object of another type c->table stays null, and ExecCurrentOf then refuses the
        // cursor as read only.
        if (table->type == "U") {
            std::string alias = sel.from[0].alias.empty() ? table->name : sel.from[0].alias;
            // The 7 skips "SELECT ": leaving quotes aside, SELECT a FROM t becomes SELECT t.rowid,
            // a FROM t.
            c->plan.sql = "SELECT " + QuoteName(alias) + ".rowid, " + q.sql.substr(7);
            OutputColumn key;
            key.type = MakeType(TypeKind::Int, 4);
            // From here readColumns describes what the storage returns, key first, while
            // plan.columns keeps describing what a client or an INTO list receives. They differ by
            // this one leading entry.
            c->readColumns.insert(c->readColumns.begin(), key);
            c->table = table;
            // The row to read again is a parameter and not part of the text, so one rowPlan serves
            // each fetch. ExecCursor sets state_.currentRowid before it binds the plan.
            Param row;
            row.kind = Param::Kind::Global;
            row.name = kCurrentRowParam;
            Translator rowTr(names_, c->rowPlan.params);
            c->rowPlan.sql = rowTr.CursorRowQuery(sel, row).sql;
            c->rowPlan.columns = q.columns;
        }
    }
    // OPEN and FETCH may come in a later batch with literals of its own, so the declaring batch's
    // literals are kept for AsCursorBatch to put back.
    c->literals = runner_.Current()->literals;
    cursors_[key] = std::move(c);
}

// Runs work with a copy of the current Run that carries the cursor's literals. The copy lives on
// this stack frame, so the outer Run must be current again before returning, which Restore sees to
// on an exception too. The handler below still runs with the cursor's Run in place.
void RoutineRunner::AsCursorBatch(const Cursor& c, const std::function<void()>& work) {
    Run reading = *runner_.Current();
    reading.literals = c.literals;
    reading.literalTypes.clear();  // its plans hold the types of the run that declared it
    struct Restore {
        StatementRunner& runner;
        Run* outer;
        ~Restore() { runner.SetCurrent(outer); }
    } restore{runner_, runner_.Current()};
    runner_.SetCurrent(&reading);
    try {
        work();
    } catch (const StorageError& e) {
        runner_.RaiseStorage(e, nullptr, "");
    }
}

void RoutineRunner::ExecCursor(const CursorStmt& s) {
    Cursor* c = FindCursor(s.name, s.global);
    if (!c) NoSuchCursor(s.name);
    switch (s.kind) {
        case StmtKind::OpenCursor: {
            // Opening twice is an error, so rows a script is still walking are not replaced under
            // it.
            if (c->open) throw SqlException(16905, 16, "The cursor is already open.");
            c->rows.clear();
            c->keys.clear();
            AsCursorBatch(*c, [&] {
                Statement& st = runner_.Bind(c->plan);
                StatementReset reset{st};
                while (st.Step()) {
                    std::vector<Value> row = runner_.ReadRow(st, c->readColumns);
                    if (c->table) {
                        // keys and rows run in parallel: keys[i] is the rowid of rows[i]. The key
                        // is taken off the row, which leaves just the columns of the query.
                        c->keys.push_back(row.front());
                        row.erase(row.begin());
                    }
                    c->rows.push_back(std::move(row));
                }
            });
            // Set only once the reading has succeeded. If it throws, the cursor counts as closed
            // and the next OPEN clears whatever was read.
            c->open = true;
            // Positions count from 1; 0 means before the first row and count + 1 after the last.
            c->position = 0;
            state_.cursorRows = static_cast<std::int64_t>(c->rows.size());
            break;
        }
        case StmtKind::FetchCursor: {
            if (!c->open) throw SqlException(16917, 16, "Cursor is not open.");
            using D = CursorStmt::Direction;
            // The names below are indexed by the value of the direction, so their order has to
            // follow the Direction enum.
            if (!c->scroll && s.direction != D::Next) {
                static const char* const names[] = {"NEXT", "PRIOR",    "FIRST",
                                                    "LAST", "ABSOLUTE", "RELATIVE"};
                throw SqlException(16911, 16,
                                   std::string("fetch: The fetch type ") +
                                       names[static_cast<int>(s.direction)] +
                                       " cannot be used with forward only cursors.");
            }
            auto count = static_cast<std::int64_t>(c->rows.size());
            std::int64_t n = 0;
            if (s.offset) n = IntegerOf(runner_.Evaluate(*s.offset));
            std::int64_t next = c->position;
            switch (s.direction) {
                case D::Next:
                    next = c->position + 1;
                    break;
                case D::Prior:
                    next = c->position - 1;
                    break;
                case D::First:
                    next = 1;
                    break;
                case D::Last:
                    next = count;
                    break;
                case D::Absolute:
                    // A negative number counts from the end: with 5 rows, -1 gives 5 and -5 gives
                    // 1, while -6 gives 0, which lies before the first row. ABSOLUTE 0 also lands
                    // before the first row.
                    next = n >= 0 ? n : count + n + 1;
                    break;
                case D::Relative:
                    next = c->position + n;
                    break;
            }
            // Stepping out parks the position just outside the rows, so the way back works: with 5
            // rows, NEXT from 5 parks at 6 and a PRIOR then returns row 5. INTO variables keep
            // their values.
            if (next < 1 || next > count) {
                c->position = next < 1 ? 0 : count + 1;
                state_.fetchStatus = -1;
                break;
            }
            c->position = next;
            // A reference, so the values read again below replace those stored at OPEN.
            std::vector<Value>& row = c->rows[static_cast<std::size_t>(next - 1)];
            if (c->table) {
                // The row as it is now, or gone.
                state_.currentRowid = c->keys[static_cast<std::size_t>(next - 1)];
                bool found = false;
                AsCursorBatch(*c, [&] {
                    Statement& st = runner_.Bind(c->rowPlan);
                    StatementReset reset{st};
                    found = st.Step();
                    if (found) row = runner_.ReadRow(st, c->rowPlan.columns);
                });
                if (!found) {
                    // The position stays on the deleted row, so the next FETCH NEXT goes on to the
                    // one after it. Nothing is returned or assigned.
                    state_.fetchStatus = -2;
                    break;
                }
            }
            state_.fetchStatus = 0;
            if (s.into.empty()) {
                ResultItem item{ResultItem::Kind::ResultSet, {}, 0, {}};
                // plan.columns is used and not readColumns, so the rowid does not reach the
                // client. A column whose type is only NULL is reported as a 4-byte int.
                for (const auto& oc : c->plan.columns) {
                    Column col;
                    col.name = oc.name;
                    SqlType t =
                        oc.type.kind == TypeKind::Null ? MakeType(TypeKind::Int, 4) : oc.type;
                    col.typeName = TypeName(t.kind);
                    col.size = t.length;
                    col.precision = t.precision;
                    col.scale = t.scale;
                    item.resultSet.columns.push_back(col);
                }
                item.resultSet.rows.push_back(row);
                runner_.Current()->out->items.push_back(std::move(item));
                break;
            }
            // Compared before the loop, so a list of the wrong length assigns no variable at all.
            if (s.into.size() != row.size())
                throw SqlException(16924, 16,
                                   "Cursorfetch: The number of variables declared in the INTO list "
                                   "must match that of "
                                   "selected columns.");
            for (std::size_t i = 0; i < row.size(); ++i) {
                const SqlType* type = names_.VariableType(s.into[i]);
                if (!type)
                    throw SqlException(137, 15, "Must declare the variable '" + s.into[i] + "'.",
                                       ErrorScope::Batch);
                runner_.Assign(s.into[i], ConvertValue(row[i], c->plan.columns[i].type, *type,
                                                       Fit::Convert, -1, state_.dateOrder));
            }
            break;
        }
        case StmtKind::CloseCursor:
            if (!c->open) throw SqlException(16917, 16, "Cursor is not open.");
            // The declaration and its plans stay, so the cursor can be opened again and then reads
            // the rows anew.
            c->open = false;
            c->rows.clear();
            c->keys.clear();
            c->position = 0;
            break;
        default:
            // DEALLOCATE looks for the object and not for a key, since FindCursor may have matched
            // either the local or the global one. Erasing may destroy *c, so nothing may use it
            // afterwards.
            for (auto it = cursors_.begin(); it != cursors_.end(); ++it)
                if (it->second.get() == c) {
                    cursors_.erase(it);
                    break;
                }
            break;
    }
}

void RoutineRunner::ExecCurrentOf(const Stmt& s) {
    bool update = s.kind == StmtKind::Update;
    const std::string& name = update ? static_cast<const UpdateStmt&>(s).currentOf
                                     : static_cast<const DeleteStmt&>(s).currentOf;
    Cursor* c = FindCursor(name, false);
    if (!c) NoSuchCursor(name);
    if (!c->table) throw SqlException(16929, 16, "The cursor is READ ONLY.");
    // Covers a cursor not yet fetched from, at 0, and one that ran past its end, at count + 1.
    // Without it the index into keys below would be out of range.
    if (!c->open || c->position < 1 || c->position > static_cast<std::int64_t>(c->rows.size()))
        throw SqlException(16930, 16, "The requested row is not in the fetch buffer.");
    // Has to be set before Bind, which takes the row's parameter from the session's state.
    state_.currentRowid = c->keys[static_cast<std::size_t>(c->position - 1)];
    Plan& p = runner_.PlanFor(&s, [&](Plan& plan, Translator& tr) {
        DmlSql d = update ? tr.Update(static_cast<const UpdateStmt&>(s))
                          : tr.Delete(static_cast<const DeleteStmt&>(s));
        if (CatalogKey(d.table->name) != CatalogKey(c->table->name))
            throw SqlException(
                16929, 16,
                "The cursor '" + name + "' does not read table '" + d.table->name + "'.");
        Param row;
        row.kind = Param::Kind::Global;
        row.name = kCurrentRowParam;
        plan.params.push_back(row);
        // The rowid comes last in the parameter list, so the list's size is its number: after two
        // parameters used in SET it is ?3.
        plan.sql = d.sql + " WHERE " + QuoteName(d.table->name) + ".rowid = ?" +
                   std::to_string(plan.params.size());
        plan.table = d.table;
    });
    Statement& st = runner_.Bind(p);
    StatementReset reset{st};
    runner_.StepWrite(st, p.table.get(), update ? "UPDATE" : "DELETE");
    runner_.AddRowCount(connection_.Changes());
}

}  // namespace sqlserver
