#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Protection of the secrets a program keeps in its settings (the server's database password and
// link key, the administration program's saved login, a client's link key). A protected text is
// sealed with a key that lives in a file of the user, readable by that user alone; only the
// user's own programs can open it again.
//
// The protected form is "sbx1:" followed by the hexadecimal nonce and sealed bytes.

// The key file: beside the registry store, created with mode 0600 on first use.
std::string SecretKeyFile();

std::string ProtectSecret(std::string_view text);
// Whether the value is in the protected form, whether or not this server's key opens it.
bool IsProtectedForm(std::string_view stored);
// The text of a protected value; nullopt when the value is not in the protected form or was
// sealed with another key.
std::optional<std::string> UnprotectSecret(std::string_view stored);

}  // namespace base
