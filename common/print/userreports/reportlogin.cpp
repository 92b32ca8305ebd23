#include "common/print/userreports/reportlogin.h"

#include <optional>

#include "common/print/userreports/reportdictionary.h"
#include "platform/base/inifile.h"
#include "platform/base/secretbox.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

constexpr const char* Section = "UserReports";
constexpr const char* LoginKey = "Login";
constexpr const char* PasswordKey = "Password";

}  // namespace

TReportLogin ReadReportLogin(const std::string& settingsFile) {
    base::TIniFile ini(settingsFile);
    TReportLogin login;
    login.UserName = std::string(base::Trim(ini.ReadString(Section, LoginKey, "")));
    const std::string stored = ini.ReadString(Section, PasswordKey, "");
    if (base::IsProtectedForm(stored)) {
        login.PassWord = base::UnprotectSecret(stored).value_or("");
    } else if (!stored.empty()) {
        login.PassWord = stored;
        ini.WriteString(Section, PasswordKey, base::ProtectSecret(stored));
    }
    return login;
}

void WriteReportLogin(const std::string& settingsFile, const TReportLogin& login) {
    base::TIniFile ini(settingsFile);
    ini.WriteString(Section, LoginKey, login.UserName);
    ini.WriteString(Section, PasswordKey,
                    login.PassWord.empty() ? "" : base::ProtectSecret(login.PassWord));
}

std::string ReportLoginGrants(const std::string& login,
                              const std::vector<std::string>& dictionaryTables,
                              const std::string& system) {
    const TReportStore& store = ReportStoreOf(system);
    const std::string user = base::QuotedName(login);
    std::string batch =
        "if not exists (select * from sysusers where name = " + base::QuotedStr(login) +
        ") exec sp_adduser " + base::QuotedStr(login) + "\n";
    std::vector<std::string> read = {store.Dictionary, store.DictionaryColumns};
    for (const std::string& table : dictionaryTables) {
        const std::string name(base::Trim(table));
        if (!name.empty()) read.push_back(name);
    }
    for (const std::string& table : read)
        batch += "grant select on " + base::QuotedName(table) + " to " + user + "\n";
    for (const std::string& table : {store.Definitions, store.DefinitionColumns})
        batch += "grant select, insert, update, delete on " + table + " to " + user + "\n";
    return batch;
}

}  // namespace common
