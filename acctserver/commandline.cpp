/*
 * Turns the program's arguments into a TServerCommandLine and holds the usage text. Parsing goes
 * through all arguments without stopping or raising: it sets flags, lets the first known switch
 * choose the start and keeps the first error as text, so the caller decides what to do with it.
 */
#include "acctserver/commandline.h"

#include "platform/base/strutils.h"

namespace acctserver {

// The extern declaration in the header gives this constant external linkage; without that include
// it would be local to this file.
const char* const ServerUsage =
    "usage: acctserver [--no-window] [/REGSERVER | /UNREGSERVER | /AUTOMATION | /EMBEDDING]\n"
    "\n"
    "The application server of the accounting suite: its clients reach the database through\n"
    "it. Switches follow \"/\" or \"-\" in any case.\n"
    "\n"
    "  --no-window    run without a window; a message that needs an answer is written to\n"
    "                 standard error and the error file, and the server ends with status 1\n"
    "                 (the same holds on a display nobody sees, QT_QPA_PLATFORM=offscreen)\n"
    "  /REGSERVER     register the module classes and end\n"
    "  /UNREGSERVER   remove the registrations and end\n"
    "  /AUTOMATION    started for a client: end when the last client has gone\n"
    "  /EMBEDDING     the same as /AUTOMATION\n"
    "  --help, -h     print this text and end\n"
    "\n"
    "The settings are kept in the registry store (TAVO_REGISTRY_FILE), the databases in the\n"
    "data folder named by TAVO_SQL_DATA. SIGTERM or SIGINT (Ctrl+C) ends the server without a\n"
    "question, its client connections closed first.\n";

TServerCommandLine ParseServerCommandLine(const std::vector<std::string>& args) {
    TServerCommandLine line;
    for (const std::string& arg : args) {
        // The options with "--" are matched before the general switches, which would read "--help"
        // as the unknown name "-help". They are compared exactly, in lower case only.
        if (arg == "--help" || arg == "-h" || arg == "/?" || arg == "-?") {
            line.Help = true;
            continue;
        }
        if (arg == "--no-window") {
            line.NoWindow = true;
            continue;
        }
        // A lone "/" or "-" names no switch and is refused like a plain word.
        if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) {
            if (line.Error.empty()) line.Error = "unexpected argument '" + arg + "'";
            continue;
        }
        const std::string_view name = std::string_view(arg).substr(1);
        // Stays ssRun for an unknown switch, so a known one after it can still set Start.
        TServerStart start = ssRun;
        if (base::SameText(name, "REGSERVER"))
            start = ssRegister;
        else if (base::SameText(name, "UNREGSERVER"))
            start = ssUnregister;
        else if (base::SameText(name, "AUTOMATION") || base::SameText(name, "EMBEDDING"))
            start = ssAutomation;
        else if (line.Error.empty())
            line.Error = "unknown option '" + arg + "'";
        // The first switch decides.
        if (line.Start == ssRun) line.Start = start;
    }
    return line;
}

}  // namespace acctserver
