/*
 * Builds the card windows' select statements as text and runs none of them. The two selects of the
 * change window share one join and one order and add their own conditions between them, while the
 * others are written out whole. Each optional condition begins with " and ", so it has to follow a
 * where clause that already holds a condition.
 */
#include "assetdesk/cards/cardselects.h"

#include "assetdesk/cards/cardtexts.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// The wildcard is added after LikeLiteral has bracketed the code, so it alone stays active. "02"
// gives '02%', which finds 02 itself and 0201; an empty code gives '%'.
std::string Below(const std::string& code) {
    return QuotedStr(LikeLiteral(code) + "%");
}

// The company is tested on both tables, or a card would pair with other companies' rows of the
// same method code. A card whose zjff has no row in FA_ZJFF is not returned.
std::string ChangeCardsFrom(const std::string& gsdm) {
    const std::string company = QuotedStr(gsdm);
    return "select FA_KP.kpbh, FA_KP.gddm, FA_KP.gdmc, FA_KP.lbmc, FA_KP.bmmc, FA_KP.sybm, "
           "FA_KP.zkmc, FA_ZJFF.zjffmc, FA_KP.yjnx from FA_KP, FA_ZJFF where "
           "FA_KP.zjff=FA_ZJFF.zjffdm and FA_KP.gsdm=" +
           company + " and FA_ZJFF.gsdm=" + company + " and FA_KP.ysh='1'";
}

// The column name goes in unquoted, so callers pass fixed names; only the code is quoted.
std::string CodeCondition(const std::string& column, const std::string& code, bool below) {
    return " and " + column + (below ? " like " + Below(code) : "=" + QuotedStr(code));
}

const char* const ChangeCardsOrder = " order by FA_KP.kpbh";

}  // namespace

std::string CardRowsSelect(const std::string& gsdm, const TCardRowsFilter& filter) {
    // The company condition is present in every case, which lets each filter below start with "
    // and ".
    std::string sql = "select * from FA_KP where gsdm=" + QuotedStr(gsdm);
    if (!filter.gddm.empty()) sql += " and gddm=" + QuotedStr(filter.gddm);
    if (!filter.lbdmPrefix.empty()) sql += " and lbdm like " + Below(filter.lbdmPrefix);
    if (!filter.bmdmPrefix.empty()) sql += " and bmdm like " + Below(filter.bmdmPrefix);
    if (filter.byNumber) sql += " order by kpbh";
    return sql;
}

std::string CategoryCardKeysSelect(const std::string& gsdm, const std::string& lbdm,
                                   bool inUseOnly) {
    return "select gddm, kpbh from FA_KP where gsdm=" + QuotedStr(gsdm) +
           " and lbdm=" + QuotedStr(lbdm) + (inUseOnly ? " and yzx='0'" : "") + " order by kpbh";
}

std::string AuditedCardPickSelect(const std::string& gsdm) {
    return "select kpbh, gddm, gdmc from FA_KP where gsdm=" + QuotedStr(gsdm) +
           " and ysh='1' order by gddm";
}

std::string ChangeCardsSelect(const std::string& gsdm, const std::string& businessMonth,
                              TChangeCardsOf of, const std::string& key, bool below) {
    // The outer brackets keep the "or" from bypassing the company and audit conditions. For the
    // month 202405, a written-off card needs a zxrq that starts with 202405.
    std::string sql = ChangeCardsFrom(gsdm) +
                      " and (FA_KP.yzx='0' or (FA_KP.yzx='1' and FA_KP.zxrq like " +
                      QuotedStr(businessMonth + "%") + "))";
    switch (of) {
        // A single card is matched by its exact code; `below` has no effect here.
        case TChangeCardsOf::Card:
            sql += " and FA_KP.gddm=" + QuotedStr(key);
            break;
        case TChangeCardsOf::Category:
            sql += CodeCondition("FA_KP.lbdm", key, below);
            break;
        case TChangeCardsOf::Department:
            sql += CodeCondition("FA_KP.bmdm", key, below);
            break;
    }
    return sql + ChangeCardsOrder;
}

std::string ChangeCardsOfCodesSelect(const std::string& gsdm, const std::string& bmdm,
                                     const std::string& lbdm, bool below) {
    // Written-off cards never appear here.
    std::string sql = ChangeCardsFrom(gsdm) + " and FA_KP.yzx='0'";
    if (!bmdm.empty()) sql += CodeCondition("FA_KP.bmdm", bmdm, below);
    if (!lbdm.empty()) sql += CodeCondition("FA_KP.lbdm", lbdm, below);
    return sql + ChangeCardsOrder;
}

std::string CardEquipmentSelect(const std::string& gsdm, const std::string& gddm) {
    return "select * from FA_FSSB where gsdm=" + QuotedStr(gsdm) + " and gddm=" + QuotedStr(gddm) +
           " order by sbbh";
}

std::string NoEquipmentSelect() {
    // 1=2 holds for no row, so the result has the table's columns and no data.
    return "select * from FA_FSSB where 1=2";
}

}  // namespace assetdesk
