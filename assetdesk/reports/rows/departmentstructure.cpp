/*
 * Builds the department structure rows from a single month's cards. The cards are requested once
 * and grouped by department and category code; the blocks and the grand total then select their
 * figures from those groups, so they all rest on the same data. Shares are worked out from
 * original value, not from the number of cards.
 */
#include "assetdesk/reports/rows/departmentstructure.h"

#include "assetdesk/reports/rows/structurerows.h"

namespace assetdesk {

const char* const DepartmentStructureColumns[8] = {"Colbmmc",  "Colzclb",  "Colsl",   "Colyz",
                                                   "ColZbmbl", "ColZZcBl", "colljzj", "coljz"};

namespace {

void WriteAmounts(TReportRows& out, std::size_t row, const TFigures& f) {
    out.At(row, "Colsl") = std::to_string(f.count);
    out.At(row, "Colyz") = ScaledText(f.yz.Count());
    out.At(row, "colljzj") = ScaledText(f.ljzj.Count());
    out.At(row, "coljz") = ScaledText(f.Net());
}

}  // namespace

TReportRows LoadDepartmentStructureRows(IProcedureChannel& procedures,
                                        const TDepartmentStructureInput& in) {
    TReportRows out({std::begin(DepartmentStructureColumns), std::end(DepartmentStructureColumns)});
    const TCodeGroups groups = GroupCards(LoadMonthCards(procedures, in.company, in.ym),
                                          in.usingDepartment ? "sybmdm" : "bmdm", "lbdm");
    const TFigures& company = groups.total;
    if (company.count == 0) return out;
    const TMatch match = in.includeLower ? TMatch::Prefix : TMatch::Exact;
    // One department's block: header, category lines, subtotal; nothing without cards.
    auto block = [&](const TCodeName& d) {
        // The empty category prefix takes in every category, so a card whose category is not in
        // the list still counts in the subtotal, though it has no line of its own.
        const TFigures department = groups.Select(d.code, match, "", TMatch::Prefix);
        if (department.count == 0) return false;
        out.At(out.AddRow(), "Colbmmc") =
            Spaces(2 * CodeLevel(in.departmentRule, d.code)) + d.code + " " + d.name;
        for (const TCodeName& c : in.categories) {
            const TFigures f = groups.Select(d.code, match, c.code, TMatch::Exact);
            if (f.count == 0) continue;
            const std::size_t row = out.AddRow();
            out.At(row, "Colzclb") = c.code + " " + c.name;
            WriteAmounts(out, row, f);
            out.At(row, "ColZbmbl") = ShareText(f.yz.Count(), department.yz.Count());
            out.At(row, "ColZZcBl") = ShareText(f.yz.Count(), company.yz.Count());
        }
        const std::size_t row = out.AddRow();
        out.At(row, "Colbmmc") = "        合计";
        WriteAmounts(out, row, department);
        out.At(row, "ColZZcBl") = ShareText(department.yz.Count(), company.yz.Count());
        return true;
    };
    // A chosen department gets its block alone, without the grand total, but ColZZcBl still
    // measures it against the whole company.
    if (!in.department.code.empty()) {
        block(in.department);
        return out;
    }
    for (const TCodeName& d : in.departments) block(d);
    const std::size_t total = out.AddRow();
    out.At(total, "Colbmmc") = "总计";
    // The total is taken from all the cards, not by adding up the blocks: with lower departments
    // included, a card of 0101 counts in the block of 01 and again in that of 0101.
    WriteAmounts(out, total, company);
    out.At(total, "ColZbmbl") = "100";
    out.At(total, "ColZZcBl") = "100";
    return out;
}

}  // namespace assetdesk
