/*
 * Sets owner-only modes on files and folders, and uses flock to tell a copy still being made from
 * an abandoned one: RemoveLeftOverTemporaries passes over whatever LockTemporary still holds.
 */
#include "platform/sqlserver/storage/ownerfiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace sqlserver {

std::FILE* OpenOwnerOnly(const std::filesystem::path& path, const char* mode) {
    const bool append = std::strchr(mode, 'a') != nullptr;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd < 0) return nullptr;
    // The mode given to open counts only for a file it creates, so one that already existed with
    // wider rights is narrowed here.
    std::FILE* f = ::fchmod(fd, 0600) == 0 ? ::fdopen(fd, mode) : nullptr;
    if (!f) ::close(fd);
    return f;
}

void KeepToOwner(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return;
    ::chmod(path.c_str(), S_ISDIR(info.st_mode) ? 0700 : 0600);
}

// Waits while another descriptor holds the lock; the file must already exist, since nothing here
// creates it.
int LockTemporary(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX) == 0) return fd;
    ::close(fd);
    return -1;
}

void KeepOpenForProcess(int fd) {
    static std::mutex lock;
    static std::vector<int> kept;
    std::lock_guard guard(lock);
    kept.push_back(fd);
}

void RemoveLeftOverTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // For "a.db.restoring-wal" this is ".restoring-wal", so journals are not listed themselves
        // but go with their copy.
        const std::string ext = entry.path().extension().string();
        if (ext == ".restoring" || ext == ".writing") copies.push_back(entry.path());
    }
    for (const auto& copy : copies) {
        const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // Fails at once while a maker holds the lock. The copy's own name comes last, so a sweep
        // cut short can still find its journals next time.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            for (const char* suffix : {"-journal", "-wal", "-shm", ""})
                std::filesystem::remove(copy.string() + suffix, ec);
        ::close(fd);
    }
}

}  // namespace sqlserver
