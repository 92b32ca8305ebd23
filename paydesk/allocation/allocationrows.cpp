/*
 * Works out how a pay run's wages fall on departments and employee types and keeps the result.
 * AllocationRows turns a type's base into a column sum, groups GZ_GZ by department and employee
 * type, and adds the accounts saved earlier; SaveAllocationRows writes such rows back. Base and
 * amount are computed afresh from GZ_GZ at each call, while GZ_Gzft supplies just the accounts.
 * Both writing functions hand their statements to one transaction and return its message, which is
 * empty on success.
 */
#include "paydesk/allocation/allocationrows.h"

#include "paydesk/allocation/allocationexpression.h"
#include "paydesk/wages/wagecalculation.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace paydesk::allocation {

namespace {

using base::QuotedStr;
using wages::PacketText;
using wages::PacketValue;

// Null counts as 0; a sum is null when the group's column values are all null.
double Number(const data::Variant& v) { return v.IsNull() ? 0 : v.AsFloat(); }

// The key holds neither year nor run, so a type has one row per department and employee type, and
// saving another run overwrites the amounts of the one before.
std::string RowKey(const TAllocationScope& s, const std::string& type, const TAllocationRow& r) {
    return " where gsdm = " + QuotedStr(s.gsdm) + " and lbdm = " + QuotedStr(s.lbdm) +
           " and ftlx = " + QuotedStr(type) + " and bmdm = " + QuotedStr(r.bmdm) +
           " and lxdm = " + QuotedStr(r.lxdm);
}

}  // namespace

std::vector<TAllocationType> LoadAllocationTypes(wages::IPayrollDatabase& db,
                                                 const std::string& gsdm, const std::string& lbdm) {
    data::DataPacket p = db.Select("select ftlxdm, ftlx, gzze, tqbl from GZ_Ftlx where gsdm = " +
                                   QuotedStr(gsdm) + " and lbdm = " + QuotedStr(lbdm) +
                                   " order by ftlxdm");
    std::vector<TAllocationType> types;
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        types.push_back({static_cast<int>(Number(PacketValue(p, r, "ftlxdm"))),
                         PacketText(p, r, "ftlx"), std::string(base::Trim(PacketText(p, r, "gzze"))),
                         Number(PacketValue(p, r, "tqbl"))});
    return types;
}

std::vector<TAllocationRow> AllocationRows(wages::IPayrollDatabase& db,
                                           const std::vector<wages::TWageItem>& items,
                                           const TAllocationType& type,
                                           const TAllocationScope& s, std::string& error) {
    // The check below relies on `error` being empty on entry: a message left over from an earlier
    // call would stop this one too, since an empty column text alone is no failure.
    std::string columns = AllocationColumns(ParseAllocationExpression(type.gzze), items, error);
    if (!error.empty()) return {};
    std::string where = " where gsdm = " + QuotedStr(s.gsdm) + " and lbdm = " + QuotedStr(s.lbdm) +
                        " and ffnd = " + QuotedStr(s.ffnd) + " and ffcs = " + std::to_string(s.run);
    if (s.departments) {
        // An empty choice has to end here, because "in ()" is not valid SQL.
        if (s.departments->empty()) return {};
        std::string list;
        for (const std::string& code : *s.departments) list += (list.empty() ? "" : ", ") + QuotedStr(code);
        where += " and bmdm in (" + list + ")";
    }
    // The parentheses keep an OR inside the rights condition from loosening the company, run and
    // department filters before it.
    if (!s.rightsCondition.empty()) where += " and (" + s.rightsCondition + ")";
    // For a base that sums nothing the query takes sum(0), so each department and employee type
    // still gets its row, with a base of 0.
    data::DataPacket p = db.Select("select bmdm, bmmc, lxdm, lxmc, sum(" +
                                   (columns.empty() ? std::string("0") : columns) +
                                   ") base from GZ_GZ" + where +
                                   " group by bmdm, bmmc, lxdm, lxmc order by bmdm, lxdm");
    data::DataPacket kept = db.Select(
        "select bmdm, lxdm, jfkm, dfkm from GZ_Gzft where gsdm = " + QuotedStr(s.gsdm) +
        " and lbdm = " + QuotedStr(s.lbdm) + " and ftlx = " + QuotedStr(type.ftlx));
    bool total = type.ftlx == WageTotalType;
    std::vector<TAllocationRow> rows;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        TAllocationRow row;
        row.bmdm = PacketText(p, r, "bmdm");
        row.bmmc = PacketText(p, r, "bmmc");
        row.lxdm = PacketText(p, r, "lxdm");
        row.lxmc = PacketText(p, r, "lxmc");
        row.base = Number(PacketValue(p, r, "base"));
        // The wage total ignores the rate and keeps its sign, while an accrual on a base of 0 or
        // less stays at amount 0. With a rate of 0.015 a base of 1003.33 gives 15.04995, rounded
        // to 15.05.
        if (total)
            row.amount = wages::RoundToDecimals(2, row.base);
        else if (row.base > 0)
            row.amount = wages::RoundToDecimals(2, row.base * type.tqbl);
        // A row with no saved counterpart keeps empty accounts.
        for (std::size_t k = 0; k < kept.Rows.size(); ++k)
            if (PacketText(kept, k, "bmdm") == row.bmdm && PacketText(kept, k, "lxdm") == row.lxdm) {
                row.jfkm = PacketText(kept, k, "jfkm");
                row.dfkm = PacketText(kept, k, "dfkm");
            }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string SaveAllocationRows(wages::IPayrollDatabase& db, const TAllocationScope& s,
                               const std::string& typeName, const std::vector<TAllocationRow>& rows) {
    std::string type(base::Trim(typeName));
    std::vector<std::string> statements;
    for (const TAllocationRow& r : rows) {
        std::string amount = base::FloatToStr(r.amount);
        // Testing for the row first lets the same rows be saved repeatedly without duplicates. The
        // update sets amount, accounts and yft only, so the voucher number and period already on a
        // row are left as they are.
        statements.push_back(
            "IF EXISTS (SELECT * FROM GZ_Gzft" + RowKey(s, type, r) + ")\n"
            "    UPDATE GZ_Gzft SET tqe = " + amount + ", jfkm = " + QuotedStr(r.jfkm) +
            ", dfkm = " + QuotedStr(r.dfkm) + ", yft = '1'" + RowKey(s, type, r) +
            "\nELSE\n    INSERT INTO GZ_Gzft (gsdm, lbdm, ftlx, lxdm, bmdm, tqe, jfkm, dfkm, yft) VALUES (" +
            QuotedStr(s.gsdm) + ", " + QuotedStr(s.lbdm) + ", " + QuotedStr(type) + ", " +
            QuotedStr(r.lxdm) + ", " + QuotedStr(r.bmdm) + ", " + amount + ", " + QuotedStr(r.jfkm) +
            ", " + QuotedStr(r.dfkm) + ", '1')");
    }
    return wages::ExecuteInTransaction(db, statements);
}

// The allocation rows are found by the type's name and the type itself by its number. A null ybpz
// is read as '0', so rows that were never marked are deleted as well; without ISNULL the
// comparison would not be true for them and they would stay behind.
std::string DeleteAllocationType(wages::IPayrollDatabase& db, const std::string& gsdm,
                                 const std::string& lbdm, const TAllocationType& type) {
    std::string company = " where gsdm = " + QuotedStr(gsdm) + " and lbdm = " + QuotedStr(lbdm);
    return wages::ExecuteInTransaction(
        db, {"DELETE FROM GZ_Gzft" + company + " and RTRIM(ftlx) = " +
                 QuotedStr(std::string(base::Trim(type.ftlx))) + " and ISNULL(ybpz, '0') <> '1'",
             "DELETE FROM GZ_Ftlx" + company + " and ftlxdm = " + std::to_string(type.ftlxdm)});
}

}  // namespace paydesk::allocation
