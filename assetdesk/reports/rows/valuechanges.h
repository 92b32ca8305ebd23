#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the two change statistics of a range of months of one year, one movement a row:
// the original value's (new cards, write-offs, audited increases and decreases of the value)
// and the accumulated depreciation's (audited changes, the depreciation that leaves with the
// cards written off, each month's charge, with month totals), and the total row "合计".
namespace assetdesk {

extern const char* const ValueChangeColumns[8];

struct TValueChangeQuery {
    std::string company, year, fromMonth, toMonth;  // months of two digits
    std::string businessDate;                       // yyyymmdd: the day of the month's charge
};

// The audited change records of the range with their cards' names, in date order: the value's
// kinds ('Z', 'J', '1', '2') or, with `depreciation`, the accumulated depreciation's ('L').
std::string ValueChangeSql(const TValueChangeQuery& query, bool depreciation);
// The original value's rows of those records; no rows for none. The total row comes only when
// the increases or the decreases exceed 0.001.
TReportRows LoadOriginalValueChangeRows(const TQueryRows& changes);
// The accumulated depreciation's rows, month by month: the changes of the month but the
// system's record of a reduction and those of no difference, the cards written off in the
// month with depreciation, the month's charge, the month's total when it moved; the total row
// when anything moved. A failed request for the written-off cards or the charge counts as none.
TReportRows LoadDepreciationChangeRows(ICardDatabase& db, const TValueChangeQuery& query,
                                       const TQueryRows& changes);

}  // namespace assetdesk
