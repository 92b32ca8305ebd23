/*
 * Names the running program after its executable, with a fixed fallback for an empty name, and
 * derives its data folder from that.
 */
#include "common/controls/programfolder.h"

#include <filesystem>

#include "platform/base/paths.h"
#include "platform/vcl/forms.h"

namespace common {

std::string ProgramName() {
    std::string name = std::filesystem::path(vcl::Application->ExeName()).stem().string();
    return name.empty() ? "tavo" : name;
}

std::string ProgramFolder() {
    return base::paths::ProgramDataFolder(ProgramName());
}

}  // namespace common
