/*
 * Hands the command line, the usage text and a start-up body to the desktop runner, whose result
 * becomes the exit code.
 */
#include "assetdesk/shell/assetdeskapp.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"

namespace {

constexpr const char* Usage =
    "usage: assetdesk [--help]\n"
    "\n"
    "The fixed-asset client: it opens its login window (用户注册), finds the application\n"
    "server at the location the suite's settings hold and opens the chosen account set.\n"
    "It takes no options; the places of its settings and files are moved with the TAVO_*\n"
    "variables (README), and TAVO_UI_SCRIPT names a file of steps it runs at its windows.\n"
    "\n"
    "  --help   print this text\n";

}  // namespace

int main(int argc, char** argv) {
    return vcl::RunDesktopProgram(argc, argv, "assetdesk", Usage, [] {
        vcl::Application->Initialize();
        // Lives in the body's scope, so it lasts until the message loop has ended.
        assetdesk::TAssetDeskApp app;
        // A failed start skips the loop.
        if (!app.Start()) return 1;
        vcl::Application->Run();
        return 0;
    });
}
