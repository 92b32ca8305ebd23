#pragma once

#include <cstdio>
#include <filesystem>

// Every file the engine writes (databases, their journals, backups, devices, the copies made on
// the way) is its owner's alone, mode 0600, and the data folder 0700, whatever the umask: they
// hold the books and the logins' password hashes.
namespace sqlserver {

// Opens `path` for writing ("wb") or appending ("ab"), created or kept with mode 0600; null
// when it cannot, with errno set.
std::FILE* OpenOwnerOnly(const std::filesystem::path& path, const char* mode);
// Gives an existing file mode 0600, a folder 0700; nothing for a path that does not exist.
void KeepToOwner(const std::filesystem::path& path);

// The copies made on the way to a database or a backup are named `<file>.restoring` and
// `<file>.writing`, held under an exclusive lock while they are made (the descriptor to close
// when done, -1 when the lock could not be had).
int LockTemporary(const std::filesystem::path& path);
// Keeps a descriptor open until the process ends: the lock of a copy that became a database
// file. Closing any descriptor of a file drops every lock the process holds on it, the
// storage's among them, so that another process would take itself for the file's only user.
void KeepOpenForProcess(int fd);
// Removes the copies in `folder` that no one is making any more (left by a killed process),
// with the storage's journals beside them.
void RemoveLeftOverTemporaries(const std::filesystem::path& folder);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_STORAGE
#error "storage/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
