#pragma once

// The folder-browse dialog as a component. Here it browses this system's folders: the
// special folders of the shell map to the user's folders, the drives to the root of the file
// system, and the network neighbourhood to the mount roots (the folders where other machines'
// shares are mounted), whose entries stand for the computers.

#include <string>

#include "platform/vcl/classes.h"

namespace common {

enum TBrowseLocation {
    bl_STANDART,
    bl_CUSTOM,
    bl_DESKTOP,
    bl_PROGRAMS,
    bl_CONTROLS,
    bl_PRINTERS,
    bl_PERSONAL,
    bl_FAVORITES,
    bl_STARTUP,
    bl_RECENT,
    bl_SENDTO,
    bl_BITBUCKET,
    bl_STARTMENU,
    bl_DESKTOPDIRECTORY,
    bl_DRIVES,
    bl_NETWORK,
    bl_NETHOOD,
    bl_FONTS,
    bl_TEMPLATES,
    bl_COMMON_STARTMENU,
    bl_COMMON_PROGRAMS,
    bl_COMMON_STARTUP,
    bl_COMMON_DESKTOPDIRECTORY,
    bl_APPDATA,
    bl_PRINTHOOD
};

enum TBrowseFlag {
    bf_BrowseForComputer,
    bf_BrowseForPrinter,
    bf_DontGoBelowDomain,
    bf_ReturnFSanceStors,
    bf_ReturnOnlyFSDIRS,
    bf_StatusText
};
using TBrowseFlags = vcl::TSet<TBrowseFlag>;

class TBrowseForShellFolder : public vcl::TComponent {
public:
    // The owner is the form the dialog belongs to (or none).
    explicit TBrowseForShellFolder(vcl::TComponent* owner);

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    TBrowseLocation Root() const { return root_; }
    void SetRoot(TBrowseLocation root) { root_ = root; }
    // The folder of bl_CUSTOM.
    const std::string& CustomRoot() const { return customRoot_; }
    void SetCustomRoot(const std::string& folder) { customRoot_ = folder; }
    TBrowseFlags Flags() const { return flags_; }
    void SetFlags(TBrowseFlags flags) { flags_ = flags; }
    // The chosen folder's path; empty for a computer.
    const std::string& FolderName() const { return folderName_; }
    // The chosen item's name: the folder's own name, or the computer's.
    const std::string& DisplayName() const { return displayName_; }

    // The folder the dialog starts in for a root; empty for no root.
    std::string RootFolder() const;
    // True when the user chose an item; otherwise both results keep their values. Raises
    // base::EInvalidOperation when the owner is not a form.
    bool Execute();

private:
    std::string title_;
    TBrowseLocation root_ = bl_STANDART;
    std::string customRoot_;
    TBrowseFlags flags_;
    std::string folderName_, displayName_;
};

}  // namespace common
