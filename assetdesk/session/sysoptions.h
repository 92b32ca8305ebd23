#pragma once

#include <string>

#include "common/session/optionsfile.h"

namespace assetdesk {

// The options file RAved.ini in the Windows folder of the platform's paths: the server's
// location, the account-set filter, the database kind and, under keys that begin with the
// database name and a point, the desk and fixed-asset options of each account set. Every read
// and write opens the file, does one thing and closes it; a missing file or key reads as the
// default.
const common::TOptionsFile& SysOptions();
std::string SysIniFile();
std::string ReadSysIniString(const std::string& section, const std::string& key,
                             const std::string& defaultValue);
// The flag becomes true exactly when the text, upper-cased, is "TRUE"; its current value is
// the default.
bool ReadSysIniBool(const std::string& section, const std::string& key, bool& flag);
void WriteSysIniString(const std::string& section, const std::string& key, const std::string& text);
void WriteSysIniBool(const std::string& section, const std::string& key, bool flag);

// The eighteen options of the session's database.
void LoadSysOptions();
void SaveSysOptions();

}  // namespace assetdesk
