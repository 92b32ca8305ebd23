/*
 * Reads category sums already formed by the procedure, puts them into TCodeGroups and then prints
 * the categories of FA_GDLB in code order, each with or without the categories below it. The total
 * row comes from the procedure's rows rather than from the printed ones, so overlapping parent and
 * child rows do not inflate it. WriteValues lays out both kinds of row, which keeps their rules
 * alike.
 */
#include "assetdesk/reports/rows/valuestructure.h"

#include "assetdesk/reports/rows/structurerows.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const ValueStructureColumns[7] = {"colzclb",     "Colsl",     "colqmyz",  "colqmljzjsz",
                                              "colqmljzjbl", "colqmjzsz", "colqmjzbl"};

namespace {

// The row rule: the count when there is one, the original value, then each of the
// depreciation, the net value and their shares of the original value when above 0.001.
void WriteValues(TReportRows& out, std::size_t row, const TFigures& f) {
    if (f.count > 0) out.At(row, "Colsl") = std::to_string(f.count);
    const double yz = f.yz.Value(), lj = f.ljzj.Value(), net = static_cast<double>(f.Net()) / 10000;
    out.At(row, "colqmyz") = ScaledText(f.yz.Count());
    out.At(row, "colqmljzjsz") = TotalText(lj);
    out.At(row, "colqmjzsz") = TotalText(net);
    // Stops before the divisions when there is no original value to share, leaving both share
    // cells blank. With 1000 and a depreciation of 250 the shares are 25 and 75.
    if (yz <= 0.001) return;
    out.At(row, "colqmljzjbl") = TotalText(lj / yz * 100);
    out.At(row, "colqmjzbl") = TotalText(net / yz * 100);
}

}  // namespace

std::string ValueStructureCountSql(const std::string& company, const std::string& ym,
                                   const std::string& category, const std::string& department) {
    return "select count(gddm) sl from FA_KP where gsdm=" + bde::QuotedStr(company) + " and " +
           MonthOf("ksrq", false) + "<=" + bde::QuotedStr(ym) + " and ysh='1'" +
           CodePrefixCondition("lbdm", category) + CodePrefixCondition("bmdm", department);
}

TReportRows LoadValueStructureRows(IProcedureChannel& procedures, ICardDatabase& db,
                                   const TValueStructureInput& in) {
    TReportRows out({std::begin(ValueStructureColumns), std::end(ValueStructureColumns)});
    const TQueryRows q = procedures.Open(
        "DataSetProviderKPLBSumData",
        {{"@sYM", in.ym}, {"@gsdm", in.company}, {"@Bmdm", in.department}, {"@Lbdm", in.category}});
    if (q.Empty()) return out;
    // One row per category code: its figures, the count from sl.
    TCodeGroups groups;
    const std::size_t lbdm = q.Column("lbdm"), yz = q.Column("yz"), ljzj = q.Column("ljzj"),
                      sl = q.Column("sl");
    for (std::size_t r = 0; r < q.rows.size(); ++r) {
        TFigures f;
        // The procedure's rows are sums, so the number of cards must come from sl; counting rows
        // would count categories.
        f.count = static_cast<std::int64_t>(CellNumber(q, r, sl));
        f.yz.Add(CellNumber(q, r, yz));
        f.ljzj.Add(CellNumber(q, r, ljzj));
        // Only the category matters here, so the second code is empty throughout. Going through
        // Add rather than assigning lets several rows of one category accumulate.
        groups.groups[{CellText(q, r, lbdm), ""}].Add(f);
        groups.total.Add(f);
    }
    std::string list = "select lbdm,lbmc from FA_GDLB where gsdm=" + bde::QuotedStr(in.company);
    // The list is narrowed the same way as the match below: by prefix with the lower categories,
    // by equality without them.
    if (!in.category.empty())
        list += in.includeLower ? CodePrefixCondition("lbdm", in.category)
                                : " and lbdm=" + bde::QuotedStr(in.category);
    std::vector<TCodeName> categories;
    try {
        categories = LoadCodeList(db, list + " order by lbdm");
    } catch (const base::EDatabaseError&) {
        // Only the category list's failure becomes a report stop; one from the procedure above
        // passes through unchanged.
        throw EReportStop("打开数据库失败！", true);
    }
    const TMatch match = in.includeLower ? TMatch::Prefix : TMatch::Exact;
    for (const TCodeName& c : categories) {
        const TFigures f = groups.Select(c.code, match, "", TMatch::Prefix);
        // Leaves out categories without cards and those worth 0.001 or less (10 in 1/10000); their
        // figures still count in the total.
        if (f.count == 0 || f.yz.Count() <= 10) continue;
        const std::size_t row = out.AddRow();
        out.At(row, "colzclb") =
            Spaces(2 * (CodeLevel(in.categoryRule, c.code) - 1)) + c.code + c.name;
        WriteValues(out, row, f);
    }
    const std::size_t total = out.AddRow();
    out.At(total, "colzclb") = "合计";
    WriteValues(out, total, groups.total);
    return out;
}

}  // namespace assetdesk
