#include "paydesk/codestables/employees.h"

#include "platform/base/strutils.h"

namespace paydesk::codes {

using base::QuotedStr;

std::string EmployeeListSelect(const std::string& gsdm, bool stopped) {
    return "Select * from GZ_ZYXX where GSDM=" + QuotedStr(gsdm) + (stopped ? "" : " and gztf<>'是'") +
           " order by zydm";
}

std::string MoveEmployeeToDepartment(wages::IPayrollDatabase& db, const std::string& gsdm,
                                     const std::string& lbdm, const std::string& zydm,
                                     const std::string& bmdm, const std::string& bmmc) {
    const std::string company = QuotedStr(gsdm);
    const std::string code = QuotedStr(bmdm);
    const std::string name = QuotedStr(bmmc);
    const std::string rows = " from GZ_GZ where gsdm=" + company + " and lbdm=" + QuotedStr(lbdm) +
                             " and zydm=" + QuotedStr(zydm);
    const std::string latestYear = "(select max(ffnd)" + rows + ")";
    return wages::ExecuteInTransaction(
        db, {"update GZ_ZYXX set bmdm=" + code + ", bmmc=" + name + " where zydm=" + QuotedStr(zydm) +
                 " and gsdm=" + company + " and lbdm=" + QuotedStr(lbdm),
             "update GZ_GZ set bmdm=" + code + ", bmmc=" + name + " where gsdm=" + company +
                 " and lbdm=" + QuotedStr(lbdm) + " and zydm=" + QuotedStr(zydm) + " and ffnd=" + latestYear +
                 " and ffcs=(select max(ffcs)" + rows + " and ffnd=" + latestYear + ")"});
}

}  // namespace paydesk::codes
