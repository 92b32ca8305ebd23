#pragma once

#include <string>

namespace sqlserver {

// A login's password as the server keeps it (the suite's Argon2id hash), and its check.
std::string HashPassword(const std::string& password);
bool VerifyPassword(const std::string& hash, const std::string& password);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_ADMIN
#error "admin/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
