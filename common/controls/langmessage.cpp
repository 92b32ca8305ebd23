/*
 * Turns the language setting into an index and file paths, and reads texts whose languages are
 * separated by "|". GLanguage is consulted on each call, so a changed setting counts from the next
 * lookup.
 */
#include "common/controls/langmessage.h"

#include "common/controls/programfolder.h"
#include "platform/base/inifile.h"
#include "platform/base/paths.h"

namespace common {

TLanguageSettings GLanguage;

int LanguageIndex() {
    if (GLanguage.Code == "C/") return 0;
    if (GLanguage.Code == "E/") return 1;
    return 2;
}

std::string LangFolder() {
    std::string folder = "Langs\\";
    if (!GLanguage.LanguageSubdir.empty()) folder += GLanguage.LanguageSubdir + "\\";
    return folder;
}

std::string LangFilePath(const std::string& name) {
    return base::paths::MapWindowsPath(LangFolder() + name, ProgramFolder());
}

std::vector<std::string> LangFields(const std::string& value) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Text behind the 18th field is dropped. An empty value still gives one empty field, so the
    // result is never empty.
    while (fields.size() < 18) {
        std::size_t bar = value.find('|', start);
        fields.push_back(value.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return fields;
}

std::string LangMessage(const std::string& key, const std::string& defaultText) {
    int language = LanguageIndex();
    if (language == 0) return defaultText;
    base::TIniFile file(LangFilePath("TavoPrgMess.txt"));
    std::string value = file.ReadString("ALL", key, "");
    std::size_t first = value.find('|');
    std::size_t second = first == std::string::npos ? first : value.find('|', first + 1);
    // From "a|b|c" English takes "b" and the third language "c", with any further bars included. A
    // value with fewer than two bars is used whole for both.
    std::string text = value;
    if (language == 1 && second != std::string::npos)
        text = value.substr(first + 1, second - first - 1);
    else if (language == 2 && second != std::string::npos)
        text = value.substr(second + 1);
    return text.empty() ? defaultText : text;
}

}  // namespace common
