/*
 * Runs a parsed batch or routine body one statement at a time: ExecList walks a list, ExecStmt
 * settles control of flow and passes the rest to ExecSimple, which runs a statement here or hands
 * it to the host. Expressions become SQL kept in plans, and Bind gives a plan its literals,
 * variables and globals just before it runs. Messages and row counts go to run_->out, so a run
 * must be current, while what a statement leaves behind goes to the shared SessionState.
 * RaiseStorage turns storage failures into numbered errors; Report sends these to the client and
 * throws BatchAbort when the batch must end.
 */
#include "platform/sqlserver/exec/statementrunner.h"

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/functions/convert.h"

// The statement runner: control of flow, plans and their parameters, values of expressions,
// errors, and the dispatch of simple statements.
namespace sqlserver {
namespace {

// The programs read the version from its first line, at the server's own places
// (substring(@@version, 23, 4) is "7.00").
const char* const kVersion = "Microsoft SQL Server  7.00 - 7.00 (stand-in server on SQLite)\n";

// The time a WAITFOR DELAY text gives: hh:mm[:ss[.mmm]], less than a day.
long long DelayMilliseconds(const std::string& text) {
    // The parts are hours, minutes, seconds and milliseconds, and those not given stay 0. So
    // "1:30" is 90 minutes, 5400000 ms, and "00:00:01.5" is 1500 ms.
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    bool sound = true;
    while (sound && count < 4) {
        std::size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t digits = i - start;
        // One or two digits for each part, up to three for the fraction. The limit is tested
        // before std::stoi, which therefore never sees an empty or overflowing number.
        sound = digits >= 1 && digits <= (count == 3 ? 3u : 2u);
        if (!sound) break;
        parts[count] = std::stoi(text.substr(start, digits));
        // The fraction is decimal, not a count: ".5" is 500 ms, ".05" is 50 and ".005" is 5.
        if (count == 3) parts[3] *= digits == 1 ? 100 : digits == 2 ? 10 : 1;
        ++count;
        if (i == text.size()) break;
        // count is already raised here, so 3 means the seconds were just read and only a point may
        // follow. Text left after the fourth part is an error, and a separator at the very end
        // fails in the next round, which finds no digits.
        char separator = count == 3 ? '.' : ':';
        sound = text[i] == separator && count < 4;
        ++i;
    }
    // A lone number such as "5" is refused, as hours and minutes are the least that must be given.
    sound =
        sound && count >= 2 && i == text.size() && parts[0] < 24 && parts[1] < 60 && parts[2] < 60;
    if (!sound)
        throw SqlException(148, 15,
                           "Incorrect time syntax in time string '" + text + "' used with WAITFOR.",
                           ErrorScope::Batch);
    return ((parts[0] * 60LL + parts[1]) * 60 + parts[2]) * 1000 + parts[3];
}

// A value from the storage in the form its column's type gives it, changed in place.
void Normalize(Value& v, const SqlType& t) {
    // A column of no known type keeps the value as the storage gave it.
    if (t.kind == TypeKind::Null) return;
    // The storage may hand back a whole number for a column of another kind: 3 becomes 3.0 for a
    // float column and "3" for a text one. Dates are held as text, so they take the same path.
    if (auto* i = std::get_if<std::int64_t>(&v)) {
        if (IsNumber(t.kind) && !IsInteger(t.kind))
            v = static_cast<double>(*i);
        else if (IsText(t.kind) || IsDate(t.kind))
            v = std::to_string(*i);
    } else if (auto* d = std::get_if<double>(&v)) {
        // The fraction is cut off toward zero, not rounded: 2.7 gives 2 and -2.7 gives -2.
        if (IsInteger(t.kind))
            v = static_cast<std::int64_t>(std::trunc(*d));
        else if (IsText(t.kind) || IsDate(t.kind))
            v = FormatFloat15(*d);
    }
}

}  // namespace

// Fills the caller's vector again, so its room serves batch after batch. Position i holds the type
// of literal i, the order that the slots of expressions and parameters count on.
void ReadLiteralTypes(const std::vector<LiteralText>& literals, std::vector<SqlType>& types) {
    types.clear();
    types.reserve(literals.size());
    for (const LiteralText& t : literals)
        types.push_back(LiteralType(static_cast<int>(t.kind), t.text));
}

// Only a severity over 10 counts as an error here; a lower one, such as PRINT's 0, reaches the
// client and leaves @@ERROR and the error counter alone.
void StatementRunner::ReportMessage(int number, int severity, int state, int line,
                                    const std::string& text) {
    run_->out->items.push_back(MessageItem(Message{number, severity, state, line, text}));
    if (severity > 10) {
        state_.lastError = number;
        ++state_.errorsReported;
        state_.lastReported = number;
    }
}

// Runs the work so that neither an error of a statement nor the end of the batch gets past it.
// Report may itself throw BatchAbort after it has sent the error, which is why it has a try of its
// own; with the work already over, nothing is left to stop.
void StatementRunner::RunToEnd(const std::function<void()>& work) {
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

// The message is put out before anything here can throw, so the client sees the error even when it
// ends the batch. Unlike ReportMessage, this sets @@ERROR whatever the severity.
void StatementRunner::Report(const SqlException& e, int line, const Stmt* statement) {
    const Message message = e.ToMessage(line);
    run_->out->items.push_back(MessageItem(message));
    state_.lastError = e.Number();
    if (e.Severity() > 10) {
        ++state_.errorsReported;
        state_.lastReported = e.Number();
    }
    // Under SET XACT_ABORT ON a run-time error undoes the whole transaction and ends the batch.
    if (state_.xactAbort && e.Severity() > 10 && e.Number() != 50000 && state_.tranCount > 0) {
        // Error 50000 does not bring this about, nor does any error outside a transaction. The
        // rollback must come before the throw, since nothing after it in this method would run.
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
                // A SELECT changes data only when it has an INTO.
                changesData = !static_cast<const SelectStmt*>(statement)->select->into.Empty();
                break;
            default:
                break;
        }
    }
    // The notice follows the error it belongs to and goes straight to the output, so @@ERROR keeps
    // the number of the error itself.
    if (changesData && TerminatesStatement(e.Number())) {
        run_->out->items.push_back(
            MessageItem(Message{3621, 0, 1, message.line, "The statement has been terminated."}));
    }
    // Otherwise the method returns and the caller goes on with the next statement.
    if (e.Scope() == ErrorScope::Batch || e.Severity() > 16) throw BatchAbort{};
}

// The storage may have ended the transaction on its own after a failure, and a ROLLBACK without
// one would be an error, so it is asked first. The host is told last, when the session's count and
// savepoints already say that no transaction is open.
void StatementRunner::RollbackAll() {
    if (storage_.InTransaction()) storage_.Exec("ROLLBACK");
    state_.tranCount = 0;
    state_.savepoints.clear();
    // What the transaction defined is gone with it.
    host_.TransactionEnded(false);
}

// NOCOUNT silences only the message; @@ROWCOUNT is set either way.
void StatementRunner::AddRowCount(std::int64_t n) {
    state_.lastRowCount = n;
    if (state_.options.noCount) return;
    ResultItem item{ResultItem::Kind::RowCount, {}, n, {}};
    run_->out->items.push_back(std::move(item));
}

// A GOTO is looked for among the labels of this list only, and otherwise handed to the list around
// it. A jump can thus leave a nested block but not enter one.
Flow StatementRunner::ExecList(const std::vector<StmtPtr>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Flow f = ExecStmt(*list[i]);
        if (f == Flow::Goto) {
            bool found = false;
            for (std::size_t j = 0; j < list.size(); ++j) {
                const Stmt& s = *list[j];
                if (s.kind == StmtKind::Label &&
                    static_cast<const SimpleStmt&>(s).name == run_->gotoLabel) {
                    // The loop's own ++i then steps past the label: a label at index 2 goes on at
                    // index 3.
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
    // An empty list, or one run to its end, lets the caller go on.
    return Flow::Next;
}

// The condition of IF or WHILE; none when it failed (its error is reported and the statement
// ends).
std::optional<bool> StatementRunner::Condition(const Expr& condition, int line) {
    bool yes;
    try {
        yes = Test(condition);
    } catch (const SqlException& e) {
        // Report may throw BatchAbort, and then no result is returned at all.
        Report(e, line);
        return std::nullopt;
    }
    // A condition that was evaluated counts as a successful statement, so an IF that tests @@ERROR
    // finds it 0 afterwards.
    state_.lastError = 0;
    return yes;
}

Flow StatementRunner::ExecStmt(const Stmt& s) {
    // Cancel sets the flag from outside the run; testing it here stops the batch before its next
    // statement, even when no storage call was there to interrupt.
    if (cancel_) throw BatchAbort{};
    // The storage can end a transaction by itself when a statement fails. The session's count
    // follows it here, before the statement can read @@TRANCOUNT or act on it.
    if (state_.tranCount > 0 && !storage_.InTransaction()) {
        state_.tranCount = 0;
        state_.savepoints.clear();
    }
    switch (s.kind) {
        case StmtKind::Block:
            return ExecList(static_cast<const BlockStmt&>(s).body);
        case StmtKind::If: {
            const auto& st = static_cast<const IfStmt&>(s);
            std::optional<bool> yes = Condition(*st.condition, s.line);
            // After a failed condition neither branch runs, and the batch goes on behind the whole
            // IF.
            if (!yes) return Flow::Next;
            if (*yes) return ExecStmt(*st.then);
            if (st.otherwise) return ExecStmt(*st.otherwise);
            return Flow::Next;
        }
        case StmtKind::While: {
            const auto& st = static_cast<const WhileStmt&>(s);
            for (;;) {
                if (cancel_) throw BatchAbort{};
                std::optional<bool> yes = Condition(*st.condition, s.line);
                if (!yes) return Flow::Next;
                if (!*yes) break;
                Flow f = ExecStmt(*st.body);
                // Break and Continue are used up by the innermost loop; Return and Goto go on to
                // the caller.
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
            return host_.ExecReturn(static_cast<const SimpleStmt&>(s));
        case StmtKind::Goto:
            // Flow carries no name, so the label waits in the run until an ExecList finds it.
            run_->gotoLabel = static_cast<const SimpleStmt&>(s).name;
            return Flow::Goto;
        case StmtKind::Label:
            return Flow::Next;
        default:
            break;
    }
    // A statement the storage cannot prepare because a table or column it was planned against
    // is gone has changed nothing yet: it is planned again, once, from the catalogs as they now
    // are, and then fails as a statement naming an unknown object does.
    for (bool again = true;; again = false) {
        try {
            // The counter is compared rather than the number, as a trigger may report the same
            // error number that was reported before.
            const std::int64_t reportedBefore = state_.errorsReported;
            try {
                ExecSimple(s);
            } catch (const StorageError& e) {
                // No table is known here, so a broken constraint cannot be named: unless
                // DecodeError reads the message, it ends as error 8180 with the storage's own
                // text. The throw leaves the inner try and is caught by the handlers below.
                RaiseStorage(e, nullptr, "");
            }
            // After EXEC, @@ERROR tells what the procedure's last statement left; after a
            // statement whose trigger reported an error, that error, so that the batch that
            // tests @@ERROR sees what its client is told.
            if (s.kind != StmtKind::Raiserror && s.kind != StmtKind::Execute)
                state_.lastError =
                    state_.errorsReported != reportedBefore ? state_.lastReported : 0;
        } catch (const StaleCatalog& e) {
            // The second try comes only when a catalog really had changed; otherwise the same SQL
            // would fail the same way, and the error is reported at once.
            if (again && host_.RefreshCatalogsNow()) continue;
            Report(e, s.line, &s);
        } catch (const SqlException& e) {
            Report(e, s.line, &s);
        }
        return Flow::Next;
    }
}

// The host answers first, for the values that belong to routines. Names are compared as they
// stand, so they must come in lower case, and one that is not known gives 0, not an error.
Value StatementRunner::GlobalValue(const std::string& name) const {
    if (Value v; host_.RoutineGlobal(name, v)) return v;
    if (name == "@@error") return state_.lastError;
    if (name == "@@rowcount") return state_.lastRowCount;
    if (name == "@@identity") return state_.lastIdentity;
    if (name == "@@trancount") return std::int64_t{state_.tranCount};
    if (name == "@@spid") return std::int64_t{state_.spid};
    if (name == "@@version") return std::string(kVersion);
    if (name == "@@servername" || name == "@@servicename") {
        char host[256] = {};
        // gethostname need not end a name it cuts short. The zeroed buffer and the byte held back
        // keep it a proper string, and a failure gives an empty name.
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

// An expression without a slot, or one asked about while no batch runs, gets its type from its own
// text.
SqlType StatementRunner::LiteralTypeOf(const Expr& literal) const {
    if (run_ && literal.slot >= 0 &&
        static_cast<std::size_t>(literal.slot) < run_->literalTypes.size())
        return run_->literalTypes[static_cast<std::size_t>(literal.slot)];
    return LiteralType(literal.literalKind, literal.text);
}

const SqlType& StatementRunner::LiteralTypeOf(const Param& literal) const {
    // A negative slot turns into a huge number here, fails the range test and falls back to the
    // type in the plan. Unlike the overload for expressions, this one needs a current run.
    auto slot = static_cast<std::size_t>(literal.slot);
    return slot < run_->literalTypes.size() ? run_->literalTypes[slot] : literal.type;
}

// A plan may be shared by batches that differ in their literals, but only while each typed
// parameter meets a literal of the type it was planned with. Other parameters do not matter here,
// as Bind looks up the type of a converted literal anew.
bool StatementRunner::MadeForLiterals(const Plan& plan) const {
    for (const Param& p : plan.params)
        if (p.typed && !(LiteralTypeOf(p) == p.type)) return false;
    return true;
}

// Binds the plan's main statement; the longer form serves any other SQL that takes the same
// parameters in the same order.
Statement& StatementRunner::Bind(Plan& plan) {
    return Bind(plan, plan.sql, plan.statement, plan.generation);
}

Statement& StatementRunner::Bind(Plan& plan, const std::string& sql, Statement*& statement,
                                 long& generation) {
    // A prepared statement is used again only within the storage generation it was made in, as the
    // pointer is not to be relied on after that. The generation is noted once Prepare has
    // returned, so it is the one the statement belongs to.
    if (!statement || generation != storage_.Generation()) {
        statement = &storage_.Prepare(sql);
        generation = storage_.Generation();
    } else {
        // SQLite refuses new values for a statement that is still partway through its rows.
        statement->Reset();
    }
    Statement& st = *statement;
    for (std::size_t i = 0; i < plan.params.size(); ++i) {
        const Param& p = plan.params[i];
        // SQLite counts parameters from 1, the plan from 0.
        int index = static_cast<int>(i + 1);
        switch (p.kind) {
            case Param::Kind::Literal: {
                // The slot is not tested here: the run must hold a literal for each slot its plans
                // name.
                const Value& v = run_->literals[static_cast<std::size_t>(p.slot)];
                const auto* text = std::get_if<std::string>(&v);
                if (!p.converts) {
                    st.Bind(index, v);
                } else if (text && text->size() <= Statement::kKeptText && IsText(p.to.kind) &&
                           !IsDate(LiteralTypeOf(p).kind)) {
                    // A text into a text column: fitted straight into the statement's room.
                    ConvertTextInto(*text, p.to, p.fit, st.Kept(index));
                    st.BindKept(index);
                } else {
                    // Longer texts, date literals and all that is not text take the general
                    // conversion, which reads dates in the session's current order.
                    st.Bind(index,
                            ConvertValue(v, LiteralTypeOf(p), p.to, p.fit, -1, state_.dateOrder));
                }
                break;
            }
            // Binds a packed description of the literal's type, not its value.
            case Param::Kind::LiteralType:
                st.Bind(index, Value{PackType(LiteralTypeOf(p))});
                break;
            case Param::Kind::Variable: {
                auto it = state_.variables.find(p.name);
                // An undeclared variable binds an empty value here rather than raising an error,
                // whereas Assign refuses one with error 137.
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

std::vector<Value> StatementRunner::ReadRow(Statement& st,
                                            const std::vector<OutputColumn>& columns) {
    std::vector<Value> row;
    ReadRow(st, columns, row);
    return row;
}

void StatementRunner::ReadRow(Statement& st, const std::vector<OutputColumn>& columns,
                              std::vector<Value>& row) {
    // The caller's row is used again: the values already in it are overwritten in place, so a loop
    // over many rows need not build a new vector for each.
    row.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Value& v = row[i];
        st.ReadColumn(static_cast<int>(i), v);
        // Only a number may come in another form than its column's.
        if (std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v))
            Normalize(v, columns[i].type);
    }
}

// The value is only put into the form of the variable's type, not fully converted: length and
// precision are the caller's business, which is why SET evaluates its expression as that type
// first.
void StatementRunner::Assign(const std::string& variable, const Value& value) {
    auto it = state_.variables.find(variable);
    if (it == state_.variables.end())
        throw SqlException(137, 15, "Must declare the variable '" + variable + "'.",
                           ErrorScope::Batch);
    it->second.value = value;
    Normalize(it->second.value, it->second.type);
}

Value StatementRunner::Evaluate(const Expr& e, const SqlType* as) {
    // Lets the storage compute the value by a SELECT of one column. The scope is empty, so no
    // table's columns are in reach. The column recorded here is what the result is normalized by,
    // the wanted type if one was given and the expression's own otherwise.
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
        // No row means NULL, as for a subquery that finds nothing.
        if (!st.Step()) return std::monostate{};
    } catch (const StorageError& err) {
        RaiseStorage(err, nullptr, "");
    }
    Value v = st.ColumnValue(0);
    Normalize(v, p.columns[0].type);
    return v;
}

bool StatementRunner::Test(const Expr& condition) {
    Plan& p = PlanFor(&condition, [&](Plan& plan, Translator& tr) {
        Scope none;
        // A comparison with NULL is neither true nor false in SQL; the ELSE makes it 0, so such an
        // IF takes its other branch and such a WHILE ends.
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

// Always throws, and the order of the tests matters: the particular cases come before the general
// ones that would also match. Without a table, constraint failures cannot be described and fall
// through to the end.
void StatementRunner::RaiseStorage(const StorageError& e, const TableInfo* table,
                                   const char* verb) {
    int number, severity;
    bool batch;
    std::string text;
    if (DecodeError(e.Message(), number, severity, batch, text))
        throw SqlException(number, severity, text,
                           batch ? ErrorScope::Batch : ErrorScope::Statement);
    const std::string& m = e.Message();
    // Kept apart from other errors so that ExecStmt can read the catalogs again and retry.
    if (e.IsMissingObject()) throw StaleCatalog(8180, 16, m, ErrorScope::Statement);
    if (e.IsNotNull() && table) {
        // SQLite ends the message with table and column: "NOT NULL constraint failed: orders.id"
        // gives "id". The catalog's spelling then replaces it if the column is found there.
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
        // SQLite lists the columns after the colon: "UNIQUE constraint failed: t.a, t.b" gives a
        // and b. They are turned into catalog keys so that the comparison with the indexes does
        // not hang on spelling.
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
            // An index is the broken one only if it has the same columns in the same order; the
            // first that fits gives its name.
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
            // A unique index that is no constraint has an error number of its own, which programs
            // can tell from 2627.
            throw SqlException(2601, 14,
                               "Cannot insert duplicate key row in object '" + table->name +
                                   "' with unique index '" + ix.name + "'.");
        }
        // No index of the catalog fits, so the error can name only the table.
        throw SqlException(2627, 14,
                           "Cannot insert duplicate key in object '" + table->name + "'.");
    }
    if (e.IsBusy()) throw SqlException(1222, 16, "Lock request time out period exceeded.");
    // The low byte is SQLite's primary result code, and 9 is its interrupt, which Cancel sets off.
    // The whole batch ends, not just this statement.
    if ((e.Code() & 0xFF) == 9)
        throw SqlException(3617, 11, "The query was cancelled.", ErrorScope::Batch);
    // This must come before the general check below, which would report an exhausted identity as
    // an ordinary broken constraint.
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
    // Anything else keeps the storage's own words and ends only the statement.
    throw SqlException(8180, 16, m, ErrorScope::Statement);
}

void StatementRunner::StepWrite(Statement& st, const TableInfo* table, const char* verb) {
    // Done before the first step, so the stored order is forgotten even when the write fails
    // partway.
    ForgetStoredOrder(table);
    try {
        // A write takes effect as it is stepped, so it is run to its end; rows it may return are
        // dropped.
        while (st.Step()) {
        }
    } catch (const StorageError& e) {
        RaiseStorage(e, table, verb);
    }
}

void StatementRunner::RowsChanged(const TableInfo& table, std::int64_t rows) {
    ForgetStoredOrder(&table);
    // A view holds no rows of its own, so nothing is counted for it, nor for a statement that
    // touched none.
    if (rows > 0 && table.type != "V") storage_.RowsChanged(table.schema, table.name, rows);
}

void StatementRunner::ExecSimple(const Stmt& s) {
    switch (s.kind) {
        case StmtKind::Select:
            if (!static_cast<const SelectStmt&>(s).select->into.Empty()) {
                // SELECT INTO also makes a table, which is the host's work.
                host_.ExecStatement(s);
                break;
            }
            ExecSelect(static_cast<const SelectStmt&>(s));
            break;
        case StmtKind::Declare:
            ExecDeclare(static_cast<const DeclareStmt&>(s));
            break;
        case StmtKind::Set: {
            const auto& st = static_cast<const SetStmt&>(s);
            const SqlType* t = names_.VariableType(st.variable);
            if (!t)
                throw SqlException(137, 15, "Must declare the variable '" + st.variable + "'.",
                                   ErrorScope::Batch, s.line);
            // A copy, so that the type does not depend on what the pointer refers to while the
            // expression is planned and run.
            SqlType type = *t;
            Assign(st.variable, Evaluate(*st.value, &type));
            // SET counts as one row, so it overwrites the @@ROWCOUNT of the statement before; a
            // program must read that first.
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
                // The steady clock keeps the wait right when the system's time is changed.
                auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
                while (std::chrono::steady_clock::now() < until) {
                    if (cancel_) throw BatchAbort{};
                    // Sleeping at most 20 ms at a time lets a cancel end even a wait of hours
                    // promptly; a delay of 5 ms sleeps in steps of 5, and one of 0 never enters
                    // the loop.
                    std::this_thread::sleep_for(
                        std::chrono::milliseconds(std::min<long long>(20, ms)));
                }
            }
            break;
        }
        // Kinds with no case above go to the host; control of flow never gets here, as ExecStmt
        // has dealt with it.
        default:
            host_.ExecStatement(s);
            break;
    }
}

}  // namespace sqlserver
