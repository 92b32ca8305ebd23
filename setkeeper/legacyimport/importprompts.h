#pragma once

#include <cstddef>
#include <string>

namespace setkeeper::legacyimport {

// What an import run asks of its window: the questions, the failure messages, the log and the
// progress display. The run itself has no window, so it is driven without a screen too.
class TImportPrompts {
public:
    // The answers to "服务器数据库内已存在数据!...": Yes, No, No to all, Yes to all.
    enum class Existing { Yes, No, NoToAll, YesToAll };

    virtual ~TImportPrompts() = default;

    // A section's files are missing (error, Yes/No): true goes on without them.
    virtual bool AskContinue(const std::string& question) = 0;
    virtual Existing AskExisting(const std::string& question) = 0;
    // A row could not be stored (error, Abort/Ignore): true ignores it and goes on.
    virtual bool AskIgnore(const std::string& failure) = 0;
    // A legacy file that cannot be read: told once, then the run ends.
    virtual void ShowFailure(const std::string& text) = 0;
    // A warning that offers No (go on as the text says) and Abort: true goes on.
    virtual bool AskNoOrAbort(const std::string& warning) = 0;
    // A warning the run goes on or ends after, with OK.
    virtual void ShowWarning(const std::string& text) = 0;

    virtual void LogAppended(const std::string& line) = 0;
    // A legacy file is being read: its path and the number of its rows.
    virtual void FileStarted(const std::string& path, std::size_t rows) = 0;
    virtual void RowStored() = 0;
    // A section is over (`done` of `total` sections): the overall progress moves and pending
    // input is handled; true when the user has asked to stop the run.
    virtual bool SectionEnded(int done, int total) = 0;
};

}  // namespace setkeeper::legacyimport
