#pragma once

#include <filesystem>
#include <string>

namespace demo {

// The demonstration books a newcomer opens with one command: a database server of its own,
// the general ledger's demo book as account set 0001 "演示账套", fixed assets started in
// January of today's year with a few categories, departments and cards, and payroll with a few
// employees and their first pay run, the income tax withheld, the bank of the pay-out with its
// file, and the user-defined reports' login; a second company keeps the same kind of books, its
// own, in set 0002 "演示分厂"; and the group of the two keeps its summary set 0003 "演示集团",
// which lists both companies and takes their months in. The sets are made by setkeeper's own
// creation routines; what they leave empty is filled in here as an administrator would type
// it. The months themselves, and the group's taking them in, are done by the programs
// (demomonths.h).
struct TDemoLogins {
    std::string SaPassword;        // the server's administrator sa
    std::string OperatorPassword;  // the set's operator 系统管理员
    std::string ReportPassword;    // the user-defined reports' login DemoReportLogin
};

inline constexpr const char* DemoSetNumber = "0001";

// A company of the demo's group: its own set, and its code and short name in the group's
// company list, whose full name is that of the company's set (the group finds a company's
// files by it).
struct TDemoCompanySet {
    const char* number;
    const char* name;
    const char* groupCode;
    const char* groupName;
};
inline constexpr TDemoCompanySet DemoCompanySets[] = {{"0001", "演示账套", "01", "演示工厂"},
                                                      {"0002", "演示分厂", "02", "演示分厂"}};
inline constexpr const char* DemoGroupSet = "0003";
inline constexpr const char* DemoGroupName = "演示集团";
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
