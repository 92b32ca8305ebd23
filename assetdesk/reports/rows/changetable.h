#pragma once

#include <string>

#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportrows.h"

// The change table of a year: per company and category, the original value at the end of the
// year before, the year's increase or decrease and the value at the year's end, and the total
// row "合计".
namespace assetdesk {

extern const char* const ChangeTableColumns[6];

// The rows of the categories of the year's end (FA_JTKPLBData of December, the companies whose
// code matches `companies`, "%" for all), each against the same company's and category's value
// of December before (0 without one). A rise is the year's increase, a fall its decrease: a
// fall below 1/10000 is neither. The total row comes when either year's total exceeds 0.001.
// A failed request raises base::EDatabaseError.
TReportRows LoadChangeTableRows(IProcedureChannel& procedures, const std::string& companies,
                                int year);

}  // namespace assetdesk
