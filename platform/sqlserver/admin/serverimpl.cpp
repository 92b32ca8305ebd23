#include "platform/sqlserver/admin/serverimpl.h"

#include <fstream>

#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/storage/ownerfiles.h"

namespace sqlserver {

ServerImpl::ServerImpl(std::filesystem::path folder) : folder_(std::move(folder)) {
    KeepToOwner(folder_);
    RemoveLeftOverTemporaries(folder_);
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

std::string ServerImpl::DatabaseFile(const std::string& name) const {
    return (folder_ / (CatalogKey(name) + ".db")).string();
}

namespace {

constexpr const char* kBackupFoldersFile = "backupfolders";

std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path full =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec) return {};
    if (full.filename().empty()) full = full.parent_path();  // a trailing separator
    return full;
}

}  // namespace

std::vector<std::filesystem::path> ServerImpl::BackupFolders() const {
    std::vector<std::filesystem::path> folders;
    std::ifstream in(folder_ / kBackupFoldersFile);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) folders.emplace_back(line);
    }
    if (folders.empty()) folders.push_back(folder_ / "backup");
    return folders;
}

void ServerImpl::SetBackupFolders(const std::vector<std::filesystem::path>& folders) {
    std::string text;
    for (const auto& f : folders) text += f.string() + "\n";
    const std::filesystem::path file = folder_ / kBackupFoldersFile;
    std::FILE* out = OpenOwnerOnly(file, "wb");
    bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out && std::fclose(out) != 0) written = false;
    if (!written)
        throw SqlException(5123, 16,
                           "The backup folders cannot be written to '" + file.string() + "'.");
}

bool ServerImpl::InBackupFolders(const std::string& path) const {
    const std::filesystem::path file = Resolved(path);
    if (file.empty()) return false;
    for (const auto& folder : BackupFolders()) {
        const std::filesystem::path root = Resolved(folder);
        if (root.empty()) continue;
        auto [end, unused] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (end == root.end() && file != root) return true;
    }
    return false;
}

int ServerImpl::NextSpid() {
    std::lock_guard lock(mutex_);
    return nextSpid_++;
}

}  // namespace sqlserver
