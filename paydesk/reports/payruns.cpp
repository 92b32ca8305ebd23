#include "paydesk/reports/payruns.h"

#include <cstdlib>

#include "platform/base/strutils.h"

namespace paydesk::reports {

namespace {

std::string Own(const std::string& gsdm, const std::string& lbdm) {
    return " from GZ_GZ where gsdm=" + base::QuotedStr(gsdm) + " and lbdm=" + base::QuotedStr(lbdm);
}

}  // namespace

std::pair<int, int> QueryPayYearRange(wages::IPayrollDatabase& db, const std::string& gsdm,
                                      const std::string& lbdm) {
    data::DataPacket rows = db.Select("select min(ffnd), max(ffnd)" + Own(gsdm, lbdm));
    if (rows.Rows.empty() || rows.Rows[0].Values[0].IsNull()) return {0, 0};
    return {std::atoi(rows.Rows[0].Values[0].AsString().c_str()),
            std::atoi(rows.Rows[0].Values[1].AsString().c_str())};
}

int QueryMaxPayRun(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& lbdm,
                   const std::string& year) {
    data::DataPacket rows = db.Select("select max(ffcs)" + Own(gsdm, lbdm) + " and ffnd=" + base::QuotedStr(year));
    if (rows.Rows.empty() || rows.Rows[0].Values[0].IsNull()) return 0;
    return static_cast<int>(rows.Rows[0].Values[0].AsInt64());
}

}  // namespace paydesk::reports
