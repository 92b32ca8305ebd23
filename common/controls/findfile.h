#pragma once

// Lists the files of a folder, optionally with all its sub-folders (breadth-first), by a
// name pattern and by the kinds of entries wanted.
//
// The Windows attributes map to this system's entries: a folder is a directory, a hidden entry
// one whose name begins with ".", a system entry anything that is neither a regular file nor a
// directory (devices, sockets, pipes), a read-only entry one the user may not write; volume
// labels do not exist here. As with the Windows search, plain files (read-only and archive
// ones included) are always found; folders, hidden and system entries only when asked for.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/stringlist.h"
#include "platform/vcl/classes.h"

namespace common {

enum TAttrOption { ffReadOnly, ffHidden, ffSystem, ffVolumeID, ffDirectory, ffArchive };
using TAttrOptions = vcl::TSet<TAttrOption>;

using TFindPathEvent =
    std::function<void(vcl::TObject* sender, const std::string& path, bool& abort)>;

class TFindFile : public vcl::TComponent {
public:
    explicit TFindFile(vcl::TComponent* owner);

    // A Windows or Linux path; nothing is searched while it is empty.
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& directory) { directory_ = directory; }
    // "*" any run of characters, "?" one; letters compared without regard to case. Without a
    // "*", only names as long as the pattern are found.
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& filter) { filter_ = filter; }
    bool IncludeSubDir() const { return includeSubDir_; }
    void SetIncludeSubDir(bool on) { includeSubDir_ = on; }
    TAttrOptions Attributes() const { return attributes_; }
    void SetAttributes(TAttrOptions attributes) { attributes_ = attributes; }

    // The full names found, in the order found.
    const base::TStringList& Files() const { return files_; }
    int FileCount() const { return fileCount_; }
    int DirCount() const { return dirCount_; }
    // The sizes of the entries found, in 32 bits as the component keeps it.
    std::int32_t TotalSize() const { return totalSize_; }

    void Execute();

    vcl::TNotifyEvent OnFindBegin;
    vcl::TNotifyEvent OnFindEnd;
    TFindPathEvent OnFindNewPath;
    TFindPathEvent OnFind;

    // Whether a name matches a pattern of the search.
    static bool MatchesFilter(const std::string& name, const std::string& filter);

private:
    void SearchFolder(std::string path);
    void SearchTree(const std::string& root);

    std::string directory_;
    std::string filter_ = "*.*";
    bool includeSubDir_ = false;
    TAttrOptions attributes_{ffReadOnly, ffHidden, ffSystem, ffArchive};
    base::TStringList files_;
    int fileCount_ = 0, dirCount_ = 0;
    std::int32_t totalSize_ = 0;
    bool abort_ = false;
};

}  // namespace common
