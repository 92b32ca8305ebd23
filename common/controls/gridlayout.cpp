/*
 * Picks the INI file for grid layouts: the caller's own name first, then the shared
 * GszGridLayoutFile, then a default in a data folder named after the executable without its
 * extension.
 */
#include "common/controls/gridlayout.h"

#include <filesystem>

#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/vcl/forms.h"

namespace common {

bool GblAutoSaveGridFormat = true;
std::string GszGridLayoutFile;

namespace {

std::string ProgramLayoutFolder() {
    const std::string program =
        std::filesystem::path(vcl::Application->ExeName()).stem().string();
    return base::paths::ProgramDataFolder(program.empty() ? "tavo" : program);
}

}  // namespace

std::string AccountSetGridLayoutFile(const std::string& dbName) {
    return ProgramGridLayoutFile(dbName + "Fmt.ini");
}

std::string ProgramGridLayoutFile(const std::string& name) {
    return ProgramLayoutFolder() + name;
}

std::string GridLayoutFileName(const std::string& fileName) {
    // A name of blanks counts as none; a usable name is returned untrimmed.
    if (!base::Trim(fileName).empty()) return fileName;
    if (!base::Trim(GszGridLayoutFile).empty()) return GszGridLayoutFile;
    return ProgramLayoutFolder() + "TavoFmt.ini";
}

}  // namespace common
