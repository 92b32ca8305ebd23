#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bde/dbf.h"

// Finding and reading the legacy tables of an import. The legacy files are only ever read:
// the table reader takes any version byte, table flags and code-page mark as they stand, so a
// legacy header is never patched to make a file readable.
namespace setkeeper::legacyimport {

// The files under `folder` (a folder of this system) whose names match the pattern, as the
// file search finds them: the folder's own files first, then each subfolder, breadth first.
std::vector<std::string> FindLegacyFiles(const std::string& folder, const std::string& pattern);

// The file `name` in the folder of the legacy file `path`, spelt as it is on disk when it
// exists there (letter case aside), else as given.
std::string LegacyFileBeside(const std::string& path, const std::string& name);

// A legacy table read whole: its live records (deleted ones left out) in table order or sorted.
// A file that ends before the records its header states is damaged and raises EDbfError.
class TLegacyRows {
public:
    explicit TLegacyRows(const std::string& path);

    const std::string& Path() const { return table_->Path(); }
    const bde::DbfTable& Table() const { return *table_; }
    bool HasField(std::string_view name) const { return table_->FieldIndex(name) >= 0; }
    std::size_t Count() const { return records_.size(); }
    const bde::DbfRecord& Row(std::size_t index) const { return records_[index]; }

    // Sorts the records by the text of the columns named, in their order (a stable sort: rows
    // of equal keys keep their table order).
    void SortBy(const std::vector<std::string>& columns);

private:
    std::unique_ptr<bde::DbfTable> table_;
    std::vector<bde::DbfRecord> records_;
};

}  // namespace setkeeper::legacyimport
