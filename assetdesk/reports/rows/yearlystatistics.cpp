/*
 * Builds the yearly statement per category from two sources: the change records of the year and a
 * snapshot of all cards for each month of the period. A period is chosen first; Load then fetches
 * everything once, and Figures and Rows work from memory alone. Opening and closing balances come
 * from the first and last snapshot, the movements from the records, and the month's snapshot tells
 * which category a changed card belongs to. Month 0 stands throughout for December of the year
 * before.
 */
#include "assetdesk/reports/rows/yearlystatistics.h"

#include <set>

#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

const char* const YearlyStatisticsColumns[12] = {"lbmc",   "lbdm",   "ncyz",   "YZZJ",
                                                 "YZJS",   "nmyz",   "ncljzj", "LJZJZJ",
                                                 "LJZJJS", "nmljzj", "ZJ",     "nmjz"};

namespace {

constexpr const char* TotalLabel = "    合计";

// The wait box's text before snapshot k.
const char* const SnapshotWaitTexts[13] = {
    "正在从数据库读取一月份初数据，请稍后！",   "正在从数据库读取一月份末数据，请稍后！",
    "正在从数据库读取二月份末数据，请稍后！",   "正在从数据库读取三月份末数据，请稍后！",
    "正在从数据库读取四月份末数据，请稍后！",   "正在从数据库读取五月份末数据，请稍后！",
    "正在从数据库读取六月份末数据，请稍后！",   "正在从数据库读取七月份末数据，请稍后！",
    "正在从数据库读取八月份末数据，请稍后！",   "正在从数据库读取九月份末数据，请稍后！",
    "正在从数据库读取十月份末数据，请稍后！",   "正在从数据库读取十一月份末数据，请稍后！",
    "正在从数据库读取十二月份末数据，请稍后！"};

// Takes "202403" as well as "20240315" and gives 3 for both; a short or unreadable date gives 0.
int MonthOfDate(const std::string& date) {
    return date.size() >= 6 ? base::StrToIntDef(date.substr(4, 2), 0) : 0;
}

std::string YearOfDate(const std::string& date) {
    return date.substr(0, 4);
}

std::string TwoDigits(int month) {
    return (month < 10 ? "0" : "") + std::to_string(month);
}

// The year checks both windows make before anything is fetched.
std::string YearRefusal(const std::string& year, const std::string& startDate,
                        const std::string& businessDate) {
    // The years are compared as text, which orders them rightly only while all have four digits.
    if (year < YearOfDate(startDate)) return "选择的期间年度在帐套起用年度之前，没有数据。";
    if (year > YearOfDate(businessDate)) return "选择的期间年度在当前业务年度之后，没有数据。";
    return {};
}

// An empty category takes in every code. "0102" lies within "01", but "01" does not lie within
// "0102".
bool InSubtree(const std::string& code, const std::string& category) {
    return code.compare(0, category.size(), category) == 0;
}

constexpr std::size_t NoColumn = static_cast<std::size_t>(-1);

// A card's key: its code, in the group form after its company's (column `gsdm`).
std::string CardKey(const TQueryRows& rows, std::size_t row, std::size_t gddm, std::size_t gsdm) {
    // The separator keeps joined keys apart: without it company "1" with card "23" and company
    // "12" with card "3" would both read "123". Changes and snapshots must build their keys alike,
    // because Figures looks up one by the other.
    std::string key = CellText(rows, row, gddm);
    if (gsdm != NoColumn) key = CellText(rows, row, gsdm) + '\x01' + key;
    return key;
}

}  // namespace

TYearlyPeriodChoice ChooseYearlyPeriod(const std::string& year, const std::string& startDate,
                                       const std::string& businessDate) {
    if (std::string refusal = YearRefusal(year, startDate, businessDate); !refusal.empty())
        return {std::nullopt, refusal};
    // The period's first number is the opening snapshot, one month before the first month
    // reported. With a start date in April 2023 and a business date in June 2024, the year 2023
    // gives 3 to 12 and 2024 gives 0 to 6.
    const int startMonth = MonthOfDate(startDate), businessMonth = MonthOfDate(businessDate);
    const bool startYear = year == YearOfDate(startDate), businessYear = year == YearOfDate(businessDate);
    if (businessDate.substr(0, 6) == startDate.substr(0, 6)) return {TYearlyPeriod{startMonth - 1, businessMonth}, {}};
    if (startYear) return {TYearlyPeriod{startMonth - 1, businessYear ? businessMonth : 12}, {}};
    if (businessYear) return {TYearlyPeriod{0, businessMonth}, {}};
    return {TYearlyPeriod{0, 12}, {}};
}

TGroupYearlyPeriodChoice ChooseGroupYearlyPeriod(const std::string& year, int month,
                                                 const std::string& startDate,
                                                 const std::string& businessDate) {
    if (std::string refusal = YearRefusal(year, startDate, businessDate); !refusal.empty())
        return {std::nullopt, refusal, {}};
    // Rejects months outside 1 to 12 before they are compared with the two dates. The refusals
    // below also hand back the two-digit month of the limit that was passed.
    if (month <= 0 || month >= 13) return {std::nullopt, "输入数据非法！", {}};
    const int startMonth = MonthOfDate(startDate), businessMonth = MonthOfDate(businessDate);
    const bool startYear = year == YearOfDate(startDate);
    if (year == YearOfDate(businessDate) && month > businessMonth)
        return {std::nullopt, "选择的期间在当前业务日期之后。", businessDate.substr(4, 2)};
    if (startYear && month < startMonth)
        return {std::nullopt, "选择的期间在帐套启用日期之前。", startDate.substr(4, 2)};
    // The end is the month asked for, so only the opening depends on the start date: in the start
    // year it is the month before the start, otherwise 0.
    const bool fromStart = startYear || businessDate.substr(0, 6) == startDate.substr(0, 6);
    return {TYearlyPeriod{fromStart ? startMonth - 1 : 0, month}, {}, {}};
}

std::string YearlyCategoryListSql(const std::string& company, int length, const std::string& parent,
                                  bool group, bool oracle) {
    const std::string n = std::to_string(length);
    // The group form reads the categories of all companies, where one code can occur several times
    // with different names; grouping with min(lbmc) leaves one row per code.
    if (group)
        return "select lbdm, min(lbmc) as lbmc from FA_GDLB where len(lbdm)=" + n +
               CodePrefixCondition("lbdm", parent) + " group by lbdm order by lbdm";
    return "select lbdm, lbmc from FA_GDLB where gsdm=" + base::QuotedStr(company) + " and " +
           (oracle ? "length" : "len") + "(lbdm)=" + n + CodePrefixCondition("lbdm", parent) +
           " order by lbdm";
}

std::string TYearlyStatistics::ChangeSql(const TYearlyInput& in) {
    const bool oracle = in.oracle && !in.group;
    // A report that opens with December of the year before leaves out the cards reduced that
    // month, so it needs their reductions too.
    std::string months = "bdrq like " + base::QuotedStr(in.year + "%");
    // For 2024 this adds '202312%', limited to reductions, since Figures uses nothing else from
    // the opening month.
    if (in.period.startMonth == 0)
        months = "(" + months + " or (bdlx='2' and bdrq like " +
                 base::QuotedStr(std::to_string(base::StrToIntDef(in.year, 0) - 1) + "12%") + "))";
    // bdrq comes back cut to its month, which is what Load parses. The isnull keeps records
    // without a reason: a null compared by "not in" would be neither true nor false, and the row
    // would drop out.
    return std::string("select ") + (in.group ? "gsdm, " : "") + "gddm, bdlx, bdhnr, bdqnr, " +
           MonthOf("bdrq", oracle) + " as bdrq from fa_bdd where " +
           (in.group ? "" : "gsdm=" + base::QuotedStr(in.company) + " and ") +
           "bdlx in ('1','2','Z','J','L','T') and " + months +
           " and isnull(bmyy,'') not in ('资产减少(系统)','新增资产(系统)') order by bdrq, bdlx";
}

TYearlyStatistics TYearlyStatistics::Load(ICardDatabase& db, IProcedureChannel& procedures,
                                          const TYearlyInput& in,
                                          const std::function<void(const std::string&)>& waiting) {
    TYearlyStatistics out;
    out.input_ = in;
    if (waiting) waiting("正在从数据库读取变动数据，请稍后！");
    const TQueryRows changes = db.Select(ChangeSql(in));
    {
        const std::size_t gddm = changes.Column("gddm"), bdlx = changes.Column("bdlx"),
                          before = changes.Column("bdqnr"), after = changes.Column("bdhnr"),
                          bdrq = changes.Column("bdrq");
        const std::size_t gsdm = in.group ? changes.Column("gsdm") : NoColumn;
        out.changes_.reserve(changes.rows.size());
        for (std::size_t r = 0; r < changes.rows.size(); ++r) {
            const std::string month = CellText(changes, r, bdrq);
            const std::string kind = CellText(changes, r, bdlx);
            // The values before and after stay text because their meaning depends on the kind:
            // category codes for 'T', amounts for the others. A record from another year gets
            // month 0, matching an opening snapshot of 0.
            out.changes_.push_back({CardKey(changes, r, gddm, gsdm), kind.empty() ? '\0' : kind[0],
                                    CellText(changes, r, before), CellText(changes, r, after),
                                    YearOfDate(month) == in.year ? MonthOfDate(month) : 0});
        }
    }
    // Both ends are included, so a period of 0 to 12 makes thirteen requests. The wait texts have
    // entries for 0 to 12 only, and the period must stay within that.
    for (int k = in.period.startMonth; k <= in.period.endMonth; ++k) {
        if (waiting) waiting(SnapshotWaitTexts[k]);
        // For 2024, k = 0 asks for "202312" and k = 3 for "202403".
        const std::string ym = k == 0 ? std::to_string(base::StrToIntDef(in.year, 0) - 1) + "12"
                                      : in.year + TwoDigits(k);
        const TQueryRows rows =
            in.group ? procedures.Open("DataSetProviderFASP_JTKPDATAQM", {{"@gsdm", "%"}, {"@sYM", ym}})
                     : procedures.Open("DataSetProviderKPDATAQM", {{"@GSDM", in.company}, {"@sYM", ym}});
        const std::size_t gddm = rows.Column("gddm"), lbdm = rows.Column("lbdm"), yz = rows.Column("yz"),
                          ljzj = rows.Column("ljzj"), yzje = rows.Column("yzje");
        const std::size_t gsdm = in.group ? rows.Column("gsdm") : NoColumn;
        // The entry is created even when the month has no cards. Should a key come twice, the
        // later row replaces the earlier one.
        TSnapshot& snapshot = out.snapshots_[k];
        snapshot.reserve(rows.rows.size());
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
            snapshot[CardKey(rows, r, gddm, gsdm)] = {CellText(rows, r, lbdm), CellNumber(rows, r, yz),
                                                      CellNumber(rows, r, ljzj), CellNumber(rows, r, yzje)};
    }
    return out;
}

// Null when the month was not loaded or does not hold the card. The pointer leads into snapshots_
// and lives no longer than that entry.
const TYearlyStatistics::TCard* TYearlyStatistics::CardOf(int month, const std::string& key) const {
    const auto snapshot = snapshots_.find(month);
    if (snapshot == snapshots_.end()) return nullptr;
    const auto card = snapshot->second.find(key);
    return card == snapshot->second.end() ? nullptr : &card->second;
}

TYearlyFigures TYearlyStatistics::Figures(const std::string& category) const {
    TYearlyFigures f;
    const TYearlyPeriod& p = input_.period;
    // The cards reduced in the opening and the closing month leave those snapshots.
    std::set<std::string> reducedAtStart, reducedAtEnd;
    // Gathered before the balances are summed, because a card reduced in a boundary month still
    // has to be kept out of that month's snapshot. When the period opens at 0, the December
    // reductions match here through their month 0.
    for (const TChange& c : changes_) {
        if (c.kind != '2') continue;
        if (c.month == p.startMonth) reducedAtStart.insert(c.key);
        if (c.month == p.endMonth) reducedAtEnd.insert(c.key);
    }
    const auto sumSnapshot = [&](int month, const std::set<std::string>& leaving, TScaledSum& yz, TScaledSum& ljzj) {
        const auto snapshot = snapshots_.find(month);
        if (snapshot == snapshots_.end()) return;
        for (const auto& [key, card] : snapshot->second)
            if (InSubtree(card.lbdm, category) && !leaving.count(key)) {
                yz.Add(card.yz);
                ljzj.Add(card.ljzj);
            }
    };
    sumSnapshot(p.startMonth, reducedAtStart, f.ncyz, f.ncljzj);
    sumSnapshot(p.endMonth, reducedAtEnd, f.nmyz, f.nmljzj);

    // The period's months: after the opening snapshot, whose month is in the opening already.
    const int first = std::max(p.startMonth + 1, 1);
    // Each month's depreciation goes to the category the card has in that month, so a card moved
    // in June counts under its old category through May and under the new one from June.
    for (int k = first; k <= p.endMonth; ++k)
        if (const auto snapshot = snapshots_.find(k); snapshot != snapshots_.end())
            for (const auto& [key, card] : snapshot->second)
                if (InSubtree(card.lbdm, category)) f.zj.Add(card.yzje);
    TScaledSum ljzjIncrease;
    for (const TChange& c : changes_) {
        // Changes of the opening month are passed over: the opening balance already reflects them,
        // and counting them again would break the step from opening to closing.
        if (c.month < first || c.month > p.endMonth) continue;
        // The category is the one at the end of the change's month. A change whose card is not in
        // that snapshot cannot be placed and is left out.
        const TCard* card = CardOf(c.month, c.key);
        if (!card) continue;
        const bool inside = InSubtree(card->lbdm, category);
        const double before = base::StrToFloatDef(c.before, 0), after = base::StrToFloatDef(c.after, 0);
        switch (c.kind) {
            // Take a card of cost 1000, depreciation 300 and month's charge 10 moving from "01" to
            // "02". "02" gains 1000 and 290, and the 10 arrives through ZJ to make 300; "01" loses
            // 1000 and 290.
            case 'T':
                // A transfer moves the card's month-end cost and its accumulated depreciation
                // before the month's depreciation, which the new category gets through ZJ.
                if (inside && !InSubtree(c.before, category)) {
                    f.yzzj.Add(card->yz);
                    ljzjIncrease.Add(card->ljzj - card->yzje);
                }
                // A move from "0101" to "0102" meets neither condition for "01", so it shows only
                // in the two lower categories.
                if (InSubtree(c.before, category) && !InSubtree(c.after, category)) {
                    f.yzjs.Add(card->yz);
                    f.ljzjjs.Add(card->ljzj - card->yzje);
                }
                break;
            case '1':
                // The record holds only the change of value, so the depreciation a new card brings
                // along is read from the snapshot; a reduction below does the same for what
                // leaves.
                if (inside) {
                    f.yzzj.Add(after - before);
                    ljzjIncrease.Add(card->ljzj);
                }
                break;
            case 'Z':
                if (inside) f.yzzj.Add(after - before);
                break;
            case '2':
                if (inside) {
                    f.yzjs.Add(before - after);
                    f.ljzjjs.Add(card->ljzj);
                }
                break;
            case 'J':
                if (inside) f.yzjs.Add(before - after);
                break;
            case 'L':
                // The sign alone decides the side: 500 to 450 puts 50 into the decrease, and equal
                // values add to neither.
                if (inside && after > before) ljzjIncrease.Add(after - before);
                if (inside && before > after) f.ljzjjs.Add(before - after);
                break;
            default:
                break;
        }
    }
    // The charge is part of the increase as well as a column of its own, so ZJ must not be added
    // to LJZJZJ again when checking opening plus increase less decrease.
    f.ljzjzj = ljzjIncrease;
    f.ljzjzj.Add(f.zj);
    return f;
}

TReportRows TYearlyStatistics::Rows(const std::vector<TCodeName>& categories, bool total) const {
    TReportRows out({std::begin(YearlyStatisticsColumns), std::end(YearlyStatisticsColumns)});
    TYearlyFigures sums;
    const auto write = [&out](std::size_t row, const TYearlyFigures& f) {
        const std::pair<const char*, const TScaledSum*> cells[] = {
            {"ncyz", &f.ncyz},     {"YZZJ", &f.yzzj},     {"YZJS", &f.yzjs},     {"nmyz", &f.nmyz},
            {"ncljzj", &f.ncljzj}, {"LJZJZJ", &f.ljzjzj}, {"LJZJJS", &f.ljzjjs}, {"nmljzj", &f.nmljzj},
            {"ZJ", &f.zj}};
        for (const auto& [column, sum] : cells) out.At(row, column) = ScaledText(sum->Count());
        // Subtracts the scaled counts rather than doubles, so the net value is exact to 1/10000.
        out.At(row, "nmjz") = ScaledText(f.nmyz.Count() - f.nmljzj.Count());
    };
    // Each category includes everything below it, and the total adds the rows up. The list must
    // therefore not hold both a category and one beneath it, or their cards count twice; a list of
    // one code length meets this.
    for (const TCodeName& c : categories) {
        const TYearlyFigures f = Figures(c.code);
        const std::size_t row = out.AddRow();
        out.At(row, "lbdm") = c.code;
        out.At(row, "lbmc") = c.name;
        write(row, f);
        // These pairs must cover the same figures as the cells in write: one missing here would be
        // right in the category rows and 0 in the total.
        for (auto [sum, part] : {std::pair{&sums.ncyz, &f.ncyz}, {&sums.yzzj, &f.yzzj}, {&sums.yzjs, &f.yzjs},
                                 {&sums.nmyz, &f.nmyz}, {&sums.ncljzj, &f.ncljzj}, {&sums.ljzjzj, &f.ljzjzj},
                                 {&sums.ljzjjs, &f.ljzjjs}, {&sums.nmljzj, &f.nmljzj}, {&sums.zj, &f.zj}})
            sum->Add(*part);
    }
    if (total) {
        // The label goes into the code column and the name stays blank. With no categories the row
        // is still written, from empty sums.
        const std::size_t row = out.AddRow();
        out.At(row, "lbdm") = TotalLabel;
        write(row, sums);
    }
    return out;
}

}  // namespace assetdesk
