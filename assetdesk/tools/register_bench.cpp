// The card register over loopback: 10,000 cards of one department loaded and shown on the
// unaudited tab (goal: under 0.5 s), then 1,000 of them audited in one batch through the
// audit dialog (goal: under 5 s). Prints the times; it is a record, not a test.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "assetdesk/register/formkpdjbnew.h"
#include "assetdesk/register/formkpsh.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/assetdeskapp.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "assetdesk/tools/benchsupport.h"
#include "common/controls/thdbgrid.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"

int main() {
    using namespace assetdesk;
    vcl::Application->Initialize();
    testsupport::TempFolder folder;
    assetdesk::testing::AssetDeskServer server;
    // 10,000 unaudited cards of department 01 entered this month, 1,000 of them new assets.
    server.Sql(
        "delete PUBBMXX\ndelete FA_Kp\n"
        "insert into PUBBMXX (gsdm, bmdm, bmmc, syzt) values (' ', '01', '行政部', '0')");
    std::string batch;
    for (int n = 1; n <= 10000; ++n) {
        const std::string k = std::to_string(n);
        batch +=
            "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, ksrq, "
            "bzpz, ysh, yzx, bmdm, bmmc, yz) values (' ', " +
            k + ", 'B" + k + "', '01', '房屋', '资产" + k + "', 2, '录入员', '20010305', '" +
            (n <= 1000 ? "20010301" : "19990101") + "', '0', '0', '0', '01', '行政部', 1000)\n";
        if (n % 500 == 0) {
            server.Sql(batch);
            batch.clear();
        }
    }
    testsupport::ScriptedDialogs dialogs;
    auto app = bench::StartAsAdmin(dialogs, false);
    if (!app) return 1;
    app->MainForm()->Show();
    for (int right : {43, 44, 45, 46}) Session().FunctionRights.at(right) = true;
    Session().FblAuditOwn = true;

    auto* form = new TForm_KPDJB_new(app->MainForm());
    form->Show();
    form->ComboBoxBM->SetItemIndex(1);
    form->TabSetSH->SimulateSelectTab(1);
    const auto opened = std::chrono::steady_clock::now();
    form->SpeedItemReF->Click();
    std::printf(
        "10,000 cards of one department on the unaudited tab: %.1f ms (goal: under 500 ms)\n",
        bench::MillisecondsSince(opened));
    std::printf("  %s\n", form->LabelKPNum->Caption().c_str());

    // The first 1,000 rows selected, audited in one run of the dialog.
    data::TClientDataSet& list = form->ClientDataSet_KPdata;
    int selected = 0;
    for (list.First(); !list.Eof() && selected < 1000; list.Next(), ++selected)
        form->THDBGrid_KPDJByes->SelectedRows().SetCurrentRowSelected(true);
    double audit = 0;
    dialogs.OnModal("FormKPSH", [&](vcl::TCustomForm& dialog) {
        auto& sh = dynamic_cast<TFormKPSH&>(dialog);
        const auto start = std::chrono::steady_clock::now();
        sh.ButtonOK->Click();
        audit = bench::MillisecondsSince(start);
        std::printf("  %d result lines\n", sh.Memo->Lines().Count());
    });
    form->Speed_check->Click();
    std::printf("1,000 cards audited in one batch: %.1f ms (goal: under 5000 ms)\n", audit);
    std::printf("  audited now: %s\n",
                server.Scalar("select count(*) from FA_KP where ysh='1'").c_str());
    form->Close();
    return 0;
}
