#pragma once

#include <string>

namespace win {

// Opens a web address, a mail address or a file with the desktop's opener (`xdg-open`), as the
// shell's "open" verb did; true when the opener started. The target is one argument of the
// opener, never shell text, and a target that begins with '-' is passed as "./-..." so that
// the opener cannot take it for an option. An empty target opens nothing.
bool ShellOpen(const std::string& target);

}  // namespace win
