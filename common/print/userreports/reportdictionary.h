#pragma once

// The dictionary of the user reports: the tables a report may name (UsersTables) and the
// columns offered for each (UsersColumns), read on the report connection.

#include <string>
#include <vector>

namespace common {

class TUserReportConnection;

// Where a system keeps its report definitions and its dictionary. The fixed-asset reports
// (and every system but the payroll's) keep theirs in Reports and RepColumns by company and
// system code, with the dictionary UsersTables and UsersColumns by system code; the payroll
// reports ("GZ") keep theirs in GZ_Zdyzbs and GZ_ZdyzbXX by company and wage category, with the
// dictionary GZ_Tables and GZ_BColumns of their own.
struct TReportStore {
    std::string Definitions;
    std::string DefinitionColumns;
    std::string Dictionary;
    std::string DictionaryColumns;
    bool ByCategory = false;  // keyed by company and wage category; no system column
};
const TReportStore& ReportStoreOf(const std::string& system);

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
    // The names of the tables of a system, or of every system of the common dictionary when
    // `system` is empty.
    std::vector<std::string> TableNames(const std::string& system);
    // The columns offered for a table of a system.
    std::vector<TDictionaryColumn> Columns(const std::string& system, int table);

private:
    TUserReportConnection& connection_;
};

}  // namespace common
