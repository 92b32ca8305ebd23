// Start-up of the client to its logged-in main window over the encrypted link, as a user
// starts it: the main window and data modules created, the login dialog connecting over TLS
// with the server's certificate and listing the account sets, the operator checked by the
// server, the session filled and the menus set. Beside it the machine's floor of the link: the
// connection's own opening (TCP, the TLS handshake, the module's open) to the same server.
// Prints each run, then medians with the lowest and highest; it is a record, not a test.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "acctserver/faquery.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/assetdeskapp.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "platform/multitier/socketconnection.h"
#include "platform/vcl/forms.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Print(const char* what, std::vector<double> times, const char* goal = "") {
    std::sort(times.begin(), times.end());
    std::printf("  %-36s %8.1f ms  (%.1f to %.1f)%s\n", what, times[times.size() / 2],
                times.front(), times.back(), goal);
}

}  // namespace

int main() {
    vcl::Application->Initialize();
    testsupport::TempFolder folder;
    assetdesk::testing::AssetDeskServer server(assetdesk::testing::ServerLink::Certificate);
    testsupport::ScriptedDialogs dialogs;
    // The first connection asks whether the server's certificate is to be trusted: yes.
    dialogs.AnswerWith([](const vcl::TDialogMessage& message) {
        return message.Kind == vcl::mtConfirmation ? vcl::mrYes : vcl::mrOk;
    });
    constexpr int Runs = 9;
    std::vector<double> startUps, links;
    for (int run = 0; run < Runs; ++run) {
        assetdesk::ResetSession();
        assetdesk::testing::ScriptLogin(dialogs, assetdesk::testing::Admin);
        auto start = Clock::now();
        auto app = std::make_unique<assetdesk::TAssetDeskApp>();
        const bool started = app->Start();
        if (started) app->MainForm()->Show();
        const double spent = MillisecondsSince(start);
        if (!started) {
            std::printf("run %d: the login failed\n", run + 1);
            return 1;
        }
        startUps.push_back(spent);
        app.reset();

        multitier::TSocketConnection link;
        link.SetAddress("127.0.0.1");
        link.SetPort(server.Port());
        link.SetServerName(acctserver::FAQueryProgId);
        link.SetTls(multitier::TTlsContext::Client());
        link.OnConfirmCertificate = [](const std::string&, const std::string&) { return true; };
        start = Clock::now();
        link.Open();
        links.push_back(MillisecondsSince(start));
        link.Close();
        std::printf("run %d: %.1f ms to the logged-in main window; the link opens in %.1f ms\n",
                    run + 1, spent, links.back());
    }
    std::printf("start-up over TLS, %d runs (median, lowest to highest)\n", Runs);
    Print("to the logged-in main window", startUps, " (goal: under 1000 ms)");
    Print("floor: the link's own opening", links);
    return 0;
}
