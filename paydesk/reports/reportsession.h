#pragma once

#include <string>
#include <utility>

#include "paydesk/reports/payruns.h"
#include "paydesk/reports/reportroutines.h"
#include "paydesk/reports/reportscope.h"

namespace common {
class TTHFilter;
class TmwComboTree;
}  // namespace common
namespace vcl {
class TComboBox;
class TSpinEdit;
}  // namespace vcl

// The report routines as the payroll forms call them: over the running session's values and
// the shared set ClientDataSetStaticGart's provider, each failure shown as the routine says.
namespace paydesk::reports {

// The message of a failed report request.
inline constexpr const char* DatabaseTrouble =
    "操作数据库出错！可能是因为汇总数据项目太多引起的，请尝试只选择必要的项目进行汇总.";

// The running session's values, its department, employee-type and employee rights conditions
// included.
TReportScope SessionReportScope();
// The channel over ProviderStaticGart (selects) and ProviderDynamicGart (statements).
wages::TProviderPayrollDatabase ReportDatabase();

// A failure shows DatabaseTrouble; the list keeps what was filled.
void LoadWageFieldList();
bool AccountCodeExists(const std::string& code);
// A failure shows DatabaseTrouble.
void FillCodeTreeCombo(const std::string& kind, common::TmwComboTree& tree, const std::string& rootCaption = {});
// 0 after DatabaseTrouble when the request fails.
int QueryCurrentPayRun();
// The filter's GridCols get the columns; with the session's two-row title setting.
void BuildSumSelectList(data::TDataSet& items, common::TTHFilter& filter, std::string& totalRow,
                        std::string& columns);
// Empty after DatabaseTrouble when the request fails.
TCodeName LookupCodeName(const std::string& kind, const std::string& code);
void QueryPayYearRange(int& first, int& last);
int QueryMaxPayRun(const std::string& year);
bool CodeHasNoChildren(const std::string& kind, const std::string& code);
// Appends the item names; a failure shows DatabaseTrouble.
void FillWageItemCombo(vcl::TComboBox& box);
// Empty after "没有这样的工资项。" (or DatabaseTrouble).
std::string LookupItemFieldName(const std::string& name);

// The year box of a condition dialog or report form: bounded by the pay years, an empty box
// given the last year; false, with the message and the box focused and selected, for a year
// outside them (fewer than four characters is outside) or one without a pay run.
bool CheckReportYear(vcl::TSpinEdit& year);
// The run boxes against each other and the year's run count (their maxima); false, with the
// message and the box to correct focused and selected, at the first rule broken. An empty box
// is unbounded.
bool CheckPayRunRange(vcl::TSpinEdit& year, vcl::TSpinEdit& start, vcl::TSpinEdit& end);

}  // namespace paydesk::reports
