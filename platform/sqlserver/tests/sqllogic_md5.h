#pragma once

#include <string>
#include <string_view>

namespace sqlserver::testing {

// The MD5 digest of a text in 32 lower-case hex digits, as the test scripts' hashed results
// give it.
std::string Md5Hex(std::string_view text);

}  // namespace sqlserver::testing
