#include <cstdio>
#include <string>

#include "assetdesk/shell/assetdeskapp.h"
#include "platform/base/exceptions.h"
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
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
    }
    try {
        vcl::Application->Initialize();
        assetdesk::TAssetDeskApp app;
        if (!app.Start()) return 1;
        vcl::Application->Run();
    } catch (const base::EInvalidOperation& e) {
        // A window nobody can answer, as on the offscreen display without steps to run.
        std::fprintf(stderr,
                     "assetdesk: %s; start it on a display, or give its steps in TAVO_UI_SCRIPT\n",
                     e.Message().c_str());
        return 1;
    }
    return 0;
}
