/*
 * Finds the folder that stands for a drive letter and measures the space free in a folder, which
 * is created first because the query needs an existing path; a failed query counts as 0.
 */
#include "setkeeper/textbackupplace.h"

#include <filesystem>

#include "platform/base/paths.h"

namespace setkeeper {

std::string TextBackupPlace::DriveRoot() const {
    return base::paths::MapWindowsPath(std::string(1, drive) + ":\\");
}

std::int64_t TextBackupPlace::FreeSpace(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::space_info space = std::filesystem::space(folder, error);
    return error ? 0 : static_cast<std::int64_t>(space.available);
}

}  // namespace setkeeper
