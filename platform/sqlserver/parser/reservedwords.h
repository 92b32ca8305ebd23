#pragma once

#include <string_view>

namespace sqlserver {

// The words that name no object unless bracketed or quoted (case-insensitive).
bool IsReservedWord(std::string_view word);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_PARSER
#error "parser/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
