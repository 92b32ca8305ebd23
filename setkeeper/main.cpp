/*
 * Starts the program: it sets the data folder, initializes the application, shows the login window
 * and, if the login succeeded, creates the main window and runs the message loop. The login form
 * reports its outcome through the shared LoginValues, not through its modal result.
 */
#include <filesystem>
#include <string>

#include "platform/bde/session.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"
#include "setkeeper/formlogin.h"
#include "setkeeper/formmain.h"
#include "setkeeper/loginvalues.h"

namespace {

constexpr const char* Usage =
    "usage: setkeeper [--help]\n"
    "\n"
    "The administration of the suite: it logs in to the database server (登录数据库服务器)\n"
    "and keeps its account sets, their modules, their schema and their backups. It takes no\n"
    "options; the database server's data folder is named by TAVO_SQL_DATA, else it is\n"
    "~/.local/share/tavo/sqlserver (made with isql --init), the places of the other settings\n"
    "and files are moved with the TAVO_* variables (README), and TAVO_UI_SCRIPT names a file of\n"
    "steps it runs at its windows.\n"
    "\n"
    "  --help   print this text\n";

int Run() {
    bde::TSession::UseDefaultLocalDataFolder();
    vcl::Application->Initialize();
    // The preset files and update scripts stand beside the program, wherever it was started from.
    const std::string folder =
        std::filesystem::path(vcl::Application->ExeName()).parent_path().string() + "/";
    {
        // The inner scope frees the login form before the main form is created; what it learned
        // survives in LoginValues.
        std::unique_ptr<setkeeper::TFormLogin, vcl::FreeDeleter> login(
            new setkeeper::TFormLogin(nullptr));
        login->ShowModal();
    }
    // Leaving without a login ends the program normally, with code 0 and no main window.
    if (!setkeeper::LoginValues().succeeded) return 0;
    setkeeper::TFormMain* main = nullptr;
    vcl::Application->CreateForm(main);
    // Assigned after CreateForm, so the main form's constructor cannot rely on it. The folder ends
    // in "/", ready for a file name to be appended.
    main->ProgramFolder = folder;
    vcl::Application->Run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return vcl::RunDesktopProgram(argc, argv, "setkeeper", Usage, Run);
}
