#pragma once

#include <set>
#include <string>
#include <vector>

namespace testsupport {

// The functions of a client ("assetdesk", "paydesk") whose commands are not built yet: the
// list under "### Commands not built yet" in the section "## What the system does not do" of
// the README, one "- <function> (`<client>`)" a line. The menus' tests hold every other
// command of the client to reach its window. Raises std::runtime_error when the file or the
// list cannot be read.
std::set<std::string> UnbuiltCommands(const std::string& readme, const std::string& client);

// A command of a main menu that runs an opener, as the administrator met it: its function (the
// caption without its access key), whether its opener is registered, and what its click showed
// (empty for a command the operator cannot reach).
struct TMenuCommand {
    std::string Name;
    std::string Function;
    bool Registered = false;
    std::string Seen;
};

// The commands that break the list: one said "功能尚未提供" or has no opener and is not listed,
// or is listed and reached its window all the same (its line is to go). Empty when the list
// holds.
std::vector<std::string> UnbuiltListFaults(const std::vector<TMenuCommand>& commands,
                                           const std::set<std::string>& unbuilt);

}  // namespace testsupport
