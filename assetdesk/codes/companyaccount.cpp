/*
 * Splits an account box's text at its first blank and looks an account up for the session's
 * company.
 */
#include "assetdesk/codes/companyaccount.h"

#include "assetdesk/codes/codesdatabase.h"
#include "assetdesk/codetables/ledgeraccounts.h"
#include "assetdesk/session/session.h"

namespace assetdesk {

std::string AccountCodeOf(const std::string& text) {
    return text.substr(0, text.find(' '));
}

std::string AccountNameOf(const std::string& text) {
    const auto blank = text.find(' ');
    // For "1001 A B" the name is "A B", since only the first blank divides.
    return blank == std::string::npos ? "" : text.substr(blank + 1);
}

bool FindCompanyAccount(const std::string& code, std::string& name) {
    TProviderCardDatabase db = CodesDatabase();
    const std::optional<std::string> found =
        CompanyAccountName(db, Session().GszCompanyCode, code);
    // A failed lookup clears the caller's old name.
    name = found.value_or("");
    return found.has_value();
}

}  // namespace assetdesk
