#pragma once

// What the client's benches share: the clock and the start of the program as the administrator.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "assetdesk/shell/assetdeskapp.h"
#include "assetdeskfixture.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace assetdesk::bench {

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The program started on the bench's server with the administrator logged in, every message
// box answered OK (and printed with `printMessages`) but the server certificate's trust
// question, answered yes; nullptr, with "the login failed"
// printed, when the login did not get through. `dialogs` answers for the program's life.
inline std::unique_ptr<TAssetDeskApp> StartAsAdmin(testsupport::ScriptedDialogs& dialogs,
                                                   bool printMessages) {
    dialogs.AnswerWith([printMessages](const vcl::TDialogMessage& m) {
        // The first connection to a server on the certificate link asks whether to trust its
        // fingerprint: yes, as the user of a server of their own answers.
        const bool trust = m.Kind == vcl::mtConfirmation && m.Text.find("指纹") != std::string::npos;
        if (printMessages && !trust) std::printf("message: %s\n", m.Text.c_str());
        return trust ? vcl::mrYes : vcl::mrOk;
    });
    testing::ScriptLogin(dialogs, testing::Admin);
    auto app = std::make_unique<TAssetDeskApp>();
    if (!app->Start()) {
        std::printf("the login failed\n");
        return nullptr;
    }
    return app;
}

// The reports' benches' books: 100,000 audited cards (or `cards`) of January 2001 in 200 departments
// (1000 to 1199) and 4 categories (01 to 04), each with its addition record and the
// depreciation of February and March, a tenth with a value change in February.
inline void FillBenchCards(testing::AssetDeskServer& server, int cards = 100000) {
    constexpr int Departments = 200;
    std::string batch =
        "delete from FA_KP delete from FA_ZJFP delete from FA_BDD delete from PUBBMXX "
        "where gsdm=' '\ndelete FA_Gdlb\ndelete FA_Syzk\n"
        "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '11', '在用', '1')\n";
    for (int d = 0; d < Departments; ++d) {
        const std::string code = std::to_string(1000 + d);
        batch += "insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('" + code + "', ' ', '部门" +
                 code + "', '1')\n";
    }
    for (int l = 1; l <= 4; ++l)
        batch += "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, jtss) values (' ', '0" +
                 std::to_string(l) + "', '类别', 2, '1')\n";
    server.Sql(batch);
    for (int first = 0; first < cards; first += 5000) {
        batch.clear();
        for (int c = first; c < std::min(first + 5000, cards); ++c) {
            const std::string gddm = "C" + std::to_string(c);
            const std::string bmdm = std::to_string(1000 + c % Departments);
            const std::string lbdm = "0" + std::to_string(1 + c % 4);
            batch += "insert into FA_KP (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, "
                     "jczl, jz, yjnx, yynx, yyyf, lrr, lrrq, ksrq, bzpz, ysh, yzx, bmdm, bmmc, "
                     "sybmdm, sybm, zkdm, zkmc, zjfs, jsfs) values (' ', " + std::to_string(c + 1) +
                     ", '" + gddm + "', '" + lbdm + "', '类别', '资产', 2, 12000, 1000, 480, 0.04, "
                     "11000, 10, 20, 20, '', '20010101', '20010101', '0', '1', '0', '" + bmdm +
                     "', '部门', '" + bmdm + "', '部门', '11', '在用', '直接购入', '')\n"
                     "insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, "
                     "bzpz, ysh) values (' ', " + std::to_string(cards + c + 1) + ", '" + gddm +
                     "', '1', '0', '12000', '直接购入', '20010101', 'x', '0', '1')\n"
                     "insert into FA_ZJFP (gsdm, gddm, kjnd, zj02, zj03) values (' ', '" + gddm +
                     "', '2001', 96, 96)\n";
            if (c % 10 == 0)
                batch += "insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, "
                         "jsr, bzpz, ysh) values (' ', " + std::to_string(c + 1) + ", '" + gddm +
                         "', 'Z', '11000', '12000', '扩建', '20010210', 'x', '0', '1')\n";
        }
        server.Sql(batch);
    }
}

}  // namespace assetdesk::bench
