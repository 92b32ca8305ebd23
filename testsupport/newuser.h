#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The environment of a user who has never run the suite, for the programs a test starts as
// child processes: HOME is the given folder, and no TAVO_* or XDG_* variable is set (the
// display's QT_QPA_PLATFORM stays). The environment as it was comes back at the end.
class NewUserEnvironment {
public:
    explicit NewUserEnvironment(const std::string& home);
    ~NewUserEnvironment();
    NewUserEnvironment(const NewUserEnvironment&) = delete;
    NewUserEnvironment& operator=(const NewUserEnvironment&) = delete;

    // Sets one more variable for the children, restored at the end as well.
    void Set(const std::string& name, const std::string& value);

private:
    void Keep(const std::string& name);
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testsupport
