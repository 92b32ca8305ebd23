/*
 * Spreads a year's depreciation charges over a grid of departments by months, with a year column
 * and a total row. The load runs one query per month and finds or creates the department's row for
 * each result; the row texts and the numeric sums grow side by side under the same index, and the
 * totals are formed from the sums at the end. The other functions supply the department query, the
 * check of the year and the list of months that fit the books' dates.
 */
#include "assetdesk/reports/rows/departmentdepreciation.h"

#include <map>

#include "assetdesk/reports/rows/scaledsum.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

// The order is relied upon: the load reaches month columns by position, month + 1, and the year
// column as position 14.
const char* const DepartmentDepreciationColumns[15] = {
    "ColBMmc", "ColBMdm", "coly1", "coly2", "coly3",  "coly4", "coly5", "coly6",
    "coly7",   "coly8",   "coly9", "coly10", "col11", "coly12", "colcom"};

// Codes are compared trimmed on both sides, so padding in either table does not break the join.
std::string DepreciationDepartmentsSql(const std::string& company) {
    const std::string gsdm = bde::QuotedStr(company);
    return "select a.bmdm bmdm,b.bmmc bmmc from FA_BMZJ a,PUBBMXX b where "
           "ltrim(rtrim(a.bmdm))=ltrim(rtrim(b.bmdm)) and a.gsdm=" +
           gsdm + " and b.gsdm=" + gsdm + " and a.kmdm<>' ' order by bmdm ";
}

// An empty result means the year is accepted. For books from 2020 to 2023, 2019 gets the message
// with both years; when both dates fall in one year, the message names that year alone.
std::string DepreciationYearRefusal(const std::string& start, const std::string& business,
                                    int year) {
    const int from = base::StrToIntDef(start.substr(0, 4), 0),
              to = base::StrToIntDef(business.substr(0, 4), 0);
    if (year >= from && year <= to) return {};
    if (from != to)
        return "可以选择的会计年度范围:" + std::to_string(from) + "年--" + std::to_string(to) + "年";
    return "可以选择的会计年度为:" + std::to_string(from);
}

// With 20200415 and 20230815, 2020 gives 4 to 12 and 2023 gives 1 to 8; when both dates share the
// year, both ends are cut. A year outside the books is not refused here and gives twelve months.
std::vector<int> BookedMonths(const std::string& start, const std::string& business, int year) {
    const int startYear = base::StrToIntDef(start.substr(0, 4), 0),
              startMonth = base::StrToIntDef(start.substr(4, 2), 1),
              businessYear = base::StrToIntDef(business.substr(0, 4), 0),
              businessMonth = base::StrToIntDef(business.substr(4, 2), 12);
    int from = 1, to = 12;
    if (year == startYear) from = startMonth;
    if (year == businessYear) to = businessMonth;
    std::vector<int> out;
    for (int m = from; m <= to; ++m) out.push_back(m);
    return out;
}

TDepartmentDepreciation LoadDepartmentDepreciationRows(ICardDatabase& db,
                                                       const std::string& company,
                                                       const std::string& year,
                                                       const std::vector<int>& months,
                                                       const std::vector<TCodeName>& departments) {
    TDepartmentDepreciation out{
        TReportRows({std::begin(DepartmentDepreciationColumns),
                     std::end(DepartmentDepreciationColumns)}),
        0};
    TReportRows& rows = out.rows;
    // The row of each department by its code, or by its name when it has none.
    std::map<std::string, std::size_t> rowOf;
    // Must grow together with the rows: sums[r] belongs to row r.
    std::vector<std::vector<TScaledSum>> sums;  // per row, the twelve months
    // Months must lie in 1 to 12, as they index both the sums and the columns.
    for (int month : months) {
        // The table keeps amount and department name per month: March reads zj03 and bmmc03.
        const std::string m = (month < 10 ? "0" : "") + std::to_string(month);
        TQueryRows charged;
        try {
            charged = db.Select("select sum(zj" + m + ") zj,bmmc" + m + " bmmc from fa_zjfp  where gsdm=" +
                                bde::QuotedStr(company) + " and kjnd=" + bde::QuotedStr(year) +
                                " and bmmc" + m + "<>' ' group by bmmc" + m);
        } catch (const base::EDatabaseError&) {
            // A failed month is counted and passed over, and the remaining months are still
            // loaded.
            ++out.failedMonths;
            continue;
        }
        for (std::size_t r = 0; r < charged.rows.size(); ++r) {
            const std::string name = CellText(charged, r, "bmmc");
            std::string code;
            for (const TCodeName& d : departments)
                if (d.name == name) {
                    code = d.code;
                    break;
                }
            // The prefixes keep the two kinds of key apart, so a department named "01" without a
            // code does not land on the row of code "01".
            const std::string key = code.empty() ? "name " + name : "code " + code;
            auto at = rowOf.find(key);
            if (at == rowOf.end()) {
                at = rowOf.emplace(key, rows.AddRow()).first;
                sums.emplace_back(12);
            }
            // Names that share a code also share the row, and the name read last stays.
            rows.At(at->second, "ColBMmc") = name;
            rows.At(at->second, "ColBMdm") = code;
            // March goes to sums[2] and to column 4, "coly3". The amount is added, not assigned,
            // because two names with one code can meet in the same cell.
            TScaledSum& cell = sums[at->second][static_cast<std::size_t>(month - 1)];
            cell.Add(CellNumber(charged, r, "zj"));
            rows.At(at->second, DepartmentDepreciationColumns[month + 1]) = ScaledText(cell.Count());
        }
    }
    // Twelve months, then the year at index 12.
    std::vector<TScaledSum> total(13);
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        TScaledSum year;
        for (std::size_t m = 0; m < 12; ++m) {
            year.Add(sums[r][m]);
            total[m].Add(sums[r][m]);
        }
        rows.At(r, "colcom") = ScaledText(year.Count());
        total[12].Add(year);
    }
    // Added after the loop above, so it is not summed itself. Without any charges it is the sole
    // row.
    const std::size_t last = rows.AddRow();
    rows.At(last, "ColBMmc") = "总计";
    for (std::size_t c = 0; c < 13; ++c)
        rows.At(last, DepartmentDepreciationColumns[c + 2]) = ScaledText(total[c].Count());
    return out;
}

}  // namespace assetdesk
