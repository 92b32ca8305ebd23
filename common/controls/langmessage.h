#pragma once

// The language of the client's texts. The system runs with Chinese ("C/"), under which
// nothing is exchanged and every message is its Chinese default; "E/" is English and any
// other code the third language. Language files lie in LangFolder() below the program's
// folder.

#include <string>
#include <vector>

namespace common {

struct TLanguageSettings {
    std::string Code = "C/";
    std::string LanguageSubdir;
    // Both languages side by side: captions of kind 1 (menu items, radio buttons), captions
    // of kinds 2 to 4 (group boxes, column titles, print items), and hints.
    bool BothForMenus = false;
    bool BothForCaptions = false;
    bool BothForHints = false;
};

// The process-wide setting; read only by the language exchange.
extern TLanguageSettings GLanguage;

// 0 Chinese, 1 English, 2 the third language.
int LanguageIndex();
// "Langs\", followed by LanguageSubdir and "\" when that is set.
std::string LangFolder();
// A file of the language folder, as a path of this system.
std::string LangFilePath(const std::string& name);
// The up to 18 fields of a language file's value, split at "|".
std::vector<std::string> LangFields(const std::string& value);

// The message of a key of section "ALL" of "TavoPrgMess.txt" in the chosen language; the
// default under Chinese, when the key is missing, or when its text is empty.
std::string LangMessage(const std::string& key, const std::string& defaultText);

}  // namespace common
