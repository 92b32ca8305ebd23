#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the increase and decrease statistics: the audited additions and reductions of a
// range of months, grouped under the first-level increase or decrease ways, each group's head
// row carrying its subtotal, and the total row of increases and decreases.
namespace assetdesk {

extern const char* const IncreaseDecreaseColumns[7];

struct TIncreaseDecreaseQuery {
    std::string company, year, fromMonth, toMonth;  // months of two digits
    std::string category, department;               // code prefixes; empty: all
};

// The rows from the first group's head row to the total row; no rows when the range holds no
// audited addition or reduction. Failed requests raise base::EDatabaseError.
TReportRows LoadIncreaseDecreaseRows(ICardDatabase& db, const TIncreaseDecreaseQuery& query);
// The dialog's count: the cards started or written off in the range.
std::string IncreaseDecreaseCountSql(const TIncreaseDecreaseQuery& query);

}  // namespace assetdesk
