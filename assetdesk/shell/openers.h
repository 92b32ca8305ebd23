#pragma once

#include <functional>
#include <string>

namespace assetdesk {

// The openers of the functions that the main window's commands start, by the opener's name
// ("OpenCardItems"). The module that builds a function registers its opener here; a command
// whose opener nobody has registered yet tells the user that its function is not provided,
// with the function's name.
using TOpener = std::function<void()>;
void RegisterOpener(const std::string& name, TOpener opener);
bool HasOpener(const std::string& name);
// Runs the opener, or shows NotYetProvidedText(function) when there is none.
void RunOpener(const std::string& name, const std::string& function);
std::string NotYetProvidedText(const std::string& function);

}  // namespace assetdesk
