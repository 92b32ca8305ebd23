/*
 * Builds the three statistics that cover the whole group, plus the SQL that counts cards for their
 * dialogs. The category and usage-state reports take a month's lines from the procedure channel,
 * sum them per code and write a heading line followed by company lines. The change-method report
 * selects the change records itself and splits them into increases and decreases. Each report
 * closes with a total row gathered from the underlying lines or changes, because heading lines may
 * overlap. EReportStop carries the message when there is nothing to show.
 */
#include "assetdesk/reports/rows/groupstatistics.h"

#include <cmath>

#include "platform/base/conversions.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

// Two text columns come first, then the amounts; the names must agree with those in Amounts and
// with the literals used in At below.
const char* const GroupCategorySummaryColumns[6] = {"Collbmc", "Colgsmc", "Colyz",
                                                    "Colbqzj", "Colljzj", "Coljz"};
const char* const GroupUsageStateSummaryColumns[6] = {"ColSyzk", "Colgsmc", "Colyz",
                                                      "Colbqzj", "Colljzj", "Coljz"};
const char* const GroupChangeMethodColumns[4] = {"ColZjfs", "Colgsmc", "Colzje", "Coljse"};

namespace {

// The order is the one WriteGroupAmounts expects: original value, month's depreciation,
// accumulated depreciation, net value.
constexpr const char* const Amounts[4] = {"Colyz", "Colbqzj", "Colljzj", "Coljz"};
// The usage states and the change methods have two levels: codes of one character and of four.
constexpr const char* TwoLevelRule = "1-3";

// A company missing from the map is shown by its code alone.
std::string Named(const std::map<std::string, std::string>& companies, const std::string& code) {
    const auto it = companies.find(code);
    return code + (it == companies.end() ? std::string() : it->second);
}

// The label column is a parameter because the first column is named differently in the two reports
// that share this row.
void TotalRow(TReportRows& out, const char* label, const TFigures& total) {
    const std::size_t row = out.AddRow();
    out.At(row, label) = "总计";
    WriteGroupAmounts(out, row, Amounts, total, 0.001, false);
}

}  // namespace

// Dates are compared as yyyymmdd text. For 202402 the upper bound 20240231 lies after every real
// day of February, and the bare 202402 sorts before 20240201, so a card written off on any day of
// the month still counts.
std::string GroupCategoryCardsCountSql(const std::string& ym, const std::string& category) {
    return "select count(gddm) ss from FA_KP where ksrq<=" + bde::QuotedStr(ym + "31") +
           " and (yzx='0' or (yzx='1' and zxrq>=" + bde::QuotedStr(ym) + ")) and ysh='1'" +
           CodePrefixCondition("lbdm", category);
}

// Differs from the category count in testing lrrq instead of ksrq and in setting no condition on
// ysh.
std::string GroupUsageStateCardsCountSql(const std::string& ym, const std::string& state) {
    return "select count(*) sl from FA_KP where lrrq<=" + bde::QuotedStr(ym + "31") +
           " and (yzx='0' or (yzx='1' and zxrq>=" + bde::QuotedStr(ym) + "))" +
           CodePrefixCondition("zkdm", state);
}

std::string GroupChangeMethodCardsCountSql(const std::string& year, const std::string& endMonth,
                                           const std::string& method) {
    const std::string end = bde::QuotedStr(year + endMonth + "31");
    std::string sql = "select count(*) sl from FA_KP where (ksrq<=" + end + " or zxrq>" + end + ")";
    // Cards hold method names, not codes, so the subquery translates the code prefix into names.
    // isnull is needed because adding a null would make the whole text null; with one of the two
    // fields filled, the sum is simply that field's name.
    if (!method.empty())
        sql += " and ltrim(isnull(zjfs,''))+ltrim(isnull(jsfs,'')) in (select zjfs from FA_ZJFS "
               "where 1=1" + CodePrefixCondition("zjdm", method) + ")";
    return sql;
}

TReportRows LoadGroupCategorySummaryRows(IProcedureChannel& procedures, const std::string& ym,
                                         const TCodeName& category, bool lower,
                                         const std::vector<TCodeName>& categories,
                                         const std::map<std::string, std::string>& companies,
                                         const std::string& categoryRule) {
    TReportRows out({std::begin(GroupCategorySummaryColumns), std::end(GroupCategorySummaryColumns)});
    const TGroupLines lines = LoadGroupCategoryLines(procedures, ym);
    if (lines.empty()) throw EReportStop("选择期间内没有数据。", false);
    // With Prefix a category also collects the lines of the codes below it: 01 then takes 0102 as
    // well as its own.
    const TMatch match = lower ? TMatch::Prefix : TMatch::Exact;
    // The block of one category: its line and its companies' lines; the figures of its lines.
    auto block = [&](const TCodeName& c) {
        TFigures f;
        for (const TGroupLine& l : lines)
            if (CodeMatches(l.code, c.code, match)) f.Add(l.figures);
        // Nothing is written for a category without a positive original value, but the figures
        // still go back to the caller.
        if (f.yz.Count() <= 0) return f;
        std::size_t row = out.AddRow();
        // Two spaces per level below the first, so a first-level code is not indented.
        out.At(row, "Collbmc") = Spaces(2 * (CodeLevel(categoryRule, c.code) - 1)) + c.code + c.name;
        WriteGroupAmounts(out, row, Amounts, f, 0.001, false);
        for (const TGroupLine& l : lines) {
            // A company's line is left out when its original value is 0.001 or less, although it
            // has already counted in the heading above.
            if (!CodeMatches(l.code, c.code, match) || l.figures.yz.Value() <= 0.001) continue;
            row = out.AddRow();
            out.At(row, "Colgsmc") = Named(companies, l.gsdm);
            WriteGroupAmounts(out, row, Amounts, l.figures, 0.001, false);
        }
        return f;
    };
    TFigures total;
    if (!category.code.empty()) {
        bool any = false;
        for (const TGroupLine& l : lines) any = any || CodeMatches(l.code, category.code, match);
        if (!any) throw EReportStop("选择期间内没有数据。", false);
        total = block(category);
        // The block wrote no lines in this case, so the total is cleared to agree with the empty
        // listing.
        if (total.yz.Count() <= 0) total = {};
    } else {
        if (categories.empty()) throw EReportStop("选择期间内没有数据。", false);
        for (const TCodeName& c : categories) block(c);
        // The total is taken from the lines, not from the blocks. With lower set, a 01 holding 60
        // itself and 40 in 0102 shows 100 and 0102 shows 40; adding the blocks would give 140
        // instead of 100.
        for (const TGroupLine& l : lines) total.Add(l.figures);
    }
    TotalRow(out, "Collbmc", total);
    return out;
}

TReportRows LoadGroupUsageStateSummaryRows(IProcedureChannel& procedures, ICardDatabase& db,
                                           const std::string& ym, const std::string& state,
                                           const std::map<std::string, std::string>& companies) {
    TReportRows out(
        {std::begin(GroupUsageStateSummaryColumns), std::end(GroupUsageStateSummaryColumns)});
    const TGroupLines lines = LoadGroupUsageStateLines(procedures, ym);
    if (lines.empty()) throw EReportStop("数据库表中没有数据。", true);
    const std::vector<TCodeName> states =
        LoadCodeList(db, GroupCodeListSql("FA_SYZK", "zkdm", "zkmc", state));
    if (states.empty())
        throw EReportStop("集团公司使用状况库被破坏,请找系统管理员解决。", false);
    TFigures total;
    for (const TCodeName& s : states) {
        TFigures f;
        // States are matched exactly, so a first-level state shows only the lines booked on its
        // own code, and no line falls under two states.
        for (const TGroupLine& l : lines)
            if (l.code == s.code) f.Add(l.figures);
        if (f.yz.Count() <= 0) continue;
        std::size_t row = out.AddRow();
        // Under the rule 1-3 a one-character code gets no indent and a four-character code two
        // spaces.
        out.At(row, "ColSyzk") = Spaces(2 * (CodeLevel(TwoLevelRule, s.code) - 1)) + s.code + s.name;
        // The state's line shows its accumulated depreciation even when it is zero; the company
        // lines below show it only above 0.001.
        WriteGroupAmounts(out, row, Amounts, f, 0.001, true);
        for (const TGroupLine& l : lines) {
            if (l.code != s.code) continue;
            row = out.AddRow();
            out.At(row, "Colgsmc") = Named(companies, l.gsdm);
            WriteGroupAmounts(out, row, Amounts, l.figures, 0.001, false);
            // Only lines under a state that was listed reach the total, so it equals the sum of
            // the state lines above.
            total.Add(l.figures);
        }
    }
    TotalRow(out, "ColSyzk", total);
    return out;
}

TReportRows LoadGroupChangeMethodRows(ICardDatabase& db, const std::string& method,
                                      const std::string& year, const std::string& startMonth,
                                      const std::string& endMonth) {
    TReportRows out({std::begin(GroupChangeMethodColumns), std::end(GroupChangeMethodColumns)});
    // A change record names its method in bmyy, so it is joined by name within the same company to
    // obtain the code. The date bounds are text: 2024 with months 01 and 03 gives 20240101 to
    // 20240331.
    const TQueryRows changes = db.Select(
        "select b.gsdm gsdm, z.zjdm zjdm, b.bdqnr bdqnr, b.bdhnr bdhnr from FA_BDD b, FA_ZJFS z "
        "where b.bmyy=z.zjfs and b.gsdm=z.gsdm and b.ysh='1' and b.bdlx in ('1','2') and b.bdrq>=" +
        bde::QuotedStr(year + startMonth + "01") + " and b.bdrq<=" +
        bde::QuotedStr(year + endMonth + "31") + CodePrefixCondition("z.zjdm", method) +
        " order by z.zjdm");
    if (changes.Empty()) throw EReportStop("选择期间内没有数据。", false);
    const std::vector<TCodeName> companies = LoadGroupCompanies(db);
    // The same prefix as in the change query limits the list, and its code order puts a
    // first-level method ahead of the methods under it.
    const std::vector<TCodeName> methods =
        LoadCodeList(db, GroupCodeListSql("FA_ZJFS", "zjdm", "zjfs", method, true));
    if (methods.empty())
        throw EReportStop("集团公司增减方式库被破坏,请找系统管理员解决。", false);
    struct TChange {
        std::string gsdm, zjdm;
        double amount;
    };
    std::vector<TChange> rows;
    const std::size_t g = changes.Column("gsdm"), z = changes.Column("zjdm"),
                      before = changes.Column("bdqnr"), after = changes.Column("bdhnr");
    // The amount is the value after less the value before, with unreadable text as 0: from 0 to
    // 5000 gives 5000, from 5000 to 0 gives -5000, which the decrease column later shows as 5000.
    for (std::size_t r = 0; r < changes.rows.size(); ++r)
        rows.push_back({CellText(changes, r, g), CellText(changes, r, z),
                        base::StrToFloatDef(CellText(changes, r, after), 0) -
                            base::StrToFloatDef(CellText(changes, r, before), 0)});
    // Increases are the differences under a method of "1", decreases their size under "2".
    auto add = [](const TChange& c, TScaledSum& in, TScaledSum& de) {
        if (c.zjdm.compare(0, 1, "1") == 0) in.Add(c.amount);
        if (c.zjdm.compare(0, 1, "2") == 0) de.Add(std::fabs(c.amount));
    };
    // Remembers the level reached in the code order: a one-character code switches company lines
    // off, a four-character code switches them on.
    bool companyLines = false;
    for (const TCodeName& m : methods) {
        if (m.code.size() == 1) companyLines = false;
        if (m.code.size() == 4) companyLines = true;
        TScaledSum in, de;
        for (const TChange& c : rows)
            if (CodeMatches(c.zjdm, m.code, TMatch::Prefix)) add(c, in, de);
        // A method is skipped only when neither side is positive, so one with just decreases is
        // still listed.
        if (in.Count() <= 0 && de.Count() <= 0) continue;
        std::size_t row = out.AddRow();
        out.At(row, "ColZjfs") =
            Spaces(2 * (CodeLevel(TwoLevelRule, m.code) - 1)) + m.code + " " + m.name;
        out.At(row, "Colzje") = AmountAbove(in.Value(), 0.001);
        out.At(row, "Coljse") = AmountAbove(de.Value(), 0.001);
        if (!companyLines) continue;
        for (const TCodeName& company : companies) {
            TScaledSum ci, cd;
            // Company lines compare the full code, unlike the method's own line, which also takes
            // in the codes beneath it.
            for (const TChange& c : rows)
                if (c.zjdm == m.code && c.gsdm == company.code) add(c, ci, cd);
            if (ci.Count() <= 0 && cd.Count() <= 0) continue;
            row = out.AddRow();
            out.At(row, "Colgsmc") = company.code + company.name;
            out.At(row, "Colzje") = AmountAbove(ci.Value(), 0);
            out.At(row, "Coljse") = AmountAbove(cd.Value(), 0);
        }
    }
    // Every change counts once in the total, a first-level method's as a second-level one's.
    TScaledSum in, de;
    for (const TChange& c : rows) add(c, in, de);
    const std::size_t total = out.AddRow();
    out.At(total, "ColZjfs") = "总计";
    out.At(total, "Colzje") = AmountAbove(in.Value(), 0);
    out.At(total, "Coljse") = AmountAbove(de.Value(), 0.001);
    return out;
}

}  // namespace assetdesk
