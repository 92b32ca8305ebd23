/*
 * Writes the two queries that sum one month's depreciation, by department or by category, and
 * totals the amounts they return. Both queries take their month column and their company and year
 * condition from the same helper, so they read the same slice of FA_ZJFP.
 */
#include "assetdesk/vouchers/depreciationallocation.h"

#include <cmath>

#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

// The month's column of FA_ZJFP and the condition on the company and year.
struct TMonth {
    std::string Column;
    std::string Where;
};

// The date 20240315 gives the column z.zj03 and the year 2024. The month goes into the column name
// unquoted, so the date must already be checked as yyyymmdd.
TMonth MonthOf(const std::string& company, const std::string& date) {
    return {"z.zj" + date.substr(4, 2), " where z.gsdm=" + base::QuotedStr(company) +
                                            " and z.kjnd=" + base::QuotedStr(date.substr(0, 4))};
}

}  // namespace

std::string DepartmentDepreciationQuery(const std::string& company, const std::string& date) {
    const TMonth m = MonthOf(company, date);
    // The department that bore the month: the one named in the month's bmmcMM (the lowest
    // code where two share the name), else the card's own.
    const std::string department = "isnull(n.bmdm, k.bmdm)";
    // Grouping is by code alone, so names and accounts go through max(). The subquery n keeps one
    // code per department name, which stops the join from counting a card's depreciation twice.
    return "select bmdm=rtrim(" + department + "), bmmc=max(isnull(b.bmmc,'')), "
           "kmdm=max(isnull(g.kmdm,'')), kmmc=max(isnull(g.kmmc,'')), zj=sum(" + m.Column +
           ") from FA_ZJFP z "
           "join FA_KP k on k.gsdm=z.gsdm and k.gddm=z.gddm "
           "left join (select gsdm, bmmc, bmdm=min(bmdm) from PUBBMXX group by gsdm, bmmc) n "
           "on n.gsdm=z.gsdm and n.bmmc=z.bmmc" + date.substr(4, 2) + " "
           "left join PUBBMXX b on b.gsdm=k.gsdm and b.bmdm=" + department + " "
           "left join FA_BMZJ a on a.gsdm=k.gsdm and a.bmdm=" + department + " "
           "left join GL_KMXX g on g.gsdm=k.gsdm and g.kmdm=a.kmdm" +
           m.Where + " group by rtrim(" + department + ") having sum(" + m.Column +
           ") > 0 order by rtrim(" + department + ")";
}

std::string CategoryDepreciationQuery(const std::string& company, const std::string& date) {
    const TMonth m = MonthOf(company, date);
    return "select lbdm=rtrim(k.lbdm), lbmc=max(isnull(k.lbmc,'')), zj=sum(" + m.Column +
           ") from FA_ZJFP z join FA_KP k on k.gsdm=z.gsdm and k.gddm=z.gddm" + m.Where +
           " group by rtrim(k.lbdm) having sum(" + m.Column + ") > 0 order by rtrim(k.lbdm)";
}

// Rounding each amount before adding keeps binary fractions from piling up: 0.1 and 0.2 become
// 1000 and 2000, total 3000.
long long AllocationTotalTenThousandths(const std::vector<double>& amounts) {
    long long total = 0;
    for (double amount : amounts) total += std::llround(amount * 10000);
    return total;
}

}  // namespace assetdesk
