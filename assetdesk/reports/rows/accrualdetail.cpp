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
    return v.IsNull() ? 0.0 : RoundedAmount(v.AsFloat());
}

// A change record's content read as an amount: empty is 0; text that is no number raises
// base::EConvertError, never counts as 0.
double TextAmount(const data::Variant& v) {
    return v.IsNull() ? 0.0
                      : base::RoundHalfAway18(ParseAmountText(base::Trim(v.AsString())).ToDouble(), 4);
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
    // The audited cards of the month and of the month before, each month's by the codes as of
    // then, with only the figures the report shows of them, in one request.
    const std::string ym = q.year + q.month, before = MonthBefore(ym);
    const TQueryRows cards = procedures.Open(
        "DataSetProviderKPTwoPeriodFigures",
        {{"@gsdm", q.company}, {"@sYM", ym}, {"@lbdm", q.category}, {"@bmdm", q.department},
         {"@sType", "Y"}, {"@sYM0", before}, {"@sFilter0", "1"}});
    const std::size_t inMonth = cards.Column("bq"), inLast = cards.Column("sq");
    auto among = [&cards](std::size_t r, std::size_t flag) { return CellText(cards, r, flag) == "1"; };
    bool anyMonth = false, anyLast = false;
    for (std::size_t r = 0; r < cards.rows.size(); ++r) {
        anyMonth = anyMonth || among(r, inMonth);
        anyLast = anyLast || among(r, inLast);
    }
    if (!anyMonth || (byCard && !anyLast)) return out;
    struct TChanges {
        double increase = 0, decrease = 0;
    };
    std::map<std::string, TChanges> lastChanges;
    const TQueryRows changes = db.Select(
        "select gddm,bdqnr,bdhnr,bdlx from FA_BDD where gsdm=" + bde::QuotedStr(q.company) +
        (byCard ? " and bdlx in ('Z','J')" : " and bdlx in ('1','2','Z','J')") +
        " and substring(bdrq,1,6)=" + bde::QuotedStr(before) + " order by gddm");
    for (std::size_t r = 0; r < changes.rows.size(); ++r) {
        TChanges& l = lastChanges[CellText(changes, r, "gddm")];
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
    const std::size_t gddmColumn = cards.Column("gddm"), gdmcColumn = cards.Column("gdmc");
    const std::size_t yzColumn = cards.Column("yz"), yzjColumn = cards.Column("yzj");
    const std::size_t yzjlColumn = cards.Column("yzjl"), ljzjColumn = cards.Column("ljzj");
    const std::size_t jczColumn = cards.Column("jcz"), yz0Column = cards.Column("yz0");
    const std::size_t yzj0Column = cards.Column("yzj0"), yzjl0Column = cards.Column("yzjl0");
    auto value = [&cards](std::size_t r, std::size_t column) -> const data::Variant& {
        return cards.rows[r][column];
    };
    auto plain = [](const data::Variant& v) { return v.IsNull() ? 0.0 : v.AsFloat(); };
    double t[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t r = 0; r < cards.rows.size(); ++r) {
        if (!among(r, inMonth)) continue;
        const double yzj = Amount(value(r, yzjColumn));
        if (!q.withUndepreciated && yzj == 0) continue;
        const std::string gddm = CellText(cards, r, gddmColumn);
        // The month before's figures of a card among that month's, and its changes then.
        double lyz = 0, lyzj = 0, lyzjl = 0;
        if (among(r, inLast)) {
            lyz = Amount(value(r, yz0Column));
            lyzj = Amount(value(r, yzj0Column));
            lyzjl = plain(value(r, yzjl0Column));
        }
        const auto found = lastChanges.find(gddm);
        const TChanges l = found == lastChanges.end() ? TChanges{} : found->second;
        const double yz = Amount(value(r, yzColumn)), ljzj = Amount(value(r, ljzjColumn));
        const double jcz = Amount(value(r, jczColumn));
        const double yzjl = plain(value(r, yzjlColumn));
        const double net = yz - ljzj;
        // The cells in the order of AccrualDetailColumns.
        std::vector<std::string>& row = out.cells[out.AddRow()];
        row[0] = CellText(cards, r, gdmcColumn);
        row[1] = gddm;
        row[2] = AmountText(lyz);
        row[3] = Above(lyzj, 0);
        row[4] = rate(lyzjl);
        row[5] = Above(l.increase, 0);
        row[6] = Above(l.decrease, 0);
        row[7] = AmountText(yz);
        row[8] = Above(yzj, 0);
        row[9] = rate(yzjl);
        row[10] = Above(ljzj, 0.002);
        row[11] = Above(net, 0);
        row[12] = Above(jcz, 0);
        const double values[9] = {lyz, lyzj, l.increase, l.decrease, yz, yzj, ljzj, net, jcz};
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
