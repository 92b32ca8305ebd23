/*
 * Changes the environment of the test process itself, which its children inherit, and puts it back
 * on destruction. Each change goes through Keep first, which records what the variable held
 * before; the destructor works from these records. The environment belongs to the whole process,
 * so objects that overlap must end in the reverse order of their making.
 */
#include "testsupport/newuser.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

NewUserEnvironment::NewUserEnvironment(const std::string& home) {
    // The names are gathered first because unsetenv alters the array this loop walks.
    std::vector<std::string> cleared;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (name.rfind("TAVO_", 0) == 0 || name.rfind("XDG_", 0) == 0) cleared.push_back(name);
    }
    for (const std::string& name : cleared) {
        Keep(name);
        unsetenv(name.c_str());
    }
    Set("HOME", home);
}

NewUserEnvironment::~NewUserEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
}

void NewUserEnvironment::Keep(const std::string& name) {
    // Only the first record counts: after two calls of Set for one name, the value from before
    // both must come back.
    if (std::any_of(saved_.begin(), saved_.end(), [&](const auto& s) { return s.first == name; }))
        return;
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
}

void NewUserEnvironment::Set(const std::string& name, const std::string& value) {
    Keep(name);
    setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace testsupport
