#pragma once

#include <string>

#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

// The period and code edits of the report dialogs and windows: the year and month spin edits
// checked against the business period, the category and department edits that hold a typed
// code, and the period key rules. Each shows its own message and answers whether the edit
// passes. The dates are the session's yyyymmdd texts (business date, then start date).
namespace assetdesk {

// The year within the business years; the edit's limits become them (disabled when there is
// one), an empty edit gets the start year. A failure selects the edit's text.
bool CheckYearSpinEdit(const std::string& businessDate, const std::string& startDate,
                       vcl::TSpinEdit& year);
// The month within the business months of the year edit's year; a one-digit month gets its "0".
bool CheckMonthSpinEdit(const std::string& businessDate, const std::string& startDate,
                        vcl::TSpinEdit& year, vcl::TSpinEdit& month);
// A start and an end month: both within the business months, an end before the start raised to
// it; the focus goes to the edit that fails.
bool CheckMonthRangeSpinEdits(const std::string& businessDate, const std::string& startDate,
                              vcl::TSpinEdit& year, vcl::TSpinEdit& fromMonth,
                              vcl::TSpinEdit& toMonth);

// The name of a company's category (FA_GDLB) or department (PUBBMXX) code; empty for an empty
// code. A code that is not there is told ("没有该资产类别，请重新输入。" / "没有该部门，请重新
// 输入。"), a failed request shown as an error; both give an empty name.
std::string CategoryNameOfCode(const std::string& company, const std::string& code);
std::string DepartmentNameOfCode(const std::string& company, const std::string& code);
// The name of the code typed in the edit, of the session's company: true with an empty name
// for an empty edit; an unknown code clears the edit and gives false.
bool LookupCategoryEdit(std::string& name, vcl::TCustomEdit& edit);
bool LookupDepartmentEdit(std::string& name, vcl::TCustomEdit& edit);
// A code of digits typed in the edit becomes the code kept and the edit shows its name alone;
// an unknown code clears the edit and gives false. An empty edit empties the code; any other
// text (a name, "code name") leaves the edit and the code as they are.
bool ResolveCategoryEdit(std::string& code, vcl::TCustomEdit& edit);
bool ResolveDepartmentEdit(std::string& code, vcl::TCustomEdit& edit);

// The period key rules on an edit's key presses: a refused key is told and dropped.
void BindYearKeys(vcl::TCustomEdit& year);
void BindMonthKeys(vcl::TCustomEdit& month);

}  // namespace assetdesk
