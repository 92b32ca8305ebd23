/*
 * Requests the month's register from the procedure channel and copies each result row into a typed
 * row, adding up the amounts on the way. The selection of cards is left to the procedure, which
 * receives the filters unchanged. The total is built beside the rows and appended after the loop,
 * so it never adds itself.
 */
#include "assetdesk/reports/rows/depreciationregister.h"

#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/base/strutils.h"

namespace assetdesk {

std::vector<TRegisterRow> LoadRegisterRows(IProcedureChannel& procedures,
                                           const std::string& company, const std::string& ym,
                                           const std::string& category,
                                           const std::string& department) {
    const TQueryRows q = procedures.Open("DataSetProviderKPZJdata", {{"@gsdm", company},
                                                                     {"@sYM", ym},
                                                                     {"@lbdm", category},
                                                                     {"@bmdm", department},
                                                                     {"@sType", "Y"}});
    std::vector<TRegisterRow> rows;
    // Leaving before the total is appended keeps an empty month from showing a lone total row of
    // zeros.
    if (q.Empty()) return rows;
    // One place more than the cards, for the total row.
    rows.reserve(q.rows.size() + 1);
    TRegisterRow total;
    total.gddm = "合计";
    // The positions are looked up once, so the loop reads its cells by index instead of searching
    // the names for every card.
    const std::size_t kpbh = q.Column("kpbh"), gddm = q.Column("gddm"),
                      gdmc = q.Column("gdmc"), bmdm = q.Column("bmdm"),
                      bmmc = q.Column("bmmc"), lbdm = q.Column("lbdm"),
                      lbmc = q.Column("lbmc"), yz = q.Column("yz"),
                      jcz = q.Column("jcz"), yzjl = q.Column("yzjl"),
                      yzj = q.Column("yzj"), ljzj = q.Column("ljzj"),
                      ygzl = q.Column("ygzl"), ljgzl = q.Column("ljgzl");
    for (std::size_t r = 0; r < q.rows.size(); ++r) {
        TRegisterRow& row = rows.emplace_back();
        row.kpbh = static_cast<int>(CellNumber(q, r, kpbh));
        row.gddm = CellText(q, r, gddm);
        row.gdmc = CellText(q, r, gdmc);
        row.bmdm = CellText(q, r, bmdm);
        row.bmmc = CellText(q, r, bmmc);
        row.lbdm = CellText(q, r, lbdm);
        row.lbmc = CellText(q, r, lbmc);
        row.yz = CellNumber(q, r, yz);
        row.jcz = CellNumber(q, r, jcz);
        row.yzjl = CellNumber(q, r, yzjl);
        row.yzj = CellNumber(q, r, yzj);
        row.ljzj = CellNumber(q, r, ljzj);
        row.ygzl = CellNumber(q, r, ygzl);
        row.ljgzl = CellNumber(q, r, ljgzl);
        // The rate yzjl is not added, since rates of different cards have no meaningful sum; it
        // stays 0 on the total row. Two cards with yzj 100 and 250 give a total of 350.
        total.yz += row.yz;
        total.jcz += row.jcz;
        total.ljgzl += row.ljgzl;
        total.ljzj += row.ljzj;
        total.ygzl += row.ygzl;
        total.yzj += row.yzj;
    }
    rows.push_back(total);
    return rows;
}

}  // namespace assetdesk
