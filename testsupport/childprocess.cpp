/*
 * Spawns a program with its output sent to files, and collects its exit status. pid_ is positive
 * only while a started child has not been collected; Wait and WaitForError set it to -1 as they
 * store the status, and from then on Wait and Terminate hand back status_ at once. Out and Err
 * read the files afresh at each call, so they can be used while the child still runs.
 */
#include "testsupport/childprocess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A child ended by SIGTERM (15) yields 128 + 15 = 143, while a normal exit gives its own code.
int StatusOf(int waited) {
    return WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> args, const std::string& folder)
    : outFile_(folder + "/stdout"), errFile_(folder + "/stderr") {
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // null pointer after them ends the array.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error instead of setting errno. On failure pid_ stays -1, so Wait
    // returns the initial -1 without blocking.
    if (rc != 0)
        ADD_FAILURE() << "cannot start " << args[0];
    else
        pid_ = pid;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) Terminate();
}

int ChildProcess::Wait() {
    if (pid_ <= 0) return status_;
    int waited = 0;
    waitpid(pid_, &waited, 0);
    // Once collected, the pid may be given to another process; clearing it keeps Terminate and the
    // destructor from signalling that one.
    pid_ = -1;
    status_ = StatusOf(waited);
    return status_;
}

int ChildProcess::Terminate() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    return Wait();
}

bool ChildProcess::WaitForError(const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (Err().find(text) != std::string::npos) return true;
        if (pid_ > 0) {
            int waited = 0;
            // With WNOHANG the call returns 0 while the child still runs, and the polling goes on.
            if (waitpid(pid_, &waited, WNOHANG) == pid_) {
                pid_ = -1;
                status_ = StatusOf(waited);
            }
        }
        // The child may have written the text after the read above and then ended, so the file is
        // read once more.
        if (pid_ <= 0) return Err().find(text) != std::string::npos;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string ChildProcess::Out() const {
    return ReadAll(outFile_);
}

std::string ChildProcess::Err() const {
    return ReadAll(errFile_);
}

ProgramOutcome RunProgram(std::vector<std::string> args, const std::string& folder) {
    ChildProcess child(std::move(args), folder);
    ProgramOutcome outcome;
    outcome.status = child.Wait();
    outcome.out = child.Out();
    outcome.err = child.Err();
    return outcome;
}

}  // namespace testsupport
