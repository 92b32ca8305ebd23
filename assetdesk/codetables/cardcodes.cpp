/*
 * Tells whether a company's cards in FA_KP carry a code or a way's name; one row found is enough.
 */
#include "assetdesk/codetables/cardcodes.h"

#include "platform/base/strutils.h"

namespace assetdesk {

bool CardsCarryCodePrefix(ICardDatabase& db, const std::string& gsdm, const std::string& column,
                          const std::string& code) {
    // A group's code finds its children too: "1" matches "1001". The column name goes in unquoted,
    // so it must be a plain one.
    return !db.Select("select top 1 " + column + " from FA_KP where gsdm=" + base::QuotedStr(gsdm) +
                      " and " + column + " like " + base::QuotedStr(code + "%"))
                .Empty();
}

bool CardsCarryWayName(ICardDatabase& db, const std::string& gsdm, const std::string& name) {
    return !db.Select("select top 1 zjfs from FA_KP where gsdm=" + base::QuotedStr(gsdm) +
                      " and zjfs=" + base::QuotedStr(name))
                .Empty();
}

}  // namespace assetdesk
