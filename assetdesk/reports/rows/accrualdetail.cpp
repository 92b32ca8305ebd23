#include "assetdesk/reports/rows/accrualdetail.h"

#include <map>

#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const AccrualDetailColumns[13] = {
    "Colzcmc",    "colgddm",  "Colsyjtyz", "Colsyjtzje", "colyzjl", "Colyzzj", "Colyzjs",
    "Colbyjtyz",  "Colbyjtzje", "colbyzjl", "ColLjzj",   "Colymjz", "Coljzc"};

namespace {

// An amount as the report holds it: to the nearest 1/10000.
double Amount(const data::Variant& v) {
    return v.IsNull() ? 0.0 : base::RoundHalfAway18(v.AsFloat(), 4);
}

double TextAmount(const data::Variant& v) {
    return v.IsNull() ? 0.0 : base::RoundHalfAway18(base::StrToFloatDef(base::Trim(v.AsString()), 0), 4);
}

std::string Above(double value, double limit) {
    return value > limit ? AmountText(value) : std::string();
}

}  // namespace

std::string MonthBefore(const std::string& ym) {
    return PreviousMonth(ym);
}

namespace {

// What the two refreshes do apart: the by-card form counts only the value changes 'Z' and 'J'
// of the month before, needs cards in that month, writes the rates to four decimals as the
// shortest text and no "0" into the total's rate.
TReportRows AccrualRows(IProcedureChannel& procedures, ICardDatabase& db, const TAccrualQuery& q,
                        bool byCard) {
    TReportRows out({std::begin(AccrualDetailColumns), std::end(AccrualDetailColumns)});
    // The audited cards of a month with only the columns the report shows of them.
    auto cards = [&](const std::string& ym) {
        return procedures.Open("DataSetProviderKPMonthFigures",
                               {{"@gsdm", q.company}, {"@sYM", ym}, {"@lbdm", q.category},
                                {"@bmdm", q.department}, {"@sType", "Y"}});
    };
    const std::string ym = q.year + q.month, before = MonthBefore(ym);
    const TQueryRows month = cards(ym);
    if (month.Empty()) return out;
    const TQueryRows last = cards(before);
    if (byCard && last.Empty()) return out;
    struct TLast {
        double yz = 0, yzj = 0, yzjl = 0, increase = 0, decrease = 0;
    };
    std::map<std::string, TLast> lastMonth;
    for (std::size_t r = 0; r < last.rows.size(); ++r)
        lastMonth[CellText(last, r, "gddm")] = {Amount(last.Value(r, "yz")), Amount(last.Value(r, "yzj")),
                                            last.Value(r, "yzjl").IsNull() ? 0.0
                                                                           : last.Value(r, "yzjl").AsFloat()};
    const TQueryRows changes = db.Select(
        "select gddm,bdqnr,bdhnr,bdlx from FA_BDD where gsdm=" + bde::QuotedStr(q.company) +
        (byCard ? " and bdlx in ('Z','J')" : " and bdlx in ('1','2','Z','J')") +
        " and substring(bdrq,1,6)=" + bde::QuotedStr(before) + " order by gddm");
    for (std::size_t r = 0; r < changes.rows.size(); ++r) {
        TLast& l = lastMonth[CellText(changes, r, "gddm")];
        const std::string kind = CellText(changes, r, "bdlx");
        const double b = TextAmount(changes.Value(r, "bdqnr")), a = TextAmount(changes.Value(r, "bdhnr"));
        if (kind == "1" || kind == "Z") l.increase += a - b;
        if (kind == "2" || kind == "J") l.decrease += b - a;
    }
    auto rate = [&q, byCard](double value) {
        if (value <= 0) return std::string();
        if (byCard) return AmountText(base::RoundHalfAway18(value, 4));
        return base::FloatToStrF(value, base::ffFixed, 18, q.rateDecimals);
    };
    double t[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t r = 0; r < month.rows.size(); ++r) {
        const double yzj = Amount(month.Value(r, "yzj"));
        if (!q.withUndepreciated && yzj == 0) continue;
        const std::string gddm = CellText(month, r, "gddm");
        const auto found = lastMonth.find(gddm);
        const TLast l = found == lastMonth.end() ? TLast{} : found->second;
        const double yz = Amount(month.Value(r, "yz")), ljzj = Amount(month.Value(r, "ljzj"));
        const double jcz = Amount(month.Value(r, "jcz"));
        const double yzjl = month.Value(r, "yzjl").IsNull() ? 0.0 : month.Value(r, "yzjl").AsFloat();
        const double net = yz - ljzj;
        const std::size_t row = out.AddRow();
        out.At(row, "Colzcmc") = CellText(month, r, "gdmc");
        out.At(row, "colgddm") = gddm;
        out.At(row, "Colsyjtyz") = AmountText(l.yz);
        out.At(row, "Colsyjtzje") = Above(l.yzj, 0);
        out.At(row, "colyzjl") = rate(l.yzjl);
        out.At(row, "Colyzzj") = Above(l.increase, 0);
        out.At(row, "Colyzjs") = Above(l.decrease, 0);
        out.At(row, "Colbyjtyz") = AmountText(yz);
        out.At(row, "Colbyjtzje") = Above(yzj, 0);
        out.At(row, "colbyzjl") = rate(yzjl);
        out.At(row, "ColLjzj") = Above(ljzj, 0.002);
        out.At(row, "Colymjz") = Above(net, 0);
        out.At(row, "Coljzc") = Above(jcz, 0);
        const double values[9] = {l.yz, l.yzj, l.increase, l.decrease, yz, yzj, ljzj, net, jcz};
        for (int i = 0; i < 9; ++i) t[i] += values[i];
    }
    if (out.Empty()) return out;
    const std::size_t total = out.AddRow();
    out.At(total, "Colzcmc") = "本月合计";
    const char* columns[9] = {"Colsyjtyz", "Colsyjtzje", "Colyzzj", "Colyzjs", "Colbyjtyz",
                              "Colbyjtzje", "ColLjzj", "Colymjz", "Coljzc"};
    for (int i = 0; i < 9; ++i) out.At(total, columns[i]) = Above(t[i], 0);
    if (!byCard) out.At(total, "colbyzjl") = "0";
    return out;
}

}  // namespace

TReportRows LoadAccrualDetailRows(IProcedureChannel& procedures, ICardDatabase& db,
                                  const TAccrualQuery& query) {
    return AccrualRows(procedures, db, query, false);
}

TReportRows LoadAccrualDetailRowsByCard(IProcedureChannel& procedures, ICardDatabase& db,
                                        const TAccrualQuery& query) {
    return AccrualRows(procedures, db, query, true);
}

}  // namespace assetdesk
