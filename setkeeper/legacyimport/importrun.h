#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/bde/database.h"
#include "setkeeper/legacyimport/importlog.h"
#include "setkeeper/legacyimport/importprompts.h"
#include "setkeeper/legacyimport/legacyfiles.h"
#include "setkeeper/legacyimport/targetrow.h"

// The run of the general-ledger import and the frame every section follows: finding a
// section's legacy files, reading them, the existing-data question, storing rows with the
// failure message, the log and the progress.
namespace setkeeper::legacyimport {

struct TImportOptions {
    std::string legacyFolder;  // the legacy account-set folder as typed, ending in "\"
    bool version31 = true;     // "3.1 for windows" (else "3.0 for windows")
    std::string logFile;       // empty: GL-UP.txt of setkeeper's data folder
};

// Thrown by the frame when the run is to end (a No, an Abort, an unreadable file).
struct TRunEnded {};

class TImportRun;
// The sections of a run, in their order; each is run twice (see TImportRun::Run).
using TImportSections = std::function<void(TImportRun&)>;

// What a section tells of its files: the pattern, the log text and the question when none is
// found.
struct TSectionFiles {
    const char* pattern;
    const char* notFoundText;
    const char* question;
};

class TImportRun {
public:
    static constexpr int SectionCount = 41;

    // The failure texts of the sections (the keys of the failing group follow them).
    static const char* const FailureText1;
    static const char* const FailureText2;
    static const char* const FailureText3;

    // The general ledger's run, or the run of other sections when given (`sectionCount` of
    // them end with End).
    TImportRun(bde::TDatabase& target, TImportPrompts& prompts, TImportOptions options,
               TImportSections sections = {}, int sectionCount = SectionCount);

    // The whole run; true when it reached its end, false when it was ended or stopped. Every
    // legacy file the sections read is opened before the first is imported: a file that cannot
    // be read stops the run with the set untouched.
    bool Run();

    const TImportLog* Log() const { return log_.get(); }
    int SectionTotal() const { return sectionCount_; }

    // For the sections.
    bde::TDatabase& Target() { return target_; }
    TImportPrompts& Prompts() { return prompts_; }
    // Whether this is the first pass, which only opens the legacy files.
    bool Checking() const { return checking_; }
    const std::string& LegacyFolder() const { return options_.legacyFolder; }
    bool Version31() const { return options_.version31; }
    bool cashFlowPresent = true;
    std::string fileYear;
    std::string groupKey1, groupKey2, groupKey3;

    void Append(const std::string& line);
    // Starts a section: the cancel request is tested and the start text logged.
    void Begin(const std::string& startText);
    // The files of a pattern under the legacy folder, or under the folder given (a Windows
    // path text such as LegacyFolder() + "..\zwsys").
    std::vector<std::string> Find(const std::string& pattern, const std::string& folderText = {});
    // No file found: logs the text and asks; No ends the run.
    void Missing(const std::string& notFoundText, const std::string& question);
    // Each file of a section in turn, read whole and handed to `read`: the missing-files
    // question when there is none, the existing-data question on `tables` before the first
    // (none when `tables` is empty). `folderText` as for Find.
    // A file that `take` refuses is passed over unopened; it still counts as found, and the
    // question goes with the first file taken.
    void EachFile(const TSectionFiles& files, const std::vector<std::string>& tables,
                  const std::function<void(TLegacyRows&)>& read,
                  const std::string& folderText = {},
                  const std::function<bool(const std::string&)>& take = {});
    // Hands an opened file to `read` inside one transaction of the target.
    void ImportFile(TLegacyRows& rows, const std::function<void(TLegacyRows&)>& read);
    // Reads a legacy file whole; a file that cannot be read is told and ends the run.
    std::unique_ptr<TLegacyRows> Open(const std::string& path);
    // The existing-data question for the first file of a section, emptying the tables as
    // answered (all of them when the first holds rows, or any of them when `anyTable`).
    void ExistingData(const std::vector<std::string>& tables, bool anyTable = false);
    // Tells a reason the run cannot go on, in the log and in a message, and ends the run.
    [[noreturn]] void Stop(const std::string& text);
    // The legacy row being mapped (its 1-based position in the file), for failure messages.
    void AtRow(const TLegacyRows& rows, std::size_t index);
    // Stores a row; on a failure the failure message tells the section, file, row and the
    // server's error; Abort ends the run; false when the row was ignored.
    bool Store(const TTargetRow& row, const std::string& failureText);
    // Stores a row whose failure is only logged, with its place and the server's error; the
    // run goes on.
    bool StoreLogged(const TTargetRow& row);
    // The row of a table of parameters, which has one: it changes that row, or is added when
    // the table has none.
    bool StoreParameters(const TTargetRow& row, const std::string& failureText);
    // The same for a row that changes the target's rows chosen by `where`.
    bool StoreUpdate(const TTargetRow& row, const std::string& where,
                     const std::string& failureText);
    // Whether the table holds a row of these key values.
    bool Exists(const std::string& table,
                const std::vector<std::pair<std::string, std::string>>& keys);
    // A statement whose failure is ignored.
    void Statement(const std::string& sql);
    // A statement whose failure ends the run with the server's message.
    void Execute(const std::string& sql);
    void Stored() { prompts_.RowStored(); }
    // Ends a section: the end text is logged and the overall progress moves.
    void End(const std::string& endText);

    // The accounting period (yyyymm) of the target that holds a date; "" when none does.
    std::string PeriodOfDate(base::TDateTime date);
    // The four characters of a file's name from the 1-based position `start` (the year digits).
    static std::string NameYear(const std::string& path, std::size_t start = 5);

private:
    void Sections();
    bool HasRows(const std::string& table);
    // The section, file and row being imported, as the messages tell them.
    std::string Place() const;
    bool Send(const std::string& table, const std::string& sql, const std::string& failureText);

    bde::TDatabase& target_;
    TImportPrompts& prompts_;
    TImportOptions options_;
    TImportSections sections_;
    int sectionCount_;
    std::unique_ptr<TImportLog> log_;
    bool clearAll_ = false, keepAll_ = false, cancelled_ = false;
    // The first pass over the sections only opens every legacy file they will read, so that a
    // damaged file stops the run before anything is written.
    bool checking_ = false;
    int sectionsDone_ = 0;
    std::string section_, file_;
    std::size_t row_ = 0;
};

}  // namespace setkeeper::legacyimport
