/*
 * Turns an operator's stored row rights into one SQL condition for each of the two tables, joining
 * the rules for department, employee type and employee with "and".
 */
#include "paydesk/reports/userreportrights.h"

#include "paydesk/session/rights.h"
#include "platform/base/strutils.h"

namespace paydesk::reports {

std::vector<std::pair<std::string, std::string>> UserReportRowRights(wages::IPayrollDatabase& db, int operatorId,
                                                                     const std::string& modeLetters) {
    const struct {
        const char* kind;
        const char* column;
    } kinds[] = {{"0", "bmdm"}, {"L", "lxdm"}, {"2", "zydm"}};
    std::vector<std::pair<std::string, std::string>> rights;
    for (const char* table : {"gz_gz", "GZ_Zyxx"}) {
        std::string condition;
        for (const auto& k : kinds) {
            const data::DataPacket p = db.Select("select kzdm from GL_QXKZ where UserID=" + std::to_string(operatorId) +
                                                 " and kzlx=" + base::QuotedStr(k.kind));
            std::string codes;
            for (std::size_t r = 0; r < p.Rows.size(); ++r)
                codes += (codes.empty() ? "" : ",") + base::QuotedStr(base::Trimmed(wages::PacketText(p, r, "kzdm")));
            // With H the listed codes are the only ones allowed: 01 and 02 give in ('01','02').
            // Otherwise they are the ones shut out. An empty list therefore means no rows under H,
            // and no rule at all in the other case.
            const bool included = RightsModeLetter(modeLetters, k.kind) == "H";
            std::string rule;
            if (!codes.empty())
                rule = std::string(table) + "." + k.column + (included ? " in (" : " not in (") + codes + ")";
            else if (included)
                rule = "1=0";
            if (!rule.empty()) condition += (condition.empty() ? "" : " and ") + rule;
        }
        // The table is returned even when its condition is empty.
        rights.emplace_back(table, condition);
    }
    return rights;
}

}  // namespace paydesk::reports
