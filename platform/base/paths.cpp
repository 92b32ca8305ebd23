/*
 * Works out the Linux locations of the program's folders and files, turns Windows path text into
 * Linux paths, and creates or replaces files that only their owner may read. The location
 * functions build on one another from environment variables, which are read anew on each call;
 * they only compose names and create nothing on disk. MapWindowsPath sends drive paths below
 * DrivesFolder and resolves each component's letter case through FindPathNoCase. The file writers
 * report failure through their return value with errno set, whereas EnsureFolder throws.
 */
#include "platform/base/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace fs = std::filesystem;

namespace base::paths {

namespace {

// An unset variable and an empty one both come back as an empty string, so the callers below treat
// them alike.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// An empty folder becomes "/", so callers that mean the current folder must test for empty first,
// as FindPathNoCase does.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the default below the
// home folder.
std::string XdgFolder(const char* variable, const char* defaultBelowHome) {
    std::string value = Env(variable);
    // A relative value is ignored, since it would make the location depend on the current folder.
    if (!value.empty() && value.front() == '/') return WithSlash(value);
    return WithSlash(HomeFolder()) + defaultBelowHome;
}

// The override replaces the whole path, including the "tavo/" part of the fallback.
std::string OverrideOr(const char* variable, std::string fallback) {
    std::string value = Env(variable);
    return value.empty() ? fallback : value;
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string WindowsFolder() {
    return WithSlash(
        OverrideOr(WindowsDirVariable, XdgFolder("XDG_CONFIG_HOME", ".config/") + "tavo/windows/"));
}

std::string DataFolder() {
    return WithSlash(
        OverrideOr(DataDirVariable, XdgFolder("XDG_DATA_HOME", ".local/share/") + "tavo/"));
}

std::string ProgramDataFolder(std::string_view program) {
    return DataFolder() + std::string(program) + "/";
}

std::string SqlServerFolder() {
    return DataFolder() + "sqlserver/";
}

std::string StateFolder() {
    return XdgFolder("XDG_STATE_HOME", ".local/state/") + "tavo/";
}

std::string RegistryFile() {
    return OverrideOr(RegistryFileVariable,
                      XdgFolder("XDG_CONFIG_HOME", ".config/") + "tavo/registry.ini");
}

std::string ErrorFile() {
    return OverrideOr(ErrorFileVariable, StateFolder() + "TavoErr.txt");
}

std::string DrivesFolder() {
    return WithSlash(OverrideOr(DrivesDirVariable, DataFolder() + "drives/"));
}

// The program's own variable goes before TMPDIR, and "/tmp" serves when both are empty.
std::string TempFolder() {
    return WithSlash(OverrideOr(TempDirVariable, OverrideOr("TMPDIR", "/tmp")));
}

void EnsureFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // An error does not count when the folder is there after all, for instance because another
    // process made it meanwhile.
    if (error && !fs::is_directory(folder)) {
        throw EInOutError("Cannot create folder \"" + folder + "\": " + error.message(),
                          error.value());
    }
}

int OpenOwnerOnlyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    // The mode given to open applies only to a file it creates; this also narrows the permissions
    // of one that already existed.
    if (::fchmod(fd, 0600) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

namespace {

// Takes over the descriptor and closes it on every path, so callers must not close it again. A
// write may accept only part of the bytes; the loop then goes on with the remainder.
bool WriteAllAndClose(int fd, std::string_view bytes, bool flush) {
    bool written = true;
    while (written && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (written && flush) written = ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0) written = false;
    if (!written) errno = error;
    return written;
}

}  // namespace

bool WriteOwnerOnlyFile(const std::string& path, std::string_view bytes) {
    const int fd = OpenOwnerOnlyFile(path);
    return fd >= 0 && WriteAllAndClose(fd, bytes, false);
}

// Readers of the path see the old contents or the new, because the bytes go to a temporary file
// that is then renamed over it. The temporary file lies beside the target since rename cannot
// cross file systems.
bool ReplaceOwnerOnlyFile(const std::string& path, std::string_view bytes) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool whole = ::fchmod(fd, 0600) == 0;
    if (!whole) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    // Flushed before the rename, so that a crash does not leave the new name on contents that
    // never reached the disk.
    whole = whole && WriteAllAndClose(fd, bytes, true);
    if (whole && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return false;
}

std::optional<std::string> FindPathNoCase(const std::string& folder, std::string_view name) {
    if (name.empty()) return std::nullopt;
    const std::string prefix = folder.empty() ? std::string() : WithSlash(folder);
    std::error_code error;
    const std::string exact = prefix + std::string(name);
    // Looks at the entry itself without following it, so a symbolic link with a missing target
    // still counts as found.
    if (fs::exists(fs::symlink_status(exact, error))) return exact;

    std::optional<std::string> best;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string entry = it->path().filename().string();
        // Among several spellings the smallest in byte order wins, whatever order the folder lists
        // them in: "RAVED.INI" goes before "Raved.ini".
        if (SameText(entry, name) && (!best || entry < *best)) best = std::move(entry);
    }
    if (!best) return std::nullopt;
    return prefix + *best;
}

// With DrivesFolder() as "/d/", "C:\Data\..\Log\" becomes "/d/c/Log/", in the letter case found on
// disk. A leading backslash means drive c, a leading slash the Linux root; other text is put below
// the base, or stays relative when that is empty.
std::string MapWindowsPath(std::string_view text, std::string_view base) {
    std::string path(text);
    std::replace(path.begin(), path.end(), '\\', '/');

    // The part that is taken as it stands; only the components after it are looked up.
    std::string root;
    std::string_view rest = path;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        root = DrivesFolder() + LowerCase(path.substr(0, 1)) + "/";
        rest.remove_prefix(2);
    } else if (!text.empty() && text.front() == '\\') {
        // The original text is tested here, because in the converted path a leading backslash
        // already looks like a Linux root.
        root = DrivesFolder() + "c/";
    } else if (!path.empty() && path.front() == '/') {
        root = "/";
    } else if (!base.empty()) {
        root = WithSlash(std::string(base));
    }
    const bool trailingSeparator = !rest.empty() && rest.back() == '/';

    std::vector<std::string> components;
    auto joined = [&] {
        std::string result = root;
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (i > 0) result += '/';
            result += components[i];
        }
        return result;
    };

    // Names are looked up while the folder they are looked up in exists.
    bool lookUp = true;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            if (!components.empty() && components.back() != "..") {
                components.pop_back();
                // Stepping back out of a missing folder may lead to an existing one, so lookups
                // can resume: in "a/missing/../b", "b" is looked up in "a" again.
                lookUp = fs::is_directory(joined().empty() ? "." : joined());
            } else {
                components.emplace_back("..");
            }
            continue;
        }
        std::string name(component);
        if (lookUp) {
            const std::string folder = joined();
            if (auto found = FindPathNoCase(folder, component)) {
                // The match differs only in letter case and so has the component's length; the
                // tail of the found path is the name as spelt on disk.
                name = found->substr(found->size() - component.size());
            } else {
                // Nothing can be found below a missing name, so the components after it keep the
                // spelling they were given.
                lookUp = false;
            }
        }
        components.push_back(std::move(name));
    }
    std::string result = joined();
    // Without components the result is the bare root, which already ends in a slash unless it is
    // empty.
    if (trailingSeparator && !components.empty()) result += '/';
    return result;
}

}  // namespace base::paths
