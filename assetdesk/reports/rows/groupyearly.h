#pragma once

#include <string>
#include <vector>

#include "assetdesk/reports/rows/groupdata.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the group's yearly reports: the categories' original value and accumulated
// depreciation at the year's beginning and end, the year's additions and removals card by card,
// and the categories' original values by company. A category code that several companies name is
// one row. A failed request raises base::EDatabaseError.
namespace assetdesk {

extern const char* const GroupCategoryYearColumns[7];
extern const char* const GroupYearChangeColumns[10];

// Per category of the company (of every company without one) with a value at either end its
// row, the categories under it included; the total row "    合计" counts each card once. No
// cards at the year's end: "选择期间内没有数据。" (EReportStop).
TReportRows LoadGroupCategoryYearRows(IProcedureChannel& procedures, ICardDatabase& db,
                                      const std::string& company, const std::string& year);

// Each addition ('1') and removal ('2') dated in the year of every company's cards, audited or
// not, by company; the total row "    合计". No change: "选择期间内没有数据。" (EReportStop).
TReportRows LoadGroupYearChangeRows(ICardDatabase& db, const std::string& year);

// The categories' original values by company: the cards of exactly the category entered by the
// end of the year, written off or not.
struct TGroupValueTable {
    // The column captions after the category column: the companies five at a time each five
    // followed by "小计", then "合计"; their ColNames are `columns` from the second on.
    std::vector<std::string> captions;
    TReportRows rows;  // "Colgsmc" the category ("code name"), the total row "        总计" last
};
TGroupValueTable LoadGroupCategoryValueRows(ICardDatabase& db, const std::string& year);

}  // namespace assetdesk
