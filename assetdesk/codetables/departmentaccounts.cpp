/*
 * Builds the SQL that lists, prints and sets the departments' accounts. Department codes form a
 * tree by prefix, so a subtree is reached with a like pattern. The selects are only returned as
 * text, while the write composes statements whose order matters and hands them to
 * TryInOneTransaction.
 */
#include "assetdesk/codetables/departmentaccounts.h"

#include <vector>

#include "assetdesk/codetables/transactionbatch.h"
#include "platform/base/strutils.h"

namespace assetdesk {

std::string DepartmentStateListSelect(const std::string& gsdm) {
    return "select bmdm,bmmc,syzt from PUBBMXX where gsdm=" + base::QuotedStr(gsdm) +
           " order by bmdm";
}

std::string DepartmentAccountsSelect(const std::string& gsdm) {
    return "select * from FA_BMZJ where gsdm=" + base::QuotedStr(gsdm);
}

// These are inner joins, so a row whose department or account has no record in the same company is
// left off the list.
std::string DepartmentAccountsPrintSelect(const std::string& gsdm) {
    // The joins keep to the company.
    return "select rtrim(f.bmdm) bmdm, rtrim(b.bmmc) bmmc, rtrim(f.kmdm) kmdm, rtrim(k.kmmc) kmmc "
           "from "
           "FA_BMZJ f, PUBBMXX b, GL_KMXX k where f.bmdm=b.bmdm and f.kmdm=k.kmdm and "
           "b.gsdm=f.gsdm and k.gsdm=f.gsdm and f.gsdm=" +
           base::QuotedStr(gsdm) + " order by f.bmdm";
}

bool WriteDepartmentAccount(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm,
                            const std::string& kmdm, const std::string& previous,
                            const std::string& state) {
    const std::string company = base::QuotedStr(gsdm);
    const std::string a = base::QuotedStr(kmdm);
    const std::string d = base::QuotedStr(bmdm);
    // For bmdm 01 the pattern is 01%, which takes in 01 itself as well as 0101.
    const std::string subtree = base::QuotedStr(bmdm + "%");
    // Departments without a row first get one with a blank account, so that the fill can reach
    // them; blanks left anywhere in the company are deleted last. The department's `state` is
    // written after the step from '0' to '1', or that step could overwrite it.
    const std::vector<std::string> batch = {
        "insert into FA_BMZJ (gsdm,bmdm,kmdm) select gsdm,bmdm,' ' from PUBBMXX b where "
        "gsdm=" +
            company + " and bmdm like " + subtree +
            " and not exists (select * from FA_BMZJ f where f.gsdm=b.gsdm and f.bmdm=b.bmdm)",
        "update FA_BMZJ set kmdm=" + a + " where gsdm=" + company + " and bmdm=" + d,
        "update FA_BMZJ set kmdm=" + a + " where gsdm=" + company +
            " and (kmdm=' ' or kmdm is null) and bmdm like " + subtree,
        "update FA_KP set ZJKMDM=" + a + " where gsdm=" + company +
            " and (zjkmdm is null or zjkmdm=' ' or zjkmdm=" + base::QuotedStr(previous) +
            ") and (bmdm like " + subtree + ")",
        "update PUBBMXX set syzt='1' where gsdm=" + company + " and bmdm like " + subtree +
            " and syzt='0'",
        "update PUBBMXX set syzt=" + base::QuotedStr(state) + " where gsdm=" + company +
            " and bmdm=" + d,
        "delete from FA_BMZJ where kmdm=' ' and gsdm=" + company,
    };
    return TryInOneTransaction(db, batch);
}

}  // namespace assetdesk
