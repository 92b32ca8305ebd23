/*
 * Turns the choices of the list header into conditions and builds the SQL text of the
 * depreciation-time lists; nothing is run here. The count and the list share one condition
 * builder, so for the same conditions they cover the same cards. Values go into the text through
 * the quoting helpers.
 */
#include "assetdesk/reports/rows/depreciationtime.h"

#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

namespace {

// The code of a tree choice: the text up to its first blank, none for the root.
std::string TreeCode(const std::string& text, const char* root) {
    const std::string t(base::Trim(text));
    if (t.empty() || t == root) return {};
    return SplitCodeName(t).code;
}

}  // namespace

TDepreciationTimeChoice DepreciationTimeChoice(const std::string& categoryText,
                                               const std::string& departmentText,
                                               const std::string& assetText) {
    TDepreciationTimeChoice out;
    const std::string asset(base::Trim(assetText));
    // An asset text wins over both trees, whose texts are then not even read. After trimming,
    // "1001 Lathe" gives the code 1001, while "1001" alone has no blank and leaves `parsed` false.
    if (!asset.empty()) {
        out.parsed = asset.find(' ') != std::string::npos;
        if (out.parsed) out.conditions.asset = SplitCodeName(asset).code;
        return out;
    }
    out.conditions.category = TreeCode(categoryText, "所有类别");
    out.conditions.department = TreeCode(departmentText, "所有部门");
    return out;
}

std::string DepreciationTimeConditionSql(const TDepreciationTimeConditions& c) {
    std::string sql =
        CodePrefixCondition("bmdm", c.department) + CodePrefixCondition("lbdm", c.category);
    if (!c.asset.empty()) sql += " and gddm=" + bde::QuotedStr(c.asset);
    return sql;
}

std::string DepreciationTimeCountSql(const std::string& company,
                                     const TDepreciationTimeConditions& conditions) {
    return "select count(gddm) sl from FA_KP where gsdm=" + bde::QuotedStr(company) +
           " and ysh='1'" + DepreciationTimeConditionSql(conditions);
}

std::string DepreciationTimeListSql(const std::string& company,
                                    const TDepreciationTimeConditions& conditions) {
    // yjnx is in years and yyyf in months, hence the factor 12: a life of 5 years with 18 months
    // depreciated gives nx 60 and sn 42. sn turns negative once yyyf passes the life.
    return "select gddm,gdmc,yjnx*12 nx,yyyf,yjnx*12-yyyf sn,yz,ljzj,jcz from FA_KP where gsdm=" +
           bde::QuotedStr(company) + " and ysh='1'" + DepreciationTimeConditionSql(conditions);
}

std::string FullyDepreciatedSql(const std::string& company, bool monthMode, const std::string& ym) {
    const std::string gsdm = bde::QuotedStr(company);
    // Either test is enough: a card of 10000 with ljzj 9500 and jcz 500 is listed even if months
    // of its life remain.
    if (!monthMode)
        return "select gddm,gdmc,yjnx*12 yjnx,yyyf,yz,ljzj,jcz from FA_KP where gsdm=" + gsdm +
               " and ysh='1' and (yyyf>=yjnx*12 or yz<=ljzj+jcz)";
    // A written-off card stays in the list if its write-off month is ym or later; one without a
    // date compares as an empty text and drops out. The record is tested with exists rather than a
    // join, so several matching records still give one row.
    return "select k.gddm,k.gdmc,k.yjnx*12 yjnx,k.yyyf,k.yz,k.ljzj,k.jcz from FA_KP k where "
           "k.gsdm=" +
           gsdm +
           " and k.ysh='1' and (isnull(k.yzx,'0')<>'1' or "
           "substring(isnull(k.zxrq,''),1,6)>=" +
           bde::QuotedStr(ym) +
           ") and exists (select * "
           "from FA_BDD b where b.gsdm=k.gsdm and b.gddm=k.gddm and b.bdlx='F' and "
           "b.bmyy='折旧提完(系统)' and b.bdrq like " +
           bde::QuotedStr(ym + "%") + ")";
}

}  // namespace assetdesk
