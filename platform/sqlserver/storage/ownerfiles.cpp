#include "platform/sqlserver/storage/ownerfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace sqlserver {

std::FILE* OpenOwnerOnly(const std::filesystem::path& path, const char* mode) {
    const bool append = std::strchr(mode, 'a') != nullptr;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fchmod(fd, 0600) == 0 ? ::fdopen(fd, mode) : nullptr;
    if (!f) ::close(fd);
    return f;
}

void KeepToOwner(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return;
    ::chmod(path.c_str(), S_ISDIR(info.st_mode) ? 0700 : 0600);
}

}  // namespace sqlserver
