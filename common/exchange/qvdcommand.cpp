/*
 * Prepares a command line as separate words and runs it as a process with a time limit. Splitting
 * comes before the replacement, so a prefix with spaces stays within one argument.
 */
#include "common/exchange/qvdcommand.h"

#include <chrono>

#include "platform/base/strutils.h"
#include "platform/win/process.h"

namespace common::exchange {

std::vector<std::string> CommandWords(const std::string& commandLine, const std::string& prefix) {
    std::vector<std::string> words = win::SplitCommandLine(std::string(base::Trim(commandLine)));
    for (std::string& word : words)
        for (std::size_t at = word.find("%1"); at != std::string::npos;
             at = word.find("%1", at + prefix.size()))
            word.replace(at, 2, prefix);
    return words;
}

TCommandOutcome RunCommandLine(const std::vector<std::string>& words) {
    TCommandOutcome outcome;
    outcome.Words = words;
    // Without a program word the defaults stand: not started, exit code -1.
    if (words.empty()) return outcome;
    const win::TRunOutcome run = win::RunProcessFor(words.front(), {words.begin() + 1, words.end()},
                                                    std::chrono::milliseconds(10000));
    outcome.Started = run.Started;
    outcome.TimedOut = run.TimedOut;
    outcome.ExitCode = run.ExitCode;
    return outcome;
}

}  // namespace common::exchange
