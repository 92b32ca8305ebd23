#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/sqlserver/value.h"

// What a batch produces, in the order produced: result sets, row counts and messages.
namespace sqlserver {

struct Column {                 // a result column
    std::string name;           // "" when the expression has no name
    std::string typeName;       // SQL Server type name in lower case: "int", "char", "varchar",
                                // "numeric", "money", "float", "datetime", "bit", ...
    int size = 0;               // bytes (char/varchar: declared length; int: 4; ...)
    int precision = 0, scale = 0;
};

struct ResultSet { std::vector<Column> columns; std::vector<std::vector<Value>> rows; };

struct Message {                // an error, or an informational message (PRINT, RAISERROR <= 10)
    int number = 0;             // 0 for PRINT
    int severity = 0;           // 0 for PRINT; errors 11..25
    int state = 1;
    int line = 1;               // 1-based line in the batch (procedure) text
    std::string text;
    bool IsError() const { return severity > 10; }
};

// One entry of a batch's output, in the order produced.
struct ResultItem {
    enum class Kind { ResultSet, RowCount, Message } kind;
    ResultSet resultSet;        // Kind::ResultSet
    std::int64_t rowCount = 0;  // Kind::RowCount: rows affected by INSERT/UPDATE/DELETE/SELECT INTO
                                // (not produced under SET NOCOUNT ON)
    Message message;            // Kind::Message
};

// A message as an entry of a batch's output.
inline ResultItem MessageItem(Message message) {
    return ResultItem{ResultItem::Kind::Message, {}, 0, std::move(message)};
}

struct BatchResult {
    std::vector<ResultItem> items;
    bool Failed() const;        // true when any error message is present

    // The reader of a batch's result sets for the engine's clients. Each points into this
    // result, so none may be asked of a temporary.
    std::vector<const ResultSet*> ResultSets() const&;
    const ResultSet* FirstResultSet() const&;  // nullptr when the batch gave none
    ResultSet* FirstResultSet() &;             // the same, for a caller that takes it over
    const ResultSet* LastResultSet() const&;   // nullptr when the batch gave none
    // The first row of the first result set that has one; nullptr when none has.
    const std::vector<Value>* FirstRow() const&;
    std::vector<const ResultSet*> ResultSets() const&& = delete;
    const ResultSet* FirstResultSet() const&& = delete;
    const ResultSet* LastResultSet() const&& = delete;
    const std::vector<Value>* FirstRow() const&& = delete;
};

// An error the server raises outside a batch (a failed login, a data folder that cannot be
// opened); the message carries its number and text.
class SqlError : public base::EDatabaseError {
public:
    explicit SqlError(sqlserver::Message message);
    const sqlserver::Message& Error() const noexcept { return error_; }

private:
    sqlserver::Message error_;
};

// An argument of a procedure call: by name ("@a") or by position (""); an OUTPUT argument
// takes back the parameter's value when the procedure returns.
struct ProcArgument {
    std::string name;
    Value value;
    bool output = false;
};

// Takes the rows of a batch's first result set as the engine steps through them, so that a
// large one is never whole in memory (Session::Execute and CallProcedure with a receiver). It
// is given that set when a SELECT of the batch, or of a procedure the batch calls, produces it
// (not a set an INSERT ... EXEC takes, nor one produced before it by a text run with EXEC, a
// cursor's FETCH or a system procedure: those keep their rows in the result as before).
// Begin and then Row for each row (Restart when the rows so far are void and come again);
// End once the set is whole, and the batch's result then holds the set with its columns and
// no rows, where it stands among the batch's other output.
// A set broken off by an error or a cancel gets no End, and the batch's result holds the error
// as it always did. A receiver raises nothing: one that cannot keep a row says so to its own
// caller after the batch.
class RowReceiver {
public:
    virtual ~RowReceiver() = default;
    virtual void Begin(const std::vector<Column>& columns) = 0;
    // The row's values are the receiver's to take. What it leaves in place (the vector, a
    // text's room) the engine reads the next row into, so that a receiver that only reads the
    // values costs no allocation a row: nothing it points at in them lasts past the call.
    virtual void Row(std::vector<Value>& values) = 0;
    // The rows handed since Begin are void: the result's rows come again from its first (a
    // read in the storage's order that met a key out of the clustered key's order).
    virtual void Restart() = 0;
    virtual void End() = 0;
};

struct ProcedureResult {
    BatchResult result;                   // what the procedure produced
    std::vector<ProcArgument> arguments;  // the arguments, OUTPUT ones with the values returned
    std::int64_t returnStatus = 0;        // RETURN n, 0 when the procedure returned none
};

}  // namespace sqlserver
