#include "paydesk/codestables/departments.h"

#include "platform/base/strutils.h"

namespace paydesk::codes {

using base::QuotedStr;

std::string DepartmentListSelect(const std::string& gsdm) {
    return "Select gsdm,bmdm,bmmc,fzrdm,tel,JLR_ID,JL_RQ,XGR_ID,XG_RQ,SYZT from PUBBMXX where GSDM=" +
           QuotedStr(gsdm) + " order by bmdm";
}

std::optional<TDepartment> FindDepartment(wages::IPayrollDatabase& db, const std::string& gsdm,
                                          const std::string& bmdm) {
    const data::DataPacket p =
        db.Select("Select BMDM,bmmc from PUBBMXX where BMDM=" + QuotedStr(bmdm) + " and GSDM=" + QuotedStr(gsdm));
    if (p.Rows.empty()) return std::nullopt;
    return TDepartment{wages::PacketText(p, 0, "BMDM"), wages::PacketText(p, 0, "bmmc")};
}

}  // namespace paydesk::codes
