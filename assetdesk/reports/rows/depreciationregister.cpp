#include "assetdesk/reports/rows/depreciationregister.h"

#include "platform/base/strutils.h"

namespace assetdesk {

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

std::vector<TRegisterRow> LoadRegisterRows(IProcedureChannel& procedures,
                                           const std::string& company, const std::string& ym,
                                           const std::string& category,
                                           const std::string& department) {
    const TQueryRows q = procedures.Open("DataSetProviderKPZJdata", {{"@gsdm", company},
                                                                     {"@sYM", ym},
                                                                     {"@lbdm", category},
                                                                     {"@bmdm", department},
                                                                     {"@sType", "Y"}});
    std::vector<TRegisterRow> rows;
    if (q.Empty()) return rows;
    rows.reserve(q.rows.size() + 1);
    TRegisterRow total;
    total.gddm = "合计";
    for (std::size_t r = 0; r < q.rows.size(); ++r) {
        TRegisterRow& row = rows.emplace_back();
        row.kpbh = static_cast<int>(Number(q, r, "kpbh"));
        row.gddm = Text(q, r, "gddm");
        row.gdmc = Text(q, r, "gdmc");
        row.bmdm = Text(q, r, "bmdm");
        row.bmmc = Text(q, r, "bmmc");
        row.lbdm = Text(q, r, "lbdm");
        row.lbmc = Text(q, r, "lbmc");
        row.yz = Number(q, r, "yz");
        row.jcz = Number(q, r, "jcz");
        row.yzjl = Number(q, r, "yzjl");
        row.yzj = Number(q, r, "yzj");
        row.ljzj = Number(q, r, "ljzj");
        row.ygzl = Number(q, r, "ygzl");
        row.ljgzl = Number(q, r, "ljgzl");
        total.yz += row.yz;
        total.jcz += row.jcz;
        total.ljgzl += row.ljgzl;
        total.ljzj += row.ljzj;
        total.ygzl += row.ygzl;
        total.yzj += row.yzj;
    }
    rows.push_back(total);
    return rows;
}

}  // namespace assetdesk
