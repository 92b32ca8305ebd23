/*
 * Builds data folder paths from the running executable's name without its extension, creating each
 * folder when it is asked for.
 */
#include "common/print/records/printfolder.h"

#include <filesystem>

#include "platform/base/exceptions.h"
#include "platform/base/paths.h"
#include "platform/vcl/forms.h"

namespace common {

bool GblSavePrintSettings = true;

namespace {

std::string ProgramSubfolder(const char* name) {
    const std::string program = std::filesystem::path(vcl::Application->ExeName()).stem().string();
    const std::string folder = base::paths::ProgramDataFolder(program) + name;
    try {
        base::paths::EnsureFolder(folder);
    } catch (const base::EInOutError&) {
        // Callers must test for the empty result before appending a file name, or the path becomes
        // relative.
        return {};
    }
    return folder;
}

}  // namespace

std::string PrintFolder() {
    return ProgramSubfolder("Print/");
}

std::string SprintFolder() {
    return ProgramSubfolder("Sprint/");
}

}  // namespace common
