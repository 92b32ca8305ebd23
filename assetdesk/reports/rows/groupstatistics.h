#pragma once

#include <string>
#include <vector>

#include "assetdesk/reports/rows/groupdata.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the group statistics over every company: by category and company, by usage state
// and company (a month), by change method and company (a span of months). A code that several
// companies name, alike or not, is one line with its figures once; the total row "总计" adds
// every company line once, however small. A failed request raises base::EDatabaseError.
namespace assetdesk {

extern const char* const GroupCategorySummaryColumns[6];
extern const char* const GroupUsageStateSummaryColumns[6];
extern const char* const GroupChangeMethodColumns[4];

// The category statistics' dialog count: the audited cards of all companies started by the
// month's end and not written off before the month, within the category prefix when one is given.
std::string GroupCategoryCardsCountSql(const std::string& ym, const std::string& category);
// The usage-state statistics' dialog count: the cards of all companies entered by the month's end
// and not written off before the month, within the state prefix when one is given.
std::string GroupUsageStateCardsCountSql(const std::string& ym, const std::string& state);
// The change-method statistics' dialog count: the cards of all companies started by the end
// month's end or written off after it, with a method whose code begins with the one given.
std::string GroupChangeMethodCardsCountSql(const std::string& year, const std::string& endMonth,
                                           const std::string& method);

// Per category (the one given, or every category of `categories`) its line and under it each
// company's line of the category (with `lower` the categories under it too). The one category
// without cards in the month: "选择期间内没有数据。" (EReportStop); so is a month without cards.
TReportRows LoadGroupCategorySummaryRows(IProcedureChannel& procedures, const std::string& ym,
                                         const TCodeName& category, bool lower,
                                         const std::vector<TCodeName>& categories,
                                         const std::map<std::string, std::string>& companies,
                                         const std::string& categoryRule);

// Per usage state of the group (the state of the code alone when one is given) with a positive
// original value its line and each company's line. No cards: "数据库表中没有数据。" (an error
// box, EReportStop); no usage state: the group's state table is damaged (EReportStop).
TReportRows LoadGroupUsageStateSummaryRows(IProcedureChannel& procedures, ICardDatabase& db,
                                           const std::string& ym, const std::string& state,
                                           const std::map<std::string, std::string>& companies);

// The audited additions and removals of every company from the first day of the start month to
// the end of the end month by method (the method of the code and those under it): a method's
// line with its increases and decreases, under a second-level method a line per company. No
// change: "选择期间内没有数据。"; no method: the group's method table is damaged (EReportStop).
TReportRows LoadGroupChangeMethodRows(ICardDatabase& db, const std::string& method,
                                      const std::string& year, const std::string& startMonth,
                                      const std::string& endMonth);

}  // namespace assetdesk
