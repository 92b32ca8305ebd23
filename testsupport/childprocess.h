#pragma once

#include <sys/types.h>
#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// A program started as a child process with the test's environment, standard input from
// /dev/null and standard output and error caught in two files of `folder`. Destroying it
// ends a child that still runs.
class ChildProcess {
public:
    ChildProcess(std::vector<std::string> args, const std::string& folder);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Waits for the end: the exit status, or 128 + the signal that ended it.
    int Wait();
    // Asks the child to end (SIGTERM) and waits for it.
    int Terminate();
    // Whether standard error holds the text within the time (false also once the child ended
    // without writing it).
    bool WaitForError(const std::string& text, std::chrono::milliseconds timeout);

    std::string Out() const;
    std::string Err() const;

private:
    std::string outFile_, errFile_;
    pid_t pid_ = -1;
    int status_ = -1;
};

struct ProgramOutcome {
    std::string out, err;
    int status = -1;
};

// Runs a program to its end (see ChildProcess).
ProgramOutcome RunProgram(std::vector<std::string> args, const std::string& folder);

}  // namespace testsupport
