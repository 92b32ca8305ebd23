#pragma once

#include <string>
#include <vector>

#include "paydesk/reports/reportscope.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/data/dataset.h"
#include "platform/vcl/treeview.h"

namespace common {
class TGridCols;
}

// The routines every payroll report stands on, without a window: the category's wage items,
// the select list of a total row with its grid columns, the department and employee-type
// trees, code look-ups and the small text helpers. Plain values in and out over
// wages::IPayrollDatabase; every value enters a select as a quoted literal, the item columns
// of GZ_GZ are named by the items' FieldName. A failed request raises base::EDatabaseError
// unless a routine says otherwise. The forms call the session's forms of these routines
// (reportsession.h), which show the failures.
//
// GZ_YSGZX, the wage items: gsdm company, lbdm category, gzdm item number, name display name,
// FieldName the item's column in GZ_GZ, FieldType ('N' number, 'I' integer, 'C' text, 'D'
// date), FieldDec decimals.
namespace paydesk::reports {

// One wage item of a report's item list.
struct TGZFields {
    std::string Name;       // name
    std::string FieldName;  // FieldName
    int FieldDec = 0;       // FieldDec
    bool operator==(const TGZFields&) const = default;
};

// A code and its name, as a box shows them ("code name"): a department, an employee type or
// a category. An empty Code means none or all.
struct TCodeName {
    std::string Code;
    std::string Name;
    bool operator==(const TCodeName&) const = default;
};

// The run's list of the company's numeric items, which the statistics reports read (and
// replace by the operator's choice) in the summary category.
std::vector<TGZFields>& WageFieldList();
// Fills WageFieldList afresh with the company's numeric items of every category, one per item
// number, name, column and decimals, by item number, without the pay-run column FFCS. A
// failure raises and the list keeps what was filled.
void LoadWageFieldList(wages::IPayrollDatabase& db, const TReportScope& s);

// The text trimmed, split at its first blank: the code before, the rest trimmed as the name.
TCodeName SplitCodeName(const std::string& text);
// n blanks; empty for n of 0 or less.
std::string Spaces(int n);
// Appends each digit of the trimmed text to `digits` and every other character to `others`.
void SplitDigits(const std::string& text, std::string& digits, std::string& others);

// Whether the company has the account (both trimmed); false when the request fails.
bool AccountCodeExists(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& code);

// Fills the tree's nodes ("code name") with the company's departments ("BM") or employee
// types ("ZYLX") within the operator's rights, nested by their code scheme (under a root of
// that caption when one is given); another kind, or no rows, leaves the tree as it was.
void FillCodeTreeCombo(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& kind,
                       vcl::TTreeNodes& nodes, const std::string& rootCaption = {});
// The select of those rows (bmdm, bmmc or lxdm, lxmc, ordered by code); empty for another kind.
std::string CodeTreeSelect(const TReportScope& s, const std::string& kind);

// The department ("BM") or employee type ("ZYLB") of the trimmed code; empty for none and for
// another kind.
TCodeName LookupCodeName(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& kind,
                         const std::string& code);
// Whether no other department ("BM") or employee type ("LX") begins with the code; false when
// the request fails.
bool CodeHasNoChildren(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& kind,
                       const std::string& code);

// The trimmed names of the numeric items an item box offers: in a group set those of the
// category in every company (of every category in the summary category), else the own
// company's (every category's in the summary category).
std::vector<std::string> WageItemNames(wages::IPayrollDatabase& db, const TReportScope& s);
// The trimmed column of the item of that display name (the lowest item number in the summary
// category); empty when no item has the name.
std::string LookupItemFieldName(wages::IPayrollDatabase& db, const TReportScope& s,
                                const std::string& name);

// The title of an item's column: the name itself, or with two-row titles on the name under
// its group ("工资.基本工资"); a name holding "." stays as it is.
std::string ItemCaption(const std::string& name, bool dTitle);

// From the item rows (name, FieldName, FieldType, FieldDec; one per item in the report's
// column order): the column list of the detail rows, the select list of the total row ("合计"
// first, blanks for text items, sums, the highest pay run for FFCS), and one grid column per
// item appended to `cols`. Nothing happens unless the set is open and has rows; an item whose
// FieldName is not a plain name (letters, digits, "_") is left out.
void BuildSumSelectList(data::TDataSet& items, common::TGridCols& cols, bool dTitle,
                        std::string& totalRow, std::string& columns);

}  // namespace paydesk::reports
