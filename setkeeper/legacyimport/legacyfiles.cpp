#include "setkeeper/legacyimport/legacyfiles.h"

#include <algorithm>
#include <deque>
#include <filesystem>

#include "platform/base/strutils.h"

namespace setkeeper::legacyimport {

namespace {

namespace fs = std::filesystem;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool Matches(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip)
            if (Matches(name.substr(skip), pattern.substr(1))) return true;
        return false;
    }
    if (name.empty()) return false;
    if (pattern[0] != '?' && Upper(pattern[0]) != Upper(name[0])) return false;
    return Matches(name.substr(1), pattern.substr(1));
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    return Matches(name, pattern);
}

std::vector<std::string> FindLegacyFiles(const std::string& folder, std::string_view pattern) {
    std::vector<std::string> found;
    std::deque<fs::path> folders{fs::path(folder)};
    while (!folders.empty()) {
        fs::path current = folders.front();
        folders.pop_front();
        std::vector<fs::path> files, subfolders;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(current, error)) {
            if (entry.is_directory(error))
                subfolders.push_back(entry.path());
            else if (MatchesPattern(entry.path().filename().string(), pattern))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        std::sort(subfolders.begin(), subfolders.end());
        for (const fs::path& file : files) found.push_back(file.string());
        folders.insert(folders.end(), subfolders.begin(), subfolders.end());
    }
    return found;
}

TLegacyRows::TLegacyRows(const std::string& path)
    : table_(std::make_unique<bde::DbfTable>(path)) {
    if (table_->RecordCount() != table_->Header().RecordCount)
        throw bde::EDbfError(path + ": 文件不完整, 文件头记有 " +
                             std::to_string(table_->Header().RecordCount) + " 条记录, 只读到 " +
                             std::to_string(table_->RecordCount()) + " 条");
    records_.reserve(table_->RecordCount());
    for (std::size_t i = 0; i < table_->RecordCount(); ++i) {
        bde::DbfRecord record = table_->ReadRecord(i);
        if (!record.IsDeleted()) records_.push_back(std::move(record));
    }
}

void TLegacyRows::SortBy(const std::vector<std::string>& columns) {
    std::vector<int> fields;
    for (const std::string& column : columns) fields.push_back(table_->FieldByName(column));
    std::stable_sort(records_.begin(), records_.end(),
                     [&](const bde::DbfRecord& a, const bde::DbfRecord& b) {
                         for (int field : fields) {
                             int order = a.Raw(field).compare(b.Raw(field));
                             if (order != 0) return order < 0;
                         }
                         return false;
                     });
}

}  // namespace setkeeper::legacyimport
