#include "common/session/optionsfile.h"

#include "platform/base/inifile.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"

namespace common {

TOptionsFile::TOptionsFile(const std::string& name)
    : name_(name), path_(base::paths::WindowsFolder() + "/" + name) {}

std::string TOptionsFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const {
    return base::TIniFile(path_).ReadString(section, key, defaultValue);
}

bool TOptionsFile::ReadBool(const std::string& section, const std::string& key,
                            bool& flag) const {
    flag = base::UpperCase(ReadString(section, key, flag ? "True" : "False")) == "TRUE";
    return flag;
}

void TOptionsFile::WriteString(const std::string& section, const std::string& key,
                               const std::string& text) const {
    base::TIniFile(path_).WriteString(section, key, text);
}

void TOptionsFile::WriteBool(const std::string& section, const std::string& key,
                             bool flag) const {
    WriteString(section, key, flag ? "True" : "False");
}

}  // namespace common
