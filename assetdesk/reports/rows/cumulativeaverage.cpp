/*
 * Averages the balances of first-level codes over the start and end states of a range of months.
 * The load first checks that cards exist, then reads the code list, then sums the states month by
 * month, and at the end averages and writes them in list order. The length of a first-level code
 * ties the steps together: it shapes the codes the procedure returns and picks the list entries
 * looked up among them. The month range for the input box is worked out separately from the two
 * dates.
 */
#include "assetdesk/reports/rows/cumulativeaverage.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/scaledsum.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const CumulativeAverageColumns[5] = {"Colxm", "Colpjyz", "Colpjljzj", "Colpjjcz",
                                                 "Colpjjz"};

namespace {

// Holds sums of states at first and averages later; net value is not kept but derived when a row
// is written.
struct TAverages {
    TScaledSum yz, ljzj, jcz;
};

std::string TwoDigits(int month) {
    return (month < 10 ? "0" : "") + std::to_string(month);
}

// The states of every code of the mode's first level at the start of each month and at its
// end (with the month's depreciation), summed by code: one request for each month.
std::map<std::string, TAverages> MonthStates(IProcedureChannel& procedures,
                                             const TCumulativeAverageInput& in, int length,
                                             int first, int last) {
    std::map<std::string, TAverages> sums;
    for (int m = first; m <= last; ++m) {
        const TQueryRows q = procedures.Open("DataSetProviderGDsumMonthByCode",
                                             {{"@sYM", in.year + TwoDigits(m)},
                                              {"@gsdm", in.company},
                                              {"@column", in.byCategory ? "lbdm" : "bmdm"},
                                              {"@len", std::to_string(length)},
                                              {"@sh", "1"}});
        for (std::size_t r = 0; r < q.rows.size(); ++r) {
            // The first use of a code creates its entry at zero, so a code missing in some months
            // simply adds nothing for them.
            TAverages& s = sums[CellText(q, r, "dm")];
            // Two states go in per month, which is why Averaged divides by twice the number of
            // months.
            for (const char* figure : {"yz0", "yz1"}) s.yz.Add(CellNumber(q, r, figure));
            // yzje is added beside the two states so that the month's end includes that month's
            // depreciation.
            for (const char* figure : {"ljzj0", "ljzj1", "yzje"})
                s.ljzj.Add(CellNumber(q, r, figure));
            for (const char* figure : {"jcz0", "jcz1"}) s.jcz.Add(CellNumber(q, r, figure));
        }
    }
    return sums;
}

// The sums over the states divided by their number, to four decimals.
TAverages Averaged(const TAverages& sums, int months) {
    // Three months make six states: a sum of 6000 is 60000000 counts, divided by 6 gives 10000000,
    // and over 10000 that is 1000. nearbyint leaves a whole count, so the average has at most four
    // decimals.
    const double states = 2.0 * months;
    auto average = [states](const TScaledSum& s) {
        TScaledSum a;
        a.Add(std::nearbyint(static_cast<double>(s.Count()) / states) / 10000);
        return a;
    };
    return {average(sums.yz), average(sums.ljzj), average(sums.jcz)};
}

// Net value is original value less accumulated depreciation, subtracted as whole counts before
// formatting; the salvage value plays no part in it.
void WriteRow(TReportRows& out, const std::string& label, const TAverages& a) {
    const std::size_t row = out.AddRow();
    out.At(row, "Colxm") = label;
    out.At(row, "Colpjyz") = AverageText(a.yz.Value());
    out.At(row, "Colpjljzj") = AverageText(a.ljzj.Value());
    out.At(row, "Colpjjcz") = AverageText(a.jcz.Value());
    out.At(row, "Colpjjz") =
        AverageText(static_cast<double>(a.yz.Count() - a.ljzj.Count()) / 10000);
}

}  // namespace

// With a start date of 20200415 and a business date of 20230815, 2020 gives months 4 to 12, 2021
// gives 1 to 12, 2023 gives 1 to 8 and 2019 gives none. Both dates need at least four characters,
// or substr throws.
std::optional<TMonthRange> CumulativeMonthRange(int year, const std::string& startDate,
                                                const std::string& businessDate) {
    const int sy = base::StrToIntDef(startDate.substr(0, 4), 0);
    const int sm = base::StrToIntDef(startDate.substr(4, 2), 1);
    const int by = base::StrToIntDef(businessDate.substr(0, 4), 0);
    const int bm = base::StrToIntDef(businessDate.substr(4, 2), 12);
    if (year == 0) return std::nullopt;
    // Must come before the next test, which would otherwise open a single-year range at January
    // instead of the start month.
    if (year == by && sy == by) return TMonthRange{sm, bm, sm};
    if (year == by) return TMonthRange{1, bm, 1};
    if (year > sy && year < by) return TMonthRange{1, 12, 1};
    if (year == sy) return TMonthRange{sm, 12, sm};
    return std::nullopt;
}

std::string AverageText(double value) {
    return base::FloatToStrF(value, base::ffNumber, 14, 2);
}

TReportRows LoadCumulativeAverageRows(IProcedureChannel& procedures, ICardDatabase& db,
                                      const TCumulativeAverageInput& in) {
    TReportRows out({std::begin(CumulativeAverageColumns), std::end(CumulativeAverageColumns)});
    // The months may come in either order: 5 and 2 are read as 2 to 5.
    const int first = std::min(in.firstMonth, in.lastMonth);
    const int last = std::max(in.firstMonth, in.lastMonth);
    const TQueryRows entered =
        db.Select("select gddm from FA_KP where gsdm=" + bde::QuotedStr(in.company) +
                  " and lrrq<=" + bde::QuotedStr(in.year + TwoDigits(first) + "31"));
    if (entered.Empty()) return out;
    std::vector<TCodeName> list;
    try {
        list = LoadCodeList(
            db, in.byCategory ? CategoryListSql(in.company) : DepartmentListSql(in.company));
    } catch (const base::EDatabaseError&) {
        throw EReportStop(NoDatabaseText, true);
    }
    // The same length goes to the procedure and filters the list below; if they differed, the
    // lookups by code would find nothing.
    const int length = FirstLevelLength(in.codeRule);
    std::map<std::string, TAverages> sums;
    try {
        sums = MonthStates(procedures, in, length, first, last);
    } catch (const base::EDatabaseError&) {
        throw EReportStop("不能使用存储过程,请检查或与系统管理员联系", true);
    }
    TAverages totals;
    for (const TCodeName& c : list) {
        // Lower-level codes have no sums of their own and would show up as rows of zeros.
        if (static_cast<int>(c.code.size()) != length) continue;
        // Indexing a code without states creates a zero entry, so it averages 0 and still gets its
        // row.
        const TAverages a = Averaged(sums[c.code], last - first + 1);
        // Adds the averages already rounded, so the total row agrees with the rows above it to
        // four decimals.
        totals.yz.Add(a.yz);
        totals.ljzj.Add(a.ljzj);
        totals.jcz.Add(a.jcz);
        WriteRow(out, c.name, a);
    }
    // Depends on the list alone: a list without a first-level code still gets a total row, of
    // zeros.
    if (!list.empty()) WriteRow(out, "合计", totals);
    return out;
}

}  // namespace assetdesk
