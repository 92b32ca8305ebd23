/*
 * Translates a root location into a starting folder, runs the folder dialog there and keeps the
 * result as a path and a display name. The helpers find the user's folders from the environment,
 * and RootFolder chooses among them. Set the title, root and flags before Execute, which reads
 * them when called.
 */
#include "common/controls/browseforshellfolder.h"

#include <cstdlib>
#include <filesystem>

#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

namespace common {

namespace {

std::string Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

std::string UserData() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored in favour of the default under the home folder.
    return data && *data == '/' ? data : Home() + "/.local/share";
}

// Where other machines' shares are mounted: /mnt, else /media, else the root.
std::string MountRoots() {
    for (const char* folder : {"/mnt", "/media"})
        if (std::filesystem::is_directory(folder)) return folder;
    return "/";
}

}  // namespace

TBrowseForShellFolder::TBrowseForShellFolder(vcl::TComponent* owner) : vcl::TComponent(owner) {}

std::string TBrowseForShellFolder::RootFolder() const {
    switch (root_) {
        case bl_STANDART:
            return "";
        case bl_CUSTOM:
            return customRoot_;
        case bl_DESKTOP:
        case bl_DESKTOPDIRECTORY:
        case bl_COMMON_DESKTOPDIRECTORY:
            return Home() + "/Desktop";
        case bl_DRIVES:
            return "/";
        case bl_NETWORK:
        case bl_NETHOOD:
            return MountRoots();
        case bl_FONTS:
            return UserData() + "/fonts";
        case bl_TEMPLATES:
            return Home() + "/Templates";
        case bl_BITBUCKET:
            return UserData() + "/Trash";
        case bl_APPDATA:
            return UserData();
        // Locations without a case of their own, such as bl_PERSONAL or bl_RECENT, start in the
        // home folder.
        default:
            return Home();
    }
}

bool TBrowseForShellFolder::Execute() {
    if (Owner() && !dynamic_cast<vcl::TCustomForm*>(Owner()))
        throw base::EInvalidOperation("The owner of a folder browser must be a form");
    vcl::TFolderDialog dialog(nullptr);
    dialog.SetTitle(title_);
    dialog.SetDirectory(RootFolder());
    if (!dialog.Execute()) return false;
    std::filesystem::path chosen(dialog.Directory());
    std::string name = chosen.filename().string();
    // A path that ends in a slash has an empty file name, so "/mnt/server/" takes "server" from
    // its parent path. For "/" both are empty, and the whole path becomes the display name.
    if (name.empty()) name = chosen.parent_path().filename().string();
    displayName_ = name.empty() ? chosen.string() : name;
    folderName_ = flags_.Contains(bf_BrowseForComputer) ? "" : chosen.string();
    return true;
}

}  // namespace common
