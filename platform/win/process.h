#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Starting programs. A program is always given its arguments as a vector and started directly,
// never through a shell: no text a user typed or a file held is read as shell syntax. A
// program name without a '/' is looked up in PATH.
namespace win {

// Starts the program and does not wait for it; true when it started.
bool StartProcess(const std::string& program, const std::vector<std::string>& args = {});

// Starts the program and waits for it to end: its exit code (128 + the signal's number when a
// signal ended it), or nullopt when it could not be started.
std::optional<int> RunProcess(const std::string& program,
                              const std::vector<std::string>& args = {});

// What became of a program run with a limit on the wait.
struct TRunOutcome {
    bool Started = false;
    bool TimedOut = false;  // still running when the wait ended; it goes on running
    int ExitCode = -1;      // as RunProcess gives it, when it ended in time
};
// Starts the program and waits at most `timeout` for it to end.
TRunOutcome RunProcessFor(const std::string& program, const std::vector<std::string>& args,
                          std::chrono::milliseconds timeout);

// A Windows command line as words: blanks separate them, double quotes group blanks into a
// word and are removed, \" stands for a quote; every other backslash is an ordinary character
// (so "C:\Tavo\x.exe" stays whole). Nothing else is special.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts a command line as the class library's programs did: its first word is the program
// (a Windows path such as "D:\Tools\calc.exe" is mapped to this system's places), the other
// words are its arguments. Does not wait; true when the program started.
bool WinExec(std::string_view commandLine);

// Tests replace the starting of StartProcess (and so of WinExec and ShellOpen) to see what
// would be started without starting it; nullptr returns to real starts.
using ProcessStarter =
    std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
void SetProcessStarterForTesting(ProcessStarter starter);

}  // namespace win
