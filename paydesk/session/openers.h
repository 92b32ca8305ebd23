#pragma once

#include <string>
#include <vector>

#include "common/desk/openerregistry.h"

namespace paydesk {

// The registry of the payroll client's openers: every command of the main menu and every
// shortcut of the desk runs its opener here by name, so a window built later plugs in by
// registering its opener once, at start, before the first login:
//
//     RegisterOpener("OpenWageItems", [] { ... });                  // a plain opener
//     RegisterKeyedOpener("OpenWageReportConditions",                // an opener with a key
//                         [](const std::string& key) { ... });       // ("gzffb", "gzbj", ...)
//
// The opener checks the operator's rights itself (HasAnyRight) with its own refusal. Until a
// function is registered, its command checks the right the function is known to need, with
// the function's refusal, and then says NotYetProvidedText ("功能尚未提供：<function>").
// The names are those of the main menu's table (mainmenu.cpp).
void RegisterOpener(const std::string& name, common::TOpener opener);
void RegisterKeyedOpener(const std::string& name, common::TKeyedOpener opener);
bool HasOpener(const std::string& name);
// Runs the opener with the key, or checks the known right and tells that the function (a
// caption without its access key) is not provided.
void RunOpener(const std::string& name, const std::string& function, const std::string& key = {});

// Whether the operator holds at least one of the function rights; otherwise shows the refusal
// (information, OK) and answers false.
bool HasAnyRight(const std::vector<int>& flags, const std::string& refusal);

}  // namespace paydesk
