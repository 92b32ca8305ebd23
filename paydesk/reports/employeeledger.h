#pragma once

#include <optional>
#include <string>
#include <vector>

#include "paydesk/reports/reportroutines.h"
#include "paydesk/reports/reportscope.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/currency.h"

// The employee wage ledger and its employee picker without windows: one employee of the
// company's category (the category's own code, also the blank one of the summary category:
// the ledger never widens to every category), always within the operator's rights on
// employees, departments and employee types. Every typed text is a quoted literal. A failed
// request raises base::EDatabaseError.
namespace paydesk::reports {

// One employee of GZ_ZYXX, its texts trimmed.
struct TLedgerEmployee {
    std::string Code;  // zydm
    std::string Name;  // zyxm
    std::string Type;  // lxmc
    std::string Dept;  // bmmc
};

// The picker's list: the employees of the company and category within the rights, of the
// department named (every department when the name is empty), by code.
std::vector<TLedgerEmployee> LedgerEmployees(wages::IPayrollDatabase& db, const TReportScope& s,
                                             const std::string& deptName);
// The employee of that code (byCode) or name, within the rights; nothing when there is none
// or the text is empty.
std::optional<TLedgerEmployee> FindLedgerEmployee(wages::IPayrollDatabase& db, const TReportScope& s,
                                                  bool byCode, const std::string& text);

// The ledger's items: the category's numeric items above item 10, by item number, each a plain
// column name; with a saved choice only the items whose column it names. The saved choice is
// matched against the list here and never enters a statement.
std::vector<TGZFields> LedgerItems(wages::IPayrollDatabase& db, const TReportScope& s,
                                   const std::vector<std::string>& savedFields);
// The saved choice as the settings file keeps it: each column in single quotes, separated by
// commas ('a','b'); read back with its outer quotes gone (a','b) or whole, it gives the columns.
std::string SavedLedgerChoice(const std::vector<TGZFields>& items);
std::vector<std::string> ParseLedgerChoice(const std::string& text);

// The settings file of the saved choice: "GZZYGZTZ.ini" in the print folder's sub folder of
// the account set (created when missing); section "OPTIONS", key "ZYGZTZSelect".
std::string LedgerChoiceFileName(const std::string& printFolder, const std::string& subFolder);

// A ledger row: one item, its sum in each run of the year, the total and the average per run.
struct TLedgerRow {
    std::string Item;
    std::vector<base::Currency> Runs;
    base::Currency Total;
    double Average = 0;
};

struct TEmployeeLedger {
    // NoEmployee: no such employee within the rights; NoData: the year has no run, or the
    // employee no wage row in it; NoItems: no item to show.
    enum TOutcome { Filled, NoEmployee, NoData, NoItems };
    TOutcome Outcome = Filled;
    int Runs = 0;  // the year's last run of the category
    std::vector<TLedgerRow> Rows;  // in the items' order
};

// The ledger of one employee and pay year: a run the employee was not paid in counts 0, and
// the average divides the total by every run of the year.
TEmployeeLedger EmployeeLedger(wages::IPayrollDatabase& db, const TReportScope& s,
                               const std::string& employee, const std::string& year,
                               const std::vector<TGZFields>& items);

}  // namespace paydesk::reports
