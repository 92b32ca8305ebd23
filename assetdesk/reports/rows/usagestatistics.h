#pragma once

#include <string>

#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the usage statistics: every audited card of the company in use at the end of a
// month (the card state the set's procedure restores), one row each, and the total row.
namespace assetdesk {

// The grid's columns by name.
extern const char* const UsageStatisticsColumns[9];

// The month's rows and the total row "合计"; no rows when the month holds no card. A failed
// request raises base::EDatabaseError.
TReportRows LoadUsageStatisticsRows(IProcedureChannel& procedures, const std::string& company,
                                    const std::string& year, const std::string& month);

// The count the condition dialog asks before it closes: the company's cards started by the
// month's end.
std::string UsageStatisticsCountSql(const std::string& company, const std::string& ym,
                                    bool oracle);

}  // namespace assetdesk
