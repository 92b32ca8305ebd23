#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/reportrows.h"

// The department depreciation statistics of a year: per department charged, the depreciation
// of each month the set has booked in the year, the department's year total, and the total row
// "总计".
namespace assetdesk {

extern const char* const DepartmentDepreciationColumns[15];

// The company's departments that have a depreciation account, in code order.
std::string DepreciationDepartmentsSql(const std::string& company);
// The refusal of a year outside the set's years from the start date to the business date
// (yyyymmdd both); empty for a year within them.
std::string DepreciationYearRefusal(const std::string& start, const std::string& business,
                                    int year);
// The months of the year that the set has booked: from the start month in the start year, to
// the business month in the business year.
std::vector<int> BookedMonths(const std::string& start, const std::string& business, int year);

struct TDepartmentDepreciation {
    TReportRows rows;
    int failedMonths = 0;  // months whose request failed; they stay empty
};
// The rows in the order the departments are first charged, month by month. A department is
// found by the name charged; a name not among `departments` has a row of its own, without a code.
TDepartmentDepreciation LoadDepartmentDepreciationRows(ICardDatabase& db,
                                                       const std::string& company,
                                                       const std::string& year,
                                                       const std::vector<int>& months,
                                                       const std::vector<TCodeName>& departments);

}  // namespace assetdesk
