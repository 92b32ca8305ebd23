/*
 * Loads a month's card list from a stored procedure and then, for cards with rows in FA_ZJFP,
 * replaces yyyf by what is left after the months booked there.
 */
#include "assetdesk/reports/rows/cardinputlist.h"

#include <unordered_map>

#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

TQueryRows LoadCardInputRows(IProcedureChannel& procedures, ICardDatabase& db,
                             const TCardInputQuery& q) {
    TQueryRows rows = procedures.Open("DataSetProviderKPinput",
                                      {{"@gsdm", q.company},
                                       {"@bmdm", q.department},
                                       {"@lbdm", q.category},
                                       {"@sType", std::string(1, q.kind)},
                                       {"@sYM", q.ym}});
    // The months booked matter only to the cards listed.
    if (rows.Empty()) return rows;
    const std::string company = bde::QuotedStr(q.company);
    // The sum runs over the whole company, so one test holds for all cards listed. businessDate
    // must carry at least its yyyymm part, from which the column and the year are cut.
    const TQueryRows month =
        db.Select("select sum(zj" + q.businessDate.substr(4, 2) + ") ZL from FA_ZJFP where gsdm=" +
                  company + " and kjnd=" + bde::QuotedStr(q.businessDate.substr(0, 4)));
    const bool depreciated = !month.Empty() && CellNumber(month, 0, "ZL") != 0;
    // Each positive month adds 1, and without a year condition the years of a card add up: 12
    // months booked in one year and 3 in the next give 15.
    std::string months = " select gddm,sum((case when zj01>0 then 1 else 0 end)";
    for (int m = 2; m <= 12; ++m)
        months += "+(case when zj" + std::string(m < 10 ? "0" : "") + std::to_string(m) +
                  ">0 then 1 else 0 end)";
    months += ") sl from fa_zjfp where gsdm=" + company + " group by gddm";
    const TQueryRows counts = db.Select(months);
    std::unordered_map<std::string, int> booked;
    booked.reserve(counts.rows.size());
    for (std::size_t r = 0; r < counts.rows.size(); ++r)
        booked.emplace(CellText(counts, r, std::size_t{0}),
                       static_cast<int>(CellNumber(counts, r, std::size_t{1})));
    const std::size_t gddm = rows.Column("gddm"), yyyf = rows.Column("yyyf");
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        const auto n = booked.find(CellText(rows, r, gddm));
        // A card without FA_ZJFP rows keeps its yyyf as loaded.
        if (n == booked.end()) continue;
        const int y = static_cast<int>(CellNumber(rows, r, yyyf));
        // With y = 10 and 3 months booked, 7 is shown, or 8 when depreciated is set; y = 3 gives 0
        // in both cases.
        const int shown = y <= n->second ? 0 : y - n->second + (depreciated ? 1 : 0);
        rows.rows[r][yyyf] = data::Variant(shown);
    }
    return rows;
}

}  // namespace assetdesk
