#pragma once

#include <string>
#include <string_view>

namespace win {

// The computer's name as Windows shows it: the host name up to its first '.', upper-cased and
// cut to the 15 characters of a NetBIOS name.
std::string ComputerName();

// The rule ComputerName applies to a host name.
std::string NetBiosName(std::string_view hostName);

}  // namespace win
