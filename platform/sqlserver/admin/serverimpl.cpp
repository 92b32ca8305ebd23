/*
 * Looks after a server's data folder: cleans it when the server opens it, names the files in it
 * and decides which paths backups and devices may use. The constructor clears what killed work
 * left before it gives the folder to the session table. The path checks read the list of backup
 * folders from its file anew at each call, and resolve both the asked path and the listed folders
 * before comparing them.
 */
#include "platform/sqlserver/admin/serverimpl.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/storage/connection.h"
#include "platform/sqlserver/storage/ownerfiles.h"

namespace sqlserver {

std::string ServerImpl::DatabaseFile(const std::string& name) const {
    return (folder_ / (CatalogKey(name) + ".db")).string();
}

namespace {

constexpr const char* kBackupFoldersFile = "backupfolders";

// Makes the path absolute and follows links and ".." as far as the path exists, so that a file
// still to be made can be checked too. An empty result means that it could not be resolved.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path full =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec) return {};
    // "/srv/new/" becomes "/srv/new"; the empty last part would otherwise keep Below from matching
    // the files in it.
    if (full.filename().empty()) full = full.parent_path();  // a trailing separator
    return full;
}

// A database file that master does not list is what a CREATE DATABASE or RESTORE killed
// between making the file and registering it left. Such a file is held locked until it is
// registered, so one that nobody holds and that is still not registered once held goes.
void RemoveUnregisteredDatabases(const std::filesystem::path& folder) {
    std::error_code ec;
    // Without a master there is no list to judge the files by, so none is removed.
    if (!std::filesystem::exists(folder / "master.db", ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".db" && name != "master.db" && name != "tempdb.db")
            files.push_back(entry.path());
    }
    if (files.empty()) return;
    try {
        Connection master;
        master.Attach((folder / "master.db").string(), "master");
        // Queries master anew at each call, so that the check made under the lock sees a
        // registration that came after the first check.
        auto registered = [&](const std::filesystem::path& file) {
            for (const auto& row : master.Rows("SELECT name FROM master.sysdatabases"))
                if (const auto* name = std::get_if<std::string>(&row[0]))
                    if (CatalogKey(*name) + ".db" == file.filename().string()) return true;
            return false;
        };
        for (const auto& file : files) {
            if (registered(file)) continue;
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && !registered(file))
                for (const char* suffix : {"-journal", "-wal", "-shm", ""})
                    std::filesystem::remove(file.string() + suffix, ec);
            ::close(fd);
        }
    } catch (const StorageError&) {
        // A master that cannot be read now is read again by the next server to open the folder.
    }
}

}  // namespace

ServerImpl::ServerImpl(std::filesystem::path folder) : folder_(std::move(folder)) {
    KeepToOwner(folder_);
    RemoveLeftOverTemporaries(folder_);
    RemoveUnregisteredDatabases(folder_);
    std::error_code ec;
    if (std::filesystem::exists(folder_, ec)) {
        std::filesystem::create_directory(folder_ / "backup", ec);
        for (const auto& backups : BackupFolders()) {
            KeepToOwner(backups);
            RemoveLeftOverTemporaries(backups);
        }
    }
    processes.SetFolder(folder_);
}

std::vector<std::filesystem::path> ServerImpl::BackupFolders() const {
    std::vector<std::filesystem::path> folders;
    std::ifstream in(folder_ / kBackupFoldersFile);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) folders.emplace_back(line);
    }
    // A missing or blank file gives the default folder, so the result is never empty.
    if (folders.empty()) folders.push_back(folder_ / "backup");
    return folders;
}

void ServerImpl::SetBackupFolders(const std::vector<std::filesystem::path>& folders) {
    std::string text;
    for (const auto& f : folders) text += f.string() + "\n";
    const std::filesystem::path file = folder_ / kBackupFoldersFile;
    std::FILE* out = OpenOwnerOnly(file, "wb");
    bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Buffered bytes may be written only at fclose, so its failure counts as a failed write too.
    if (out && std::fclose(out) != 0) written = false;
    if (!written)
        throw SqlException(5123, 16,
                           "The backup folders cannot be written to '" + file.string() + "'.");
}

namespace {

// Whether the resolved file lies below one of the folders.
bool Below(const std::filesystem::path& file, const std::vector<std::filesystem::path>& folders) {
    if (file.empty()) return false;
    for (const auto& folder : folders) {
        const std::filesystem::path root = Resolved(folder);
        // An empty root has no parts to differ in, so it would match every file.
        if (root.empty()) continue;
        // Compared part by part, not as text: "/srv/backup" holds "/srv/backup/a.bak" but not
        // "/srv/backup2/a.bak". The folder itself does not count as below itself.
        auto [end, unused] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (end == root.end() && file != root) return true;
    }
    return false;
}

}  // namespace

bool ServerImpl::InBackupFolders(const std::string& path) const {
    return Below(Resolved(path), BackupFolders());
}

bool ServerImpl::InDataOrBackupFolders(const std::string& path) const {
    std::vector<std::filesystem::path> folders = BackupFolders();
    folders.push_back(Folder());
    return Below(Resolved(path), folders);
}

int ServerImpl::NextSpid() {
    // The lock gives sessions that start at the same time different numbers, counted up from 51.
    std::lock_guard lock(mutex_);
    return nextSpid_++;
}

}  // namespace sqlserver
