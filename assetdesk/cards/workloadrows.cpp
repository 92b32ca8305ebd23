/*
 * Reads and writes the monthly workload figures with SQL composed here, handling periods as yyyymm
 * text. The first four digits of a period pick the year's row of FA_GZL and the last two its month
 * column, so the period helpers feed both the query and the update. A save works from entries that
 * also carry the figures they were loaded with, and writes by comparing the two. Sums over months
 * are left to TCardLookups, which is asked for one year at a time.
 */
#include "assetdesk/cards/workloadrows.h"

#include <cmath>

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/transaction.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// The month column of a period: "gzl01" … "gzl12".
std::string MonthColumn(const std::string& period) {
    return "gzl" + period.substr(4, 2);
}

int Year(std::string_view period) {
    return base::StrToIntDef(std::string(period.substr(0, 4)), 0);
}

int Month(std::string_view period) {
    return base::StrToIntDef(std::string(period.substr(4, 2)), 0);
}

std::string Period(int year, int month) {
    return base::IntToStr(year) + TwoDigitMonth(month);
}

double Number(const data::Variant& v) {
    return v.IsNull() ? 0.0 : v.AsFloat();
}

}  // namespace

// The month before January lies in another year: "20240115" gives "202401" and "202312", while
// "20240315" gives "202403" and "202402". The date needs at least four characters, since substr
// throws when it starts past the end.
TWorkloadPeriods SetWorkloadPeriods(std::string_view date) {
    const int year = Year(date), month = Month(date);
    return {std::string(date.substr(0, 6)),
            month == 1 ? Period(year - 1, 12) : Period(year, month - 1)};
}

std::vector<std::string> WorkloadPeriodList(std::string_view startDate,
                                            std::string_view businessDate) {
    std::vector<std::string> periods;
    const std::string start(startDate.substr(0, 6));
    std::string period = SetWorkloadPeriods(businessDate).previous;
    // Text order is time order while both sides are six digits. With a start of 202311 and a
    // business month of 202402 the list is 202401, 202312, 202311. The size test ends the walk
    // should the year fall below four digits.
    while (period >= start && period.size() == 6) {
        periods.push_back(period);
        period = SetWorkloadPeriods(period).previous;
    }
    return periods;
}

int TWorkloadRows::WorkloadMethodCode() const {
    TQueryRows rows = c_.db.Select("select zjffdm from FA_ZJFF where " + c_.Company() +
                                   " and zjffmc=" + QuotedStr("工作量法"));
    return rows.Empty() ? 0 : static_cast<int>(Number(rows.rows[0][0]));
}

std::vector<TWorkloadCard> TWorkloadRows::LoadWorkloadCards(char kind, const std::string& pattern,
                                                            const TWorkloadPeriods& periods,
                                                            int methodCode) const {
    const std::string year = periods.current.substr(0, 4);
    const std::string previousYear = periods.previous.substr(0, 4);
    // The inner join drops cards without a row for the current year; the outer join keeps those
    // without one for the previous month's year, whose pgzl then reads as 0. For 202401 the two
    // are gzl01 of 2024 and gzl12 of 2023, for other months two columns of the same row.
    std::string sql =
        "select k.kpbh, k.gddm, k.gdmc, k.gzzl, k.gzldw, k.ljgzl, k.ksrq, g." +
        MonthColumn(periods.current) + " as gzl, p." + MonthColumn(periods.previous) +
        " as pgzl from FA_KP k inner join FA_GZL g on g.gsdm=k.gsdm and g.gddm=k.gddm and "
        "g.kjnd=" +
        QuotedStr(year) +
        " left outer join FA_GZL p on p.gsdm=k.gsdm and p.gddm=k.gddm and p.kjnd=" +
        QuotedStr(previousYear) + " where k.gsdm=" + QuotedStr(c_.session.GszCompanyCode) +
        " and k.yzx='0' and k.ysh='1' and k.zjff=" + base::IntToStr(methodCode);
    // The pattern is a code typed by nobody: a tree node's code, with "%" for its sub-levels.
    if (kind == 'L' || kind == 'B') {
        // The code is cut at its first "%" before LikeLiteral, and the wildcard is put back
        // afterwards so that it still acts as one. "01%" takes in the sub-levels of 01; "01"
        // matches that code alone.
        std::string like = LikeLiteral(pattern.substr(0, pattern.find('%')));
        if (!pattern.empty() && pattern.back() == '%') like += "%";
        sql +=
            std::string(kind == 'L' ? " and k.lbdm like " : " and k.bmdm like ") + QuotedStr(like);
    }
    TQueryRows rows = c_.db.Select(sql + " order by k.kpbh");
    std::vector<TWorkloadCard> cards;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        auto text = [&](const char* column) {
            const data::Variant& v = rows.Value(i, column);
            return v.IsNull() ? std::string() : std::string(base::Trim(v.AsString()));
        };
        TWorkloadCard card;
        card.kpbh = static_cast<int>(Number(rows.Value(i, "kpbh")));
        card.gddm = text("gddm");
        card.gdmc = text("gdmc");
        card.gzldw = text("gzldw");
        card.ksrq = text("ksrq");
        card.gzzl = Number(rows.Value(i, "gzzl"));
        card.ljgzl = Number(rows.Value(i, "ljgzl"));
        card.gzl = Number(rows.Value(i, "gzl"));
        card.pgzl = Number(rows.Value(i, "pgzl"));
        cards.push_back(card);
    }
    return cards;
}

void TWorkloadRows::SaveWorkload(const std::vector<TWorkloadEntry>& entries,
                                 const TWorkloadPeriods& periods) const {
    auto plain = [](double v) { return base::FloatToStr(base::RoundHalfAway18(v, 4)); };
    // Commit has to stay the last step: an exception from an update leaves the scope before it,
    // and the destructor then rolls back the cards already written.
    TTransaction transaction(c_.db);
    for (const TWorkloadEntry& e : entries) {
        const std::string card = " where " + c_.Company() + " and gddm=" + QuotedStr(e.gddm);
        // The two figures are tested separately, so a change to the month alone leaves FA_KP
        // untouched. A difference of 0.00005 counts as none, in keeping with the four decimals
        // written.
        if (std::fabs(e.cumulative - e.loadedCumulative) > 0.0001)
            c_.db.Execute("update FA_KP set ljgzl=" + plain(e.cumulative) + card);
        if (std::fabs(e.month - e.loadedMonth) > 0.0001)
            c_.db.Execute("update FA_GZL set " + MonthColumn(periods.current) + "=" +
                          plain(e.month) + card +
                          " and kjnd=" + QuotedStr(periods.current.substr(0, 4)));
    }
    transaction.Commit();
}

double TWorkloadRows::PeriodWorkload(const std::string& gddm, const std::string& period) const {
    return TCardLookups(c_).SumCardWorkload(gddm, period.substr(0, 4), Month(period),
                                            Month(period));
}

double TWorkloadRows::PreviousPeriodWorkload(const std::string& gddm,
                                             const std::string& period) const {
    return PeriodWorkload(gddm, SetWorkloadPeriods(period).previous);
}

double TWorkloadRows::WorkloadFromPeriod(const std::string& gddm, const std::string& ksrq,
                                         const std::string& period) const {
    // Taking the larger text picks the later month; an empty ksrq leaves the period as the start.
    const std::string start =
        std::max(period, ksrq.substr(0, std::min<std::size_t>(6, ksrq.size())));
    const std::string business = c_.session.BusinessMonth();
    TCardLookups lookups(c_);
    const int startYear = Year(start), businessYear = Year(business);
    if (startYear == businessYear)
        return Month(business) > Month(start)
                   ? lookups.SumCardWorkload(gddm, base::IntToStr(startYear), Month(start),
                                             Month(business))
                   : 0;
    // Across years the sum has three parts: from 202111 to 202402 it takes months 11 to 12 of
    // 2021, the whole of 2022 and 2023, then months 1 to 2 of 2024.
    double sum = lookups.SumCardWorkload(gddm, base::IntToStr(startYear), Month(start), 12);
    for (int year = startYear + 1; year < businessYear; ++year)
        sum += lookups.SumCardWorkload(gddm, base::IntToStr(year), 1, 12);
    return sum + lookups.SumCardWorkload(gddm, base::IntToStr(businessYear), 1, Month(business));
}

}  // namespace assetdesk
