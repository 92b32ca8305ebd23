/*
 * Keeps the employee records (GZ_ZYXX) and their pay rows in the runs (GZ_GZ) in step through SQL.
 * A pay row holds copies of the record's name, department, category and bank, so several changes
 * send one statement for the record and one for the row in a single transaction, whose result text
 * is returned. gztf '是' marks stopped pay and '否' normal pay. Shared builders supply the
 * statements that add missing rows and remove stopped ones, and their order counts, since a later
 * statement reads what an earlier one wrote.
 */
#include "paydesk/codestables/employees.h"

#include <cstdlib>
#include <set>
#include <utility>

#include "paydesk/codestables/wageitemrows.h"

#include "platform/base/strutils.h"

namespace paydesk::codes {

using base::QuotedStr;

namespace {

// Gives the first row's column as text and an empty text when no row came, so a caller cannot tell
// a missing row from an empty value.
std::string Scalar(wages::IPayrollDatabase& db, const std::string& sql, const std::string& column) {
    const data::DataPacket p = db.Select(sql);
    return p.Rows.empty() ? std::string() : wages::PacketText(p, 0, column);
}

// Names neither company nor category, so the statement around it has to add both. It begins with "
// and " and must follow an existing condition.
std::string OpenRunOf(const TOpenRun& run) {
    return " and ffnd=" + QuotedStr(run.ffnd) + " and ffcs=" + std::to_string(run.ffcs);
}

// Deletes the open run's rows of the category's stopped employees.
std::string DeleteStoppedRows(const TOpenRun& run) {
    const std::string company = QuotedStr(run.gsdm);
    // The inner select repeats company and category because pay is stopped per category: an
    // employee stopped in category 02 keeps the row in 01.
    return "delete GZ_GZ where gsdm=" + company + " and lbdm=" + QuotedStr(run.lbdm) +
           OpenRunOf(run) + " and zydm in (select zydm from GZ_ZYXX where gsdm=" + company +
           " and lbdm=" + QuotedStr(run.lbdm) + " and gztf='是')";
}

// Gives each employee of the category who matches the condition (on GZ_ZYXX b) and has no row
// in the open run one with default amounts.
std::string InsertMissingRows(const TOpenRun& run, const std::string& condition) {
    // The insert and select lists match by position, so a column has to be added to both at the
    // same place; note that dfyhdm of the record becomes yhdm of the row. The condition is pasted
    // in after the category test, so it is empty or begins with " and " and uses the alias b. The
    // not exists test lets the statement run again without adding a second row; it looks at year
    // and run number, not at ffDate.
    return "insert into GZ_GZ (gsdm,lbdm,lbmc,lxdm,lxmc,bmdm,bmmc,zydm,zyxm,jsff,yhdm,grzh,"
           "ffDate,ffcs,ffnd,yskmdm,yskmmc,sfzh,zw,zc) select b.gsdm,b.lbdm,b.lbmc,b.lxdm,"
           "b.lxmc,b.bmdm,b.bmmc,b.zydm,b.zyxm,b.jsff,b.dfyhdm,b.grzh," +
           QuotedStr(run.ffDate) + "," + std::to_string(run.ffcs) + "," + QuotedStr(run.ffnd) +
           ",b.yskmdm,b.yskmmc,b.sfzh,b.zw,b.zc from GZ_ZYXX b where b.gsdm=" +
           QuotedStr(run.gsdm) + " and b.lbdm=" + QuotedStr(run.lbdm) + condition +
           " and not exists (select * from GZ_GZ a where a.gsdm=b.gsdm and a.lbdm=b.lbdm and "
           "a.zydm=b.zydm and a.ffnd=" +
           QuotedStr(run.ffnd) + " and a.ffcs=" + std::to_string(run.ffcs) + ")";
}

// The bytes as a binary literal, NULL for none.
std::string BinaryLiteral(const std::string& bytes) {
    if (bytes.empty()) return "NULL";
    static const char digits[] = "0123456789ABCDEF";
    std::string literal = "0x";
    literal.reserve(2 + 2 * bytes.size());
    // Read as unsigned, because a negative char would give an index outside the digits. The byte
    // 0xA7 gives 10 and then 7, hence "A7"; the bytes 0F A7 become 0x0FA7.
    for (unsigned char byte : bytes) {
        literal += digits[byte >> 4];
        literal += digits[byte & 0xF];
    }
    return literal;
}

// The record's columns with their values as literals, in the order the record is written.
std::vector<std::pair<std::string, std::string>> ColumnLiterals(const std::string& gsdm,
                                                              const TEmployeeRecord& r) {
    // Used for both insert and update, so a column added here reaches new and changed records
    // alike. The values are finished literals: gl stays a bare number, the texts are already
    // quoted.
    std::vector<std::pair<std::string, std::string>> values = {
        {"zydm", QuotedStr(r.zydm)},     {"zyxm", QuotedStr(r.zyxm)},
        {"bmdm", QuotedStr(r.bmdm)},     {"bmmc", QuotedStr(r.bmmc)},
        {"gsdm", QuotedStr(gsdm)},       {"xb", QuotedStr(r.xb)},
        {"zjm", QuotedStr(r.zjm)},       {"zw", QuotedStr(r.zw)},
        {"xl", QuotedStr(r.xl)},         {"dzrq", QuotedStr(r.dzrq)},
        {"lbdm", QuotedStr(r.lbdm)},     {"lbmc", QuotedStr(r.lbmc)},
        {"zc", QuotedStr(r.zc)},         {"mz", QuotedStr(r.mz)},
        {"gl", std::to_string(r.gl)},    {"gztf", QuotedStr(r.gztf)},
        {"jsff", QuotedStr(r.jsff)},     {"dfyhdm", QuotedStr(r.dfyhdm)},
        {"dfyhmc", QuotedStr(r.dfyhmc)}, {"grzh", QuotedStr(r.grzh)},
        {"lxdm", QuotedStr(r.lxdm)},     {"lxmc", QuotedStr(r.lxmc)},
        {"sfzh", QuotedStr(r.sfzh)},     {"yskmdm", QuotedStr(r.yskmdm)},
        {"yskmmc", QuotedStr(r.yskmmc)},
    };
    // Without a value the column is left out, so an update keeps the stored bytes. A value that is
    // present but empty writes NULL and so clears them.
    if (r.zyzp) values.emplace_back("zyzp", BinaryLiteral(*r.zyzp));
    return values;
}

}  // namespace

// With stopped set the condition falls away, which lists stopped and paid employees together, not
// the stopped alone. Without it a null gztf is left out too, since a comparison with null is not
// true.
std::string EmployeeListSelect(const std::string& gsdm, bool stopped) {
    return "Select * from GZ_ZYXX where GSDM=" + QuotedStr(gsdm) +
           (stopped ? "" : " and gztf<>'是'") + " order by zydm";
}

std::string MoveEmployeeToDepartment(wages::IPayrollDatabase& db, const std::string& gsdm,
                                     const std::string& lbdm, const std::string& zydm,
                                     const std::string& bmdm, const std::string& bmmc) {
    const std::string company = QuotedStr(gsdm);
    const std::string code = QuotedStr(bmdm);
    const std::string name = QuotedStr(bmmc);
    // Used twice below, so that the latest year and the latest run in it are sought among the same
    // rows of this employee and category.
    const std::string rows = " from GZ_GZ where gsdm=" + company + " and lbdm=" + QuotedStr(lbdm) +
                             " and zydm=" + QuotedStr(zydm);
    // The run number has to be sought within the latest year. With runs 12 of 2023 and 1 and 2 of
    // 2024, the row of 2024 run 2 is changed; the largest ffcs overall would be 12, which 2024
    // does not have. Without pay rows both maxima are null, the second update matches nothing and
    // only the record moves.
    const std::string latestYear = "(select max(ffnd)" + rows + ")";
    return wages::ExecuteInTransaction(
        db,
        {"update GZ_ZYXX set bmdm=" + code + ", bmmc=" + name + " where zydm=" + QuotedStr(zydm) +
             " and gsdm=" + company + " and lbdm=" + QuotedStr(lbdm),
         "update GZ_GZ set bmdm=" + code + ", bmmc=" + name + " where gsdm=" + company +
             " and lbdm=" + QuotedStr(lbdm) + " and zydm=" + QuotedStr(zydm) + " and ffnd=" +
             latestYear + " and ffcs=(select max(ffcs)" + rows + " and ffnd=" + latestYear + ")"});
}

std::string EmployeeName(wages::IPayrollDatabase& db, const std::string& gsdm,
                         const std::string& zydm) {
    return Scalar(
        db,
        "Select ZYXM from GZ_ZYXX where ZYDM=" + QuotedStr(zydm) + " and GSDM=" + QuotedStr(gsdm),
        "ZYXM");
}

// An empty bmdm or lbdm drops that filter, and bmdm covers its subtree as a prefix. The stopped
// are part of the total. Codes are counted once, so an employee with a stopped record in one
// category and a paid one in another adds one to each figure when no category is given.
TEmployeeCounts CountEmployees(wages::IPayrollDatabase& db, const std::string& gsdm,
                               const std::string& bmdm, const std::string& lbdm) {
    std::string base = "Select count(distinct zydm) CC from GZ_ZYXX where GSDM=" + QuotedStr(gsdm);
    if (!bmdm.empty()) base += " and BMDM like " + QuotedStr(bmdm + "%");
    if (!lbdm.empty()) base += " and lbdm=" + QuotedStr(lbdm);
    TEmployeeCounts counts;
    counts.stopped = std::atoi(Scalar(db, base + " and gztf='是'", "CC").c_str());
    counts.total = std::atoi(Scalar(db, base, "CC").c_str());
    return counts;
}

TDepartmentPay DepartmentPay(wages::IPayrollDatabase& db, const std::string& gsdm,
                             const std::string& lbdm, const std::string& bmdm) {
    // Only the category's records of the department: the other categories keep their own pay
    // stops.
    const std::string records = " from GZ_ZYXX where bmdm=" + QuotedStr(bmdm) +
                                " and GSDM=" + QuotedStr(gsdm) + " and lbdm=" + QuotedStr(lbdm);
    TDepartmentPay pay;
    pay.any = !db.Select("Select zydm" + records).Rows.empty();
    // Asked only when there are records, since an empty department would otherwise look fully
    // stopped. It tests that no record has '否', so another value of gztf counts as stopped.
    if (pay.any)
        pay.allStopped = db.Select("Select zydm" + records + " and gztf='否'").Rows.empty();
    return pay;
}

// Applies to the department's own code only, unlike SetDepartmentTreeStopPay, which takes the
// subtree. The record update has to come first, because the row statements after it choose
// employees by the new gztf.
std::string SetDepartmentStopPay(wages::IPayrollDatabase& db, const TOpenRun& run,
                                 const std::string& bmdm, bool stop, bool showStopped) {
    std::vector<std::string> statements{"update GZ_ZYXX set gztf=" + QuotedStr(stop ? "是" : "否") +
                                        " where gsdm=" + QuotedStr(run.gsdm) + " and lbdm=" +
                                        QuotedStr(run.lbdm) + " and bmdm=" + QuotedStr(bmdm)};
    // Works on the whole category, so stopped employees of other departments lose their rows in
    // the open run too.
    if (stop && !showStopped) statements.push_back(DeleteStoppedRows(run));
    // Resumed employees need a row again if it was removed while they were stopped. A row that was
    // kept is not doubled, thanks to the not exists test.
    if (!stop)
        statements.push_back(
            InsertMissingRows(run, " and b.gztf='否' and b.bmdm=" + QuotedStr(bmdm)));
    return wages::ExecuteInTransaction(db, statements);
}

// Changes the records alone; rows in the runs stay as they are until FillOpenRun or
// DeleteStoppedRowsOfRun is called.
void SetDepartmentTreeStopPay(wages::IPayrollDatabase& db, const std::string& gsdm,
                              const std::string& lbdm, const std::string& bmdm, bool stop) {
    db.Execute("update gz_zyxx set gztf=" + QuotedStr(stop ? "是" : "否") +
               " where gsdm=" + QuotedStr(gsdm) + " and lbdm=" + QuotedStr(lbdm) +
               " and bmdm like " + QuotedStr(bmdm + "%"));
}

std::optional<int> LatestRunOfYear(wages::IPayrollDatabase& db, const std::string& gsdm,
                                   const std::string& ffnd, const std::string& lbdm) {
    const std::string run =
        Scalar(db,
               "Select Max(ffcs) MaxFFCS From Gz_Gz Where gsdm=" + QuotedStr(gsdm) +
                   " and ffnd=" + QuotedStr(ffnd) + " and lbdm=" + QuotedStr(lbdm),
               "MaxFFCS");
    // max() gives one row even when nothing matches, so the text is tested and not the row count.
    // Passing an empty text to atoi would give 0, which could be taken for a run number.
    if (run.empty()) return std::nullopt;
    return std::atoi(run.c_str());
}

std::optional<std::string> LatestPayYear(wages::IPayrollDatabase& db, const std::string& gsdm,
                                         const std::string& lbdm) {
    const std::string year =
        Scalar(db,
               "Select Max(ffnd) Maxffnd from GZ_GZ where gsdm=" + QuotedStr(gsdm) +
                   " and lbdm=" + QuotedStr(lbdm),
               "Maxffnd");
    if (year.empty()) return std::nullopt;
    return year;
}

bool EmployeeExists(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& zydm) {
    return !db.Select("Select ZYDM from GZ_ZYXX where ZYDM=" + QuotedStr(zydm) +
                      " and GSDM=" + QuotedStr(gsdm))
                .Rows.empty();
}

// Narrower than EmployeeExists: a code held only in another category of the company gives false
// here and true there.
bool EmployeeInCategory(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lbdm, const std::string& zydm) {
    return !db.Select("select zydm from GZ_ZYXX where gsdm=" + QuotedStr(gsdm) +
                      " and lbdm=" + QuotedStr(lbdm) + " and zydm=" + QuotedStr(zydm))
                .Rows.empty();
}

namespace {

// Leaves the employee out by code in whatever category, so a second record of the same employee is
// no clash. For a code not yet stored it leaves nobody out. Callers append their own " and "
// condition.
std::string Others(const std::string& gsdm, const std::string& zydm) {
    return "select zydm from GZ_ZYXX where gsdm=" + QuotedStr(gsdm) + " and zydm<>" +
           QuotedStr(zydm);
}

}  // namespace

// Bank and account must both match, so the same number at another bank is free. An empty grzh is
// compared like any other and matches other records with an empty one.
bool AccountTakenByOther(wages::IPayrollDatabase& db, const std::string& gsdm,
                         const std::string& zydm, const std::string& dfyhdm,
                         const std::string& grzh) {
    return !db.Select(Others(gsdm, zydm) + " and dfyhdm=" + QuotedStr(dfyhdm) +
                      " and grzh=" + QuotedStr(grzh))
                .Rows.empty();
}

bool IdentityTakenByOther(wages::IPayrollDatabase& db, const std::string& gsdm,
                          const std::string& zydm, const std::string& sfzh) {
    return !db.Select(Others(gsdm, zydm) + " and sfzh=" + QuotedStr(sfzh)).Rows.empty();
}

// The column name goes in bare and must be a fixed one. Empty values are dropped.
std::vector<std::string> RecordValues(wages::IPayrollDatabase& db, const std::string& gsdm,
                                      const std::string& column) {
    const data::DataPacket p =
        db.Select("select distinct " + column + " from GZ_ZYXX where gsdm=" + QuotedStr(gsdm));
    std::vector<std::string> values;
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        if (std::string value = wages::PacketText(p, r, column); !value.empty())
            values.push_back(value);
    return values;
}

// Finds the numeric items that have jcx '0' in some category and not '1' in this one. An item with
// '0' in 01 and '1' in 02 is listed for 03 but not for 02. ffcs is left out because it identifies
// the run, so zeroing it would detach the row. The names suit the cleared list of
// ChangeEmployeeRecord.
std::vector<std::string> ColumnsClearedInCategory(wages::IPayrollDatabase& db,
                                                  const std::string& lbdm) {
    const data::DataPacket items = db.Select(
        "select distinct FieldName from gz_ysgzx where (FieldType='I' or "
        "FieldType='N') and fieldname<>'ffcs' and jcx='0' and FieldName not in "
        "(select distinct FieldName from gz_ysgzx where lbdm=" +
        QuotedStr(lbdm) + " and jcx='1')");
    // Names are looked up in lower case, so this set has to hold them that way; the result keeps
    // the spelling of the item table.
    const std::set<std::string> present = WageTableColumns(db);
    std::vector<std::string> cleared;
    for (std::size_t r = 0; r < items.Rows.size(); ++r) {
        const std::string name = wages::PacketText(items, r, "FieldName");
        // Only columns the wage table has go into a statement.
        if (present.contains(base::LowerCase(name))) cleared.push_back(name);
    }
    return cleared;
}

void DeleteStoppedRowsOfRun(wages::IPayrollDatabase& db, const TOpenRun& run) {
    db.Execute(DeleteStoppedRows(run));
}

// One loop builds both lists, which keeps each value under its column. Only the record is written;
// FillOpenRun can give the employee a row in the open run.
std::string AddEmployeeRecord(wages::IPayrollDatabase& db, const std::string& gsdm,
                              const TEmployeeRecord& record) {
    std::string columns, texts;
    for (const auto& [column, value] : ColumnLiterals(gsdm, record)) {
        columns += (columns.empty() ? "" : ",") + column;
        texts += (texts.empty() ? "" : ",") + value;
    }
    return wages::ExecuteInTransaction(
        db, {"insert into GZ_ZYXX (" + columns + ") values (" + texts + ")"});
}

std::string ChangeEmployeeRecord(wages::IPayrollDatabase& db, const std::string& gsdm,
                                 const std::string& oldLbdm, const std::string& oldZydm,
                                 const TEmployeeRecord& record, const TRunRowChange& row) {
    const std::string company = QuotedStr(gsdm);
    std::string sets;
    // The list includes lbdm and zydm, so the update can change the record's own key. That is why
    // the record is found by oldLbdm and oldZydm.
    for (const auto& [column, value] : ColumnLiterals(gsdm, record))
        sets += (sets.empty() ? "" : ",") + column + "=" + value;
    std::vector<std::string> statements{"update GZ_ZYXX set " + sets + " where gsdm=" + company +
                                        " and lbdm=" + QuotedStr(oldLbdm) +
                                        " and zydm=" + QuotedStr(oldZydm)};
    // Finds the pay row by its category, year and run before the change, since the update below
    // replaces those very columns.
    const std::string where = " where gsdm=" + company + " and lbdm=" + QuotedStr(oldLbdm) +
                              " and ffnd=" + QuotedStr(row.oldFfnd) +
                              " and ffcs=" + std::to_string(row.oldFfcs) +
                              " and zydm=" + QuotedStr(oldZydm);
    // Keeping the row carries it with its other amounts into the new category and run. Otherwise
    // it is deleted, and no row for the new category is added here.
    if (row.keep) {
        std::string cleared;
        // Each name brings its own leading comma because the text follows a finished set list: F1
        // and F2 give ",F1=0,F2=0". The names go in bare, so they must be real columns of GZ_GZ.
        for (const std::string& name : row.cleared) cleared += "," + name + "=0";
        statements.push_back(
            "update GZ_GZ set lbdm=" + QuotedStr(record.lbdm) + ",lbmc=" + QuotedStr(record.lbmc) +
            ",bmdm=" + QuotedStr(record.bmdm) + ",bmmc=" + QuotedStr(record.bmmc) +
            ",lxdm=" + QuotedStr(record.lxdm) + ",lxmc=" + QuotedStr(record.lxmc) +
            ",ffnd=" + QuotedStr(row.newFfnd) + ",ffcs=" + std::to_string(row.newFfcs) +
            ",zyxm=" + QuotedStr(record.zyxm) + ",jsff=" + QuotedStr(record.jsff) +
            ",yhdm=" + QuotedStr(record.dfyhdm) + ",grzh=" + QuotedStr(record.grzh) +
            ",sfzh=" + QuotedStr(record.sfzh) + ",zw=" + QuotedStr(record.zw) +
            ",zc=" + QuotedStr(record.zc) + ",yskmdm=" + QuotedStr(record.yskmdm) +
            ",yskmmc=" + QuotedStr(record.yskmmc) + cleared + where);
    } else {
        statements.push_back("delete from GZ_Gz" + where);
    }
    return wages::ExecuteInTransaction(db, statements);
}

// The record goes whatever its category, as the first statement does not test lbdm. Only the pay
// row of the given year, category and run goes with it; rows of other runs stay.
std::string DeleteEmployee(wages::IPayrollDatabase& db, const std::string& gsdm,
                           const std::string& zydm, const std::string& ffnd,
                           const std::string& lbdm, int ffcs) {
    return wages::ExecuteInTransaction(
        db, {"delete GZ_ZYXX where gsdm=" + QuotedStr(gsdm) + " and zydm=" + QuotedStr(zydm),
             "Delete Gz_Gz Where zydm=" + QuotedStr(zydm) + " and gsdm=" + QuotedStr(gsdm) +
                 " and ffnd=" + QuotedStr(ffnd) + " and lbdm=" + QuotedStr(lbdm) +
                 " and ffcs=" + std::to_string(ffcs)});
}

// Staff without a payroll record in any category are added first, under category 01, with an empty
// department name if the code is not in PUBBMXX. The second statement then brings name, department
// code, xb and zjm of existing records in line with the staff table; for the rows just added it
// writes the same values again.
std::string CopyStaffIntoPayroll(wages::IPayrollDatabase& db, const std::string& gsdm) {
    const std::string company = QuotedStr(gsdm);
    return wages::ExecuteInTransaction(
        db, {"insert into GZ_ZYXX (gsdm,lbdm,lbmc,bmdm,bmmc,lxdm,lxmc,zw,xl,dzrq,zydm,zyxm,xb,zjm,"
             "sfzh) select p.gsdm,'01','普通工资类别',p.bmdm,isnull((select b.bmmc from PUBBMXX b "
             "where b.gsdm=p.gsdm and b.bmdm=p.bmdm),''),' ',' ',p.zw,p.whcd,p.dzrq,p.zydm,p.zyxm,"
             "p.xb,p.zjm,p.sfzh from PUBZYXX p where p.gsdm=" +
                 company +
                 " and not exists (select * from GZ_ZYXX z where z.gsdm=p.gsdm and z.zydm=p.zydm)",
             "update GZ_ZYXX set zyxm=p.zyxm,bmdm=p.bmdm,xb=p.xb,zjm=p.zjm from GZ_ZYXX, PUBZYXX p "
             "where GZ_ZYXX.gsdm=" +
                 company + " and p.gsdm=GZ_ZYXX.gsdm and p.zydm=GZ_ZYXX.zydm"});
}

// Adds only employees the staff table lacks and changes none it has. With one in both 01 and 02,
// the category listed first supplies the data, and the later statement finds the code taken.
// datalength counts bytes, so a zydm of 7 bytes after trimming is passed over, and so is a record
// whose sfzh is null.
std::string CopyPayrollIntoStaff(wages::IPayrollDatabase& db, const std::string& gsdm,
                                 const std::vector<std::string>& lbdms) {
    std::vector<std::string> statements;
    for (const std::string& lbdm : lbdms)
        statements.push_back(
            "insert into pubzyxx (gsdm,bmdm,zydm,zyxm,xb,zjm,zw,whcd,zylb,sfzh) select "
            "gsdm,bmdm,zydm,zyxm,xb,' ',isnull(zw,''),isnull(xl,''),' ',sfzh from gz_zyxx a "
            "where a.gsdm=" +
            QuotedStr(gsdm) + " and a.lbdm=" + QuotedStr(lbdm) +
            " and datalength(rtrim(a.zydm))<=6 and datalength(rtrim(a.sfzh))<=18 and not "
            "exists (select * from pubzyxx p where p.gsdm=a.gsdm and p.zydm=a.zydm)");
    return wages::ExecuteInTransaction(db, statements);
}

// A leaver is anyone without a record in this category, so an employee moved to another category
// counts too. DeleteStoppedRows would miss these rows, since it starts from records that still
// exist.
void DeleteRowsOfLeavers(wages::IPayrollDatabase& db, const TOpenRun& run) {
    db.Execute("delete gz_gz where lbdm=" + QuotedStr(run.lbdm) + OpenRunOf(run) +
               " and gsdm=" + QuotedStr(run.gsdm) +
               " and zydm not in (select distinct zydm from gz_zyxx where "
               "gz_zyxx.lbdm=gz_gz.lbdm and gz_zyxx.gsdm=gz_gz.gsdm)");
}

// The insert has no pay condition and so adds stopped employees as well; the delete then takes
// them out unless they are to be shown. In the reverse order the insert would bring the stopped
// ones back.
std::string FillOpenRun(wages::IPayrollDatabase& db, const TOpenRun& run, bool showStopped) {
    std::vector<std::string> statements{InsertMissingRows(run, "")};
    if (!showStopped) statements.push_back(DeleteStoppedRows(run));
    return wages::ExecuteInTransaction(db, statements);
}

}  // namespace paydesk::codes
