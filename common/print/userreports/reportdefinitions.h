#pragma once

// The stored definitions of the user reports: a report's row in Reports and its columns in
// RepColumns, for one company and system code, read and written on the report connection.

#include <optional>
#include <string>
#include <vector>

#include "common/print/userreports/userreportsql.h"

namespace common {

class TUserReportConnection;

struct TReportHeader {
    int Code = 0;  // zbdm
    std::string Name;
    std::string Title;
    std::string Condition;  // as stored: double quotes made single
};

class TReportDefinitions {
public:
    TReportDefinitions(TUserReportConnection& connection, std::string company, std::string system);

    // Each raises base::Exception when the database fails.

    // The report of that name, or nothing.
    std::optional<TReportHeader> Find(const std::string& name);
    // The report's columns in ColNo order, with their flags and formats.
    std::vector<TReportColumn> Columns(int code);
    // Whether a report other than `except` has the name, blanks around either ignored.
    bool NameTaken(const std::string& name, int except);
    // One more than the highest code of the company and system, 1 for the first.
    int NextCode();
    // The header row inserted (isNew) or updated and the columns written afresh, in one
    // transaction that is rolled back when a statement fails.
    void Save(bool isNew, const TReportHeader& header, const std::vector<TReportColumn>& columns);
    // The report's row and its columns.
    void Delete(int code);

private:
    std::string Key() const;

    TUserReportConnection& connection_;
    std::string company_;
    std::string system_;
};

}  // namespace common
