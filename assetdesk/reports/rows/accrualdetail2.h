#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the depreciation accrual detail of a month by category: each category (with
// its sub-categories) with its original value, accumulated depreciation at the year's start,
// the month's depreciation, the year's and the whole accumulated depreciation and the net
// value, followed by its own cards; optionally within a department's subtree (using or owning).
namespace assetdesk {

extern const char* const AccrualDetail2Columns[10];

// A department of the department box: its code, name and how many of the company's
// department codes begin with its code (itself among them).
struct TAccrualDepartment {
    std::string code, name;
    int below = 0;
};
// The company's departments in code order with their counts. A failed request raises
// base::EDatabaseError.
std::vector<TAccrualDepartment> LoadAccrualDepartments(ICardDatabase& db,
                                                       const std::string& company);
// How the department box lists them: all, the first level of the rule, or those with no
// department below.
enum class TDepartmentShow { All, FirstLevel, Detail };
// The box's items after "所有部门": "code name" of each department shown.
std::vector<std::string> DepartmentBoxItems(const std::vector<TAccrualDepartment>& departments,
                                            TDepartmentShow show, const std::string& rule);

// The rows of the month `ym` over the categories in code order: the cards of FA_RestKPdata at
// the month's end within the department code prefix in the card column `departmentColumn`
// ("sybmdm" or "bmdm"; all for an empty code), each with its accumulated depreciation at the
// end of the year before (0 for a card started since), wherever it stood then; a category's
// figures are the sums of its cards'. A category row's marker (collbdm) is "l" and its code, a
// card row's "g" and its asset code; a card is listed once, under its own category. A failed
// request raises base::EDatabaseError.
TReportRows LoadAccrualDetail2Rows(IProcedureChannel& procedures, const std::string& company,
                                   const std::string& ym, const std::vector<TCodeName>& categories,
                                   const std::string& departmentColumn,
                                   const std::string& department);

}  // namespace assetdesk
