#pragma once

#include <optional>
#include <string>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// The payroll's employee records (GZ_ZYXX, one per company, category lbdm and employee code
// zydm; gztf '是' pay stopped) and their rows of the pay runs (GZ_GZ by year ffnd and run ffcs).
namespace paydesk::codes {

// The select of the employee list: every column of the company's records by employee code;
// without `stopped`, the records whose pay is stopped are left out.
std::string EmployeeListSelect(const std::string& gsdm, bool stopped = true);

// Moves the employee's record of the category and his row of its latest run to the department,
// in one transaction: empty, or the server's message.
std::string MoveEmployeeToDepartment(wages::IPayrollDatabase& db, const std::string& gsdm,
                                     const std::string& lbdm, const std::string& zydm,
                                     const std::string& bmdm, const std::string& bmmc);

// The open pay run of the session's category.
struct TOpenRun {
    std::string gsdm, lbdm, ffnd, ffDate;
    int ffcs = 0;
};

// The name of the company's employee of that code (any category), blank for none. The lookups
// raise base::EDatabaseError.
std::string EmployeeName(wages::IPayrollDatabase& db, const std::string& gsdm,
                         const std::string& zydm);

struct TEmployeeCounts {
    int stopped = 0, total = 0;  // distinct employee codes
};
// The employees of the department's subtree (blank: every department) and category (blank:
// every category).
TEmployeeCounts CountEmployees(wages::IPayrollDatabase& db, const std::string& gsdm,
                               const std::string& bmdm, const std::string& lbdm);

struct TDepartmentPay {
    bool any = false;         // the category has records in the department
    bool allStopped = false;  // and none of them is paid
};
TDepartmentPay DepartmentPay(wages::IPayrollDatabase& db, const std::string& gsdm,
                             const std::string& lbdm, const std::string& bmdm);

// Stops or resumes the pay of the category's records in the department (not its subtree): a
// stop takes the stopped employees' rows out of the open run unless stopped employees are shown,
// a resumption gives the department's paid employees their missing rows. One transaction:
// empty, or the server's message.
std::string SetDepartmentStopPay(wages::IPayrollDatabase& db, const TOpenRun& run,
                                 const std::string& bmdm, bool stop, bool showStopped);

// Stops or resumes the pay of the category's records in the department and its subtree;
// raises base::EDatabaseError.
void SetDepartmentTreeStopPay(wages::IPayrollDatabase& db, const std::string& gsdm,
                              const std::string& lbdm, const std::string& bmdm, bool stop);

// The highest run of the year that the category's rows have, none without rows.
std::optional<int> LatestRunOfYear(wages::IPayrollDatabase& db, const std::string& gsdm,
                                   const std::string& ffnd, const std::string& lbdm);

// An employee's record as the editor writes it (sex xb, mnemonic zjm, title zw, schooling xl,
// day joined dzrq yyyymmdd, rank zc, nationality mz, years of service gl, tax method jsff, the
// paying bank dfyhdm/dfyhmc and account grzh, the type lxdm/lxmc, the identity number sfzh, the
// budget subject yskmdm/yskmmc). The photo's bytes (empty: none) go in only with a value, so a
// set whose upgrade did not add the column keeps its records.
struct TEmployeeRecord {
    std::string zydm, zyxm, bmdm, bmmc, xb, zjm, zw, xl, dzrq, lbdm, lbmc, zc, mz;
    int gl = 0;
    std::string gztf, jsff, dfyhdm, dfyhmc, grzh, lxdm, lxmc, sfzh, yskmdm, yskmmc;
    std::optional<std::string> zyzp;
};

// A new record of the company. One transaction: empty, or the server's message.
std::string AddEmployeeRecord(wages::IPayrollDatabase& db, const std::string& gsdm,
                              const TEmployeeRecord& record);

// Where the changed employee's row of a pay run is and goes: the run of the category he had
// (ffnd, ffcs) and the run of the category he has; without `keep` the row is deleted. `cleared`
// are the wage columns that start again from 0 in his new category.
struct TRunRowChange {
    std::string oldFfnd;
    int oldFfcs = 0;
    std::string newFfnd;
    int newFfcs = 0;
    bool keep = true;
    std::vector<std::string> cleared;
};

// The record of the employee `oldZydm` in the category `oldLbdm` takes the values, and his row of
// that category's run follows it (or goes). One transaction: empty, or the server's message.
std::string ChangeEmployeeRecord(wages::IPayrollDatabase& db, const std::string& gsdm,
                                 const std::string& oldLbdm, const std::string& oldZydm,
                                 const TEmployeeRecord& record, const TRunRowChange& row);

// Deletes the employee's records of every category and his row of the category's run, in one
// transaction: empty, or the server's message.
std::string DeleteEmployee(wages::IPayrollDatabase& db, const std::string& gsdm,
                           const std::string& zydm, const std::string& ffnd,
                           const std::string& lbdm, int ffcs);

// Takes the company's staff (PUBZYXX) into the payroll records: a code no record of the company
// has is added to the first category, every record of a staff code takes its name, department,
// sex and mnemonic. One transaction: empty, or the server's message.
std::string CopyStaffIntoPayroll(wages::IPayrollDatabase& db, const std::string& gsdm);

// Gives the staff every employee of the categories whose code and identity number fit it whole,
// skipping the codes the staff has. One transaction: empty, or the server's message.
std::string CopyPayrollIntoStaff(wages::IPayrollDatabase& db, const std::string& gsdm,
                                 const std::vector<std::string>& lbdms);

// The latest year of the category's rows, none without rows.
std::optional<std::string> LatestPayYear(wages::IPayrollDatabase& db, const std::string& gsdm,
                                         const std::string& lbdm);

// Whether the company has a record of the employee (any category), or of him in the category.
bool EmployeeExists(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& zydm);
bool EmployeeInCategory(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lbdm, const std::string& zydm);
// Whether another employee of the company is paid to that account of that bank, or has that
// identity number.
bool AccountTakenByOther(wages::IPayrollDatabase& db, const std::string& gsdm,
                         const std::string& zydm, const std::string& dfyhdm,
                         const std::string& grzh);
bool IdentityTakenByOther(wages::IPayrollDatabase& db, const std::string& gsdm,
                          const std::string& zydm, const std::string& sfzh);

// The values the company's records have in a column of the record (mz, zw, zc: the program's
// names), blanks left out.
std::vector<std::string> RecordValues(wages::IPayrollDatabase& db, const std::string& gsdm,
                                      const std::string& column);

// The wage table's columns of numeric items that are not inherited, left out of those the
// category inherits: what a run row moved into that category starts again from 0.
std::vector<std::string> ColumnsClearedInCategory(wages::IPayrollDatabase& db,
                                                  const std::string& lbdm);

// Takes the open run's rows of the category's stopped employees out; raises
// base::EDatabaseError.
void DeleteStoppedRowsOfRun(wages::IPayrollDatabase& db, const TOpenRun& run);

// Removes the open run's rows of employees without a record of the category; raises
// base::EDatabaseError.
void DeleteRowsOfLeavers(wages::IPayrollDatabase& db, const TOpenRun& run);

// Gives the category's employees without a row in the open run one with default amounts and,
// unless stopped employees are shown, takes the stopped employees' rows out. One transaction:
// empty, or the server's message.
std::string FillOpenRun(wages::IPayrollDatabase& db, const TOpenRun& run, bool showStopped);

}  // namespace paydesk::codes
