/*
 * Reads and writes a card's depreciation in FA_ZJFP, where a year is one row and a month is a set
 * of columns, so a month yyyymm is split into the row key kjnd and a two-digit column suffix.
 * SaveMonth only finds out whether the year's row exists and leaves the SQL to MonthRowsText,
 * which takes its cards as a table expression. The reads turn a missing row or a NULL figure into
 * zeros or an empty result instead of failing.
 */
#include "assetdesk/depreciation/depreciationrows.h"

#include "assetdesk/cards/cardtexts.h"
#include "platform/base/formatting.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// NULL counts as 0, so callers cannot tell a month never stored from one stored as 0.
double Number(const data::Variant& value) {
    return value.IsNull() ? 0 : value.AsFloat();
}

}  // namespace

std::string TDepreciationRows::Row(const std::string& gddm, const std::string& year) const {
    return " where " + c_.Company() + " and gddm=" + QuotedStr(gddm) +
           " and kjnd=" + QuotedStr(year);
}

TMonthFigures TDepreciationRows::MonthFigures(const std::string& gddm,
                                              const std::string& month) const {
    // For "200305" this gives "05", so the columns are zj05 and zjl05 in the row of 2003.
    std::string mm = month.substr(4, 2);
    TQueryRows rows = c_.db.Select("select zj" + mm + ", zjl" + mm + " from FA_ZJFP" +
                                   Row(gddm, month.substr(0, 4)));
    if (rows.Empty()) return {};
    return {Number(rows.rows[0][0]), Number(rows.rows[0][1])};
}

void TDepreciationRows::SaveMonth(const std::string& gddm, const std::string& month, double zj,
                                  double zjl, const std::string& bmmc) const {
    TQueryRows count = c_.db.Select("select count(*) from FA_ZJFP" + Row(gddm, month.substr(0, 4)));
    // count(*) yields a row even when nothing matches, so its value decides, not the presence of a
    // row.
    const bool exists = !count.Empty() && Number(count.rows[0][0]) > 0;
    // Both statements are sent each time; fresh lets only one of them touch the card.
    c_.db.Execute(MonthRowsText(c_.session.GszCompanyCode, month,
                                "(select " + QuotedStr(gddm) + " gddm, " + base::FloatToStr(zj) +
                                    " zj, " + base::FloatToStr(zjl) + " zjl, " + QuotedStr(bmmc) +
                                    " bmmc, " + (exists ? "0" : "1") + " fresh)"));
}

std::string TDepreciationRows::MonthRowsText(const std::string& gsdm, const std::string& month,
                                             const std::string& rows) {
    const std::string mm = month.substr(4, 2);
    const std::string year = QuotedStr(month.substr(0, 4)), company = QuotedStr(gsdm);
    // One join by the row's key: a card is in `rows` once. A row is written only where one of
    // the month's figures would change, the department's name compared as its bytes, case
    // and all, as the column would hold it.
    const std::string zj = "FA_ZJFP.zj" + mm, zjl = "FA_ZJFP.zjl" + mm, bmmc = "FA_ZJFP.bmmc" + mm;
    // The "is null" tests are needed because <> against NULL is never true in SQL: a month not yet
    // stored in an existing row would otherwise be skipped. `rows` is pasted into both statements,
    // so a derived table is evaluated twice and must give the same fresh each time.
    return "update FA_ZJFP set zj" + mm + "=r.zj, zjl" + mm + "=r.zjl, bmmc" + mm +
           "=r.bmmc from " + rows + " r where FA_ZJFP.gsdm=" + company +
           " and FA_ZJFP.kjnd=" + year + " and FA_ZJFP.gddm=r.gddm and r.fresh=0 and (" + zj +
           " is null or " + zj + "<>r.zj or " + zjl + " is null or " + zjl + "<>r.zjl or " + bmmc +
           " is null or convert(varbinary(90), " + bmmc +
           ")<>convert(varbinary(90), convert(char(30), r.bmmc)))\n" +
           "insert into FA_ZJFP (gsdm, gddm, kjnd, zj" + mm + ", zjl" + mm + ", bmmc" + mm +
           ") select " + company + ", r.gddm, " + year + ", r.zj, r.zjl, r.bmmc from " + rows +
           " r where r.fresh=1";
}

TLastDepreciatedMonth TDepreciationRows::LastDepreciatedMonth(const std::string& gddm) const {
    TQueryRows years = c_.db.Select("select max(kjnd) from FA_ZJFP where " + c_.Company() +
                                    " and gddm=" + QuotedStr(gddm));
    // max() over no rows gives one NULL row, which is how a card without any row shows up.
    if (years.Empty() || years.rows[0][0].IsNull()) return {};
    std::string year = years.rows[0][0].AsString().substr(0, 4);
    TQueryRows row = c_.db.Select("select * from FA_ZJFP" + Row(gddm, year));
    if (row.Empty()) return {};
    // Goes back from December, so amounts of 700 in 02 and 0 in 04 give month 02. A negative
    // amount counts too, and earlier years are not searched.
    for (int m = 12; m >= 1; --m) {
        std::string mm = TwoDigitMonth(m);
        double zj = Number(row.Value(0, "zj" + mm));
        if (zj != 0) return {year + mm, {zj, Number(row.Value(0, "zjl" + mm))}};
    }
    return {year + "01", {0, Number(row.Value(0, "zjl01"))}};
}

}  // namespace assetdesk
