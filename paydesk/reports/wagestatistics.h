#pragma once

#include <string>
#include <vector>

#include "paydesk/reports/reportroutines.h"
#include "paydesk/reports/reportscope.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/currency.h"

// The wage statistics without windows: the sums of chosen wage items of one pay year over a
// range of pay runs, by department, employee type, item and employee, as plain rows. Each
// report reads GZ_GZ once with one grouped select (the company, the category unless it is the
// summary category, the year, the runs, the operator's rights on departments, employee types
// and employees, every typed code a quoted literal) and forms its subtotals, cross tables and
// totals here in exact fixed-point sums.
// A failed request raises base::EDatabaseError.
namespace paydesk::reports {

// A pay year and a range of its runs.
struct TStatRange {
    std::string Year;
    int First = 1;
    int Last = 1;
};

// The items a report sums: those whose FieldName is a plain column name, trimmed, without the
// pay-run column FFCS; the rows' values follow this list.
std::vector<TGZFields> StatisticsItems(const std::vector<TGZFields>& items);

// A row of the department and employee-type lists and summaries.
struct TSummaryRow {
    enum TKind { Subtotal, Detail, Total };
    TKind Kind = Subtotal;
    std::string Dept;  // "code name", " " or "合计"
    std::string Type;  // "code name", " " or "合计"
    long People = 0;   // wage rows: one per employee and run
    std::vector<base::Currency> Values;  // one per item
};

// The departments a list takes: every one, the first level only, those without
// sub-departments, or those of a level of the code scheme.
enum class TDeptLevel { All, Top, Leaf, AtLevel };

// The department and category wage list: order "BM" a subtotal per department (by level) with
// its rows by employee type, order "LX" a subtotal per employee type with its rows by department;
// the departments and types are those whose codes begin with the given codes; a grand total that
// counts no wage row twice. An empty item list gives no rows.
std::vector<TSummaryRow> DeptCategoryWageList(wages::IPayrollDatabase& db, const TReportScope& s,
                                              const std::string& order, const std::string& dept,
                                              const std::string& type,
                                              const std::vector<TGZFields>& items,
                                              const TStatRange& range,
                                              TDeptLevel level = TDeptLevel::All);
// The employee-type wage summary: a subtotal per employee type at every level, and the total.
std::vector<TSummaryRow> EmployeeTypeWageSummary(wages::IPayrollDatabase& db, const TReportScope& s,
                                                 const std::string& dept, const std::string& type,
                                                 const std::vector<TGZFields>& items,
                                                 const TStatRange& range);
// The scope of the department wage summary: the rows of departments and of employee types
// whose codes begin with one of the codes given (none given: all), every code a quoted literal.
std::string DeptScopeCondition(const std::vector<std::string>& depts,
                               const std::vector<std::string>& types);
// The department wage summary: a subtotal per department taken by level (AtLevel: the codes as
// long as the scheme's first `levelNumber` levels), and the total.
std::vector<TSummaryRow> DeptWageSummary(wages::IPayrollDatabase& db, const TReportScope& s,
                                         const std::vector<std::string>& depts,
                                         const std::vector<std::string>& types,
                                         const std::vector<TGZFields>& items,
                                         const TStatRange& range, TDeptLevel level,
                                         int levelNumber = 1);

// A row of the item wage statistics: the item's total over the wage rows chosen, the employees
// chosen (those still paid unless stopped-pay employees are shown), the average per employee.
struct TItemStatRow {
    int No = 0;
    std::string Item;
    base::Currency Total;
    long People = 0;
    double Average = 0;
};
std::vector<TItemStatRow> ItemWageStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                             const std::string& dept, const std::string& type,
                                             const std::vector<TGZFields>& items,
                                             const TStatRange& range, bool showStopped);

// A row of the composition analysis: the item's total over the departments and, per department
// in the list's order, its amount and share of the total in percent (0 unless the total is
// above 0).
struct TCompositionRow {
    std::string Item;
    base::Currency Total;
    std::vector<base::Currency> Amounts;
    std::vector<double> Shares;
};
std::vector<TCompositionRow> CompositionAnalysis(wages::IPayrollDatabase& db, const TReportScope& s,
                                                 const std::vector<TGZFields>& items,
                                                 const std::vector<TCodeName>& depts,
                                                 const TStatRange& range);

// A row of the cross tables by pay run: one amount per run of the range, the row's total and
// its average per run of the range; the total row sums every column.
struct TCrossRow {
    std::string Code;
    std::string Name;
    std::vector<base::Currency> Runs;
    base::Currency Total;
    base::Currency Average;
    bool IsTotal = false;
};
// One item by department (the departments given, in their order) and run, with a total row.
std::vector<TCrossRow> ItemDeptStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                          const std::string& field,
                                          const std::vector<TCodeName>& depts,
                                          const TStatRange& range);
// The items of a department and its sub-departments by run, with a total row.
std::vector<TCrossRow> DeptItemStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                          const std::string& dept,
                                          const std::vector<TGZFields>& items,
                                          const TStatRange& range);
// One item by employee type and run, with a total row.
std::vector<TCrossRow> ItemCategoryStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                              const std::string& field,
                                              const std::vector<TCodeName>& types,
                                              const TStatRange& range);
// The items of an employee type and its sub-types by run, without a total row.
std::vector<TCrossRow> CategoryItemStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                              const std::string& type,
                                              const std::vector<TGZFields>& items,
                                              const TStatRange& range);
// One item by employee and run for the employees of a department ("BM") or employee type
// ("LB") whose code begins with the code, by employee code, with a total row.
std::vector<TCrossRow> EmployeeItemStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                              const std::string& field, const std::string& mode,
                                              const std::string& code, const TStatRange& range);

// The company's departments ("BM") or employee types ("LX") within the operator's rights that
// have no others under them, by code: the rows of the item-mode cross tables.
std::vector<TCodeName> LeafCodes(wages::IPayrollDatabase& db, const TReportScope& s,
                                 const std::string& kind);

// The company's numeric items of every category for the summary-category statistics: each
// item name once, by item number, with the column and decimals of its first row; only items
// whose column is a plain name.
std::vector<TGZFields> CompanyNumericItems(wages::IPayrollDatabase& db, const TReportScope& s);

// The summary-category statistics: the chosen items summed per wage category of the company
// (every category, whatever the session's category) over the range, a category without wage
// rows with zeros, and the total "合计" over the categories' sums.
struct TCategoryStatRow {
    std::string Category;  // the category's name, or "合计"
    std::vector<base::Currency> Values;
    bool IsTotal = false;
};
struct TCategoryStatistics {
    enum TOutcome { Filled, NoData, NoCategories };
    TOutcome Outcome = Filled;
    std::vector<TCategoryStatRow> Rows;
};
TCategoryStatistics SummaryCategoryStatistics(wages::IPayrollDatabase& db, const TReportScope& s,
                                              const std::vector<TGZFields>& items,
                                              const TStatRange& range);

// A row of the department wage growth: one pay run of the year against the same run of the
// year before (wage rows counted as people, the sum of the items as the wage total, the total
// per person as the average), or the total row over the runs, whose averages are the totals
// divided by the people counted.
struct TGrowthRow {
    std::string Run;  // "第n次" or "合计"
    long LastPeople = 0, ThisPeople = 0;
    base::Currency LastTotal, ThisTotal;
    double TotalGrowth = 0;
    double LastAverage = 0, ThisAverage = 0;
    double AverageGrowth = 0;
    bool IsTotal = false;
};
// The growth in percent: 0 when both are 0, 100 from nothing, -100 to nothing.
double GrowthPercent(double before, double now);
// The department's rows (its code and every code beginning with it; empty: every department)
// of the range's year and the year before, one row per run of the range and the total; no rows
// when neither year has a wage row or no item is given.
std::vector<TGrowthRow> DepartmentWageGrowth(wages::IPayrollDatabase& db, const TReportScope& s,
                                             const std::string& dept,
                                             const std::vector<TGZFields>& items,
                                             const TStatRange& range);

// The group wage item summary: one row per company of the group (the company chosen and those
// whose codes begin with its code; every company without one chosen) that has wage rows in the
// range, holding its own rows and its sub-companies', then the total "合计" over the companies'
// own rows, so that no company counts twice. The default items are the numeric items above
// item 10 of the category (every category in the summary category), each column once.
struct TCompanyRow {
    std::string Company;  // the company's name, or "合计"
    std::vector<base::Currency> Values;
    bool IsTotal = false;
};
std::vector<TGZFields> GroupItems(wages::IPayrollDatabase& db, const TReportScope& s);
std::vector<TCompanyRow> GroupItemSummary(wages::IPayrollDatabase& db, const TReportScope& s,
                                          const std::vector<TGZFields>& items, const TStatRange& range);

}  // namespace paydesk::reports
