/*
 * Stands in for the window during an import test: each prompt override returns an answer fixed in
 * advance and records what it was asked or told, so a test sets the answer fields, runs the import
 * and then inspects the lists and counters. Snapshot complements it on disk: two snapshots of a
 * folder, taken before and after a run, can be compared as maps.
 */
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "setkeeper/legacyimport/importprompts.h"

namespace setkeeper::legacyimport {

// The window's side of a run: answers given in advance, everything asked and told recorded.
class ScriptedPrompts : public TImportPrompts {
public:
    bool AskContinue(const std::string& question) override {
        questions.push_back(question);
        return continueAnswer;
    }
    Existing AskExisting(const std::string& question) override {
        existingAsked.push_back(question);
        // An empty queue answers Yes, so a test scripts just the leading answers it cares about.
        if (existingAnswers.empty()) return Existing::Yes;
        Existing answer = existingAnswers.front();
        existingAnswers.pop_front();
        return answer;
    }
    bool AskIgnore(const std::string& failure) override {
        failures.push_back(failure);
        return ignoreAnswer;
    }
    void ShowFailure(const std::string& text) override { shown.push_back(text); }
    bool AskNoOrAbort(const std::string& warning) override {
        warnings.push_back(warning);
        // The result is the inverse of the flag: abortWarning set to true makes this return false.
        // The text joins the same list that ShowWarning fills, in order of arrival.
        return !abortWarning;
    }
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    void LogAppended(const std::string& line) override { log.push_back(line); }
    void FileStarted(const std::string& path, std::size_t rows) override {
        // The folder is dropped to keep expectations independent of where the test runs:
        // "D/OLD/hjcz.dbf" with 3 rows is recorded as "hjcz.dbf 3".
        files.push_back(std::filesystem::path(path).filename().string() + " " + std::to_string(rows));
    }
    void RowStored() override { ++rowsStored; }
    bool SectionEnded(int done, int total) override {
        sectionsDone = done;
        sectionTotal = total;
        // True comes back only when done equals stopAfter; the default -1 matches no count from
        // zero up.
        return done == stopAfter;
    }

    bool continueAnswer = true;
    bool ignoreAnswer = true;
    bool abortWarning = false;
    int stopAfter = -1;
    std::deque<Existing> existingAnswers;
    std::vector<std::string> questions, existingAsked, failures, shown, warnings, log, files;
    int rowsStored = 0, sectionsDone = 0, sectionTotal = 0;
};

// Reads every byte of every file under a folder, by relative path.
inline std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Relative keys let snapshots of two different roots be compared.
        files[std::filesystem::relative(entry.path(), root).string()] = bytes.str();
    }
    return files;
}

}  // namespace setkeeper::legacyimport
