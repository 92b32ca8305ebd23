#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "paydesk/wages/incometax.h"
#include "paydesk/wages/payrolldatabase.h"

// The income-tax list of a pay run without a window: the employees, their taxable totals over
// the chosen runs, the deduction of their tax method, the rate and quick deduction of the
// company's brackets (GZ_Grsds) and the tax; the filter conditions of rate and name; the rate
// subtotals. Plain values in and out; the reads go through wages::IPayrollDatabase with every
// value quoted. Nothing here writes but the choice of the category's taxable item.
//
// The columns: GZ_GZ jsff the tax method ("1" the base js deducted, "2" js and the addition
// fjf, "0" not taxed, anything else nothing deducted), GZ_Ysgzx sdsx "1" the taxable item.
namespace paydesk::tax {

// What the list reads of the session.
struct TTaxSession {
    std::string gsdm;
    std::string lbdm;
    std::string ffnd;  // pay year
    std::string ywrq;  // business date
    // The operator's row rights, each empty when none.
    std::string employeeRights;
    std::string typeRights;
    std::string departmentRights;
};

struct TTaxEmployee {
    std::string zydm;
    std::string zyxm;
    std::string jsff;
};

struct TTaxableItem {
    std::string fieldName;  // empty: the category has none
    std::string name;
};

// The category's taxable item; the decimals of its income-tax item (GRSDS), 2 without one.
TTaxableItem LoadTaxableItem(wages::IPayrollDatabase& db, const TTaxSession& s);
int LoadTaxDecimals(wages::IPayrollDatabase& db, const TTaxSession& s);
// The employees of a run of the pay year within the operator's row rights.
std::vector<TTaxEmployee> LoadTaxEmployees(wages::IPayrollDatabase& db, const TTaxSession& s,
                                           int run);
// The number of wage rows of the run within the rights.
int CountRunRows(wages::IPayrollDatabase& db, const TTaxSession& s, int run);
// Each employee's sum of the taxable item over the runs, by upper-case code. Raises when the
// category has no taxable item.
std::map<std::string, double> QueryTaxableTotals(wages::IPayrollDatabase& db,
                                                 const TTaxSession& s,
                                                 const std::vector<std::string>& runs,
                                                 const std::string& field);

// The rate and quick deduction of a taxable amount: the last level from its lower bound up
// (the rate only), else the first level holding it (lower bound inclusive, upper exclusive) or
// an open level (no upper bound) reached; 0 when none.
double FindTaxRate(const std::vector<wages::TTaxBracket>& brackets, double amount);
double FindQuickDeduction(const std::vector<wages::TTaxBracket>& brackets, double amount);
// The deduction of a tax method.
double DeductionOf(const std::vector<wages::TTaxBracket>& brackets, const std::string& jsff);
// taxable × rate ÷ 100 − quick at four decimals, then rounded half away from zero to
// `decimals`, a negative tax as a positive one.
double TaxOf(double taxable, double rate, double quick, int decimals);

// One line of the list; `zeroed` shows "0" in the taxable, rate, quick and tax columns.
struct TTaxLine {
    std::string zydm;
    std::string zyxm;
    double total = 0;
    double deduction = 0;
    double taxable = 0;
    double rate = 0;
    double quick = 0;
    double tax = 0;
    bool zeroed = false;
};
struct TTaxList {
    std::vector<TTaxLine> lines;
    double totals = 0;
    double taxables = 0;
    double taxes = 0;
};

// The lines in employee order: without `showUntaxed`, an employee of method "0" or whose
// total does not exceed the deduction is left out; `excluded` (code, taxable) leaves out what
// the filter does not let through.
TTaxList BuildTaxList(const std::vector<wages::TTaxBracket>& brackets,
                      const std::vector<TTaxEmployee>& employees,
                      const std::map<std::string, double>& totals, int decimals, bool showUntaxed,
                      const std::function<bool(const std::string&, double)>& excluded = {});

// The conditions of the filter dialog: one group of rate conditions, one of name conditions,
// joined by OR or AND.
struct TTaxFilter {
    std::string rateCondition;
    std::string nameCondition;
    bool conditionsOr = false;
    bool Empty() const { return rateCondition.empty() && nameCondition.empty(); }
};
// One row of the dialog: "税率" or "职员姓名", the operator, the value; the connector before it
// ("或者" or "并且"; none for the first).
struct TTaxFilterRow {
    std::string item;
    std::string op;
    std::string value;
    std::string connector;
};
// The conditions of the rows; a rate that is no number or an operator not offered is refused
// with the message, and nothing is built.
bool BuildTaxFilter(const std::vector<TTaxFilterRow>& rows, TTaxFilter& filter,
                    std::string& message);
// Whether the filter leaves out the employee with this taxable amount; the probes read the
// company's brackets and the category's wage rows only.
bool IsExcludedByFilter(wages::IPayrollDatabase& db, const TTaxSession& s, const TTaxFilter& filter,
                        const std::string& zydm, double taxable, bool showUntaxed);

// The pay runs of the business month offered for the withholding, as the dialog shows them
// ("2001年第1次工资发放"): the month's other runs without withheld tax (sorted as texts), then
// the open run.
std::vector<std::string> TaxScopeCandidates(wages::IPayrollDatabase& db, const TTaxSession& s,
                                            int openRun);
// The run number of a candidate text (between "第" and "次").
std::string RunOfCandidate(const std::string& text);
// The category's numeric items by name, in the order read, and the taxable one's name.
std::vector<std::string> NumericItemNames(wages::IPayrollDatabase& db, const TTaxSession& s,
                                          std::string& taxable);
// Makes the named numeric item the category's only taxable item, in one transaction; an
// unknown name is refused and changes nothing. Empty, or the message.
std::string SetTaxableItem(wages::IPayrollDatabase& db, const TTaxSession& s,
                           const std::string& name);

}  // namespace paydesk::tax

namespace paydesk::tax {

// The grid's texts of the list: one row of nine cells per line (name, month 'yyyymm', item,
// total, deduction, taxable, rate, quick deduction, tax), numbers in their shortest form.
using TTaxRow = std::vector<std::string>;
std::vector<TTaxRow> TaxRows(const TTaxList& list, const std::string& month,
                             const std::string& item);
// The total row "合计(n人)" with the three sums.
TTaxRow TaxTotalRow(const TTaxList& list);
// The rows by rate text, descending, each group of equal rates followed by its subtotal row
// "小计(n人)", then the total row with the tax at `decimals`.
std::vector<TTaxRow> RateSubtotalRows(std::vector<TTaxRow> rows, int decimals);

}  // namespace paydesk::tax
