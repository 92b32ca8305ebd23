/*
 * Joins two selects in memory: one gives the item's sums by company code and run, the other the
 * company codes and names. The year's last run is read before either, because it sets the length
 * of every row's run vector. Each company then walks through all the sums and adds up those that
 * belong to it, while the total row takes a sum only where the two codes are equal.
 */
#include "paydesk/reports/grouppayout.h"

#include <cstdlib>

#include "paydesk/reports/payruns.h"
#include "paydesk/reports/wagestatistics.h"
#include "platform/base/strutils.h"

namespace paydesk::reports {

namespace {

using base::Currency;
using base::QuotedStr;
using base::Trimmed;

// A company's row takes the rows of its own code and of every code beginning with it; a blank
// code is a company of its own, not the prefix of every other.
bool InGroupOf(const std::string& company, const std::string& code) {
    return company.empty() ? code.empty() : code.starts_with(company);
}

}  // namespace

TGroupPayoutSummary GroupPayoutSummary(wages::IPayrollDatabase& db, const TReportScope& s,
                                       const TGZFields& item, const std::string& year) {
    TGroupPayoutSummary result;
    // The column name is joined into the statement unquoted, so it is used only after
    // StatisticsItems has kept the item.
    const std::vector<TGZFields> items = StatisticsItems({item});
    if (items.empty()) {
        result.Outcome = TGroupPayoutSummary::NoItem;
        return result;
    }
    const std::string field = items.front().FieldName;
    result.Runs = QueryMaxPayRun(db, s, year);
    if (result.Runs <= 0) {
        result.Outcome = TGroupPayoutSummary::NoData;
        return result;
    }
    const std::string company = ScopedCompany(s);
    std::string sql = "select gsdm,ffcs,sum(" + field + ") " + field + " from GZ_GZ where ffnd=" + QuotedStr(year);
    if (!company.empty()) sql += " and " + company;
    if (RealCategory(s)) sql += " and lbdm=" + QuotedStr(Trimmed(s.lbdm));
    const data::DataPacket sums = db.Select(sql + RightsConditions(s) + " group by gsdm,ffcs");
    if (sums.Rows.empty()) {
        result.Outcome = TGroupPayoutSummary::NoData;
        return result;
    }
    const data::DataPacket companies = db.Select(
        "select gsdm,gsmc from PUBGSZL" + (company.empty() ? "" : " where " + company) + " order by gsdm");
    const auto runs = static_cast<std::size_t>(result.Runs);
    TPayoutRunRow total{"合计", std::vector<Currency>(runs), Currency(), true};
    for (std::size_t c = 0; c < companies.Rows.size(); ++c) {
        const std::string code = Trimmed(wages::PacketText(companies, c, "gsdm"));
        TPayoutRunRow row{Trimmed(wages::PacketText(companies, c, "gsmc")), std::vector<Currency>(runs), Currency(),
                          false};
        // A matching sum counts even when it is null or zero, so such a company still gets a row.
        bool any = false;
        for (std::size_t r = 0; r < sums.Rows.size(); ++r) {
            const std::string rowCode = Trimmed(wages::PacketText(sums, r, "gsdm"));
            if (!InGroupOf(code, rowCode)) continue;
            const long run = wages::PacketValue(sums, r, "ffcs").AsInt64();
            // Run n is kept at index n-1, so a run outside 1 to Runs would write outside the
            // vectors.
            if (run < 1 || run > result.Runs) continue;
            any = true;
            const data::Variant v = wages::PacketValue(sums, r, field);
            const Currency value = v.IsNull() ? Currency() : Currency(v.AsFloat());
            row.Runs[static_cast<std::size_t>(run - 1)] += value;
            row.Total += value;
            // With 100 for code 01 and 50 for code 0101, row 01 shows 150 and row 0101 shows 50,
            // while the total takes each sum once and gives 150.
            if (rowCode == code) {
                total.Runs[static_cast<std::size_t>(run - 1)] += value;
                total.Total += value;
            }
        }
        if (any) result.Rows.push_back(std::move(row));
    }
    result.Rows.push_back(std::move(total));
    return result;
}

}  // namespace paydesk::reports
