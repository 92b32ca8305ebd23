/*
 * Builds the selects for the printed code lists, turning stored marks into words within the SQL.
 * The optional depreciation columns are spliced in as text ending in a comma and a blank, so that
 * the next column can follow whether they are there or not.
 */
#include "assetdesk/codetables/codelistings.h"

#include "platform/base/strutils.h"

namespace assetdesk {

std::string CategoryPrintSelect(const std::string& gsdm, bool depreciation) {
    const std::string company = base::QuotedStr(gsdm);
    // cjl is stored as a fraction and printed as a percentage: 0.05 gives 5. A jtss other than
    // '1', null included, falls to the else.
    const std::string columns =
        depreciation ? "g.cjl*100 cjl, case g.jtss when '1' then '提折旧' else '不提折旧' end jtss, "
                       "rtrim(z.zjffmc) zjffmc, "
                     : "";
    // These are inner joins, so a category is listed only if both its method and its style exist,
    // even when the method's name is not printed. The company is set on all three tables to keep
    // out other companies' rows with the same numbers.
    return "select g.lbdm, rtrim(g.lbmc) lbmc, g.yjnx, rtrim(g.jldw) jldw, " + columns +
           "rtrim(k.ysmc) ysmc from FA_GDLB g, FA_YSLB k, FA_ZJFF z where g.zjff=z.zjffdm and "
           "g.kpys=k.ysdm and g.gsdm=" +
           company + " and k.gsdm=" + company + " and z.gsdm=" + company + " order by g.lbdm";
}

std::string UsageStatePrintSelect(const std::string& gsdm, bool depreciation) {
    const std::string jtzj =
        depreciation ? "case jtzj when '1' then '计提' else '不计提' end jtzj, " : "";
    return "select zkdm, rtrim(zkmc) zkmc, " + jtzj +
           "case zdy when '0' then '系统项' else '自定义项' end zdy from FA_SYZK where gsdm=" +
           base::QuotedStr(gsdm);
}

std::string ChangeWayPrintSelect(const std::string& gsdm) {
    return "select zjdm, rtrim(zjfs) zjfs, kmdm, rtrim(kmmc) kmmc, case zdy when '0' then '系统项' "
           "else '自定义项' end "
           "zdy from FA_ZJFS where gsdm=" +
           base::QuotedStr(gsdm);
}

}  // namespace assetdesk
