/*
 * Creates a uniquely named folder and points the variables of base::paths::AllVariables into it,
 * then undoes both on destruction. The constructor saves each variable before overwriting it, and
 * the destructor restores them from last to first before it deletes the folder. The variables are
 * shared by the whole process, so of two objects alive together the later one holds sway and must
 * end first.
 */
#include "testsupport/tempfolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/base/paths.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// A variable added to AllVariables needs a branch here, or the TempFolder constructor throws.
// Places that are folders end in '/', files do not.
std::string PlaceFor(const std::string& root, const std::string& variable) {
    namespace p = base::paths;
    if (variable == p::WindowsDirVariable) return root + "/windows/";
    if (variable == p::DataDirVariable) return root + "/data/";
    if (variable == p::RegistryFileVariable) return root + "/registry.ini";
    if (variable == p::ErrorFileVariable) return root + "/state/TavoErr.txt";
    if (variable == p::DrivesDirVariable) return root + "/data/drives/";
    if (variable == p::TempDirVariable) return root + "/temp/";
    throw std::logic_error("no place in the temporary folder for " + variable);
}

}  // namespace

TempFolder::TempFolder() {
    // mkdtemp replaces the six X's in the buffer itself, so the string must be writable and holds
    // the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "tavo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    path_ = pattern;
    fs::create_directories(path_ + "/windows");
    fs::create_directories(path_ + "/temp");

    for (const char* variable : base::paths::AllVariables) {
        const char* old = std::getenv(variable);
        // The old value is copied before setenv, which may invalidate the pointer from getenv;
        // nullopt marks a variable that was not set, as opposed to an empty one.
        savedEnvironment_.emplace_back(variable,
                                       old ? std::optional<std::string>(old) : std::nullopt);
        setenv(variable, PlaceFor(path_, variable).c_str(), 1);
    }
}

TempFolder::~TempFolder() {
    for (auto it = savedEnvironment_.rbegin(); it != savedEnvironment_.rend(); ++it) {
        if (it->second) {
            setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
    // With an error_code remove_all reports a failure there instead of throwing, which a
    // destructor must not do.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace testsupport
