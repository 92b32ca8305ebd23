#pragma once

// The dictionary of the user reports: the tables a report may name (UsersTables) and the
// columns offered for each (UsersColumns), read on the report connection.

#include <string>
#include <vector>

namespace common {

class TUserReportConnection;

struct TDictionaryTable {
    int Number = 0;       // bdm
    std::string Name;     // bywm, as statements write it
    std::string Caption;  // bzwm, as the operator sees it
};

struct TDictionaryColumn {
    std::string Name;     // Lywm
    std::string Caption;  // Lzwm
};

class TReportDictionary {
public:
    explicit TReportDictionary(TUserReportConnection& connection) : connection_(connection) {}

    // Each raises base::Exception when the database fails; names and captions are trimmed.

    // The tables of a system, in the order the database gives them.
    std::vector<TDictionaryTable> Tables(const std::string& system);
    // The names of the tables of a system, or of every system when `system` is empty.
    std::vector<std::string> TableNames(const std::string& system);
    // The columns offered for a table of a system.
    std::vector<TDictionaryColumn> Columns(const std::string& system, int table);

private:
    TUserReportConnection& connection_;
};

}  // namespace common
