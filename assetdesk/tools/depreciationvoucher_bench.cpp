// Compiling the month's depreciation voucher of 100,000 cards in 200 departments over
// loopback: the cards, their depreciation and the departments' accounts are written first,
// then the compilation is timed. Prints the time; it is a record, not a test.

#include <chrono>
#include <cstdio>
#include <string>

#include "assetdesk/session/session.h"
#include "assetdesk/shell/assetdeskapp.h"
#include "assetdesk/vouchers/assetvouchers.h"
#include "assetdeskfixture.h"
#include "assetdesk/tools/benchsupport.h"
#include "platform/vcl/forms.h"

// The rows go straight into the tables through the fixture server's SQL, one batch for the
// departments and twenty for the cards, before the application is started on them. The compilation
// then runs in the session opened by StartAsAdmin, and the clock is read just before and just
// after MakeAssetVoucher. Its bool result sets both the printed word and the exit code, so a slow
// run that succeeds still ends with 0.
int main() {
    vcl::Application->Initialize();
    testsupport::TempFolder folder;
    assetdesk::testing::AssetDeskServer server;
    constexpr int Cards = 100000, Departments = 200;
    std::string batch =
        "delete from FA_KP delete from FA_ZJFP delete from FA_BMZJ delete from PUBBMXX "
        "where gsdm=' '\n"
        "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('55001', ' ', '管理费用')\n";
    for (int d = 0; d < Departments; ++d) {
        const std::string code = std::to_string(1000 + d);
        batch += "insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('" + code + "', ' ', '部门" +
                 code + "', '1')\ninsert into FA_BMZJ (gsdm, bmdm, kmdm) values (' ', '" + code +
                 "', '55001')\n";
    }
    server.Sql(batch);
    // Batches of 5,000 cards keep the SQL text of one call bounded. Cards has to be a multiple of
    // 5,000, since the inner loop runs to first + 5000 without looking at Cards.
    for (int first = 0; first < Cards; first += 5000) {
        batch.clear();
        for (int c = first; c < first + 5000; ++c) {
            const std::string gddm = "C" + std::to_string(c);
            // The remainder deals the cards out evenly: 100,000 over 200 gives 500 cards a
            // department, with 12.5 each, so 6,250 a department. Card C200 goes to department 1000
            // again.
            const std::string bmdm = std::to_string(1000 + c % Departments);
            batch += "insert into FA_KP (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, "
                     "bzpz, ysh, bmdm, zjfs) values (' ', " + std::to_string(c + 1) + ", '" +
                     gddm + "', '01', '房屋', '资产', 1, '', '20010101', '0', '1', '" + bmdm +
                     "', '1001')\ninsert into FA_ZJFP (gsdm, gddm, kjnd, zj03) values (' ', '" +
                     gddm + "', '2001', 12.5)\n";
        }
        server.Sql(batch);
    }
    testsupport::ScriptedDialogs dialogs;
    auto app = assetdesk::bench::StartAsAdmin(dialogs, true);
    if (!app) return 1;
    const auto start = std::chrono::steady_clock::now();
    const bool made = assetdesk::MakeAssetVoucher("BMZJ", "20010315", "", " ", "");
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    std::printf("%s: %.1f ms for %d cards in %d departments (goal: under 5000 ms); %s lines\n",
                made ? "compiled" : "NOT compiled", spent.count(), Cards, Departments,
                server.Scalar("select count(*) from GL_PZNR").c_str());
    return made ? 0 : 1;
}
