/*
 * Calls a stored procedure by writing a T-SQL batch for it and reading the return status and
 * output values back from the batch's last result set. ExecProc, Prepare and InternalOpen each
 * take the database with UseDatabase, fetch the parameters from the catalog if there are none, and
 * then rely on CallText. CallText and Call must walk params_ in the same order, since output
 * values are matched to parameters by column position alone. A failure on the way gives the
 * database back before the exception goes on.
 */
#include "platform/bde/storedproc.h"

#include <string_view>
#include <vector>

#include "platform/bde/sqltext.h"

namespace bde {

// A procedure's name: [server.][database.][owner.]name[;number], each part a plain or a
// bracketed name; the database and owner parts may be empty ("TavoSys..p").
struct ProcedureName {
    // The views point into the string that was split, so they hold only while that string is
    // unchanged.
    std::vector<std::string_view> parts;  // as written, the procedure's own name last
    std::string_view object;              // the name without the number
    std::string_view number;              // "" when there is none
};

namespace {

// The name characters of a placeholder plus '@', '#' and '$', for procedure and parameter names
// alike.
bool IsIdentifierChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '@' || u == '#' || u == '$' || u >= 0x80;
}

bool IsIdentifier(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!IsIdentifierChar(c)) return false;
    return true;
}

// "TavoSys..p;2" gives the number "2", the object "TavoSys..p" and the parts "TavoSys", "" and
// "p". CallText pastes the name into the batch as written, so the whole text must match: a blank
// or a quote outside brackets ends the walk with false.
bool SplitProcedureName(std::string_view name, ProcedureName& split) {
    split = ProcedureName{};
    if (auto semicolon = name.rfind(';'); semicolon != std::string_view::npos) {
        split.number = name.substr(semicolon + 1);
        if (split.number.empty() ||
            split.number.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        name = name.substr(0, semicolon);
    }
    split.object = name;
    std::size_t i = 0;
    while (true) {
        std::size_t start = i;
        if (i < name.size() && name[i] == '[') {
            std::size_t close = name.find(']', i);
            // Refuses a bracket that is never closed and the empty name "[]".
            if (close == std::string_view::npos || close == i + 1) return false;
            i = close + 1;
        } else {
            while (i < name.size() && IsIdentifierChar(name[i])) ++i;
        }
        split.parts.push_back(name.substr(start, i - start));
        bool last = i == name.size();
        // "a." fails here because its last part is empty; an empty part before a '.' passes. The
        // limit of four parts is tested only at the end of the name.
        if (last) return i != start && split.parts.size() <= 4;  // the own name is required
        if (name[i] != '.') return false;
        ++i;
    }
}

// "id" and "@id" both give "@id". The name goes into the batch unquoted, so the rest must be an
// identifier; a lone "@" is refused as empty.
std::string ParamVariable(const data::TParam& param) {
    std::string name = param.Name;
    if (name.empty() || name[0] != '@') name.insert(0, "@");
    if (!IsIdentifier(name.substr(1)))
        throw base::EDatabaseError("Invalid parameter name '" + param.Name + "'");
    return name;
}

const char* DeclaredType(data::TFieldType type) {
    switch (type) {
        case data::ftSmallint:
        case data::ftInteger:
        case data::ftWord:
            return "int";
        case data::ftBoolean:
            return "bit";
        case data::ftFloat:
        case data::ftBCD:
            return "float";
        case data::ftCurrency:
            return "money";
        case data::ftDate:
        case data::ftDateTime:
            return "datetime";
        case data::ftBlob:
            return "varbinary(8000)";
        case data::ftString:
        case data::ftFixedChar:
        case data::ftMemo:
        case data::ftUnknown:
            break;
    }
    // Also the type for a parameter without one. 8000 is the greatest length varchar and varbinary
    // take short of max.
    return "varchar(8000)";
}

std::string TextOf(const sqlserver::Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

bool IsOutput(const data::TParam& p) {
    return p.ParamType == data::ptOutput || p.ParamType == data::ptInputOutput;
}

}  // namespace

TStoredProc::~TStoredProc() {
    // Closed while the object is still a TStoredProc: virtual calls made from a base class
    // destructor no longer reach this class.
    Close();
}

void TStoredProc::SetStoredProcName(std::string name) {
    CheckInactive();
    // Giving the same name again keeps the parameters and their values. The comparison is exact,
    // so a change of case alone counts as a new name.
    if (name != procName_) {
        prepared_ = false;
        params_.Clear();
    }
    procName_ = std::move(name);
}

// The parts of the result view procName_ and must not outlive a change of it.
ProcedureName TStoredProc::SplitName() const {
    ProcedureName split;
    if (!SplitProcedureName(procName_, split))
        throw base::EDatabaseError("Invalid stored procedure name '" + procName_ + "'");
    return split;
}

void TStoredProc::FetchParams(TDatabase& database) {
    const ProcedureName split = SplitName();
    // The catalog of the procedure's own database; base types are the system types whose
    // user type is their own type.
    std::string catalog;
    // The database is the third part from the end, so "TavoSys..p" reads TavoSys..syscolumns.
    // Without that part the tables of the current database are used.
    if (split.parts.size() >= 3 && !split.parts[split.parts.size() - 3].empty())
        catalog = std::string(split.parts[split.parts.size() - 3]) + "..";
    std::string sql = "select c.name, t.name, c.isoutparam from " + catalog + "syscolumns c, " +
                      catalog + "systypes t where c.id = object_id(" + QuotedStr(split.object) +
                      ") and t.xusertype = c.xtype";
    if (!split.number.empty()) sql += " and c.number = " + std::string(split.number);
    sql += " order by c.colid";
    sqlserver::BatchResult result = database.ExecuteBatch(sql);
    params_.Clear();
    // Added even for a procedure without parameters, so the count is then 1 and later calls do not
    // ask the catalog again.
    params_.CreateParam(data::ftInteger, "Result", data::ptResult);
    for (const sqlserver::ResultSet* rows : result.ResultSets()) {
        for (const auto& row : rows->rows) {
            sqlserver::Column column;
            column.typeName = TextOf(row.at(1));
            // Anything but an integer here, Null included, makes the parameter an input.
            const auto* output = std::get_if<std::int64_t>(&row.at(2));
            // The server does not tell output parameters from those that also take a value.
            params_.CreateParam(FieldTypeOf(column, false), TextOf(row.at(0)),
                                output && *output ? data::ptInputOutput : data::ptInput);
        }
        break;
    }
}

// The catalog's names start with '@' while callers may leave it out, so a miss is tried again in
// the other spelling: "id" finds "@id" and the reverse.
data::TParam& TStoredProc::ParamByName(const std::string& name) {
    if (data::TParam* p = params_.FindParam(name)) return *p;
    if (!name.empty() && name[0] == '@') {
        if (data::TParam* p = params_.FindParam(name.substr(1))) return *p;
    } else if (data::TParam* p = params_.FindParam("@" + name)) {
        return *p;
    }
    return params_.ParamByName(name);
}

// For a procedure p with an input @id of 5 and an input/output integer @n of 7 the lines are:
// declare @RETURN_VALUE int; declare @P1 int; select @P1 = 7; exec @RETURN_VALUE = p @id = 5, @n =
// @P1 output; select @RETURN_VALUE, @P1.
std::string TStoredProc::CallText() const {
    // Called only to raise on a bad name.
    SplitName();
    std::string declarations = "declare @RETURN_VALUE int\n";
    std::string assignments;
    std::string arguments;
    std::string outputs = "select @RETURN_VALUE";
    int outputCount = 0;
    for (const data::TParam& p : params_) {
        if (p.ParamType == data::ptResult) continue;
        const std::string name = ParamVariable(p);
        std::string argument;
        if (IsOutput(p)) {
            // Numbered variables cannot clash with @RETURN_VALUE, as a parameter's own name might.
            std::string variable = "@P" + std::to_string(++outputCount);
            declarations += "declare " + variable + " " + DeclaredType(p.DataType) + "\n";
            // Left unassigned, the variable is NULL and the procedure receives that NULL, not its
            // default.
            if (p.ParamType == data::ptInputOutput &&
                !(p.DataType == data::ftUnknown && p.IsNull()))
                assignments += "select " + variable + " = " + SqlLiteral(p) + "\n";
            argument = name + " = " + variable + " output";
            outputs += ", " + variable;
        } else {
            // Skipped before SqlLiteral, which would raise for it. A Null with a type is still
            // passed as NULL.
            if (p.DataType == data::ftUnknown && p.IsNull()) continue;
            argument = name + " = " + SqlLiteral(p);
        }
        arguments += arguments.empty() ? " " : ", ";
        arguments += argument;
    }
    return declarations + assignments + "exec @RETURN_VALUE = " + procName_ + arguments + "\n" +
           outputs + "\n";
}

sqlserver::BatchResult TStoredProc::Call(TDatabase& database) {
    sqlserver::BatchResult result = database.ExecuteBatch(CallText());
    // The values come in the batch's last result set, the one CallText selects.
    for (auto it = result.items.rbegin(); it != result.items.rend(); ++it) {
        if (it->kind != sqlserver::ResultItem::Kind::ResultSet) continue;
        const sqlserver::ResultSet& values = it->resultSet;
        if (!values.rows.empty()) {
            const auto& row = values.rows.front();
            std::size_t column = 1;
            for (data::TParam& p : params_) {
                // Column 0 is the return status and the outputs follow from 1; row.size() stands
                // for no column. Result, an input, an input/output and an output parameter thus
                // get 0, none, 1 and 2.
                std::size_t at = p.ParamType == data::ptResult ? 0
                                 : IsOutput(p)                 ? column++
                                                               : row.size();
                if (at < row.size() && at < values.columns.size())
                    p.Value = VariantOf(row[at], FieldTypeOf(values.columns[at], false));
            }
        }
        // The base of the next reverse iterator is the element `it` stands on. Removing it leaves
        // only the procedure's own output to the caller. The erase invalidates `it` and `values`,
        // so the loop must end here.
        result.items.erase(std::next(it).base());
        break;
    }
    return result;
}

void TStoredProc::ExecProc() {
    // Outside the try: if this raises, there is nothing to release.
    TDatabase& database = UseDatabase();
    try {
        if (params_.Count() == 0) FetchParams(database);
        // Rows the procedure selects are dropped; only the parameters keep something of the
        // result.
        Call(database);
    } catch (...) {
        ReleaseDatabase();
        throw;
    }
    ReleaseDatabase();
}

void TStoredProc::Prepare() {
    TDatabase& database = UseDatabase();
    try {
        if (params_.Count() == 0) FetchParams(database);
        // The text is thrown away; building it raises for a bad name or a value that does not fit
        // its type, without running the procedure.
        CallText();
    } catch (...) {
        ReleaseDatabase();
        throw;
    }
    ReleaseDatabase();
    prepared_ = true;
}

void TStoredProc::InternalOpen() {
    TDatabase& database = UseDatabase();
    sqlserver::BatchResult result;
    try {
        if (params_.Count() == 0) FetchParams(database);
        result = Call(database);
    } catch (...) {
        ReleaseDatabase();
        throw;
    }
    // Call has already removed the set with the output values, so null means the procedure
    // selected nothing. The output parameters are set even then, though opening fails.
    if (const sqlserver::ResultSet* rows = result.FirstResultSet()) {
        LoadResultSet(database, *rows);
        return;
    }
    ReleaseDatabase();
    DatabaseError("Error creating cursor handle");
}

}  // namespace bde
