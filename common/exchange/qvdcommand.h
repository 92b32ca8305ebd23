#pragma once

#include <string>
#include <vector>

// The compress and send commands of a group export: the words of the command line with every
// "%1" replaced by the file's prefix, run as a program with its arguments (never through a
// shell) and waited for at most ten seconds.
namespace common::exchange {

struct TCommandOutcome {
    std::vector<std::string> Words;
    bool Started = false;
    bool TimedOut = false;
    int ExitCode = -1;
};

std::vector<std::string> CommandWords(const std::string& commandLine, const std::string& prefix);
TCommandOutcome RunCommandLine(const std::vector<std::string>& words);

}  // namespace common::exchange
