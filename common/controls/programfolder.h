#pragma once

// The folder of the running program's own files (column schemes, language files): the
// program folder of the Windows programs, kept per program among the user's data.

#include <string>

namespace common {

// The running program's name without folder and extension ("assetdesk").
std::string ProgramName();
// ProgramDataFolder of that name, with a trailing '/'.
std::string ProgramFolder();

}  // namespace common
