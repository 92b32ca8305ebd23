#pragma once

#include <string>
#include <vector>

#include "platform/base/exceptions.h"

namespace bde {

// The engine's own error codes.
enum : int {
    ErrNone = 0,
    ErrGeneralSql = 13059,           // "General SQL error.": the server's messages follow
    ErrCannotConnect = 13060,        // "Unable to connect to database."
    ErrUnknownDatabase = 10024,      // a database name that names no database component
    ErrInvalidDriver = 15873,        // a driver other than the SQL Server driver
    ErrActiveTransaction = 10758,    // a transaction is already in progress
    ErrNoActiveTransaction = 10759,  // no transaction is in progress
};

// One entry of an engine error: either the engine's own (ErrorCode set, NativeError 0) or a
// message of the server (ErrorCode 0, NativeError the server's message number).
struct TDBError {
    int ErrorCode = ErrNone;
    int NativeError = 0;
    int Severity = 0;
    std::string Message;
};

// An error of the database engine. The entries come in order: the engine's own first, then
// every error message of the server; Message() is their texts joined by line breaks, which is
// what a message box shows ("General SQL error.\nInvalid object name 'x'.").
class EDBEngineError : public base::EDatabaseError {
public:
    explicit EDBEngineError(std::vector<TDBError> errors);
    int ErrorCount() const { return static_cast<int>(errors_.size()); }
    const TDBError& Errors(int index) const { return errors_.at(index); }
    const std::vector<TDBError>& ErrorList() const { return errors_; }

private:
    std::vector<TDBError> errors_;
};

}  // namespace bde
