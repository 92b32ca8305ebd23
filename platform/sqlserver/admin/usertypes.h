#pragma once

#include <optional>
#include <string>

#include "platform/sqlserver/ast/ast.h"

// The types that sp_addtype adds to a database: a name for a built-in type with its length,
// precision and scale and whether its columns allow NULL unless they say otherwise.
namespace sqlserver {

class Connection;

struct UserTypeInfo {
    SqlType type;
    int number = 0;  // systypes.usertype
    bool allowNulls = false;
};

// The user type a declaration names, from the database's systypes; nothing for a built-in type
// or a name that is no type there.
std::optional<UserTypeInfo> FindUserType(Connection& connection, const std::string& schema,
                                         const TypeSpec& declared);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_ADMIN
#error "admin/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
