#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the depreciation accrual detail: each audited card of the month with the basis of
// last month's depreciation, last month's changes of its original value, the basis of this
// month's depreciation, its accumulated depreciation, net value and net salvage value, and the
// total row "本月合计".
namespace assetdesk {

extern const char* const AccrualDetailColumns[13];

struct TAccrualQuery {
    std::string company, year, month;  // the month of two digits
    std::string category, department;  // code prefixes; empty: all
    // "包含未计提资产": the cards without depreciation in the month are listed too.
    bool withUndepreciated = true;
    int rateDecimals = 4;  // of the monthly rates' texts
};

// The month before a month yyyymm ("200301" gives "200212").
std::string MonthBefore(const std::string& ym);
// No rows when the month holds no card. Failed requests raise base::EDatabaseError; a change
// content of the month before that is no number raises base::EConvertError.
TReportRows LoadAccrualDetailRows(IProcedureChannel& procedures, ICardDatabase& db,
                                  const TAccrualQuery& query);
// The pop-up menu's refresh: only the original value's increases ('Z') and decreases ('J') of
// the month before count as its changes, the rates are the shortest texts of four decimals,
// the total has no rate; no rows either when the month before holds no card.
TReportRows LoadAccrualDetailRowsByCard(IProcedureChannel& procedures, ICardDatabase& db,
                                        const TAccrualQuery& query);

}  // namespace assetdesk
