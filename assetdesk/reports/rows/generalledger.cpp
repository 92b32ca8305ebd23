/*
 * Builds the general ledger of a year: an opening row, the rows of its months and a total. The
 * opening balance is the state of the cards at the end of the month before the first one shown;
 * change records, booked depreciation and write-offs then move two running balances, original
 * value and accumulated depreciation, forward month by month. The two loaders differ in when a
 * written-off card's accumulated depreciation leaves: in the month of the write-off, or at the
 * start of the following month, where each month has an opening and a closing row. A builder holds
 * the balances and totals, and they must be updated before a row is added.
 */
#include "assetdesk/reports/rows/generalledger.h"

#include <map>

#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/reports/rows/reportrows.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

namespace {

const char* const MonthNames[12] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                    "七月", "八月", "九月", "十月", "十一月", "十二月"};

double Number(const data::Variant& v) {
    return v.IsNull() ? 0.0 : v.AsFloat();
}

// A number held as text in a change record; blank or unreadable counts as 0.
double TextNumber(const data::Variant& v) {
    if (v.IsNull()) return 0;
    return base::StrToFloatDef(base::Trim(v.AsString()), 0);
}

// The first value of a one-row sum; 0 for none or null.
double Sum(ICardDatabase& db, const std::string& sql) {
    // A SQL sum over no rows still returns one row, holding null, so both an empty result and a
    // null have to end as 0.
    const TQueryRows q = db.Select(sql);
    return q.Empty() || q.rows[0].empty() ? 0.0 : Number(q.rows[0][0]);
}

std::string Q(const std::string& text) {
    return bde::QuotedStr(text);
}

struct TBalance {
    double yz = 0, ljzj = 0;
};

// The cards' state at the end of the month (yyyymm), summed.
TBalance StateAtEndOf(IProcedureChannel& procedures, const std::string& company,
                      const std::string& ym) {
    TBalance b;
    // Declared outside the try so that only a failure of the request itself becomes
    // EOpeningUnreadable; the reading of the columns below is not covered.
    TQueryRows q;
    try {
        q = procedures.Open("DataSetProviderKPBalances", {{"@gsdm", company}, {"@sYM", ym}});
    } catch (const base::EDatabaseError& failure) {
        throw EOpeningUnreadable(failure.Message());
    }
    // No cards means zero balances, as for a set with nothing on its books before the first month.
    if (q.Empty()) return b;
    const std::size_t yz = q.Column("yz"), ljzj = q.Column("ljzj");
    for (const std::vector<data::Variant>& card : q.rows) {
        b.yz += Number(card[yz]);
        b.ljzj += Number(card[ljzj]);
    }
    return b;
}

// Collects the rows together with the running balances (yz, lj) and the totals of the movements.
// The loaders add to the totals themselves, because not every month gets a row.
struct TLedgerBuilder {
    std::vector<TLedgerRow> rows;
    double yz = 0, lj = 0;
    double tyzj = 0, tyzd = 0, tljzjj = 0, tljzjd = 0;

    // The arguments are the row's movements only; the balances and the net value yz - lj come from
    // the current state. A caller therefore applies a month's movements to yz and lj first, or the
    // row would show the balance of the row before.
    void Add(const std::string& label, double yzj, double yzd, double ljzjj, double ljzjd) {
        TLedgerRow row{static_cast<int>(rows.size()), label, yzj, yzd, yz, ljzjj, ljzjd, lj,
                       yz - lj};
        rows.push_back(row);
    }
    // Must come last: its movements are the sums of the rows shown, while its balances are simply
    // those left after the last month.
    void Total() {
        Add("总计", tyzj, tyzd, tljzjj, tljzjd);
    }
};

// In the set's first year the balance is the one the set was started with; in later years it is
// carried over from the year before.
std::string OpeningLabel(const TLedgerQuery& q) {
    return q.year == q.startDate.substr(0, 4) ? "期初结转" : "上年结转";
}

}  // namespace

// A month outside 1 to 12 gives an empty name instead of reading past the table.
std::string LedgerMonthName(int month) {
    return month >= 1 && month <= 12 ? MonthNames[month - 1] : std::string();
}

std::string LedgerJoinMonth(const std::string& label) {
    // The first two characters of the label name the month: "十一" and "十二" stand for the
    // two longer names.
    static const char* const keys[12] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                         "七月", "八月", "九月", "十月", "十一", "十二"};
    for (int m = 1; m <= 12; ++m) {
        const std::string key = keys[m - 1];
        // Only the start of the label is compared, so "三月" and "三月期末" both give month 3. No key is
        // the beginning of another, so the order of the search does not matter; "总计" matches none
        // and gives an empty text.
        if (label.compare(0, key.size(), key) == 0) return TwoDigitMonth(m);
    }
    return {};
}

// Counts the cards in use by the year's last day and not written off before it. For 2023, a card
// written off on 20231231 still counts and one written off on 20230630 does not.
int CountLedgerCards(ICardDatabase& db, const TLedgerQuery& query) {
    std::string sql = "Select Count(gddm) hs From FA_KP Where ksrq<=" + Q(query.year + "1231") +
                      " and (yzx='0' or (yzx='1' and zxrq>=" + Q(query.year + "1231") +
                      ")) and gsdm=" + Q(query.company);
    if (!query.includeUnaudited) sql += " and ysh='1'";
    return static_cast<int>(Sum(db, sql));
}

std::vector<TLedgerRow> LoadLedgerRows(ICardDatabase& db, IProcedureChannel& procedures,
                                       const TLedgerQuery& query) {
    const int startYear = base::StrToInt(query.startDate.substr(0, 4));
    const int startMonth = base::StrToInt(query.startDate.substr(4, 2));
    const int businessYear = base::StrToInt(query.businessDate.substr(0, 4));
    const int businessMonth = base::StrToInt(query.businessDate.substr(4, 2));
    const int year = base::StrToInt(query.year);
    // With a start of 20210401 and a business date of 20230815, 2021 runs from month 4 to 12, 2022
    // from 1 to 12 and 2023 from 1 to 8. When both dates fall in one year, both ends are cut.
    int first = 1, last = 12;
    if (businessYear == startYear) {
        first = startMonth;
        last = businessMonth;
    } else if (year == businessYear) {
        last = businessMonth;
    } else if (year == startYear) {
        first = startMonth;
    }
    const std::string firstYM = query.year + TwoDigitMonth(first);
    const std::string lastYM = query.year + TwoDigitMonth(last);
    const std::string company = Q(query.company);

    const TQueryRows changes = db.Select(
        "select substring(bdrq,1,6) bdrq,bdlx,rtrim(bdhnr) bdhnr,rtrim(bdqnr) bdqnr,rtrim(bmyy) bmyy "
        "from FA_BDD where gsdm=" + company +
        " and substring(bdrq,1,6)>=" + Q(firstYM) + " and substring(bdrq,1,6)<=" + Q(lastYM) +
        " and bdlx in ('1','2','Z','J','L')");
    const TQueryRows writtenOff = db.Select(
        "select ljzj,substring(zxrq,1,6) zxrq from FA_KP where gsdm=" + company +
        " and ysh='1' and zxrq is not null and substring(zxrq,1,6)>=" + Q(firstYM) +
        " and substring(zxrq,1,6)<=" + Q(lastYM));
    const TBalance opening = StateAtEndOf(procedures, query.company, PreviousMonth(firstYM));
    // The depreciation of every month shown, in one request: each month's sum of its amounts
    // above 0.
    TQueryRows booked;
    // A start month after the business month would leave the column list empty and the statement
    // invalid, so nothing is requested and `booked` stays empty.
    if (first <= last) {
        std::string months;
        for (int m = first; m <= last; ++m) {
            const std::string zj = "zj" + TwoDigitMonth(m);
            months += std::string(m > first ? "," : "") + "sum(case when " + zj + ">0 then " + zj +
                      " else 0 end) " + zj;
        }
        booked = db.Select("select " + months + " from FA_ZJFP where kjnd=" + Q(query.year) +
                           " and gsdm=" + company);
    }

    // The period's records and write-offs split by month in one pass each.
    struct TMoves {
        double yzj = 0, yzd = 0, ljzjj = 0, ljzjd = 0;
    };
    // Keyed by yyyymm, the same form the month loop looks up.
    std::map<std::string, TMoves> moves;
    for (std::size_t r = 0; r < changes.rows.size(); ++r) {
        TMoves& t = moves[std::string(base::Trim(changes.Value(r, "bdrq").AsString()))];
        const std::string kind(base::Trim(changes.Value(r, "bdlx").AsString()));
        const double before = TextNumber(changes.Value(r, "bdqnr"));
        const double after = TextNumber(changes.Value(r, "bdhnr"));
        // Kind 1 brings in its whole new value and kind 2 takes out its whole old value, while Z
        // and J count only the difference. Kind L changes accumulated depreciation and leaves the
        // original value alone.
        if (kind == "1") {
            t.yzj += after;
        } else if (kind == "2") {
            t.yzd += before;
        } else if (kind == "Z") {
            t.yzj += after - before;
        } else if (kind == "J") {
            t.yzd += before - after;
        } else if (kind == "L") {
            const data::Variant& reason = changes.Value(r, "bmyy");
            // The accumulated depreciation of a written-off card is taken off through the
            // write-offs below; counting this record as well would take it off twice.
            if (!reason.IsNull() && std::string(base::Trim(reason.AsString())) == DecreaseDepreciationReason)
                continue;
            // The direction picks the column, so both stay positive: from 500 to 300 adds 200 to
            // ljzjj, from 300 to 500 adds 200 to ljzjd.
            if (before - after > 0)
                t.ljzjj += before - after;
            else
                t.ljzjd += after - before;
        }
    }
    for (std::size_t r = 0; r < writtenOff.rows.size(); ++r)
        moves[std::string(base::Trim(writtenOff.Value(r, "zxrq").AsString()))].ljzjj +=
            Number(writtenOff.Value(r, "ljzj"));

    TLedgerBuilder b;
    // The balances are set before the opening row is added, since the row takes them from the
    // builder.
    b.yz = opening.yz;
    b.lj = opening.ljzj;
    b.Add(OpeningLabel(query), 0, 0, 0, 0);
    for (int m = first; m <= last; ++m) {
        const std::string mm = TwoDigitMonth(m);
        // A month without records is created here with zeros, so it needs no case of its own.
        const TMoves t = moves[query.year + mm];
        const double yzj = t.yzj, yzd = t.yzd, ljzjj = t.ljzjj;
        double ljzjd = t.ljzjd;
        // With an opening yz of 10000 and lj of 2000, a month with yzj 500 and ljzjd 100 ends at
        // 10500 and 2100, a net value of 8400.
        b.yz += yzj - yzd;
        if (!booked.Empty()) ljzjd += Number(booked.Value(0, "zj" + mm));
        b.lj += ljzjd - ljzjj;
        // A month is left out, and out of the totals, when its original value neither moved nor
        // has a balance, as before the first card arrives.
        if (yzj != 0 || yzd != 0 || b.yz != 0) {
            b.Add(LedgerMonthName(m), yzj, yzd, ljzjj, ljzjd);
            b.tyzj += yzj;
            b.tyzd += yzd;
            b.tljzjj += ljzjj;
            b.tljzjd += ljzjd;
        }
    }
    b.Total();
    return b.rows;
}

// Gives each month an opening row "期初" and a closing row "期末". The database does the summing by
// month here, and the unaudited choice filters the change records.
std::vector<TLedgerRow> LoadLedgerRowsWithMonthOpenings(ICardDatabase& db,
                                                        IProcedureChannel& procedures,
                                                        const TLedgerQuery& query) {
    const std::string startYear = query.startDate.substr(0, 4);
    const int first = query.year != startYear ? 1 : base::StrToInt(query.startDate.substr(4, 2));
    const int last = query.year != query.businessDate.substr(0, 4)
                         ? 12
                         : base::StrToInt(query.businessDate.substr(4, 2));
    const std::string company = Q(query.company);
    const std::string cards = " and gddm in (select gddm from FA_KP where gsdm=" + company +
                              (query.includeUnaudited ? std::string() : " and ysh='1'") + ")";
    const std::string firstYM = query.year + TwoDigitMonth(first);
    // The state before the first month: its own business follows in its rows.
    const TBalance opening = StateAtEndOf(procedures, query.company, PreviousMonth(firstYM));

    // The year's sums in three requests: the change records and the write-offs by month, the
    // depreciation of every month.
    const std::string before = "Convert(Float,LTrim(Rtrim(bdqnr)))";
    const std::string after = "Convert(Float,LTrim(Rtrim(bdhnr)))";
    // The system's record of a reduction is no change: the card leaves with the write-offs at
    // the next month's start.
    const std::string l = "bdlx='L' and bmyy<>" + bde::QuotedStr(DecreaseDepreciationReason) + " and ";
    const TQueryRows changes = db.Select(
        "select substring(bdrq,1,6) ym, sum(case when bdlx in ('1','Z') then " + after + "-" +
        before + " else 0 end) yzj, sum(case when bdlx in ('2','J') then " + before + "-" + after +
        " else 0 end) yzd, sum(case when " + l + before + ">" + after + " then " + before + "-" +
        after + " else 0 end) ljzjj, sum(case when " + l + after + ">" + before + " then " + after +
        "-" + before + " else 0 end) ljzjd from FA_BDD where substring(bdrq,1,6)>=" + Q(firstYM) +
        " and substring(bdrq,1,6)<=" + Q(query.year + TwoDigitMonth(last)) + " and gsdm=" +
        company + cards + " group by substring(bdrq,1,6)");
    std::map<std::string, std::vector<double>> byMonth;
    // The order yzj, yzd, ljzjj, ljzjd is fixed by position; the month loop reads the vector by
    // the same indexes.
    for (std::size_t r = 0; r < changes.rows.size(); ++r)
        byMonth[std::string(base::Trim(changes.Value(r, "ym").AsString()))] = {
            Number(changes.Value(r, "yzj")), Number(changes.Value(r, "yzd")),
            Number(changes.Value(r, "ljzjj")), Number(changes.Value(r, "ljzjd"))};
    std::string months;
    // All twelve months are requested whatever the range, so the column list is never empty; the
    // loop reads only the months it shows.
    for (int m = 1; m <= 12; ++m) {
        const std::string zj = "zj" + TwoDigitMonth(m);
        months += std::string(m > 1 ? "," : "") + "sum(case when " + zj + ">0 then " + zj +
                  " else 0 end) " + zj;
    }
    const TQueryRows booked = db.Select(
        "select " + months + " from FA_ZJFP where kjnd=" + Q(query.year) + " and gsdm=" + company +
        " and gddm in (select gddm from FA_KP where gsdm=" + company + ")");
    // The last month is excluded on purpose: its write-offs would leave at the start of the month
    // after it, which is not shown.
    const TQueryRows leaving = db.Select(
        "select substring(zxrq,1,6) ym, sum(ljzj) ljzj from FA_KP where yzx='1' and "
        "substring(zxrq,1,6)>=" + Q(firstYM) + " and substring(zxrq,1,6)<" +
        Q(query.year + TwoDigitMonth(last)) + " and gsdm=" + company +
        " group by substring(zxrq,1,6)");
    std::map<std::string, double> leftIn;
    for (std::size_t r = 0; r < leaving.rows.size(); ++r)
        leftIn[std::string(base::Trim(leaving.Value(r, "ym").AsString()))] =
            Number(leaving.Value(r, "ljzj"));

    TLedgerBuilder b;
    b.yz = opening.yz;
    b.lj = opening.ljzj;
    b.Add(OpeningLabel(query), 0, 0, 0, 0);
    for (int m = first; m <= last; ++m) {
        const std::string mm = TwoDigitMonth(m);
        const std::string ym = query.year + mm;
        // Cards written off in the month before leave at this month's start; the opening has
        // already left out those of the month before the first.
        const double w = m != first ? leftIn[PreviousMonth(ym)] : 0.0;
        // A card written off in March with ljzj 800 lowers lj by 800 here in April, and April's
        // opening row shows the 800 in ljzjj. The small threshold keeps floating-point remainders
        // from counting as an amount.
        if (w > 0.001) b.lj -= w;
        // At this point yz is still the balance after the previous month, so a month that starts
        // without original value has no opening row, though it may still get a closing one.
        if (b.yz > 0.001) {
            b.Add(LedgerMonthName(m) + "期初", 0, 0, w, 0);
            b.tljzjj += w;
        }
        // The key is tested first because byMonth[ym] would create an empty vector for a month
        // without changes, and the indexes below would then read past its end.
        const std::vector<double> moves =
            byMonth.count(ym) ? byMonth[ym] : std::vector<double>(4, 0.0);
        const double yzj = moves[0], yzd = moves[1], ljzjj = moves[2];
        double ljzjd = moves[3];
        b.yz += yzj - yzd;
        // The month's booked depreciation joins the increases from change records, so ljzjd shows
        // both in one figure.
        if (!booked.Empty()) ljzjd += Number(booked.Value(0, "zj" + mm));
        b.lj += ljzjd - ljzjj;
        // w is not part of this row's ljzjj: it was taken off lj and totalled with the opening
        // row, and adding it again would count it twice.
        if (yzj != 0 || yzd != 0 || b.yz != 0) {
            b.Add(LedgerMonthName(m) + "期末", yzj, yzd, ljzjj, ljzjd);
            b.tyzj += yzj;
            b.tyzd += yzd;
            b.tljzjj += ljzjj;
            b.tljzjd += ljzjd;
        }
    }
    b.Total();
    return b.rows;
}

}  // namespace assetdesk
