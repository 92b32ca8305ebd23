// Start-up of the payroll client to its logged-in main window over loopback: the main window,
// data modules and desk created, the login dialog connecting and listing the sets, the
// operator checked by the server, the category and session loaded and the menus set. Prints
// the time of each run and the best; it is a record, not a test.

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "paydesk/session/paysession.h"
#include "paydesk/shell/formlogin.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/shell/paydeskapp.h"
#include "paydeskfixture.h"
#include "platform/vcl/forms.h"

int main() {
    vcl::Application->Initialize();
    testsupport::TempFolder folder;
    paydesk::testing::PayDeskServer server;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerWith([](const vcl::TDialogMessage&) { return vcl::mrOk; });
    constexpr int Runs = 5;
    double best = 1e9;
    for (int run = 0; run < Runs; ++run) {
        paydesk::ResetSession();
        dialogs.OnModal("FormLogin", [](vcl::TCustomForm& form) {
            paydesk::testing::TypeLogin(dynamic_cast<paydesk::TFormLogin&>(form),
                                        paydesk::testing::Admin, "20010320");
        });
        const auto start = std::chrono::steady_clock::now();
        auto app = std::make_unique<paydesk::TPayDeskApp>();
        const bool started = app->Start();
        if (started) app->MainForm()->Show();
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        if (!started) {
            std::printf("run %d: the login failed\n", run + 1);
            return 1;
        }
        best = std::min(best, spent.count());
        std::printf("run %d: %.1f ms to the logged-in main window\n", run + 1, spent.count());
    }
    std::printf("best of %d: %.1f ms (goal: under 500 ms)\n", Runs, best);
    return 0;
}
