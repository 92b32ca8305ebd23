#include "assetdesk/reports/rows/assetdepreciationlist.h"

#include <map>

#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

const char* const AssetDepreciationListColumns[8] = {"colzcmc",   "colgddm",   "colyznc",
                                                     "colyzqm",   "colLjzjnc", "colLjzjqm",
                                                     "colbyzj",   "colymjz"};

TReportRows LoadAssetDepreciationListRows(IProcedureChannel& procedures,
                                          const TAssetDepreciationQuery& q) {
    TReportRows out({std::begin(AssetDepreciationListColumns), std::end(AssetDepreciationListColumns)});
    const TQueryRows month = procedures.Open(
        "DataSetProviderKPZJdata", {{"@gsdm", q.company}, {"@sYM", q.year + q.month},
                                    {"@lbdm", q.category}, {"@bmdm", q.department}, {"@sType", "Y"}});
    if (month.Empty()) return out;
    const std::string yearEnd = std::to_string(base::StrToInt(q.year) - 1) + "12";
    const TQueryRows opening =
        procedures.Open("DataSetProviderRestKPData", {{"@gsdm", q.company}, {"@sYM", yearEnd}});
    std::map<std::string, std::pair<double, double>> atYearEnd;
    for (std::size_t r = 0; r < opening.rows.size(); ++r)
        atYearEnd[CellText(opening, r, "gddm")] = {CellNumber(opening, r, "yz"), CellNumber(opening, r, "ljzj")};

    double t[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t r = 0; r < month.rows.size(); ++r) {
        const double d = CellNumber(month, r, "yzj");
        if (!q.withUndepreciated && d == 0) continue;
        const std::string gddm = CellText(month, r, "gddm");
        const double a = CellNumber(month, r, "yz"), b = CellNumber(month, r, "ljzj");
        const auto found = atYearEnd.find(gddm);
        const double a0 = found == atYearEnd.end() ? 0 : found->second.first;
        const double b0 = found == atYearEnd.end() ? 0 : found->second.second;
        const double values[6] = {a0, a, b0, b, d, a - b};
        std::vector<std::string>& row = out.cells.emplace_back(out.columns.size());
        row[0] = CellText(month, r, "gdmc");
        row[1] = gddm;
        for (int i = 0; i < 6; ++i) {
            row[static_cast<std::size_t>(i) + 2] = AmountText(values[i]);
            t[i] += values[i];
        }
    }
    if (out.Empty()) return out;
    std::vector<std::string>& total = out.cells.emplace_back(out.columns.size());
    total[0] = "合计";
    for (int i = 0; i < 6; ++i) total[static_cast<std::size_t>(i) + 2] = TotalText(t[i]);
    return out;
}

TReportRows ReloadAssetDepreciationListRows(IProcedureChannel& procedures,
                                            const TAssetDepreciationQuery& query) {
    TReportRows out = LoadAssetDepreciationListRows(procedures, query);
    for (std::size_t r = 0; r + 1 < out.Count(); ++r) {
        for (const char* column : {"colLjzjnc", "colLjzjqm"})
            if (base::StrToFloatDef(out.At(r, column), 0) <= 0.001) out.At(r, column).clear();
        for (const char* column : {"colbyzj", "colymjz"})
            if (base::StrToFloatDef(out.At(r, column), 0) <= 0) out.At(r, column).clear();
    }
    return out;
}

}  // namespace assetdesk
