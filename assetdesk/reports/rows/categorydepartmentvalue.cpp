/*
 * Builds a table of original values with a row per category and a column per shown department,
 * broken by subtotals. SplitDepartments sorts the departments into shown and hidden ones, and the
 * shown list shapes the columns. The loader fetches the sums in one request, lays out the columns
 * once and then fills each row from left to right, adding up in whole counts and turning them into
 * text last.
 */
#include "assetdesk/reports/rows/categorydepartmentvalue.h"

#include <algorithm>
#include <map>
#include <utility>

#include "assetdesk/reports/rows/scaledsum.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

void SplitDepartments(const std::vector<TCodeName>& all, const std::vector<std::string>& chosen,
                      std::vector<TCodeName>& shown, std::vector<TCodeName>& hidden) {
    // Both outputs are emptied first, so neither may be the vector passed as all. They keep the
    // order of all, and a chosen code not found there is ignored.
    shown.clear();
    hidden.clear();
    for (const TCodeName& d : all) {
        const bool picked =
            chosen.empty() || std::find(chosen.begin(), chosen.end(), d.code) != chosen.end();
        (picked ? shown : hidden).push_back(d);
    }
}

TCategoryDepartmentValues LoadCategoryDepartmentValues(ICardDatabase& db,
                                                       const std::string& company,
                                                       const std::string& year,
                                                       const std::vector<TCodeName>& categories,
                                                       const std::vector<TCodeName>& shown) {
    // Every department's sum of every category in one request.
    const TQueryRows sums = db.Select(
        "select bmdm,lbdm,isnull(sum(yz),0) gslbyz from fa_kp where gsdm=" +
        bde::QuotedStr(company) + " and " + "substring(lrrq,1,4)<=" + bde::QuotedStr(year) +
        " group by bmdm,lbdm");
    // Keyed by department, then category, as selected; the lookup below must use the same order.
    // Sums of departments outside shown are loaded but enter no cell or total.
    std::map<std::pair<std::string, std::string>, std::int64_t> value;
    for (std::size_t r = 0; r < sums.rows.size(); ++r)
        value[{CellText(sums, r, std::size_t{0}), CellText(sums, r, std::size_t{1})}] +=
            ScaledCount(CellNumber(sums, r, std::size_t{2}));

    // The columns: five departments and their subtotal, the last group's subtotal, the total.
    struct TColumn {
        std::string name, caption, department;  // no department: a subtotal or the total
    };
    std::vector<TColumn> columns = {{"Colgsmc", "固定资产类别", ""}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The name takes the column's own index, subtotals included: seven departments give col1
        // to col5, subtotal col6, then col7, col8 and subtotal col9.
        columns.push_back({"col" + std::to_string(columns.size()),
                           shown[i].code + " " + shown[i].name, shown[i].code});
        // The second test closes a short last group. With exactly five departments both tests hold
        // at once and one subtotal is added, not two.
        if (i % 5 == 4 || i + 1 == shown.size())
            columns.push_back({"col" + std::to_string(columns.size()), "小计", ""});
    }
    columns.push_back({"colhj", "合计", ""});
    TCategoryDepartmentValues out;
    std::vector<std::string> names;
    for (const TColumn& c : columns) {
        names.push_back(c.name);
        out.captions.push_back(c.caption);
    }
    out.rows = TReportRows(names);
    std::vector<std::int64_t> total(columns.size(), 0);
    for (const TCodeName& category : categories) {
        const std::size_t row = out.rows.AddRow();
        out.rows.cells[row][0] = category.code + " " + category.name;
        std::int64_t group = 0, all = 0;
        for (std::size_t c = 1; c < columns.size(); ++c) {
            std::int64_t cell;
            if (!columns[c].department.empty()) {
                const auto v = value.find({columns[c].department, category.code});
                cell = v == value.end() ? 0 : v->second;
                group += cell;
                all += cell;
            } else if (c + 1 < columns.size()) {
                cell = group;
                // Cleared for the next group, while all runs on to the last column.
                group = 0;
            } else {
                cell = all;
            }
            out.rows.cells[row][c] = ScaledText(cell);
            // Subtotal columns are summed downwards like the others; in whole counts they agree
            // exactly with the totals of their departments.
            total[c] += cell;
        }
    }
    const std::size_t last = out.rows.AddRow();
    out.rows.cells[last][0] = "        总计";
    for (std::size_t c = 1; c < columns.size(); ++c) out.rows.cells[last][c] = ScaledText(total[c]);
    return out;
}

}  // namespace assetdesk
