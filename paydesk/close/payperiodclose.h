#pragma once

#include <functional>
#include <string>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// The close of a pay run and its undo, without a window: plain values in, the outcome and the
// session's new values out. The wizard and the undo dialog (formclose_off.h,
// formunclose_off.h) show the messages and carry the values into the session.
//
// The tables: GZ_Month (one row per company, category and run: jzdate, the business date on
// which the run before was closed, or the payroll start date on the category's first row;
// jzcs, the run; the flags jzbz, klbz, ykl, klsz, yhdf, ksbz, pzbz copied from row to row),
// GZ_GZ (the wage rows: ffnd pay year, ffcs pay run, ffDate pay date, bykl the change kept
// back, sycl the change carried in), GZ_Ysgzx (the items: jcx "1" carries the value into the
// next run), GZ_Gzft (the allocation of the open run: yft allocated, tqe amount, ybpz
// vouchered), GZ_Zyxx (the category's employees: gl years of service) and PubZyxx (the shared
// employee rows: syzt "1" in use).
namespace paydesk::payclose {

// What the close and the undo read of the session.
struct TCloseSession {
    std::string gsdm;  // company
    std::string lbdm;  // wage category
    std::string lbmc;
    std::string ywrq;  // business date yyyymmdd
    std::string ffnd;  // pay year
    std::string qyrq;  // payroll start date
    int jzcs = 1;      // open pay run
    // The operator's row rights as " and "-joined conditions, each empty when none: on
    // departments (bmdm), employee types (lxdm) and employees (zydm).
    std::string departmentRights;
    std::string typeRights;
    std::string employeeRights;
};

// The session after a close or an undo.
struct TCloseOutcome {
    bool done = false;
    std::string message;  // what to show; empty for none
    std::string ywrq;
    std::string ffnd;
    int jzcs = 0;
};

// The highest pay run of a year in the category's wage rows; 0 when there is none.
int QueryMaxPayRun(wages::IPayrollDatabase& db, const TCloseSession& s, const std::string& year);

// The two checks of the wizard; they only warn. Empty when passed, else the warning.
std::string CheckAllocatedDepartments(wages::IPayrollDatabase& db, const TCloseSession& s);
std::string CheckAllocationVouchers(wages::IPayrollDatabase& db, const TCloseSession& s);

// The category's inherited items (jcx "1"), trimmed, in the order read. Raises what the
// server raised.
std::vector<std::string> LoadInheritedItems(wages::IPayrollDatabase& db, const TCloseSession& s);

// The business date after the close of date `ywrq`: with `yearEnd` in December the first of
// the next year, otherwise the next day. `closeDate` is the date the new month row keeps: the
// 31st of December for a year-end close, the business date otherwise.
std::string DateAfterClose(const std::string& ywrq, bool yearEnd, std::string* closeDate = nullptr);

// Closes the open run and opens the next, in one transaction: the next run's wage rows
// (the inherited items of every employee still in the category, the change kept back becoming
// the change carried in), the month row, the years of service at a new year, the reset
// allocation and the employees' use marks; all of it or nothing. Refused when the session's
// run is no longer the category's latest (another close came first). `progress` hears
// 0..100.
TCloseOutcome CreateNextPayRun(wages::IPayrollDatabase& db, const TCloseSession& s, bool yearEnd,
                               const std::function<void(int)>& progress = {});

// The close of a group account set: the latest month row of every category of the company
// takes the business date, and the date moves on.
TCloseOutcome CloseGroupMonths(wages::IPayrollDatabase& db, const TCloseSession& s, bool yearEnd);

// Takes back the last close, in one transaction: the open run's wage rows, its month row, the
// years of service when the close opened a year, the allocation marks and the use marks. The
// session's run goes back only when it succeeded.
TCloseOutcome UndoPeriodClose(wages::IPayrollDatabase& db, const TCloseSession& s);

// The undo of a group account set: the latest month row of every category of the company.
TCloseOutcome UndoGroupClose(wages::IPayrollDatabase& db, const TCloseSession& s);

}  // namespace paydesk::payclose
