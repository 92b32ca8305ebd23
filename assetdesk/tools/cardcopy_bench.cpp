// Batch copy over loopback: 1,000 copies of one card made and stored in one save (goal: under
// 3 s). Prints the time; it is a record, not a test.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "assetdesk/cards/cardcopies.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/assetdeskapp.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "assetdesk/tools/benchsupport.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

int main() {
    using namespace assetdesk;
    vcl::Application->Initialize();
    testsupport::TempFolder folder;
    assetdesk::testing::AssetDeskServer server;
    server.Sql(
        "delete PUBBMXX\ndelete FA_Kp\n"
        "insert into PUBBMXX (gsdm, bmdm, bmmc, syzt) values (' ', '01', '行政部', '0')\n"
        "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, ksrq, bzpz, "
        "ysh, yzx, bmdm, bmmc, sybm, zkmc, zjfs, yz, ljzj, jcz, jczl, yjnx, yynx, yyyf) values "
        "(' ', 1, 'SRC', '01', '房屋', '源卡片', 2, '录入员', '20010305', '19990101', '0', '1', "
        "'0', '01', '行政部', '行政部', '在用', '直接购入', 1000, 100, 50, 0.05, 10, 20, 10)");
    // Declared before the program so that it is destroyed after it and can answer messages until
    // the end.
    testsupport::ScriptedDialogs dialogs;
    auto app = bench::StartAsAdmin(dialogs, false);
    if (!app) return 1;
    Session().GszAssetCodeKind = "LB";
    Session().GszAssetCodeLength = "4";
    TSessionCards cards;
    TCardCopies copies(cards.Context());
    TCopySet set;
    // The clock starts after the login and the setup of the books, so only the work on the copies
    // is timed.
    const auto start = std::chrono::steady_clock::now();
    if (!copies.MakeCopies("SRC", 1000, {"gddm"}, set)) {
        std::printf("the copies could not be made\n");
        return 1;
    }
    std::string reason;
    const int bad = copies.CheckCopies(set, reason);
    // Taken from the same start, so this figure holds the making of the copies as well as their
    // check. The rest of the total is the storing.
    const double checked = bench::MillisecondsSince(start);
    // Nothing is stored unless the check returns 0; otherwise InsertCopies is not called and the
    // reason is printed in place of the word stored.
    const bool stored = bad == 0 && copies.InsertCopies(set);
    std::printf(
        "1,000 copies made, checked and stored over the server: %.1f ms (goal: under "
        "3000 ms); checks %.1f ms, %s\n",
        bench::MillisecondsSince(start), checked, stored ? "stored" : reason.c_str());
    // The table held only SRC at the start, so a full run shows 1001.
    std::printf("  cards now: %s\n", server.Scalar("select count(*) from FA_KP").c_str());
    // The exit code tells whether the copies were stored; a time over the goal does not change it.
    return stored ? 0 : 1;
}
