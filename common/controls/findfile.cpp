/*
 * Walks a folder, or a tree through a queue of folders, and collects the entries that pass both
 * the attribute and the name test. Execute resets the results and picks SearchFolder or
 * SearchTree; both read folders through ReadFolder, and SearchTree has SearchFolder do the
 * collecting. The event handlers share abort_, which stops the walk but keeps what was found so
 * far.
 */
#include "common/controls/findfile.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <vector>

#include "platform/base/paths.h"

namespace common {

namespace {

struct Entry {
    std::string name;
    bool directory = false;
    bool hidden = false;
    bool system = false;
    std::uint64_t size = 0;
};

// The entries of a folder in name order; none when it cannot be read.
std::vector<Entry> ReadFolder(const std::string& path) {
    std::vector<Entry> entries;
    std::error_code error;
    // The error-code forms do not throw: a failure ends the loop, and the entries read before it
    // are still returned.
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
        Entry e;
        e.name = it->path().filename().string();
        struct stat st {};
        // stat follows links, so a link to a folder counts as a folder, and a link whose target is
        // gone is left out.
        if (::stat(it->path().c_str(), &st) != 0) continue;
        e.directory = S_ISDIR(st.st_mode);
        e.system = !e.directory && !S_ISREG(st.st_mode);
        e.hidden = !e.name.empty() && e.name[0] == '.';
        e.size = e.directory ? 0 : static_cast<std::uint64_t>(st.st_size);
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// Each property an entry has must be asked for: a hidden folder needs both ffDirectory and
// ffHidden.
bool Wanted(const Entry& e, TAttrOptions attributes) {
    if (e.directory && !attributes.Contains(ffDirectory)) return false;
    if (e.hidden && !attributes.Contains(ffHidden)) return false;
    if (e.system && !attributes.Contains(ffSystem)) return false;
    return true;
}

}  // namespace

TFindFile::TFindFile(vcl::TComponent* owner) : vcl::TComponent(owner) {}

bool TFindFile::MatchesFilter(const std::string& name, const std::string& filter) {
    // "*.*" takes names without a point too, as it always has.
    std::string pattern = filter == "*.*" ? "*" : filter;
    if (pattern.find('*') == std::string::npos && name.size() != pattern.size()) return false;
    // FNM_NOESCAPE makes a backslash an ordinary character. Without FNM_PERIOD "*" also takes a
    // leading point, so hidden names are left to Wanted.
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

void TFindFile::Execute() {
    files_.Clear();
    fileCount_ = dirCount_ = 0;
    totalSize_ = 0;
    // A stop from the previous run would otherwise end this one at once.
    abort_ = false;
    if (OnFindBegin) OnFindBegin(this);
    if (directory_.empty()) {
        if (OnFindEnd) OnFindEnd(this);
        return;
    }
    std::string root = base::paths::MapWindowsPath(directory_);
    if (includeSubDir_)
        SearchTree(root);
    else
        SearchFolder(root);
    if (OnFindEnd) OnFindEnd(this);
}

void TFindFile::SearchFolder(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    if (OnFindNewPath) OnFindNewPath(this, path, abort_);
    // A handler that aborts here keeps the folder from being read at all.
    if (abort_) return;
    for (const Entry& e : ReadFolder(path)) {
        if (e.name == "." || e.name == "..") continue;
        if (!Wanted(e, attributes_) || !MatchesFilter(e.name, filter_)) continue;
        std::string full = path + e.name;
        files_.Add(full);
        // Unsigned addition wraps where signed overflow would be undefined: 2147483647 plus 1
        // becomes -2147483648.
        totalSize_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(totalSize_) +
                                               static_cast<std::uint32_t>(e.size));
        // Folders are listed and counted but not reported through OnFind.
        if (e.directory) {
            ++dirCount_;
            continue;
        }
        ++fileCount_;
        if (OnFind) OnFind(this, full, abort_);
        if (abort_) return;
    }
}

void TFindFile::SearchTree(const std::string& root) {
    std::deque<std::string> queue{root};
    while (!queue.empty() && !abort_) {
        std::string folder = queue.front();
        if (folder.back() != '/') folder += '/';
        // Sub-folders are queued whether or not they match the filter or ffDirectory, since files
        // inside may match. Hidden ones are never entered, and links are not followed, as one to a
        // parent folder would keep the walk going round. With folders a, b and a/c the order is
        // root, a, b, a/c.
        for (const Entry& e : ReadFolder(folder))
            if (e.directory && !e.hidden && !std::filesystem::is_symlink(folder + e.name))
                queue.push_back(folder + e.name);
        SearchFolder(folder);
        queue.pop_front();
    }
}

}  // namespace common
