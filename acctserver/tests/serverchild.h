#pragma once

// The server program started as a child over an account set's data folder, on a free loopback
// port, with the server's default settings beside its connection to the set's database server:
// how the benches and the tests that end the server in the middle of a task reach it as a
// client does.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acctserver/serversettings.h"
#include "platform/multitier/socket.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/childprocess.h"

namespace acctserver {

// What a start sets beside the defaults.
struct TServerChildOptions {
    // "LornLogined" set first, so that the program skips its first-run step (recording itself
    // in the machine's Run value), as on every start after the first.
    bool firstRunDone = false;
};

// The program at `program` serving `dataFolder`, run in the folder above it; `port` is set to
// the port it listens on. The data folder is the child's: the caller's TAVO_SQL_DATA is as it
// was once the child has started. A free port is picked and let go before the child binds it,
// so another process (a parallel test's outgoing connection) may take it in between: the child
// then reports the port taken and the start is tried again on a new one. Null, with the
// program's messages shown, when it does not come up.
inline std::unique_ptr<testsupport::ChildProcess> StartServerChild(
    const std::string& program, const std::filesystem::path& dataFolder, std::uint16_t& port,
    const TServerChildOptions& options = {}) {
    const char* saved = std::getenv("TAVO_SQL_DATA");
    const std::optional<std::string> callerData =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    // The program makes its window's application even without a window: off screen where
    // the machine has no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (options.firstRunDone) WriteServerSetting(SettingLornLogined, "1");
    WriteServerSetting(SettingServerName, ".");
    WriteServerSetting(SettingUserName, "sa");
    WriteServerSetting(SettingPassword, testsupport::TempAccountSet::SaPassword);
    constexpr int Tries = 3;
    for (int attempt = 1;; ++attempt) {
        port = multitier::TSocket::Listen("127.0.0.1", 0).LocalPort();
        WriteServerSetting(SettingPort, std::to_string(port));
        setenv("TAVO_SQL_DATA", dataFolder.c_str(), 1);
        auto server = std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{program, "--no-window"}, dataFolder.parent_path().string());
        if (callerData)
            setenv("TAVO_SQL_DATA", callerData->c_str(), 1);
        else
            unsetenv("TAVO_SQL_DATA");
        if (server->WaitForError("listening on 127.0.0.1:" + std::to_string(port),
                                 std::chrono::seconds(30)))
            return server;
        const std::string messages = server->Err();
        if (attempt < Tries && messages.find("该端口已被另一个程序占用") != std::string::npos) continue;
        std::cerr << messages << "\n";
        return nullptr;
    }
}

}  // namespace acctserver
