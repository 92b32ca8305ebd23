#include "assetdesk/reports/rows/usagestatistics.h"

#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const UsageStatisticsColumns[9] = {"Colsyqk", "Colgddm", "ColKpbh",
                                               "Colzcmc", "ColZclb", "ColSSbm",
                                               "ColQmyz", "ColLjzj", "ColQmjz"};

namespace {

std::string Text(const TQueryRows& q, std::size_t row, const char* column) {
    const data::Variant& v = q.Value(row, column);
    return v.IsNull() ? std::string() : std::string(base::Trim(v.AsString()));
}

double Number(const TQueryRows& q, std::size_t row, const char* column) {
    const data::Variant& v = q.Value(row, column);
    return v.IsNull() ? 0.0 : v.AsFloat();
}

}  // namespace

std::string UsageStatisticsCountSql(const std::string& company, const std::string& ym,
                                    bool oracle) {
    return "select count(gddm) sl from FA_KP where gsdm=" + bde::QuotedStr(company) + " and " +
           MonthOf("ksrq", oracle) + "<=" + bde::QuotedStr(ym);
}

TReportRows LoadUsageStatisticsRows(IProcedureChannel& procedures, const std::string& company,
                                    const std::string& year, const std::string& month) {
    TReportRows out({std::begin(UsageStatisticsColumns), std::end(UsageStatisticsColumns)});
    const TQueryRows q =
        procedures.Open("DataSetProviderRestKPData", {{"@gsdm", company}, {"@sYM", year + month}});
    if (q.Empty()) return out;
    out.cells.reserve(q.rows.size() + 1);
    double yzSum = 0, ljzjSum = 0;
    for (std::size_t r = 0; r < q.rows.size(); ++r) {
        const double yz = Number(q, r, "yz");
        double ljzj = Number(q, r, "ljzj");
        if (ljzj < 0.001) ljzj = 0;
        yzSum += yz;
        ljzjSum += ljzj;
        std::vector<std::string>& row = out.cells.emplace_back(out.columns.size());
        row[0] = Text(q, r, "sybmdm") + " " + Text(q, r, "sybm");
        row[1] = Text(q, r, "gddm");
        row[2] = Text(q, r, "kpbh");
        row[3] = Text(q, r, "gdmc");
        row[4] = Text(q, r, "lbdm") + " " + Text(q, r, "lbmc");
        row[5] = Text(q, r, "bmdm") + " " + Text(q, r, "bmmc");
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
