/*
 * Reads and writes single values of an INI file in the Windows folder, making a new TIniFile for
 * each access, so nothing is cached between calls. The flag methods go through the text methods.
 */
#include "common/session/optionsfile.h"

#include "platform/base/inifile.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"

namespace common {

std::string TOptionsFile::Path() const {
    return base::paths::WindowsFolder() + "/" + name_;
}

std::string TOptionsFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const {
    return base::TIniFile(Path()).ReadString(section, key, defaultValue);
}

bool TOptionsFile::ReadBool(const std::string& section, const std::string& key, bool& flag) const {
    // The present flag goes in as the default text, so with a missing key true becomes "True",
    // then "TRUE", and comes back true. Stored text such as "1" or "yes" gives false.
    flag = base::UpperCase(ReadString(section, key, flag ? "True" : "False")) == "TRUE";
    return flag;
}

bool TOptionsFile::ValueExists(const std::string& section, const std::string& key) const {
    return base::TIniFile(Path()).ValueExists(section, key);
}

void TOptionsFile::WriteString(const std::string& section, const std::string& key,
                               const std::string& text) const {
    base::TIniFile(Path()).WriteString(section, key, text);
}

void TOptionsFile::WriteBool(const std::string& section, const std::string& key, bool flag) const {
    WriteString(section, key, flag ? "True" : "False");
}

}  // namespace common
