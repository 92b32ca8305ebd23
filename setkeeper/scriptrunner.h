#pragma once

#include <memory>
#include <string>

#include "platform/bde/database.h"
#include "platform/vcl/forms.h"
#include "setkeeper/formautoupdate.h"

namespace setkeeper {

// Runs update scripts on account sets: one the administrator chooses, on the current set, and
// at every start the program's own update scripts on every registered set that still needs
// them, with the runs recorded in AutoUp.ini (section "status", key <script>@<database>, value
// the script file's modification stamp).
class TScriptRunner {
public:
    explicit TScriptRunner(bde::TDatabase& connection) : connection_(connection) {}

    // The script files of the automatic update, in the order they run.
    static const char* const UpdateScripts[7];

    // 执行脚本文件: a file chosen in the file dialog (it opens in the program's folder), run
    // batch by batch on the database. With showResults each batch is opened as a query.
    void RunChosenFile(const std::string& database, bool showResults = false);

    // The automatic update over the sets of TavoGL whose ljxt holds "GL". A script that
    // stopped on an error is not recorded, so that it runs again at the next start.
    void RunAutoUpdate(const std::string& programFolder, const std::string& iniFile);

    // Runs a script on one set; false when a batch failed (whether or not the run went on).
    // A script whose module is absent from the set runs nothing and answers true.
    bool RunScript(const std::string& database, const std::string& path);

    // The statement that succeeds only where the script's module is installed; empty for a
    // script that runs on every set.
    static std::string ModuleProbe(const std::string& scriptName);
    // The stamp AutoUp.ini records for a file: its modification time in seconds.
    static long long FileStamp(const std::string& path);

    // The progress window while the automatic update runs; null before and after.
    TFormAutoUpdate* ProgressWindow() const { return progress_.get(); }

private:
    bde::TDatabase& connection_;
    std::unique_ptr<TFormAutoUpdate, vcl::FreeDeleter> progress_;
};

}  // namespace setkeeper
