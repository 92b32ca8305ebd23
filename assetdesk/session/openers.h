#pragma once

#include <string>
#include <vector>

#include "common/desk/openerregistry.h"

namespace assetdesk {

// The openers of the functions that the main window's commands start, by the opener's name
// ("OpenCardItems"). The module that builds a function registers its opener here, and the
// opener checks the operator's rights itself. A command whose opener nobody has registered yet
// checks the right that its function is known to need (refusing with the function's own
// "对不起" text) and then tells the user that the function is not provided, with its name.
//
// A few openers take a key from their command: a report key ("FLMXZ") or a page number ("0").
// A keyed opener gets the key of the command that ran it; a plain one is run without it.
using common::NotYetProvidedText;
using common::TKeyedOpener;
using common::TOpener;
void RegisterOpener(const std::string& name, TOpener opener);
void RegisterKeyedOpener(const std::string& name, TKeyedOpener opener);
bool HasOpener(const std::string& name);
// Runs the opener, or checks the known right and shows NotYetProvidedText(function) when
// there is none.
void RunOpener(const std::string& name, const std::string& function, const std::string& key = {});

// Whether the operator holds at least one of the flags; otherwise shows the refusal
// (information, OK) and answers false. The openers' common first step.
bool HasAnyRight(const std::vector<int>& flags, const std::string& refusal);

}  // namespace assetdesk
