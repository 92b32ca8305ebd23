/*
 * Starts programs through one Spawn helper and offers three ways to deal with their end: leave it
 * to a background thread, wait for it, or poll until a deadline. WinExec splits a command line,
 * maps a Windows program path and hands over to StartProcess. A replacement starter affects only
 * that route; RunProcess and RunProcessFor spawn for real. Each spawned child is waited for
 * somewhere, since an ended child stays a zombie until then.
 */
#include "platform/win/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/base/paths.h"

extern char** environ;

namespace win {
namespace {

// Guards starter, which may be replaced on one thread while another starts a program.
std::mutex starterLock;
ProcessStarter starter;

// Spawns the program; its process id, or -1 when it could not be started.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return -1;
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into words, so it must be complete before this loop and outlive the spawn
    // call. The list ends with a null pointer, as argv requires.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Follows the shell convention: a program killed by signal 9 gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

bool LooksLikeWindowsPath(std::string_view path) {
    return path.find('\\') != std::string_view::npos || (path.size() >= 2 && path[1] == ':');
}

}  // namespace

void SetProcessStarterForTesting(ProcessStarter replacement) {
    std::lock_guard lock(starterLock);
    starter = std::move(replacement);
}

bool StartProcess(const std::string& program, const std::vector<std::string>& args) {
    {
        std::lock_guard lock(starterLock);
        // The replacement runs with the lock held, so it must not call StartProcess or
        // SetProcessStarterForTesting itself: the mutex is not recursive.
        if (starter) return starter(program, args);
    }
    const pid_t pid = Spawn(program, args);
    if (pid < 0) return false;
    // Nobody waits for a program started this way; a thread of its own collects its end so
    // that it does not linger as a zombie.
    std::thread([pid] { WaitFor(pid); }).detach();
    return true;
}

std::optional<int> RunProcess(const std::string& program, const std::vector<std::string>& args) {
    const pid_t pid = Spawn(program, args);
    if (pid < 0) return std::nullopt;
    return WaitFor(pid);
}

TRunOutcome RunProcessFor(const std::string& program, const std::vector<std::string>& args,
                          std::chrono::milliseconds timeout) {
    TRunOutcome outcome;
    const pid_t pid = Spawn(program, args);
    if (pid < 0) return outcome;
    outcome.Started = true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the program runs. The deadline is tested after this
        // call, so even a zero timeout checks once.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status))
                outcome.ExitCode = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                outcome.ExitCode = 128 + WTERMSIG(status);
            return outcome;
        }
        if (done < 0 && errno != EINTR) return outcome;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The program goes on; a thread of its own collects its end.
    outcome.TimedOut = true;
    std::thread([pid] { WaitFor(pid); }).detach();
    return outcome;
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word being empty, so that a pair of quotes with nothing between them still
    // yields an empty argument.
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        const char c = commandLine[i];
        // Tested before the plain quote, so an escaped quote joins the word without opening or
        // closing a group: "a \"b" in quotes becomes the single word a "b.
        if (c == '\\' && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
            word += '"';
            inWord = true;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is cleared before the next word.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

bool WinExec(std::string_view commandLine) {
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) return false;
    std::string program = words.front();
    // Only the program is mapped; its arguments pass through unchanged, even when they look like
    // Windows paths.
    if (LooksLikeWindowsPath(program)) program = base::paths::MapWindowsPath(program);
    words.erase(words.begin());
    return StartProcess(program, words);
}

}  // namespace win
