/*
 * Turns the card state that the month's procedure restores into one grid row per card, keeping the
 * procedure's order, and closes with a total row summed on the way. The count statement is
 * independent of that: it asks FA_KP directly by start month, so its number need not equal the
 * number of rows.
 */
#include "assetdesk/reports/rows/usagestatistics.h"

#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const UsageStatisticsColumns[9] = {"Colsyqk", "Colgddm", "ColKpbh",
                                               "Colzcmc", "ColZclb", "ColSSbm",
                                               "ColQmyz", "ColLjzj", "ColQmjz"};

std::string UsageStatisticsCountSql(const std::string& company, const std::string& ym,
                                    bool oracle) {
    return "select count(gddm) sl from FA_KP where gsdm=" + bde::QuotedStr(company) + " and " +
           MonthOf("ksrq", oracle) + "<=" + bde::QuotedStr(ym);
}

TReportRows LoadUsageStatisticsRows(IProcedureChannel& procedures, const std::string& company,
                                    const std::string& year, const std::string& month) {
    TReportRows out({std::begin(UsageStatisticsColumns), std::end(UsageStatisticsColumns)});
    // Year and month are joined as they come to form @sYM, so the month needs its leading zero:
    // "2024" and "03" give "202403".
    const TQueryRows q =
        procedures.Open("DataSetProviderRestKPData", {{"@gsdm", company}, {"@sYM", year + month}});
    if (q.Empty()) return out;
    out.cells.reserve(q.rows.size() + 1);
    const std::size_t sybmdm = q.Column("sybmdm"), sybm = q.Column("sybm"),
                      gddm = q.Column("gddm"), kpbh = q.Column("kpbh"),
                      gdmc = q.Column("gdmc"), lbdm = q.Column("lbdm"),
                      lbmc = q.Column("lbmc"), bmdm = q.Column("bmdm"),
                      bmmc = q.Column("bmmc"), yzAt = q.Column("yz"),
                      ljzjAt = q.Column("ljzj");
    double yzSum = 0, ljzjSum = 0;
    for (std::size_t r = 0; r < q.rows.size(); ++r) {
        const double yz = CellNumber(q, r, yzAt);
        double ljzj = CellNumber(q, r, ljzjAt);
        // Runs before the sums and the net value so that row and total agree. Negative
        // depreciation is cleared too: with yz 1000 and ljzj -5 the row nets 1000, not 1005.
        if (ljzj < 0.001) ljzj = 0;
        yzSum += yz;
        ljzjSum += ljzj;
        // The cells are filled by position, so the indexes 0 to 8 must follow the order of
        // UsageStatisticsColumns; reordering that array without these lines would put values under
        // the wrong headings.
        std::vector<std::string>& row = out.cells.emplace_back(out.columns.size());
        row[0] = CellText(q, r, sybmdm) + " " + CellText(q, r, sybm);
        row[1] = CellText(q, r, gddm);
        row[2] = CellText(q, r, kpbh);
        row[3] = CellText(q, r, gdmc);
        row[4] = CellText(q, r, lbdm) + " " + CellText(q, r, lbmc);
        row[5] = CellText(q, r, bmdm) + " " + CellText(q, r, bmmc);
        row[6] = AmountText(yz);
        row[7] = AmountText(ljzj);
        row[8] = AmountText(yz - ljzj);
    }
    const std::size_t total = out.AddRow();
    out.At(total, "Colsyqk") = "合计";
    out.At(total, "ColQmyz") = AmountText(yzSum);
    out.At(total, "ColLjzj") = TotalText(ljzjSum);
    out.At(total, "ColQmjz") = TotalText(yzSum - ljzjSum);
    return out;
}

}  // namespace assetdesk
