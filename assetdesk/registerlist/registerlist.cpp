/*
 * Turns a register scope into SQL text: one select for the list and one for its count. Both take
 * their tables and conditions from ScopeFrom, so a condition changed there reaches the two alike.
 * Only CountRegisterCards sends anything to the database.
 */
#include "assetdesk/registerlist/registerlist.h"

#include "assetdesk/cards/assetcoderule.h"
#include "assetdesk/cards/cardtexts.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

std::string CodeCondition(const char* column, const std::string& code, const std::string& rule,
                          bool below) {
    if (code.empty()) return {};
    // Under the rule "2-2" the full length is 4, so the code "01" gives like '01%' while "0102" is
    // compared with =.
    const bool prefix = below && static_cast<int>(code.size()) < CodeRuleDigitSum(rule);
    return std::string(" and k.") + column +
           (prefix ? " like " + QuotedStr(LikeLiteral(code) + "%") : "=" + QuotedStr(code));
}

// The tables and conditions the list and its count share.
std::string ScopeFrom(const TRegisterScope& scope) {
    const std::string company = QuotedStr(scope.gsdm);
    std::string from = " from FA_KP k, FA_ZJFF f where k.zjff=f.zjffdm and k.gsdm=" + company +
                       " and f.gsdm=" + company;
    // A found card drops the department and category conditions but keeps company and audit flag,
    // so a card of the other tab gives no row.
    if (!scope.gddm.empty()) {
        from += " and k.gddm=" + QuotedStr(scope.gddm);
    } else {
        from += CodeCondition("bmdm", scope.bmdm, scope.bmdmRule, scope.below);
        from += CodeCondition("lbdm", scope.lbdm, scope.lbdmRule, scope.below);
    }
    return from + (scope.audited ? " and k.ysh='1'" : " and k.ysh='0'");
}

}  // namespace

std::string RegisterListSelect(const TRegisterScope& scope, const TCardColumns& columns,
                               const std::string& sort) {
    return "select *" + ScopeFrom(scope) + " order by k." + columns.Column(sort);
}

std::string RegisterCountSelect(const TRegisterScope& scope) {
    return "select count(*)" + ScopeFrom(scope);
}

int CountRegisterCards(ICardDatabase& db, const TRegisterScope& scope) {
    const TQueryRows count = db.Select(RegisterCountSelect(scope));
    return count.Empty() ? 0 : static_cast<int>(count.rows[0][0].AsInteger());
}

}  // namespace assetdesk
