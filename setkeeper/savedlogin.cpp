/*
 * Keeps the login values in the current user's registry, with the password passing through base's
 * secret protection on the way in and out.
 */
#include "setkeeper/savedlogin.h"

#include "platform/base/registry.h"
#include "platform/base/secretbox.h"
#include "platform/base/strutils.h"

namespace setkeeper {

std::string ScrambleStoredPassword(const std::string& password) {
    return base::ProtectSecret(password);
}

std::optional<std::string> UnscrambleStoredPassword(const std::string& stored) {
    return base::UnprotectSecret(stored);
}

void SaveLoginValue(const std::string& name, const std::string& value) {
    base::TRegistry registry;
    registry.SetRootKey(base::HKEY_CURRENT_USER);
    registry.OpenKey("\\Quorrel", true);
    if (name != "DBLoginPassword") {
        registry.WriteString(name, value);
        return;
    }
    if (base::TrimBlanks(value).empty()) {
        registry.WriteString(name, "");
        return;
    }
    std::string stored = registry.ValueExists(name) ? registry.ReadString(name) : std::string();
    std::optional<std::string> old = UnscrambleStoredPassword(stored);
    // The clear texts are compared, not the protected ones. A stored text that cannot be
    // unprotected counts as different and is replaced.
    if (!old || *old != value) registry.WriteString(name, ScrambleStoredPassword(value));
}

}  // namespace setkeeper
