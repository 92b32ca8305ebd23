#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/reportrows.h"

// The category-by-department original-value detail: per category (its own code only) the
// original value of the company's cards entered by the end of a year, in a column per department
// shown, a subtotal after every five departments and after the last, the row's total "合计" and
// the total row "总计".
namespace assetdesk {

// The departments shown: those of `chosen` among the company's, in code order; all of them when
// none is chosen. The others are the hidden ones.
void SplitDepartments(const std::vector<TCodeName>& all, const std::vector<std::string>& chosen,
                      std::vector<TCodeName>& shown, std::vector<TCodeName>& hidden);

// The rows and the caption of each of their columns ("固定资产类别", "code name" of a
// department, "小计", "合计"). A failed request raises base::EDatabaseError.
struct TCategoryDepartmentValues {
    TReportRows rows;
    std::vector<std::string> captions;
};
TCategoryDepartmentValues LoadCategoryDepartmentValues(ICardDatabase& db,
                                                       const std::string& company,
                                                       const std::string& year,
                                                       const std::vector<TCodeName>& categories,
                                                       const std::vector<TCodeName>& shown);

}  // namespace assetdesk
