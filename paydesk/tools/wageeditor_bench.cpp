// The wage data editor opened over loopback on a pay run of 10,000 employees: the window made
// with its item columns, the run's rows read over the editor's provider and shown in the grid.
// Prints the time of each opening and the best; it is a record, not a test.

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "paydesk/session/openers.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/formlogin.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/shell/paydeskapp.h"
#include "paydesk/wageforms/formgzbj.h"
#include "paydeskfixture.h"
#include "platform/vcl/forms.h"

// Times how long the wage data editor takes to open on a large pay run, repeated five times in one
// session. The rows go straight into the server by SQL in batches of 500; as 10,000 is a multiple
// of 500, the last batch leaves nothing unsent. The scripted answers must stand before Start,
// which brings up the login. Each timing covers the opener, the search for the window by caption
// and the messages still queued, so painting that was posted counts too. The row count is checked
// after the clock stops, and a missing window or a wrong count ends the program with 1. Closing
// the editor and running its messages stays outside the timing and must come before the next
// opening, so that the next search by caption does not meet the old window. The best time starts
// at 1e9 ms so that the first run replaces it.
int main() {
    constexpr int Employees = 10000;
    vcl::Application->Initialize();
    testsupport::TempFolder folder;
    paydesk::testing::PayDeskServer server;
    std::string sql;
    for (int i = 1; i <= Employees; ++i) {
        const std::string zydm = std::to_string(100000 + i);
        sql += "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
               "ffDate, ffcs, jbgz, jj) VALUES (' ', '2001', '01', '普通工资类别', '01', '一部', "
               "'1', '干部', '" + zydm + "', '职员', '20010301', 2, " + std::to_string(1000 + i % 900) +
               ", " + std::to_string(100 + i % 300) + ")\n";
        if (i % 500 == 0) {
            server.Sql(sql);
            sql.clear();
        }
    }
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerWith([](const vcl::TDialogMessage&) { return vcl::mrOk; });
    dialogs.OnModal("FormLogin", [](vcl::TCustomForm& form) {
        paydesk::testing::TypeLogin(dynamic_cast<paydesk::TFormLogin&>(form),
                                    paydesk::testing::Admin, "20010320");
    });
    auto app = std::make_unique<paydesk::TPayDeskApp>();
    if (!app->Start()) {
        std::printf("the login failed\n");
        return 1;
    }
    app->MainForm()->Show();
    constexpr int Runs = 5;
    double best = 1e9;
    for (int run = 0; run < Runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        paydesk::RunOpener("OpenWageDataEditor", "工资数据编辑");
        auto* form = dynamic_cast<paydesk::TFormGZBJ*>(
            app->MainForm()->FindMDIChild("职员工资编辑表"));
        vcl::Application->ProcessMessages();
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        if (!form || form->ClientDataSetGZBJ.RecordCount() != Employees) {
            std::printf("run %d: the editor did not open on the run\n", run + 1);
            return 1;
        }
        best = std::min(best, spent.count());
        std::printf("run %d: %.1f ms to the editor on %d rows\n", run + 1, spent.count(),
                    form->ClientDataSetGZBJ.RecordCount());
        form->Close();
        vcl::Application->ProcessMessages();
    }
    std::printf("best of %d: %.1f ms (goal: under 500 ms)\n", Runs, best);
    return 0;
}
