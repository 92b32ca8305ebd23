/*
 * Answers lookups on a card in FA_KP and builds its ledger for a span of months as rows of text.
 * LoadBusinessDetailRows narrows the span to the card's own dates, takes opening balances from a
 * stored procedure and then walks the months: change records first, booked depreciation next, the
 * month's total last. Two running counts pass through these steps and give the balance cells, so
 * the order of the steps decides what a row shows. The loader does not test whether the card was
 * in use in the span; BusinessLedgerHasLife answers that for a caller beforehand.
 */
#include "assetdesk/reports/rows/businessledger.h"

#include <cmath>
#include <cstdint>

#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const BusinessLedgerColumns[12] = {"Colmonth", "Colday",   "Colywdh",  "Colpzh",
                                               "Colzy",    "Colyzj",   "Colyzd",   "Colyzy",
                                               "ColLjzjj", "Colljzjd", "Colljzjy", "Coljz"};

namespace {

using TCount = std::int64_t;  // 1/10000

TCount ToCount(double value) {
    return static_cast<TCount>(std::llrint(value * 10000));  // to nearest, ties to even
}
// Brings a value to four decimals by way of the whole count, so a printed amount and the count
// added to a balance come from the same figure: 12.34567 becomes 123457 and then 12.3457.
double Rounded(double value) {
    return static_cast<double>(ToCount(value)) / 10000;
}
std::string CountText(TCount count) {
    return AmountText(static_cast<double>(count) / 10000);
}
double Number(const data::Variant& v) {
    return v.IsNull() ? 0.0 : v.AsFloat();
}
std::string CardWhere(const std::string& company, const std::string& code) {
    return " where gsdm=" + bde::QuotedStr(company) + " and gddm=" + bde::QuotedStr(code);
}

}  // namespace

bool BusinessLedgerCardExists(ICardDatabase& db, const std::string& company,
                              const std::string& code) {
    return !db.Select("Select gddm,gdmc from FA_KP" + CardWhere(company, code)).Empty();
}

std::string BusinessLedgerCardName(ICardDatabase& db, const std::string& company,
                                   const std::string& code) {
    const TQueryRows rows = db.Select("Select gddm,gdmc from FA_KP" + CardWhere(company, code));
    return rows.Empty() ? std::string() : CellText(rows, 0, "gdmc");
}

// Dates are compared as yyyymmdd text, so day 31 serves as the end of any month, even a short one.
// For 2023, months 02 to 04, the card must start by 20230431 and, if its yzx is 1, have a zxrq
// from 20230201 on.
bool BusinessLedgerHasLife(ICardDatabase& db, const TBusinessLedgerQuery& q) {
    return !db.Select("select gddm from FA_KP" + CardWhere(q.company, q.assetCode) +
                      " and ksrq<=" + bde::QuotedStr(q.year + q.endMonth + "31") +
                      " and (yzx='0' or (yzx='1' and zxrq>=" +
                      bde::QuotedStr(q.year + q.startMonth + "01") + "))")
                .Empty();
}

std::string BusinessLedgerMethodName(ICardDatabase& db, const std::string& company, int code) {
    static const char* const names[] = {"不提折旧", "平均年限法一", "平均年限法二",
                                        "工作量法", "年数总和法",   "双倍余额递减法"};
    // Code 1 takes names[0] and code 6 names[5]. Other codes, also the 0 that LoadAssetHeader
    // passes for a zjff that is no number, are looked up by company in FA_ZJFF and give an empty
    // name when absent.
    if (code >= 1 && code <= 6) return names[code - 1];
    const TQueryRows rows = db.Select("select zjffmc from FA_ZJFF where gsdm=" +
                                      bde::QuotedStr(company) + " and zjffdm=" +
                                      base::IntToStr(code));
    return rows.Empty() ? std::string() : CellText(rows, 0, "zjffmc");
}

TAssetHeader LoadAssetHeader(ICardDatabase& db, const std::string& company,
                             const std::string& code) {
    TAssetHeader h;
    const TQueryRows rows = db.Select("Select * From FA_KP" + CardWhere(company, code));
    if (rows.Empty()) return h;
    h.found = true;
    h.name = CellText(rows, 0, "gdmc");
    h.department = std::string(base::Trim(CellText(rows, 0, "bmmc")));
    const std::string ksrq = CellText(rows, 0, "ksrq");
    // ksrq is cut by position and a short one yields what it has: 202305 gives year 2023, month 05
    // and an empty day. The length tests keep substr from starting past the end, which would
    // throw.
    h.year = ksrq.substr(0, std::min<std::size_t>(4, ksrq.size()));
    h.month = ksrq.size() > 4 ? ksrq.substr(4, 2) : std::string();
    h.day = ksrq.size() > 6 ? ksrq.substr(6, 2) : std::string();
    h.usage = std::string(base::Trim(CellText(rows, 0, "zkmc")));
    h.method = BusinessLedgerMethodName(db, company,
                                        base::StrToIntDef(base::Trim(CellText(rows, 0, "zjff")), 0));
    h.originalValue = CellText(rows, 0, "yz");
    const double jcz = Number(rows.Value(0, "jcz")), ljzj = Number(rows.Value(0, "ljzj"));
    // Null, negative and tiny values up to 0.001 show as a plain 0.
    h.salvage = jcz > 0.001 ? CellText(rows, 0, "jcz") : "0";
    h.depreciation = ljzj > 0.001 ? CellText(rows, 0, "ljzj") : "0";
    return h;
}

TReportRows LoadBusinessDetailRows(ICardDatabase& db, IProcedureChannel& procedures,
                                   const TBusinessLedgerQuery& query) {
    TReportRows out({std::begin(BusinessLedgerColumns), std::end(BusinessLedgerColumns)});
    TBusinessLedgerQuery q = query;
    const TQueryRows card =
        db.Select("Select lrrq,zxrq,zjfs,ksrq,ljzj,yz From FA_KP" + CardWhere(q.company, q.assetCode));
    if (!card.Empty()) {
        // The span is cut to the card's life.
        const std::string zxrq(base::Trim(CellText(card, 0, "zxrq")));
        const std::string ksrq(base::Trim(CellText(card, 0, "ksrq")));
        // Only the month is taken over from zxrq, so that date has to lie in q.year. A zxrq of
        // 20230815 cuts a span ending in 202312 back to month 08; an empty or short one leaves the
        // end as asked.
        if (zxrq.size() >= 6 && zxrq.substr(0, 6) < q.year + q.endMonth) q.endMonth = zxrq.substr(4, 2);
        if (ksrq.size() >= 6 && ksrq.substr(0, 6) >= q.year + q.startMonth)
            q.startMonth = ksrq.substr(4, 2);
    }
    // The card's balances at the start of the first month: its state at the end of the month
    // before, which leaves the system's own reduction record out of the depreciation.
    const TQueryRows opening = procedures.Open(
        "DataSetProviderKPBalances", {{"@gsdm", q.company},
                                      {"@sYM", PreviousMonth(q.year + q.startMonth)},
                                      {"@gddm", q.assetCode}});
    // v is the original value and d the accumulated depreciation, both in whole counts down to the
    // last row. If the procedure returns no row for this card, both open at 0.
    TCount v = 0, d = 0;
    for (std::size_t r = 0; r < opening.rows.size(); ++r) {
        if (CellText(opening, r, "gddm") != q.assetCode) continue;
        v = ToCount(Number(opening.Value(r, "yz")));
        d = ToCount(Number(opening.Value(r, "ljzj")));
    }
    std::size_t row = out.AddRow();
    out.At(row, "Colmonth") = q.startMonth;
    out.At(row, "Colzy") = q.startMonth == "01" ? "上年结转" : "上月结转";
    out.At(row, "Colyzy") = CountText(v);
    if (d > 0) out.At(row, "Colljzjy") = CountText(d);
    out.At(row, "Coljz") = CountText(v - d);
    // From here on row points at a blank row waiting to be filled. Each block fills it and adds
    // the next, which lets a block read the balances above at row - 1 and leaves one spare row at
    // the end.
    row = out.AddRow();

    const std::string company = bde::QuotedStr(q.company);
    // One request for every change of the span; the months are split here.
    const TQueryRows changes = db.Select(
        "select B.bdrq,B.bddbh,B.gddm,P.gdmc,B.pzh,B.bdlx,B.bmyy,B.bdqnr,B.bdhnr,P.ljzj as ljzj "
        "from FA_BDD B,FA_KP P where B.gddm=P.gddm and B.gsdm=P.gsdm and B.gsdm=" + company +
        " and P.gsdm=" + company + " and P.gddm=" + bde::QuotedStr(q.assetCode) +
        " and substring(B.bdrq,1,6) between " + bde::QuotedStr(q.year + q.startMonth) + " and " +
        bde::QuotedStr(q.year + q.endMonth) +
        " and B.bdlx in ('Z','J','L','1','2') and B.ysh='1' order by B.bdrq");
    const int first = base::StrToInt(q.startMonth), last = base::StrToInt(q.endMonth);
    // If the narrowed span is empty the loop is skipped and the opening row stands alone.
    for (int m = first; m <= last; ++m) {
        const std::string mm = TwoDigitMonth(m), ym = q.year + mm;
        double yzj = 0, yzd = 0, ljzjj = 0, ljzjd = 0;
        for (std::size_t r = 0; r < changes.rows.size(); ++r) {
            const std::string bdrq = CellText(changes, r, "bdrq");
            if (bdrq.compare(0, ym.size(), ym) != 0) continue;
            const std::string kind = CellText(changes, r, "bdlx");
            // A record passed over here gets no row and touches neither the month's totals nor the
            // running balances.
            if (kind == "L" && CellText(changes, r, "bmyy") == DecreaseDepreciationReason) continue;
            const double change =
                base::StrToFloatDef(base::Trim(CellText(changes, r, "bdhnr")), 0) -
                base::StrToFloatDef(base::Trim(CellText(changes, r, "bdqnr")), 0);
            // A new asset or an increase keeps its sign; other kinds use the size of the change,
            // as their column already tells the direction. A J record from 5000 to 3000 gives
            // change -2000 and amount 2000. Text that is no number counts as 0, so a new asset
            // with an empty bdqnr enters at its full bdhnr.
            const double amount = Rounded(kind == "1" || kind == "Z" ? change : std::fabs(change));
            out.At(row, "Colmonth") = bdrq.substr(4, 2);
            out.At(row, "Colday") = bdrq.size() >= 8 ? bdrq.substr(6, 2) : std::string();
            out.At(row, "Colywdh") = CellText(changes, r, "bddbh");
            out.At(row, "Colpzh") = CellText(changes, r, "pzh");
            double debit = 0, credit = 0, depDebit = 0, depCredit = 0;
            if (kind == "1" || kind == "Z") {
                out.At(row, "Colzy") = kind == "1" ? "新增资产" : "原值增加";
                debit = amount;
                out.At(row, "Colyzj") = AmountText(amount);
            } else if (kind == "2" || kind == "J") {
                out.At(row, "Colzy") = kind == "2" ? "注销资产" : "原值减少";
                credit = amount;
                out.At(row, "Colyzd") = AmountText(amount);
                const double ljzj = Number(changes.Value(r, "ljzj"));
                if (kind == "2" && ljzj != 0) {
                    // A card written off takes its accumulated depreciation with it.
                    depDebit = Rounded(ljzj);
                    out.At(row, "ColLjzjj") = AmountText(depDebit);
                }
            } else if (change > 0) {
                out.At(row, "Colzy") = "累计折旧增加";
                depCredit = amount;
                out.At(row, "Colljzjd") = AmountText(amount);
            } else {
                // An L record without any difference also lands here, with amount 0.
                out.At(row, "Colzy") = "累计折旧减少";
                depDebit = amount;
                out.At(row, "ColLjzjj") = AmountText(amount);
            }
            yzj += debit;
            yzd += credit;
            ljzjj += depDebit;
            ljzjd += depCredit;
            v += ToCount(debit) - ToCount(credit);
            d += ToCount(depCredit) - ToCount(depDebit);
            out.At(row, "Colyzy") = v == 0 ? "0.00" : CountText(v);
            out.At(row, "Colljzjy") = d == 0 ? "0.00" : CountText(d);
            // A net value of 0 or less leaves the cell blank, and the month's total copies that
            // blank if this is the row just above it.
            if (v - d > 0) out.At(row, "Coljz") = CountText(v - d);
            row = out.AddRow();
        }
        // The month's depreciation, also when it is 0.
        const TQueryRows booked = db.Select("select zj" + mm + " from FA_ZJFP where gsdm=" +
                                            company + " and gddm=" + bde::QuotedStr(q.assetCode) +
                                            " and kjnd=" + bde::QuotedStr(q.year));
        // No FA_ZJFP row for the year means no depreciation row, while a row whose amount is null
        // counts as 0 and is shown.
        if (!booked.Empty()) {
            const double z = Number(booked.rows[0][0]);
            // The sum is rounded, not z alone, and with ties to even this can matter: for d = 1
            // and a z worth half a count, 1.5 goes to 2, whereas rounding z first gives 0 and
            // leaves d at 1.
            d = static_cast<TCount>(std::llrint(z * 10000 + static_cast<double>(d)));
            ljzjd += z;
            out.At(row, "Colmonth") = mm;
            out.At(row, "Colzy") = "计提折旧";
            // Booking depreciation leaves the original value alone, so the text above is carried
            // down; the opening row guarantees that there is one.
            out.At(row, "Colyzy") = out.cells[row - 1][out.IndexOf("Colyzy")];
            out.At(row, "Colljzjd") = AmountText(z);
            out.At(row, "Colljzjy") = CountText(d);
            out.At(row, "Coljz") = CountText(v - d);
            row = out.AddRow();
        }
        out.At(row, "Colmonth") = mm;
        out.At(row, "Colzy") = "本期合计";
        if (yzj > 0) out.At(row, "Colyzj") = AmountText(yzj);
        if (yzd > 0) out.At(row, "Colyzd") = AmountText(yzd);
        if (ljzjj > 0) out.At(row, "ColLjzjj") = AmountText(ljzjj);
        if (ljzjd > 0) out.At(row, "Colljzjd") = AmountText(ljzjd);
        // The closing balances repeat the row above, blanks included. In a month without movement
        // that row is the previous month's total or the opening row.
        for (const char* c : {"Colyzy", "Colljzjy", "Coljz"})
            out.At(row, c) = out.cells[row - 1][out.IndexOf(c)];
        row = out.AddRow();
    }
    out.cells.pop_back();  // the trailing empty row
    return out;
}

}  // namespace assetdesk
