// Start-up of the client to its logged-in main window over loopback: the main window and data
// modules created, the login dialog connecting and listing the account sets, the operator
// checked by the server, the session filled and the menus set. Prints the time of each run and
// the best; it is a record, not a test.

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "assetdesk/shell/assetdeskapp.h"
#include "assetdesk/shell/formlogin.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"
#include "platform/base/datetime.h"
#include "platform/vcl/forms.h"

int main() {
    vcl::Application->Initialize();
    testsupport::TempFolder folder;
    assetdesk::testing::AssetDeskServer server;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerWith([](const vcl::TDialogMessage&) { return vcl::mrOk; });
    constexpr int Runs = 5;
    double best = 1e9;
    for (int run = 0; run < Runs; ++run) {
        assetdesk::ResetSession();
        dialogs.OnModal("FormLogin", [](vcl::TCustomForm& form) {
            auto& login = dynamic_cast<assetdesk::TFormLogin&>(form);
            login.ComboBoxCZY->SetText(assetdesk::testing::Admin.Name);
            login.MaskEditPassword->SetText(assetdesk::testing::Admin.Password);
            login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010320"));
            login.BitBtnOKClick();
        });
        const auto start = std::chrono::steady_clock::now();
        auto app = std::make_unique<assetdesk::TAssetDeskApp>();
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
    std::printf("best of %d: %.1f ms (goal: under 1000 ms)\n", Runs, best);
    return 0;
}
