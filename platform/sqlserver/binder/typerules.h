#pragma once

#include <string>
#include <string_view>

#include "platform/sqlserver/ast/types.h"

// The rules that give an operator or a literal its result type.
namespace sqlserver {
// The result type of arithmetic on two numbers.
SqlType ArithmeticType(const std::string& op, const SqlType& a, const SqlType& b);
// The type two values meet in (CASE branches, UNION members, comparisons).
SqlType CommonType(const SqlType& a, const SqlType& b);
SqlType LiteralType(int tokenKind, std::string_view text);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_BINDER
#error "binder/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
