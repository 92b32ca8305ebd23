/*
 * Carries two running balances, v for original value and d for accumulated depreciation, from the
 * opening figures through the months, and shows net value as v - d. Within a month the order
 * matters: change records by date, then booked depreciation, then the month's total, because a row
 * shows the balances as they stand after it. The opening figures come from a stored procedure and
 * are narrowed in memory; the later ones come from SQL narrowed by code prefixes. The card count
 * is a separate query and shares no state with the rows.
 */
#include "assetdesk/reports/rows/categoryledger.h"

#include <cmath>

#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/base/conversions.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const CategoryLedgerColumns[14] = {
    "Colmonth", "Colday", "ColZcdm", "ColZcmc",  "Colywdh",  "Colpzh",   "Colzy",
    "Colyzj",   "Colyzd", "Colyzy",  "ColLjzjj", "ColljzjD", "Colljzjy", "Coljz"};

namespace {

// An SQL sum over no records still returns one row, holding NULL; it counts as 0 here.
double Number(const data::Variant& v) {
    return v.IsNull() ? 0.0 : v.AsFloat();
}

double TextNumber(const TQueryRows& q, std::size_t row, const char* column) {
    return base::StrToFloatDef(CellText(q, row, column), 0);
}

// An empty prefix matches every code; "01" matches "01" and "0102" but not "10".
bool HasPrefix(const std::string& text, const std::string& prefix) {
    return prefix.empty() || text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Dates compare as yyyymmdd text, so day 31 closes any month: for 2023 and "02" the bound is
// "20230231", past every real February day. A card with yzx '1' still counts when its zxrq is the
// first of the end month or later.
int CountCategoryLedgerCards(ICardDatabase& db, const TCategoryLedgerQuery& q) {
    const std::string end = q.year + q.endMonth;
    std::string sql = "select count(gddm) SL from FA_KP where ksrq<=" + bde::QuotedStr(end + "31") +
                      " and (yzx='0' or (yzx='1' and zxrq>=" + bde::QuotedStr(end + "01") +
                      ")) and gsdm=" + bde::QuotedStr(q.company) +
                      CodePrefixCondition("bmdm", q.department) +
                      CodePrefixCondition("lbdm", q.category);
    if (!q.includeUnaudited) sql += " and ysh='1'";
    const TQueryRows rows = db.Select(sql);
    return rows.Empty() ? 0 : static_cast<int>(Number(rows.rows[0][0]));
}

TReportRows LoadCategoryDetailRows(ICardDatabase& db, IProcedureChannel& procedures,
                                   const TCategoryLedgerQuery& q) {
    TReportRows out({std::begin(CategoryLedgerColumns), std::end(CategoryLedgerColumns)});
    const std::string company = bde::QuotedStr(q.company);
    // The balances at the end of the month before the first.
    TQueryRows opening;
    // A failure here is raised again as EOpeningUnreadable with the same message; failures of the
    // selects further down pass through unchanged.
    try {
        opening = procedures.Open("DataSetProviderKPBalances",
                                  {{"@gsdm", q.company}, {"@sYM", PreviousMonth(q.year + q.startMonth)}});
    } catch (const base::EDatabaseError& failure) {
        throw EOpeningUnreadable(failure.Message());
    }
    double v = 0, d = 0;
    if (!opening.Empty()) {
        const std::size_t bmdm = opening.Column("bmdm"), lbdm = opening.Column("lbdm"),
                          yz = opening.Column("yz"), ljzj = opening.Column("ljzj");
        for (std::size_t r = 0; r < opening.rows.size(); ++r) {
            // The procedure was given just the company and the month, so the category and
            // department are applied here.
            if (!HasPrefix(CellText(opening, r, bmdm), q.department) ||
                !HasPrefix(CellText(opening, r, lbdm), q.category))
                continue;
            // Rounding comes before adding, record by record: two values of 0.00004 add up to 0,
            // where rounding their sum would give 0.0001.
            v += base::RoundHalfAway18(Number(opening.rows[r][yz]), 4);
            d += base::RoundHalfAway18(Number(opening.rows[r][ljzj]), 4);
        }
    }
    std::size_t row = out.AddRow();
    out.At(row, "Colmonth") = q.startMonth;
    out.At(row, "Colzy") = q.startMonth == "01" ? "上年结转" : "上月结转";
    out.At(row, "Colyzy") = AmountText(v);
    if (d > 0) out.At(row, "Colljzjy") = AmountText(d);
    out.At(row, "Coljz") = AmountText(v - d);
    // From here on, row is the blank row waiting to be filled; whoever fills it must append the
    // next one.
    row = out.AddRow();

    // Used by both the change query and the depreciation query, so each must give its main table
    // the alias B. Cards are picked by the category and department held in FA_KP, not by anything
    // in the change record.
    const std::string cards = q.category.empty() && q.department.empty()
                                  ? std::string()
                                  : " and B.gddm in (select gddm from FA_KP where gsdm=" + company +
                                        CodePrefixCondition("lbdm", q.category) +
                                        CodePrefixCondition("bmdm", q.department) + ")";
    const int first = base::StrToInt(q.startMonth), last = base::StrToInt(q.endMonth);
    // With a start month after the end month the loop does not run and the opening row stands
    // alone.
    for (int m = first; m <= last; ++m) {
        const std::string mm = TwoDigitMonth(m);
        // The month's totals restart at 0, while v and d run on across months.
        double yzj = 0, yzd = 0, ljzjj = 0, ljzjd = 0;
        // The date order is needed for the running balances: each record is applied to v or d as
        // it is read.
        const TQueryRows changes = db.Select(
            "select B.bddbh,B.bdrq,B.gddm,P.gdmc,B.pzh,B.bdlx,B.bmyy,B.bdqnr,B.bdhnr,P.ljzj from "
            "FA_BDD B,FA_KP P where B.gddm=P.gddm and B.gsdm=P.gsdm and B.gsdm=" + company +
            " and substring(B.bdrq,1,6)=" + bde::QuotedStr(q.year + mm) +
            " and B.bdlx in ('Z','J','L','1','2')" +
            (q.includeUnaudited ? std::string() : std::string(" and B.ysh='1'")) + cards +
            " order by B.bdrq");
        for (std::size_t r = 0; r < changes.rows.size(); ++r) {
            const std::string kind = CellText(changes, r, "bdlx"), reason = CellText(changes, r, "bmyy");
            // Skipped before it touches a row, a total or a balance. The kind '2' branch below
            // takes the card's depreciation off d by itself.
            if (kind == "L" && reason == DecreaseDepreciationReason) continue;
            const double change = TextNumber(changes, r, "bdhnr") - TextNumber(changes, r, "bdqnr");
            const std::string bdrq = CellText(changes, r, "bdrq");
            out.At(row, "Colmonth") = mm;
            out.At(row, "Colday") = bdrq.size() >= 8 ? bdrq.substr(6, 2) : std::string();
            out.At(row, "ColZcdm") = CellText(changes, r, "gddm");
            out.At(row, "ColZcmc") = CellText(changes, r, "gdmc");
            out.At(row, "Colywdh") = CellText(changes, r, "bddbh");
            out.At(row, "Colpzh") = CellText(changes, r, "pzh");
            if (kind == "1" || kind == "Z" || kind == "J" || kind == "2") {
                // The signed change goes into the balance, its size into the column: a 'J' record
                // from 1000 to 800 lowers v by 200 and shows 200 in Colyzd.
                v += change;
                const bool up = kind == "1" || kind == "Z";
                out.At(row, "Colzy") = kind == "1" ? "新增资产" : kind == "2" ? "注销资产" : "原值变动";
                if (up) {
                    yzj += change;
                    out.At(row, "Colyzj") = AmountText(change);
                } else {
                    yzd += std::fabs(change);
                    out.At(row, "Colyzd") = AmountText(std::fabs(change));
                }
                out.At(row, "Colyzy") = AmountText(v);
                bool depreciationShown = kind != "2";
                // The amount comes from the card's own ljzj, since the record's before and after
                // values were already used for v. When it is 0, both depreciation columns stay
                // blank on this row.
                if (kind == "2") {
                    // A card written off takes its accumulated depreciation with it.
                    const double c = base::RoundHalfAway18(Number(changes.Value(r, "ljzj")), 4);
                    d -= c;
                    ljzjj += c;
                    if (c != 0) {
                        out.At(row, "ColLjzjj") = AmountText(c);
                        depreciationShown = true;
                    }
                }
                if (depreciationShown) out.At(row, "Colljzjy") = AmountText(d);
            } else {
                // Of the kinds selected, 'L' alone reaches this branch; it moves d and leaves v as
                // it was.
                d += change;
                out.At(row, "Colzy") = change > 0 && reason == "新增资产(系统)" ? "新增资产" : "累计折旧变动";
                if (change > 0) {
                    ljzjd += change;
                    out.At(row, "ColljzjD") = AmountText(change);
                } else {
                    ljzjj += std::fabs(change);
                    out.At(row, "ColLjzjj") = AmountText(std::fabs(change));
                }
                out.At(row, "Colljzjy") = AmountText(d);
            }
            out.At(row, "Coljz") = AmountText(v - d);
            row = out.AddRow();
        }
        // FA_ZJFP keeps a column per month: March is read from zj03.
        const std::string zj = "zj" + mm;
        const TQueryRows booked = db.Select(
            "select sum(" + zj + ") from FA_ZJFP B where kjnd=" + bde::QuotedStr(q.year) +
            " and gsdm=" + company + cards);
        const double z = booked.Empty() || booked.rows[0].empty() ? 0 : Number(booked.rows[0][0]);
        // Without a positive sum there is no depreciation row, and the blank row goes to the
        // month's total instead.
        if (z > 0) {
            d += z;
            ljzjd += z;
            out.At(row, "Colmonth") = mm;
            out.At(row, "Colzy") = "计提折旧";
            out.At(row, "ColljzjD") = AmountText(z);
            out.At(row, "Colyzy") = AmountText(v);
            out.At(row, "Colljzjy") = AmountText(d);
            out.At(row, "Coljz") = AmountText(v - d);
            row = out.AddRow();
        }
        // Written even for a month without movement, with zero totals and the balances carried
        // over.
        out.At(row, "Colmonth") = mm;
        out.At(row, "Colzy") = "本月合计";
        out.At(row, "Colyzj") = AmountText(yzj);
        out.At(row, "Colyzd") = AmountText(yzd);
        out.At(row, "Colyzy") = AmountText(v);
        out.At(row, "ColLjzjj") = AmountText(ljzjj);
        out.At(row, "ColljzjD") = AmountText(ljzjd);
        out.At(row, "Colljzjy") = AmountText(d);
        out.At(row, "Coljz") = AmountText(v - d);
        row = out.AddRow();
    }
    // Every filled row appended a blank one after it, so exactly one is left over, also when no
    // month was run.
    out.cells.pop_back();  // the trailing empty row
    return out;
}

}  // namespace assetdesk
