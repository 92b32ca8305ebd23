/*
 * Copies the code tables of a legacy payroll folder into the set and then rebuilds the employee
 * list from the wage rows. Banks, departments, employee types and employees go the same way: a
 * section is begun, EachFile hands over the legacy rows, a row the target already has is passed
 * over, and the rest are stored one by one. The steps lean on state.lastClosedMonth, which bounds
 * the monthly files read, names the employee file and picks the wage rows, so
 * ImportPayMonthsAndWages has to run first.
 */
#include <filesystem>

#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/faimport.h"
#include "setkeeper/legacyimport/legacytext.h"
#include "setkeeper/legacyimport/payrollimport.h"

namespace setkeeper::legacyimport {

namespace {

// Whether a month's file (its yyyymm at characters 3 to 8) is no later than the last closed
// month.
std::function<bool(const std::string&)> ClosedMonths(const TPayrollState& state) {
    // The state is held by reference, so it must outlive the filter. The two parts join to yyyymm
    // and compare as text, which orders months correctly while both sides have six digits:
    // bm199905.dbf gives 199905, taken when the last closed month is 199905 and left out when it
    // is 199904.
    return [&state](const std::string& path) {
        return TImportRun::NameYear(path, 3) + std::filesystem::path(path).filename().string().substr(6, 2) <=
               state.lastClosedMonth;
    };
}

void Banks(TImportRun& run) {
    run.Begin("开始升级银行数据");
    run.EachFile({"diskname.dbf", "找不到银行数据库", "找不到银行数据库(DiskName.dbf)\r\r继续吗?"},
                 {"GZ_Yh"}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         run.AtRow(rows, i);
                         const std::string code = rows.Row(i).AsString("yhdm");
                         // gsdm is part of the lookup but is not given to the new row, so the
                         // insert leaves that column to the table's own default.
                         if (run.Exists("GZ_Yh", {{"yhdm", code}, {"gsdm", ""}})) continue;
                         TTargetRow target("GZ_Yh");
                         target.Text("yhdm", code).Text("yhName", rows.Row(i).AsString("yname"));
                         run.Store(target, FaFailureText);
                         run.Stored();
                     }
                 });
    run.End("银行数据升级完毕.");
}

void Departments(TImportRun& run, TPayrollState& state) {
    // The scheme cuts a code into levels: 0101 is two levels under 2-2 but does not divide under
    // 3-3, so codes of another scheme would not fit the set's departments. The return comes before
    // Begin, so no section is opened, and the steps after this one still run.
    if (state.unit.deptScheme != state.unit.currentDeptScheme) {
        run.Append("因为部门分级代码不一致，故不升级部门数据");
        return;
    }
    run.Begin("开始部门信息");
    run.EachFile(
        {"bm??????.dbf", "找不到部门信息数据库", "找不到部门信息数据库(bm??????.dbf)\r\r继续吗?"},
        {"pubbmxx"},
        [&](TLegacyRows& rows) {
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                run.AtRow(rows, i);
                const std::string code = rows.Row(i).AsString("bmdm");
                // The cleaned name serves both the lookup and the stored row, so it is compared in
                // the form it would have in the table.
                const std::string name = DropBrokenDoubleBytes(rows.Row(i).Raw("name"));
                // Either match is enough to skip the row: a department present under another code
                // is not added again under this one.
                if (run.Exists("pubbmxx", {{"bmdm", code}, {"gsdm", ""}}) ||
                    run.Exists("pubbmxx", {{"bmmc", name}, {"gsdm", ""}}))
                    continue;
                TTargetRow target("pubbmxx");
                target.Text("bmdm", code).Text("bmmc", name);
                run.Store(target, FaFailureText);
                run.Stored();
            }
        },
        {}, ClosedMonths(state));
    run.End("部门信息升级完毕.");
}

void EmployeeTypes(TImportRun& run, TPayrollState& state) {
    run.Begin("开始升级职工类型数据");
    run.EachFile(
        {"lx??????.dbf", "找不到项目基础资料数据库", "找不到项目基础资料数据库(lx??????.dbf)\r\r继续吗?"},
        {"GZ_Zylx"},
        [&](TLegacyRows& rows) {
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                run.AtRow(rows, i);
                const bde::DbfRecord& row = rows.Row(i);
                const std::string code = row.AsString("lxdm");
                if (run.Exists("GZ_Zylx", {{"lxdm", code}, {"gsdm", ""}})) continue;
                // The flag keeps the first character of the legacy value, "0" when it has none.
                const std::string flag = row.AsString("lxmx");
                TTargetRow target("GZ_Zylx");
                target.Text("lxdm", code).Text("lxmc", DropBrokenDoubleBytes(row.Raw("lxmc")));
                target.Text("lxmx", flag.empty() ? "0" : flag.substr(0, 1));
                run.Store(target, FaFailureText);
                run.Stored();
            }
        },
        {}, ClosedMonths(state));
    run.End("职工类型数据升级完毕.");
}

void Employees(TImportRun& run, TPayrollState& state) {
    run.Begin("开始升级职工数据");
    // A single month is read here, the last closed one: 199905 gives gz199905.dbf.
    const std::string pattern = "gz" + state.lastClosedMonth + ".dbf";
    // The message pointer belongs to a temporary string that lives until this whole call returns,
    // so it must not be kept beyond it.
    run.EachFile({pattern.c_str(), "找不到职工数据库",
                  ("找不到职工数据库" + pattern + "\r\r继续吗?").c_str()},
                 {}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         run.AtRow(rows, i);
                         const bde::DbfRecord& row = rows.Row(i);
                         const std::string code = row.AsString("L04");
                         // A row without an employee code is no employee, as in the wage rows.
                         if (code.empty() || run.Exists("pubzyxx", {{"zydm", code}, {"gsdm", ""}}))
                             continue;
                         TTargetRow target("pubzyxx");
                         // Code, name and department come from the fixed legacy columns L04, L05
                         // and L01, not through the correspondence.
                         target.Text("zydm", code).Text("zyxm", row.AsString("L05"));
                         target.Text("bmdm", row.AsString("L01")).Text("zylb", "").Text("zw", "");
                         run.Store(target, FaFailureText);
                         run.Stored();
                     }
                 });
    run.End("职工升级完毕.");
}

// The employee list of every category is emptied and the target category's refilled from its
// wage rows of the last closed month.
void RebuildEmployeeList(TImportRun& run, const TPayrollState& state) {
    // Delete and insert go in one batch, the delete first. The condition mirrors what WageFile
    // writes: gsdm a blank, lbdm the target category, ffdate as yyyymmdd, so the prefix 199905
    // finds 19990501.
    run.Statement(
        "delete GZ_ZYXX\n"
        "insert into GZ_ZYXX (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, grzh, zjm)"
        " select gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, grzh, ' ' from GZ_GZ"
        " where gsdm = ' ' and lbdm = " + base::QuotedStr(state.category.code) +
        " and ffdate like " + base::QuotedStr(state.lastClosedMonth + "%"));
}

}  // namespace

// The list is rebuilt from GZ_GZ and not from pubzyxx, so it depends on the wage rows already
// being stored, not on the employees step just before it.
void ImportPayrollCodes(TImportRun& run, TPayrollState& state) {
    Banks(run);
    Departments(run, state);
    EmployeeTypes(run, state);
    Employees(run, state);
    RebuildEmployeeList(run, state);
}

}  // namespace setkeeper::legacyimport
