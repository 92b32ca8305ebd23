/*
 * Lays out change records as statement rows, with increases in ColZje and decreases in ColJse. The
 * caller runs ValueChangeSql first and hands its result to the matching loader: the statement
 * without depreciation feeds the original value's rows, the one with it the depreciation's. The
 * first loader needs only those records, whereas the second goes month by month and reads
 * written-off cards and the month's charge from the database itself. Both add up in TScaledSum,
 * and the totals are written from those sums.
 */
#include "assetdesk/reports/rows/valuechanges.h"

#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/scaledsum.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const ValueChangeColumns[8] = {"ColMonth", "ColDay", "ColZjfs", "ColKbph",
                                           "ColZcmc",  "ColJse", "ColZje",  "colYY"};

namespace {

// bdqnr and bdhnr are read as text and converted here; text that is no number counts as 0.
double Content(const TQueryRows& rows, std::size_t r, const char* column) {
    return base::StrToFloatDef(CellText(rows, r, column), 0);
}

// A movement's row: month and day from a yyyymmdd date, the way, code, name and reason.
std::size_t AddMovement(TReportRows& out, const std::string& date, const std::string& way,
                        const std::string& gddm, const std::string& gdmc,
                        const std::string& reason) {
    // A date of "20240315" gives month "03" and day "15"; one too short for a part leaves that
    // cell blank. The amount is left to the caller, who knows the direction, and the returned row
    // index is there for that.
    const std::size_t row = out.AddRow();
    out.At(row, "ColMonth") = date.size() >= 6 ? date.substr(4, 2) : std::string();
    out.At(row, "ColDay") = date.size() >= 8 ? date.substr(6, 2) : std::string();
    out.At(row, "ColZjfs") = way;
    out.At(row, "ColKbph") = gddm;
    out.At(row, "ColZcmc") = gdmc;
    out.At(row, "colYY") = reason;
    return row;
}

void AddTotal(TReportRows& out, const char* month, const char* way, const TScaledSum& increase,
              const TScaledSum& decrease) {
    // Both amount cells are written even when one side is 0, unlike a movement's row, which fills
    // one of them.
    const std::size_t row = out.AddRow();
    out.At(row, "ColMonth") = month;
    out.At(row, "ColZjfs") = way;
    out.At(row, "ColZje") = ScaledText(increase.Count());
    out.At(row, "ColJse") = ScaledText(decrease.Count());
}

}  // namespace

std::string ValueChangeSql(const TValueChangeQuery& q, bool depreciation) {
    const std::string company = bde::QuotedStr(q.company);
    // Both tables are held to the company because the join itself is on gddm alone. The month
    // bounds are inclusive and built by joining year and month, so "2024" with "03" to "05" asks
    // for 202403 through 202405.
    return "select b.gddm gddm,b.bdlx bdlx,b.bdrq bdrq,b.bmyy bmyy,k.gdmc gdmc, bdqnr,bdhnr from "
           "FA_BDD b,FA_KP k where b.gsdm=" +
           company + " and k.gsdm=" + company + " and b.ysh='1' and b.gddm=k.gddm and " +
           MonthOf("b.bdrq", false) + ">=" + bde::QuotedStr(q.year + q.fromMonth) + " and " +
           MonthOf("b.bdrq", false) + "<=" + bde::QuotedStr(q.year + q.toMonth) +
           (depreciation ? " and bdlx='L' order by bdrq" : " and bdlx in ('Z','J','1','2') order by bdrq");
}

TReportRows LoadOriginalValueChangeRows(const TQueryRows& changes) {
    TReportRows out({std::begin(ValueChangeColumns), std::end(ValueChangeColumns)});
    TScaledSum increase, decrease;
    for (std::size_t r = 0; r < changes.rows.size(); ++r) {
        const std::string kind = CellText(changes, r, "bdlx");
        const double before = Content(changes, r, "bdqnr"), after = Content(changes, r, "bdhnr");
        // Any kind other than '1', '2' and 'Z' falls through to the decrease, here and in the
        // choices of direction and amount below. That suits 'J', the only other kind the statement
        // selects, but a kind added there needs its own branch in each.
        const char* way = kind == "1"   ? "新增资产"
                          : kind == "2" ? "注销资产"
                          : kind == "Z" ? "原值增加变动"
                                        : "原值减少变动";
        const bool up = kind == "1" || kind == "Z";
        // A new card counts with its value after the record and a write-off with its value before
        // it; the others count their difference, turned so that the expected direction is
        // positive. 'Z' from 1000 to 1500 gives 500 in ColZje, 'J' from 1500 to 1000 gives 500 in
        // ColJse.
        const double amount = kind == "1"   ? after
                              : kind == "2" ? before
                              : kind == "Z" ? after - before
                                            : before - after;
        const std::size_t row =
            AddMovement(out, CellText(changes, r, "bdrq"), way, CellText(changes, r, "gddm"),
                        CellText(changes, r, "gdmc"), CellText(changes, r, "bmyy"));
        out.At(row, up ? "ColZje" : "ColJse") = AmountText(amount);
        (up ? increase : decrease).Add(amount);
    }
    // Count() is in 1/10000, so 10 stands for 0.001.
    if (increase.Count() > 10 || decrease.Count() > 10) AddTotal(out, "", "合计", increase, decrease);
    return out;
}

TReportRows LoadDepreciationChangeRows(ICardDatabase& db, const TValueChangeQuery& q,
                                       const TQueryRows& changes) {
    TReportRows out({std::begin(ValueChangeColumns), std::end(ValueChangeColumns)});
    const std::string company = bde::QuotedStr(q.company);
    TScaledSum increase, decrease;
    // The defaults make an unreadable first month January, but an unreadable last month 0, so that
    // the loop does not run and no rows come out.
    const int from = base::StrToIntDef(q.fromMonth, 1), to = base::StrToIntDef(q.toMonth, 0);
    for (int month = from; month <= to; ++month) {
        const std::string m = (month < 10 ? "0" : "") + std::to_string(month);
        const std::string ym = q.year + m;
        TScaledSum up, down;
        // The whole record set is scanned again for each month and filtered by the date's first
        // six characters; this keeps a month's changes, write-offs, charge and total together in
        // the output.
        for (std::size_t r = 0; r < changes.rows.size(); ++r) {
            const std::string date = CellText(changes, r, "bdrq");
            if (date.compare(0, 6, ym) != 0) continue;
            if (CellText(changes, r, "bmyy") == "资产减少(系统)") continue;
            // The difference is taken between scaled integers, so the test for 0 is exact and
            // values that agree to four decimals produce no row. From 1200.5 to 1000 gives
            // -2005000, which is entered as a decrease of 200.5.
            const std::int64_t diff = ScaledCount(Content(changes, r, "bdhnr")) -
                                      ScaledCount(Content(changes, r, "bdqnr"));
            if (diff == 0) continue;
            const std::size_t row = AddMovement(
                out, date, diff > 0 ? "累计折旧增加变动" : "累计折旧减少变动",
                CellText(changes, r, "gddm"), CellText(changes, r, "gdmc"),
                CellText(changes, r, "bmyy"));
            out.At(row, diff > 0 ? "ColZje" : "ColJse") = ScaledText(diff > 0 ? diff : -diff);
            (diff > 0 ? up : down).Add(static_cast<double>(diff > 0 ? diff : -diff) / 10000);
        }
        // Stays empty when the request fails, so the loop after it adds nothing and the report
        // goes on.
        TQueryRows off;
        try {
            off = db.Select("select yz,ljzj,gddm,gdmc,zxrq from FA_KP where gsdm=" + company +
                            " and yzx='1' and zxrq like " + bde::QuotedStr(ym + "%") +
                            " order by zxrq");
        } catch (const base::EDatabaseError&) {
        }
        for (std::size_t r = 0; r < off.rows.size(); ++r) {
            const double ljzj = CellNumber(off, r, "ljzj");
            if (ljzj <= 0.0001) continue;
            const std::size_t row =
                AddMovement(out, CellText(off, r, "zxrq"), "固定资产注销", CellText(off, r, "gddm"),
                            CellText(off, r, "gdmc"), "固定资产注销时,累计折旧减少");
            out.At(row, "ColJse") = AmountText(ljzj);
            down.Add(ljzj);
        }
        double charge = 0;
        try {
            // FA_ZJFP keeps the months of a year in separate columns, so the two-digit month picks
            // the column: March reads zj03.
            const TQueryRows va = db.Select("select sum(zj" + m + ") Va from FA_ZJFP where gsdm=" +
                                            company + " and kjnd=" + bde::QuotedStr(q.year));
            if (!va.Empty()) charge = CellNumber(va, 0, "Va");
        } catch (const base::EDatabaseError&) {
        }
        if (charge > 0.00001) {
            // The charge has no date of its own. With a business date of 20240418, April's charge
            // is dated the 18th and March's the 25th.
            const std::string day = q.businessDate.compare(0, 6, ym) == 0 && q.businessDate.size() >= 8
                                        ? q.businessDate.substr(6, 2)
                                        : "25";
            const std::size_t row = AddMovement(out, ym + day, "月折旧", "", "", "本月计提折旧");
            out.At(row, "ColZje") = AmountText(charge);
            up.Add(charge);
        }
        // The threshold is 0.0001, and the month's sums reach the grand total only inside this
        // block, so a month without a total line adds nothing to it.
        if (up.Count() > 1 || down.Count() > 1) {
            AddTotal(out, m.c_str(), "      月合计", up, down);
            increase.Add(up);
            decrease.Add(down);
        }
    }
    if (increase.Count() > 1 || decrease.Count() > 1) AddTotal(out, "", "合计", increase, decrease);
    return out;
}

}  // namespace assetdesk
