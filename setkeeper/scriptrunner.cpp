/*
 * Runs SQL script files batch by batch on account set databases and asks after a failed batch
 * whether to go on. A file picked by hand goes straight through its batches, while the automatic
 * update first finds the script files present, then the registered sets, and hands each outdated
 * pair to RunScript. All paths share one connection, so the database is selected with "use" before
 * the batches are sent. RunScript leaves that connection open and its callers close it.
 */
#include "setkeeper/scriptrunner.h"

#include <chrono>
#include <filesystem>

#include "platform/base/inifile.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "setkeeper/accountsets/sqlrun.h"
#include "setkeeper/formbrowser.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/messages.h"
#include "setkeeper/scriptbatches.h"

namespace setkeeper {

// ModuleProbe knows these names one by one. A name added here without a probe there would be
// passed over as belonging to an absent module.
const char* const TScriptRunner::UpdateScripts[7] = {
    "updateVexo.txt", "assetdesk_UPDATA.txt", "update_gz.txt", "update_zj.txt",
    "update_cb.txt",  "update_lorn.txt",      "update_sc.txt"};

// The condition 1=2 returns no rows, so a probe tests just whether the table can be read. Names
// are compared in upper case because the file on disk may be spelled in another case than the
// list. An unknown name gets a probe on a table meant not to exist, which makes RunScript skip it.
std::string TScriptRunner::ModuleProbe(const std::string& scriptName) {
    std::string name = base::UpperCase(scriptName);
    if (name == "UPDATEVEXO.TXT") return "";
    if (name == "ASSETDESK_UPDATA.TXT") return "select * from FA_ZTCS where 1=2";
    if (name == "UPDATE_GZ.TXT") return "select * from GZ_ZTCS where 1=2";
    if (name == "UPDATE_ZJ.TXT") return "select * from ZJ_XXB where 1=2";
    if (name == "UPDATE_CB.TXT") return "select * from CB_ZTCS where 1=2";
    if (name == "UPDATE_LORN.TXT") return "select * from LORN_ZTCS where 1=2";
    if (name == "UPDATE_SC.TXT") return "select * from SC_ZTCS where 1=2";
    return "select * from NO_SUCH_MODULE where 1=2";
}

// The seconds count from the file clock's epoch, which the C++ standard leaves to the library, so
// a stamp is fit for comparing with other stamps but not for showing as a date.
long long TScriptRunner::FileStamp(const std::string& path) {
    auto time = std::filesystem::last_write_time(path);
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

void TScriptRunner::RunChosenFile(const std::string& database, bool showResults) {
    vcl::TOpenDialog dialog(nullptr);
    if (!dialog.Execute()) return;
    std::string path = dialog.FileName();
    if (!std::filesystem::exists(path)) {
        ShowError("脚本文件" + path + "并不存在，不能运行。");
        return;
    }
    if (!AskYesNo("脚本文件运行可能影响当前账套数据，确定运行吗？", vcl::mtWarning)) return;
    bool failed = false;
    try {
        connection_.Execute("use " + QuotedName(database));
        std::vector<std::string> batches = UpdateScriptBatches(ReadScriptLines(path));
        for (std::size_t n = 0; n < batches.size(); ++n) {
            // The inner handler takes a database error of a single batch, so the loop can go on.
            // Other exceptions, and an error from "use" or from reading the file, end the run in
            // the outer handler.
            try {
                sqlserver::BatchResult result = connection_.ExecuteBatch(batches[n]);
                if (const sqlserver::ResultSet* set = result.FirstResultSet(); set && showResults) {
                    std::unique_ptr<TFormBrowser, vcl::FreeDeleter> browser(
                        new TFormBrowser(nullptr));
                    browser->ShowResult(*set);
                }
            } catch (const base::EDatabaseError&) {
                failed = true;
                std::string question =
                    showResults
                        ? std::string("执行脚本文件并试图显示结果集时，出现错误。")
                        : "脚本文件运行中，第" + std::to_string(n + 1) + "步发现错误，确定继续吗？";
                if (!AskYesNo(question, vcl::mtError)) break;
            }
        }
    } catch (const std::exception& e) {
        ShowError(e.what());
        failed = true;
    }
    connection_.Close();
    // One failed batch is enough for the plainer message, even when the later ones succeeded.
    ShowInformation(failed ? "脚本文件运行完毕。" : "脚本文件正常运行完毕。");
}

bool TScriptRunner::RunScript(const std::string& database, const std::string& path) {
    std::vector<std::string> lines = ReadScriptLines(path);
    connection_.Execute("use " + QuotedName(database));
    std::string probe = ModuleProbe(std::filesystem::path(path).filename().string());
    if (!probe.empty()) {
        // Any database error here is taken as a missing module. The answer true lets RunAutoUpdate
        // record the stamp, so this pair is not tried again until the script file is newer.
        try {
            connection_.ExecuteBatch(probe);
        } catch (const base::EDatabaseError&) {
            return true;
        }
    }
    std::vector<std::string> batches = UpdateScriptBatches(lines);
    bool sound = true;
    for (std::size_t n = 0; n < batches.size(); ++n) {
        try {
            connection_.ExecuteBatch(batches[n]);
        } catch (const base::EDatabaseError&) {
            sound = false;
            // Batches that ran before the failure are not undone here, whichever answer is given.
            if (!AskYesNo("在使用脚本文件" + path + "更新数据库" + database + "时，第" +
                              std::to_string(n + 1) + "步发现错误，确定继续吗？",
                          vcl::mtError))
                break;
        }
    }
    return sound;
}

void TScriptRunner::RunAutoUpdate(const std::string& programFolder, const std::string& iniFile) {
    if (programFolder.empty()) return;
    std::vector<std::string> present;
    // The list order is kept and files that are not found are left out, so the scripts run in the
    // order of UpdateScripts.
    for (const char* script : UpdateScripts)
        if (auto path = base::paths::FindPathNoCase(programFolder, script))
            present.push_back(*path);
    if (present.empty()) return;

    std::vector<std::pair<std::string, std::string>> sets;  // dbname, ljxt
    try {
        PointDatabase(connection_, "TavoSys");
        sqlserver::BatchResult result = connection_.ExecuteBatch("select dbname, ljxt from TavoGL");
        for (const sqlserver::ResultSet* set : result.ResultSets())
                for (const auto& row : set->rows)
                    sets.emplace_back(std::string(base::TrimBlanks(std::get<std::string>(row[0]))),
                                      std::get<std::string>(row[1]));
    } catch (const base::EDatabaseError& e) {
        connection_.Close();
        ShowError(e.what());
        return;
    }

    base::TIniFile ini(iniFile);
    bool asked = false, ran = false;
    try {
        for (const std::string& path : present) {
            std::string name = std::filesystem::path(path).filename().string();
            long long stamp = FileStamp(path);
            for (const auto& [database, modules] : sets) {
                if (modules.find("GL") == std::string::npos) continue;
                std::string key = name + "@" + database;
                std::string recorded(base::TrimBlanks(ini.ReadString("status", key, "")));
                // A pair is up to date when its recorded stamp is not older than the file: with
                // 1000 recorded, a file stamped 1000 is skipped and one stamped 1001 runs.
                if (!recorded.empty() && std::stoll(recorded) >= stamp) continue;
                // The question comes once, at the first outdated pair, and covers the rest. A
                // refusal records nothing, so it comes again at the next run.
                if (!asked) {
                    asked = true;
                    if (!AskYesNo(
                            "程序发现一些账套需要进行脚本更新，你确定由程序对所有需要更新的账套"
                            "进行自动更新吗？\r\r    自动更新不会影响账套现有数据！",
                            vcl::mtInformation)) {
                        connection_.Close();
                        return;
                    }
                    // The maximum counts all pairs, for example 3 sets and 2 scripts make 6.
                    // Skipped pairs do not step, so the bar may end short of it.
                    progress_.reset(new TFormAutoUpdate(
                        nullptr, static_cast<int>(sets.size() * present.size())));
                    progress_->Show();
                }
                progress_->ShowRun(name, database);
                ran = true;
                if (RunScript(database, path))
                    ini.WriteString("status", key, std::to_string(stamp));
                progress_->StepRun();
            }
        }
    } catch (const std::exception& e) {
        // An exception that gets here ends the whole pass. Stamps written for earlier pairs stay,
        // so those are not repeated.
        ShowError(e.what());
    }
    connection_.Close();
    if (ran) ShowInformation("自动更新完毕！           ");
    progress_.reset();
}

}  // namespace setkeeper
