#pragma once

#ifndef SQLSERVER_STAGE_FUNCTIONS
#error "functions/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif

#include <cstdint>
#include <string>

#include "platform/sqlserver/ast/types.h"
#include "platform/sqlserver/functions/convert.h"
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
    virtual Value DatabaseId(const std::string& name) = 0;  // "" for the current database
    virtual Value DatabaseName(std::int64_t id) = 0;        // 0 for the current database
    // Variables as a SELECT that assigns them reads and sets them, row by row.
    virtual Value VariableValue(const std::string& name) = 0;
    virtual void SetVariable(const std::string& name, const Value& value) = 0;
    virtual std::string LoginName() const = 0;
    virtual std::string UserName() const = 0;
};

// Registers the collation SS and the server's functions on a connection.
void RegisterBuiltins(Connection& connection, FunctionHost* host);

// A type packed into one integer, as the conversion function takes it.
std::int64_t PackType(const SqlType& type);
SqlType UnpackType(std::int64_t packed);

// Errors raised inside a storage statement travel as its error message.
std::string EncodeError(const SqlException& error);
bool DecodeError(const std::string& message, int& number, int& severity, bool& batch,
                 std::string& text);

}  // namespace sqlserver
