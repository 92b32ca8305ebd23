/*
 * Checks which folder or file each path function returns under a controlled environment, and how
 * folders are created and names are matched on a real disk. The placement tests change the process
 * environment through ScopedEnvironment, which puts the old values back at scope end, and compare
 * returned strings. The disk tests build a small tree under TempPath() first and then look names
 * up in it. Expected folders end in a slash and expected files do not, so a caller can append a
 * name directly.
 */
#include "platform/base/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "testsupport/tempfolder.h"

namespace {

namespace fs = std::filesystem;
namespace paths = base::paths;

// Sets or clears environment variables for the life of the object.
class ScopedEnvironment {
public:
    // Undoes the calls newest first. A variable set twice has two entries, and the older one,
    // holding the value from before this object, must be applied last to win.
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
    }
    // The old value is copied before Apply runs, since setenv may invalidate the pointer getenv
    // returned. An absent variable is saved as nullopt, which differs from an empty one.
    void Set(const std::string& name, std::optional<std::string> value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            // The last argument, 1, lets setenv replace a value that already exists; with 0 the
            // old one would stay.
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    // One entry per Set call in call order, repeated names included; the destructor depends on
    // that order.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The folders come first because ofstream does not create them. The temporary stream closes at the
// end of its statement, so the file is complete on return.
void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
}

struct PlaceCase {
    const char* name;
    // Called in the loop, after the environment is set. A lambda fills in the argument where the
    // function takes one.
    std::function<std::string()> place;
    const char* expected;
};

TEST(Paths, DefaultsFollowTheXdgFolders) {
    ScopedEnvironment environment;
    // Overrides left over from the calling shell would win over HOME and the XDG folders, so they
    // are cleared first.
    for (const char* variable : paths::AllVariables) environment.Set(variable, std::nullopt);
    environment.Set("HOME", "/home/kj");
    environment.Set("TMPDIR", std::nullopt);

    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    environment.Set("XDG_DATA_HOME", std::nullopt);
    environment.Set("XDG_STATE_HOME", std::nullopt);
    const PlaceCase homeCases[] = {
        {"windows", paths::WindowsFolder, "/home/kj/.config/tavo/windows/"},
        {"program", [] { return paths::ProgramDataFolder("assetdesk"); },
         "/home/kj/.local/share/tavo/assetdesk/"},
        {"registry", paths::RegistryFile, "/home/kj/.config/tavo/registry.ini"},
        {"error file", paths::ErrorFile, "/home/kj/.local/state/tavo/TavoErr.txt"},
        {"drives", paths::DrivesFolder, "/home/kj/.local/share/tavo/drives/"},
        {"temp", paths::TempFolder, "/tmp/"},
    };
    for (const auto& c : homeCases) EXPECT_EQ(c.place(), c.expected) << c.name;

    environment.Set("XDG_CONFIG_HOME", "/cfg");
    // The trailing slash is deliberate: "/data/" and "/cfg" must both join with exactly one slash.
    environment.Set("XDG_DATA_HOME", "/data/");
    environment.Set("XDG_STATE_HOME", "/state");
    environment.Set("TMPDIR", "/var/tmp");
    const PlaceCase xdgCases[] = {
        {"windows", paths::WindowsFolder, "/cfg/tavo/windows/"},
        {"program", [] { return paths::ProgramDataFolder("paydesk"); }, "/data/tavo/paydesk/"},
        {"registry", paths::RegistryFile, "/cfg/tavo/registry.ini"},
        {"error file", paths::ErrorFile, "/state/tavo/TavoErr.txt"},
        {"temp", paths::TempFolder, "/var/tmp/"},
    };
    for (const auto& c : xdgCases) EXPECT_EQ(c.place(), c.expected) << c.name;

    // The XDG rules ignore a relative folder.
    environment.Set("XDG_CONFIG_HOME", "relative/cfg");
    // HOME is still "/home/kj", so the result is the same as with the variable unset.
    EXPECT_EQ(paths::WindowsFolder(), "/home/kj/.config/tavo/windows/");
}

TEST(Paths, EachPlaceHasItsOwnOverride) {
    ScopedEnvironment environment;
    environment.Set(paths::WindowsDirVariable, "/w");
    // An override replaces the whole root, "tavo" part included: "/d" gives "/d/setkeeper/". The
    // two file variables are used as written, without an added slash.
    environment.Set(paths::DataDirVariable, "/d");
    environment.Set(paths::RegistryFileVariable, "/r/reg.ini");
    environment.Set(paths::ErrorFileVariable, "/e/err.txt");
    environment.Set(paths::DrivesDirVariable, "/drv");
    environment.Set(paths::TempDirVariable, "/t");
    const PlaceCase cases[] = {
        {"windows", paths::WindowsFolder, "/w/"},
        {"program", [] { return paths::ProgramDataFolder("setkeeper"); }, "/d/setkeeper/"},
        {"registry", paths::RegistryFile, "/r/reg.ini"},
        {"error file", paths::ErrorFile, "/e/err.txt"},
        {"drives", paths::DrivesFolder, "/drv/"},
        {"temp", paths::TempFolder, "/t/"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.place(), c.expected) << c.name;

    // The drives follow a moved data root unless set themselves; the error file stays in the
    // state folder.
    environment.Set(paths::ErrorFileVariable, std::nullopt);
    environment.Set(paths::DrivesDirVariable, std::nullopt);
    environment.Set("XDG_STATE_HOME", "/s");
    EXPECT_EQ(paths::ErrorFile(), "/s/tavo/TavoErr.txt");
    // "/d" is still set as the data root, so the drives land in "/d/drives/".
    EXPECT_EQ(paths::DrivesFolder(), "/d/drives/");
}

TEST(TempFolderFixture, SandboxesEveryPlaceAndRestoresTheEnvironment) {
    ScopedEnvironment environment;
    // One variable starts with a value and one starts absent, so both ways of restoring are
    // checked after the folder object is gone.
    environment.Set(paths::WindowsDirVariable, "/before");
    environment.Set(paths::TempDirVariable, std::nullopt);
    std::string root;
    {
        testsupport::TempFolder folder;
        root = folder.Path();
        EXPECT_TRUE(fs::is_directory(root));
        for (const std::string& place :
             {paths::WindowsFolder(), paths::ProgramDataFolder("assetdesk"), paths::RegistryFile(),
              paths::ErrorFile(), paths::DrivesFolder(), paths::TempFolder()}) {
            // rfind from position 0 can match only at the start, which makes this a prefix test.
            // The added slash keeps a sibling such as "/tmp/x2" from passing as inside "/tmp/x".
            EXPECT_EQ(place.rfind(root + "/", 0), 0u) << place;
        }
        EXPECT_TRUE(fs::is_directory(paths::WindowsFolder()));
        EXPECT_TRUE(fs::is_directory(paths::TempFolder()));
        // A file two levels down makes the root non-empty, so its removal has to be recursive.
        Touch(paths::ProgramDataFolder("assetdesk") + "Print/a.cas");
    }
    EXPECT_FALSE(fs::exists(root));
    EXPECT_STREQ(std::getenv(paths::WindowsDirVariable), "/before");
    EXPECT_EQ(std::getenv(paths::TempDirVariable), nullptr);
}

class PathsOnDisk : public testsupport::TempFolderTest {};

TEST_F(PathsOnDisk, EnsureFolderCreatesParentsAndReportsWhatIsInTheWay) {
    const std::string folder = TempPath() + "/a/b/c";
    paths::EnsureFolder(folder);
    EXPECT_TRUE(fs::is_directory(folder));
    paths::EnsureFolder(folder);  // already there

    Touch(TempPath() + "/file");
    // "file" is a regular file and cannot hold "sub", so the call must throw.
    EXPECT_THROW(paths::EnsureFolder(TempPath() + "/file/sub"), base::EInOutError);
}

TEST_F(PathsOnDisk, FindPathNoCasePrefersTheExactName) {
    const std::string folder = TempPath() + "/w";
    // RAVED.ini and raved.INI must exist side by side, so this test needs a case-sensitive file
    // system.
    Touch(folder + "/RAVED.ini");
    Touch(folder + "/raved.INI");
    Touch(folder + "/GZsys.ini");
    Touch(folder + "/工资.ini");
    fs::create_directories(folder + "/Print");

    struct Case {
        const char* name;
        std::optional<std::string> expected;
    } cases[] = {
        {"GZsys.ini", folder + "/GZsys.ini"},
        {"gzSYS.INI", folder + "/GZsys.ini"},
        {"raved.INI", folder + "/raved.INI"},  // exact, although another spelling sorts first
        {"Raved.ini", folder + "/RAVED.ini"},  // of two spellings, the first in byte order
        {"print", folder + "/Print"},          // folders too
        {"工资.INI", folder + "/工资.ini"},
        {"missing.ini", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths::FindPathNoCase(folder, c.name), c.expected) << c.name;
    // A folder that does not exist counts as no match and does not throw.
    EXPECT_EQ(paths::FindPathNoCase(TempPath() + "/no such folder", "x"), std::nullopt);
}

TEST_F(PathsOnDisk, MapWindowsPathPlacesDrivesAndFindsExistingSpelling) {
    const std::string drives = paths::DrivesFolder();
    const std::string base = TempPath() + "/prog";
    // Only d/Backup exists below the drives. "D:\backup\zw0001.bak" therefore takes the spelling
    // "Backup" from the disk and keeps the missing file name as typed.
    fs::create_directories(drives + "d/Backup");
    Touch(base + "/Print/Gz.cas");
    Touch(base + "/zw0001Fmt.ini");

    // With an empty base a relative path stays relative. The folder "sub" is never created, so
    // "sub\.." has to cancel out without being found on the disk.
    struct Case {
        std::string text;
        std::string base;
        std::string expected;
    } cases[] = {
        {"C:\\TavoErr.txt", "", drives + "c/TavoErr.txt"},
        {"D:\\backup\\zw0001.bak", "", drives + "d/Backup/zw0001.bak"},
        {"d:\\BACKUP\\", "", drives + "d/Backup/"},
        {"E:data.txt", "", drives + "e/data.txt"},
        {"\\scktsrvr.exe", "", drives + "c/scktsrvr.exe"},
        {"PRINT\\gz.CAS", base, base + "/Print/Gz.cas"},
        {"Print\\New\\x.cas", base, base + "/Print/New/x.cas"},  // missing part kept
        {"print\\.\\sub\\..\\GZ.cas", base, base + "/Print/Gz.cas"},
        {base + "\\ZW0001FMT.INI", "", base + "/zw0001Fmt.ini"},  // folder + "\name"
        {"/usr/share/x.ini", base, "/usr/share/x.ini"},
        {"rel\\a.txt", "", "rel/a.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths::MapWindowsPath(c.text, c.base), c.expected) << c.text;
    }
}

}  // namespace
