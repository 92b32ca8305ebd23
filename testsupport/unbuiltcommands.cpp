/*
 * Reads from a README which menu functions a client lacks, and holds that list against what a test
 * met in the menus. UnbuiltCommands gives the set of names, and UnbuiltListFaults checks each
 * command against it in both directions. The names are compared exactly, so the README must spell
 * a function as the command's Function does.
 */
#include "testsupport/unbuiltcommands.h"

#include <fstream>
#include <stdexcept>

namespace testsupport {

std::set<std::string> UnbuiltCommands(const std::string& readme, const std::string& client) {
    std::ifstream in(readme);
    if (!in) throw std::runtime_error("cannot read " + readme);
    const std::string tail = " (`" + client + "`)";
    std::set<std::string> functions;
    bool section = false, list = false, found = false;
    for (std::string line; std::getline(in, line);) {
        // Each heading decides anew whether the list is open, so the next heading of whatever
        // level closes it. found stays true once the list was met: an empty list is accepted, a
        // missing one raises an error.
        if (line.rfind("## ", 0) == 0) section = line == "## What the system does not do";
        if (line.rfind("#", 0) == 0) {
            list = section && line == "### Commands not built yet";
            found = found || list;
            continue;
        }
        // This leaves at least one character for the name and keeps the offsets below in range.
        // For paydesk the tail has 12 characters, so a line of 19 yields a name of 19 - 2 - 12 =
        // 5.
        if (!list || line.rfind("- ", 0) != 0 || line.size() <= tail.size() + 2) continue;
        if (line.compare(line.size() - tail.size(), tail.size(), tail) != 0) continue;
        functions.insert(line.substr(2, line.size() - 2 - tail.size()));
    }
    if (!found) throw std::runtime_error(readme + " has no list of the commands not built yet");
    return functions;
}

std::vector<std::string> UnbuiltListFaults(const std::vector<TMenuCommand>& commands,
                                           const std::set<std::string>& unbuilt) {
    std::vector<std::string> faults;
    for (const TMenuCommand& c : commands) {
        const bool listed = unbuilt.count(c.Function) != 0;
        const bool said = c.Seen.find("功能尚未提供：" + c.Function) != std::string::npos;
        // A command that was not reached is judged by its registration alone; one that was
        // clicked, by the message it showed, even if its opener is registered.
        const bool notBuilt = c.Seen.empty() ? !c.Registered : said;
        if (notBuilt && !listed)
            faults.push_back(c.Name + " " + c.Function + ": not built and not listed");
        if (!notBuilt && listed)
            faults.push_back(c.Name + " " + c.Function + ": listed, but it reaches " +
                             (c.Seen.empty() ? "its opener" : c.Seen));
    }
    return faults;
}

}  // namespace testsupport
