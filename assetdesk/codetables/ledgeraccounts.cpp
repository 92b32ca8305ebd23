/*
 * Looks up one ledger account of a company by its exact code.
 */
#include "assetdesk/codetables/ledgeraccounts.h"

#include "platform/base/strutils.h"

namespace assetdesk {

std::optional<std::string> CompanyAccountName(ICardDatabase& db, const std::string& gsdm,
                                              const std::string& kmdm) {
    const TQueryRows rows = db.Select("select kmdm, kmmc from GL_KMXX where gsdm=" +
                                      base::QuotedStr(gsdm) + " and kmdm=" + base::QuotedStr(kmdm));
    if (rows.Empty()) return std::nullopt;
    // An account with a null name gives an empty string, which keeps it apart from the nullopt of
    // a missing account.
    const data::Variant& name = rows.Value(0, "kmmc");
    return name.IsNull() ? std::string() : std::string(base::Trim(name.AsString()));
}

}  // namespace assetdesk
