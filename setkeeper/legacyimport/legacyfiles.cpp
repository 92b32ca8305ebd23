/*
 * Finds legacy files by pattern and loads a table's live records into memory. The records are
 * gathered once in the constructor, and SortBy then reorders only that list, while the table
 * object stays for looking up fields.
 */
#include "setkeeper/legacyimport/legacyfiles.h"

#include <algorithm>
#include <filesystem>

#include "common/controls/findfile.h"
#include "platform/base/paths.h"

namespace setkeeper::legacyimport {

std::vector<std::string> FindLegacyFiles(const std::string& folder, const std::string& pattern) {
    common::TFindFile search(nullptr);
    search.SetDirectory(folder);
    search.SetFilter(pattern);
    search.SetIncludeSubDir(true);
    search.Execute();
    std::vector<std::string> found;
    for (int i = 0; i < search.Files().Count(); ++i) found.push_back(search.Files()[i]);
    return found;
}

// Matters where file names are case-sensitive: asked for "km.dbf", it returns ".../KM.DBF" if that
// is what the folder holds. The result may name a file that does not exist.
std::string LegacyFileBeside(const std::string& path, const std::string& name) {
    std::string folder = std::filesystem::path(path).parent_path().string() + "/";
    return base::paths::FindPathNoCase(folder, name).value_or(folder + name);
}

TLegacyRows::TLegacyRows(const std::string& path)
    : table_(std::make_unique<bde::DbfTable>(path)) {
    // Compared before deleted records are dropped, because the header's count includes them.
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
                             // Compares the stored bytes, so case and padding count and Chinese
                             // text sorts by its byte codes. A later column decides only when the
                             // earlier ones are equal.
                             int order = a.Raw(field).compare(b.Raw(field));
                             if (order != 0) return order < 0;
                         }
                         return false;
                     });
}

}  // namespace setkeeper::legacyimport
