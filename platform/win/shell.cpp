/*
 * Delegates to StartProcess, so the caller gets no exit code from the opener.
 */
#include "platform/win/shell.h"

#include "platform/win/process.h"

namespace win {

bool ShellOpen(const std::string& target) {
    if (target.empty()) return false;
    return StartProcess("xdg-open", {target.front() == '-' ? "./" + target : target});
}

}  // namespace win
