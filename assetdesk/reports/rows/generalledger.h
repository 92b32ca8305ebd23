#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"

// The rows of the asset general ledger: for one year of the company, month by month, the
// debit, credit and balance of the original value and of the accumulated depreciation, and
// the net value, after an opening row and before the total row. Amounts are summed here in
// double precision; the window shows them with two decimals.
namespace assetdesk {

struct TLedgerRow {
    int bh = 0;         // sequence in the order built
    std::string month;  // "期初结转"/"上年结转", a month name (with "期初"/"期末"), "总计"
    double yzj = 0;     // original value, debit: increases
    double yzd = 0;     // original value, credit: decreases
    double yzy = 0;     // original value, balance after the row
    double ljzjj = 0;   // accumulated depreciation, debit: decreases
    double ljzjd = 0;   // accumulated depreciation, credit: depreciation and increases
    double ljzjy = 0;   // accumulated depreciation, balance after the row
    double jz = 0;      // net value yzy - ljzjy
};

struct TLedgerQuery {
    std::string company;       // gsdm
    std::string startDate;     // start of the books yyyymmdd
    std::string businessDate;  // yyyymmdd
    std::string year;          // the year shown
    bool includeUnaudited = false;
};

// The Chinese name of a month 1..12 ("一月").
std::string LedgerMonthName(int month);
// The two-digit month of a row label that begins with a month's name, or empty (opening,
// total and other rows).
std::string LedgerJoinMonth(const std::string& label);

// The number of the company's cards that exist at the end of the year. A failed request
// raises base::EDatabaseError.
int CountLedgerCards(ICardDatabase& db, const TLedgerQuery& query);

// The ledger by month names: the opening is the card state at the end of the month before the
// first month shown; each month adds its change records, its depreciation and its write-offs.
// Failed requests raise base::EDatabaseError.
std::vector<TLedgerRow> LoadLedgerRows(ICardDatabase& db, IProcedureChannel& procedures,
                                       const TLedgerQuery& query);
// The ledger with a start ("期初") and an end ("期末") row per month; its opening is the
// card state at the end of the month before the first month too, so that the first month's
// business is counted once.
std::vector<TLedgerRow> LoadLedgerRowsWithMonthOpenings(ICardDatabase& db,
                                                        IProcedureChannel& procedures,
                                                        const TLedgerQuery& query);

}  // namespace assetdesk
