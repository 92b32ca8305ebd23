/*
 * Turns a month's cards, fetched through a stored procedure and summed into groups by GroupCards,
 * into the rows of two reports. Both loads fetch the whole company and narrow afterwards with
 * Select, so the company total stays available as the base of the shares even when one category is
 * chosen. Total rows are taken from that company figure rather than added up from the lines above
 * them.
 */
#include "assetdesk/reports/rows/categorystructure.h"

namespace assetdesk {

const char* const CategorySummaryColumns[7] = {"ColLbmc", "collbdm", "Colqmyz", "ColZzzbl",
                                               "colljzj", "coljz",   "colyzj"};
const char* const CategoryStructureColumns[8] = {"ColLbmc",  "ColBmmc",  "Colsl",   "Colqmyz",
                                                 "ColZlbbl", "ColZzzbl", "colljzj", "coljz"};

namespace {

constexpr const char* SubtotalLabel = "        合计";

// The company's figures serve just as the base of the share; the other columns come from f.
void WriteSummary(TReportRows& out, std::size_t row, const TCodeName& category, const TFigures& f,
                  const TFigures& company) {
    out.At(row, "ColLbmc") = category.name;
    out.At(row, "collbdm") = category.code;
    out.At(row, "Colqmyz") = ScaledText(f.yz.Count());
    out.At(row, "colljzj") = ScaledText(f.ljzj.Count());
    out.At(row, "coljz") = ScaledText(f.Net());
    out.At(row, "colyzj") = ScaledText(f.yzj.Count());
    out.At(row, "ColZzzbl") = ShareText(f.yz.Count(), company.yz.Count());
}

// Leaves both share columns to the caller, because their base differs between department lines,
// subtotals and the grand total.
void WriteAmounts(TReportRows& out, std::size_t row, const TFigures& f) {
    out.At(row, "Colqmyz") = ScaledText(f.yz.Count());
    out.At(row, "colljzj") = ScaledText(f.ljzj.Count());
    out.At(row, "coljz") = ScaledText(f.Net());
    out.At(row, "Colsl") = std::to_string(f.count);
}

}  // namespace

TReportRows LoadCategorySummaryRows(IProcedureChannel& procedures, const std::string& company,
                                    const std::string& ym, const std::vector<TCodeName>& categories,
                                    const TCodeName& category) {
    TReportRows out({std::begin(CategorySummaryColumns), std::end(CategorySummaryColumns)});
    // "%" for category and department keeps the request unfiltered; a chosen category is picked
    // out below.
    const TQueryRows q = procedures.Open(
        "DataSetProviderKPZJdata",
        {{"@gsdm", company}, {"@sYM", ym}, {"@lbdm", "%"}, {"@bmdm", "%"}, {"@sType", "Y"}});
    const TCodeGroups groups = GroupCards(q, "lbdm", "lbdm", "yzj");
    if (groups.total.count == 0) return out;
    if (!category.code.empty()) {
        // Prefix matching brings in the lower categories: "01" also takes the cards of "0101". The
        // empty department prefix matches all departments.
        const TFigures f = groups.Select(category.code, TMatch::Prefix, "", TMatch::Prefix);
        if (f.count == 0) return out;
        WriteSummary(out, out.AddRow(), category, f, groups.total);
        return out;
    }
    for (const TCodeName& c : categories) {
        const TFigures f = groups.Select(c.code, TMatch::Prefix, "", TMatch::Prefix);
        if (f.count > 0) WriteSummary(out, out.AddRow(), c, f, groups.total);
    }
    // A card whose category matches no listed code has no row of its own but is still counted
    // here.
    const std::size_t total = out.AddRow();
    WriteSummary(out, total, {"", "总计"}, groups.total, groups.total);
    out.At(total, "ColZzzbl") = "100";
    return out;
}

TReportRows LoadCategoryStructureRows(IProcedureChannel& procedures,
                                      const TCategoryStructureInput& in) {
    TReportRows out({std::begin(CategoryStructureColumns), std::end(CategoryStructureColumns)});
    // Grouped by category, then department: a selection of a category and a department.
    const TCodeGroups groups =
        GroupCards(LoadMonthCards(procedures, in.company, in.ym), "lbdm", "bmdm");
    const TFigures& company = groups.total;
    if (company.count == 0) return out;
    // Applies to the category code alone; departments are matched exactly in the lines below.
    const TMatch match = in.includeLower ? TMatch::Prefix : TMatch::Exact;
    // Indents by two spaces per level, so a code for which CodeLevel gives 2 starts after four
    // spaces.
    auto label = [&in](const TCodeName& c) {
        return Spaces(2 * CodeLevel(in.categoryRule, c.code)) + c.code + " " + c.name;
    };
    // Two shares with different bases: a department with 200 of a category's 400 in a company of
    // 1000 has 50 percent in ColZlbbl and 20 percent in ColZzzbl.
    auto departmentLine = [&](std::size_t row, const TCodeName& d, const TFigures& f,
                              const TFigures& category, std::int64_t threshold) {
        out.At(row, "ColBmmc") = d.code + " " + d.name;
        WriteAmounts(out, row, f);
        out.At(row, "ColZlbbl") = ShareText(f.yz.Count(), category.yz.Count(), threshold);
        out.At(row, "ColZzzbl") = ShareText(f.yz.Count(), company.yz.Count(), threshold);
    };
    // ColZlbbl stays blank here, as the category is itself the base of that share.
    auto subtotal = [&](const TFigures& category) {
        const std::size_t row = out.AddRow();
        out.At(row, "ColLbmc") = SubtotalLabel;
        WriteAmounts(out, row, category);
        out.At(row, "ColZzzbl") = ShareText(category.yz.Count(), company.yz.Count());
    };
    if (!in.category.code.empty()) {
        const TFigures category = groups.Select(in.category.code, match, "", TMatch::Prefix);
        if (category.count == 0) return out;
        // The label opens the first department's line; with no department line after it, it
        // keeps a line of its own.
        out.At(out.AddRow(), "ColLbmc") = label(in.category);
        // True while the label's row has no department on it. The first department shown is
        // written to that row, out.Count() - 1, and later ones get new rows.
        bool lineFree = true;
        for (const TCodeName& d : in.departments) {
            const TFigures f = groups.Select(in.category.code, match, d.code, TMatch::Exact);
            // Counts are in 1/10000, so 10 is 0.001: a department at or below it gets no line. Its
            // cards remain in the subtotal, which was selected over all departments. The list of
            // all categories below has no such limit and shows every department with a card.
            if (f.count == 0 || f.yz.Count() <= 10) continue;
            departmentLine(lineFree ? out.Count() - 1 : out.AddRow(), d, f, category, 10);
            lineFree = false;
        }
        subtotal(category);
        return out;
    }
    for (const TCodeName& c : in.categories) {
        const TFigures category = groups.Select(c.code, match, "", TMatch::Prefix);
        if (category.count == 0) continue;
        // Here the label keeps a row to itself, and departments start on the next one.
        out.At(out.AddRow(), "ColLbmc") = label(c);
        for (const TCodeName& d : in.departments) {
            const TFigures f = groups.Select(c.code, match, d.code, TMatch::Exact);
            if (f.count > 0) departmentLine(out.AddRow(), d, f, category, 1);
        }
        subtotal(category);
    }
    // Taken from the company's figures because category rows can overlap: with lower categories
    // included, a card of "0101" counts under "01" and again under "0101" if both are listed.
    const std::size_t total = out.AddRow();
    out.At(total, "ColLbmc") = "总计";
    WriteAmounts(out, total, company);
    out.At(total, "ColZlbbl") = "100";
    out.At(total, "ColZzzbl") = "100";
    return out;
}

}  // namespace assetdesk
