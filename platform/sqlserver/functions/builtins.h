#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlserver/ast/types.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/storage/function.h"
#include "platform/sqlserver/value.h"

namespace sqlserver {

class Connection;
class SqlException;

// What the built-in functions need from the session that runs them.
class FunctionHost {
public:
    virtual ~FunctionHost() = default;
    virtual DateOrder DateFormat() const = 0;
    virtual bool ConcatNullYieldsNull() const = 0;
    virtual Value ObjectId(const std::string& name) = 0;
    virtual Value ObjectNameOf(std::int64_t id) = 0;
    virtual Value ColumnName(std::int64_t id, std::int64_t colid) = 0;
    virtual Value ColumnLength(const std::string& table, const std::string& column) = 0;
    // The name of an index's key column (key_id from 1), NULL when there is none.
    virtual Value IndexColumn(const std::string& table, std::int64_t indid,
                              std::int64_t keyid) = 0;
    virtual Value DatabaseId(const std::string& name) = 0;  // "" for the current database
    virtual Value DatabaseName(std::int64_t id) = 0;        // 0 for the current database
    // Variables as a SELECT that assigns them reads and sets them, row by row.
    virtual Value VariableValue(const std::string& name) = 0;
    virtual void SetVariable(const std::string& name, const Value& value) = 0;
    virtual std::string LoginName() const = 0;
    virtual std::string UserName() const = 0;
    // The name of the view check whose statement is running (DmlSql::checkName), "" for none.
    virtual std::string RunningViewCheck() const = 0;
    // The table whose written rows the running statement's triggers will read, "" for none.
    virtual const std::string& RunningCapture() const = 0;
};

// How a built-in function's result type follows from its arguments.
enum class ResultRule {
    Int,
    Float,
    FirstArgument,      // the first argument's type; a text or a date gives float
    WholeNumber,        // the first argument's type, a numeric one without decimals
    FirstArgumentText,  // varchar (nvarchar) of the first argument's length
    DateTime,
    LongText,      // varchar(8000)
    NumberText,    // STR: char of the length its second argument asks, 10 by default
    OneCharacter,  // char(1)
    SoundexCode,   // varchar(4)
    DatePartName,  // nvarchar(60)
    Name,          // nvarchar(256): names of objects, databases, users
    SameAsFirst,   // the first argument's type as it is (ISNULL, NULLIF, MIN, MAX)
    Common,        // the type all arguments meet in (COALESCE)
    Sum,           // int over integers, numeric(38, s) over exact numbers, else the argument's type
    Average,  // int over integers (cut toward zero), numeric(38, max(6, s)), else the argument's
    Helper,   // a function the translation itself calls, no T-SQL name of its own
};

// How a call is written in the storage's SQL.
enum class CallForm {
    Call,        // the storage function over the arguments (converted as the row says)
    Aggregate,   // an aggregate of the storage, DISTINCT where asked
    IsNull,      // ISNULL(a, b): the storage's coalesce, b converted to a's type
    NullIf,      // NULLIF(a, b): NULL where a = b by the server's comparison, else a
    Coalesce,    // COALESCE: the storage's, or the one argument itself
    DatePartOf,  // YEAR, MONTH, DAY: the storage's datepart of the part the name says
};

// One built-in function: the translation finds it by its T-SQL name, the storage registration
// registers its body under the storage name, for every number of arguments it takes.
struct BuiltinFunction {
    const char* name;                // as T-SQL calls it; "" for a helper of the translation
    const char* storageName;         // as the storage's SQL calls it
    int minArguments, maxArguments;  // maxArguments -1: any number
    ResultRule result;
    unsigned textArguments;  // bit i: argument i is a text, a number given there becomes text
    unsigned dateArguments;  // bit i: argument i is a date, a text given there becomes a date
    int lengthArgument;      // an integer literal there bounds a FirstArgumentText's length
    FunctionBody body;       // nullptr: the storage's own function (or another row's body)
    bool deterministic;      // the result depends on the arguments alone
    CallForm form = CallForm::Call;
};

const std::vector<BuiltinFunction>& BuiltinFunctions();
// The function of that T-SQL name (lower case), nullptr when there is none.
const BuiltinFunction* FindBuiltin(std::string_view name);
// Whether the name is that of an aggregate (COUNT, SUM, AVG, MIN, MAX).
bool IsAggregateName(std::string_view name);

// Registers the collation SS and every built-in function's body on a connection.
void RegisterBuiltins(Connection& connection, FunctionHost* host);

// A type packed into one integer, as the conversion function takes it.
std::int64_t PackType(const SqlType& type);
SqlType UnpackType(std::int64_t packed);

// The storage statement that raises a statement's error from inside the storage (a constraint
// checked by a storage trigger): the error leaves the statement whole, as every error an engine
// function raises does.
std::string RaiseSql(const SqlException& error);
// Triggers of database files made before their errors were raised so carry them as encoded
// text in the storage's error message: \x01number|severity|B or S|text.
bool DecodeError(const std::string& message, int& number, int& severity, bool& batch,
                 std::string& text);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_FUNCTIONS
#error "functions/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
