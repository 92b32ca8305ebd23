#pragma once

#include <string>

#include "assetdesk/reports/rows/groupdata.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the three group summaries of a month that share one condition dialog: by company
// ("HZ"), by company and usage state ("SYZK"), by company and category ("FLZJ"). Each company
// line carries its figures once; the total row "总计" adds the company lines listed, every one
// of them. A failed request raises base::EDatabaseError.
namespace assetdesk {

extern const char* const GroupSummaryColumns[5];
extern const char* const GroupUsageStateListColumns[6];
extern const char* const GroupCategoryDepreciationColumns[8];

// The existence check of the dialog: the cards started by the month's end and not written off
// before it (the usage-state list counts a card written off in the month, joined to its
// company's usage state; the others only one written off at the month's end or later), of the
// company and the companies under it when a code is given.
std::string GroupCardsCountSql(const std::string& key, const std::string& ym,
                               const std::string& company);

// One line per company (the company of the code alone, or all) that has cards in the month.
TReportRows LoadGroupSummaryRows(IProcedureChannel& procedures, ICardDatabase& db,
                                 const std::string& company, const std::string& ym);

// With `oneCompany` the company of the code alone, its line when its original value is above 0
// and then each of its usage states; otherwise the company of the code and those under it (all
// for an empty code), each above 0 with its states. No cards: "选择期间内没有数据。"
// (EReportStop).
TReportRows LoadGroupUsageStateListRows(IProcedureChannel& procedures, ICardDatabase& db,
                                        const std::string& company, const std::string& ym,
                                        bool oneCompany);

// Per company (the company of the code alone, or all) with cards its line and its categories of
// a positive original value, indented by the level under the category rule. No cards:
// "选择期间内没有数据。" (EReportStop).
TReportRows LoadGroupCategoryDepreciationRows(IProcedureChannel& procedures, ICardDatabase& db,
                                              const std::string& company, const std::string& ym,
                                              const std::string& categoryRule);

}  // namespace assetdesk
