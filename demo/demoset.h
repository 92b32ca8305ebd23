#pragma once

#include <filesystem>
#include <string>

namespace demo {

// The demonstration books a newcomer opens with one command: a database server of its own,
// the general ledger's demo book as account set 0001 "演示账套", fixed assets started in
// January of today's year with a few categories, departments and cards, and payroll with a few
// employees and their first pay run, the income tax withheld, the bank of the pay-out with its
// file, and the user-defined reports' login. The set is made by setkeeper's own creation routines; what they leave empty is filled in here as an administrator would type
// it. The months themselves are done by the programs (demomonths.h).
struct TDemoLogins {
    std::string SaPassword;        // the server's administrator sa
    std::string OperatorPassword;  // the set's operator 系统管理员
    std::string ReportPassword;    // the user-defined reports' login DemoReportLogin
};

inline constexpr const char* DemoSetNumber = "0001";
inline constexpr const char* DemoOperator = "系统管理员";
inline constexpr const char* DemoReportLogin = "zdy";

// A password of 12 letters and digits from the system's random source.
std::string RandomPassword();

// Makes the books in a data folder that holds no server yet. `presetFolder` holds the
// general ledger's preset files; `today` (yyyymmdd) sets the month the modules start in
// (DemoStartMonth); `logins.ReportPassword` is that of the user reports' login it makes.
// Raises std::runtime_error naming the step that failed.
void MakeDemoSet(const std::filesystem::path& dataFolder, const std::string& presetFolder,
                 const std::string& today, const TDemoLogins& logins);

}  // namespace demo
