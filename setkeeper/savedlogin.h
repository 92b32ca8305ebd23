#pragma once

#include <optional>
#include <string>

// The login setkeeper last connected with, under HKEY_CURRENT_USER\Quorrel: "DBServerName",
// "DBLoginName" and "DBLoginPassword". The password is stored protected, never in clear.
namespace setkeeper {

std::string ScrambleStoredPassword(const std::string& password);
// The clear password of a stored text; nullopt when it is not a protected value.
std::optional<std::string> UnscrambleStoredPassword(const std::string& stored);

// Writes one of the three values. A blank password is stored as an empty string; another is
// written only when it differs from the one stored.
void SaveLoginValue(const std::string& name, const std::string& value);

}  // namespace setkeeper
