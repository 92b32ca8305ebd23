/*
 * Reads the voucher types and wage item columns that the parameter dialog needs, and writes the
 * parameters back. SaveParameters spreads one set of values over two tables and runs both updates
 * in one transaction, so neither is kept without the other. AddStoppedEmployeesToRun stands apart
 * from that: it is a single insert that fills the gaps of one run.
 */
#include "paydesk/codestables/parameters.h"

#include "platform/base/strutils.h"

namespace paydesk::codes {

namespace {

std::string Q(const std::string& text) {
    return base::QuotedStr(text);
}

std::string Flag(bool on) {
    return Q(on ? "1" : "0");
}

}  // namespace

std::vector<TVoucherType> VoucherTypes(wages::IPayrollDatabase& db, const std::string& gsdm) {
    const data::DataPacket p = db.Select("select pzlxdm,pzlxjc from GL_Pzlx where gsdm=" + Q(gsdm));
    std::vector<TVoucherType> types;
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        types.push_back({wages::PacketText(p, r, "pzlxdm"), wages::PacketText(p, r, "pzlxjc")});
    return types;
}

bool WageItemColumnExists(wages::IPayrollDatabase& db, const std::string& gsdm,
                          const std::string& lbdm, const std::string& column) {
    // A blank category drops the condition, so an item of any category of the company counts.
    const std::string category = lbdm.empty() ? std::string() : " and lbdm=" + Q(lbdm);
    return !db.Select("select FieldName from GZ_YSGZX where UPPER(FieldName)=" +
                      Q(base::UpperCase(column)) + " and gsdm=" + Q(gsdm) + category)
                .Rows.empty();
}

std::string SaveParameters(wages::IPayrollDatabase& db, const std::string& gsdm,
                           const std::string& lbdm, const TPayParameters& p) {
    // The condition names no year or run, so the category's rows of gz_month take the values
    // whatever run they belong to.
    std::vector<std::string> statements{"update gz_month set klbz=" + Flag(p.klbz) +
                                        ",klsz=" + Q(p.klsz) + ",yhdf=" + Flag(p.yhdf) +
                                        ",ksbz=" + Flag(p.ksbz) + " where gsdm=" + Q(gsdm) +
                                        " and lbdm=" + Q(lbdm)};
    // This update has no where clause, since these parameters belong to the set and not to a
    // company or category.
    std::string ztcs = "update gz_ztcs set zglxfj=" + Q(p.zglxfj);
    // Code and name are written as a pair: if either is blank, both columns keep what is stored,
    // so a code never ends up beside another type's name.
    if (!base::Trimmed(p.pzlxdm).empty() && !base::Trimmed(p.pzlxmc).empty())
        ztcs += ",pzlxdm=" + Q(p.pzlxdm) + ",pzlxmc=" + Q(p.pzlxmc);
    statements.push_back(ztcs);
    return wages::ExecuteInTransaction(db, statements);
}

// The select list matches the insert's columns by position, so the two must change together; the
// record's paying bank dfyhdm becomes the row's yhdm. Amounts are not listed and take the table's
// defaults. The not exists test looks at this very run, so an employee with a row in run 1 still
// gets one in run 2, and a second call adds nothing.
void AddStoppedEmployeesToRun(wages::IPayrollDatabase& db, const std::string& gsdm,
                              const std::string& lbdm, const std::string& ffnd,
                              const std::string& ffDate, int ffcs) {
    const std::string company = Q(gsdm);
    const std::string category = Q(lbdm);
    db.Execute(
        "insert into gz_gz (gsdm,lbdm,lbmc,bmdm,bmmc,lxdm,lxmc,zydm,zyxm,jsff,yhdm,grzh,"
        "yskmdm,yskmmc,sfzh,zw,zc,ffnd,ffDate,ffcs) select gsdm,lbdm,lbmc,bmdm,bmmc,"
        "lxdm,lxmc,zydm,zyxm,jsff,dfyhdm,grzh,isnull(yskmdm,''),isnull(yskmmc,''),"
        "isnull(sfzh,''),zw,zc," +
        Q(ffnd) + "," + Q(ffDate) + "," + std::to_string(ffcs) +
        " from GZ_ZYXX z where z.gsdm=" + company + " and z.lbdm=" + category +
        " and z.gztf='是' and not exists (select * from gz_gz g where g.gsdm=" + company +
        " and g.lbdm=" + category + " and g.ffnd=" + Q(ffnd) +
        " and g.ffcs=" + std::to_string(ffcs) + " and g.zydm=z.zydm)");
}

}  // namespace paydesk::codes
