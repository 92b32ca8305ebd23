#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/childprocess.h"
#include "testsupport/newuser.h"
#include "testsupport/tempfolder.h"

namespace testsupport {

// The programs of a build, run as child processes by a user who has never run the suite: a
// fresh home folder, no TAVO_* variable, the offscreen display, and each program's windows
// answered by a script of the user's steps (TAVO_UI_SCRIPT, platform/vcl/uiscript.h). Each run
// keeps its standard output and error in a folder of its own.
class NewUserPrograms {
public:
    // `buildFolder` holds the programs (the build's top folder).
    explicit NewUserPrograms(const std::string& buildFolder);

    std::string Isql() const { return build_ + "/platform/sqlserver/tools/isql"; }
    std::string Setkeeper() const { return build_ + "/setkeeper/setkeeper"; }
    std::string Server() const { return build_ + "/acctserver/acctserver"; }
    std::string AssetDesk() const { return build_ + "/assetdesk/assetdesk"; }
    std::string PayDesk() const { return build_ + "/paydesk/paydesk"; }

    const std::string& Folder() const { return folder_.Path(); }
    const std::string& Home() const { return home_; }
    // The database server's data folder where isql --init puts it for this user.
    std::string DataFolder() const { return home_ + "/.local/share/tavo/sqlserver"; }
    // A port no other test of the machine listens on, and "127.0.0.1:port".
    const std::string& Port() const { return port_; }
    std::string Place() const { return "127.0.0.1:" + port_; }

    // Sets a variable for the children to come.
    void Set(const std::string& name, const std::string& value) { user_.Set(name, value); }
    // The script the next program started is given.
    void Script(const std::string& steps);
    // Runs a program with the script's steps to its end.
    ProgramOutcome Run(const std::string& program, const std::string& steps,
                       std::vector<std::string> args = {});
    // Starts a program with the script's steps; it ends with the object.
    std::unique_ptr<ChildProcess> Start(const std::string& program, const std::string& steps,
                                        std::vector<std::string> args = {});
    // The application server's settings before its first start: the port, and a lock after
    // `lockFailures` failed logins when given.
    void ChooseServerPort(int lockFailures = 0);
    // A batch run by isql as `login` in `database`: its output, each row a line of values
    // separated by tabs, as isql prints them.
    ProgramOutcome Sql(const std::string& login, const std::string& password,
                       const std::string& database, const std::string& batch);

private:
    std::string RunFolder();

    std::string build_;
    TempFolder folder_;
    std::string home_;
    NewUserEnvironment user_;
    std::string port_;
    int runs_ = 0;
};

// The steps at setkeeper's main window (after its login) that make an account set with the
// general ledger's preset accounts through the new-set wizard, the set's administrator's
// password `adminPassword`, then fixed assets and payroll on it with their wizards' defaults;
// the fixed assets start on `fixedAssetStart` (yyyymmdd) when one is given, else today. A
// summary set (the group's kind) gets fixed assets alone.
std::string NewSetSteps(const std::string& setName, const std::string& adminPassword,
                        const std::string& number = "0001",
                        const std::string& fixedAssetStart = {}, bool summary = false);

// The wizard of one of the other clients' modules, opened from setkeeper's new-set menu on the
// chosen set: its menu item and form, whether it has a second page, the steps on its first page,
// and the message it ends with.
struct ModuleWizard {
    const char* menu;
    const char* form;
    bool twoPages;
    const char* firstPage;
    const char* done;
};
inline constexpr ModuleWizard ModuleWizards[] = {
    {"NNewZJ", "FormZJ_JZt", false, "  select DateTimePickerStart 20260101\n",
     "资金账套建立完成。"},
    {"NNewCN", "FormCM_JZt", true, "  set SpinEditYear 2026\n  set SpinEditPeriod 3\n",
     "出纳账套建立完成。"},
    {"N4", "FormXJPJZT", true, "  set SpinEditYear 2026\n", "票据账套建立完成。"},
    {"NNewBG", "FormBG_JZT", false, "  set SpinEditDecimals 3\n", "预算账套建立完成。"},
    {"N3", "FormZB_JZT", true, "  click RadioButtonCentral\n", "财政指标与拨款账套建立完成。"},
    {"NNewBZ", "FormBZ_JZT", false, "", "报账管理系统账套建立完成。"},
    {"NNewIAC", "FormIAC_JZt", true, "  set EditCurrencyUnit 圆\n", "Quillet账套建立完成。"},
    {"NHSZX", "FormHSZX", false, "", "集中式财务管理专用账套建立完毕！"},
    {"MnuPrVexo", "FormPR_JZt", false, "", "外部凭证接口账套建立完成。"},
};
// The steps at setkeeper's main window that walk a module's wizard to its end; each page is
// grabbed to `shot`.png (the second to `shot`-2.png) when a name is given.
std::string ModuleWizardSteps(const ModuleWizard& wizard, const std::string& shot = {});

}  // namespace testsupport
