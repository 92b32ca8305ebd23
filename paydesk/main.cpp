/*
 * Starts the payroll client as a desktop program: the command line and usage text go to the common
 * runner, which is given the work to do as a function whose result is 0 or 1.
 */
#include <string>
#include <vector>

#include "paydesk/shell/paydeskapp.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"

namespace {

constexpr const char* Usage =
    "usage: paydesk [-Inumber] [-Nname] [-Uoperator] [-Dyyyymmdd] [--help]\n"
    "\n"
    "The payroll client: it opens its login window (用户注册), finds the application server\n"
    "at the location the suite's settings hold and opens the chosen account set. With -I,\n"
    "-N or -U it logs in unattended, reading the operator's password from standard input.\n"
    "\n"
    "  -Inumber     the account set's number\n"
    "  -Nname       the account set's name\n"
    "  -Uoperator   the operator\n"
    "  -Dyyyymmdd   the business date\n"
    "  -P           refused: a password on the command line is readable by every user\n"
    "  -S, -E       taken and ignored\n"
    "  --help       print this text\n"
    "\n"
    "The places of its settings and files are moved with the TAVO_* variables (README), and\n"
    "TAVO_UI_SCRIPT names a file of steps it runs at its windows.\n";

}  // namespace

int main(int argc, char** argv) {
    return vcl::RunDesktopProgram(argc, argv, "paydesk", Usage, [argc, argv] {
        vcl::Application->Initialize();
        // The application object lives on this function's stack, so it stays alive until Run()
        // returns.
        paydesk::TPayDeskApp app;
        // The program's own name is left out of the arguments. If Start refuses, the event loop is
        // never entered and the result is 1.
        if (!app.Start(std::vector<std::string>(argv + 1, argv + argc))) return 1;
        vcl::Application->Run();
        return 0;
    });
}
