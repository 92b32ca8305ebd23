#pragma once

#include <string>
#include <vector>

#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the usage-state structure list of a month: per usage state (with the states
// below it) the original value, the accumulated depreciation and the net value, each with its
// share of the company's original value, and the total row "合计".
namespace assetdesk {

extern const char* const UsageStateListColumns[7];

// The month's cards of FA_RestKPdata over the states of `states`. No rows when the month
// holds no card; a company whose original value is not above 0 stops with "数据库表中没有数据。"
// (EReportStop). A failed request raises base::EDatabaseError.
TReportRows LoadUsageStateListRows(IProcedureChannel& procedures, const std::string& company,
                                   const std::string& ym, const std::vector<TCodeName>& states);

}  // namespace assetdesk
