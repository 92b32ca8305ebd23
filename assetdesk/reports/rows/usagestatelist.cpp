/*
 * Groups a month's cards by usage state and walks the caller's states, summing for each its own
 * group and the groups below it. A state's row thus already holds its sub-states, so the state
 * rows need not add up to the total. The total row is taken from the figures of all cards and also
 * covers cards whose code matches no listed state.
 */
#include "assetdesk/reports/rows/usagestatelist.h"

#include "assetdesk/reports/rows/structurerows.h"

namespace assetdesk {

const char* const UsageStateListColumns[7] = {"colsyzk",    "colyzsz", "colyzzzz", "colljzjsz",
                                              "Colljzjzzz", "coljzsz", "coljzzzz"};

namespace {

// The usage states have two levels: codes of one character and of four.
constexpr const char* UsageStateRule = "1-3";

}  // namespace

TReportRows LoadUsageStateListRows(IProcedureChannel& procedures, const std::string& company,
                                   const std::string& ym, const std::vector<TCodeName>& states) {
    TReportRows out({std::begin(UsageStateListColumns), std::end(UsageStateListColumns)});
    // One code is enough here, so zkdm fills both places of the grouping and Select leaves the
    // second open.
    const TCodeGroups groups = GroupCards(LoadMonthCards(procedures, company, ym), "zkdm", "zkdm");
    const TFigures& all = groups.total;
    if (all.count == 0) return out;
    // Past this check t is above 0, which the divisions below rely on.
    if (all.yz.Count() <= 0) throw EReportStop("数据库表中没有数据。", true);
    const double t = all.yz.Value();
    for (const TCodeName& s : states) {
        const TFigures f = groups.Select(s.code, TMatch::Prefix, "", TMatch::Prefix);
        if (f.count == 0 || f.yz.Count() <= 0) continue;
        const double y = f.yz.Value(), l = f.ljzj.Value(),
                     net = static_cast<double>(f.Net()) / 10000;
        const std::size_t row = out.AddRow();
        out.At(row, "colsyzk") =
            Spaces(2 * (CodeLevel(UsageStateRule, s.code) - 1)) + s.code + s.name;
        out.At(row, "colyzsz") = ScaledText(f.yz.Count());
        out.At(row, "colyzzzz") = AmountText(y / t * 100);
        out.At(row, "colljzjsz") = TotalText(l);
        // The threshold is on the ratio, not the percentage: with t = 100000 a depreciation of 50
        // gives 0.0005 and leaves the cell blank, while 200 gives 0.002, a share of 0.2.
        if (l / t > 0.001) out.At(row, "Colljzjzzz") = AmountText(l / t * 100);
        out.At(row, "coljzsz") = TotalText(net);
        if (net / t > 0.001) out.At(row, "coljzzzz") = AmountText(net / t * 100);
    }
    const double l = all.ljzj.Value(), net = static_cast<double>(all.Net()) / 10000;
    const std::size_t total = out.AddRow();
    out.At(total, "colsyzk") = "合计";
    out.At(total, "colyzsz") = ScaledText(all.yz.Count());
    out.At(total, "colyzzzz") = "100";
    out.At(total, "colljzjsz") = ScaledText(all.ljzj.Count());
    out.At(total, "Colljzjzzz") = AmountText(l / t * 100);
    out.At(total, "coljzsz") = ScaledText(all.Net());
    out.At(total, "coljzzzz") = AmountText(net / t * 100);
    return out;
}

}  // namespace assetdesk
