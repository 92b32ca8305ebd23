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

struct TServerCommandLine {
    TServerStart Start = ssRun;
    // --no-window: run without showing a window (as on a display nobody sees); a message that
    // needs an answer ends the program instead.
    bool NoWindow = false;
    // --help, -h or /?: print the usage and end.
    bool Help = false;
    // What was not understood, named for the operator; "" when everything was.
    std::string Error;
};

TServerCommandLine ParseServerCommandLine(const std::vector<std::string>& args);

// The usage text, every option with what it does.
extern const char* const ServerUsage;

}  // namespace acctserver
