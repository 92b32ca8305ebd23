// Stored procedures: their definitions in sysobjects, syscomments and syscolumns, and EXEC
// with arguments, defaults, OUTPUT parameters, return status and nesting.

#include <algorithm>
#include <optional>

#include "platform/base/gbk.h"
#include "platform/sqlserver/exec/routines.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/parser/parser.h"

namespace sqlserver {

namespace {

// Each number of a procedure group has its own entry: id 12 with number 2 gives a key ending in
// ".12;2". LoadRoutine appends the context to it.
std::string RoutineKey(const std::string& schema, int id, int number) {
    return CatalogKey(schema) + "." + std::to_string(id) + ";" + std::to_string(number);
}

}  // namespace

sqlserver::ObjectName ProcedureNameOf(std::string text, int& number) {
    // Zero means that the text gave no number, and InvokeProcedure then takes 1. A semicolon with
    // no digits after it gives zero as well.
    number = 0;
    if (std::size_t semi = text.find(';'); semi != std::string::npos) {
        number = static_cast<int>(std::strtol(text.c_str() + semi + 1, nullptr, 10));
        text.resize(semi);
    }
    // The parts are read from the right: "dbo.[p];2" gives number 2, owner dbo and name p, while
    // "shop..p" gives database shop, an empty owner and name p. Text without a dot fills the name
    // alone.
    std::vector<std::string> parts{""};
    for (char c : text) {
        if (c == '.')
            parts.emplace_back();
        else if (c != '[' && c != ']' && c != ' ')
            parts.back() += c;
    }
    sqlserver::ObjectName name;
    name.name = parts.back();
    if (parts.size() >= 2) name.owner = parts[parts.size() - 2];
    if (parts.size() >= 3) name.database = parts[parts.size() - 3];
    return name;
}

SqlType TypeOfValue(const Value& v) {
    // The cases are the positions of the alternatives in Value, so they have to follow its order.
    // A null falls to the default and gets an empty type.
    switch (v.index()) {
        case 1:
            return MakeType(TypeKind::Int, 4);
        case 2:
            return MakeType(TypeKind::Float, 8);
        case 3:
            // The length is counted by GbkLength and not by the size of the string. It is at least
            // 1, so an empty string becomes a varchar of length 1.
            return MakeType(
                TypeKind::VarChar,
                std::max<int>(1, static_cast<int>(base::GbkLength(std::get<std::string>(v)))));
        case 4:
            return MakeType(
                TypeKind::VarBinary,
                std::max<int>(1, static_cast<int>(std::get<std::vector<unsigned char>>(v).size())));
        default:
            return SqlType{};
    }
}

// Read from the file, not the loaded catalog: another process may have defined the routine.
int RoutineRunner::FindRoutineId(DatabaseCatalog& catalog, const std::string& name,
                                 const char* type) {
    // The type is compared with its padding to two characters, "P " or "TR". The result 0 stands
    // for no such routine, which the callers test as false.
    Statement& st = connection_.Prepare("SELECT id FROM " + QuoteName(catalog.Schema()) +
                                        ".sysobjects WHERE name = ?1 AND type = ?2");
    StatementReset reset{st};
    st.Bind(1, name);
    st.Bind(2, std::string(type));
    return st.Step() ? static_cast<int>(IntegerOf(st.ColumnValue(0))) : 0;
}

std::shared_ptr<RoutineRunner::Routine> RoutineRunner::LoadRoutine(const std::string& schema,
                                                                   int id, int number,
                                                                   const std::string& context) {
    // The stored text is read on every call and only the parsing is saved: a kept Routine is used
    // again while its text and its quoted identifier flag are both unchanged. That is how a
    // redefinition is noticed, whoever made it.
    std::string text;
    bool quoted = false;
    {
        // A long definition lies in several rows, which are joined in colid order. The inner block
        // ends the use of the statement before the parsing starts.
        Statement& st = connection_.Prepare(
            "SELECT c.text, o.status FROM " + QuoteName(schema) + ".syscomments c JOIN " +
            QuoteName(schema) +
            ".sysobjects o ON o.id = c.id WHERE c.id = ?1 AND c.number = ?2 ORDER BY c.colid");
        StatementReset reset{st};
        st.Bind(1, std::int64_t{id});
        st.Bind(2, std::int64_t{number});
        while (st.Step()) {
            text += TextOf(st.ColumnValue(0));
            quoted = (IntegerOf(st.ColumnValue(1)) & QuotedIdentifierStatus) != 0;
        }
    }
    if (text.empty()) return nullptr;
    // The context keeps copies apart for a system procedure, one for each database it is run in,
    // since the plans are kept with the parsed batch. The entry made here stays null if the
    // parsing below fails, so the next call tries again.
    std::shared_ptr<Routine>& slot = routines_[RoutineKey(schema, id, number) + "@" + context];
    if (slot && slot->text == text && slot->quotedIdentifier == quoted) return slot;
    // A changed definition gets a new object and the old one is left as it is. A procedure that
    // alters itself goes on running its old body, because its caller still holds that one.
    auto r = std::make_shared<Routine>();
    r->text = text;
    r->quotedIdentifier = quoted;
    std::vector<Token> tokens = Tokenize(text, quoted);
    for (const Token& t : tokens)
        if (t.slot >= 0) r->literals.push_back(LiteralValue(t.kind, t.text));
    r->batch.batch = ParseBatch(text, tokens);
    // A stored definition is exactly one statement, CREATE PROCEDURE or CREATE TRIGGER. The
    // procedure and trigger pointers set below lead into the batch, which the Routine owns, so
    // they live as long as it does.
    if (r->batch.batch.statements.size() != 1) return nullptr;
    const Stmt& s = *r->batch.batch.statements.front();
    if (s.kind == StmtKind::CreateProcedure)
        r->procedure = static_cast<const CreateProcedureStmt*>(&s);
    else if (s.kind == StmtKind::CreateTrigger)
        r->trigger = static_cast<const CreateTriggerStmt*>(&s);
    else
        return nullptr;
    // The entry is replaced only now, after every check has passed.
    slot = r;
    return r;
}

// ---- definitions ----

namespace {

// The procedures a body calls by name, in the order they appear.
void CalledProcedures(const std::vector<StmtPtr>& body, std::vector<const ObjectName*>& out);

void CalledProcedures(const Stmt& s, std::vector<const ObjectName*>& out) {
    switch (s.kind) {
        // A name known only at run time, from a string or a variable, is left out. Repeated names
        // stay in the list, and ExecCreateProcedure sorts them out.
        case StmtKind::Execute: {
            const auto& e = static_cast<const ExecuteStmt&>(s);
            if (!e.dynamicText && e.procedureVariable.empty() && !e.procedure.name.empty())
                out.push_back(&e.procedure);
            break;
        }
        case StmtKind::Block:
            CalledProcedures(static_cast<const BlockStmt&>(s).body, out);
            break;
        case StmtKind::If: {
            const auto& i = static_cast<const IfStmt&>(s);
            // Both branches are followed, since nothing is known here about which one will run.
            if (i.then) CalledProcedures(*i.then, out);
            if (i.otherwise) CalledProcedures(*i.otherwise, out);
            break;
        }
        case StmtKind::While: {
            const auto& w = static_cast<const WhileStmt&>(s);
            if (w.body) CalledProcedures(*w.body, out);
            break;
        }
        default:
            break;
    }
}

void CalledProcedures(const std::vector<StmtPtr>& body, std::vector<const ObjectName*>& out) {
    for (const auto& s : body)
        if (s) CalledProcedures(*s, out);
}

}  // namespace

void RoutineRunner::KeepQuotedIdentifier(const std::string& schema, int id) {
    // Only this one bit follows the session's setting and the other status bits stay. LoadRoutine
    // tokenizes the text by this bit, so a body is read with the setting it was defined under and
    // not with the caller's.
    Statement& st = connection_.Prepare("UPDATE " + QuoteName(schema) +
                                        ".sysobjects SET status = (coalesce(status, 0) & ~?2) | ?3 "
                                        "WHERE id = ?1");
    StatementReset reset{st};
    st.Bind(1, std::int64_t{id});
    st.Bind(2, std::int64_t{QuotedIdentifierStatus});
    st.Bind(3, std::int64_t{state_.options.quotedIdentifier ? QuotedIdentifierStatus : 0});
    st.Step();
}

void RoutineRunner::ExecCreateProcedure(const CreateProcedureStmt& s) {
    DatabaseCatalog& cat = host_.CatalogFor(s.name);
    for (std::size_t i = 0; i < s.parameters.size(); ++i)
        if (!s.parameters[i].type.known)
            throw SqlException(2715, 16,
                               "Column or parameter #" + std::to_string(i + 1) +
                                   ": Cannot find data type " + s.parameters[i].type.name + ".");
    // All numbers of a group share one sysobjects row and one id. With p;1 defined, creating p;2
    // finds the id but no text under number 2, and so goes on.
    int id = FindRoutineId(cat, s.name.name, "P ");
    bool hasNumber = false;
    if (id) {
        Statement& st = connection_.Prepare("SELECT count(*) FROM " + QuoteName(cat.Schema()) +
                                            ".syscomments WHERE id = ?1 AND number = ?2");
        StatementReset reset{st};
        st.Bind(1, std::int64_t{id});
        st.Bind(2, std::int64_t{s.number});
        hasNumber = st.Step() && IntegerOf(st.ColumnValue(0)) > 0;
    }
    // ALTER needs that very number to exist. CREATE refuses the number if it is there, and when no
    // procedure has the name it also refuses the name of any other object, such as a table.
    if (s.alter && !hasNumber) ThrowInvalidObject(s.name.name);
    if (!s.alter && (hasNumber || (!id && cat.FindObject(s.name.name))))
        ThrowObjectExists(s.name.name);
    std::string schema = QuoteName(cat.Schema()) + ".";
    // The id is captured by reference, so the id given to a new procedure inside the change is the
    // one that its later steps use.
    host_.Atomically([&] {
        if (!id) {
            id = NextObjectId(connection_, cat.Schema());
            InsertObject(connection_, cat.Schema(), {s.name.name, id, "P", 0}, 4);
        }
        // This updates the object's row, so it has to come after the insert of a new one.
        KeepQuotedIdentifier(cat.Schema(), id);
        std::string where =
            " WHERE id = " + std::to_string(id) + " AND number = " + std::to_string(s.number);
        // Only the rows of this number go; the text and parameters of the other numbers in the
        // group stay.
        connection_.Exec("DELETE FROM " + schema + "syscomments" + where);
        connection_.Exec("DELETE FROM " + schema + "syscolumns" + where);
        InsertComment(connection_, cat.Schema(), id, s.text);
        // InsertComment leaves the new rows under number 0, and this moves them to the procedure's
        // own number. LoadRoutine looks the text up by that number and would not find it
        // otherwise.
        connection_.Exec("UPDATE " + schema +
                         "syscomments SET number = " + std::to_string(s.number) +
                         " WHERE id = " + std::to_string(id) + " AND number = 0");
        // The parameters, in order, as a client reads them to call the procedure.
        std::vector<ColumnInfo> parameters;
        for (std::size_t i = 0; i < s.parameters.size(); ++i) {
            ColumnInfo c;
            c.name = s.parameters[i].name;
            c.type = s.parameters[i].type.type;
            c.colid = static_cast<int>(i + 1);
            parameters.push_back(c);
        }
        InsertColumns(connection_, cat.Schema(), id, parameters);
        // The parameter rows also arrive under number 0 and are completed one by one. An OUTPUT
        // parameter gets isoutparam 1 and status 64, an input parameter 0 and 0.
        Statement& st =
            connection_.Prepare("UPDATE " + schema +
                                "syscolumns SET number = ?3, isoutparam = ?4, status = ?4 * 64, "
                                "isnullable = 1 WHERE id = ?1 AND colid = ?2 AND number = 0");
        for (std::size_t i = 0; i < s.parameters.size(); ++i) {
            st.Reset();
            st.Bind(1, std::int64_t{id});
            st.Bind(2, static_cast<std::int64_t>(i + 1));
            st.Bind(3, std::int64_t{s.number});
            st.Bind(4, std::int64_t{s.parameters[i].output ? 1 : 0});
            st.Step();
        }
        st.Reset();
    });
    // Told only after the whole change has succeeded, so that what is read again is the finished
    // definition.
    host_.SchemaChanged(cat);
    // The procedure is kept even when it calls one that does not exist yet (itself, when it
    // recurses); the server says so once for each such name.
    std::vector<const ObjectName*> called;
    CalledProcedures(s.body, called);
    std::vector<std::string> told;
    for (const ObjectName* name : called) {
        // Names that begin with sp_ are passed over, as InvokeProcedure may find those in master.
        if (name->name.size() > 3 && CatalogKey(name->name.substr(0, 3)) == "sp_") continue;
        std::string key = CatalogKey(name->name);
        if (std::find(told.begin(), told.end(), key) != told.end()) continue;
        // A new procedure that calls itself counts as missing without a lookup, because its row is
        // already in place and would be found. Under ALTER it existed before, so it is looked up
        // like any other name.
        if (key != CatalogKey(s.name.name) || s.alter) {
            bool exists = false;
            // A name whose database cannot be reached counts as missing. It must not fail a
            // statement whose change is already made.
            try {
                exists = FindRoutineId(host_.CatalogFor(*name), name->name, "P ") != 0;
            } catch (const SqlException&) {
            }
            if (exists) continue;
        }
        told.push_back(key);
        runner_.ReportMessage(
            2007, 10, 1, s.line,
            "Cannot add rows to sysdepends for the current stored procedure because it "
            "depends on the missing object '" +
                name->name + "'. The stored procedure will still be created.");
    }
}

void RoutineRunner::ExecDropRoutine(const DropStmt& s) {
    bool procedure = s.kind == StmtKind::DropProcedure;
    for (const auto& n : s.names) {
        DatabaseCatalog& cat = host_.CatalogFor(n);
        int id = FindRoutineId(cat, n.name, procedure ? "P " : "TR");
        if (!id)
            throw SqlException(3701, 11,
                               std::string("Cannot drop the ") +
                                   (procedure ? "procedure" : "trigger") + " '" + n.Display() +
                                   "', because it does not exist in the system catalog.");
        // Each name is dropped in a change of its own before the next one is looked up, so a
        // missing second name raises 3701 after the first drop has been made.
        host_.Atomically([&] {
            std::string schema = QuoteName(cat.Schema()) + ".";
            std::string ids = std::to_string(id);
            // The parent table's row holds the trigger's id under each action it serves. Dropping
            // trigger 40 turns instrig 40, updtrig 40, deltrig 41 into 0, 0, 41.
            if (!procedure)
                connection_.Exec("UPDATE " + schema +
                                 "sysobjects SET instrig = CASE WHEN instrig = " + ids +
                                 " THEN 0 ELSE instrig END, updtrig = CASE WHEN updtrig = " + ids +
                                 " THEN 0 ELSE updtrig END, deltrig = CASE WHEN deltrig = " + ids +
                                 " THEN 0 ELSE deltrig END WHERE id = (SELECT parent_obj FROM " +
                                 schema + "sysobjects WHERE id = " + ids + ")");
            // This has to follow the update above, which finds the parent table through the
            // trigger's own row.
            DeleteObjectRows(connection_, cat.Schema(), id);
        });
        host_.SchemaChanged(cat);
    }
}

// ---- calls ----

Flow RoutineRunner::ExecReturn(const SimpleStmt& s) {
    // A bare RETURN gives 0. If the expression fails, the error is reported, the status stays 0
    // and the routine still returns.
    state_.returnStatus = 0;
    if (s.expr) {
        SqlType type = MakeType(TypeKind::Int, 4);
        try {
            state_.returnStatus = IntegerOf(runner_.Evaluate(*s.expr, &type));
        } catch (const SqlException& e) {
            runner_.Report(e, s.line);
        }
    }
    return Flow::Return;
}

Flow RoutineRunner::RunRoutine(Routine& routine, const std::string& database,
                               const std::string& home, const std::function<void()>& enter,
                               const std::function<void()>& exit) {
    // Tested before any state is changed, so this error has nothing to put back.
    if (state_.nestLevel >= kMaxNesting)
        throw SqlException(217, 16,
                           "Maximum stored procedure, function, trigger, or view nesting level "
                           "exceeded (limit 32).",
                           ErrorScope::Batch);
    // The run has its own literals but shares the parsed batch, and it writes to the caller's
    // current output. ExecInsertExec relies on that when it swaps the output to catch the rows.
    Run run;
    run.literals = routine.literals;
    run.batch = &routine.batch;
    run.out = runner_.Current()->out;
    Run* outer = runner_.Current();
    // The caller's variables are set aside whole, so the routine sees only its own. Arguments
    // therefore have to be evaluated before this point.
    auto saved = std::move(state_.variables);
    state_.variables.clear();
    // The # tables made from here on belong to the routine and go when it returns.
    const std::int64_t tempMark = TempTableMark();
    // SET options changed inside go back when the routine returns.
    const SessionOptions options = state_.options;
    const DateOrder dateOrder = state_.dateOrder;
    const std::string caller = state_.database;
    state_.database = database;
    ++state_.nestLevel;
    // Chained reads the top of this stack, so the home decides whose tables the body may use
    // without further rights. It may differ from the database the body runs in.
    state_.modules.push_back(home);
    runner_.SetCurrent(&run);
    // Undoes the entry on both ways out, after a normal end and after an error.
    auto leave = [&] {
        state_.modules.pop_back();
        state_.database = caller;
        // Compared before the options are put back. Plans made under the routine's changed
        // settings must not serve the caller, while an unchanged setting keeps the plans.
        if (state_.options.ansiNulls != options.ansiNulls ||
            state_.options.concatNullYieldsNull != options.concatNullYieldsNull ||
            state_.options.ansiWarnings != options.ansiWarnings ||
            state_.options.identityInsertTable != options.identityInsertTable)
            runner_.StalePlans();
        state_.options = options;
        state_.dateOrder = dateOrder;
        DropTempTablesSince(tempMark);
        // Cursor names begin with their nesting level, which must be read before it is lowered. At
        // level 2 the prefix "2:" matches "2:c" but not "12:c", since it has to stand at the very
        // start.
        std::string prefix = std::to_string(state_.nestLevel) + ":";
        for (auto it = cursors_.begin(); it != cursors_.end();)
            it = it->first.rfind(prefix, 0) == 0 ? cursors_.erase(it) : std::next(it);
        --state_.nestLevel;
        runner_.SetCurrent(outer);
        state_.variables = std::move(saved);
    };
    Flow flow;
    try {
        // Runs with the routine's own state already in place, so an error while the parameters are
        // set up also goes through leave.
        enter();
        // LoadRoutine has set exactly one of the two pointers.
        const std::vector<StmtPtr>& body =
            routine.procedure ? routine.procedure->body : routine.trigger->body;
        flow = runner_.ExecList(body);
        // The variables are still the routine's here; after leave they would be the caller's. A
        // body that throws skips this step, so its OUTPUT values are not handed back.
        exit();
    } catch (...) {
        // A storage error during the cleanup is swallowed, so that the caller gets the error that
        // ended the routine.
        try {
            leave();
        } catch (const StorageError&) {
        }
        throw;
    }
    leave();
    return flow;
}

std::int64_t RoutineRunner::TempTableMark() {
    // An aggregate without grouping always gives one row, so the two at(0) find a value even when
    // the table is empty, where it is null.
    return IntegerOf(connection_.Rows("SELECT max(id) FROM temp.sysobjects").at(0).at(0));
}

void RoutineRunner::DropTempTablesSince(std::int64_t mark) {
    // Only ids above the mark are taken: with mark 7, tables 8 and 9 go, while table 7 belongs to
    // a caller and stays.
    auto own = connection_.Rows(
        "SELECT id, name FROM temp.sysobjects WHERE type = 'U ' AND id > ?1", {mark});
    for (const auto& row : own) {
        connection_.Exec("DROP TABLE IF EXISTS temp." + QuoteName(TextOf(row[1])));
        DeleteObjectRows(connection_, "temp", static_cast<int>(IntegerOf(row[0])));
    }
    if (!own.empty()) host_.TempTablesChanged();
}

// Gives the return status, or nothing when the call could not start and a message has already told
// the client why. A failed conversion of an argument is thrown instead.
std::optional<std::int64_t> RoutineRunner::InvokeProcedure(const sqlserver::ObjectName& name,
                                                           int number,
                                                           std::vector<CallArgument>& arguments,
                                                           int line) {
    DatabaseCatalog* found = &host_.CatalogFor(name);
    int id = FindRoutineId(*found, name.name, "P ");
    // A system procedure that the database lacks is master's, run in the caller's database.
    bool system = !id && name.database.empty() && CatalogKey(name.name).rfind("sp_", 0) == 0;
    if (system) {
        found = &host_.Catalog("master");
        id = FindRoutineId(*found, name.name, "P ");
    }
    DatabaseCatalog& cat = *found;
    // A call without a number runs number 1. The routine is held through a shared pointer for the
    // whole call, so replacing the definition meanwhile does not take it away.
    std::shared_ptr<Routine> routine = id ? LoadRoutine(cat.Schema(), id, number > 0 ? number : 1,
                                                        system ? CatalogKey(state_.database) : "")
                                          : nullptr;
    if (!routine || !routine->procedure) {
        runner_.ReportMessage(2812, 16, 62, line,
                              "Could not find stored procedure '" + name.Display() + "'.");
        return std::nullopt;
    }
    if (!system) host_.RequireExecuteRight(cat, id, name.name);
    const CreateProcedureStmt& proc = *routine->procedure;
    const std::string& procName = proc.name.name;
    // Arguments to parameters: by position, then by name.
    std::vector<int> argumentOf(proc.parameters.size(), -1);
    bool named = false;
    std::size_t positional = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const CallArgument& a = arguments[i];
        std::size_t k = 0;
        if (a.name.empty()) {
            if (named) {
                runner_.ReportMessage(
                    119, 15, 1, line,
                    "Must pass parameter number " + std::to_string(i + 1) +
                        " and subsequent parameters as '@name = value'. After the form "
                        "'@name = value' has "
                        "been used, all subsequent parameters must be passed in the form "
                        "'@name = value'.");
                return std::nullopt;
            }
            k = positional++;
            if (k >= proc.parameters.size()) {
                runner_.ReportMessage(
                    8144, 16, 2, line,
                    "Procedure " + procName + " has too many arguments specified.");
                return std::nullopt;
            }
        } else {
            named = true;
            while (k < proc.parameters.size() && proc.parameters[k].name != CatalogKey(a.name)) ++k;
            if (k == proc.parameters.size()) {
                runner_.ReportMessage(
                    8145, 16, 2, line,
                    a.name + " is not a parameter for procedure " + procName + ".");
                return std::nullopt;
            }
        }
        // Happens when a name repeats a parameter already filled by position, as in "1, @a = 2"
        // for a first parameter @a, or when the same name is given twice.
        if (argumentOf[k] >= 0) {
            runner_.ReportMessage(
                8143, 16, 1, line,
                "Parameter '" + proc.parameters[k].name + "' was supplied multiple times.");
            return std::nullopt;
        }
        // Only this direction is refused. An OUTPUT parameter may be called without the word, and
        // then its final value is simply not handed back.
        if (a.output && !proc.parameters[k].output) {
            runner_.ReportMessage(
                8162, 16, 2, line,
                "Formal parameter '" + proc.parameters[k].name +
                    "' was defined as OUTPUT but the actual parameter not declared OUTPUT.");
            return std::nullopt;
        }
        argumentOf[k] = static_cast<int>(i);
    }
    // Given values are converted here, under the caller's date order and before anything is
    // entered. Defaults are only checked for existence and are evaluated inside the routine.
    std::vector<Value> values(proc.parameters.size());
    for (std::size_t k = 0; k < proc.parameters.size(); ++k) {
        const ProcedureParameter& p = proc.parameters[k];
        int i = argumentOf[k];
        // The word DEFAULT as an argument is treated like a missing one: the parameter needs a
        // default or the call is refused.
        if (i >= 0 && !arguments[static_cast<std::size_t>(i)].isDefault) {
            const CallArgument& a = arguments[static_cast<std::size_t>(i)];
            values[k] =
                ConvertValue(a.value, a.type, p.type.type, Fit::Convert, -1, state_.dateOrder);
        } else if (!p.defaultValue) {
            runner_.ReportMessage(201, 16, 4, 0,
                                  "Procedure '" + procName + "' expects parameter '" + p.name +
                                      "', which was not supplied.");
            return std::nullopt;
        }
    }
    state_.returnStatus = 0;
    std::vector<Value> results(proc.parameters.size());
    const auto countBefore = state_.tranCount;
    // A system procedure runs in the caller's database but keeps master as its home; any other
    // runs in its home.
    Flow flow = RunRoutine(
        *routine, system ? state_.database : cat.Name(), cat.Name(),
        [&] {
            // Parameters are declared in order, each as null first, and a default is then
            // evaluated to the parameter's type.
            for (std::size_t k = 0; k < proc.parameters.size(); ++k) {
                const ProcedureParameter& p = proc.parameters[k];
                state_.variables[p.name] = SessionState::Variable{p.type.type, std::monostate{}};
                int i = argumentOf[k];
                if (i < 0 || arguments[static_cast<std::size_t>(i)].isDefault) {
                    SqlType type = p.type.type;
                    state_.variables[p.name].value = runner_.Evaluate(*p.defaultValue, &type);
                } else {
                    state_.variables[p.name].value = values[k];
                }
            }
        },
        [&] {
            for (std::size_t k = 0; k < proc.parameters.size(); ++k) {
                int i = argumentOf[k];
                if (i < 0 || !arguments[static_cast<std::size_t>(i)].output) continue;
                // The value goes back with the parameter's declared type, from which ExecProcedure
                // converts it to the type of the caller's variable.
                arguments[static_cast<std::size_t>(i)].value =
                    state_.variables[proc.parameters[k].name].value;
                arguments[static_cast<std::size_t>(i)].type = proc.parameters[k].type.type;
            }
        });
    // A procedure ends with the transaction count it began with, or the caller is told.
    if (state_.tranCount != countBefore)
        runner_.ReportMessage(266, 16, 2, line,
                              "Transaction count after EXECUTE indicates that a COMMIT or ROLLBACK "
                              "TRANSACTION statement is missing. Previous count = " +
                                  std::to_string(countBefore) +
                                  ", current count = " + std::to_string(state_.tranCount) + ".");
    // The stored status counts only when the body ended by RETURN. If a nested call left 5 there
    // and the body then runs off its end, the status is still 0.
    std::int64_t status = flow == Flow::Return ? state_.returnStatus : 0;
    return status;
}

void RoutineRunner::ExecProcedure(const ExecuteStmt& s) {
    std::vector<CallArgument> arguments;
    for (const auto& a : s.arguments) {
        CallArgument c;
        c.name = a.name;
        c.output = a.output;
        if (a.value->kind == ExprKind::Default) {
            c.isDefault = true;
        } else {
            // The result has to be written back somewhere, so an OUTPUT argument must be a plain
            // variable.
            if (a.output && a.value->kind != ExprKind::Variable)
                throw SqlException(
                    179, 15,
                    "Cannot use the OUTPUT option when passing a constant to a stored procedure.",
                    ErrorScope::Batch);
            c.value = runner_.Evaluate(*a.value);
            // Read after the evaluation, because the plan must already be there: a missing entry
            // would have no first column to take the type from.
            c.type = runner_.Current()->batch->plans[a.value.get()].columns.front().type;
        }
        arguments.push_back(std::move(c));
    }
    sqlserver::ObjectName procedure = s.procedure;
    int number = s.number;
    if (!s.procedureVariable.empty()) {
        auto named = state_.variables.find(s.procedureVariable);
        if (named == state_.variables.end())
            throw SqlException(137, 15, "Must declare the variable '" + s.procedureVariable + "'.",
                               ErrorScope::Batch);
        // The variable's text may carry its own number, which a number in the statement overrides:
        // with 'x;3' in @p, EXEC @p;2 runs x;2.
        procedure = ProcedureNameOf(TextOf(named->second.value), number);
        if (s.number) number = s.number;
    }
    std::optional<std::int64_t> status = InvokeProcedure(procedure, number, arguments, s.line);
    // A call that never started leaves the OUTPUT variables and the status variable as they were.
    if (!status) return;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!arguments[i].output) continue;
        const std::string& variable = s.arguments[i].value->op;
        const SqlType* type = names_.VariableType(variable);
        if (!type)
            throw SqlException(137, 15, "Must declare the variable '" + variable + "'.",
                               ErrorScope::Batch);
        runner_.Assign(variable, ConvertValue(arguments[i].value, arguments[i].type, *type,
                                              Fit::Convert, -1, state_.dateOrder));
    }
    // Assigned last, so a variable that is used for both an OUTPUT argument and the status ends up
    // with the status.
    if (!s.statusVariable.empty()) runner_.Assign(s.statusVariable, *status);
}

// INSERT ... EXEC: the rows of the procedure's result sets go into the table; its messages
// go to the caller.
void RoutineRunner::ExecInsertExec(const InsertStmt& s) {
    auto table = names_.ResolveTarget(s.table);
    const TableInfo& t = *table;
    if (t.type == "V")
        throw SqlException(4406, 16,
                           "Update or insert of view or function '" + t.name +
                               "' failed because it contains a derived or constant field.");
    std::vector<const ColumnInfo*> columns;
    // Without a column list the identity column is left out, unless the session has identity
    // insert on for this very table. The result sets must then have one column fewer.
    if (s.columns.empty()) {
        bool identityInsert =
            state_.options.identityInsertTable == CatalogKey(t.database + "." + t.name);
        for (const auto& c : t.columns)
            if (!c.identity || identityInsert) columns.push_back(&c);
    } else {
        for (const auto& name : s.columns) {
            int i = t.FindColumn(name);
            if (i < 0) ThrowInvalidColumn(name);
            columns.push_back(&t.columns[static_cast<std::size_t>(i)]);
        }
    }
    BatchResult produced;
    BatchResult* caller = runner_.Current()->out;
    // From here the procedure's output is collected in a local object. passOn must run on every
    // way out, or the session would go on writing to an object that no longer exists.
    runner_.Current()->out = &produced;
    auto passOn = [&] {
        runner_.Current()->out = caller;
        for (auto& item : produced.items)
            if (item.kind != ResultItem::Kind::ResultSet) caller->items.push_back(std::move(item));
    };
    // When the procedure fails, its messages still reach the caller, but the rows it had returned
    // are dropped and none is inserted.
    try {
        host_.ExecStatement(*s.execute);
    } catch (...) {
        passOn();
        throw;
    }
    std::vector<ResultSet> sets;
    for (auto& item : produced.items)
        if (item.kind == ResultItem::Kind::ResultSet) sets.push_back(std::move(item.resultSet));
    passOn();
    std::string names, marks;
    const ColumnInfo* key = t.RowidKey();
    bool keyGiven = false;
    // Names and marks are built side by side, so columns a and b give the marks "?1, ?2" in the
    // same order. The key column's mark is wrapped by KeyValue.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", " : "") + QuoteName(columns[i]->name);
        std::string mark = "?" + std::to_string(i + 1);
        if (columns[i] == key) {
            mark = KeyValue(t, *key, mark, "INSERT");
            keyGiven = true;
        }
        marks += (i ? ", " : "") + mark;
    }
    // A key column that the statement does not fill must still get a value, so its default is
    // added as SQL text. It takes no parameter, and the numbering of the marks is unchanged.
    if (key && !keyGiven) {
        std::vector<Param> none;
        Translator tr(names_, none, true);
        names += ", " + QuoteName(key->name);
        marks += ", " + KeyValue(t, *key, tr.DefaultSql(*key), "INSERT");
    }
    const ColumnInfo* identity = t.IdentityColumn();
    // An identity column that the storage does not number itself gets its next number through SQL,
    // unless the statement supplies it.
    if (identity && !StorageNumbers(*identity) &&
        std::find(columns.begin(), columns.end(), identity) == columns.end()) {
        names += (names.empty() ? "" : ", ") + QuoteName(identity->name);
        marks += (marks.empty() ? "" : ", ") + NextIdentitySql(t, "1");
    }
    // Every set is checked before the first row goes in, so one of the wrong width stops the
    // insert whole. The key and identity added above do not count, as the procedure does not
    // supply them.
    for (const auto& set : sets)
        if (set.columns.size() != columns.size())
            throw SqlException(213, 16,
                               "Insert Error: Column name or number of supplied values does not "
                               "match table definition.");
    std::int64_t inserted = 0;
    // The rows of all the sets go in as one change, so a failure in the last row also takes back
    // the first.
    host_.Atomically([&] {
        Statement& st = connection_.Prepare("INSERT INTO " + t.SqlName() + " (" + names +
                                            ") VALUES (" + marks + ")");
        StatementReset reset{st};
        for (const auto& set : sets)
            for (const auto& row : set.rows) {
                st.Reset();
                // Each value is converted from the type that the value itself has, not from the
                // declared type of the result column. The session's ANSI warnings setting chooses
                // how it is fitted to the target column.
                for (std::size_t i = 0; i < row.size(); ++i)
                    st.Bind(static_cast<int>(i + 1),
                            ConvertValue(row[i], TypeOfValue(row[i]), columns[i]->type,
                                         state_.options.ansiWarnings ? Fit::Store : Fit::StoreCut,
                                         -1, state_.dateOrder));
                runner_.StepWrite(st, &t, "INSERT");
                FollowLowestIdentity(connection_, t);
                ++inserted;
            }
    });
    // An insert of no rows leaves the last identity as it was.
    if (t.HasIdentity() && inserted > 0) state_.lastIdentity = connection_.LastInsertRowid();
    runner_.AddRowCount(inserted);
}

}  // namespace sqlserver
