#pragma once

#include <string>

namespace assetdesk {

// The account part of an account box's text "code name": the text before its first blank,
// the whole text when it has none.
std::string AccountCodeOf(const std::string& text);
// The name part: the text after the first blank; empty when there is none.
std::string AccountNameOf(const std::string& text);

// Looks the code up in the company's GL_KMXX (the code as a quoted literal): true with the
// account's name (trimmed) when the company has the account.
bool FindCompanyAccount(const std::string& code, std::string& name);

}  // namespace assetdesk
