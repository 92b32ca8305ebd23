/*
 * Composes the two write-off statements from one query object. The count looks at the cards and
 * their own date zxrq, the list at the audited records and their date bdrq, so the two can differ
 * for the same range.
 */
#include "assetdesk/reports/rows/writeoffstatistics.h"

#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

namespace {

// Opens with " and ", so it has to follow another condition. Both bounds are inclusive, and the
// months need two digits to form values such as 202403.
std::string MonthRange(const std::string& column, const TIncreaseDecreaseQuery& q) {
    const std::string month = MonthOf(column, false);
    return " and " + month + ">=" + bde::QuotedStr(q.year + q.fromMonth) + " and " + month +
           "<=" + bde::QuotedStr(q.year + q.toMonth);
}

}  // namespace

std::string WriteOffCountSql(const TIncreaseDecreaseQuery& q) {
    return "select count(gddm) sl from FA_KP where yzx='1' and gsdm=" + bde::QuotedStr(q.company) +
           CodePrefixCondition("bmdm", q.department) + CodePrefixCondition("lbdm", q.category) +
           MonthRange("zxrq", q);
}

std::string WriteOffListSql(const TIncreaseDecreaseQuery& q) {
    const std::string company = bde::QuotedStr(q.company);
    return "select k.kpbh,b.gddm,k.gdmc,k.yz,k.ljzj,k.jcz,b.bmyy,b.bdrq,b.jsr,b.sxr from FA_BDD "
           "b,FA_KP k where b.gsdm=" +
           company + " and k.gsdm=" + company +
           " and b.ysh='1' and b.bdlx='2' and k.gddm=b.gddm" + MonthRange("b.bdrq", q) +
           CodePrefixCondition("k.bmdm", q.department) +
           CodePrefixCondition("k.lbdm", q.category) + " order by bdrq";
}

}  // namespace assetdesk
