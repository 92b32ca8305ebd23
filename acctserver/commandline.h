#pragma once

#include <string>
#include <vector>

namespace acctserver {

// How the server was started, from its command line. Switches follow "/" or "-" in any case.
enum TServerStart {
    ssRun,         // no switch: run until the window is closed
    ssRegister,    // REGSERVER: register the module classes and end at once
    ssUnregister,  // UNREGSERVER: remove the registrations and end at once
    ssAutomation,  // AUTOMATION or EMBEDDING: started for a client; ends with its last instance
};

TServerStart ParseServerStart(const std::vector<std::string>& args);

}  // namespace acctserver
