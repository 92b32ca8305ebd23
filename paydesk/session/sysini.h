#pragma once

#include <string>

#include "common/session/optionsfile.h"

namespace paydesk {

// GZsys.ini, the payroll client's options file, and its four routines. The keys of section
// "OPTIONS": the server's location (LogicalServerName, LogicalServerSetup), the link's
// security (LinkSecurity, LinkKey), the account-set filter (FilterString), the category
// chosen last (GblGZLB), the desk and sound options, gvDTitle and hasSeparater.
const common::TOptionsFile& SysIni();
std::string ReadSysIniString(const std::string& section, const std::string& key,
                             const std::string& defaultValue);
bool ReadSysIniBool(const std::string& section, const std::string& key, bool& flag);
void WriteSysIniString(const std::string& section, const std::string& key, const std::string& text);
void WriteSysIniBool(const std::string& section, const std::string& key, bool flag);

// The options the main window reads when it is created (into the session) and writes back
// when it closes (GblGZLB with the current category's name; hasSeparater is not written).
void LoadMainOptions();
void SaveMainOptions();

}  // namespace paydesk
