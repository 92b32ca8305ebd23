#pragma once

// The server program started as a child over an account set's data folder, on a free loopback
// port, with the server's default settings beside its connection to the set's database server:
// how the benches reach the server as a client does.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "acctserver/serversettings.h"
#include "platform/multitier/socket.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/childprocess.h"

namespace acctserver {

// The program at `program` serving `dataFolder`, run in the folder above it; `port` is set to
// the port it listens on. Null, with the program's messages shown, when it does not come up.
inline std::unique_ptr<testsupport::ChildProcess> StartServerChild(
    const std::string& program, const std::filesystem::path& dataFolder, std::uint16_t& port) {
    setenv("TAVO_SQL_DATA", dataFolder.c_str(), 1);
    // The program makes its window's application even without a window: off screen where
    // the machine has no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    port = multitier::TSocket::Listen("127.0.0.1", 0).LocalPort();
    WriteServerSetting(SettingServerName, ".");
    WriteServerSetting(SettingUserName, "sa");
    WriteServerSetting(SettingPassword, testsupport::TempAccountSet::SaPassword);
    WriteServerSetting(SettingPort, std::to_string(port));
    auto server = std::make_unique<testsupport::ChildProcess>(
        std::vector<std::string>{program, "--no-window"}, dataFolder.parent_path().string());
    if (server->WaitForError("listening on 127.0.0.1:" + std::to_string(port),
                             std::chrono::seconds(30)))
        return server;
    std::cerr << server->Err() << "\n";
    return nullptr;
}

}  // namespace acctserver
