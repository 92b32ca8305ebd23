/*
 * Reads the wage items a category offers and those a department has chosen, and writes a new
 * choice back. The choice is read from the view GZVIEW_BMGZXMSZ, which has the names, but written
 * to the table GZ_BMGZXMSZ, which takes only the item numbers. Both are addressed by company,
 * category and department.
 */
#include "paydesk/codestables/departmentitems.h"

#include "platform/base/strutils.h"

namespace paydesk::codes {

namespace {

// Serves the view and the table alike, so both need these three columns. The same department has a
// separate choice in each category.
std::string Department(const std::string& gsdm, const std::string& lbdm, const std::string& bmdm) {
    return " where gsdm = " + base::QuotedStr(gsdm) + " and lbdm = " + base::QuotedStr(lbdm) +
           " and bmdm = " + base::QuotedStr(bmdm);
}

}  // namespace

std::vector<TDepartmentItem> CategoryItems(wages::IPayrollDatabase& db, const std::string& gsdm,
                                           const std::string& lbdm) {
    data::DataPacket p = db.Select("Select gzdm,name from GZ_YSGZX where gsdm=" + base::QuotedStr(gsdm) +
                                   " and lbdm=" + base::QuotedStr(lbdm) + " order by gzdm");
    std::vector<TDepartmentItem> items;
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        items.push_back({static_cast<int>(wages::PacketValue(p, r, "gzdm").AsInt64()),
                         wages::PacketText(p, r, "name")});
    return items;
}

std::vector<TDepartmentItem> LoadDepartmentItems(wages::IPayrollDatabase& db, const std::string& gsdm,
                                                 const std::string& lbdm, const std::string& bmdm) {
    // Ordered by gzdm like CategoryItems, so the two lists can be compared in one pass.
    data::DataPacket p = db.Select("select gzdm, name from GZVIEW_BMGZXMSZ" +
                                   Department(gsdm, lbdm, bmdm) + " order by gzdm");
    std::vector<TDepartmentItem> items;
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        items.push_back({static_cast<int>(wages::PacketValue(p, r, "gzdm").AsInt64()),
                         wages::PacketText(p, r, "name")});
    return items;
}

std::string SaveDepartmentItems(wages::IPayrollDatabase& db, const std::string& gsdm,
                                const std::string& lbdm, const std::string& bmdm,
                                const std::vector<int>& items) {
    // The delete must come first, or it would remove the new rows too. Items {3, 7} give three
    // statements: the delete and two inserts. An empty list leaves the delete alone and so clears
    // the choice.
    std::vector<std::string> s = {"delete from GZ_BMGZXMSZ" + Department(gsdm, lbdm, bmdm)};
    for (int gzdm : items)
        s.push_back("insert into GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) values (" + base::QuotedStr(gsdm) +
                    ", " + base::QuotedStr(lbdm) + ", " + base::QuotedStr(bmdm) + ", " +
                    std::to_string(gzdm) + ")");
    return wages::ExecuteInTransaction(db, s);
}

}  // namespace paydesk::codes
