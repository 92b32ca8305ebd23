/*
 * Runs the built programs under a home folder of their own and composes the step scripts that
 * drive their windows. Run and Start take the same path: Script writes the steps and names their
 * file in the environment, RunFolder makes a numbered folder for the output, and a ChildProcess is
 * spawned that inherits both the environment and the script's name. NewSetSteps and
 * ModuleWizardSteps start nothing; they return text to be passed as steps.
 */
#include "testsupport/programs/newuserprograms.h"

#include <filesystem>
#include <fstream>

#include "acctserver/serversettings.h"
#include "platform/multitier/socket.h"

namespace testsupport {

namespace {

// Returns the path it creates, so that the constructor's initializer list can both make the folder
// and fill home_.
std::string MakeHome(const std::string& folder) {
    std::filesystem::create_directories(folder + "/home");
    return folder + "/home";
}

}  // namespace

// The members are built in the order of their declaration: home_ lies in folder_, and user_ needs
// home_. They end the other way round, so user_ puts its variables back before folder_ restores
// its own and removes the files.
NewUserPrograms::NewUserPrograms(const std::string& buildFolder)
    : build_(buildFolder), home_(MakeHome(folder_.Path())), user_(home_) {
    // Port 0 lets the system pick a free port. The listening socket is a temporary of this
    // statement; only the port's number is kept, as text.
    port_ = std::to_string(multitier::TSocket::Listen("127.0.0.1", 0).LocalPort());
}

std::string NewUserPrograms::RunFolder() {
    const std::string folder = folder_.Path() + "/run-" + std::to_string(++runs_);
    std::filesystem::create_directories(folder);
    return folder;
}

void NewUserPrograms::Script(const std::string& steps) {
    // RunFolder raises runs_ next, so runs_ + 1 pairs the files: steps-3.txt goes with run-3.
    // Script must therefore come before RunFolder, and a second call before the run overwrites the
    // first script.
    const std::string file = folder_.Path() + "/steps-" + std::to_string(runs_ + 1) + ".txt";
    // The stream is a temporary, closed at the end of the statement, so the steps are on disk
    // before a child is started.
    std::ofstream(file) << steps;
    user_.Set("TAVO_UI_SCRIPT", file);
}

ProgramOutcome NewUserPrograms::Run(const std::string& program, const std::string& steps,
                                    std::vector<std::string> args) {
    // The program's path becomes args[0], which ChildProcess takes as the file to start.
    args.insert(args.begin(), program);
    Script(steps);
    return RunProgram(args, RunFolder());
}

std::unique_ptr<ChildProcess> NewUserPrograms::Start(const std::string& program,
                                                     const std::string& steps,
                                                     std::vector<std::string> args) {
    args.insert(args.begin(), program);
    Script(steps);
    return std::make_unique<ChildProcess>(args, RunFolder());
}

void NewUserPrograms::ChooseServerPort(int lockFailures) {
    // The settings are written by the test process and not by a child, so the registry variable is
    // set just for the life of this object; afterwards the children's environment is as before.
    NewUserEnvironment writing(home_);
    writing.Set("TAVO_REGISTRY_FILE", home_ + "/.config/tavo/registry.ini");
    acctserver::WriteServerSetting(acctserver::SettingPort, port_);
    if (lockFailures > 0)
        acctserver::WriteServerSetting(acctserver::SettingLoginLockFailures,
                                       std::to_string(lockFailures));
}

// No script is written here, yet RunFolder uses up a number: after a first run by Sql, the next
// script is steps-2.txt.
ProgramOutcome NewUserPrograms::Sql(const std::string& login, const std::string& password,
                                    const std::string& database, const std::string& batch) {
    return RunProgram({Isql(), "-S", DataFolder(), "-U", login, "-P", password, "-d", database,
                       "-Q", batch},
                      RunFolder());
}

// The number is also entered as the unit code, and picks the new set's row in ListViewZtxx later
// on. An empty fixedAssetStart drops the date line, leaving the wizard's own date.
std::string NewSetSteps(const std::string& setName, const std::string& adminPassword,
                        const std::string& number, const std::string& fixedAssetStart,
                        bool summary) {
    return "idle\n"
           "  click NNewZW\n"
           "form FormJZT\n" +
           std::string(summary ? "  select RadioGroupKind 汇总账套(集团/汇总版)\n" : "") +
           "  click BitBtnNext\n"
           "  set EditNumber " + number + "\n"
           "  set EditName " + setName + "\n"
           "  set EditUnitCode " + number + "\n"
           "  set EditUnitName 新用户工厂\n"
           "  set EditSupervisor 张会计\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n"
           "  set EditAdminPassword " + adminPassword + "\n"
           "  click BitBtnFinish\n"
           "idle\n"
           "  select PageControl 账套管理\n"
           "  select ListViewZtxx *" + number + "\n"
           "  click BitBtnSelect\n"
           "idle\n"
           "  click NNewGDZC\n"
           "form FormFA_JZt\n"
           "  click BitBtnNext\n" +
           (fixedAssetStart.empty() ? "" : "  select DateTimePickerStart " + fixedAssetStart + "\n") +
           "  click BitBtnFinish\n" +
           (summary ? ""
                    : "idle\n"
                      "  click NNewGZ\n"
                      "form FormGZ_JZt\n"
                      "  click BitBtnNext\n"
                      "  click BitBtnFinish\n");
}

// The first grab follows the first page's own steps, so it comes after they are entered. firstPage
// must bring its line breaks with it, since nothing is put between it and the next step.
std::string ModuleWizardSteps(const ModuleWizard& wizard, const std::string& shot) {
    const auto grab = [&](const std::string& suffix) {
        return shot.empty() ? std::string() : "  grab " + shot + suffix + ".png\n";
    };
    std::string steps = std::string("idle\n  click ") + wizard.menu + "\nform " + wizard.form +
                        "\n" + wizard.firstPage + grab("");
    if (wizard.twoPages) steps += "  click BitBtnNext\n" + grab("-2");
    return steps + "  click BitBtnFinish\n";
}

}  // namespace testsupport
