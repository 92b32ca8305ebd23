#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the category detail ledger: a range of months of one year, opened by the
// balances at the end of the month before the first, then month by month every change record
// of the value kinds, the month's depreciation and the month's total, each row carrying the
// running original value, accumulated depreciation and net value.
namespace assetdesk {

extern const char* const CategoryLedgerColumns[14];

struct TCategoryLedgerQuery {
    std::string company, year, startMonth, endMonth;  // months of two digits
    std::string category, department;                 // code prefixes; empty: all
    bool includeUnaudited = false;
};

// The cards on the books in the end month. A failed request raises base::EDatabaseError.
int CountCategoryLedgerCards(ICardDatabase& db, const TCategoryLedgerQuery& query);
// The rows from the opening row on; failed requests raise base::EDatabaseError.
TReportRows LoadCategoryDetailRows(ICardDatabase& db, IProcedureChannel& procedures,
                                   const TCategoryLedgerQuery& query);

}  // namespace assetdesk
