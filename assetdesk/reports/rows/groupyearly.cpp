/*
 * Builds three yearly tables for the group: categories at the start and end of a year, the year's
 * additions and removals card by card, and original values laid out as categories against
 * companies. The first reads month figures through the procedure channel, while the other two
 * query the card and change tables directly. Sums are kept in scaled form and turned into text
 * when a cell is written. Each table ends with a total row; the first two raise EReportStop when
 * they have nothing to show, the third does not.
 */
#include "assetdesk/reports/rows/groupyearly.h"

#include <map>
#include <utility>

#include "platform/base/conversions.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const GroupCategoryYearColumns[7] = {"lbmc",   "lbdm",   "ncyz", "nmyz",
                                                 "ncljzj", "nmljzj", "nmjz"};
const char* const GroupYearChangeColumns[10] = {"gsmc", "gdmc", "gddm", "ggxh", "gddw",
                                                "zjsl", "zjyz", "jssl", "jsyz", "sm"};

TReportRows LoadGroupCategoryYearRows(IProcedureChannel& procedures, ICardDatabase& db,
                                      const std::string& company, const std::string& year) {
    TReportRows out({std::begin(GroupCategoryYearColumns), std::end(GroupCategoryYearColumns)});
    // Without a company the categories of all companies are merged into one line per code; with
    // one, that company's own list is used.
    const std::vector<TCodeName> categories =
        company.empty() ? LoadCodeList(db, GroupCodeListSql("FA_GDLB", "lbdm", "lbmc"))
                        : LoadCodeList(db, CategoryListSql(company));
    const std::string pattern = company.empty() ? "%" : company;
    // The opening is the previous year's December: 2024 asks for 202312. It may be empty, as in
    // the first year of the books, and then the opening amounts read 0.00; only an empty closing
    // stops the report.
    const TGroupLines opening = LoadGroupCategoryLines(
        procedures, std::to_string(base::StrToIntDef(year, 0) - 1) + "12", pattern);
    const TGroupLines closing = LoadGroupCategoryLines(procedures, year + "12", pattern);
    if (closing.empty()) throw EReportStop("选择期间内没有数据。", false);
    // Matching by prefix makes a parent category's row include the categories under it.
    auto sum = [](const TGroupLines& lines, const std::string& code) {
        TFigures f;
        for (const TGroupLine& l : lines)
            if (CodeMatches(l.code, code, TMatch::Prefix)) f.Add(l.figures);
        return f;
    };
    auto write = [&](std::size_t row, const TFigures& qc, const TFigures& qm) {
        out.At(row, "ncyz") = NumberText(qc.yz.Value());
        out.At(row, "nmyz") = NumberText(qm.yz.Value());
        out.At(row, "ncljzj") = NumberText(qc.ljzj.Value());
        out.At(row, "nmljzj") = NumberText(qm.ljzj.Value());
        // Net() is in ten-thousandths, hence the division: 25000000 is written as 2,500.00.
        out.At(row, "nmjz") = NumberText(static_cast<double>(qm.Net()) / 10000);
    };
    for (const TCodeName& c : categories) {
        const TFigures qc = sum(opening, c.code), qm = sum(closing, c.code);
        // Both ends must be zero to skip a category, so one that was emptied or first filled
        // during the year is still listed.
        if (qc.yz.Count() == 0 && qm.yz.Count() == 0) continue;
        const std::size_t row = out.AddRow();
        out.At(row, "lbdm") = c.code;
        out.At(row, "lbmc") = c.name;
        write(row, qc, qm);
    }
    const std::size_t total = out.AddRow();
    out.At(total, "lbdm") = "    合计";
    // The total is summed afresh from the lines, because adding the rows would count a child
    // category again in each parent.
    write(total, sum(opening, ""), sum(closing, ""));
    return out;
}

TReportRows LoadGroupYearChangeRows(ICardDatabase& db, const std::string& year) {
    TReportRows out({std::begin(GroupYearChangeColumns), std::end(GroupYearChangeColumns)});
    // One row results per change record of type 1 or 2, so a card both added and removed in the
    // year appears twice. The like pattern, such as 2024%, picks the year from the start of the
    // date text.
    const TQueryRows q = db.Select(
        "select b.gsdm gsdm, k.gdmc gdmc, k.gddw gddw, k.gdsl gdsl, k.gdgg gdgg, b.bdhnr bdhnr, "
        "b.bdqnr bdqnr, b.gddm gddm, b.bmyy bmyy, b.bdlx bdlx from FA_KP k, FA_BDD b "
        "where k.gsdm=b.gsdm and k.gddm=b.gddm and b.bdlx in ('1','2') and b.bdrq like " +
        bde::QuotedStr(year.substr(0, 4) + "%") + " order by b.gsdm, b.bddbh");
    if (q.Empty()) throw EReportStop("选择期间内没有数据。", false);
    const std::map<std::string, std::string> names = CompanyNames(LoadGroupCompanies(db));
    TScaledSum addedValue, removedValue;
    long long added = 0, removed = 0;
    const std::size_t gs = q.Column("gsdm"), mc = q.Column("gdmc"), dw = q.Column("gddw"),
                      sl = q.Column("gdsl"), gg = q.Column("gdgg"), hn = q.Column("bdhnr"),
                      qn = q.Column("bdqnr"), dm = q.Column("gddm"), yy = q.Column("bmyy"),
                      lx = q.Column("bdlx");
    for (std::size_t r = 0; r < q.rows.size(); ++r) {
        const std::size_t row = out.AddRow();
        const auto name = names.find(CellText(q, r, gs));
        // A company without an entry in the list leaves the name cell as it was created.
        if (name != names.end()) out.At(row, "gsmc") = name->second;
        out.At(row, "gddm") = CellText(q, r, dm);
        out.At(row, "gdmc") = CellText(q, r, mc);
        out.At(row, "gddw") = CellText(q, r, dw);
        out.At(row, "ggxh") = CellText(q, r, gg);
        out.At(row, "sm") = CellText(q, r, yy);
        // The quantity comes from the card, not from the change record, and any fraction is cut
        // off.
        const long long quantity = static_cast<long long>(CellNumber(q, r, sl));
        // An addition is worth its value after the change, a removal its value before it. The
        // query admits only these two types, so the else branch is type 2. Each row fills one pair
        // of columns and leaves the other untouched.
        if (CellText(q, r, lx) == "1") {
            const double value = base::StrToFloatDef(CellText(q, r, hn), 0);
            out.At(row, "zjyz") = NumberText(value);
            out.At(row, "zjsl") = std::to_string(quantity);
            addedValue.Add(value);
            added += quantity;
        } else {
            const double value = base::StrToFloatDef(CellText(q, r, qn), 0);
            out.At(row, "jsyz") = NumberText(value);
            out.At(row, "jssl") = std::to_string(quantity);
            removedValue.Add(value);
            removed += quantity;
        }
    }
    const std::size_t total = out.AddRow();
    out.At(total, "gsmc") = "    合计";
    out.At(total, "zjyz") = NumberText(addedValue.Value());
    out.At(total, "zjsl") = std::to_string(added);
    out.At(total, "jsyz") = NumberText(removedValue.Value());
    out.At(total, "jssl") = std::to_string(removed);
    return out;
}

TGroupValueTable LoadGroupCategoryValueRows(ICardDatabase& db, const std::string& year) {
    const std::vector<TCodeName> categories =
        LoadCodeList(db, GroupCodeListSql("FA_GDLB", "lbdm", "lbmc"));
    const std::vector<TCodeName> companies = LoadGroupCompanies(db);
    // One request for every cell: the sums by company and exact category.
    const TQueryRows q = db.Select(
        "select gsdm, lbdm, sum(yz) from FA_KP where left(lrrq,4)<=" +
        bde::QuotedStr(year) + " group by gsdm, lbdm");
    // Keyed by company and category; a pair without cards has no entry and counts as zero later.
    std::map<std::pair<std::string, std::string>, double> cells;
    for (std::size_t r = 0; r < q.rows.size(); ++r)
        cells[{CellText(q, r, std::size_t{0}), CellText(q, r, std::size_t{1})}] =
            CellNumber(q, r, std::size_t{2});
    TGroupValueTable out;
    std::vector<std::string> columns{"Colgsmc"};
    // Each column's companies: one for a company's, its group's for a "小计", all for "合计".
    std::vector<std::vector<std::string>> sums;
    // Companies go in groups of five, each followed by a subtotal. Seven companies give Colgs1 to
    // Colgs5, Colxj1, Colgs6, Colgs7, Colxj2 and last Colhj. Names, captions and sums must be
    // extended together, since they are matched by position.
    for (std::size_t i = 0; i < companies.size(); i += 5) {
        std::vector<std::string> group;
        for (std::size_t j = i; j < companies.size() && j < i + 5; ++j) {
            columns.push_back("Colgs" + std::to_string(j + 1));
            out.captions.push_back(companies[j].code + " " + companies[j].name);
            sums.push_back({companies[j].code});
            group.push_back(companies[j].code);
        }
        columns.push_back("Colxj" + std::to_string(i / 5 + 1));
        out.captions.push_back("小计");
        sums.push_back(group);
    }
    columns.push_back("Colhj");
    out.captions.push_back("合计");
    // The last entry lists all companies, so the grand total column adds each company once and
    // does not add the subtotals.
    sums.emplace_back();
    for (const TCodeName& c : companies) sums.back().push_back(c.code);
    out.rows = TReportRows(columns);
    // One running sum per amount column, in the same order as sums.
    std::vector<TScaledSum> totals(sums.size());
    for (const TCodeName& c : categories) {
        // Every category gets a row, even one without cards in any company.
        const std::size_t row = out.rows.AddRow();
        out.rows.At(row, "Colgsmc") = c.code + " " + c.name;
        for (std::size_t k = 0; k < sums.size(); ++k) {
            TScaledSum s;
            for (const std::string& gsdm : sums[k]) {
                // The category must match exactly, so a parent's row holds only cards booked on
                // its own code, and adding the rows into the totals counts no card twice.
                const auto it = cells.find({gsdm, c.code});
                if (it != cells.end()) s.Add(it->second);
            }
            // Column 0 holds the category text, so the sum at k belongs in column k + 1.
            out.rows.cells[row][k + 1] = ScaledText(s.Count());
            totals[k].Add(s);
        }
    }
    const std::size_t total = out.rows.AddRow();
    out.rows.At(total, "Colgsmc") = "        总计";
    for (std::size_t k = 0; k < sums.size(); ++k)
        out.rows.cells[total][k + 1] = ScaledText(totals[k].Count());
    return out;
}

}  // namespace assetdesk
