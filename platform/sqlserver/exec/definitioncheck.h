#pragma once

#include <chrono>

// When a session reads definitions again (its catalogs, a table's triggers): at once after a
// session of this process changed one, else after a moment, for the changes of other processes.
namespace sqlserver {

class DefinitionCheck {
public:
    // True, and counted as done, when the definitions are to be read again now; `changes` is
    // how many definition changes this process has made so far.
    bool Due(long changes);

private:
    long changes_ = -1;
    std::chrono::nanoseconds checked_{};
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
