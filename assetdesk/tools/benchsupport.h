#pragma once

// What the client's benches share: the clock and the start of the program as the administrator.

#include <chrono>
#include <cstdio>
#include <memory>

#include "assetdesk/shell/assetdeskapp.h"
#include "assetdeskfixture.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace assetdesk::bench {

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The program started on the bench's server with the administrator logged in, every message
// box answered OK (and printed with `printMessages`); nullptr, with "the login failed"
// printed, when the login did not get through. `dialogs` answers for the program's life.
inline std::unique_ptr<TAssetDeskApp> StartAsAdmin(testsupport::ScriptedDialogs& dialogs,
                                                   bool printMessages) {
    dialogs.AnswerWith([printMessages](const vcl::TDialogMessage& m) {
        if (printMessages) std::printf("message: %s\n", m.Text.c_str());
        return vcl::mrOk;
    });
    testing::ScriptLogin(dialogs, testing::Admin);
    auto app = std::make_unique<TAssetDeskApp>();
    if (!app->Start()) {
        std::printf("the login failed\n");
        return nullptr;
    }
    return app;
}

}  // namespace assetdesk::bench
