#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the business detail ledger: one card over a range of months of one year, opened
// by its balances at the start of the first month, then month by month its audited change
// records, the month's depreciation and the month's total, each row with the running original
// value, accumulated depreciation and net value. Balances are counted in 1/10000 so that a long
// span gathers no rounding error.
namespace assetdesk {

extern const char* const BusinessLedgerColumns[12];

struct TBusinessLedgerQuery {
    std::string company, assetCode, year, startMonth, endMonth;  // months of two digits
};

// The card's master data shown above the ledger (FA_KP: gdmc, bmmc, ksrq, zkmc, zjff, yz, jcz,
// ljzj); `found` false when the code is not a card of the company.
struct TAssetHeader {
    bool found = false;
    std::string name, department, year, month, day, usage, method, originalValue, salvage,
        depreciation;
};

// True when the code is a card of the company. A failed request raises base::EDatabaseError.
bool BusinessLedgerCardExists(ICardDatabase& db, const std::string& company,
                              const std::string& code);
// The card's name, empty for none.
std::string BusinessLedgerCardName(ICardDatabase& db, const std::string& company,
                                   const std::string& code);
// True when the card was in use within the span (started by its end, not written off before
// its start month).
bool BusinessLedgerHasLife(ICardDatabase& db, const TBusinessLedgerQuery& query);
// The depreciation method's name: the six built-in ones by their code, others from FA_ZJFF.
std::string BusinessLedgerMethodName(ICardDatabase& db, const std::string& company, int code);
TAssetHeader LoadAssetHeader(ICardDatabase& db, const std::string& company, const std::string& code);
// The rows from the carry-forward row on, the span cut to the card's life; failed requests
// raise base::EDatabaseError.
TReportRows LoadBusinessDetailRows(ICardDatabase& db, IProcedureChannel& procedures,
                                   const TBusinessLedgerQuery& query);

}  // namespace assetdesk
