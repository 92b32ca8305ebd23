/*
 * Lists the month's depreciated assets with opening and closing figures and a total line. A single
 * request brings both periods side by side, so each card row is computed from one result row and
 * no second lookup is needed. The reload runs the same load and then only blanks small amounts in
 * the finished texts, which leaves the totals untouched.
 */
#include "assetdesk/reports/rows/assetdepreciationlist.h"

#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

// The loader fills the cells by position, so this order must match its values array, shifted by
// two for the name and code.
const char* const AssetDepreciationListColumns[8] = {"colzcmc",   "colgddm",   "colyznc",
                                                     "colyzqm",   "colLjzjnc", "colLjzjqm",
                                                     "colbyzj",   "colymjz"};

TReportRows LoadAssetDepreciationListRows(IProcedureChannel& procedures,
                                          const TAssetDepreciationQuery& q) {
    TReportRows out({std::begin(AssetDepreciationListColumns), std::end(AssetDepreciationListColumns)});
    // The month's audited cards by the codes beside every audited card at the year's opening
    // (the end of the year before), in one request.
    const std::string yearEnd = std::to_string(base::StrToInt(q.year) - 1) + "12";
    const TQueryRows cards = procedures.Open(
        "DataSetProviderKPTwoPeriodFigures",
        {{"@gsdm", q.company}, {"@sYM", q.year + q.month}, {"@lbdm", q.category},
         {"@bmdm", q.department}, {"@sType", "Y"}, {"@sYM0", yearEnd}, {"@sFilter0", "0"}});
    const std::size_t inMonth = cards.Column("bq"), gddm = cards.Column("gddm");
    const std::size_t gdmc = cards.Column("gdmc"), yz = cards.Column("yz"), ljzj = cards.Column("ljzj");
    const std::size_t yzj = cards.Column("yzj"), yz0 = cards.Column("yz0"), ljzj0 = cards.Column("ljzj0");
    double t[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t r = 0; r < cards.rows.size(); ++r) {
        // The result also holds cards found only at the year's opening; these are not listed.
        if (CellText(cards, r, inMonth) != "1") continue;
        const double d = CellNumber(cards, r, yzj);
        // Skipping comes before the adding up, so a card left out is missing from the totals too.
        // Only exactly 0 is skipped; a negative amount is kept.
        if (!q.withUndepreciated && d == 0) continue;
        // At the opening: 0 for a card not among the year's opening cards (its figures are null).
        const double a = CellNumber(cards, r, yz), b = CellNumber(cards, r, ljzj);
        const double a0 = CellNumber(cards, r, yz0), b0 = CellNumber(cards, r, ljzj0);
        // In the order of columns 2 to 7; the last is the net value, so 5000 of original value
        // less 1200 depreciated gives 3800.
        const double values[6] = {a0, a, b0, b, d, a - b};
        std::vector<std::string>& row = out.cells.emplace_back(out.columns.size());
        row[0] = CellText(cards, r, gdmc);
        row[1] = CellText(cards, r, gddm);
        for (int i = 0; i < 6; ++i) {
            row[static_cast<std::size_t>(i) + 2] = AmountText(values[i]);
            t[i] += values[i];
        }
    }
    // Without card rows there is no total line either.
    if (out.Empty()) return out;
    std::vector<std::string>& total = out.cells.emplace_back(out.columns.size());
    total[0] = "合计";
    // The totals come from the numbers, not from the texts of the rows.
    for (int i = 0; i < 6; ++i) total[static_cast<std::size_t>(i) + 2] = TotalText(t[i]);
    return out;
}

// A blanked amount remains in the total: a net value of -5 shows as empty but still lowers the sum
// by 5.
TReportRows ReloadAssetDepreciationListRows(IProcedureChannel& procedures,
                                            const TAssetDepreciationQuery& query) {
    TReportRows out = LoadAssetDepreciationListRows(procedures, query);
    // Stops before the last row, the total line. Written as r + 1, the test also holds for an
    // empty report, where Count() - 1 could wrap around.
    for (std::size_t r = 0; r + 1 < out.Count(); ++r) {
        // Text that is no number reads as 0 and is cleared as well. An amount of 0.001 is blanked,
        // 0.002 stays.
        for (const char* column : {"colLjzjnc", "colLjzjqm"})
            if (base::StrToFloatDef(out.At(r, column), 0) <= 0.001) out.At(r, column).clear();
        for (const char* column : {"colbyzj", "colymjz"})
            if (base::StrToFloatDef(out.At(r, column), 0) <= 0) out.At(r, column).clear();
    }
    return out;
}

}  // namespace assetdesk
