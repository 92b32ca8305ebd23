#pragma once

// The restricted database login of the user-defined reports, and the client's setting that
// keeps it. The login reads the report dictionary (UsersTables, UsersColumns) and the tables the
// dictionary lists, and reads and writes the report definitions (Reports, RepColumns); the
// server refuses it everything else. The application server's own login never serves the
// reports.

#include <string>
#include <vector>

namespace common {

struct TReportLogin {
    std::string UserName;
    std::string PassWord;
};

// The setting: section "UserReports" of the client's settings file, keys "Login" and
// "Password", the password sealed (base::ProtectSecret), never kept in clear. A password an
// older version kept in clear is sealed by its first read; a sealed one that this user's key
// does not open reads as empty, so that the connection fails without naming it.
TReportLogin ReadReportLogin(const std::string& settingsFile);
void WriteReportLogin(const std::string& settingsFile, const TReportLogin& login);

// The batch that gives a server login the report rights of a system's store
// (reportdictionary.h) in an account set's database, run there by the database's owner: the
// login becomes a user of the database (when it is none yet) with SELECT on the store's
// dictionary and the tables it lists and SELECT, INSERT, UPDATE and DELETE on the store's
// definitions. Names enter as quoted names and texts.
std::string ReportLoginGrants(const std::string& login,
                              const std::vector<std::string>& dictionaryTables,
                              const std::string& system = {});

}  // namespace common
