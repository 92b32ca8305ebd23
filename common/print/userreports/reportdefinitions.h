#pragma once

// The stored definitions of the user reports: a report's row and its columns in the tables of
// the system's store (reportdictionary.h), for one company and system code (or, in the payroll
// store, one company and wage category), read and written on the report connection.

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
    // `category` and its name key the payroll store's rows; the others ignore them.
    TReportDefinitions(TUserReportConnection& connection, std::string company, std::string system,
                       std::string category = {}, std::string categoryName = {});

    // The condition that picks the owner's rows of the store's tables.
    std::string Key() const;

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
    TUserReportConnection& connection_;
    std::string company_;
    std::string system_;
    std::string category_;
    std::string categoryName_;
};

}  // namespace common
